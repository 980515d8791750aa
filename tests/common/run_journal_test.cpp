// The run journal's record: a run killed at any moment is known afterwards,
// its files hold their old bytes or their new ones, and its leftovers go at
// the next start; a file system without hard links is said once.
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/keyed_output.h"
#include "common/record_file.h"
#include "common/run_journal.h"
#include "common/skip.h"
#include "common/text_file.h"
#include "common/unfinished_runs.h"
#include "common/presses.h"
#include "support/recording_ui.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace rw;
using rwtest::AppFolder;

namespace {

const QString kTask = QStringLiteral("⑥ 予想・結果");

// The run of the tests below: a file that stood before is replaced, a new
// one is made and appended to, the first is replaced again.
void run(const AppFolder& app, SkipLog* log = nullptr) {
    RunJournal journal(RunRecordPath(), kTask, log);
    ReplaceFile(app.file("KAIME\\A.dat"), "new A\r\n");
    QString key;
    WriteKeyed(key, QStringLiteral("D"), app.file("TEKICHU\\B.txt"), "head\r\n", "race 1\r\n");
    WriteKeyed(key, QStringLiteral("D"), app.file("TEKICHU\\B.txt"), {}, "race 2\r\n");
    ReplaceFile(app.file("KAIME\\A.dat"), "newer A\r\n");
}

void prepare(const AppFolder& app) {
    QDir().mkpath(app.file("KAIME"));
    QDir().mkpath(app.file("TEKICHU"));
    app.write("KAIME\\A.dat", "old A\r\n");
}

// The file layer's reason for a failure of `f` (0: none, or not a file's).
int reasonOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FileFailure& e) {
        return e.error();
    }
    return 0;
}

// Counts the file layer's writes of the run.
int writesOfTheRun() {
    AppFolder app;
    prepare(app);
    int writes = 0;
    SetAfterWriteHook([&](const QString&) { ++writes; });
    run(app);
    SetAfterWriteHook({});
    return writes;
}

}  // namespace

// The run killed after each of its writes (a child process ended at once,
// as a kill ends it): every file holds its old bytes or its new ones, the
// record names the run, and the start that follows clears the links and
// scratch files it left; a run that ends removes the record.
TEST(RunJournal, ARunKilledAtAnyMomentIsKnownAndItsLeftoversGo) {
    const int writes = writesOfTheRun();
    ASSERT_GT(writes, 4);
    for (int killedAfter = 1; killedAfter <= writes; ++killedAfter) {
        SCOPED_TRACE("killed after write " + std::to_string(killedAfter));
        AppFolder app;
        prepare(app);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int n = 0;
            SetAfterWriteHook([&](const QString&) {
                if (++n == killedAfter) _exit(9);
            });
            run(app);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const QByteArray a = app.read("KAIME\\A.dat");
        EXPECT_TRUE(a == "old A\r\n" || a == "new A\r\n" || a == "newer A\r\n") << a.toStdString();
        if (app.exists("TEKICHU\\B.txt")) {
            const QByteArray b = app.read("TEKICHU\\B.txt");
            EXPECT_TRUE(b == "head\r\nrace 1\r\n" || b == "head\r\nrace 1\r\nrace 2\r\n") << b.toStdString();
        }
        // Only the last write (the record going) ends the run.
        const bool ended = killedAfter == writes;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        EXPECT_EQ(UnfinishedRuns(RunRecordPath()), ended ? QStringList() : QStringList{kTask});

        // The next start: the leftovers go, the record keeps the run's name.
        EXPECT_EQ(ClearUnfinishedRuns(RunRecordPath()), ended ? QStringList() : QStringList{kTask});
        for (const auto& [name, bytes] : rwtest::filesUnder(app.path()))
            EXPECT_FALSE(name.endsWith(QLatin1String(".before")) || name.endsWith(QLatin1String(".new")))
                << name.toStdString();
        EXPECT_EQ(UnfinishedRuns(RunRecordPath()), ended ? QStringList() : QStringList{kTask});

        // Pressed again, the run ends as a clean one.
        run(app);
        EXPECT_EQ(rwtest::filesUnder(app.path()),
                  (std::map<QString, QByteArray>{{QStringLiteral("KAIME/A.dat"), "newer A\r\n"},
                                                 {QStringLiteral("TEKICHU/B.txt"), "head\r\nrace 1\r\nrace 2\r\n"}}));
    }
}

