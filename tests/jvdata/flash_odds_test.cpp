/*
 * Tests FetchFlashOdds, which requests 0B30 odds for the last 97 races of kRaNewFile, newest
 * first, one JVInit each. Records of kinds O2, O4, O5 and O6 go to their own flash files and other
 * kinds add nothing. A race's reads end at -1 or after six reads, and after any other answer the
 * buffered record is appended again. The run writes a start and a done text to kText1, sets
 * OddsSourceFlag, and records as one skip cause a flash file that is not a regular file.
 */
#include "common/kestrav_path.h"
#include "support/recording_ui.h"
#include "jvdata/flash_odds.h"
#include "support/odds_records.h"
#include "support/scripted_jvlink.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rw;
using namespace rw::jv;
using rwtest::oddsRecord;
using rwtest::ReadStep;

namespace {

const QString kText1 = QStringLiteral("KESP2RIALTIME.Text1");
const QString kStart = QString::fromUtf8("速報オッズ取得を開始します。。。。。。");
const QString kDone = QString::fromUtf8("速報オッズ取得完了");

// The RaceKey16 of race record i of the test week: one race per record.
QByteArray keyOf(int i) {
    // Course is 1 + (i-1)/12 and race 1 + (i-1) mod 12: i = 13 gives course 02, race 01.
    return "20241207" + QByteArray::number(1 + (i - 1) / 12).rightJustified(2, '0') + "0401" +
           QByteArray::number(1 + (i - 1) % 12).rightJustified(2, '0');
}

class FlashOdds : public ::testing::Test {
protected:
    void races(int n) {
        QByteArray all;
        for (int i = 1; i <= n; ++i) all += rwtest::RecordBuilder(Kind::RA, '2').raceKey(keyOf(i)).bytes();
        // Replaces the race file with n race records.
        app.write(QString::fromUtf16(kRaNewFile), all);
    }
    void run() {
        SkipLog log("flash odds");
        FetchFlashOdds(ui, jv, log);
        skipped = log.skipped().size();
    }
    QStringList requests() const { return jv.log.filter(QStringLiteral("JVRTOpen")); }
    QByteArray file(const char16_t* name) { return app.read(QString::fromUtf16(name)); }

    rwtest::AppFolder app;
    RecordingUi ui;
    rwtest::ScriptedJvLink jv;
    size_t skipped = 0;
};

QString rtOpen(int i) { return QStringLiteral("JVRTOpen(0B30,%1)").arg(QLatin1String(keyOf(i))); }

}  // namespace

TEST_F(FlashOdds, TheLast97RacesNewestFirst) {
    struct Case {
        int records, first, last;
    } cases[] = {{150, 150, 54}, {40, 40, 1}, {97, 97, 1}, {98, 98, 2}, {1, 1, 1}};
    for (const Case& c : cases) {
        jv = rwtest::ScriptedJvLink();
        races(c.records);
        run();
        QStringList expected;
        for (int i = c.first; i >= c.last; --i) expected << rtOpen(i);
        EXPECT_EQ(requests(), expected) << c.records;
        EXPECT_EQ(ui.text(kText1), kDone);
    }
    // Per race: JVInit, JVRTOpen, six reads (only -1 ends them), JVClose.
    QStringList race{QStringLiteral("JVInit(DEDERIDU1/20190729)"), rtOpen(1)};
    for (int r = 0; r < 6; ++r) race << QStringLiteral("JVRead");
    race << QStringLiteral("JVClose");
    // The link is fresh for each case, so after the loop its log holds only the one-record case.
    EXPECT_EQ(jv.log, race);
}

TEST_F(FlashOdds, MissingRaceFileIsCreatedEmptyAndNothingIsRequested) {
    // Starts at 0 so that the expected 1 shows the run set it even without a race file.
    OddsSourceFlag = 0;
    app.write(QStringLiteral("O6RIALTIME.dat"), "earlier fetch\r\n");
    run();
    EXPECT_TRUE(app.exists(QStringLiteral("RATHISWEEKNNEW.dat")));
    EXPECT_TRUE(file(u"RATHISWEEKNNEW.dat").isEmpty());
    EXPECT_TRUE(jv.log.isEmpty());
    EXPECT_EQ(OddsSourceFlag, 1);
    // Each flash file exists and is empty, so the earlier O6 content was dropped.
    for (const char16_t* f : {kO2FlashFile, kO4FlashFile, kO5FlashFile, kO6FlashFile}) {
        EXPECT_TRUE(app.exists(QString::fromUtf16(f)));
        EXPECT_TRUE(file(f).isEmpty());
    }
    EXPECT_EQ(ui.textLog, (QStringList{kText1 + QStringLiteral(": ") + kStart, kText1 + QStringLiteral(": ") + kDone}));
    EXPECT_EQ(ui.eventTurns, 1);
    EXPECT_EQ(skipped, 0u);
}

