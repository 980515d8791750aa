/*
 * Tests for DownloadThisWeek. Each test queues open outcomes, progress statuses and read steps on
 * a scripted link, runs the download against a recording UI, and then checks three things: which
 * records reached which week file, what the UI showed, and which calls the link logged. The
 * fixture plants the package file and swaps the shell handler so that a launch only records its
 * path; TearDown puts the handlers back and clears the remove and length hooks. Tests set jv.reads
 * and opens before calling run(), which copies opens into the link, so a link replaced mid-test
 * still receives them.
 */
#include "common/kestrav_path.h"
#include "common/shell.h"
#include "common/file_ops.h"
#include "common/record_file.h"
#include "common/errors.h"
#include "support/recording_ui.h"
#include "jvdata/week_download.h"
#include "support/record_builder.h"
#include "support/scripted_jvlink.h"
#include "support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

using namespace rw;
using namespace rw::jv;
using rwtest::OpenOutcome;
using rwtest::ReadStep;
using rwtest::RecordBuilder;

namespace {

// The texts the download writes to KESF1THISWEEKNZ.Text1 when it begins and when it ends, compared
// in order by the first test.
const QString kStart = QString::fromUtf8("今週開催取得開始しました。しばらくお待ち下さい。。。。。");
const QString kEnd = QString::fromUtf8("今週開催取得終了");

class WeekDownload : public ::testing::Test {
protected:
    // Writing OPTION1N\STALLION.dat makes the package look present. The shell handler only appends
    // the path to started and returns false, so no test ever launches a program.
    void SetUp() override {
        app.write(QStringLiteral("OPTION1N\\STALLION.dat"), "x");
        // SetShellHandlers hands back the previous handlers, kept in shellWas so TearDown can
        // restore them for later tests.
        shellWas = SetShellHandlers({[this](const QString& p) {
                                         started << p;
                                         return false;
                                     },
                                     nullptr});
    }
    // Hooks set by single tests are cleared here so a failing remove or length look cannot leak
    // into the next test.
    void TearDown() override {
        SetShellHandlers(shellWas);
        SetRemoveFileHook(nullptr);
        SetLengthLookHook({});
    }
    // Copies the fixture's opens into the link on every call, because the tests that rebuild jv
    // between runs set only opens. skipped records how many entries the SkipLog gathered.
    void run() {
        jv.opens = opens;
        SkipLog log("download");
        DownloadThisWeek(ui, jv, state, log);
        skipped = log.skipped().size();
    }
    // Reads a week file back split at the record length for its kind, so a trailing partial record
    // or a wrong kind shows up as a mismatch.
    QList<QByteArray> stored(const char16_t* name, Kind k) {
        return RecordFile::readAll(AppFile(name), imageLength(k));
    }
    bool weekFileExists(const char16_t* name) { return QFile::exists(AppFile(name)); }

    rwtest::AppFolder app;
    RecordingUi ui;
    rwtest::ScriptedJvLink jv;
    // By default the link opens once. The first field is the open return code, and the third is
    // the download count that run 129 shows as "3 / 3", so 0 here means no progress dialog.
    std::deque<OpenOutcome> opens{{0, 2, 0}};
    DownloadState state;
    QStringList started;
    ShellHandlers shellWas;
    size_t skipped = 0;

    // ra1 and ra2 differ only in the last digits of the race key, so their order in
    // RATHISWEEKN.dat is visible. um9 carries data kind '9', which the first test expects to be
    // dropped.
    QByteArray ra1 = RecordBuilder(Kind::RA).raceKey("2024120705040101");
    QByteArray ra2 = RecordBuilder(Kind::RA).raceKey("2024120705040102");
    QByteArray se1 = RecordBuilder(Kind::SE).raceKey("2024120705040101");
    QByteArray um = RecordBuilder(Kind::UM, '1');
    QByteArray um9 = RecordBuilder(Kind::UM, '9');
    QByteArray ks = RecordBuilder(Kind::KS, '1');
    QByteArray hr = RecordBuilder(Kind::HR, '2');
};

}  // namespace

