// Items 11 to 20: one table of cases per item, the last record classified.
#include "common/errors.h"
#include "item_fixture.h"
#include "model/package_files.h"

#include <QDate>
#include <gtest/gtest.h>
#include <cmath>

using namespace rw::model;
using rwtest::expectCodes;
using rwtest::exRecord;
using rwtest::Fields;
using rwtest::Horse;
using rwtest::statsRecord;

namespace {

// Splits a date into the year field and the MMdd field; for example, 2024-01-06 gives "2024" and
// "0106".
Fields raceDate(const QDate& d) {
    return {{ex::RaceYear, QByteArray::number(d.year())}, {ex::RaceMonthDay, d.toString("MMdd").toLatin1()}};
}

// A run `months` × 30 days after a birth on 2020-01-01.
Fields ageRun(int months, const char* sex, const char* track) {
    // For example, 24 months is 720 days, which from the leap year 2020 lands on 2021-12-21.
    Fields f = raceDate(QDate(2020, 1, 1).addDays(30 * months));
    f += {{ex::BirthYear, "2020"},
          {ex::BirthMonth, "01"},
          {ex::BirthDay, "01"},
          {ex::SexCode, sex},
          {ex::TrackCode, track}};
    return f;
}

// Records raced on the given days after 2024-01-06 (a Saturday), oldest first.
QList<Fields> racedOn(std::initializer_list<int> days) {
    QList<Fields> runs;
    // Offsets are in days from 2024-01-06, so racedOn({0, 14}) gives 2024-01-06 and 2024-01-20.
    // The last offset is the record classified.
    for (int d : days) runs.append(raceDate(QDate(2024, 1, 6).addDays(d)));
    return runs;
}

}  // namespace

TEST(ItemsElevenToTwenty, BodyWeight) {
    // Each case has a single record carrying only the body weight field.
    auto run = [](const char* b) { return QList<Fields>{{{ex::BodyWeight, b}}}; };
    // The case names pair a weight with an intermediate value (416 → 52, 480 → 60, 568 → 71). The
    // codes stay within 50 to 70, with 51 becoming 50 and 71 becoming 70. A weight of 000 or
    // blanks also gives 50.
    expectCodes(11, {
                        {"415 kg: 51 gives 50", run("415"), "50"},
                        {"416 kg: 52", run("416"), "52"},
                        {"480 kg: 60", run("480"), "60"},
                        {"568 kg: 71 gives 70", run("568"), "70"},
                        {"no body weight: 50", run("000"), "50"},
                        {"blank body weight: 50", run("   "), "50"},
                    });
    Horse h;
    h.runs = {exRecord({{ex::BodyWeight, "4x0"}})};
    // A weight containing a non-digit is not read leniently; it must raise StepFailure.
    EXPECT_THROW(h.code(11), rw::StepFailure);
}

TEST(ItemsElevenToTwenty, AgeInMonths) {
    // In these cases the first digit follows the sex code (1, 2, 3), while a blank sex code gives
    // 349. Geldings give 334 at 26, 30 and 34 months. Jump tracks 54 and 30 give 140 or 340
    // whatever the age, while dirt 29 is treated like the flat. A blank birth date, or the
    // impossible race day 0230, gives an empty code.
    expectCodes(
        12,
        {
            {"male of 24 months on the flat", {ageRun(24, "1", "11")}, "127"},
            {"male of 50 months", {ageRun(50, "1", "24")}, "145"},
            {"42 months", {ageRun(42, "1", "11")}, "142"},
            {"43 months fold", {ageRun(43, "1", "11")}, "143"},
            {"beyond 90 months", {ageRun(120, "1", "11")}, "159"},
            {"dirt 29 is flat", {ageRun(24, "1", "29")}, "127"},
            {"a mare", {ageRun(30, "2", "11")}, "230"},
            {"a gelding of 30 months gives 334", {ageRun(30, "3", "11")}, "334"},
            {"a gelding of 26 months", {ageRun(26, "3", "11")}, "334"},
            {"a gelding of 34 months", {ageRun(34, "3", "11")}, "334"},
            {"a jump runner of 30 months", {ageRun(30, "1", "54")}, "140"},
            {"a jump gelding of 30 months", {ageRun(30, "3", "54")}, "340"},
            {"track 30 counts as jump", {ageRun(30, "1", "30")}, "140"},
            {"blank sex code", {ageRun(60, " ", "11")}, "349"},
            {"no birth date: blanks", {{{ex::BirthYear, "    "}, {ex::BirthMonth, "  "}, {ex::BirthDay, "  "}}}, ""},
            {"not a date: blanks", {{{ex::RaceMonthDay, "0230"}}}, ""},
        });
    Horse h;
    // The track code "x1" is not a number, so the age item must raise instead of treating it as
    // flat.
    h.runs = {exRecord(ageRun(30, "1", "x1"))};
    EXPECT_THROW(h.code(12), rw::StepFailure) << "track read strictly";
}

