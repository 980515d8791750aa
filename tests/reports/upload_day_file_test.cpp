/*
 * Checks the race-day writers against hand-written golden files, then against the item tables that
 * readers of those files use. TekichuFolder gives each test a fresh application folder with a
 * TEKICHU subfolder, and it reads back the files written there by day key and suffix. Each test
 * builds a RunState from the fixture, in normal or results mode. It loads one or more fixture
 * races in order and calls WriteTekichuUpload, WriteTwiRaceBlock or both. Later races append to
 * the same day's files, so the order of the loaded races decides which course-day file each block
 * lands in and whether a hit table starts anew.
 */
#include "reports/upload_day_file.h"

#include "common/errors.h"
#include "common/fixed_text.h"
#include "common/skip.h"
#include "common/text_file.h"
#include "jvdata/layouts.h"
#include "prediction/race_writers.h"
#include "prediction/runner_record.h"
#include "reports/labelled_day_file.h"
#include "reports/tiered_judging.h"
#include "support/day_file_lines.h"
#include "support/payoff_image.h"
#include "support/run_state_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace rw::reports;
using rw::prediction::RunState;
using rwtest::DayFileLine;
using rwtest::sj;
namespace rr = rw::prediction::rr;

namespace {

// Golden files live under the source tree, so these tests read them in place and do not need them
// copied next to the test binary.
QString goldenFile(const QString& name) { return QStringLiteral(RACEWEEK_SOURCE_DIR "/tests/reports/golden/") + name; }

struct TekichuFolder : rwtest::AppFolder {
    TekichuFolder() { QDir().mkpath(path() + "TEKICHU"); }
    // The key and suffix are joined with a backslash-separated TEKICHU prefix, which is the name
    // form the fixture folder reads from.
    QByteArray file(const QByteArray& dayKey, const char* suffix) const {
        return read("TEKICHU\\" + QString::fromLatin1(dayKey) + QString::fromUtf8(suffix));
    }
};

// The two course-day keys that the fixture races fall into, in write order, so the last key is the
// one the run state ends on.
const char* const kDays[] = {"20260307060205", "20260307090105"};

// Loads every fixture race in turn and hands the state to the writer after each load, so each
// race's block is written while that race is current.
void writeWeek(RunState& s, void (*writer)(RunState&)) {
    for (int k = 1; k <= rwtest::kFixtureRaces; ++k) {
        rwtest::LoadFixtureRace(s, k);
        writer(s);
    }
}

}  // namespace

// ---- The fixture against the hand-written files ------------------------------------------------

TEST(UploadDayFile, FixtureWeekMatchesTheHandWrittenFiles) {
    // Both modes run in one test because the suffixes differ: lup.txt and twi.txt in normal mode,
    // lupRCM.txt and twiRCM.txt in results mode.
    for (const bool results : {false, true}) {
        SCOPED_TRACE(results ? "results" : "normal");
        TekichuFolder app;
        RunState s = rwtest::FixtureRun(results);
        writeWeek(s, WriteTekichuUpload);
        for (const char* day : kDays) {
            // The hit table's suffix is the same in both modes, but it may only exist in results
            // mode.
            for (const char* suffix : {results ? "lupRCM.txt" : "lup.txt", "tekichu.txt"}) {
                const QString name = QString::fromLatin1(day) + QString::fromUtf8(suffix);
                const bool table = std::string_view(suffix) == "tekichu.txt";
                // In normal mode the hit table must not be created at all, so its absence is
                // checked and no golden file is read for it.
                if (table && !results) {
                    EXPECT_FALSE(app.exists("TEKICHU\\" + name)) << name.toStdString();
                    continue;
                }
                const QByteArray expected = rwtest::readFile(goldenFile(name));
                // An empty golden read means the file is missing from the tree, and comparing
                // against it would hide that.
                ASSERT_FALSE(expected.isEmpty()) << name.toStdString();
                EXPECT_EQ(app.file(day, suffix), expected) << name.toStdString();
            }
        }
        // After the whole week, the state remembers the second day's key as the last upload day
        // written.
        EXPECT_EQ(s.LastDayKeyLup, QStringLiteral("20260307090105"));
    }
}