// One open delivers a mix of records. The -1 code between them does not stop reading, and the TK
// line, a kind with no week file, is stored nowhere.
TEST_F(WeekDownload, StoresEachKindInItsFileAndDropsTheRest) {
    jv.reads = {ReadStep::rec(ra1), ReadStep::rec(se1), ReadStep::code(-1),
                ReadStep::rec(um),  ReadStep::rec(um9), ReadStep::rec("TK1some other kind\r\n"),
                ReadStep::rec(ks),  ReadStep::rec(hr),  ReadStep::rec(ra2),
                ReadStep::code(0)};
    run();
    EXPECT_EQ(stored(u"RATHISWEEKN.dat", Kind::RA), (QList<QByteArray>{ra1, ra2}));
    EXPECT_EQ(stored(u"SETHISWEEKN.dat", Kind::SE), QList<QByteArray>{se1});
    EXPECT_EQ(stored(u"UMTHISWEEKN.dat", Kind::UM), QList<QByteArray>{um});  // data kind 9 dropped
    // The KS file is compared with the builder's image() rather than with the ks member.
    EXPECT_EQ(stored(u"KSTHISWEEKN.dat", Kind::KS), QList<QByteArray>{RecordBuilder(Kind::KS, '1').image()});
    EXPECT_EQ(stored(u"HRTHISWEEKN.dat", Kind::HR), QList<QByteArray>{hr});
    EXPECT_TRUE(ui.modalLog.isEmpty());  // download count 0: no dialog
    EXPECT_EQ(ui.textLog, (QStringList{QStringLiteral("KESF1THISWEEKNZ.Text1: ") + kStart,
                                       QStringLiteral("KESF1THISWEEKNZ.Text1: ") + kEnd}));
    EXPECT_TRUE(ui.messages.isEmpty());
    // The link log fixes the call order: JVInit first, then the open request with its data spec
    // and option 2, and JVClose last.
    EXPECT_EQ(jv.log.first(), QStringLiteral("JVInit(DEDERIDU1/20240629)"));
    EXPECT_EQ(jv.log[1], QStringLiteral("JVOpen(TOKURACETCVNRCVN,00000000000000,2)"));
    EXPECT_EQ(jv.log.last(), QStringLiteral("JVClose"));
    EXPECT_EQ(skipped, 0u);
}

// Three ways the download can end early: an open error (-1), an open with nothing to read, and a
// progress dialog cancelled at its first tick. Each must leave every week file absent and still
// close the link.
TEST_F(WeekDownload, EndsWithoutFilesOnOpenErrorNoDataOrCancel) {
    struct Case {
        OpenOutcome open;
        bool cancel;
        const char* message;
    } cases[] = {
        {{-1, 0, 0}, false, "JVOpenエラー。RC=-1"},
        {{0, 0, 0}, false, "該当するデータがありません。"},
        {{0, 3, 3}, true, nullptr},
    };
    for (const Case& c : cases) {
        // A 1272-byte RATHISWEEKN.dat from an earlier week is written before each case, so the
        // absence check proves it was removed, not merely never created.
        app.write(QStringLiteral("RATHISWEEKN.dat"), QByteArray(1272, 'x'));  // last week's
        ui = RecordingUi();
        jv = rwtest::ScriptedJvLink();
        opens = {c.open};
        jv.reads = {ReadStep::rec(ra1)};
        // onModalTick returning true at tick 0 stands for the user cancelling. The expected
        // outcome is DialogResult -1, exactly one JVCancel and no JVRead at all.
        if (c.cancel) ui.onModalTick = [](TimedDialog&, int tick) { return tick == 0; };
        run();
        for (const WeekFile& wf : kWeekFiles) EXPECT_FALSE(weekFileExists(wf.name));
        if (c.message) {
            EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8(c.message)});
        } else {
            EXPECT_EQ(state.DialogResult, -1);
            EXPECT_EQ(jv.count(QStringLiteral("JVCancel")), 1);
            EXPECT_EQ(jv.count(QStringLiteral("JVRead")), 0);
        }
        EXPECT_EQ(jv.log.last(), QStringLiteral("JVClose"));
        EXPECT_EQ(ui.text(QStringLiteral("KESF1THISWEEKNZ.Text1")), kEnd);
    }
}

// The first run counts statuses 1, 2 and 3 up to the download count of 3 shown as "3 / 3", and the
// dialog ends with DialogResult 0. The second run gets status -502 after 1, and that shows a
// download-failure message yet still reads and stores ra2.
TEST_F(WeekDownload, ProgressDialogCountsUpAndAFailedStatusGoesOnToRead) {
    opens = {{0, 1, 3}};
    jv.statuses = {1, 2, 3};
    jv.reads = {ReadStep::rec(ra1), ReadStep::code(0)};
    run();
    EXPECT_EQ(ui.modalLog, QStringList{QStringLiteral("KESF2THISWEEKNZ over KESF1THISWEEKNZ")});
    EXPECT_EQ(ui.text(QStringLiteral("KESF2THISWEEKNZ.Label1")), QStringLiteral("3 / 3"));
    EXPECT_EQ(state.DialogResult, 0);
    EXPECT_EQ(stored(u"RATHISWEEKN.dat", Kind::RA).size(), 1);

    ui = RecordingUi();
    jv = rwtest::ScriptedJvLink();
    opens = {{0, 1, 3}};
    jv.statuses = {1, -502};
    jv.reads = {ReadStep::rec(ra2), ReadStep::code(0)};
    run();
    EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8("ダウンロード失敗。RC=-502")});
    EXPECT_EQ(stored(u"RATHISWEEKN.dat", Kind::RA), QList<QByteArray>{ra2});
}

