/*
 * Drives DownloadWeekOdds and DownloadWeekTrifectaOdds against rwtest::ScriptedJvLink, which
 * replays scripted open outcomes and read steps and logs each call. The tests check the week files
 * left in the application folder, along with the messages, texts and dialogs that RecordingUi
 * records. reset() keeps the folder and the OddsDownloadState, so a later run sees the files an
 * earlier one wrote. The tests pin how -403 leads to JVFiledelete and a reopen, how other codes
 * end the download, and that each command writes only its own kinds' files.
 */
#include "common/kestrav_path.h"
#include "support/recording_ui.h"
#include "jvdata/odds_download.h"
#include "support/odds_records.h"
#include "support/scripted_jvlink.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace rw;
using namespace rw::jv;
using rwtest::oddsRecord;
using rwtest::OpenOutcome;
using rwtest::ReadStep;

namespace {

const QString kText1 = QStringLiteral("KESFOTHISWEEKNZ.Text1");
const QString kDone = QString::fromUtf8("オッズ取得完了");
const QString kDone6 = QString::fromUtf8("3連単オッズ取得完了");

class OddsDownload : public ::testing::Test {
protected:
    void command2() { run(&DownloadWeekOdds); }
    void command3() { run(&DownloadWeekTrifectaOdds); }
    // The open outcomes are copied in just before the run, so a test may set opens after reset()
    // has replaced jv.
    void run(void (*download)(UiPort&, JvLink&, OddsDownloadState&, SkipLog&)) {
        jv.opens = opens;
        SkipLog log("odds download");
        download(ui, jv, state, log);
        skipped = log.skipped().size();
    }
    QByteArray file(const char16_t* name) { return app.read(QString::fromUtf16(name)); }
    // Only the UI and the scripted link start fresh; state, opens and the files stay.
    void reset() {
        ui = RecordingUi();
        jv = rwtest::ScriptedJvLink();
    }

    rwtest::AppFolder app;
    RecordingUi ui;
    rwtest::ScriptedJvLink jv;
    // Going by the cases below, an outcome is the open result, the read count and the download
    // count; the default opens with two reads and no download.
    std::deque<OpenOutcome> opens{{0, 2, 0}};
    OddsDownloadState state;
    size_t skipped = 0;

    QByteArray o1 = rwtest::RecordBuilder(Kind::O1).raceKey("2024120705040101");
    QByteArray o2 = oddsRecord(Kind::O2, "2024120705040101", 8);
    QByteArray o2b = oddsRecord(Kind::O2, "2024120705040102", 10);
    QByteArray o4 = oddsRecord(Kind::O4, "2024120705040101", 8);
    QByteArray o5 = oddsRecord(Kind::O5, "2024120705040101", 8);
    QByteArray o6 = oddsRecord(Kind::O6, "2024120705040101", 8);
};

}  // namespace

