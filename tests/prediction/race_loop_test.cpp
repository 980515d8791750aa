/*
 * Tests the weekly prediction run end to end: each test writes a week of races into a fresh
 * application folder with writeWeek, runs RunPrediction through runWeek, then checks the files it
 * leaves under KAIME, the bet folders and TEKICHU, or the RunState it returns. Writer slots
 * (RaceWriterSlots indexed by WriterSlot) are hooks that RunPrediction calls for each race, so the
 * tests use them to capture RunState while a race is loaded or to stand in for the judging
 * writers. The PredictionGuard tests check that a press already holding ⑥'s files, or a run
 * already in progress, refuses a second prediction run without touching the run journal.
 */
#include "week_fixture.h"

#include "app/prediction_load.h"
#include "support/recording_ui.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/presses.h"
#include "common/run_journal.h"
#include "common/task_names.h"
#include "common/skip.h"
#include "common/text_file.h"
#include "common/unfinished_runs.h"
#include "prediction/prediction_run.h"
#include "prediction/race_loop.h"
#include "prediction/run_files.h"
#include "prediction/runner_record.h"
#include "support/user_words.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace rw::prediction;
using namespace predtest;
using rwtest::sj;

namespace {
// Builds a race key through key16 with this week's date, course and day as defaults; K(11, "06")
// is the race whose files are named 202412070611 below.
QByteArray K(int race, const char* course = "05", const char* date = "20241207", const char* day = "03") {
    return key16(date, course, race, "05", day);
}
// Runs the week written into `app`, the current application folder.
RunState runWeek(rwtest::AppFolder& /*app*/, const RaceWriterSlots& writers = {}, rw::RecordingUi* ui = nullptr) {
    // A RecordingUi of its own stands in when the caller passes none. EXPECT_TRUE only records a
    // failed run, so the state is still returned for inspection.
    RunState s;
    rw::RecordingUi own;
    rw::SkipLog log("test");
    EXPECT_TRUE(RunPrediction(ui ? *ui : own, s, writers, log));
    return s;
}
// Counts the lines rw::readLines returns for a file under the application folder.
qsizetype lines(const rwtest::AppFolder& app, const QString& name) { return rw::readLines(app.file(name)).size(); }
// Every runner gets the same speed, so these races exercise how ties are ordered.
QList<float> equal(int n, float v = 60) { return QList<float>(n, v); }
}  // namespace