TEST(ItemsElevenToTwenty, SireAmount) {
    auto setup = [](Horse& h) {
        using S = SireStatsRecord;
        // Four sires whose third-place amounts are 1000, 31622777, zero and a negative value.
        h.addStats(kSireStatsFile, statsRecord(S::kLength, "1110012345", {{S::ThirdAmount, "000001000"}}));
        h.addStats(kSireStatsFile, statsRecord(S::kLength, "1110000002", {{S::ThirdAmount, "031622777"}}));
        h.addStats(kSireStatsFile, statsRecord(S::kLength, "1110000003", {{S::ThirdAmount, "000000000"}}));
        h.addStats(kSireStatsFile, statsRecord(S::kLength, "1110000004", {{S::ThirdAmount, "-00000005"}}));
    };
    auto run = [](const char* sire, const char* track = "11") {
        return QList<Fields>{{{ex::SireNo, sire}, {ex::TrackCode, track}}};
    };
    // The codes match ten times the base-10 logarithm of the amount: 1000 gives 30, and 31622777
    // (about 10^7.5) gives 75 with no upper cap. The track code does not matter. A zero amount, an
    // unknown sire, or a zero or blank sire number gives "00".
    expectCodes(13,
                {
                    {"1000", run("1110012345"), "30"},
                    {"any surface", run("1110012345", "54"), "30"},
                    {"no limit", run("1110000002"), "75"},
                    {"an amount of 0", run("1110000003"), "00"},
                    {"not in the file", run("1119999999"), "00"},
                    {"zeros", run("0000000000"), "00"},
                    {"blanks", run("          "), "00"},
                },
                setup);
    Horse h;
    setup(h);
    h.runs = {exRecord({{ex::SireNo, "1110000004"}})};
    EXPECT_THROW(h.code(13), rw::StepFailure) << "no logarithm of a negative amount";
}

