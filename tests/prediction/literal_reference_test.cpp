// The prediction run against its literal transcription on small random
// weeks: every file of the application folder byte for byte, and the state
// the writers and the viewer read.
#include "literal_prediction.h"
#include "week_fixture.h"

#include "support/recording_ui.h"
#include "jvdata/store_files.h"
#include "prediction/prediction_run.h"

#include <gtest/gtest.h>

#include <random>

using namespace rw::prediction;
using namespace predtest;

namespace {

// The bytes that install writes into one folder: ra, se and hr go to the files named by
// kRaNewFile, kSeNewFile and kHrWeekFile, and each ex entry goes to a file named by its key
// followed by EX.dat.
struct RandomWeek {
    QByteArray ra, se, hr;
    std::map<QByteArray, QByteArray> ex;  // registration number -> records
};

// Draws everything from an mt19937 seeded with seed alone, so both runs in compareRuns read the
// same bytes and a failing seed can be rerun; pick(n) gives 0 to n-1 by taking the output modulo
// n.
RandomWeek makeWeek(unsigned seed, bool results, int races, int largestField) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    RandomWeek w;
    const char* courses[] = {"05", "06", "09", "07"};
    const float speeds[] = {0.0f, 58.5f, 60.0f, 60.0f, 61.25f, 62.0f, 59.9f};
    const int sizes[] = {0, 1, 2, 3, 4, 5, 18};
    QList<QByteArray> payoffKeys;
    int horse = 0;
    for (int r = 0; r < races; ++r) {
        const char* date = r % 2 ? "20241208" : "20241207";
        // Course-days of up to 12 races; one course-day starts at race 2.
        const int raceNo = r % 12 + 1 + (r >= 12 && r < 24 ? 1 : 0);
        // Keys repeat once r passes 47, since the course cycles every 48 races and the race number
        // every 12: r = 48 gives the same date, course and race 1 as r = 0. With 26 races, r = 23
        // gives race 13, which is cut to 12.
        const QByteArray key = key16(date, courses[(r / 12) % 4], std::min(raceNo, 12));
        RaceOptions o;
        o.track = QList<QByteArray>{"10", "24", "52", "23", "00"}[pick(5)];
        // Results mode draws '7' two times in three and '2' otherwise; normal mode draws from '2',
        // '2', '5' and '6'.
        o.kind = results ? (pick(3) ? '7' : '2') : "2256"[pick(4)];
        if (!(results && pick(9) == 0)) w.ra += raRecord(key, o);            // some payoffs lack a race record
        if (!results && pick(7) == 0) w.ra += raRecord(key, {.kind = '5'});  // listed twice
        if (!results && pick(9) == 0) w.ra += raRecord(key, {.kind = '1'});  // not listed
        payoffKeys.append(key);
        // The cap applies after the draw: in MoreThanNinetySixRaces, with a cap of 3, an 18-runner
        // draw gives 3 runners.
        const int n = std::min(sizes[pick(7)], largestField);
        // In about half the fields of more than two, one horse number from 1 to n is left out,
        // which leaves a hole in the numbering.
        const int gap = n > 2 && pick(2) ? 1 + pick(n) : -1;
        for (int h = 1; h <= n; ++h) {
            if (h == gap) continue;
            const QByteArray reg = regNo(++horse);
            w.se += seRecord(key, h, reg);
            const int m = pick(20) == 0 ? 70 : QList<int>{0, 1, 3, 2}[pick(4)];
            QByteArray runs;
            for (int j = 0; j < m; ++j) {
                RunOptions ro;
                ro.composite = speeds[pick(7)];
                ro.track = o.track;
                ro.raceTime = QList<QByteArray>{"0000", "1345", "    "}[pick(3)];
                ro.arrival = QList<QByteArray>{"00", "03", "12", "ab"}[pick(4)];
                ro.finish = QList<QByteArray>{"00", "03", "05", "06"}[pick(4)];
                ro.birthYear = pick(2) ? "2021" : "2014";
                // Only the last past run carries this week's key; the earlier ones use one fixed
                // date on course 05, with race numbers cycling 1 to 12.
                runs += exRecord(j == m - 1 ? key : key16("20240601", "05", 1 + j % 12), h, reg, ro);
            }
            // A horse with no past runs gets an empty file half the time and no file otherwise.
            if (m > 0 || pick(2)) w.ex[reg] = runs;
        }
    }
    w.se += seRecord(key16("20241207", "05", 1), 0, regNo(1));  // horse number 0: not placed
    // Payoffs in another order than the races, one without race record.
    std::shuffle(payoffKeys.begin(), payoffKeys.end(), rng);
    for (const QByteArray& k : payoffKeys) w.hr += hrRecord(k);
    w.hr += hrRecord("2024120X05050301");  // not a RaceID: never listed
    // Ends a results week on a kind '7' record, so compareRuns can require ResultsMode 1.
    if (results) w.ra += raRecord(key16("20241208", "09", 12), {.kind = '7'});
    return w;
}