// The first open delivers ra1, then -403 naming RACE2.jvd. The link must then delete that file,
// close and reopen. Because the reads form one queue, ra2 follows, and the file holds ra1 once and
// ra2, with no message and no progress dialog.
TEST_F(WeekDownload, DamagedFileIsDeletedAndTheReadingResumesAfterTheStoredRecords) {
    opens = {{0, 3, 0}, {0, 1, 0}};
    jv.reads = {ReadStep::rec(ra1), ReadStep::code(-403, QStringLiteral("RACE2.jvd")), ReadStep::rec(ra2),
                ReadStep::code(0)};
    run();
    EXPECT_EQ(stored(u"RATHISWEEKN.dat", Kind::RA), (QList<QByteArray>{ra1, ra2}));
    const qsizetype del = jv.log.indexOf(QStringLiteral("JVFiledelete(RACE2.jvd)"));
    ASSERT_GE(del, 0);
    EXPECT_EQ(jv.log[del + 1], QStringLiteral("JVClose"));
    EXPECT_EQ(jv.log[del + 2], QStringLiteral("JVOpen(TOKURACETCVNRCVN,00000000000000,2)"));
    EXPECT_TRUE(ui.modalLog.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Once the open queue is empty, every reopen uses defaultOpen. The second -402 for A.jvd ends the
// download as a read error after one deletion, so ra2 is never read.
TEST_F(WeekDownload, TheSameFileDamagedAgainEndsAsAReadError) {
    // Without a bound a file damaged at every reopen would loop for ever.
    opens = {{0, 3, 0}};
    jv.defaultOpen = {0, 3, 0};
    jv.reads = {ReadStep::rec(ra1), ReadStep::code(-402, QStringLiteral("A.jvd")),
                ReadStep::code(-402, QStringLiteral("A.jvd")), ReadStep::rec(ra2)};
    run();
    EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8("JVReadエラー。 RC=-402")});
    EXPECT_EQ(stored(u"RATHISWEEKN.dat", Kind::RA), QList<QByteArray>{ra1});
    EXPECT_EQ(jv.count(QStringLiteral("JVFiledelete(A.jvd)")), 1);
}

// A read code other than the damaged-file ones stops reading at once. The records already received
// stay stored, and Text1 still shows the end text.
TEST_F(WeekDownload, OtherReadErrorsEndTheDownloadKeepingWhatArrived) {
    jv.reads = {ReadStep::rec(ra1), ReadStep::code(-502), ReadStep::rec(ra2)};
    run();
    EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8("JVReadエラー。 RC=-502")});
    EXPECT_EQ(stored(u"RATHISWEEKN.dat", Kind::RA), QList<QByteArray>{ra1});
    EXPECT_EQ(ui.text(QStringLiteral("KESF1THISWEEKNZ.Text1")), kEnd);
}

// A JVInit failure is reported with its code, but the open and the reads still run and store ra1.
TEST_F(WeekDownload, FailedInitIsShownAndTheRequestIsMadeAllTheSame) {
    jv.initResult = -101;
    jv.reads = {ReadStep::rec(ra1)};
    run();
    EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8("JVInitエラー。RC=-101")});
    EXPECT_EQ(stored(u"RATHISWEEKN.dat", Kind::RA).size(), 1);
}

// Without the package file, the download shows the path-prefixed message, sets Label1 and asks the
// shell to start AppPath + NEWSFX.EXE. The handler returning false does not stop the download
// itself.
TEST_F(WeekDownload, MissingPackageStartsTheArchiveAndDownloadsAllTheSame) {
    QFile::remove(app.file(QStringLiteral("OPTION1N\\STALLION.dat")));
    jv.reads = {ReadStep::rec(ra1)};
    run();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(
        ui.messages[0],
        AppPath + QString::fromUtf8(
                      "に参照場所(展開フォルダ）に合わせてOKをクリックして初回予想因子パラメータをセットして下さい。"));
    EXPECT_EQ(
        ui.text(QStringLiteral("KESF1THISWEEKNZ.Label1")),
        QString::fromUtf8(
            "まだ、予想因子ウエイトが展開されていません。タスクバーにある展開先の指定をクリックして自己解凍EXEを起動させて下さい。"));
    EXPECT_EQ(started, QStringList{AppPath + QStringLiteral("NEWSFX.EXE")});
    EXPECT_EQ(stored(u"RATHISWEEKN.dat", Kind::RA).size(), 1);
}

