// The sample package's factor model: the 16 files read back through the
// system's reader, item 1's years and samples, codes at their widths, and
// the codes that the simple items give on the week's records found in the
// lists (item 2 through its "6" retry for the racecourse left out). Each
// test generates the typical sample week: end-to-end by its file name.
#include "common/kestrav_path.h"
#include "common/text_file.h"
#include "jvdata/records.h"
#include "model/expanded_record.h"
#include "model/factor_model.h"
#include "sample/generator.h"
#include "support/driver.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace rw;
using namespace rw::model;
namespace jvh = rw::jv::head;
namespace jra = rw::jv::ra;
namespace jse = rw::jv::se;

namespace {

// Generates the Friday typical week once for the whole suite and loads each surface's factor model
// from it. Models and load failures are indexed by int(Surface).
struct SampleModel : ::testing::Test {
    static void SetUpTestSuite() {
        dir = std::make_unique<QTemporaryDir>();
        summary = std::make_unique<sample::Summary>(
            sample::generate({sample::Scale::Typical, sample::Scenario::Friday, 1}, dir->path()));
        SetProgramFolder(dir->path());
        AppPath = GetAppPath();
        // Loading reads through the program folder and AppPath, so both point at the generated
        // week only while the three models load.
        for (Surface s : kSurfaces) failures[int(s)] = LoadFactorModel(s, models[int(s)]);
        SetProgramFolder(QString());
        AppPath.clear();
    }
    // Dropping the QTemporaryDir deletes the generated week.
    static void TearDownTestSuite() { dir.reset(); }
    static const FactorModel& model(Surface s) { return models[int(s)]; }
    // Whether `code`, space-padded or cut to the item's width, equals one of the item's categories
    // 1..CategoryCount. For example, item 1's "2024" is compared as "2024" followed by five
    // spaces.
    static bool listed(Surface s, int item, QByteArrayView code) {
        const FactorModel& m = model(s);
        const QByteArray padded = code.toByteArray().leftJustified(kCategoryWidths[item], ' ', true);
        for (int j = 1; j <= m.CategoryCount[size_t(item)]; ++j)
            if (m.code(item, j) == padded) return true;
        return false;
    }
    // Item 2's retry: "6" and characters 2 to 5 against the first five.
    static bool listedOnRetry(Surface s, QByteArrayView code) {
        // Pads to 11 bytes and builds a five-byte key from "6" plus characters 2 to 5. For
        // example, "910112" gives "61011".
        const QByteArray padded = code.toByteArray().leftJustified(11, ' ', true);
        const QByteArray retry = "6" + padded.mid(1, 4);
        const FactorModel& m = model(s);
        for (int j = 1; j <= m.CategoryCount[2]; ++j)
            if (m.code(2, j).first(5) == retry) return true;
        return false;
    }

