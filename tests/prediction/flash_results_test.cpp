/*
 * Tests how flash results reach the runner files. ApplyFlashEntries takes SE records from
 * SERIALTIME.dat and writes each horse's arrival, time, popularity, odds and last-3F items into
 * slot 0 of its race's runner file. ApplyFlashWinOdds then overwrites popularity and odds from O1
 * records. LoadFlashResults fetches both feeds through ScriptedJvLink, and RunFlashResults wraps a
 * load with the window texts. Bad race keys or horse numbers are skipped and reported instead of
 * creating or growing files.
 */
#include "prediction/flash_results.h"

#include "common/kestrav_path.h"
#include "support/recording_ui.h"
#include "jvdata/records.h"
#include "prediction/runner_record.h"
#include "support/record_builder.h"
#include "support/runner_files.h"
#include "support/scripted_jvlink.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace rw;
using namespace rw::jv;
using rw::test::ReadStep;
using rwtest::RecordBuilder;
namespace rr = rw::prediction::rr;
using rw::prediction::ApplyFlashEntries;
using rw::prediction::ApplyFlashWinOdds;
using rw::prediction::kRunnerRecordLength;

namespace {

// Characters 0-7 (date), 8-9 (course) and 14-15 (race number) of the key make up the runner file
// name below; the four characters between are dropped.
const QByteArray kRace = "2024120805040111";  // Sunday, course 05, race 11
const QByteArray kOther = "2024120805040112";
const QString kRunners = QStringLiteral("RACE\\202412080511.dat");
const QString kOtherRunners = QStringLiteral("RACE\\202412080512.dat");

struct Result {
    QByteArray horse, arrival, time, popularity, odds, last3f;
};

// An SE record of data kind `kind` for the given race, holding the horse number and the five
// result items.
QByteArray flashEntry(const QByteArray& key16, const Result& r, char kind = '7') {
    return RecordBuilder(Kind::SE, kind)
        .raceKey(key16)
        .set(se::HorseNumber, r.horse)
        .set(se::ArrivalOrder, r.arrival)
        .set(se::Time, r.time)
        .set(se::WinPopularity, r.popularity)
        .set(se::WinOdds, r.odds)
        .set(se::Last3F, r.last3f);
}

struct Win {
    QByteArray horse, odds, popularity;
};

// One blank-filled O1 record with a horse, odds and popularity in each win slot used.
QByteArray winOdds(const QByteArray& key16, const QList<Win>& entries) {
    RecordBuilder b(Kind::O1, '1', ' ');
    b.raceKey(key16);
    for (int i = 0; i < entries.size(); ++i)
        b.set(odds::WinHorse(i), entries[i].horse)
            .set(odds::WinOdds(i), entries[i].odds)
            .set(odds::WinPopularity(i), entries[i].popularity);
    return b;
}

// The runner file with the five slot-0 items of horse `h` set.
QByteArray withResult(QByteArray file, int h, const Result& r) {
    // Horse h is record h-1 of kRunnerRecordLength bytes, so each item lands at its slot-0 offset
    // within that record.
    auto put = [&](const rw::prediction::Field& f, const QByteArray& v) {
        file.replace(qsizetype(h - 1) * kRunnerRecordLength + f.offset(), f.width, v);
    };
    put(rr::ArrivalOrder(0), r.arrival);
    put(rr::RaceTime(0), r.time);
    put(rr::WinPopularity(0), r.popularity);
    put(rr::WinOdds(0), r.odds);
    put(rr::Last3FTime(0), r.last3f);
    return file;
}

class FlashResults : public ::testing::Test {
protected:
    // Race 11 gets ten runner records and race 12 eight, so horse numbers above 10 fall outside
    // race 11's file.
    void SetUp() override {
        app.write(kRunners, rwtest::runnerFile(kRace, 10));
        app.write(kOtherRunners, rwtest::runnerFile(kOther, 8));
    }
    // The week: one race record in both race files; the feed delivers the
    // given O1 records for it and the given records for its day.
    void feed(const QList<QByteArray>& o1, const QList<QByteArray>& day) {
        // Both week files list race 11, the race the odds feed is registered for below.
        app.write(QStringLiteral("RATHISWEEKN.dat"), RecordBuilder(Kind::RA, '2').raceKey(kRace));
        app.write(QStringLiteral("RATHISWEEKNNEW.dat"), RecordBuilder(Kind::RA, '2').raceKey(kRace));
        std::deque<ReadStep> odds, results;
        for (const QByteArray& r : o1) odds.push_back(ReadStep::rec(r));
        odds.push_back(ReadStep::code(-1));
        for (const QByteArray& r : day) results.push_back(ReadStep::rec(r));
        jv.addRealtime(QStringLiteral("0B30"), QString::fromLatin1(kRace), odds);
        // The day feed is registered by date alone, the odds feed by the full race key.
        jv.addRealtime(QStringLiteral("0B12"), QStringLiteral("20241208"), results);
    }
    void load() {
        SkipLog log("flash results");
        // Runs both fetches and keeps the skipped statements for the assertions.
        rw::prediction::LoadFlashResults(ui, jv, log);
        skipped = log.skipped();
    }