TEST_F(WeekDownload, WeekFilesThatCannotBeDeletedAreNotAppendedTo) {
    const QByteArray old(1272, 'o');
    app.write(QStringLiteral("RATHISWEEKN.dat"), old + old);
    // With every removal refused, the two old records must not survive in front of ra1. The week
    // file is rewritten, not appended to.
    SetRemoveFileHook([](const QString&) { return false; });
    jv.reads = {ReadStep::rec(ra1)};
    run();
    EXPECT_EQ(stored(u"RATHISWEEKN.dat", Kind::RA), QList<QByteArray>{ra1});

    // A cancelled download leaves no week's records of last week either.
    app.write(QStringLiteral("RATHISWEEKN.dat"), old);
    ui = RecordingUi();
    opens = {{0, 1, 2}};
    // A tick handler that always returns true cancels the download, and the old single record must
    // not remain readable afterwards.
    ui.onModalTick = [](TimedDialog&, int) { return true; };
    run();
    EXPECT_TRUE(stored(u"RATHISWEEKN.dat", Kind::RA).isEmpty());
}

// The records wait and go out many at a time, each time after the records
// stored so far: when the file's records cannot be counted, that save fails
// and is said, and the records stored before it keep their places.
TEST_F(WeekDownload, ASaveWhoseCountFailsLeavesTheRecordsBeforeIt) {
    // 300 SE records take more than one save, so at least one save has records stored before it.
    constexpr int kRecords = 300;  // more than one save's worth
    QList<QByteArray> entries;
    for (int i = 0; i < kRecords; ++i) {
        entries.append(RecordBuilder(Kind::SE).raceKey(QByteArray::number(2024120705040000LL + i)));
        jv.reads.push_back(ReadStep::rec(entries.last()));
    }
    jv.reads.push_back(ReadStep::code(0));
    // The count after the first save fails, once.
    const QString entryFile = AppFile(u"SETHISWEEKN.dat");
    bool failed = false;
    // std::exchange returns the old flag and sets it, so EIO is returned only on the first length
    // look at a non-empty SETHISWEEKN.dat. The empty file before the first save is not failed.
    SetLengthLookHook([&](const QString& p) {
        return p == entryFile && QFileInfo(p).size() > 0 && !std::exchange(failed, true) ? EIO : 0;
    });
    // Calls DownloadThisWeek directly instead of run() so the log's causes stay reachable, and
    // clears the hook at once, before the file is read back.
    jv.opens = opens;
    SkipLog log("download");
    DownloadThisWeek(ui, jv, state, log);
    SetLengthLookHook({});
    const QList<QByteArray> kept = stored(u"SETHISWEEKN.dat", Kind::SE);
    ASSERT_GT(kept.size(), 0);
    // Some records but not all must survive. Comparing each kept record with entries at the same
    // index proves none was shifted by the failed save.
    ASSERT_LT(kept.size(), kRecords);
    qsizetype moved = 0;  // records not where their save put them
    for (qsizetype i = 0; i < kept.size(); ++i) moved += kept[i] != entries[i];
    EXPECT_EQ(moved, 0);
    const std::vector<SkipLog::Cause> causes = log.causes();
    // The failed save is reported exactly once, as a disk read/write cause naming the record save
    // for SETHISWEEKN.dat.
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].text, "読めません（ディスクの読み書きに失敗しました）");
    EXPECT_EQ(causes[0].items, std::vector<std::string>{"レコードの保存（SETHISWEEKN.dat）"});
}

// A -403 with no file name triggers one reopen; the second open has download count 0. The next
// -403 ends as a read error, so se1 is never stored.
TEST_F(WeekDownload, ADamagedFileWithoutANameIsReopenedOnce) {
    opens = {{0, 2, 0}, {0, 1, 0}};
    jv.reads = {ReadStep::rec(ra1), ReadStep::code(-403), ReadStep::rec(ra2), ReadStep::code(-403), ReadStep::rec(se1)};
    run();
    EXPECT_EQ(stored(u"RATHISWEEKN.dat", Kind::RA), (QList<QByteArray>{ra1, ra2}));
    EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8("JVReadエラー。 RC=-403")});
}

TEST_F(WeekDownload, AnOpenThatFailsAsAStatementReportsNoData) {
    // Overrides JVOpen so it raises a step failure through rw::fail instead of returning a code.
    // The download must turn that into the no-data message, one skipped entry, and no week files.
    struct Failing : rwtest::ScriptedJvLink {
        std::int32_t JVOpen(const QString&, const QString&, std::int32_t, std::int32_t&, std::int32_t&,
                            QString&) override {
            rw::fail("component gone");
        }
    } failing;
    SkipLog log("download");
    DownloadThisWeek(ui, failing, state, log);
    EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8("該当するデータがありません。")});
    for (const WeekFile& wf : kWeekFiles) EXPECT_FALSE(weekFileExists(wf.name));
    EXPECT_EQ(log.skipped().size(), 1u);
}
