// Faults of the file system as the file modules meet them: a disk that
// fills, something other than a regular file where a file belongs, and the
// report of what a press skipped.
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/keyed_output.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_file.h"
#include "support/recording_ui.h"
#include "common/run_journal.h"
#include "common/skip.h"
#include "common/system_text.h"
#include "common/text_file.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rw;
using rwtest::AppFolder;

namespace {

std::string failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const StepFailure& e) {
        return e.what();
    }
    return "no failure";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

QByteArray bytes(int n, char c) { return QByteArray(n, c); }

// A write that does not fit on the disk leaves the file as it was: never a
// part of the new bytes, nothing left beside it.
TEST(DiskFull, AWriteThatDoesNotFitLeavesTheFileAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> write;
    };
    const Case cases[] = {
        {"replace", [](const QString& p) { ReplaceFile(p, bytes(100, 'n')); }},
        {"keyed, new key",
         [](const QString& p) {
             QString last;
             WriteKeyed(last, QStringLiteral("A"), p, "HEAD\r\n", bytes(100, 'n'));
             EXPECT_TRUE(last.isEmpty());  // the key's next block starts the file again
         }},
        {"keyed, same key",
         [](const QString& p) {
             QString last = QStringLiteral("A");
             WriteKeyed(last, QStringLiteral("A"), p, {}, bytes(30, 'n'));
         }},
        {"text append", [](const QString& p) { TextOut(p, TextOut::Mode::Append).writeRaw(bytes(30, 'n')); }},
        {"line append", [](const QString& p) { appendLine(p, bytes(30, 'n')); }},
        {"record append", [](const QString& p) { RecordFile(p, 10).writeRecords(5, bytes(30, 'n')); }},
        {"record appended", [](const QString& p) { RecordFile(p, 20).append(bytes(20, 'n')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolder app;
        const QString path = app.file("F.dat");
        const QByteArray old = bytes(40, 'o');
        rwtest::writeFile(path, old);
        std::string why;
        {
            rwtest::FileSizeLimit full(50);
            why = failureOf([&] { c.write(path); });
        }
        EXPECT_TRUE(contains(why, "F.dat")) << why;
        EXPECT_EQ(rwtest::readFile(path), old);
        EXPECT_EQ(rwtest::filesUnder(app.path()).size(), 1u);
    }
}

// In a journalled run a file replaced per key and then appended to gets
// back what it held before the run when one of its writes fails, and takes
// no more writes in that run; a file the run created goes again.
TEST(DiskFull, TheRunJournalGivesAFileBackWhatItHeldBeforeTheRun) {
    AppFolder app;
    const QString day = app.file("DAY.txt");
    const QString fresh = app.file("NEW.txt");
    const QByteArray old = bytes(60, 'o');
    rwtest::writeFile(day, old);
    {
        RunJournal run;
        QString dayKey, freshKey;
        WriteKeyed(dayKey, QStringLiteral("A"), day, "H\r\n", bytes(20, 'a'));
        WriteKeyed(freshKey, QStringLiteral("A"), fresh, "H\r\n", bytes(20, 'a'));
        EXPECT_EQ(rwtest::readFile(day), "H\r\n" + bytes(20, 'a'));
        {
            rwtest::FileSizeLimit full(30);
            EXPECT_THROW(WriteKeyed(dayKey, QStringLiteral("A"), day, {}, bytes(20, 'b')), StepFailure);
            EXPECT_THROW(WriteKeyed(freshKey, QStringLiteral("A"), fresh, {}, bytes(20, 'b')), StepFailure);
        }
        EXPECT_EQ(rwtest::readFile(day), old);
        EXPECT_FALSE(QFileInfo::exists(fresh));
        // With room again, the rest of the run leaves it alone.
        const std::string why = failureOf([&] { WriteKeyed(dayKey, QStringLiteral("A"), day, {}, "c"); });
        EXPECT_TRUE(contains(why, "keeps what it held before")) << why;
        EXPECT_THROW(ReplaceFile(day, "d"), StepFailure);
        EXPECT_EQ(rwtest::readFile(day), old);
    }
    EXPECT_EQ(rwtest::filesUnder(app.path()), (std::map<QString, QByteArray>{{QStringLiteral("DAY.txt"), old}}));

    // A run without failures leaves its new bytes and nothing beside them.
    {
        RunJournal run;
        QString key;
        emptyTextFile(day);
        appendLine(day, "x");
        WriteKeyed(key, QStringLiteral("B"), fresh, "H\r\n", "b\r\n");
    }
    EXPECT_EQ(rwtest::filesUnder(app.path()),
              (std::map<QString, QByteArray>{{QStringLiteral("DAY.txt"), "x\r\n"},
                                             {QStringLiteral("NEW.txt"), "H\r\nb\r\n"}}));
}

// A FIFO (or a folder) where a file belongs is refused at once with its
// name: a reader or writer opening a FIFO would wait until killed.
TEST(NotARegularFile, ReadersAndWritersRefuseItWithItsName) {
    AppFolder app;
    const QString fifo = app.file("P.txt");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(app.file("D.txt"));
    const QString folder = app.file("D.txt");
    struct Case {
        const char* name;
        std::function<void(const QString&)> touch;
    };
    const Case cases[] = {
        {"values", [](const QString& p) { readValues(p); }},
        {"lines", [](const QString& p) { readLines(p); }},
        {"line reader",
         [](const QString& p) {
             LineReader r(p);
             if (!r.open()) r.fail("open");
         }},
        {"records", [](const QString& p) { RecordFile::readAll(p, 4); }},
        {"record file", [](const QString& p) { RecordFile(p, 4); }},
        {"text out", [](const QString& p) { TextOut(p, TextOut::Mode::Append); }},
        {"keyed append",
         [](const QString& p) {
             QString last = QStringLiteral("A");
             WriteKeyed(last, QStringLiteral("A"), p, {}, "x");
         }},
    };
    for (const Case& c : cases)
        for (const QString& path : {fifo, folder}) {
            SCOPED_TRACE(std::string(c.name) + " " + path.toStdString());
            const std::string why = failureOf([&] { c.touch(path); });
            EXPECT_TRUE(contains(why, QFile::encodeName(path).toStdString())) << why;
            EXPECT_TRUE(contains(why, "not a regular file")) << why;
        }
}

// A FIFO that a reader holds open can be opened without waiting: it is
// still refused, after the open and before a byte goes through it, and
// nothing is emptied.
TEST(NotARegularFile, AFifoWithAReaderIsRefusedOnceOpened) {
    AppFolder app;
    const QString fifo = app.file("P.txt");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct Case {
        const char* name;
        std::function<void(const QString&)> touch;
    };
    const Case cases[] = {
        {"whole file", [](const QString& p) { WriteWholeFile(p, "x"); }},
        {"record file", [](const QString& p) { RecordFile(p, 4); }},
        {"text out", [](const QString& p) { TextOut(p, TextOut::Mode::Output); }},
        {"line append", [](const QString& p) { appendLine(p, "x"); }},
        {"keyed append",
         [](const QString& p) {
             QString last = QStringLiteral("A");
             WriteKeyed(last, QStringLiteral("A"), p, {}, "x");
         }},
        {"values", [](const QString& p) { readValues(p); }},
        {"records", [](const QString& p) { RecordFile::readAll(p, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = failureOf([&] { c.touch(fifo); });
        EXPECT_TRUE(contains(why, QFile::encodeName(fifo).toStdString() + ": not a regular file")) << why;
        char byte;
        EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing was written into it
    }
    ::close(reader);
}

// What a press skipped: one line per cause with its count and first items
// in the log file, one box on the screen, a few lines on stderr.
TEST(SkipReport, ListsEachCauseOnceWithItsCountAndFirstItems) {
    AppFolder app;
    SkipLog log("prediction run");
    for (int i = 0; i < 500; ++i) log.record("write RACE " + std::to_string(i), "disk full");
    log.record("write KAIME", "denied");
    RecordingUi ui;
    testing::internal::CaptureStderr();
    EXPECT_EQ(log.report(ui), 501u);
    const std::string err = testing::internal::GetCapturedStderr();

    const QByteArray list = app.read(QString::fromUtf16(kSkipLogFile));
    EXPECT_TRUE(list.startsWith('[')) << list.toStdString();
    EXPECT_TRUE(
        list.contains("] prediction run: " + QString::fromUtf8("できなかった処理 501 件（原因 2 種）").toUtf8() + "\n"))
        << list.toStdString();
    EXPECT_TRUE(list.endsWith("\n500\tdisk full\twrite RACE 0; write RACE 1; write RACE 2" +
                              QString::fromUtf8("（ほか 497 件）").toUtf8() + "\n1\tdenied\twrite KAIME\n"))
        << list.toStdString();
    EXPECT_EQ(list.count('\n'), 3);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0], SkipSummaryText(log.causes(), 501, app.file(QString::fromUtf16(kSkipLogFile)), {}));
    EXPECT_TRUE(ui.messages[0].contains(QStringLiteral("501"))) << ui.messages[0].toStdString();
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 4) << err;
    EXPECT_TRUE(contains(err, "prediction run: できなかった処理 501 件（原因 2 種）。一覧: ")) << err;

    // A second press adds its own block.
    SkipLog next("structure processing");
    next.record("a", "b");
    next.report(ui);
    EXPECT_TRUE(app.read(QString::fromUtf16(kSkipLogFile)).startsWith(list));

    // Nothing skipped: nothing shown, nothing written.
    SkipLog clean("download");
    EXPECT_EQ(clean.report(ui), 0u);
    EXPECT_EQ(ui.messages.size(), 2);
}

// A file operation's cause is said in Japanese, the file named among the
// items (relative to the application folder): one model file that is a
// folder, met by every horse, is one line.
TEST(SkipReport, AFileFailureIsOneCauseInTheUsersWordsNamingTheFile) {
    AppFolder app;
    QDir().mkpath(app.file("OPTION1N\\SIBA.dat"));
    SkipLog log("compute");
    for (int horse = 0; horse < 977; ++horse)
        log.step("horse " + std::to_string(horse), [&] {
            QByteArray bytes;
            ReadWholeFile(app.file("OPTION1N\\SIBA.dat"), bytes);
        });
    {
        rwtest::FileSizeLimit full(10);
        log.step("write F", [&] { ReplaceFile(app.file("F.dat"), QByteArray(100, 'x')); });
    }
    const std::vector<SkipLog::Cause> causes = log.causes();
    ASSERT_EQ(causes.size(), 2u);
    EXPECT_EQ(causes[0].count, 977u);
    EXPECT_EQ(
        QString::fromStdString(causes[0].text),
        QString::fromUtf8("開けません（通常のファイルではありません（フォルダ、リンクまたは特殊なファイルです））"));
    EXPECT_EQ(causes[0].items.front(), "horse 0（OPTION1N/SIBA.dat）");
    EXPECT_EQ(QString::fromStdString(causes[1].text).left(6), QString::fromUtf8("書き込めませ"));
    EXPECT_EQ(causes[1].items.front(), "write F（F.dat）");
    // The developer's text is kept for stderr and the tests.
    EXPECT_TRUE(contains(log.skipped().front(), "OPTION1N/SIBA.dat: not a regular file")) << log.skipped().front();
}

// Every failed statement is said in the user's words, the thing it met
// kept out of its cause: one cause met by many items is one line, the first
// items shown. The developer's text stays in skipped().
TEST(SkipReport, EachCauseIsSaidInJapaneseApartFromTheItemItMet) {
    AppFolder app;
    const struct Case {
        const char* name;
        std::function<void(int i)> statement;
        std::string cause;
        std::string firstItem;  // of the statement "statement 0"
        const char* developer;  // in its skipped() line
    } cases[] = {
        {"a value that is not a number",
         [](int i) { strictNumber(QByteArray("x") + QByteArray::number(i), "distance"); }, kNotANumberCause,
         "statement 0（「x0」）", "distance is not a number: \"x0\""},
        {"a registration number that names no file",
         [](int i) { checkedRegistrationNumber("12" + QByteArray::number(i)); }, kNotARegistrationNumberCause,
         "statement 0（「120」）", "is not 10 digits"},
        {"a race id that names no file", [](int i) { checkedRaceId(QByteArray::number(i)); },
         "レースIDが12桁の数字ではありません（この値ではファイルを名付けません）", "statement 0（「0」）",
         "is not 12 digits"},
        {"an index outside its array",
         [](int i) {
             std::vector<int> v(3);
             checkedAt(v, 3 + i);
         },
         kOutOfRangeCause, "statement 0（3（0～2））", "index 3 outside 0..2"},
        {"a failure that says nothing of itself", [](int) { throw 42; }, kUnknownFailureCause, "statement 0",
         "原因の分からない失敗です"},
        {"no memory", [](int) { throw std::bad_alloc(); }, "メモリが足りません", "statement 0", "bad_alloc"},
        {"a file that is a folder",
         [&](int i) {
             QDir().mkpath(app.file("D" + QString::number(i % 2)));
             QByteArray bytes;
             ReadWholeFile(app.file("D" + QString::number(i % 2)), bytes);
         },
         "開けません（通常のファイルではありません（フォルダ、リンクまたは特殊なファイルです））", "statement 0（D0）",
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkipLog log("press");
        for (int i = 0; i < 50; ++i) log.step("statement " + std::to_string(i), [&] { c.statement(i); });
        const std::vector<SkipLog::Cause> causes = log.causes();
        ASSERT_EQ(causes.size(), 1u);
        EXPECT_EQ(causes[0].text, c.cause);
        EXPECT_EQ(causes[0].count, 50u);
        EXPECT_EQ(causes[0].distinctItems, 50u);
        ASSERT_EQ(causes[0].items.size(), SkipLog::kItemsShown);
        EXPECT_EQ(causes[0].items[0], c.firstItem);
        EXPECT_TRUE(contains(log.skipped().front(), c.developer)) << log.skipped().front();
    }
}

// What was built is written before a failure goes on; when that write
// fails too, both causes are said, each with its item.
TEST(SkipReport, AFailedBuildWhoseWriteFailsTooSaysBoth) {
    AppFolder app;
    SkipLog log("press");
    {
        rwtest::FileSizeLimit full(10);
        log.step("day file", [&] {
            QByteArray built = QByteArray(100, 'x');
            BuildThenWrite([&] { strictNumber("x", "distance"); }, [&] { ReplaceFile(app.file("DAY.txt"), built); });
        });
    }
    const std::vector<SkipLog::Cause> causes = log.causes();
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].text,
              std::string(kNotANumberCause) + "; " + "書き込めません（ファイルの大きさの上限を超えます）");
    EXPECT_EQ(causes[0].items.front(), "day file（「x」; DAY.txt）");
    EXPECT_FALSE(app.exists("DAY.txt"));
}

// The system's error numbers in the user's words, said in one place; an
// unknown one still says its number.
TEST(SkipReport, SystemErrorsInJapanese) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOSPC, "ディスクの空き容量が足りません"},
        {EACCES, "アクセスが許可されていません"},
        {EROFS, "読み取り専用のディスクです"},
        {EISDIR, "フォルダです"},
        {kNotRegularFile, "通常のファイルではありません（フォルダ、リンクまたは特殊なファイルです）"},
        {kFileEndsEarly, "ファイルが途中で終わっています"},
        {4242, "システムのエラーです（番号 4242）"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorText(c.error), QString::fromUtf8(c.text)) << c.error;
    try {
        failFileError("write", QStringLiteral("/x/F.dat"), ENOSPC);
        ADD_FAILURE() << "no failure";
    } catch (const FileFailure& f) {
        EXPECT_EQ(FailureCauseText(f), QString::fromUtf8("書き込めません（ディスクの空き容量が足りません）"));
        EXPECT_EQ(std::string(f.what()), "cannot write /x/F.dat: " + qt_error_string(ENOSPC).toStdString());
    }
}