// Another run's record is kept until that run ends: a killed ⑥ is still
// known after a past-performance load that ended.
TEST(RunJournal, TheRecordKeepsOtherUnfinishedRuns) {
    AppFolder app;
    prepare(app);
    app.write(QString::fromUtf16(kRunJournalFile), ("run\t" + kTask + "\nfile\tKAIME/A.dat\n").toUtf8());
    app.write("KAIME\\A.dat.before", "old A\r\n");
    {
        RunJournal other(RunRecordPath(), QString::fromUtf8(kPastResultsTask), nullptr);
        EXPECT_FALSE(app.exists("KAIME\\A.dat.before"));
        EXPECT_EQ(UnfinishedRuns(RunRecordPath()), QStringList{kTask});  // the running one left out
        EXPECT_EQ(RunJournal::currentTask(), QString::fromUtf8(kPastResultsTask));
    }
    EXPECT_EQ(UnfinishedRuns(RunRecordPath()), QStringList{kTask});
    run(app);
    EXPECT_FALSE(app.exists(QString::fromUtf16(kRunJournalFile)));
}

// A stale link of a file that did not exist when the run started goes with
// the run; so does one the record never knew of.
TEST(RunJournal, AStaleBackupOfAFileNotThereAtTheStartGoes) {
    AppFolder app;
    prepare(app);
    app.write("TEKICHU\\B.txt.before", "from a run long gone\r\n");
    run(app);
    EXPECT_FALSE(app.exists("TEKICHU\\B.txt.before"));
}

// Without hard links the journal cannot keep a file's old bytes: the run
// goes on, writes its files, and says so in one line.
TEST(RunJournal, WithoutHardLinksItSaysSoOnce) {
    AppFolder app;
    prepare(app);
    app.write("TEKICHU\\B.txt", "old B\r\n");
    SetBackupLinkHook([](const QByteArray&, const QByteArray&) { return EPERM; });
    SkipLog log("prediction run");
    run(app, &log);
    SetBackupLinkHook({});
    ASSERT_EQ(log.skipped().size(), 1u);
    EXPECT_NE(log.causes().front().text.find("処理の前の内容を残せません"), std::string::npos);
    // The item in the user's words, the file as it is (however the log
    // frames it).
    const std::string item = log.causes().front().items.at(0);
    EXPECT_EQ(item.rfind("処理の前の内容の控え", 0), 0u) << item;
    EXPECT_NE(item.find("KAIME/A.dat"), std::string::npos) << item;
    EXPECT_EQ(app.read("KAIME\\A.dat"), "newer A\r\n");
    EXPECT_EQ(rwtest::filesUnder(app.path()).size(), 2u);
}

// A file given back in a run holds what it held before the run and takes
// no more writes; one the run has not touched keeps what it holds.
TEST(RunJournal, AFileGivenBackKeepsWhatItHeldBeforeTheRun) {
    AppFolder app;
    prepare(app);
    app.write("TEKICHU\\B.txt", "old B\r\n");
    {
        RunJournal journal;
        ReplaceFile(app.file("KAIME\\A.dat"), "new A\r\n");
        EXPECT_TRUE(GiveBackRunStart(app.file("KAIME\\A.dat")));
        EXPECT_TRUE(GiveBackRunStart(app.file("TEKICHU\\B.txt")));
        EXPECT_EQ(app.read("KAIME\\A.dat"), "old A\r\n");
        EXPECT_THROW(ReplaceFile(app.file("KAIME\\A.dat"), "x"), FileFailure);
        EXPECT_THROW(appendLine(app.file("TEKICHU\\B.txt"), "x"), FileFailure);
    }
    EXPECT_EQ(app.read("TEKICHU\\B.txt"), "old B\r\n");
    EXPECT_FALSE(GiveBackRunStart(app.file("KAIME\\A.dat")));  // no run: nothing to give back
}