TEST(LabelledDayFile, FixtureWeekMatchesTheHandWrittenFiles) {
    for (const bool results : {false, true}) {
        SCOPED_TRACE(results ? "results" : "normal");
        TekichuFolder app;
        RunState s = rwtest::FixtureRun(results);
        writeWeek(s, WriteTwiRaceBlock);
        for (const char* day : kDays) {
            const char* suffix = results ? "twiRCM.txt" : "twi.txt";
            const QString name = QString::fromLatin1(day) + QString::fromUtf8(suffix);
            const QByteArray expected = rwtest::readFile(goldenFile(name));
            ASSERT_FALSE(expected.isEmpty()) << name.toStdString();
            EXPECT_EQ(app.file(day, suffix), expected) << name.toStdString();
        }
        // The labelled writer keeps its own last-day key, separate from the upload writer's.
        EXPECT_EQ(s.LastDayKeyTwi, QStringLiteral("20260307090105"));
    }
}

// ---- Read back as the past-performance browser reads -------------------------------------------------

TEST(UploadDayFile, ReadBackItemByItem) {
    TekichuFolder app;
    RunState s = rwtest::FixtureRun(true);
    writeWeek(s, WriteTekichuUpload);
    for (const char* day : kDays) {
        const QByteArray content = app.file(day, "lupRCM.txt");
        // Value by value across line ends: RC, 12 values, then RR.
        const QList<QByteArray> v = rw::splitValues(content);
        int races = 0;
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (v[i] != "RC") continue;
            ++races;
            // Asserted so that reading v[i + 13] can never step past the end when an RC is near
            // the end of the file.
            ASSERT_LT(i + 13, v.size());
            EXPECT_EQ(v[i + 13], "RR") << day;
        }
        EXPECT_GT(races, 0);
        const auto lines = rwtest::DayFileLines(content);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].tag() == "RC") {
                EXPECT_EQ(lines[i].size(), 13);
            }
            if (lines[i].tag() == "AT") {
                EXPECT_EQ(lines[i].size(), 6);
            }
            // Only the last HS line of a run is checked: the first line after the runner block
            // must be Q1.
            if (lines[i].tag() == "HS" && i + 1 < lines.size() && lines[i + 1].tag() != "HS") {
                EXPECT_EQ(lines[i + 1].tag(), "Q1") << day << " line " << i;
            }
        }
        const QByteArray table = app.file(day, "tekichu.txt");
        const auto rows = rwtest::DayFileLines(table);
        // The first two rows of the hit table are its head, and every row after them holds eight
        // values.
        for (const auto& r : rows.mid(2)) EXPECT_EQ(r.size(), 8);
        // Each race adds four rows. For example, three races give 2 + 12 = 14 rows.
        EXPECT_EQ(rows.size(), 2 + 4 * races);
    }
}