TEST_F(OddsDownload, EachButtonKeepsItsKindsAsLines) {
    app.write(QStringLiteral("O2THISWEEKN.dat"), "last week's line\r\n");
    app.write(QStringLiteral("O6THISWEEKN.dat"), "kept\r\n");
    OddsSourceFlag = 1;
    // Command2 keeps O2, O4 and O5 records and passes over the O1 and O6 records and the -1
    // between files, without counting any of them as skipped.
    jv.reads = {ReadStep::rec(o2), ReadStep::rec(o1), ReadStep::code(-1), ReadStep::rec(o4),
                ReadStep::rec(o6), ReadStep::rec(o5), ReadStep::rec(o2b), ReadStep::code(0)};
    command2();
    EXPECT_EQ(OddsSourceFlag, 0);
    EXPECT_EQ(file(kO2WeekFile), o2 + o2b);  // the record's own CR LF ends each line
    EXPECT_EQ(file(kO4WeekFile), o4);
    EXPECT_EQ(file(kO5WeekFile), o5);
    // Command2 leaves the O6 file untouched, while the O2 file has lost last week's line.
    EXPECT_EQ(file(kO6WeekFile), "kept\r\n");
    EXPECT_EQ(jv.log.first(), QStringLiteral("JVInit(DEDERIDU1THISWEEKN/20190729)"));
    EXPECT_EQ(jv.log[1], QStringLiteral("JVOpen(TOKURACETCOVRCOV,00000000000000,2)"));
    EXPECT_EQ(jv.log.last(), QStringLiteral("JVClose"));
    EXPECT_EQ(ui.textLog, QStringList{kText1 + QStringLiteral(": ") + kDone});
    EXPECT_TRUE(ui.modalLog.isEmpty());  // download count 0: no dialog
    EXPECT_EQ(skipped, 0u);

    // Command3 afterwards: the four files all hold this week's lines.
    reset();
    OddsSourceFlag = 1;
    // Command3 keeps only O6 records; its O2 record is not written.
    jv.reads = {ReadStep::rec(o2), ReadStep::rec(o6), ReadStep::rec(o6), ReadStep::code(0)};
    command3();
    EXPECT_EQ(OddsSourceFlag, 0);
    EXPECT_EQ(file(kO6WeekFile), o6 + o6);
    EXPECT_EQ(file(kO2WeekFile), o2 + o2b);
    // Command3 initializes with a different software ID from Command2.
    EXPECT_EQ(jv.log.first(), QStringLiteral("JVInit(UNKNOWN)"));
    EXPECT_EQ(ui.text(kText1), kDone6);
}

TEST_F(OddsDownload, DialogOverTheOddsWindowAndCancel) {
    // A download count of 3 makes the download show a dialog over the odds window.
    opens = {{0, 2, 3}};
    jv.reads = {ReadStep::rec(o2)};
    command2();
    EXPECT_EQ(ui.modalLog, QStringList{QStringLiteral("KESF2THISWEEKNZ over KESFOTHISWEEKNZ")});
    EXPECT_EQ(state.OddsDialogResult, 0);
    EXPECT_EQ(state.OddsDownloadCount, 3);
    EXPECT_EQ(file(kO2WeekFile), o2);

    app.write(QStringLiteral("O6THISWEEKN.dat"), o6);
    reset();
    opens = {{0, 2, 3}};
    jv.reads = {ReadStep::rec(o6)};
    jv.statuses = {1, 2};
    // The dialog is cancelled on its first tick, while the status is still short of the download
    // count of 3.
    ui.onModalTick = [](TimedDialog&, int tick) { return tick == 1; };
    command3();
    EXPECT_EQ(state.OddsDialogResult, -1);
    EXPECT_EQ(jv.count(QStringLiteral("JVCancel")), 1);
    EXPECT_EQ(jv.count(QStringLiteral("JVRead")), 0);
    EXPECT_EQ(jv.log.last(), QStringLiteral("JVClose"));
    // The cancel ends the download before any JVRead, yet the O6 file has already been emptied.
    EXPECT_TRUE(app.exists(QStringLiteral("O6THISWEEKN.dat")));
    EXPECT_TRUE(file(kO6WeekFile).isEmpty());
    EXPECT_EQ(ui.text(kText1), kDone6);
}