// A cause the user acts on item by item (the races a full disk skipped)
// names every item, in the log and on stderr, and stderr keeps it however
// many other causes it leaves off; an item is framed in full-width brackets.
TEST(SkipReport, ACauseToActOnNamesEveryItemAndStderrNeverLeavesItOff) {
    AppFolder app;
    SkipLog log("prediction run");
    for (int i = 0; i < 5; ++i) log.record("other " + std::to_string(i), "cause " + std::to_string(i));
    const SkipLog::Telling act{"skipped: ", "press again", true};
    for (int r = 1; r <= 7; ++r) log.record("race " + std::to_string(r), StepFailure("full", "no room", "F.dat"), act);
    RecordingUi ui;
    testing::internal::CaptureStderr();
    EXPECT_EQ(log.report(ui), 12u);
    const std::string err = testing::internal::GetCapturedStderr();

    std::string races;
    for (int r = 1; r <= 7; ++r) races += (r > 1 ? "; race " : "race ") + std::to_string(r) + "（F.dat）";
    const std::string cause = "skipped: no room。press again";
    EXPECT_TRUE(app.read(QString::fromUtf16(kSkipLogFile))
                    .contains(QByteArray::fromStdString("\n7\t" + cause + "\t" + races + "\n")));
    EXPECT_TRUE(contains(err, "prediction run: " + cause + "（7 件）: " + races + "\n")) << err;
    // Two other causes fill the screenful; the rest are counted.
    EXPECT_TRUE(contains(err, "cause 1")) << err;
    EXPECT_FALSE(contains(err, "cause 2")) << err;
    EXPECT_TRUE(contains(err, "prediction run: ほか 3 種の原因\n")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 5) << err;
}