    // Shared by every test of the suite, set once in SetUpTestSuite.
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::unique_ptr<sample::Summary> summary;
    static inline FactorModel models[3];
    static inline std::optional<ModelLoadFailure> failures[3];
};

TEST_F(SampleModel, EverySurfaceReadsWholeThroughTheSystemsReader) {
    for (Surface s : kSurfaces) {
        // gtest evaluates the streamed text only on failure, so failures[int(s)] is dereferenced
        // only when it holds a value.
        EXPECT_FALSE(failures[int(s)]) << failures[int(s)]->text().toStdString();
        // Items 2 to 30 each need at least one category; item 1 is checked in its own test.
        for (int item = 2; item <= 30; ++item) EXPECT_GT(model(s).CategoryCount[size_t(item)], 0) << item;
        EXPECT_GT(summary->modelCategories.at(SurfaceWord(s)), 500);
    }
    EXPECT_FALSE(QFile::exists(dir->path() + QStringLiteral("/OPTION1N/QA1ShogAgariWeightData201401N2018.dat")));
    EXPECT_FALSE(QFile::exists(dir->path() + QStringLiteral("/OPTION1N/QA1ShogPaceWeightData201401N2018.dat")));
    // The fit's figures follow the 30 counts.
    const QList<QByteArray> total =
        rw::splitValues(rwtest::readFile(dir->path() + QStringLiteral("/OPTION1N/QA1SibaTotalData201401N2018.dat")));
    EXPECT_GT(total.size(), 30);
    // The package generation reports exactly five left-out entries.
    EXPECT_EQ(summary->modelLeftOut.size(), 5);
}

TEST_F(SampleModel, ItemOneListsThePackageYearsWithSamplesAndLaterOnesWithout) {
    for (Surface s : kSurfaces) {
        const FactorModel& m = model(s);
        ASSERT_EQ(m.CategoryCount[1], 10);
        for (int j = 1; j <= 10; ++j) {
            // Item 1's codes are the years 2014 to 2023 followed by five spaces. Years up to 2018
            // carry samples; later years carry none.
            EXPECT_EQ(m.code(1, j), QByteArray::number(2013 + j) + "     ");
            if (2013 + j <= 2018) EXPECT_GT(m.samples(1, j), 0);
            else EXPECT_EQ(m.samples(1, j), 0);
        }
        // The week's own year is not among the ten.
        EXPECT_FALSE(listed(s, 1, "2024"));  // the week's year
        EXPECT_GT(m.soha(1, 1), 40.0f);
        EXPECT_LT(m.soha(1, 1), 70.0f);
    }
}

TEST_F(SampleModel, CodesSitAtTheirWidthsAndSampleCountsArePositive) {
    for (Surface s : kSurfaces)
        for (int item = 1; item <= 30; ++item)
            for (int j = 1; j <= model(s).CategoryCount[size_t(item)]; ++j) {
                EXPECT_EQ(model(s).code(item, j).size(), kCategoryWidths[item]) << item;
                const std::int32_t n = model(s).samples(item, j);
                // Only item 1 may hold zero samples, for its years after 2018.
                EXPECT_TRUE(item == 1 ? n >= 0 : n > 0) << item;
                EXPECT_LE(n, 9999999);
            }
    // Jump: the three tables of the soha file.
    EXPECT_EQ(model(Surface::Jump).AgariWeight[22], model(Surface::Jump).SohaWeight[22]);
}

// Builds item codes from each SE record of the stored week and the RA of its race, then checks
// that each code is listed for the race's surface.
TEST_F(SampleModel, TheSimpleItemsOfTheWeeksRecordsFindTheirCategories) {
    const QList<QByteArray> records = rwtest::storedRecords(dir->path(), QStringLiteral("TOKURACETCVNRCVN"));
    std::map<QByteArray, QByteArray> races;  // RaceKey16 -> last RA
    for (const QByteArray& r : records)
        if (r.startsWith("RA")) races[r.mid(jvh::RaceKey16.offset(), 16)] = r;
    int checked = 0, retried = 0, big = 0;
    for (const QByteArray& se : records) {
        if (!se.startsWith("SE")) continue;
        // map::at throws if an SE has no RA for its race key.
        const QByteArray& ra = races.at(se.mid(jvh::RaceKey16.offset(), 16));
        auto at = [](const QByteArray& r, Field f) { return r.mid(f.offset(), f.width); };
        const QByteArray track = at(ra, jra::TrackCode);
        const int t = track.toInt();
        // Track codes up to 22 are turf, 23 to 29 dirt, and the rest jump; for example, 24 is
        // dirt.
        const Surface s = t <= 22 ? Surface::Turf : t <= 29 ? Surface::Dirt : Surface::Jump;
        const QByteArray course = at(se, jvh::Racecourse);
        // Racecourse "10" is written "A"; any other racecourse by its last digit, so "05" gives
        // "5".
        const QByteArray c = course == "10" ? QByteArray("A") : course.right(1);
        const QByteArray wd = at(ra, jra::WeekdayCode);
        // Weekday codes other than "1" and "2" are taken as "2".
        const QByteArray d = wd == "1" || wd == "2" ? wd : QByteArray("2");
        const QByteArray frame = at(se, jse::FrameNumber), horseNo = at(se, jse::HorseNumber);
        // Course and weekday come first, then the horse number and track (track 10); the frame and
        // track (11, 12, 17, 18); the frame with "17" or "18" (21, 22); the frame alone (23 to
        // 29); or otherwise the track before the weekday. For example, course "06", weekday "1",
        // frame "03" and track "11" give "610311".
        QByteArray item2 = t == 10                                    ? c + d + horseNo + track
                           : t == 11 || t == 12 || t == 17 || t == 18 ? c + d + frame + track
                           : t == 21                                  ? c + d + frame + "17"
                           : t == 22                                  ? c + d + frame + "18"
                           : t >= 23 && t <= 29                       ? c + d + frame
                                                                      : c + track + d;
        // A miss is allowed only at racecourse "09", whose code must then match through the "6"
        // retry.
        if (listed(s, 2, item2)) {
        } else {
            EXPECT_EQ(course, "09") << item2.constData();
            EXPECT_TRUE(listedOnRetry(s, item2)) << item2.constData();
            ++retried;
        }
        EXPECT_TRUE(listed(s, 4, at(se, jse::WeightCarried)));
        QByteArray symbol = at(ra, rw::jv::findField(rw::jv::kRA, "race symbol code")).left(2);
        // Symbol "N2" on tracks 23 and 24 is looked up as "N0".
        if ((t == 23 || t == 24) && symbol == "N2") symbol = "N0";
        EXPECT_TRUE(listed(s, 6, symbol));
        const QByteArray grade = at(ra, jra::GradeCode);
        // Tracks up to 24 put the race number before the grade.
        EXPECT_TRUE(listed(s, 21, t <= 24 ? at(ra, jvh::RaceNumber) + grade : grade));
        const QByteArray dist = at(ra, jra::Distance);
        // Distance is checked only on turf and dirt.
        if (t <= 29) {
            EXPECT_TRUE(listed(s, 22, dist));
        }
        // Tracks up to 24 use the horse number plus "1"; other tracks cap the number at 14, so
        // "16" gives "14".
        EXPECT_TRUE(listed(s, 24, t <= 24 ? horseNo + "1" : horseNo.toInt() > 14 ? QByteArray("14") : horseNo));
        EXPECT_TRUE(listed(s, 27, at(ra, jvh::Meeting) + at(ra, jvh::Day)));
        const QByteArray reg = at(ra, jra::RegisteredRunners);
        // Registered runners compare as two-digit text. Up to "08" gives "08", and above "14" on
        // tracks 30 and up gives "14"; "05" gives "08".
        EXPECT_TRUE(listed(s, 28, reg <= "08" ? QByteArray("08") : t >= 30 && reg > "14" ? QByteArray("14") : reg));
        // Weights beyond 20 km/h in a category the week uses.
        const FactorModel& m = model(s);
        // Counts item 27 categories of this race's meeting and day whose agari weight is over 20
        // in size. Each SE record adds its race's count again.
        for (int j = 1; j <= m.CategoryCount[27]; ++j)
            if (m.code(27, j).first(4) == at(ra, jvh::Meeting) + at(ra, jvh::Day) && std::abs(m.agari(27, j)) > 20)
                ++big;
        ++checked;
    }
    // The lower bounds ensure a full week was walked and that retries and large weights both
    // occurred.
    EXPECT_GT(checked, 5000);
    EXPECT_GT(retried, 100);
    EXPECT_GT(big, 0);
}

}  // namespace