TEST(RaceLoop, PairsTriosAndTheLinesOfEveryFileByRunnerCount) {
    struct Case {
        int runners, umaren, wide, umatan, sanrenpuku, sanrentan;
    };
    // Worked row: 4 runners give 6 pairs and 4 trios; 馬単 has 12 ordered pairs and 3連単 24 ordered
    // trios. The 2-runner row has one pair and no trio, and a single runner yields no combination
    // at all.
    const Case cases[] = {{18, 7, 3, 14, 10, 60}, {4, 6, 3, 12, 4, 24}, {2, 1, 1, 2, 0, 0}, {1, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        rwtest::AppFolder app;
        QList<float> speeds;
        // Speeds cycle through 55 to 61 by h % 7, so fields above seven runners contain ties.
        for (int h = 0; h < c.runners; ++h) speeds.append(55.0f + float(h % 7));
        writeWeek(app, {{K(11, "06"), speeds}});
        const RunState s = runWeek(app);
        // For 18 runners this gives 153 pairs and 816 trios, so the score file checked below must
        // hold 18 + 153 + 816 = 987 lines.
        const int n = c.runners, pairs = n * (n - 1) / 2, trios = n * (n - 1) * (n - 2) / 6;
        EXPECT_EQ(s.PairCount, pairs);
        EXPECT_EQ(s.TrioCount, trios);
        // The score file holds one line per runner, then one per pair, then one per trio; each
        // sort file holds one of those groups.
        EXPECT_EQ(lines(app, "KAIME\\202412070611.dat"), n + pairs + trios);
        EXPECT_EQ(lines(app, "KAIME\\202412070611SORT.dat"), n);
        EXPECT_EQ(lines(app, "KAIME\\202412070611LUPSORT.dat"), n);
        EXPECT_EQ(lines(app, "KAIME\\202412070611UMARENSORT.dat"), pairs);
        EXPECT_EQ(lines(app, "KAIME\\202412070611UMATANSORT.dat"), pairs);
        EXPECT_EQ(lines(app, "KAIME\\202412070611SANRENSORT.dat"), trios);
        EXPECT_EQ(lines(app, "KAIME\\202412070611SANRENTANSORT.dat"), trios);
        // Bet import files are named by the date in six digits, the course name and the race
        // number.
        const QString name = QStringLiteral("241207中山11R.csv");
        int counts[5];
        int i = 0;
        for (const char* folder : {"UMAREN", "WIDE", "UMATAN", "SANRENPUKU", "SANRENTAN"}) {
            ASSERT_TRUE(app.exists(QString::fromLatin1(folder) + "\\" + name)) << folder;
            const QList<QByteArray> l = rw::readLines(app.file(QString::fromLatin1(folder) + "\\" + name));
            // No line may contain an empty field.
            for (const QByteArray& line : l) EXPECT_FALSE(line.contains(",,")) << line.constData();
            counts[i++] = int(l.size());
        }
        // Comparing whole arrays puts all five folder counts in a single failure message.
        EXPECT_EQ((std::array<int, 5>{counts[0], counts[1], counts[2], counts[3], counts[4]}),
                  (std::array<int, 5>{c.umaren, c.wide, c.umatan, c.sanrenpuku, c.sanrentan}))
            << n << " runners";
    }
}

TEST(RaceLoop, EqualSpeedsRankInTheOrderOfTheQuicksort) {
    rwtest::AppFolder app;
    writeWeek(app, {{K(1), equal(2)}, {K(2), equal(5)}});
    RaceWriterSlots w;
    QList<QList<QByteArray>> ranked;
    // Index 0 of the per-horse arrays is unused, so mid(1) keeps horses 1 to n in rank order.
    w[WriterSlot::WriteShutsubahyoFile] = [&](RunState& s) { ranked.append(s.RankedHorse.mid(1)); };
    runWeek(app, w);
    ASSERT_EQ(ranked.size(), 2);
    EXPECT_EQ(ranked[0], (QList<QByteArray>{"02", "01"}));
    // With all speeds equal, the order is whatever the quicksort leaves, not the horse numbers.
    EXPECT_EQ(ranked[1], (QList<QByteArray>{"04", "05", "03", "01", "02"}));
    // 馬単 and 3連単 keep the smaller number first on equal speeds.
    for (const QByteArray& l : rw::readLines(app.file("KAIME\\202412070502UMATANSORT.dat"))) {
        // Field 2 is the quoted combination, so mid(1, 2) skips the opening quote to read the
        // first horse number.
        const QByteArray combo = l.split(',')[2];
        EXPECT_LT(combo.mid(1, 2), combo.mid(3, 2)) << l.constData();
    }
    for (const QByteArray& l : rw::readLines(app.file("KAIME\\202412070502SANRENTANSORT.dat"))) {
        const QByteArray combo = l.split(',')[2];
        EXPECT_TRUE(combo.mid(1, 2) < combo.mid(3, 2) && combo.mid(3, 2) < combo.mid(5, 2)) << l.constData();
    }
}

TEST(RaceLoop, RunnersAtSixtyToSixtyFourKilometresPerHour) {
    rwtest::AppFolder app;
    // Horse n runs at 59 + n km/h, so horse 5 is fastest.
    writeWeek(app, {{K(1), {60, 61, 62, 63, 64}}});
    const RunState s = runWeek(app);
    // The best pair is 04 and 05, scored 63 + 64 = 127. The best trio, checked below, is 03, 04
    // and 05, scored 62 + 63 + 64 = 189.
    EXPECT_EQ(rw::readLines(app.file("KAIME\\202412070501UMARENSORT.dat"))[0],
              "\"202412070501\",\"Umaren\",\"0405\",127");
    // 馬単 and 3連単 list the faster horse first, so the same horses read 0504 and 050403.
    EXPECT_EQ(rw::readLines(app.file("KAIME\\202412070501UMATANSORT.dat"))[0],
              "\"202412070501\",\"Umatan\",\"0504\",127");
    EXPECT_EQ(rw::readLines(app.file("KAIME\\202412070501SANRENSORT.dat"))[0],
              "\"202412070501\",\"Sanrenpuke\",\"030405\",189");
    EXPECT_EQ(rw::readLines(app.file("KAIME\\202412070501SANRENTANSORT.dat"))[0],
              "\"202412070501\",\"sanrentan\",\"050403\",189");
    // Index 1 of each bet list holds the same top combination as the first line of the sort file.
    EXPECT_EQ(s.PairBetsAsc[1], "0405");
    EXPECT_EQ(s.TrioBetsAsc[1], "030405");
    const QList<QByteArray> score = rw::readLines(app.file("KAIME\\202412070501.dat"));
    EXPECT_EQ(score[0], "\"202412070501\",1,60,60,0");
    EXPECT_EQ(score[5], "\"202412070501\",\"Umaren\",\"0102\",121,121,0");
    EXPECT_EQ(score[15], "\"202412070501\",\"Sanrenpuku\",\"010203\",183,183,0");
}

TEST(RaceLoop, SpeedToTimeTextExamples) {
    // 60 km/h is 1000 m a minute, so 1600 m takes 96 s, written as 1.36.00.
    EXPECT_EQ(SpeedToTimeText(60.0f, "1600"), "1.36.00");
    // 58.5 km/h is 975 m a minute, so 1200 m takes 73.846 s. It is written as 1.13.84, which shows
    // that the hundredths are cut off, not rounded.
    EXPECT_EQ(SpeedToTimeText(58.5f, "1200"), "1.13.84");
    // 59.1 km/h is 985 m a minute, so 2000 m takes 121.827 s, written as 2.01.82.
    EXPECT_EQ(SpeedToTimeText(59.1f, "2000"), "2.01.82");
    // A zero speed and a blank distance both raise StepFailure rather than producing text.
    EXPECT_THROW(SpeedToTimeText(0.0f, "1600"), rw::StepFailure);
    EXPECT_THROW(SpeedToTimeText(60.0f, "    "), rw::StepFailure);
}

TEST(RaceLoop, HorseTextsBeforeAndAfterTheRace) {
    rwtest::AppFolder app;
    RunOptions before;
    // All-zero race time and results stand for a race that has not been run yet.
    before.raceTime = "0000", before.arrival = "00", before.finish = "00", before.popularity = "00";
    RunOptions after;  // 1345, 03, 03, 02, 345
    writeWeek(app, {{K(1), {60.0f}, {}, before}, {K(2), {60.0f, 0.0f}, {}, after}});
    RaceWriterSlots w;
    QList<QList<QByteArray>> seen;
    w[WriterSlot::WriteShutsubahyoFile] = [&](RunState& s) {
        seen.append({s.ActualTimeText[1], s.ActualLast3FText[1], s.ArrivalOrder[1], s.FinishPos[1], s.Popularity[1],
                     s.PredLast3FText[1], s.PredTimeText[1]});
        // Only the second race has two runners. Its horse 2 runs at speed 0, and both of that
        // horse's predicted texts are captured.
        if (s.HorseCount == 2) seen.append({s.PredTimeText[2], s.PredLast3FText[2]});
    };
    runWeek(app, w);
    ASSERT_EQ(seen.size(), 3);
    // Result(3) is the composite speed + 2: 62.0 km/h on the flat gives 34.83.
    EXPECT_EQ(seen[0], (QList<QByteArray>{"    ", "", " 0", "**", " 0", "34.83", "1.36.00"}));
    EXPECT_EQ(seen[1], (QList<QByteArray>{"1.34.5 ", "34.5 ", " 3", "03", " 2", "34.83", "1.36.00"}));
    EXPECT_EQ(seen[2], (QList<QByteArray>{"", "10.80"}));  // speed 0: no time; Result(3) 2.0
}

TEST(RaceLoop, SpeedZeroGivesAnEmptyTimeAndZeroPoint) {
    rwtest::AppFolder app;
    // A negative speed leaves a numbered horse with no expanded record.
    writeWeek(app, {{K(1), {60.0f, -1, 61.0f}}});  // horse 2 is a gap: no expanded record
    RaceWriterSlots w;
    QList<QByteArray> seen;
    w[WriterSlot::WriteShutsubahyoFile] = [&](RunState& s) { seen = {s.PredTimeText[2], s.PredLast3FText[2]}; };
    runWeek(app, w);
    // The gap horse gets no predicted time, and its last-3F text keeps only the point.
    EXPECT_EQ(seen, (QList<QByteArray>{"", "0."}));
    // The never-assigned items reach the sort files as blanks.
    const QByteArray sort = app.read("KAIME\\202412070501SORT.dat");
    // Fields never assigned for the gap horse must reach the sort file as spaces, not NUL bytes.
    EXPECT_FALSE(sort.contains('\0'));
    EXPECT_EQ(rw::readLines(app.file("KAIME\\202412070501SORT.dat"))[1].toStdString(),
              "2,\" \",\" 2\",\" 3\",\"\",\"  \",\"         \",\"  . \",\"A\",\"A\",\"A\",\"A\",\"    \",\"\",\" 0\"");
}

TEST(RaceLoop, SpreadAndSpeedInMetresPerMinute) {
    rwtest::AppFolder app;
    writeWeek(app, {{K(1), {60, 61, 62}}, {K(2), {59.9f, 60.75f}}, {K(3), equal(3)}, {K(4), {}}});
    const RunState s = runWeek(app);
    // Races 3 and 4 show that equal speeds and an empty field both give a spread of " 0".
    EXPECT_EQ(s.RaceTable[1][rt::SD], "13");
    EXPECT_EQ(s.RaceTable[3][rt::SD], " 0");
    EXPECT_EQ(s.RaceTable[4][rt::SD], " 0");
    const QList<QByteArray> sort = rw::readLines(app.file("KAIME\\202412070502SORT.dat"));
    // 59.9 km/h is 998.3 m a minute, truncated and right-aligned to " 998". 60.75 km/h is 1012.5 m
    // a minute, which becomes "1012".
    EXPECT_TRUE(sort[0].endsWith("\" 998\"")) << sort[0].constData();
    EXPECT_TRUE(sort[1].endsWith("\"1012\"")) << sort[1].constData();
}

TEST(RaceLoop, FixedArraysKeepEarlierRacesBeyondTheFieldAndGrowPastEighteen) {
    rwtest::AppFolder app;
    QList<float> sixteen = equal(16), twenty = equal(20);
    writeWeek(app, {{K(1), twenty, {}, {.finish = "05"}},
                    {K(2), sixteen, {}, {.finish = "02"}},
                    {K(3), equal(8), {}, {.finish = "07"}}});
    const RunState s = runWeek(app);
    // The per-horse arrays are sized by the largest field of the week, 20 runners plus the unused
    // index 0, and they are not shrunk for smaller races.
    ASSERT_EQ(s.FinishPos.size(), 21);
    EXPECT_EQ(s.FinishPos[8], "**");
    // Slots past the current field keep what earlier races wrote: 9 to 16 come from the 16-runner
    // race and 17 to 20 from the 20-runner race.
    EXPECT_EQ(s.FinishPos[9], "02");
    EXPECT_EQ(s.FinishPos[16], "02");
    EXPECT_EQ(s.FinishPos[20], "05");
    EXPECT_EQ(s.PredRank[20], " 7");  // equal speeds: the quicksort's order
}

TEST(RaceLoop, BetImportFileNameAndFirstLine) {
    rwtest::AppFolder app;
    QList<float> speeds = equal(12, 55);
    // Horses 3 and 12 are the two fastest, so every pair bet is built on them.
    speeds[2] = 64, speeds[11] = 63;
    writeWeek(app, {{K(11, "06"), speeds}});
    runWeek(app);
    EXPECT_EQ(rw::readLines(app.file(QStringLiteral("UMAREN\\241207中山11R.csv")))[0], "20241207,06,11,04,03-12,100");
    // 馬単 writes both orders of the top pair, one line each.
    EXPECT_EQ(rw::readLines(app.file(QStringLiteral("UMATAN\\241207中山11R.csv"))).mid(0, 2),
              (QList<QByteArray>{"20241207,06,11,06,03-12,100", "20241207,06,11,06,12-03,100"}));
    // The twelve-digit race id is split into date, course and race fields, followed by the two
    // given fields and a stake of 100.
    EXPECT_EQ(BetImportLine("202412070611", "01", "05"), "20241207,06,11,01,05,100");
}

// A course name read from a record names no file when any character of it
// could not stand in a file name, DEL among them.
TEST(RaceLoop, BetImportFileRefusesCourseNamesNoFileCanHold) {
    rwtest::AppFolder app;
    // The file lands in the application folder under the bet folder, named by date, course name
    // and race number.
    EXPECT_EQ(BetImportFile(u"UMAREN", "202412070611", "Tokyo"),
              app.file(QStringLiteral("UMAREN\\241207Tokyo11R.csv")));
    // Control characters, DEL, path separators, a bare ".." and other characters a file name
    // cannot hold all raise StepFailure.
    for (const char* bad : {"Tok\x7Fyo", "Tok\x1Fyo", "Tok/yo", "..", "Tok|yo"})
        EXPECT_THROW(BetImportFile(u"UMAREN", "202412070611", bad), rw::StepFailure) << rw::printable(bad);
}

TEST(RaceLoop, WritersFindTheRaceCompleteOnDiskAndTheCountersPinned) {
    rwtest::AppFolder app;
    // The extra arguments write the week in its other mode and list the payoff records in the
    // order race 2, then race 1.
    writeWeek(app, {{K(1), equal(4)}, {K(2), equal(3)}}, true, {K(2), K(1)});
    RaceWriterSlots w;
    QList<QList<qint64>> seen;
    w[WriterSlot::WriteShutsubahyoFile] = [&](RunState& s) {
        const QByteArray id = s.RaceIdList[s.RaceIndex];
        seen.append({s.RaceIndex, s.HorseCount, s.CurIndex, s.CurSubIndex, s.EntryIndex,
                     rw::member(s.CurrentHR, 26, 2).toInt(), rw::member(s.CurrentHorse, rr::HorseNo(0).pos, 2).toInt(),
                     qint64(rw::readLines(app.file("KAIME\\" + QString::fromLatin1(id) + "SANRENTANSORT.dat")).size()),
                     qint64(rw::readLines(app.file("KAIME\\" + QString::fromLatin1(id) + ".dat")).size())});
        // Spoiling the counters here proves the loop sets them again for each race: the second
        // race still sees 11, 4 and 4.
        s.CurIndex = s.CurSubIndex = s.EntryIndex = -5;
    };
    rw::RecordingUi ui;
    runWeek(app, w, &ui);
    ASSERT_EQ(seen.size(), 2);
    // Normal mode: payoff record RaceIndex belongs to another race.
    EXPECT_EQ(seen[0], (QList<qint64>{1, 4, 11, 5, 5, 2, 4, 4, 4 + 6 + 4}));
    EXPECT_EQ(seen[1], (QList<qint64>{2, 3, 11, 4, 4, 1, 3, 1, 3 + 3 + 1}));
    EXPECT_EQ(ui.texts.value(QStringLiteral("KESF1THISWEEKNZ.Text5")), QStringLiteral("20241207東京02R予想中"));
    // The UI gets one event turn per race, and the status text names the last race predicted.
    EXPECT_EQ(ui.eventTurns, 2);
}

namespace {
// Stub judging writers: the rank-1 horse wins races 1, 5 and 9 paying 510
// each; 馬連 本線 hits twice paying 1,200 and 800.
RaceWriterSlots judging() {
    RaceWriterSlots w;
    w[WriterSlot::WriteTekichuUpload] = [](RunState& s) {
        // The race number is read from two bytes at offset 26 of the current race record.
        const int race = rw::member(s.CurrentHR, 26, 2).toInt();
        if (race == 3 || race == 7) {
            s.TierHitTotals.Umaren.TierHits[1] += 1;
            s.TierHitTotals.Umaren.TierPay[1] += race == 3 ? 1200 : 800;
        }
    };
    w[WriterSlot::WritePcRaceBlock] = [](RunState& s) {
        const int race = rw::member(s.CurrentHR, 26, 2).toInt();
        if (race == 1 || race == 5 || race == 9)
            s.PcTicketStats.Tansho1.HitCount += 1, s.PcTicketStats.Tansho1.PaySum += 510;
    };
    return w;
}
QList<QByteArray> ratesOf(const rwtest::AppFolder& app, const char* day, const char* file) {
    return rw::readLines(app.file(QStringLiteral("TEKICHU\\") + QLatin1String(day) + QLatin1String(file)));
}
}  // namespace

TEST(RateFiles, ACourseDayOfTwelveRaces) {
    rwtest::AppFolder app;
    QList<Race> races;
    // Race 12 is given kind '7', and the other eleven races kind '2'.
    for (int r = 1; r <= 12; ++r) races.append({K(r), equal(3), {.kind = r == 12 ? '7' : '2'}});
    writeWeek(app, races);
    runWeek(app, judging());
    const QList<QByteArray> pc = ratesOf(app, "20241207050503", "kaitekiPC.txt");
    ASSERT_EQ(pc.size(), 8);
    EXPECT_EQ(pc[0], sj("\"2024年\",\"12月\",\"07日\",\"5回\",\"東京\",\"3日目\""));
    EXPECT_EQ(pc[2], sj("\"予想R数\",12,12,12,12,12,12,12,12,12,12,12"));
    // 3 hits over 12 races is a 25% hit rate. 3 × 510 = 1530 returned on 12 × 100 staked is a
    // 127.5% return.
    EXPECT_EQ(pc[3], sj("\"的中R数\",3,0,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(pc[4], sj("\"的中率\",25,0,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(pc[5], sj("\"購入点数\",12,12,12,12,0,0,0,0,0,0,0"));
    EXPECT_EQ(pc[7], sj("\"回収率\",127.5,0,0,0,0,0,0,0,0,0,0"));
    const QList<QByteArray> k = ratesOf(app, "20241207050503", "kaiteki.txt");
    ASSERT_EQ(k.size(), 9);
    EXPECT_EQ(k[3], sj("\"馬連\",27.7,0,0,16.6,0,0"));
    EXPECT_EQ(k[8], sj("\"ワイド\",0,0,0,0,0,0"));
}

TEST(RateFiles, ACourseWithoutACodeTableRowIsNothingBetweenTheCommas) {
    rwtest::AppFolder app;
    // Course 07 has no row in the code table.
    writeWeek(app, {{K(1, "07"), equal(3), {.kind = '7'}}});
    runWeek(app, judging());
    // As the race card writes it: no value, not an empty quoted text.
    const QByteArray head = sj("\"2024年\",\"12月\",\"07日\",\"5回\",,\"3日目\"");
    EXPECT_EQ(ratesOf(app, "20241207070503", "kaiteki.txt").value(0), head);
    EXPECT_EQ(ratesOf(app, "20241207070503", "kaitekiPC.txt").value(0), head);
}

TEST(RateFiles, ResetAtRaceOneOnlyAndADayStartingAtRaceTwoContinues) {
    rwtest::AppFolder app;
    QList<Race> races;
    for (int r = 1; r <= 9; ++r) races.append({K(r), equal(3)});
    // The second course's day starts at race 2, and its race 5 is a stub win.
    for (int r = 2; r <= 5; ++r) races.append({K(r, "06"), equal(3), {.kind = r == 5 ? '7' : '2'}});
    writeWeek(app, races);
    runWeek(app, judging());
    // Three wins in the first day; the second day starts at race 2, so its
    // totals continue: still 3 hits, now over R = 5.
    EXPECT_EQ(ratesOf(app, "20241207050503", "kaitekiPC.txt")[3], sj("\"的中R数\",3,0,0,0,0,0,0,0,0,0,0"));
    // The first day's three wins plus race 5 of the second day give 4.
    EXPECT_EQ(ratesOf(app, "20241207060503", "kaitekiPC.txt")[3], sj("\"的中R数\",4,0,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(ratesOf(app, "20241207060503", "kaitekiPC.txt")[2], sj("\"予想R数\",5,5,5,5,5,5,5,5,5,5,5"));
}

TEST(RateFiles, NormalModeWritesNone) {
    rwtest::AppFolder app;
    writeWeek(app, {{K(1), equal(3)}});
    runWeek(app, judging());
    // Without a race of kind '7' in the week, no rate file is written.
    EXPECT_TRUE(rwtest::filesUnder(app.path() + "TEKICHU").empty());
}

TEST(RateFiles, ARaceWithoutRunnerRecordRewritesNoOtherDaysFiles) {
    rwtest::AppFolder app;
    // Race 1 of course 05 has runners; race 1 of course 06 has none and is
    // the last: it must not rewrite course 05's files with zeros.
    writeWeek(app, {{K(1), equal(3)}, {K(1, "06"), {}, {.kind = '7'}}});
    RaceWriterSlots w = judging();
    runWeek(app, w);
    // Race 1 is a stub win, so course 05 keeps its one hit.
    EXPECT_EQ(ratesOf(app, "20241207050503", "kaitekiPC.txt")[3], sj("\"的中R数\",1,0,0,0,0,0,0,0,0,0,0"));
    EXPECT_FALSE(app.exists("TEKICHU\\20241207060503kaiteki.txt"));
}

// Five races of the week cannot have their runner files written (a folder
// stands at each name): each is skipped whole and named, as the user knows
// it and with its file, in the one line of that cause, both in the log and
// on stderr, with what to do; the race that ran is not named.
TEST(RaceLoop, EveryRaceWhoseRunnerFileCannotBeWrittenIsNamedInTheLogAndOnStderr) {
    rwtest::AppFolder app;
    QList<Race> races;
    for (int r = 1; r <= 6; ++r) races.append({K(r, "06"), equal(3)});
    writeWeek(app, races);
    const QList<int> blocked = {1, 2, 4, 5, 6};
    for (const int r : blocked)
        ASSERT_TRUE(QDir().mkpath(app.file("RACE\\2024120706" + QString::number(r + 100).right(2) + ".dat")));
    RunState s;
    rw::RecordingUi ui;
    rw::SkipLog log(rw::kPredictionTask);
    ASSERT_TRUE(RunPrediction(ui, s, {}, log));
    testing::internal::CaptureStderr();
    log.report(ui);
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());

    const QByteArray list = app.read(QString::fromUtf16(rw::kSkipLogFile));
    QList<QByteArray> lines;
    for (const QByteArray& line : list.split('\n'))
        if (line.contains(QString::fromUtf8("出走馬ファイルを書けないため").toUtf8())) lines.append(line);
    ASSERT_EQ(lines.size(), 1) << list.toStdString();
    const QString line = QString::fromUtf8(lines[0]);
    // The line begins with the count of races skipped for this cause.
    EXPECT_TRUE(line.startsWith(QStringLiteral("5\t"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QString::fromUtf8("その原因を取り除いてから、⑥ をもう一度押して下さい")))
        << line.toStdString();
    for (int r = 1; r <= 6; ++r) {
        // Each race is shown as the user knows it, followed by its file in full-width parentheses.
        const QString race = QStringLiteral("20241207中山%1R（RACE/2024120706%1.dat）").arg(r, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(line.contains(race), blocked.contains(r)) << race.toStdString() << "\n" << line.toStdString();
        EXPECT_EQ(err.contains(race), blocked.contains(r)) << race.toStdString() << "\n" << err.toStdString();
    }
    // All five blocked races are listed, with no "and others" tail.
    EXPECT_FALSE(line.contains(QStringLiteral("（ほか"))) << line.toStdString();
    EXPECT_EQ(rwtest::ForeignWords(list), QStringList()) << list.toStdString();
    EXPECT_EQ(rwtest::ForeignWords(err.toUtf8()), QStringList()) << err.toStdString();
}

// The window's load reached while a press that shares ⑥'s files runs is
// refused before its journal begins: the record of a ⑥ killed earlier keeps
// its notes and the backup it names.
TEST(PredictionGuard, ALoadRefusedBeginsNoJournal) {
    rwtest::AppFolder app;
    writeWeek(app, {{K(1), equal(3)}});
    QDir().mkpath(app.file("KAIME"));
    // The backup that a killed ⑥ would restore from.
    app.write("KAIME\\A.dat.before", "last week");
    const QString sixth = QStringLiteral("run\t") + QString::fromUtf8(rw::kPredictionTask) + '\n';
    // The journal records a ⑥ that was killed while it held KAIME/A.dat.
    app.write(QString::fromUtf16(rw::kRunJournalFile), (sixth + QStringLiteral("file\tKAIME/A.dat\n")).toUtf8());
    rw::RecordingUi ui;
    // Holding the Compute press rewrites the journal as shown below, keeping ⑥'s record and file
    // line.
    rw::PressGuard compute(ui, rw::Press::Compute);
    const QByteArray killed = app.read(QString::fromUtf16(rw::kRunJournalFile));
    ASSERT_EQ(QString::fromUtf8(killed), sixth + QStringLiteral("run\t") + QString::fromUtf8(rw::kComputeTask) +
                                             QStringLiteral("\nfile\tKAIME/A.dat\n"));
    RunState s;
    rw::SkipLog log(rw::kPredictionTask);
    testing::internal::CaptureStderr();
    // The load is refused while Compute holds the files. The journal must stay byte-for-byte as
    // the guard left it, and the backup must stay in place.
    EXPECT_FALSE(rw::app::LoadPredictionWindow(ui, s, log));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(app.exists("KAIME\\A.dat.before"));
    EXPECT_EQ(app.read(QString::fromUtf16(rw::kRunJournalFile)), killed);
}

TEST(PredictionGuard, ASecondRunDuringTheEventTurnsIsIgnored) {
    rwtest::AppFolder app;
    writeWeek(app, {{K(1), equal(3)}, {K(2), equal(3)}});
    rw::RecordingUi ui;
    int ignored = 0;
    // Called on each event turn of the outer run, with two races and so two turns. Each turn makes
    // two refused attempts, one direct run and one button press, for 4 in all.
    ui.onEvents = [&] {
        RunState other;
        rw::SkipLog log("second");
        if (!RunPrediction(ui, other, {}, log)) ++ignored;
        if (!rw::app::PredictionButton(ui, [] { FAIL() << "opened during a run"; })) ++ignored;
        EXPECT_TRUE(
            ui.texts.value(QStringLiteral("KESF1THISWEEKNZ.Text5")).startsWith(QStringLiteral("⑥は他の処理の実行中")));
    };
    runWeek(app, {}, &ui);
    EXPECT_EQ(ignored, 4);
    // Once the run is over, the button runs again.
    ui.onEvents = nullptr;
    bool opened = false;
    // After the run the button opens its window again, and the status shows the finished text.
    EXPECT_TRUE(rw::app::PredictionButton(ui, [&] { opened = true; }));
    EXPECT_TRUE(opened);
    EXPECT_EQ(ui.texts.value(QStringLiteral("KESF1THISWEEKNZ.Text5")), QStringLiteral("予想･結果終了"));
}