    rwtest::AppFolder app;
    RecordingUi ui;
    rw::test::ScriptedJvLink jv;
    std::vector<std::string> skipped;
};

}  // namespace

// Only horse 7's five items in race 11's file change; race 12's file stays as built.
TEST_F(FlashResults, AnEntryChangesOnlyTheFiveCurrentRaceItemsOfItsHorse) {
    const Result r{"07", "03", "1345", "02", "0045", "345"};
    const QByteArray before = app.read(kRunners);
    app.write(QStringLiteral("SERIALTIME.dat"), flashEntry(kRace, r));
    SkipLog log("flash results");
    ApplyFlashEntries(log);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app.read(kRunners), withResult(before, 7, r));
    EXPECT_EQ(rwtest::runnerItem(app.read(kRunners), 7, rr::RaceTime(0)), "1345");
    EXPECT_EQ(app.read(kOtherRunners), rwtest::runnerFile(kOther, 8));
}

// The entries give horses 7 and 2 popularity 04 and 01 and odds 0087 and 0021. The win odds then
// set horse 7 to 05 and 0102 and horse 2 to 01 and 0019, while arrival, time and last 3F stay as
// the entries gave them.
TEST_F(FlashResults, TheWinOddsOfTheRaceOverrideTheEntriesPopularityAndOdds) {
    const QByteArray before = app.read(kRunners);
    const Result r7{"07", "01", "1339", "04", "0087", "338"}, r2{"02", "02", "1341", "01", "0021", "340"};
    feed({winOdds(kRace, {{"02", "0019", "01"}, {"07", "0102", "05"}})},
         {flashEntry(kRace, r7), flashEntry(kRace, r2)});
    load();
    EXPECT_TRUE(skipped.empty());
    QByteArray expected = withResult(withResult(before, 7, r7), 2, r2);
    expected = withResult(expected, 7, {"07", "01", "1339", "05", "0102", "338"});
    expected = withResult(expected, 2, {"02", "02", "1341", "01", "0019", "340"});
    EXPECT_EQ(app.read(kRunners), expected);
}

// Blank, 00 and empty horse numbers change nothing and are not even reported as skipped.
TEST_F(FlashResults, WinEntriesWithoutAHorseNumberChangeNothing) {
    const QByteArray before = app.read(kRunners);
    feed({winOdds(kRace, {{"  ", "0010", "01"}, {"00", "0020", "02"}, {"", "", ""}})}, {});
    load();
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(app.read(kRunners), before);
}

// The day feed brings only an RA record, so SERIALTIME.dat stays empty. Horse 10's popularity and
// odds, at record index 9, still become 09 and 0456.
TEST_F(FlashResults, WithoutEntriesTheWinOddsAreStillApplied) {
    const QByteArray before = app.read(kRunners);
    feed({winOdds(kRace, {{"10", "0456", "09"}})}, {RecordBuilder(Kind::RA, '7').raceKey(kRace)});
    load();
    EXPECT_EQ(app.read(QStringLiteral("SERIALTIME.dat")), QByteArray());
    QByteArray expected = before;
    expected.replace(9 * kRunnerRecordLength + rr::WinPopularity(0).offset(), 2, "09");
    expected.replace(9 * kRunnerRecordLength + rr::WinOdds(0).offset(), 4, "0456");
    EXPECT_EQ(app.read(kRunners), expected);
}