TEST_F(OddsDownload, Read403ReopensWhile402EndsTheDownload) {
    opens = {{0, 3, 0}, {0, 1, 0}};
    // -403 names the damaged file; the download deletes it, closes, opens again and reads on,
    // keeping the records read before it.
    jv.reads = {ReadStep::rec(o2), ReadStep::code(-403, QStringLiteral("O2A.jvd")), ReadStep::rec(o2b),
                ReadStep::code(0)};
    command2();
    EXPECT_EQ(file(kO2WeekFile), o2 + o2b);
    const qsizetype del = jv.log.indexOf(QStringLiteral("JVFiledelete(O2A.jvd)"));
    ASSERT_GE(del, 0);
    EXPECT_EQ(jv.log.mid(del + 1, 2),
              (QStringList{QStringLiteral("JVClose"), QStringLiteral("JVOpen(TOKURACETCOVRCOV,00000000000000,2)")}));
    EXPECT_TRUE(ui.messages.isEmpty());

    reset();
    opens = {{0, 3, 0}};
    // -402 ends the download with a message: the record after it is never written and nothing is
    // deleted.
    jv.reads = {ReadStep::rec(o2), ReadStep::code(-402, QStringLiteral("O2A.jvd")), ReadStep::rec(o2b)};
    command2();
    EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8("JVReadエラー。 RC=-402")});
    EXPECT_EQ(file(kO2WeekFile), o2);
    EXPECT_EQ(jv.count(QStringLiteral("JVFiledelete(O2A.jvd)")), 0);
    EXPECT_EQ(jv.log.last(), QStringLiteral("JVClose"));
    EXPECT_EQ(ui.text(kText1), kDone);
}

TEST_F(OddsDownload, TheSameFileDamagedAgainEndsAsAReadError) {
    opens = {{0, 3, 0}};
    // defaultOpen answers every open after the scripted ones run out.
    jv.defaultOpen = {0, 3, 0};
    // The same file damaged a second time is deleted only once; the second -403 ends the download
    // as a read error.
    jv.reads = {ReadStep::rec(o6), ReadStep::code(-403, QStringLiteral("B.jvd")),
                ReadStep::code(-403, QStringLiteral("B.jvd")), ReadStep::rec(o6)};
    command3();
    EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8("JVReadエラー。 RC=-403")});
    EXPECT_EQ(file(kO6WeekFile), o6);
    EXPECT_EQ(jv.count(QStringLiteral("JVFiledelete(B.jvd)")), 1);
}

TEST_F(OddsDownload, EndsEarlyOnOpenErrorNoDataAndOtherReadErrors) {
    struct Case {
        OpenOutcome open;
        std::deque<ReadStep> reads;
        const char* message;
    } cases[] = {
        {{-1, 0, 0}, {}, "JVOpenエラー。RC=-1"},
        {{0, 0, 0}, {}, "該当するデータがありません。"},
        {{0, 1, 0}, {ReadStep::code(-502)}, "JVReadエラー。 RC=-502"},
    };
    for (const Case& c : cases) {
        reset();
        app.write(QStringLiteral("O4THISWEEKN.dat"), o4);
        opens = {c.open};
        jv.reads = c.reads;
        // A failed JVInit is reported, but the download still goes on to open, as the two messages
        // show.
        jv.initResult = -201;
        command2();
        EXPECT_EQ(ui.messages, (QStringList{QString::fromUtf8("JVInitエラー。RC=-201"), QString::fromUtf8(c.message)}));
        // In every case the O4 file written beforehand ends up empty.
        EXPECT_TRUE(file(kO4WeekFile).isEmpty());
        EXPECT_EQ(jv.log.last(), QStringLiteral("JVClose"));
        EXPECT_EQ(ui.text(kText1), kDone);
    }
}

TEST_F(OddsDownload, ALongerBufferAddsOnlyTheRecord) {
    // A component may leave its buffer longer than the record it reports.
    struct LongBuffer : rwtest::ScriptedJvLink {
        std::int32_t JVRead(QByteArray& b, std::int32_t& s, QString& f) override {
            const std::int32_t r = ScriptedJvLink::JVRead(b, s, f);
            // NUL bytes appended after each record; only the length JVRead returns may reach the
            // file.
            if (r > 0) b += QByteArray(50, '\0');
            return r;
        }
    } longJv;
    longJv.opens = {{0, 1, 0}};
    longJv.reads = {ReadStep::rec(o5)};
    SkipLog log("odds download");
    // Called directly rather than through run(), so the opens are set on longJv itself.
    DownloadWeekOdds(ui, longJv, state, log);
    EXPECT_EQ(file(kO5WeekFile), o5);
}
