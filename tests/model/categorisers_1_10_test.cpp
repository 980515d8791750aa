// Items 1 to 10: one table of cases per item, the last record classified.
#include "common/errors.h"
#include "item_fixture.h"
#include "model/package_files.h"

#include <gtest/gtest.h>

using namespace rw::model;
using rwtest::expectCodes;
using rwtest::exRecord;
using rwtest::Fields;
using rwtest::FieldValue;
using rwtest::Horse;
using rwtest::statsRecord;

// Checks the whole 30-entry kCategorisers table, not just items 1 to 10. Entry k-1 must carry
// number k, so indexing by item number minus one finds the right categoriser. The names at both
// ends pin the first and last entries.
TEST(ItemsOneToTen, TableIsInItemOrder) {
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(kCategorisers[size_t(k - 1)].number, k);
    EXPECT_STREQ(kCategorisers[0].name, "CategoriseRaceYear");
    EXPECT_STREQ(kCategorisers[29].name, "CategoriseHorseEarningsPerRun");
}

// The year field comes back unchanged as the code, here "2019".
TEST(ItemsOneToTen, RaceYear) { expectCodes(1, {{"year as text", {{{ex::RaceYear, "2019"}}}, "2019"}}); }

TEST(ItemsOneToTen, CourseDraw) {
    // Builds the single classified record with frame "4" and horse number "07" fixed, so only
    // course, weekday and track vary between cases.
    auto run = [](const char* course, const char* weekday, const char* track) {
        return QList<Fields>{{{ex::CourseCode, course},
                              {ex::WeekdayCode, weekday},
                              {ex::TrackCode, track},
                              {ex::FrameNo, "4"},
                              {ex::HorseNo, "07"}}};
    };
    // Each expected code is built from pieces of the inputs. Tracks 10 and 11 give course digit,
    // weekday flag, then horse number or frame, then the track: "05", "1", "10" gives 5+1+07+10 =
    // "510710". Tracks 17 and 18, and the rewrites of 21 to 17 and 22 to 18, follow the same shape
    // with the frame. Dirt gives course, flag and frame only. Course 10 gives "A"; courses outside
    // 01 to 10, 00 included, give "B". Jump, track 19 and any garbled or blank track put the track
    // before the flag. Any weekday but 1 gives flag 2.
    expectCodes(2, {
                       {"track 10 takes the horse number", run("05", "1", "10"), "510710"},
                       {"track 11 takes the frame", run("05", "2", "11"), "52411"},
                       {"track 17", run("10", "1", "17"), "A1417"},
                       {"track 18", run("03", "1", "18"), "31418"},
                       {"track 21 writes 17", run("09", "1", "21"), "91417"},
                       {"track 22 writes 18", run("01", "1", "22"), "11418"},
                       {"dirt: three characters", run("05", "1", "24"), "514"},
                       {"a course outside 01-10", run("11", "1", "24"), "B14"},
                       {"course 00", run("00", "2", "29"), "B24"},
                       {"jump: track before the day flag", run("05", "1", "54"), "5541"},
                       {"track 19: any other", run("05", "1", "19"), "5191"},
                       {"weekday 3 gives 2", run("05", "3", "24"), "524"},
                       {"blank weekday gives 2", run("05", " ", "24"), "524"},
                       {"garbled weekday gives 2", run("05", "x", "11"), "52411"},
                       {"garbled track: any other", run("05", "1", "1a"), "51a1"},
                       {"blank track: any other", run("05", "1", "  "), "5  1"},
                   });
}

TEST(ItemsOneToTen, PreviousRunClass) {
    // The previous run: grade B on turf track 11 at 1600 m, used as the record before the
    // classified one in the cases that list it first.
    const Fields prev{{ex::GradeCode, "B"}, {ex::TrackCode, "11"}, {ex::Distance, "1600"}};
    // The code is grade, track class, then distance change. Turf (track 00 too) gives 1, dirt 23
    // and 24 give 2, anything else gives 3, and data kind A or B replaces that digit. The last
    // character is D for the same distance text, 2 for longer and 1 for shorter. A debut gives the
    // fourth condition code plus "01", or "02" beyond 5000 m. With three records, a scratched
    // middle one sends the read to the first ("B12": 1800 m against 1600 m). With four, only the
    // record just before is checked, so a scratched one two back is still read.
    expectCodes(3, {
                       {"debut: youngest condition, 0, 1", {{{ex::ConditionCodes(4), "703"}}}, "70301"},
                       {"debut beyond 5000 m", {{{ex::ConditionCodes(4), "701"}, {ex::Distance, "5200"}}}, "70102"},
                       {"same distance text", {prev, {}}, "B1D"},
                       {"blank grade stays", {{{ex::GradeCode, " "}}, {}}, " 1D"},
                       {"longer now", {prev, {{ex::Distance, "2000"}}}, "B12"},
                       {"shorter now", {prev, {{ex::Distance, "1200"}}}, "B11"},
                       {"dirt 23", {{{ex::TrackCode, "23"}}, {}}, "A2D"},
                       {"dirt 24", {{{ex::TrackCode, "24"}}, {}}, "A2D"},
                       {"dirt 25 is other", {{{ex::TrackCode, "25"}}, {}}, "A3D"},
                       {"jump is other", {{{ex::TrackCode, "54"}}, {}}, "A3D"},
                       {"track 00 is turf", {{{ex::TrackCode, "00"}}, {}}, "A1D"},
                       {"local run: data kind A", {{{ex::DataKind, "A"}, {ex::TrackCode, "24"}}, {}}, "AAD"},
                       {"overseas run: data kind B", {{{ex::DataKind, "B"}}, {}}, "ABD"},
                       {"record 2 reads record 1 whatever its abnormality", {{{ex::AbnormalityCode, "1"}}, {}}, "A1D"},
                       {"scratched previous run: the one before",
                        {prev, {{ex::GradeCode, "C"}, {ex::AbnormalityCode, "1"}}, {{ex::Distance, "1800"}}},
                        "B12"},
                       {"only record cur-1 is examined",
                        {prev, {{ex::AbnormalityCode, "1"}}, {{ex::AbnormalityCode, "1"}, {ex::GradeCode, "C"}}, {}},
                        "A1D"},
                   });
}