// Each fetch appends its RA, SE and HR records again, while O1RIALTIME.dat holds only the last
// fetch. The runner file after the second load equals the first because the same values are
// written again.
TEST_F(FlashResults, ASecondFetchAppendsTheFlashRecordsAgainAndLeavesTheRunnerFilesAsTheFirst) {
    const QByteArray hr = RecordBuilder(Kind::HR, '1').raceKey(kRace);
    const QByteArray ra = RecordBuilder(Kind::RA, '7').raceKey(kRace);
    const QByteArray se = flashEntry(kRace, {"03", "05", "1400", "06", "0150", "360"});
    feed({winOdds(kRace, {{"03", "0149", "06"}})}, {ra, se, hr});
    load();
    const QByteArray once = app.read(kRunners);
    EXPECT_NE(once, rwtest::runnerFile(kRace, 10));
    load();
    EXPECT_EQ(app.read(kRunners), once);
    EXPECT_EQ(app.read(QStringLiteral("RARIALTIME.dat")), ra + ra);
    EXPECT_EQ(app.read(QStringLiteral("SERIALTIME.dat")), se + se);
    EXPECT_EQ(app.read(QStringLiteral("HRRIALTIME.dat")), hr + hr);
    EXPECT_EQ(app.read(QStringLiteral("O1RIALTIME.dat")), winOdds(kRace, {{"03", "0149", "06"}}))
        << "the last fetch only";
}

TEST_F(FlashResults, FlashValuesNeverNameOrExtendAFile) {
    // A race without runner file (before the prediction run, or a day
    // already past), a RaceID that is not digits, horse numbers outside the
    // file's records: each skipped and reported, nothing created or grown.
    const QByteArray noFile = "2024120705040101";
    // A Racecourse of ".." makes a RaceID that is not 12 digits, and that entry is refused before
    // any runner file is named.
    const QByteArray hostile =
        RecordBuilder(Kind::SE, '7').raceKey(kRace).set(head::Racecourse, "..").set(se::HorseNumber, "01");
    QList<QByteArray> entries = {flashEntry(noFile, {"01", "01", "1300", "01", "0010", "330"}), hostile};
    // 11 lies past race 11's ten records, 00 comes before the first, and "ab" and "-1" are not
    // numbers; each one is "not a record".
    for (const char* h : {"11", "00", "ab", "-1"})
        entries.append(flashEntry(kRace, {h, "01", "1300", "01", "0010", "330"}));
    QByteArray all;
    for (const QByteArray& e : entries) all += e;
    app.write(QStringLiteral("SERIALTIME.dat"), all);
    app.write(QStringLiteral("O1RIALTIME.dat"),
              winOdds(noFile, {{"01", "0010", "01"}}) + winOdds(kRace, {{"11", "0010", "01"}, {"99", "0010", "01"}}));
    const auto before = rwtest::filesUnder(app.path());

    SkipLog log("flash results");
    ApplyFlashEntries(log);
    ApplyFlashWinOdds(log);
    // The listing of files under the app folder is unchanged: nothing was created for the past
    // race.
    EXPECT_EQ(rwtest::filesUnder(app.path()), before);
    EXPECT_FALSE(QFileInfo::exists(app.file(QStringLiteral("RACE\\202412070501.dat"))));
    // The entries: the hostile RaceID, four horse numbers, then the race
    // without runner file once; the win odds: two horse numbers, that race.
    const std::vector<std::string>& s = log.skipped();
    // Six statements come from the entries and three from the win odds. Within each source the
    // race without a runner file is reported once, with a count of its records, after the
    // per-record statements.
    ASSERT_EQ(s.size(), 6u + 3u);
    EXPECT_NE(s[0].find("is not 12 digits"), std::string::npos) << s[0];
    for (size_t i : {1, 2, 3, 4, 6, 7}) EXPECT_NE(s[i].find("is not a record"), std::string::npos) << s[i];
    for (size_t i : {5, 8})
        EXPECT_NE(s[i].find("race 202412070501 has no runner file; 1 of its"), std::string::npos) << s[i];
}

