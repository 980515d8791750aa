// The race loop's own files built from the run's state alone: the score
// file enumerates its pairs and trios anew from the horses, so it comes out
// the same whenever it is built; the builders leave the counters alone.
#include "prediction/race_files.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace rw::prediction;

namespace {
// Index 0 of each array is unused because horses count from 1. CurIndex, CurSubIndex and
// EntryIndex get 7, 8 and 9 so the tests can see that they stay unchanged.
RunState threeHorses() {
    RunState s;
    s.HorseCount = 3;
    s.PredSpeed = {0, 60.0f, 61.5f, 59.0f};
    s.ResidualValue = {0, 0.5f, -0.25f, 1.0f};
    s.CompositeSpeed = {0, 60.5f, 61.25f, 60.0f};
    s.CurIndex = 7, s.CurSubIndex = 8, s.EntryIndex = 9;
    return s;
}

// A hand-written bet-import file of the three-horse race (tests/prediction/golden).
QByteArray golden(const char* name) {
    return rwtest::readFile(QStringLiteral(RACEWEEK_SOURCE_DIR "/tests/prediction/golden/") +
                            QString::fromLatin1(name));
}
}  // namespace

TEST(RaceFiles, ScoreFileFromTheHorsesAlone) {
    const RunState s = threeHorses();
    // Pair and trio lines add up the per-horse values. For 0102 that gives composite 60.5 + 61.25
    // = 121.75, predicted 60 + 61.5 = 121.5 and residual 0.5 - 0.25 = 0.25. Whole numbers print
    // without a decimal point.
    EXPECT_EQ(ScoreFileBytes(s, "202412070611"),
              "\"202412070611\",1,60.5,60,0.5\r\n"
              "\"202412070611\",2,61.25,61.5,-0.25\r\n"
              "\"202412070611\",3,60,59,1\r\n"
              "\"202412070611\",\"Umaren\",\"0102\",121.75,121.5,0.25\r\n"
              "\"202412070611\",\"Umaren\",\"0103\",120.5,119,1.5\r\n"
              "\"202412070611\",\"Umaren\",\"0203\",121.25,120.5,0.75\r\n"
              "\"202412070611\",\"Sanrenpuku\",\"010203\",181.75,180.5,1.25\r\n");
    EXPECT_EQ(std::make_tuple(s.CurIndex, s.CurSubIndex, s.EntryIndex), std::make_tuple(7, 8, 9));
}

TEST(RaceFiles, SortAndBetLinesOfTheRankedCombinations) {
    RunState s = threeHorses();
    s.PairCount = 3;
    s.PairBetsAsc = {"", "0102", "0203", "0103"};
    s.PairBets = {"", "0201", "0203", "0103"};  // turned faster first
    s.PairScore = {0, 121.75f, 121.25f, 120.5f};
    s.TrioCount = 1;
    s.TrioBetsAsc = {"", "010203"};
    s.TrioBets = {"", "020103"};
    s.TrioScore = {0, 181.75f};
    // The Umaren sort lines take the ascending PairBetsAsc texts with PairScore in rank order,
    // while the sanrentan line takes TrioBets as ranked, here 020103.
    EXPECT_EQ(UmarenSortBytes(s, "202412070611"),
              "\"202412070611\",\"Umaren\",\"0102\",121.75\r\n"
              "\"202412070611\",\"Umaren\",\"0203\",121.25\r\n"
              "\"202412070611\",\"Umaren\",\"0103\",120.5\r\n");
    EXPECT_EQ(SanrentanSortBytes(s, "202412070611"), "\"202412070611\",\"sanrentan\",\"020103\",181.75\r\n");
    EXPECT_EQ(UmarenBetBytes(s, "202412070611"), golden("umaren_nakayama11.csv"));
    EXPECT_EQ(WideBetBytes(s, "202412070611"), golden("wide_nakayama11.csv"));
    EXPECT_EQ(UmatanBetBytes(s, "202412070611"), golden("umatan_nakayama11.csv"));
    EXPECT_EQ(SanrenpukuBetBytes(s, "202412070611"), golden("sanrenpuku_nakayama11.csv"));
    EXPECT_EQ(SanrentanBetBytes(s, "202412070611"), golden("sanrentan_nakayama11.csv"));
    EXPECT_EQ(std::make_tuple(s.CurIndex, s.CurSubIndex, s.EntryIndex), std::make_tuple(7, 8, 9));
}

TEST(RaceFiles, BetImportLineCutsTheRaceIdAsMidDoes) {
    // The RaceID is cut into 8 date, 2 course and 2 race characters, followed by the kind, the bet
    // and 100. A short ID leaves the missing fields empty, so 2024120706 has no race field and
    // 20241 fills only the date.
    EXPECT_EQ(BetImportLine("202412070611", "04", "01-02"), "20241207,06,11,04,01-02,100");
    EXPECT_EQ(BetImportLine("2024120706", "08", "01-02-03"), "20241207,06,,08,01-02-03,100");
    EXPECT_EQ(BetImportLine("20241", "05", ""), "20241,,,05,,100");
}