// Like item 1, the carried weight text is copied unchanged.
TEST(ItemsOneToTen, CarriedWeight) { expectCodes(4, {{"as text", {{{ex::CarriedWeight, "545"}}}, "545"}}); }

TEST(ItemsOneToTen, PrizeSum) {
    // Each call lists the earlier runs' prizes, followed by the classified run.
    auto prizes = [](std::initializer_list<const char*> earlier) {
        QList<Fields> runs;
        for (const char* p : earlier) runs.append({{ex::PrizeMoney, p}});
        runs.append({{ex::PrizeMoney, "99999999"}});  // the current run never counts
        return runs;
    };
    // The expected codes fit the whole part of ten times the base-10 logarithm of the earlier
    // runs' sum, held at 66. A sum of 400+600 = 1000 gives 30, 2 gives 3, and 4000000 gives 66. A
    // sum of 0 or 1, and a debut with no earlier run, give "00". Garbled or blank prizes add 0,
    // and scratched runs still add.
    expectCodes(5,
                {
                    {"debut", {{}}, "00"},
                    {"nothing won", prizes({"00000000", "00000000"}), "00"},
                    {"a sum of 1", prizes({"00000001"}), "00"},
                    {"a sum of 2", prizes({"00000002"}), "3"},
                    {"a sum of 1000", prizes({"00000400", "00000600"}), "30"},
                    {"band 66", prizes({"04000000"}), "66"},
                    {"above 66", prizes({"10000000"}), "66"},
                    {"a garbled prize counts 0", prizes({"0000x000", "00000002"}), "3"},
                    {"a blank prize counts 0", prizes({"        ", "00000002"}), "3"},
                    {"every earlier run counts, scratched or not",
                     {{{ex::PrizeMoney, "00000500"}}, {{ex::PrizeMoney, "00000500"}, {ex::AbnormalityCode, "1"}}, {}},
                     "30"},
                });
    Horse h;
    // Built by hand rather than through expectCodes so the throw can be checked. The one earlier
    // run has a negative prize, making the sum -100.
    h.runs = {exRecord({{ex::PrizeMoney, "-0000100"}}), exRecord()};
    EXPECT_THROW(h.code(5), rw::StepFailure) << "no logarithm of a negative sum";
}

TEST(ItemsOneToTen, RaceSymbol) {
    auto run = [](const char* symbol, const char* track) {
        return QList<Fields>{{{ex::RaceSymbolCode, symbol}, {ex::TrackCode, track}}};
    };
    // The code is the symbol's first two characters, except that N23 or N21 on dirt 23 or 24
    // becomes N0. Dirt 25, turf and a garbled track keep N2.
    expectCodes(6, {
                       {"first two characters", run("A01", "11"), "A0"},
                       {"N2 on dirt 23", run("N23", "23"), "N0"},
                       {"N2 on dirt 24", run("N21", "24"), "N0"},
                       {"N2 on dirt 25 stays", run("N23", "25"), "N2"},
                       {"N2 on turf stays", run("N23", "11"), "N2"},
                       {"garbled track", run("N23", "2x"), "N2"},
                   });
}