// The results file the past race days are read from: its RC, HS and AT
// lines hold the items of the tables its readers take them through, each
// at its place (reference/past_day_view.cpp, hit_list.cpp, past_days.cpp).
TEST(UploadDayFile, TheReadersTablesFindEveryItemOfTheResultsFile) {
    TekichuFolder app;
    RunState s = rwtest::FixtureRun(true);
    rwtest::LoadFixtureRace(s, 3);
    WriteTekichuUpload(s);
    const auto lines = rwtest::DayFileLines(app.file(kDays[1], "lupRCM.txt"));

    const auto rc = LinesTagged(lines, "RC");
    ASSERT_EQ(rc.size(), 1);
    // The RC line holds the tag, one value per named race item, and a trailing empty value.
    ASSERT_EQ(rc[0].size(), 1 + kNamedRaceItems.size() + 1);  // and the one more empty text
    // Looks up a race item's value at the position that kNamedRaceItems gives it, the same lookup
    // a reader makes.
    const auto race = [&](RaceItem i) { return rc[0].value(kNamedRaceItems.at(i)); };
    namespace rt = rw::prediction::rt;
    const rw::prediction::RaceRow& row = s.RaceTable[s.RaceIndex];
    EXPECT_EQ(race(RaceItem::RaceNoText), row[rt::RaceNoText]);
    EXPECT_EQ(race(RaceItem::RaceNum), row[rt::RaceNum]);
    // The name item is written empty whatever the race row holds.
    EXPECT_EQ(race(RaceItem::BlankName), "");
    // One item joins the race type name and the condition name with no separator.
    EXPECT_EQ(race(RaceItem::TypeAndCondition), row[rt::RaceTypeName] + row[rt::ConditionName]);
    EXPECT_EQ(race(RaceItem::Distance), row[rt::Distance]);
    EXPECT_EQ(race(RaceItem::SD), row[rt::SD]);
    EXPECT_EQ(race(RaceItem::WeatherGoing), row[rt::WeatherGoing]);

    const auto hs = LinesTagged(lines, "HS");
    ASSERT_EQ(hs.size(), s.HorseCount);
    for (int r = 1; r <= s.HorseCount; ++r) {
        const DayFileLine& l = hs[r - 1];
        ASSERT_EQ(l.size(), 1 + kRunnerResultItems.size());
        const auto runner = [&](RunnerItem i) { return l.value(kRunnerResultItems.at(i)); };
        // HS lines are in rank order: line r describes the horse RankedHorse[r], and that horse's
        // own arrays are indexed by horse number.
        const int h = s.RankedHorse[r].toInt();
        EXPECT_EQ(runner(RunnerItem::Number), QByteArray::number(r));
        // The horse number is right-justified to two characters, so horse 3 is written as " 3".
        EXPECT_EQ(runner(RunnerItem::Horse), QByteArray::number(h).rightJustified(2, ' '));
        EXPECT_EQ(runner(RunnerItem::PredRank), s.PredRank[h]);
        EXPECT_EQ(runner(RunnerItem::Popularity), s.Popularity[h]);
        EXPECT_EQ(runner(RunnerItem::Arrival), s.ArrivalOrder[h]);
        EXPECT_EQ(runner(RunnerItem::PredTime), s.PredTimeText[h]);
        EXPECT_EQ(runner(RunnerItem::Time), s.ActualTimeText[h]);
        EXPECT_EQ(runner(RunnerItem::Last), s.ActualLast3FText[h]);
    }

    const auto at = LinesTagged(lines, "AT");
    // Fixture race 3 yields ten hit lines.
    ASSERT_EQ(at.size(), 10);
    QList<QByteArray> codes;
    for (const TicketCodeName& t : kTicketCodes) codes.append(t.code);
    int previous = 0;
    for (const DayFileLine& l : at) {
        ASSERT_EQ(l.size(), 1 + kHitItems.size());
        const auto hit = [&](HitItem i) { return l.value(kHitItems.at(i)); };
        // Hit numbers must rise strictly from one AT line to the next, starting above zero.
        EXPECT_GT(hit(HitItem::HitNumber).toInt(), previous);
        previous = hit(HitItem::HitNumber).toInt();
        // Every ticket value must be one of the codes in kTicketCodes.
        EXPECT_TRUE(codes.contains(hit(HitItem::Ticket))) << hit(HitItem::Ticket).toStdString();
        EXPECT_TRUE(hit(HitItem::Label).contains(sj("的中")));
        EXPECT_FALSE(hit(HitItem::Combination).isEmpty());
        EXPECT_GT(hit(HitItem::Payout).toLongLong(), 0);
    }
}

// ---- Blocks by mode and rule ---------------------------------------------------------------------------

TEST(UploadDayFile, NormalModeHasNoResultLinesAndNoHitTable) {
    TekichuFolder app;
    RunState s = rwtest::FixtureRun(false);
    rwtest::LoadFixtureRace(s, 3);
    WriteTekichuUpload(s);
    const auto tags = rwtest::TagsOf(rwtest::DayFileLines(app.file(kDays[1], "lup.txt")));
    // None of the result tags (ATQ1, AT, KK, KS) may appear in normal mode.
    for (const char* t : {"ATQ1", "AT", "KK", "KS"}) EXPECT_EQ(tags.count(t), 0) << t;
    EXPECT_FALSE(app.exists("TEKICHU\\20260307090105tekichu.txt"));
}

TEST(UploadDayFile, APayoffRecordOfAnotherRaceWritesNoResultLinesAndNoHitRows) {
    TekichuFolder app;
    RunState s = rwtest::FixtureRun(true);
    rwtest::LoadFixtureRace(s, 1);
    // A payoff record from race 2 is loaded while race 1 is current, so the payoff must be
    // ignored.
    s.CurrentHR = rwtest::FixturePayoffRecord(2);
    // A stale hit label is left in the summary to show that nothing from it reaches the file.
    s.TicketHitSummary.Umaren.HitLabel = "left by an earlier race";
    WriteTekichuUpload(s);
    const auto tags = rwtest::TagsOf(rwtest::DayFileLines(app.file(kDays[0], "lupRCM.txt")));
    // ATQ1 depends only on the results mode, so it is still written once even though the payoff
    // belongs to another race.
    EXPECT_EQ(tags.count("ATQ1"), 1);  // by the mode alone
    for (const char* t : {"AT", "KK", "KS"}) EXPECT_EQ(tags.count(t), 0) << t;
    EXPECT_EQ(rwtest::DayFileLines(app.file(kDays[0], "tekichu.txt")).size(), 2);  // its head only
}