// When the log cannot be written, the screen says so in the user's words
// and stderr carries the list (still each cause once).
TEST(SkipReport, ALogThatCannotBeWrittenIsSaidOnScreen) {
    AppFolder app;
    QDir().mkpath(app.file(QString::fromUtf16(kSkipLogFile)));
    SkipLog log("past performance");
    for (int i = 0; i < 5; ++i) log.record("day file " + std::to_string(i), "not a regular file");
    log.record("day file 0", "not a regular file");
    RecordingUi ui;
    testing::internal::CaptureStderr();
    log.report(ui);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(QString::fromUtf8("書けませんでした"))) << ui.messages[0].toStdString();
    EXPECT_TRUE(ui.messages[0].contains(QString::fromUtf8("フォルダです"))) << ui.messages[0].toStdString();
    EXPECT_TRUE(contains(err, "not a regular file（6 件）: day file 0; day file 1")) << err;
    EXPECT_TRUE(contains(err, "day file 4")) << err;
}

// A full disk on the log's first write leaves no empty log where none stood
// (the box says it could not be written); a log that stood keeps its bytes.
TEST(SkipReport, AFullDiskLeavesTheLogAsItWas) {
    for (const bool stood : {false, true}) {
        SCOPED_TRACE(stood ? "a log stood" : "no log stood");
        AppFolder app;
        const QString logPath = app.file(QString::fromUtf16(kSkipLogFile));
        const QByteArray old = stood ? bytes(40, 'o') : QByteArray();
        if (stood) rwtest::writeFile(logPath, old);
        SkipLog log("④ 前日固定");
        log.record("書き込み", "ディスクがいっぱいです");
        RecordingUi ui;
        testing::internal::CaptureStderr();  // held to the limit too: not read
        {
            rwtest::FileSizeLimit full(50);
            log.report(ui);
        }
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(QFileInfo::exists(logPath), stood);
        if (stood) {
            EXPECT_EQ(rwtest::readFile(logPath), old);
        }
        EXPECT_EQ(rwtest::filesUnder(app.path()).size(), stood ? 1u : 0u);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].contains(QString::fromUtf8("書けませんでした"))) << ui.messages[0].toStdString();
    }
}

