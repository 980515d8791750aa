// The synthetic week generator on its small week, the unit-test fixture:
// every record it writes is one the system's parsers take to its published
// length and re-image byte for byte, the same seed gives the same bytes,
// and the week holds together (runners with masters, payouts that follow
// the finishing order, odds for every race). The typical week, which takes
// long to generate, is checked in typical_sample_test.cpp.
#include "common/cp932.h"
#include "sample/generator.h"
#include "sample/world.h"
#include "support/driver.h"
#include "support/test_support.h"
#include "tools/sample_week_check.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rw;
using namespace sampletest;
using rw::sample::Scale;
using rw::sample::Scenario;
using rwtest::readFile;

// ---- Small: the unit-test fixture ---------------------------------------------

TEST(SampleSmall, EveryRecordParsesToItsLengthAndReimages) {
    for (Scenario s : {Scenario::Friday, Scenario::Monday}) {
        Problems bad;
        checkRecordsReimage(generated(Scale::Small, s), bad);
        EXPECT_TRUE(bad.list.empty()) << bad.text();
    }
}

TEST(SampleSmall, TheSameSeedGivesTheSameBytes) {
    const auto a = filesOf(generated(Scale::Small, Scenario::Monday));
    QTemporaryDir again;
    const sample::Summary s = sample::generate({Scale::Small, Scenario::Monday, 1}, again.path());
    const auto b = rwtest::filesUnder(again.path());
    EXPECT_EQ(a.size(), size_t(s.files.size()));
    EXPECT_TRUE(a == b);
    // Another seed, another week.
    const auto c = filesOf(generated(Scale::Small, Scenario::Monday, 2));
    EXPECT_NE(a.at(QStringLiteral("JVDATA/RACE/20241206-2SE.jvd")),
              c.at(QStringLiteral("JVDATA/RACE/20241206-2SE.jvd")));
}

TEST(SampleSmall, OneRaceDayOfThreeRacesWithItsEvents) {
    const Generated& g = generated(Scale::Small, Scenario::Monday);
    const sample::Summary& s = g.summary;
    ASSERT_EQ(s.raceDates, QList<QByteArray>{"20241207"});
    ASSERT_EQ(s.weekRaces.size(), 3);
    EXPECT_EQ(s.weekRaces[0].raceKey16, "2024120706050101");  // 5回中山1日
    EXPECT_TRUE(s.weekRaces[2].cancelled && s.weekRaces[2].announcedEarly);
    EXPECT_TRUE(s.weekRaces[1].deadHeat);
    EXPECT_GT(s.pastRaces, 3);
    EXPECT_EQ(s.counts.at(QStringLiteral("0B30/O6")), 3);
    Problems bad;
    const WeekCheck w = checkWeek(g, Scenario::Monday, bad);
    EXPECT_TRUE(bad.list.empty()) << bad.text();
    EXPECT_TRUE(w.deadHeat);
    EXPECT_TRUE(w.cancelled);
    EXPECT_TRUE(w.tenDigitMoney);
    // Names carry characters only code page 932 has.
    QByteArray all;
    for (const QString& f : s.files)
        if (f.startsWith(QLatin1String("JVDATA/RACE/2024120")) || f.startsWith(QLatin1String("JVDATA/TCVN")))
            all += readFile(g.path(f));
    const QString text = cp932::decode(all);
    for (const char* c : {"①", "髙", "ｶ"}) EXPECT_TRUE(text.contains(QString::fromUtf8(c))) << c;
    EXPECT_TRUE(text.contains(QString::fromUtf8("㈱")) || text.contains(QString::fromUtf8("㈲")));
}

TEST(SampleSmall, CommandLineRejectsBadArguments) {
    const QString exe = QStringLiteral(RACEWEEK_BIN_DIR "/raceweek-sample");
    QTemporaryDir dir;
    const QStringList bad[] = {
        {},
        {QStringLiteral("--app-dir"), dir.path(), QStringLiteral("--scale"), QStringLiteral("huge"),
         QStringLiteral("--scenario"), QStringLiteral("friday")},
        {QStringLiteral("--app-dir"), dir.path(), QStringLiteral("--scale"), QStringLiteral("small")},
        {QStringLiteral("--app-dir"), dir.path(), QStringLiteral("--scale"), QStringLiteral("small"),
         QStringLiteral("--scenario"), QStringLiteral("monday"), QStringLiteral("--seed"), QStringLiteral("x")}};
    for (const QStringList& args : bad) {
        QProcess p;
        p.start(exe, args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_NE(p.exitCode(), 0) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
    }
    QProcess ok;
    ok.start(exe, {QStringLiteral("--app-dir"), dir.path() + QStringLiteral("/app"), QStringLiteral("--scale"),
                   QStringLiteral("small"), QStringLiteral("--scenario"), QStringLiteral("friday"),
                   QStringLiteral("--seed"), QStringLiteral("1")});
    ASSERT_TRUE(ok.waitForFinished(30000));
    EXPECT_EQ(ok.exitCode(), 0);
    EXPECT_EQ(readFile(dir.path() + QStringLiteral("/app/JVDATA/RACE/20241206-2SE.jvd")),
              readFile(generated(Scale::Small, Scenario::Friday).path(QStringLiteral("JVDATA/RACE/20241206-2SE.jvd"))));
}

// ---- Large: only its shape, built without writing the week ------------------

TEST(SampleLarge, OneFieldOfFourRunners) {
    const auto world = sample::detail::buildWorld({Scale::Large, Scenario::Friday, 1});
    QList<int> small;
    for (const auto& r : world.week)
        if (r.runs.size() < 8) small.append(int(r.runs.size()));
    EXPECT_EQ(small, (QList<int>{4}));
    EXPECT_EQ(world.week.size(), 108u);
}