TEST(ItemsElevenToTwenty, RaceInterval) {
    // The last two records are 7 days apart, and the one before rested 210 days.
    // sameCourseAfter30Weeks sets no course code, so every record shares the blank course.
    QList<Fields> sameCourseAfter30Weeks = racedOn({0, 14, 14 + 210, 14 + 217});
    QList<Fields> scratchedBefore = racedOn({0, 70, 77, 84});
    // scratchedBefore marks the record before the last as abnormal, and otherCourse gives that
    // same record course 06. badDate gives the first record month 13, day 32.
    scratchedBefore[2] += {{ex::AbnormalityCode, "1"}};
    QList<Fields> otherCourse = racedOn({0, 420, 455, 476});
    otherCourse[2] += {{ex::CourseCode, "06"}};
    QList<Fields> badDate = racedOn({0, 7});
    badDate[0] += {{ex::RaceMonthDay, "1332"}};
    // The case names show the rounding: 10 days is 10/7 ≈ 1.4, one week, and 11 days is about 1.6,
    // two weeks. From 26 weeks the gap falls into bands: 27 to 51 weeks read as 27, 52 to 78 as
    // 52, and 79 as 78. Any unreadable date in the records blanks the code.
    expectCodes(14, {
                        {"debut", racedOn({0}), "21020"},
                        {"second record, two weeks", racedOn({0, 14}), "21020"},
                        {"second record, ten days round to one week", racedOn({0, 10}), "21010"},
                        {"second record, eleven days round to two", racedOn({0, 11}), "21020"},
                        {"five weeks", racedOn({0, 35}), "21050"},
                        {"26 weeks", racedOn({0, 182}), "21260"},
                        {"27 weeks", racedOn({0, 189}), "21270"},
                        {"51 weeks", racedOn({0, 357}), "21270"},
                        {"52 weeks", racedOn({0, 364}), "21520"},
                        {"78 weeks give 52", racedOn({0, 546}), "21520"},
                        {"79 weeks give 78", racedOn({0, 553}), "21780"},
                        {"third record: quick return after a long rest", racedOn({0, 210, 217}), "21280"},
                        {"one week at the same course after 30 weeks", sameCourseAfter30Weeks, "11280"},
                        {"quick return after 60 weeks", racedOn({0, 14, 14 + 420, 14 + 434}), "11310"},
                        {"previous rest of 5 weeks, the one before 60", otherCourse, "21390"},
                        {"records cur-2 and cur-3 as numbered", scratchedBefore, "11020"},
                        {"a date that is not one: blanks", badDate, ""},
                    });
}

TEST(ItemsElevenToTwenty, PreviousOdds) {
    // Builds two records, the previous run with the given odds and an empty current one. A single
    // empty record is a debut.
    auto prev = [](const char* odds) { return QList<Fields>{{{ex::WinOdds, odds}}, {}}; };
    // The codes match 10 plus ten times the logarithm of the odds, cut down: 12.3 gives 20 and
    // 999.9 gives 39. Zero, blank, signed or garbled odds all give 10 rather than an error.
    expectCodes(15, {
                        {"debut", {{}}, "10"},
                        {"odds of 1.0", prev("0010"), "10"},
                        {"odds of 12.3", prev("0123"), "20"},
                        {"odds of 999.9", prev("9999"), "39"},
                        {"no odds", prev("0000"), "10"},
                        {"blank odds", prev("    "), "10"},
                        {"odds without a logarithm", prev("--10"), "10"},
                        {"garbled odds read leniently", prev("012x"), "10"},
                        {"a scratched previous run is passed over",
                         {{{ex::WinOdds, "0123"}}, {{ex::WinOdds, "0010"}, {ex::AbnormalityCode, "1"}}, {}},
                         "20"},
                    });
}