// A link named SKIPLOG.txt is never written through: the log becomes a
// regular file in the folder, what the link led to is left as it was.
TEST(SkipReport, ALinkNamedLikeTheLogIsNotWrittenThrough) {
    AppFolder app;
    QTemporaryDir outside;
    const QString target = outside.path() + QStringLiteral("/elsewhere.txt");
    rwtest::writeFile(target, "theirs\n");
    const QString logPath = app.file(QString::fromUtf16(kSkipLogFile));
    for (const QString& leadsTo : {target, outside.path() + QStringLiteral("/missing.txt")}) {
        SCOPED_TRACE(leadsTo.toStdString());
        QFile::remove(logPath);
        ASSERT_TRUE(QFile::link(leadsTo, logPath));
        SkipLog log("start-up");
        log.record("create folder", "denied");
        RecordingUi ui;
        testing::internal::CaptureStderr();
        log.report(ui);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(QFileInfo(logPath).isSymLink());
        EXPECT_TRUE(app.read(QString::fromUtf16(kSkipLogFile)).endsWith("1\tdenied\tcreate folder\n"));
        EXPECT_EQ(rwtest::readFile(target), "theirs\n");
        EXPECT_FALSE(QFileInfo::exists(outside.path() + QStringLiteral("/missing.txt")));
        EXPECT_EQ(ui.messages.size(), 1);
    }
}