// A key kept (a race of its day skipped whole) writes no block: its file
// gets back what it held before the run, takes no more writes in the run,
// and the failure names it in the user's words; a file under another key is
// written as ever.
TEST(RunJournal, AKeptKeysFileIsGivenBackAndTakesNoMoreWrites) {
    AppFolder app;
    prepare(app);
    app.write("TEKICHU\\D1.txt", "old day 1\r\n");
    SkipLog log("press");
    {
        RunJournal journal(RunRecordPath(), kTask, &log);
        QString day1, day2;
        WriteKeyed(day1, QStringLiteral("D1"), app.file("TEKICHU\\D1.txt"), "head\r\n", "race 1\r\n");
        const KeptKeys keep({QStringLiteral("D1")});
        for (int race = 2; race <= 3; ++race)
            log.step("race " + std::to_string(race),
                     [&] { WriteKeyed(day1, QStringLiteral("D1"), app.file("TEKICHU\\D1.txt"), {}, "race\r\n"); });
        WriteKeyed(day2, QStringLiteral("D2"), app.file("TEKICHU\\D2.txt"), "head\r\n", "race 4\r\n");
        EXPECT_FALSE(IsKeptKey(QStringLiteral("D2")));
    }
    EXPECT_FALSE(IsKeptKey(QStringLiteral("D1")));
    EXPECT_EQ(app.read("TEKICHU\\D1.txt"), "old day 1\r\n");
    EXPECT_EQ(app.read("TEKICHU\\D2.txt"), "head\r\nrace 4\r\n");
    const std::vector<SkipLog::Cause> causes = log.causes();
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].count, 2u);
    EXPECT_EQ(
        QString::fromStdString(causes[0].text),
        QString::fromUtf8("書き込めません（同じ日のレースの一つが出走馬ファイルを書けずに飛ばされたため、処理の前の"
                          "内容のままにしてあります）"));
    // The file both races met, once.
    EXPECT_EQ(causes[0].items, std::vector<std::string>{"TEKICHU/D1.txt"});
}

// A file the run gave back after a failed write on a full disk (one the run
// made, one that stood before) is neither made again nor emptied by a later
// opening for writing in the run, whoever opens it: the opening is refused
// before anything happens to the file.
TEST(RunJournal, AFileGivenBackIsNeitherMadeAgainNorEmptiedByALaterOpening) {
    struct Opening {
        const char* name;
        std::function<void(const QString&)> open;
    };
    const Opening openings[] = {
        {"keyed append",
         [](const QString& p) {
             QString last = QStringLiteral("D");
             WriteKeyed(last, QStringLiteral("D"), p, {}, "race 3\r\n");
         }},
        {"line append", [](const QString& p) { appendLine(p, "x"); }},
        {"text output", [](const QString& p) { TextOut(p, TextOut::Mode::Output); }},
        {"whole file", [](const QString& p) { WriteWholeFile(p, "x"); }},
        {"record file", [](const QString& p) { RecordFile(p, 4); }},
        {"read for writing",
         [](const QString& p) {
             QByteArray bytes;
             ReadWholeFile(p, bytes, FileAccess::ReadWrite);
         }},
        {"new file",
         [](const QString& p) {
             int error = 0;
             if (!CreateNewFile(p, &error).isOpen()) failFileError("create", p, error);
         }},
        {"empty or new file",
         [](const QString& p) {
             int error = 0;
             if (!OpenEmptyOrNewFile(p, &error).isOpen()) failFileError("create", p, error);
         }},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.name);
        AppFolder app;
        prepare(app);
        const QString made = app.file("TEKICHU\\N.txt"), stood = app.file("KAIME\\A.dat");
        const auto asBefore = [&] {
            EXPECT_FALSE(app.exists("TEKICHU\\N.txt"));
            EXPECT_EQ(app.read("KAIME\\A.dat"), "old A\r\n");
        };
        {
            RunJournal journal;
            QString madeKey, stoodKey;
            WriteKeyed(madeKey, QStringLiteral("D"), made, "head\r\n", "race 1\r\n");
            WriteKeyed(stoodKey, QStringLiteral("D"), stood, "head\r\n", "race 1\r\n");
            {
                rwtest::FileSizeLimit full(10);
                EXPECT_NE(reasonOf([&] { WriteKeyed(madeKey, QStringLiteral("D"), made, {}, "race 2\r\n"); }), 0);
                EXPECT_NE(reasonOf([&] { WriteKeyed(stoodKey, QStringLiteral("D"), stood, {}, "race 2\r\n"); }), 0);
            }
            asBefore();
            for (const QString& path : {made, stood})
                EXPECT_EQ(reasonOf([&] { o.open(path); }), kRefusedAfterFailure) << path.toStdString();
            asBefore();
        }
        asBefore();
    }
}