// A routine Monday: the week's stored records mark one race cancelled (data
// kind "9", in the download or, after cancellation processing, in the NEWd
// file), so ⑥ made it no runner file; its flash records are no skipped
// statement. A race without runner file that nothing marks cancelled still is.
TEST_F(FlashResults, ARaceTheStoredRecordsMarkCancelledIsNoSkippedStatement) {
    // Three races have no runner file. One is kind 9 in the download, one is kind 9 only in the
    // NEWd file, and the third is never marked.
    const QByteArray cancelled = "2024120705040112", markedByNewd = "2024120705040111", plain = "2024120705040110";
    app.write(QStringLiteral("RATHISWEEKN.dat"),
              RecordBuilder(Kind::RA, '2').raceKey(kRace) + RecordBuilder(Kind::RA, '9').raceKey(cancelled) +
                  RecordBuilder(Kind::RA, '2').raceKey(markedByNewd) + RecordBuilder(Kind::RA, '2').raceKey(plain));
    app.write(QStringLiteral("RATHISWEEKNNEWd.dat"), RecordBuilder(Kind::RA, '9').raceKey(markedByNewd));
    QByteArray entries;
    for (const QByteArray& key : {cancelled, markedByNewd, plain})
        for (const char* h : {"01", "02"}) entries += flashEntry(key, {h, "  ", "    ", "  ", "    ", "   "}, '9');
    app.write(QStringLiteral("SERIALTIME.dat"), entries);
    SkipLog log("flash results");
    ApplyFlashEntries(log);
    // Only the unmarked race is reported, once, counting both of its entries.
    ASSERT_EQ(log.skipped().size(), 1u);
    EXPECT_NE(log.skipped()[0].find("race 202412070510 has no runner file; 2 of its"), std::string::npos)
        << log.skipped()[0];
}

// O1RIALTIME.dat is a folder here, so the odds fetch ends before any 0B30 request. The day fetch
// still opens and sets horse 5's time, and the first skipped statement begins with the odds
// fetch's text.
TEST_F(FlashResults, AFailureInsideOneFetchEndsThatFetchOnly) {
    feed({winOdds(kRace, {{"05", "0077", "03"}})}, {flashEntry(kRace, {"05", "01", "1333", "03", "0077", "333"})});
    QDir(app.path()).mkpath(QStringLiteral("O1RIALTIME.dat"));  // cannot be emptied: no win odds request
    load();
    EXPECT_TRUE(jv.log.filter(QStringLiteral("0B30")).isEmpty());
    EXPECT_EQ(jv.log.filter(QStringLiteral("JVRTOpen")), QStringList{QStringLiteral("JVRTOpen(0B12,20241208)")});
    EXPECT_EQ(rwtest::runnerItem(app.read(kRunners), 5, rr::RaceTime(0)), "1333");
    ASSERT_FALSE(skipped.empty());
    EXPECT_EQ(skipped[0].rfind("速報の単勝オッズの取得", 0), 0u) << skipped[0];
}

// A win odds file that is missing, or that cannot be opened, is skipped;
// the second names the file and the system's reason.
TEST_F(FlashResults, AWinOddsFileThatCannotBeOpenedIsSkippedNamingIt) {
    // With no O1RIALTIME.dat at all, one statement says the file is missing.
    SkipLog missing("flash results");
    ApplyFlashWinOdds(missing);
    ASSERT_EQ(missing.skipped().size(), 1u);
    EXPECT_NE(missing.skipped()[0].find("the file is missing"), std::string::npos) << missing.skipped()[0];

    // A folder in the file's place cannot be opened as a regular file.
    QDir(app.path()).mkpath(QStringLiteral("O1RIALTIME.dat"));
    SkipLog folder("flash results");
    ApplyFlashWinOdds(folder);
    ASSERT_EQ(folder.skipped().size(), 1u);
    EXPECT_NE(folder.skipped()[0].find("O1RIALTIME.dat: not a regular file"), std::string::npos) << folder.skipped()[0];
}

// RunFlashResults sets OddsSourceFlag to 1 and turns events once before the load runs, with the
// start text already on Text1. It writes the finish text after the load.
TEST_F(FlashResults, ThePressWritesItsTextsAroundTheWindow) {
    OddsSourceFlag = 0;
    QStringList seen;
    rw::prediction::RunFlashResults(ui, [&](SkipLog&) {
        seen = ui.textLog;
        EXPECT_EQ(OddsSourceFlag, 1);
        EXPECT_EQ(ui.eventTurns, 1);
    });
    const QString text1 = QStringLiteral("KESP2RIALTIME.Text1: ");
    EXPECT_EQ(seen, QStringList{text1 + QString::fromUtf8("速報払戻等取得を開始します。。。。。")});
    EXPECT_EQ(ui.textLog, seen + QStringList{text1 + QString::fromUtf8("速報払戻等取得及び処理完了")});
}