// Twenty presses, each meeting one fault over many items: one cause line
// per press; and however many presses, the log keeps the newest within its
// bound, whole blocks only.
TEST(SkipReport, TwentyPressesWithOneFaultAndABoundedLog) {
    AppFolder app;
    RecordingUi ui;
    testing::internal::CaptureStderr();
    for (int press = 0; press < 20; ++press) {
        SkipLog log("compute");
        for (int horse = 0; horse < 977; ++horse)
            log.record("horse " + std::to_string(horse), "model file OPTION1N/SIBA.dat is a folder");
        log.report(ui);
    }
    QByteArray list = app.read(QString::fromUtf16(kSkipLogFile));
    EXPECT_EQ(list.count('\n'), 40);
    EXPECT_EQ(list.count("\n977\tmodel file OPTION1N/SIBA.dat is a folder\thorse 0; horse 1; horse 2"), 20);

    // Presses with many causes each: the log never passes its bound and
    // ends with the last press's block.
    for (int press = 0; press < 40; ++press) {
        SkipLog log("press " + std::to_string(press));
        for (int i = 0; i < 200; ++i) log.record("item", std::string(2000, char('a' + i % 26)) + std::to_string(i));
        log.report(ui);
    }
    testing::internal::GetCapturedStderr();
    list = app.read(QString::fromUtf16(kSkipLogFile));
    EXPECT_LE(list.size(), kSkipLogLimit);
    EXPECT_GT(list.size(), kSkipLogLimit / 2);
    EXPECT_TRUE(list.startsWith('['));
    EXPECT_TRUE(list.contains("] press 39: "));
    EXPECT_FALSE(list.contains("] compute: "));
    // A block holds at most its bound of causes and counts the rest.
    const qsizetype last = list.lastIndexOf("\n[");
    EXPECT_EQ(list.mid(last + 1).count('\n'), qsizetype(kSkipLogCauses) + 2);
    EXPECT_TRUE(list.endsWith("\t" + QString::fromUtf8("ほか %1 種の原因").arg(200 - kSkipLogCauses).toUtf8() + "\n"));
}