void install(rwtest::AppFolder& app, const RandomWeek& w) {
    for (const char* d : {"RACE", "KAIME", "UMAREN", "WIDE", "UMATAN", "SANRENPUKU", "SANRENTAN", "TEKICHU", "SOKUDO",
                          "JRACODE", "UMAGOTOEXTHISWEEKN"})
        QDir().mkpath(app.path() + d);
    app.write(QString::fromUtf16(rw::jv::kRaNewFile), w.ra);
    app.write(QString::fromUtf16(rw::jv::kSeNewFile), w.se);
    app.write(QString::fromUtf16(rw::jv::kHrWeekFile), w.hr);
    app.write(QStringLiteral("JRACODE\\CodeTable.csv"), codeTable());
    for (const auto& [reg, recs] : w.ex) app.write("UMAGOTOEXTHISWEEKN\\" + QString::fromLatin1(reg) + "EX.dat", recs);
}

// Stub writers that add known hits and record what they see.
RaceWriterSlots stubWriters(QList<QList<int>>& seen) {
    RaceWriterSlots w;
    // Records the race and counters it sees, then sets CurIndex to 99, so both runs must cope
    // alike with a writer that changes it.
    w[WriterSlot::WriteShutsubahyoFile] = [&seen](RunState& s) {
        seen.append({s.RaceIndex, s.HorseCount, s.CurIndex, s.CurSubIndex, s.EntryIndex});
        s.CurIndex = 99;
    };
    // Odd RaceIndex values add a Umaren tier-1 hit worth 1200, and indexes not divisible by 3 add
    // a Sanrenpuku hit; every call adds 5000 to Sanrenpuku tier 2.
    w[WriterSlot::WriteTekichuUpload] = [](RunState& s) {
        s.TierHitTotals.Umaren.TierHits[1] += s.RaceIndex % 2;
        s.TierHitTotals.Umaren.TierPay[1] += 1200 * (s.RaceIndex % 2);
        s.TierHitTotals.Sanrenpuku.KindHits += s.RaceIndex % 3 ? 1 : 0;
        s.TierHitTotals.Sanrenpuku.TierPay[2] += 5000;
    };
    // Changes the PC statistics and only then fails through rw::fail, so both runs must treat a
    // writer that fails after changing state alike.
    w[WriterSlot::WritePcRaceBlock] = [](RunState& s) {
        s.PcTicketStats.Tansho1.HitCount += 1;
        s.PcTicketStats.Tansho1.PaySum += 510;
        s.PcTicketStats.UmarenB.TicketSum += std::int16_t(s.HorseCount);
        s.PcTicketStats.UmarenB.PaySum += 100;
        rw::fail("stub writer fails");
    };
    return w;
}

// Runs one random week twice, each in its own folder: RunPrediction on the first and
// LiteralPrediction on the second. It then compares every file by name and bytes, and the listed
// state fields.
void compareRuns(unsigned seed, bool results, int races, int largestField = 18) {
    const RandomWeek week = makeWeek(seed, results, races, largestField);
    rwtest::AppFolder fast;
    install(fast, week);
    RunState a;
    QList<QList<int>> seenA, seenB;
    rw::RecordingUi ui;
    rw::SkipLog log("test");
    // The run must report success even though the PC writer stub fails.
    ASSERT_TRUE(RunPrediction(ui, a, stubWriters(seenA), log));
    const auto fastFiles = rwtest::filesUnder(fast.path());

    rwtest::AppFolder literal;
    install(literal, week);
    RunState b;
    LiteralPrediction(b, stubWriters(seenB));
    const auto literalFiles = rwtest::filesUnder(literal.path());

    ASSERT_EQ(a.ResultsMode, results ? 1 : 0);
    EXPECT_GT(a.RaceCount, 0);
    // Equal counts, plus every literal file found in the fast set, mean that both folders hold the
    // same names.
    ASSERT_EQ(fastFiles.size(), literalFiles.size());
    for (const auto& [name, bytes] : literalFiles) {
        auto it = fastFiles.find(name);
        ASSERT_NE(it, fastFiles.end()) << name.toStdString();
        EXPECT_TRUE(it->second == bytes) << "seed " << seed << ": " << name.toStdString();
    }
    EXPECT_EQ(a.RaceIdList, b.RaceIdList);
    EXPECT_EQ(a.List1, b.List1);
    EXPECT_TRUE(a.RaceTable == b.RaceTable);
    EXPECT_EQ(a.PredRank, b.PredRank);
    EXPECT_EQ(a.FinishPos, b.FinishPos);
    EXPECT_EQ(a.ArrivalOrder, b.ArrivalOrder);
    EXPECT_EQ(seenA, seenB);
    EXPECT_EQ(a.KaitekiRates.Sanrenpuku.TierReturnRate, b.KaitekiRates.Sanrenpuku.TierReturnRate);
}

}  // namespace

TEST(PredictionRunLiteralReference, NormalModeWeeksGiveTheSameFiles) {
    for (unsigned seed = 1; seed <= 2; ++seed) compareRuns(seed, false, 26);
}

TEST(PredictionRunLiteralReference, ResultsModeWeeksGiveTheSameFiles) {
    for (unsigned seed = 11; seed <= 12; ++seed) compareRuns(seed, true, 26);
}

// Runs 100 races in results mode, with fields of at most 3 runners to keep the run short.
TEST(PredictionRunLiteralReference, MoreThanNinetySixRaces) { compareRuns(21, true, 100, 3); }