TEST(ItemsElevenToTwenty, SireGoingRate) {
    auto setup = [](Horse& h) {
        using S = SireStatsRecord;
        // One sire has rates for turf goings 1, 2 and 4, dirt going 3 and jump going 1; a second
        // record is keyed by ten blanks.
        h.addStats(kSireStatsFile, statsRecord(S::kLength, "1110012345",
                                               {{S::TurfGoingRates(1), "012000"},
                                                {S::TurfGoingRates(2), "004000"},
                                                {S::TurfGoingRates(4), "040000"},
                                                {S::DirtGoingRates(3), "008000"},
                                                {S::JumpGoingRates(1), "016000"}}));
        h.addStats(kSireStatsFile, statsRecord(S::kLength, "          ", {{S::TurfGoingRates(1), "020000"}}));
    };
    auto run = [](const char* sire, const char* track, const char* turf, const char* dirt = "0") {
        return QList<Fields>{
            {{ex::SireNo, sire}, {ex::TrackCode, track}, {ex::TurfGoingCode, turf}, {ex::DirtGoingCode, dirt}}};
    };
    // Tracks up to 22 use the turf going with 0 counted as 1, tracks 23 to 49 the dirt going, and
    // jump track 54 the turf going again. A blank going or going 5 gives 10. A sire of zeros is
    // not found, but blanks match the blank-keyed record and give 15.
    expectCodes(16,
                {
                    {"turf, going 1", run("1110012345", "11", "1"), "13"},
                    {"turf, going 0 as 1", run("1110012345", "22", "0"), "13"},
                    {"turf, going 2", run("1110012345", "11", "2"), "21"},
                    {"turf, going 3 blank rate", run("1110012345", "11", "3"), "30"},
                    {"turf, going 4", run("1110012345", "11", "4"), "410"},
                    {"dirt 23-49 takes the dirt going", run("1110012345", "49", "1", "3"), "32"},
                    {"jump takes the turf going", run("1110012345", "54", "1", "3"), "14"},
                    {"blank going", run("1110012345", "11", " "), "10"},
                    {"going 5", run("1110012345", "11", "5"), "10"},
                    {"zeros", run("0000000000", "11", "1"), "10"},
                    {"blanks are searched", run("          ", "11", "1"), "15"},
                    {"not in the file", run("1119999999", "11", "1"), "10"},
                },
                setup);
}

TEST(ItemsElevenToTwenty, JockeyAge) {
    auto run = [](const char* birth, const char* apprentice = "0") {
        // The race year is fixed at 2024, so the age is 2024 minus the birth year. The apprentice
        // code becomes the last digit, as 0281 and 0203 show.
        return QList<Fields>{{{ex::RaceYear, "2024"}, {ex::JockeyBirthYear, birth}, {ex::ApprenticeCode, apprentice}}};
    };
    // Ages 21 to 25 give 0230, 26 to 30 give 0280, 31 to 40 give 0380, and from 41 the code is
    // 0430. A one-digit age compares as text: "5" sorts after "40" and "4" before it. Ages of a
    // hundred or more give 0200.
    expectCodes(18, {
                        {"45 years", run("1979"), "0430"},
                        {"no birth year", run("    ", "3"), "0203"},
                        {"20", run("2004"), "0200"},
                        {"21", run("2003"), "0230"},
                        {"25", run("1999"), "0230"},
                        {"26", run("1998", "1"), "0281"},
                        {"30", run("1994"), "0280"},
                        {"31", run("1993"), "0330"},
                        {"36", run("1988"), "0380"},
                        {"40", run("1984"), "0380"},
                        {"41", run("1983"), "0430"},
                        {"an age text of one digit compares as text: 5", run("2119"), "0430"},
                        {"an age text of one digit compares as text: 4", run("2120"), "0380"},
                        {"a hundred and five years: 05", run("2019"), "0200"},
                        {"a hundred years", run("1924"), "0200"},
                    });
    // "19x5" must raise, while "  85" is read as 85 despite the leading blanks.
    for (const char* bad : {"19x5", "  85"}) {
        Horse h;
        h.runs = {exRecord({{ex::JockeyBirthYear, bad}})};
        if (QByteArray(bad) == "  85") {
            EXPECT_EQ(h.code(18), "0380");  // 2024 + 100 - 85 = 2039
        } else {
            EXPECT_THROW(h.code(18), rw::StepFailure);
        }
    }
}