// A part of a press's messages kept aside and added after the rest: each
// message as it was recorded, a what that holds ": " included.
TEST(SkipReport, AnAppendedLogKeepsEachMessageAsRecorded) {
    SkipLog press("compute"), part("compute");
    press.record("reading KETTONUMTHISWEEKN.dat", "the file does not exist");
    part.record("horse ab: cd", "registration number \"ab: cd\" is not ten digits");
    part.record("model files of Siba", "cannot open: denied");
    press.append(part);
    press.append(SkipLog("compute"));
    EXPECT_EQ(press.skipped(), (std::vector<std::string>{
                                   "reading KETTONUMTHISWEEKN.dat: the file does not exist",
                                   "horse ab: cd: registration number \"ab: cd\" is not ten digits",
                                   "model files of Siba: cannot open: denied",
                               }));
    EXPECT_EQ(part.skipped().size(), 2u);
    // The cause and the statement stay apart: the ": " inside the
    // statement does not move its tail into the cause.
    const std::vector<SkipLog::Cause> causes = press.causes();
    ASSERT_EQ(causes.size(), 3u);
    EXPECT_EQ(causes[1].text, "registration number \"ab: cd\" is not ten digits");
    EXPECT_EQ(causes[1].items, std::vector<std::string>{"horse ab: cd"});
}

}  // namespace