namespace {

// The age charts of the model-weight viewers take item 12 by position:
// turf and dirt males aged 27 to 59 months at 1 to 33, females at 34 to 66;
// jump males aged 40 to 59 at 1 to 20. A few weights lie beyond the charts'
// axis of ±2.5 km/h, and codes with leading zeros stay in the package.
TEST_F(SampleModel, ItemTwelveListsTheAgesAsTheChartsTakeThem) {
    // SCOPED_TRACE names the surface in every failure inside this iteration.
    for (Surface s : kSurfaces) {
        SCOPED_TRACE(SurfaceWord(s).toStdString());
        const FactorModel& m = model(s);
        const bool flat = s != Surface::Jump;
        const int males = flat ? 33 : 20, first = flat ? 27 : 40;
        // Flat surfaces need 66 categories, 33 per sex; jump needs 20.
        ASSERT_GE(m.CategoryCount[12], flat ? 66 : 20);
        for (int i = 1; i <= males; ++i)
            EXPECT_EQ(m.code(12, i).trimmed(), "1" + QByteArray::number(first - 1 + i)) << i;
        if (flat) {
            // Female codes fill categories 34 to 66 with "2" plus the age: i=1 gives "227".
            for (int i = 1; i <= 33; ++i)
                EXPECT_EQ(m.code(12, 33 + i).trimmed(), "2" + QByteArray::number(26 + i)) << i;
        }
        int beyond = 0;
        for (int c = 1; c <= (flat ? 66 : 20); ++c)
            for (float w : {m.agari(12, c), m.pace(12, c), m.soha(12, c)}) beyond += w > 2.5f || w < -2.5f;
        EXPECT_GE(beyond, 3);
        int leadingZeros = 0;
        for (int k = 1; k <= 30; ++k)
            for (int j = 1; j <= m.CategoryCount[size_t(k)]; ++j) {
                const QByteArray code = m.code(k, j).trimmed().toByteArray();
                // Trimmed codes of two or more bytes that start with '0' are counted over all 30
                // items.
                leadingZeros += code.size() > 1 && code.startsWith('0');
            }
        EXPECT_GT(leadingZeros, 10);
    }
}

}  // namespace