TEST_F(FlashOdds, EachKindGoesToItsFileOtherKindsAddNoLine) {
    races(3);
    const QByteArray o1 = rwtest::RecordBuilder(Kind::O1).raceKey(keyOf(3));
    const QByteArray o2 = oddsRecord(Kind::O2, keyOf(3), 6), o4 = oddsRecord(Kind::O4, keyOf(3), 6),
                     o5 = oddsRecord(Kind::O5, keyOf(3), 6), o6 = oddsRecord(Kind::O6, keyOf(3), 6);
    const QByteArray o2b = oddsRecord(Kind::O2, keyOf(1), 5);
    jv.addRealtime(QStringLiteral("0B30"), QString::fromLatin1(keyOf(3)),
                   {ReadStep::rec(o1), ReadStep::rec(o2), ReadStep::rec(o4), ReadStep::rec(o5), ReadStep::rec(o6),
                    ReadStep::code(-1), ReadStep::rec(o2)});
    // A -1 at the first read adds nothing for that race.
    jv.addRealtime(QStringLiteral("0B30"), QString::fromLatin1(keyOf(2)), {ReadStep::code(-1), ReadStep::rec(o2)});
    // Race 1 comes last, so its O2 follows race 3's in the O2 file.
    jv.addRealtime(QStringLiteral("0B30"), QString::fromLatin1(keyOf(1)), {ReadStep::rec(o2b), ReadStep::code(-1)});
    run();
    EXPECT_EQ(file(kO2FlashFile), o2 + o2b);
    EXPECT_EQ(file(kO4FlashFile), o4);
    EXPECT_EQ(file(kO5FlashFile), o5);
    EXPECT_EQ(file(kO6FlashFile), o6);
    // Six reads for race 3, one for race 2, two for race 1.
    EXPECT_EQ(jv.count(QStringLiteral("JVRead")), 6 + 1 + 2);
    EXPECT_EQ(jv.count(QStringLiteral("JVClose")), 3);
}

TEST_F(FlashOdds, AtMostSixReadsAndTheBufferDecidesAfterOtherResults) {
    races(1);
    const QByteArray o4 = oddsRecord(Kind::O4, keyOf(1), 4);
    jv.addRealtime(QStringLiteral("0B30"), QString::fromLatin1(keyOf(1)),
                   {ReadStep::rec(o4), ReadStep::rec(o4), ReadStep::rec(o4), ReadStep::rec(o4), ReadStep::rec(o4),
                    ReadStep::code(-203), ReadStep::rec(o4)});
    run();
    // The sixth read delivered no record but left the fifth in the buffer:
    // it is appended again (the tables then write the same values again).
    EXPECT_EQ(jv.count(QStringLiteral("JVRead")), 6);
    EXPECT_EQ(file(kO4FlashFile), o4.repeated(6));
}

TEST_F(FlashOdds, FailedInitIsShownAndTheRequestsGoOn) {
    races(2);
    jv.initResult = -301;
    run();
    // One message per failed JVInit, while both races are still requested newest first.
    EXPECT_EQ(ui.messages,
              (QStringList{QString::fromUtf8("JVInitエラー。RC=-301"), QString::fromUtf8("JVInitエラー。RC=-301")}));
    EXPECT_EQ(requests(), (QStringList{rtOpen(2), rtOpen(1)}));
}

// A flash odds file that is not a regular file (a folder, a FIFO) takes no
// line and waits on nothing; it is named, in one line of the log however
// many of its lines were refused; the other kinds are fetched as ever.
TEST_F(FlashOdds, AFlashOddsFileThatIsNoRegularFileIsNamedOnce) {
    races(3);
    // A folder takes the O6 file's place and a FIFO the O2 file's place.
    QDir().mkpath(app.file(QString::fromUtf16(kO6FlashFile)));
    ASSERT_EQ(mkfifo(QFile::encodeName(app.file(QString::fromUtf16(kO2FlashFile))).constData(), 0600), 0);
    const QByteArray o4 = oddsRecord(Kind::O4, keyOf(1), 6);
    for (int i = 1; i <= 3; ++i)
        jv.addRealtime(QStringLiteral("0B30"), QString::fromLatin1(keyOf(i)),
                       {ReadStep::rec(oddsRecord(Kind::O6, keyOf(i), 6)),
                        ReadStep::rec(oddsRecord(Kind::O2, keyOf(i), 6)), ReadStep::rec(o4), ReadStep::code(-1)});
    SkipLog log("flash odds");
    FetchFlashOdds(ui, jv, log);
    // The O4 record of every race is still written.
    EXPECT_EQ(file(kO4FlashFile), o4.repeated(3));
    const std::vector<SkipLog::Cause> causes = log.causes();
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].count, 2u + 3 + 3);  // each file emptied, then a line of each race
    EXPECT_EQ(causes[0].distinctItems, 4u);
    EXPECT_NE(causes[0].text.find("通常のファイルではありません"), std::string::npos);
    std::string items;
    for (const std::string& i : causes[0].items) items += i;
    EXPECT_NE(items.find("（O6RIALTIME.dat）"), std::string::npos) << items;
    EXPECT_NE(items.find("（O2RIALTIME.dat）"), std::string::npos) << items;
}