TEST(UploadDayFile, NoTrifectaSoldEndsWithKS2) {
    // Both an all-blank and an all-zero trifecta combination count as not sold.
    for (const char* comb : {"      ", "000000"}) {
        TekichuFolder app;
        RunState s = rwtest::FixtureRun(true);
        rwtest::LoadFixtureRace(s, 1);
        // Overwrites the first trifecta combination in place, at the position the HR layout gives
        // for that field.
        rw::putFixed(s.CurrentHR, rw::jv::findField(rw::jv::kHR, "trifecta payouts", "combination", 0).pos, 6, comb);
        WriteTekichuUpload(s);
        WriteTwiRaceBlock(s);
        for (const char* suffix : {"lupRCM.txt", "twiRCM.txt"}) {
            const auto lines = rwtest::DayFileLines(app.file(kDays[0], suffix));
            EXPECT_EQ(lines.last().tag(), "KS") << suffix;
            // When no trifecta is sold, the closing KS line carries 2 as its first value.
            EXPECT_EQ(lines.last().value(1), "2") << suffix;
        }
    }
}

TEST(UploadDayFile, BlankAndZeroWinEntries) {
    TekichuFolder app;
    RunState s = rwtest::FixtureRun(true);
    rwtest::LoadFixtureRace(s, 1);
    rwtest::PayoffImage p(s);
    p.image = s.CurrentHR;
    // Edits one win-payout entry of a copy of the payoff image and then puts the copy back as the
    // current record.
    p.entry("win payouts", 2, "00", 0, 0);
    s.CurrentHR = p.image;
    WriteTekichuUpload(s);
    const auto kk = LinesTagged(rwtest::DayFileLines(app.file(kDays[0], "lupRCM.txt")), "KK");
    // The raw values keep their quotes, so the first KK line is compared byte for byte, including
    // the padded " 3" and " 0".
    EXPECT_EQ(kk[0].raw, (QList<QByteArray>{"\"KK\"", "\"1\"", "\" 3\"", "\"250\"", "\" 0\"", "\"0\""}));
    EXPECT_EQ(kk[1].raw.mid(8), (QList<QByteArray>{"\"\"", "\"\""}));  // the fourth place entry is blank
}

TEST(UploadDayFile, MissingRanksKeepTheRestOfTheBlock) {
    TekichuFolder app;
    RunState s = rwtest::FixtureRun(true);
    // The fixture race has 8 runner records, but the registered-runner count is raised to 10, so
    // ranks 9 and 10 have no runner.
    rwtest::LoadFixtureRace(s, 3);  // 8 runner records
    rw::putFixed(s.CurrentHorse, rr::RegisteredRunners(0).pos, 2, "10");
    WriteTekichuUpload(s);
    const auto lines = rwtest::DayFileLines(app.file(kDays[1], "lupRCM.txt"));
    const auto q2 = LinesTagged(lines, "Q2");
    ASSERT_EQ(q2.size(), 1);
    // Q2 holds its tag plus three values, so the missing ranks shorten the line instead of adding
    // blanks.
    EXPECT_EQ(q2[0].size(), 4);  // ranks 6 to 8
    EXPECT_EQ(LinesTagged(lines, "AT").size(), 10);
    // The missing ranks must not cut off the rest of the block: all ten AT lines and three KS
    // lines are still written, and the hit table still gains its four rows.
    EXPECT_EQ(LinesTagged(lines, "KS").size(), 3);
    EXPECT_EQ(rwtest::DayFileLines(app.file(kDays[1], "tekichu.txt")).size(), 6);
    EXPECT_EQ(s.TierHitTotals.Sanrentan.TierHits[1], 2);
}

TEST(UploadDayFile, AFailureKeepsTheLinesBeforeAndLosesTheHitRows) {
    TekichuFolder app;
    RunState s = rwtest::FixtureRun(true);
    rwtest::LoadFixtureRace(s, 1);
    // A non-digit inside the first quinella payout makes the payout unreadable, so the writer
    // throws StepFailure.
    rw::putFixed(s.CurrentHR, rw::jv::findField(rw::jv::kHR, "quinella payouts", "payout", 0).pos, 9, "00000X520");
    EXPECT_THROW(WriteTekichuUpload(s), rw::StepFailure);
    const auto lines = rwtest::DayFileLines(app.file(kDays[0], "lupRCM.txt"));
    // Lines written before the failure stay in the file, and the last of them is a PS line.
    EXPECT_EQ(lines.last().tag().left(2), "PS");
    // The failure happens before the hit rows are written, so the hit table keeps only its two
    // head rows.
    EXPECT_EQ(rwtest::DayFileLines(app.file(kDays[0], "tekichu.txt")).size(), 2);
}