// Where the journal cannot give a file back after a failed write (no link
// of its old bytes, a link gone before it is renamed back, a removal the
// system refuses), it does not say it did: the file's later writes are
// refused as not put back and GiveBackRunStart says false. Where it can (a
// link standing in the file's place, a file whose only replace failed), it
// does, and the file is as it was.
TEST(RunJournal, AFileIsSaidPutBackOnlyWhereItIs) {
    const auto noLinks = [](const AppFolder&) {
        SetBackupLinkHook([](const QByteArray&, const QByteArray&) { return EPERM; });
    };
    const auto nothing = [](const AppFolder&) {};
    struct Case {
        const char* name;
        const char* file;
        bool replacedFirst;  // a first block written, then a failing one
        std::function<void(const AppFolder&)> atStart, afterFirst;
        bool putBack;
    };
    const Case cases[] = {
        {"no link of the old bytes", "KAIME\\A.dat", true, noLinks, nothing, false},
        {"the link gone", "KAIME\\A.dat", true, nothing,
         [](const AppFolder& app) { QFile::remove(app.file("KAIME\\A.dat.before")); }, false},
        {"the removal refused", "TEKICHU\\N.txt", true, nothing,
         [](const AppFolder& app) {
             const QString blocked = app.file("TEKICHU\\N.txt");
             SetRemoveFileHook([blocked](const QString& p) { return p != blocked && QFile::remove(p); });
         },
         false},
        {"a link in the file's place", "KAIME\\L.dat", true, nothing, nothing, true},
        {"the only replace failed, no link", "KAIME\\A.dat", false, noLinks, nothing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolder app;
        prepare(app);
        ASSERT_EQ(::symlink("A.dat", QFile::encodeName(app.file("KAIME\\L.dat")).constData()), 0);
        const QString path = app.file(QString::fromLatin1(c.file));
        const auto held = [&] { return QFileInfo(path).isSymLink() ? QByteArray("link") : app.read(c.file); };
        const QByteArray before = QFileInfo::exists(path) || QFileInfo(path).isSymLink() ? held() : QByteArray("none");
        c.atStart(app);
        {
            RunJournal journal;
            QString key;
            if (c.replacedFirst) WriteKeyed(key, QStringLiteral("D"), path, "head\r\n", "race 1\r\n");
            c.afterFirst(app);
            {
                rwtest::FileSizeLimit full(10);
                EXPECT_NE(reasonOf([&] { WriteKeyed(key, QStringLiteral("D"), path, "head\r\n", "race 2\r\n"); }), 0);
            }
            const bool exists = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
            EXPECT_EQ((exists ? held() : QByteArray("none")) == before, c.putBack);
            EXPECT_EQ(reasonOf([&] { appendLine(path, "x"); }), c.putBack ? kRefusedAfterFailure : kRefusedNotPutBack);
            EXPECT_EQ(GiveBackRunStart(path), c.putBack);
            SetBackupLinkHook({});
            SetRemoveFileHook({});
        }
    }
}

// A kept key's file that cannot be given back is not said to be kept as
// the run found it.
TEST(RunJournal, AKeptFileThatCouldNotBeGivenBackIsSaidSo) {
    AppFolder app;
    prepare(app);
    const QString path = app.file("KAIME\\A.dat");
    RunJournal journal;
    QString key;
    WriteKeyed(key, QStringLiteral("D"), path, "head\r\n", "race 1\r\n");
    QFile::remove(app.file("KAIME\\A.dat.before"));
    const KeptKeys keep({QStringLiteral("D")});
    EXPECT_EQ(reasonOf([&] { WriteKeyed(key, QStringLiteral("D"), path, {}, "race 2\r\n"); }), kKeptNotPutBack);
    EXPECT_EQ(app.read("KAIME\\A.dat"), "head\r\nrace 1\r\n");
}

// A record that cannot be kept is said in the user's words, the record
// named as the user finds it.
TEST(RunJournal, ARecordThatCannotBeKeptIsSaidInJapanese) {
    AppFolder app;
    prepare(app);
    QDir().mkpath(app.file(QString::fromUtf16(kRunJournalFile)));
    SkipLog log("prediction run");
    run(app, &log);
    const std::vector<SkipLog::Cause> causes = log.causes();
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].text.rfind("処理の記録を残せません", 0), 0u) << causes[0].text;
    ASSERT_EQ(causes[0].items.size(), 1u);
    EXPECT_EQ(causes[0].items[0].rfind("処理の記録", 0), 0u) << causes[0].items[0];
    EXPECT_NE(causes[0].items[0].find("RUNJOURNAL.txt"), std::string::npos) << causes[0].items[0];
    EXPECT_EQ(app.read("KAIME\\A.dat"), "newer A\r\n");
}

