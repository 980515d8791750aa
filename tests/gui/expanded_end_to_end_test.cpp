// ③ ④ ⑤ through the window-less driver on the typical sample week, on
// Friday (before the results) and Monday (results official): the window
// opens with the sample's three models and nothing on stderr, ④ fixes the
// week's entries (and on Monday the paid races), ⑤ writes both extracts and
// every listed horse's expanded records, joined to race, horse and jockey.
#include "common/fixed_text.h"
#include "common/numbers.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "jvdata/records.h"
#include "model/expanded_record.h"
#include "sample/generator.h"
#include "support/driver.h"
#include "support/test_support.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace rw;
using namespace rw::jv;
namespace ex = rw::model::ex;

namespace {

// Returns the bytes of field `f` in the record, taken from its offset() for `width` bytes; a
// record too short for the field yields a shorter or empty result, which then fails the
// comparisons it feeds.
QByteArray at(const QByteArray& rec, Field f) { return rec.mid(f.offset(), f.width); }

// One generated sample week together with the result of pressing through it; the temporary
// directory lives as long as the Week, so every check can still read the files the presses wrote.
struct Week {
    QTemporaryDir dir;
    rwtest::PressResult press;
    QString file(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    // Reads the named file as records of exactly `length` bytes each.
    QList<QByteArray> records(const char* name, int length) const {
        return RecordFile::readAll(file(QLatin1String(name)), length);
    }
};

// Builds each scenario's week once per process and caches it under the scenario's integer value,
// so the checks below share one generation and one press run; the Weeks stay alive until static
// destruction, when their directories are removed.
const Week& week(rw::sample::Scenario scenario) {
    static std::map<int, std::unique_ptr<Week>> weeks;
    auto& w = weeks[int(scenario)];
    if (!w) {
        w = std::make_unique<Week>();
        // The sample has to be on disk before the presses read it.
        rw::sample::generate({rw::sample::Scale::Typical, scenario, 1}, w->dir.path());
        // In the sanitized build the leak checker lists its suppressions on
        // stderr, which must stay empty here.
        if (qEnvironmentVariableIsSet("LSAN_OPTIONS") && !qgetenv("LSAN_OPTIONS").contains("print_suppressions"))
            qputenv("LSAN_OPTIONS", qgetenv("LSAN_OPTIONS") + ":print_suppressions=0");
        // The presses run in this order, the expanded window's Command3 (④) and Command1 (⑤) last;
        // Command3 stops when the horse list KETTONUMTHISWEEKN.dat is absent, and that list is
        // read back below, so the main-window presses before it must stay first.
        w->press = rwtest::runPress(
            w->dir.path(),
            {QStringLiteral("Command2"), QStringLiteral("Command4"), QStringLiteral("Command6"),
             QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command3"), QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Command1")});
    }
    return *w;
}

// ctest runs every test in a process of its own: one test per week, its
// checks in the functions below.
void pressesEndWithTheirMessagesAndNothingOnStderr(const Week& w) {
    // Printing stderr on failure shows what was written there.
    EXPECT_TRUE(w.press.err.isEmpty()) << w.press.err.toStdString();
    // line() gives the text the run printed for the named control: Text1 carries ④'s end message
    // and Text3 carries ⑤'s.
    EXPECT_EQ(w.press.line(QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Text1")), QString::fromUtf8("前日固定終了"));
    EXPECT_EQ(w.press.line(QStringLiteral("KESTRAVEXPDTHISWEEKNZ.Text3")), QString::fromUtf8("計算終了"));
}

// For each listed horse, rebuilds what its last run record should be from the week's entry,
// applies the fix's substitutions, and compares the two byte for byte.
void theWeeksEntriesCarryTheFixedWeightsAndJockeys(const Week& w) {
    // The entries as structure processing placed them.
    std::map<QByteArray, QByteArray> entries;  // race key, horse number, registration number
    for (const QByteArray& r : w.records("SETHISWEEKNNEW.dat", 555))
        entries[at(r, head::RaceKey16) + at(r, se::HorseNumber) + at(r, se::RegistrationNumber)] = r;
    int fixed = 0, changedJockey = 0, firstStarts = 0;
    // Each value in the horse list is a registration number, and it also names that horse's run
    // file.
    for (const QByteArray& h : readValues(w.file(QStringLiteral("KETTONUMTHISWEEKN.dat")))) {
        const auto runs = RecordFile::readAll(
            w.file(QStringLiteral("UMAGOTOTHISWEEKN/") + QLatin1String(h) + QStringLiteral(".dat")), 555);
        // A horse without runs is skipped and not counted in `fixed`.
        if (runs.isEmpty()) continue;
        const QByteArray& last = runs.last();
        // `h` stands in for the registration field here, so the key matches only when the list
        // value has the same bytes as that field.
        const auto it = entries.find(at(last, head::RaceKey16) + at(last, se::HorseNumber) + h);
        // A last run that is not one of this week's entries is left unchecked.
        if (it == entries.end()) continue;
        QByteArray want = it->second;
        // A nonzero "before" jockey code marks a jockey change; the expected record then carries
        // the before code (5 bytes) and short name (8 bytes) in the jockey fields.
        if (valIgnoringBlanks(at(want, se::JockeyCodeBefore)) != 0) {
            putFixed(want, se::JockeyCode.pos, 5, at(want, se::JockeyCodeBefore));
            putFixed(want, se::JockeyShortName.pos, 8, at(want, se::JockeyShortNameBefore));
            ++changedJockey;
        }
        if (valIgnoringBlanks(at(want, se::WeightCarriedBefore)) != 0)
            putFixed(want, se::WeightCarried.pos, 3, at(want, se::WeightCarriedBefore));
        // The expected time difference is always "0000".
        putFixed(want, se::TimeDifference.pos, 4, "0000");
        // The body weight is "440" for a horse with a single run; otherwise it is taken from the
        // run before the last, e.g. three runs take runs[1]'s weight.
        putFixed(want, se::BodyWeight.pos, 3,
                 runs.size() == 1 ? QByteArray("440") : at(runs[runs.size() - 2], se::BodyWeight));
        firstStarts += runs.size() == 1;
        EXPECT_EQ(last, want) << h.constData();
        ++fixed;
    }
    // The lower bounds make sure the jockey-change and first-start branches were each reached at
    // least once.
    EXPECT_GT(fixed, 700);
    EXPECT_GT(changedJockey, 0);
    EXPECT_GT(firstStarts, 0);
}

// Checks the week's race records against the payoff file: paid races, unpaid final entries, the
// Friday/Monday difference, and the race list written on Monday.
void racesAndTheRaceListFollowTheResults(const Week& w, rw::sample::Scenario scenario) {
    const auto payoffs = w.records("HRTHISWEEKN.dat", 719);
    QSet<QByteArray> paid;
    for (const QByteArray& r : payoffs)
        paid.insert(at(r, head::Year) + at(r, head::MonthDay) + at(r, head::Racecourse) + at(r, head::RaceNumber));
    int weekRaces = 0;
    for (const QByteArray& r : w.records("RATHISWEEKNNEW.dat", 1272)) {
        const QByteArray id =
            at(r, head::Year) + at(r, head::MonthDay) + at(r, head::Racecourse) + at(r, head::RaceNumber);
        const QByteArray codes = at(r, ra::WeatherCode) + at(r, ra::TurfGoingCode) + at(r, ra::DirtGoingCode);
        // A paid race has weather, turf-going and dirt-going codes "1", "1", "1"; an unpaid record
        // whose third byte is '2' has all three "0"; records of any other kind are not checked.
        if (paid.contains(id)) {
            EXPECT_EQ(codes, "111");
        } else if (r[2] == '2') {
            EXPECT_EQ(codes, "000");  // final entries of a race not run: nothing known
        }
        // The eight bytes at offset 11 are compared as text, which orders same-length digit dates
        // by day, so races dated on or after "20241207" are counted.
        weekRaces += r.mid(11, 8) >= "20241207";
    }
    // On Friday no results exist yet, so there must be no payoffs and no race list file.
    if (scenario == rw::sample::Scenario::Friday) {
        EXPECT_TRUE(payoffs.isEmpty());
        EXPECT_FALSE(QFile::exists(w.file(QStringLiteral("RACETHISWEEKN.dat"))));
    } else {
        // The week's races that were run, and only those.
        EXPECT_GT(payoffs.size(), 60);
        for (const QByteArray& r : payoffs) EXPECT_GE(at(r, head::Year) + at(r, head::MonthDay), "20241207");
        // The expected race list holds each payoff's race id in quotes ending in CRLF, in payoff
        // file order, e.g. "\"2024120705" + "01\"\r\n" for a race at course 05, race 01.
        QByteArray list;
        for (const QByteArray& r : payoffs)
            list += "\"" + at(r, head::Year) + at(r, head::MonthDay) + at(r, head::Racecourse) +
                    at(r, head::RaceNumber) + "\"\r\n";
        EXPECT_EQ(rwtest::readFile(w.file(QStringLiteral("RACETHISWEEKN.dat"))), list);
    }
    EXPECT_GT(weekRaces, 0);
}

// Joins each listed horse's run records to its expanded records, then checks that both extracts
// hold exactly the listed keys.
void everyListedHorseHasItsRecordsJoinedAndBothExtractsAreWritten(const Week& w) {
    std::map<QByteArray, QByteArray> races, horses, jockeys;
    for (const QByteArray& r : w.records("RATHISWEEKNNEW.dat", 1272))
        races[at(r, head::Racecourse) + at(r, head::Year) + at(r, head::MonthDay) + at(r, head::RaceNumber)] = r;
    for (const QByteArray& r : w.records("UMTHISWEEKNNEW.dat", 1609)) horses[at(r, um::RegistrationNumber)] = r;
    // The jockeys from the second file overwrite same-coded ones from the first.
    for (const char* f : {"KSTHISWEEKN.dat", "OPTION1N/KS20200101NEW.dat"})
        for (const QByteArray& r : w.records(f, 4161)) jockeys[at(r, ks::JockeyCode)] = r;

    const QList<QByteArray> list = readValues(w.file(QStringLiteral("KETTONUMTHISWEEKN.dat")));
    int records = 0;
    for (const QByteArray& h : list) {
        const auto runs = RecordFile::readAll(
            w.file(QStringLiteral("UMAGOTOTHISWEEKN/") + QLatin1String(h) + QStringLiteral(".dat")), 555);
        const QString exName =
            w.file(QStringLiteral("UMAGOTOEXTHISWEEKN/") + QLatin1String(h) + QStringLiteral("EX.dat"));
        // An absent or short expanded file is reported for its horse; when the counts differ, the
        // record-by-record loop is skipped so it never indexes past the shorter list.
        EXPECT_TRUE(QFile::exists(exName)) << h.constData();
        const auto exs = RecordFile::readAll(exName, 2603);
        EXPECT_EQ(exs.size(), runs.size()) << h.constData();
        if (exs.size() != runs.size()) continue;
        for (qsizetype k = 0; k < exs.size(); ++k) {
            const QByteArray& e = exs[k];
            const QByteArray& run = runs[k];
            // The first 40 bytes must equal the run's, and the 2603-byte record must end in CRLF
            // at offsets 2601 and 2602.
            EXPECT_EQ(e.left(40), run.left(40));
            EXPECT_EQ(e.mid(2601), "\r\n");
            // at() throws std::out_of_range for a missing race, horse or jockey, and googletest
            // reports that as a failure of the test.
            const QByteArray& race = races.at(at(run, head::Racecourse) + at(run, head::Year) +
                                              at(run, head::MonthDay) + at(run, head::RaceNumber));
            EXPECT_EQ(at(e, ex::Distance), at(race, ra::Distance));
            EXPECT_EQ(at(e, ex::TrackCode), at(race, ra::TrackCode));
            EXPECT_EQ(at(e, ex::WeekdayCode), at(race, ra::WeekdayCode));
            const QByteArray& horse = horses.at(h);
            EXPECT_EQ(at(e, ex::SireNo), at(horse, um::SireNumber));
            // The birth year is the first four characters of the horse master's "birth date"
            // field, located by name in the kUM layout.
            EXPECT_EQ(at(e, ex::BirthYear), at(horse, findField(kUM, "birth date")).left(4));
            const QByteArray& jockey = jockeys.at(at(run, se::JockeyCode));
            EXPECT_EQ(at(e, ex::JockeyBirthYear), at(jockey, findField(kKS, "birth date")).left(4));
            ++records;
        }
    }
    EXPECT_GT(records, 5000);

    // The extracts: the listed dams' and horses' package records.
    auto keys = [&](const char* name, int length) {
        QList<QByteArray> k;
        for (const QByteArray& r : w.records(name, length)) k << r.left(10);
        return k;
    };
    const QList<QByteArray> damList = readValues(w.file(QStringLiteral("HAHAHANNUMTHISWEEKN.dat")));
    const QSet<QByteArray> listedDams(damList.cbegin(), damList.cend()), listedHorses(list.cbegin(), list.cend());
    QList<QByteArray> wantDams, wantHorses;
    // The wanted keys keep the package file's order and duplicates, so each extract must match in
    // content and in order.
    for (const QByteArray& k : keys("OPTION1N/HAHAUMA.dat", 402))
        if (listedDams.contains(k)) wantDams << k;
    for (const QByteArray& k : keys("OPTION1N/KYOSOBA.dat", 228))
        if (listedHorses.contains(k)) wantHorses << k;
    EXPECT_GT(wantDams.size(), 500);
    EXPECT_GT(wantHorses.size(), 500);
    EXPECT_EQ(keys("OPTION1N/HAHAUMATHISWEEK.dat", 402), wantDams);
    EXPECT_EQ(keys("OPTION1N/KYOSOBATHISWEEK.dat", 228), wantHorses);
}

class ExpandedEndToEnd : public ::testing::TestWithParam<rw::sample::Scenario> {};

// A nonzero exit code stops the test before any check; SCOPED_TRACE labels every failure with the
// group it came from.
TEST_P(ExpandedEndToEnd, ThreeFourFiveOnTheTypicalWeek) {
    const Week& w = week(GetParam());
    ASSERT_EQ(w.press.exitCode, 0) << w.press.err.toStdString();
    {
        SCOPED_TRACE("messages");
        pressesEndWithTheirMessagesAndNothingOnStderr(w);
    }
    {
        SCOPED_TRACE("fixed entries");
        theWeeksEntriesCarryTheFixedWeightsAndJockeys(w);
    }
    {
        SCOPED_TRACE("races and race list");
        racesAndTheRaceListFollowTheResults(w, GetParam());
    }
    {
        SCOPED_TRACE("expanded records and extracts");
        everyListedHorseHasItsRecordsJoinedAndBothExtractsAreWritten(w);
    }
}

// The name generator turns the two scenarios into the test suffixes "Friday" and "Monday".
INSTANTIATE_TEST_SUITE_P(Sample, ExpandedEndToEnd,
                         ::testing::Values(rw::sample::Scenario::Friday, rw::sample::Scenario::Monday),
                         [](const auto& info) {
                             return info.param == rw::sample::Scenario::Friday ? std::string("Friday")
                                                                               : std::string("Monday");
                         });

}  // namespace