TEST(ItemsElevenToTwenty, TrainerPlaceRate) {
    auto setup = [](Horse& h) {
        using P = PeopleStatsRecord;
        // Trainer 01055 has different turf, dirt and other place rates, so the track decides which
        // one is used. Trainer 01056 has only a turf rate.
        h.addStats(
            kTrainerStatsFile,
            statsRecord(P::kLength, "01055",
                        {{P::TurfPlaceRate, "012000"}, {P::DirtPlaceRate, "039999"}, {P::OtherPlaceRate, "044000"}}));
        h.addStats(kTrainerStatsFile, statsRecord(P::kLength, "01056", {{P::TurfPlaceRate, "040000"}}));
    };
    auto run = [](const char* trainer, const char* track) {
        return QList<Fields>{{{ex::TrainerCode, trainer}, {ex::TrackCode, track}}};
    };
    // Track 11 uses the turf rate, 49 the dirt rate, and 50 the other rate. A result of 111 is cut
    // to 110, and band 10 also gives 110. An unknown, zero or blank trainer gives 10.
    expectCodes(19,
                {
                    {"turf", run("01055", "11"), "13"},
                    {"dirt up to 49", run("01055", "49"), "19"},
                    {"other from 50, 111 gives 110", run("01055", "50"), "110"},
                    {"band 10 stays 110", run("01056", "11"), "110"},
                    {"not in the file", run("09999", "11"), "10"},
                    {"zeros", run("00000", "11"), "10"},
                    {"blanks", run("     ", "11"), "10"},
                },
                setup);
}

TEST(ItemsElevenToTwenty, SireEarningsPerRun) {
    auto setup = [](Horse& h) {
        using S = SireStatsRecord;
        // Fills flat and jump starts and earnings for one sire key, with jump values zero unless
        // given.
        auto sire = [&](const char* key, const char* n, const char* a, const char* jn = "000000",
                        const char* ja = "000000000") {
            h.addStats(
                kSireStatsFile,
                statsRecord(S::kLength, key,
                            {{S::FlatStarts, n}, {S::FlatEarnings, a}, {S::JumpStarts, jn}, {S::JumpEarnings, ja}}));
        };
        // 10 × 10^3.2 is about 15848.93, rounded to 15849 and zero-padded to 9 digits. Over 10
        // starts that is 1584.9 per run, a logarithm just above 3.2, so the code is 32 rather than
        // 31.
        sire("1110000001", "000010", QByteArray::number(std::llround(10 * std::pow(10.0, 3.2))).rightJustified(9, '0'));
        sire("1110000002", "000010", "000000316", "000001", "000100000");
        sire("1110000003", "000000", "000001000");
        sire("1110000004", "000010", "000000000");
        sire("1110000005", "000002", "000000001");
        sire("1110000006", "000001", "001000000");
        sire("1110000007", "000001", "-00000010");
    };
    auto run = [](const char* sire, const char* track = "11") {
        return QList<Fields>{{{ex::SireNo, sire}, {ex::TrackCode, track}}};
    };
    // Tracks up to 29 use flat figures and from 30 jump figures. For sire 2 that is 316 / 10 →
    // band 15 → 25, and 100000 / 1 → band 50 → 46. Sire 6 reaches band 60, also 46. For sire 5, 1
    // / 2 = 0.5 gives about -3.01, kept as -4. Zero starts, zero earnings or an unknown, zero or
    // blank sire gives 0.
    expectCodes(20,
                {
                    {"10^3.2 per run", run("1110000001"), "32"},
                    {"band 15 gives 25", run("1110000002"), "25"},
                    {"flat up to 29", run("1110000002", "29"), "25"},
                    {"jump from 30: band 50 gives 46", run("1110000002", "30"), "46"},
                    {"no starts", run("1110000003"), "0"},
                    {"no earnings", run("1110000004"), "0"},
                    {"below 1 per run: negative band kept", run("1110000005"), "-4"},
                    {"band 60 gives 46", run("1110000006"), "46"},
                    {"not in the file", run("1119999999"), "0"},
                    {"zeros", run("0000000000"), "0"},
                    {"blanks", run("          "), "0"},
                },
                setup);
    Horse h;
    setup(h);
    // Sire 7's earnings of -10 must raise StepFailure rather than produce a code.
    h.runs = {exRecord({{ex::SireNo, "1110000007"}})};
    EXPECT_THROW(h.code(20), rw::StepFailure) << "negative earnings have no logarithm";
}