// A record that cannot be read (a folder of its name, bytes that are none
// of its lines) is said at the start and at a press that reads files, that
// no unfinished run can be told, never a crash nor silence; a note a kill
// cut short at the end is the record's own.
TEST(RunJournal, ARecordThatCannotBeReadIsSaid) {
    const struct {
        const char* name;
        QByteArray bytes;  // empty: a folder of its name
        const char* reason;
    } cases[] = {
        {"folder", {}, "通常のファイルではありません"},
        {"garbled", QByteArray("\x00\x17\xff\xfe garbage", 13), "記録の形になっていない行があります"},
        {"garbled run", "run\t\x01\x02\n", "記録の形になっていない行があります"},
        {"cut note", "run\t\xe2\x91\xa4 \xe8\xa8\x88\xe7\xae\x97\nfile\tKAI", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolder app;
        const QString record = RunRecordPath();
        if (c.bytes.isEmpty()) QDir().mkpath(record);
        else app.write(QString::fromUtf16(kRunJournalFile), c.bytes);
        const QString reason = RunRecordUnreadable(record);
        EXPECT_EQ(reason.isEmpty(), c.reason == nullptr) << reason.toStdString();
        if (c.reason) {
            EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason))) << reason.toStdString();
        }
        const QStringList said = c.reason ? QStringList{UnreadableRunRecordText(reason)}
                                          : QStringList{UnfinishedRunText(QString::fromUtf8("⑤ 計算"))};
        RecordingUi start;
        SayUnfinishedRunsAtStart(start);
        EXPECT_EQ(start.messages, said);
        RecordingUi download, sixth;
        { PressGuard first(download, Press::WeekDownload); }
        EXPECT_TRUE(download.messages.isEmpty());  // it reads nothing of another press
        if (!c.bytes.isEmpty()) app.write(QString::fromUtf16(kRunJournalFile), c.bytes);
        { PressGuard pressed(sixth, Press::Prediction); }
        EXPECT_EQ(sixth.messages, said);
        EXPECT_FALSE(AnyPressRunning());
    }
}
