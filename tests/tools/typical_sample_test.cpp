// The synthetic week generator on its typical week, a JRA weekend of two
// race days: every record parses to its published length and re-images
// byte for byte, the week holds together, and Monday's week is Friday's
// plus the official results. End to end: generating the week takes long.
#include "sample/generator.h"
#include "support/driver.h"
#include "support/test_support.h"
#include "tools/sample_week_check.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

#include <set>

using namespace rw;
using namespace rw::jv;
using namespace sampletest;
using rw::sample::Scale;
using rw::sample::Scenario;
using rwtest::splitRecords;

TEST(SampleTypical, FridayWeekParsesAndHoldsTogether) {
    const Generated& g = generated(Scale::Typical, Scenario::Friday);
    Problems bad;
    checkRecordsReimage(g, bad);
    const WeekCheck w = checkWeek(g, Scenario::Friday, bad);
    EXPECT_TRUE(bad.list.empty()) << bad.text();
    EXPECT_EQ(w.races, 72);
    EXPECT_EQ(w.awayKinds, (std::set<char>{'A', 'B'}));
    EXPECT_TRUE(w.scratchedDebut);
    EXPECT_TRUE(w.scratchedTwice);
    EXPECT_TRUE(w.deadHeat);  // in the past and in the flash results
    EXPECT_TRUE(w.cancelled);
    EXPECT_TRUE(w.retiredHorse);
    EXPECT_TRUE(w.tenDigitMoney);
    EXPECT_EQ(g.summary.raceDates, (QList<QByteArray>{"20241207", "20241208"}));
    EXPECT_GT(g.summary.horses.size(), 1200);
    EXPECT_GT(g.summary.counts.at(QStringLiteral("OPTION1N/KYOSOBA.dat")), 90000);
}

TEST(SampleTypical, ThreeSmallFieldsOfFiveSixAndSevenRunners) {
    const Generated& g = generated(Scale::Typical, Scenario::Friday);
    QList<int> small;
    for (const sample::WeekRace& r : g.summary.weekRaces)
        if (r.runners < 8) small.append(r.runners);
    EXPECT_EQ(small, (QList<int>{5, 6, 7}));
    EXPECT_EQ(g.summary.weekRaces.size(), 72);
}

TEST(SampleTypical, MondayWeekIsFridayWeekPlusResultsThatFollowTheRace) {
    const Generated& g = generated(Scale::Typical, Scenario::Monday);
    Problems bad;
    checkRecordsReimage(g, bad);
    const WeekCheck w = checkWeek(g, Scenario::Monday, bad);
    EXPECT_TRUE(bad.list.empty()) << bad.text();
    EXPECT_TRUE(w.deadHeat);
    EXPECT_TRUE(w.cancelled);
    // The week's dead heat: both runners share second place and both
    // quinellas are paid.
    const auto races = racesOf(deliver(g, {QStringLiteral("RACE")}));
    int deadHeats = 0;
    for (const sample::WeekRace& r : g.summary.weekRaces) {
        if (!r.deadHeat) continue;
        ++deadHeats;
        const RaceData& rd = races.at({r.raceKey16, '7'});
        int second = 0;
        for (const QByteArray& s : rd.se)
            second += num(s, se::ConfirmedPosition) == 2 && item(s, se::DeadHeatKind) == "1";
        EXPECT_EQ(second, 2);
        EXPECT_EQ(payoutsOf(rd.hr)["quinella"].size(), 2u);
    }
    EXPECT_EQ(deadHeats, 1);

    // A second generation of the same seed: everything Friday wrote, Monday
    // wrote identically but the cancelled race's final entries, now of data
    // kind "9"; Monday adds only the official results.
    const auto fri = filesOf(generated(Scale::Typical, Scenario::Friday));
    const auto mon = filesOf(g);
    QByteArray cancelled;
    int cancelledRunners = 0;
    for (const sample::WeekRace& r : g.summary.weekRaces)
        if (r.cancelled) cancelled = r.raceKey16, cancelledRunners = r.runners;
    ASSERT_FALSE(cancelled.isEmpty());
    int known = 0;
    for (const auto& [name, bytes] : fri) {
        ASSERT_TRUE(mon.count(name)) << name.toStdString();
        if (!name.startsWith(QLatin1String("JVDATA/RACE/20241206-"))) {
            EXPECT_TRUE(mon.at(name) == bytes) << name.toStdString();
            continue;
        }
        const QList<QByteArray> before = splitRecords(bytes), after = splitRecords(mon.at(name));
        ASSERT_EQ(before.size(), after.size()) << name.toStdString();
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (item(before[i], head::RaceKey16) != cancelled) {
                EXPECT_TRUE(before[i] == after[i]) << name.toStdString() << " record " << i;
                continue;
            }
            EXPECT_EQ(after[i][2], '9');
            EXPECT_EQ(item(after[i], head::MakeDate), cancelled.left(8));
            ++known;
        }
    }
    EXPECT_EQ(known, 1 + cancelledRunners);  // its race record and its entries
    QStringList extra;
    for (const auto& [name, bytes] : mon)
        if (!fri.count(name)) extra << name;
    EXPECT_EQ(extra, (QStringList{QStringLiteral("JVDATA/RACE/20241209-1RA.jvd"),
                                  QStringLiteral("JVDATA/RACE/20241209-2SE.jvd"),
                                  QStringLiteral("JVDATA/RACE/20241209-3HR.jvd")}));
}