TEST(ItemsOneToTen, JockeyPlaceRate) {
    // Three jockey records keyed by five-digit code: 01126 with turf, blank-padded dirt and other
    // rates; 01200 with a high turf rate; and 01300 with a blank turf rate.
    auto setup = [](Horse& h) {
        using P = PeopleStatsRecord;
        h.addStats(
            kJockeyStatsFile,
            statsRecord(P::kLength, "01126",
                        {{P::TurfPlaceRate, "012000"}, {P::DirtPlaceRate, "  8000"}, {P::OtherPlaceRate, "000000"}}));
        h.addStats(kJockeyStatsFile, statsRecord(P::kLength, "01200", {{P::TurfPlaceRate, "040000"}}));
        h.addStats(kJockeyStatsFile, statsRecord(P::kLength, "01300", {{P::TurfPlaceRate, "      "}}));
    };
    auto run = [](const char* jockey, const char* track) {
        return QList<Fields>{{{ex::JockeyCode, jockey}, {ex::TrackCode, track}}};
    };
    // Codes are "1" followed by one band digit. The rate used follows the track: up to 22 turf, 23
    // to 29 dirt, and 30 and above or garbled other. Band 10 is held at 9 ("19"), and a blank rate
    // reads as 0 ("10"). A code of zeros, a blank code and a code missing from the file all give
    // "11", not the zero-rate "10".
    expectCodes(7,
                {
                    {"turf rate", run("01126", "11"), "13"},
                    {"turf up to 22", run("01126", "22"), "13"},
                    {"dirt 23-29", run("01126", "29"), "12"},
                    {"other from 30", run("01126", "30"), "10"},
                    {"jump", run("01126", "54"), "10"},
                    {"garbled track: other rate", run("01126", "2x"), "10"},
                    {"band 10 folds to 19", run("01200", "11"), "19"},
                    {"blank rate reads 0", run("01300", "11"), "10"},
                    {"code 00000", run("00000", "11"), "11"},
                    {"blank code", run("     ", "11"), "11"},
                    {"not in the file", run("09999", "11"), "11"},
                },
                setup);
}

TEST(ItemsOneToTen, HorsePlaceRate) {
    auto setup = [](Horse& h) {
        using S = HorseStatsRecord;
        // Horse extract records keyed by ten-digit registration number, each holding a flat and a
        // jump place rate.
        h.addStats(kHorseExtractFile,
                   statsRecord(S::kLength, "2020101234", {{S::FlatPlaceRate, "041000"}, {S::JumpPlaceRate, "008000"}}));
        h.addStats(kHorseExtractFile, statsRecord(S::kLength, "2020100001", {{S::FlatPlaceRate, "003999"}}));
    };
    auto run = [](const char* horse, const char* track) {
        return QList<Fields>{{{ex::RegistrationNo, horse}, {ex::TrackCode, track}}};
    };
    // Unlike item 7 there is no leading "1": band 10 is written "10" and band 0 is written "0".
    // Tracks up to 49 use the flat rate; 50 and above, or a garbled track, use the jump rate. A
    // horse missing from the extract, a number of zeros and a blank number all give "10", the same
    // text as band 10.
    expectCodes(8,
                {
                    {"flat band 10, no prefix", run("2020101234", "11"), "10"},
                    {"flat up to 49", run("2020101234", "49"), "10"},
                    {"jump from 50", run("2020101234", "50"), "2"},
                    {"garbled track: jump rate", run("2020101234", "5x"), "2"},
                    {"band 0", run("2020100001", "24"), "0"},
                    {"not in the extract", run("2020109999", "11"), "10"},
                    {"number of zeros", run("0000000000", "11"), "10"},
                    {"blank number", run("          ", "11"), "10"},
                },
                setup);
}

TEST(ItemsOneToTen, RunCount) {
    // n empty records, the last being the classified run.
    auto runs = [](int n) { return QList<Fields>(n, Fields{}); };
    // Three digits: the number of earlier runs with a floor of 1, so runs 1 and 2 both give 001.
    // The cap of 060 is first reached at record 61.
    expectCodes(9, {
                       {"debut", runs(1), "001"},
                       {"second run shares 001", runs(2), "001"},
                       {"third", runs(3), "002"},
                       {"record 60", runs(60), "059"},
                       {"record 61", runs(61), "060"},
                       {"record 100", runs(100), "060"},
                   });
}

TEST(ItemsOneToTen, WeightRatio) {
    auto run = [](const char* carried, const char* body, const char* sex) {
        return QList<Fields>{{{ex::CarriedWeight, carried}, {ex::BodyWeight, body}, {ex::SexCode, sex}}};
    };
    // Results stay between 096 and 114, and an odd result drops to the even one below (107 gives
    // 106). A mare (sex 2) adds 200 unless the result is exactly 100; a gelding (sex 3) adds
    // nothing. A zero body weight, zero weights or a garbled weight give 100 whatever the sex.
    expectCodes(10, {
                        {"57 kg on 480 kg: 106", run("570", "480", "1"), "106"},
                        {"made even: 107 gives 106", run("540", "450", "1"), "106"},
                        {"a mare adds 200", run("570", "480", "2"), "306"},
                        {"a gelding adds nothing", run("570", "480", "3"), "106"},
                        {"limited to 114", run("570", "300", "1"), "114"},
                        {"limited to 96", run("500", "999", "1"), "096"},
                        {"a mare at 100 gives 100", run("500", "450", "2"), "100"},
                        {"no body weight: 100", run("570", "000", "1"), "100"},
                        {"no weights, a mare: 100", run("000", "000", "2"), "100"},
                        {"garbled weight: ratio 100", run("5x0", "480", "1"), "100"},
                        {"garbled body weight, a mare: 100", run("570", "4 0", "2"), "100"},
                    });
}