TEST(UploadDayFile, HitTableStartsWithTheCourseDayAndTheRacesAddFourRows) {
    TekichuFolder app;
    RunState s = rwtest::FixtureRun(true);
    // Races 1 and 3 share the first course day and race 2 belongs to the second. Returning to race
    // 1 after race 3 restarts the first day's hit table instead of appending to it.
    for (int k : {1, 2, 3, 1}) {  // course-days A, B, A: the second A starts anew
        rwtest::LoadFixtureRace(s, k);
        WriteTekichuUpload(s);
    }
    const auto a = rwtest::DayFileLines(app.file(kDays[0], "tekichu.txt"));
    // After the restart the table holds its head plus one race's four rows.
    ASSERT_EQ(a.size(), 6);
    EXPECT_EQ(a[2].value(0), sj("01R 的中"));
    // The restarted day file holds only one DY line, so the restart rewrites the file instead of
    // appending a second day header.
    EXPECT_EQ(TagsOf(rwtest::DayFileLines(app.file(kDays[0], "lupRCM.txt"))).count("DY"), 1);
}

// ---- The slots ------------------------------------------------------------------------------------------

TEST(UploadDayFile, TheRunCallsBothWritersInTheirSlots) {
    TekichuFolder app;
    RunState s = rwtest::FixtureRun(true);
    // Both writers are put into their slots so that CallRaceWriters is shown to call each of them
    // once per race.
    rw::prediction::RaceWriterSlots w;
    w[rw::prediction::WriterSlot::WriteTekichuUpload] = WriteTekichuUpload;
    w[rw::prediction::WriterSlot::WriteTwiRaceBlock] = WriteTwiRaceBlock;
    rw::SkipLog log("prediction run");
    for (int k = 1; k <= rwtest::kFixtureRaces; ++k) {
        rwtest::LoadFixtureRace(s, k);
        rw::prediction::CallRaceWriters(s, w, log);
    }
    // The slot-driven run must produce the same bytes as calling each writer directly, so the same
    // golden files are used.
    for (const char* day : kDays)
        for (const char* suffix : {"lupRCM.txt", "tekichu.txt", "twiRCM.txt"})
            EXPECT_EQ(app.file(day, suffix), rwtest::readFile(goldenFile(QString::fromLatin1(day) + suffix)))
                << day << suffix;
}

// ---- The labelled day file ------------------------------------------------------------------------------

TEST(LabelledDayFile, BlocksByModeAndRule) {
    TekichuFolder app;
    RunState n = rwtest::FixtureRun(false);
    rwtest::LoadFixtureRace(n, 3);
    WriteTwiRaceBlock(n);
    auto lines = rwtest::DayFileLines(app.file(kDays[1], "twi.txt"));
    // Normal mode writes the day, PL, race and RR header lines, then one HS line per runner, with
    // no result lines.
    EXPECT_EQ(TagsOf(lines),
              (QList<QByteArray>{"DY", "PL", "RC", "RR", "HS", "HS", "HS", "HS", "HS", "HS", "HS", "HS"}));
    // In this file RC holds 12 values and RR holds 13.
    EXPECT_EQ(lines[2].size(), 12);
    EXPECT_EQ(lines[3].size(), 13);

    RunState r = rwtest::FixtureRun(true);
    rwtest::LoadFixtureRace(r, 3);
    // A payoff record from race 1 is loaded while race 3 is current, so no result lines follow the
    // runners.
    r.CurrentHR = rwtest::FixturePayoffRecord(1);  // another race's record
    WriteTwiRaceBlock(r);
    lines = rwtest::DayFileLines(app.file(kDays[1], "twiRCM.txt"));
    EXPECT_EQ(TagsOf(lines).last(), "HS");
    EXPECT_EQ(lines[2].size(), 12);
    // In results mode HS lines carry 17 values, so results mode still widens the runner lines even
    // when the payoff is ignored.
    EXPECT_EQ(lines.last().size(), 17);
}
