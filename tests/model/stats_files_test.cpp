/*
 * Tests the stats-file helpers. They pin field offsets, read blank or padded numbers, and count
 * records by rounding the byte size to the nearest whole record, with an exact half going to even.
 * FindStats tests write record files into a temporary app folder, each with its own StatsIndex,
 * and call FindStatsRecord. The last test checks FindStatsRecord against searchFromRecordOne over
 * random files.
 */
#include "common/errors.h"
#include "common/fixed_text.h"
#include "common/kestrav_path.h"
#include "common/record_file.h"
#include "model/package_files.h"
#include "model/stats_files.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace rw;
using namespace rw::model;

namespace {

// The plain search: open, count to the nearest whole record, compare records
// 1, 2, … and stop at the first equal key.
std::optional<QByteArray> searchFromRecordOne(QStringView file, int length, QByteArrayView key) {
    // Records are read through RecordFile, while a separate QFile gives the byte size for the
    // count.
    RecordFile f(AppFile(file), length);
    QFile probe(AppFile(file));
    // Uses the same count as the indexed search, so a part last record that rounds up is searched
    // too.
    const qint64 count = StatsRecordCount(probe.size(), length);
    const int w = StatsKeyWidth(length);
    for (qint64 n = 1; n <= count; ++n) {
        const QByteArray rec = f.read(n);
        // A key whose size differs from the key width never matches, so a longer or shorter key
        // gives nothing rather than matching a prefix.
        if (key.size() == w && QByteArrayView(rec).first(w) == key) return rec;
    }
    return std::nullopt;
}

// One record of `length` bytes: the key is written from position 1, the rest is `fill`, and the
// record ends in CR LF.
QByteArray record(int length, QByteArrayView key, char fill) {
    QByteArray r(length, fill);
    putFixed(r, 1, key.size(), key);
    r[length - 2] = '\r';
    r[length - 1] = '\n';
    return r;
}

// Pins offsets and widths so that a layout change shows up here before it shifts reads of the
// package's files.
TEST(StatsLayouts, FieldsLieWhereThePackagePutsThem) {
    EXPECT_EQ(SireStatsRecord::kLength, 402);
    EXPECT_EQ(SireStatsRecord::FlatStarts.offset(), 34);
    EXPECT_EQ(SireStatsRecord::ThirdAmount.offset(), 64);
    EXPECT_EQ(SireStatsRecord::JumpPlaceRate.offset(), 118);
    EXPECT_EQ(SireStatsRecord::TurfGoingRates(4).offset(), 142);
    EXPECT_EQ(SireStatsRecord::JumpGoingRates(1).offset(), 172);
    EXPECT_EQ(SireStatsRecord::DirtDistanceRates(3).offset(), 226);
    EXPECT_EQ(SireStatsRecord::RecordEnd.offset(), 400);
    EXPECT_EQ(HorseStatsRecord::FlatEarnings.offset(), 34);
    EXPECT_EQ(HorseStatsRecord::JumpEarnings.width, 9);
    EXPECT_EQ(HorseStatsRecord::JumpPlaceRate.offset(), 106);
    EXPECT_EQ(HorseStatsRecord::RecordEnd.offset(), 226);
    EXPECT_EQ(PeopleStatsRecord::StatsCode.width, 5);
    EXPECT_EQ(PeopleStatsRecord::OtherPlaceRate.offset(), 41);
    EXPECT_EQ(PeopleStatsRecord::RecordEnd.offset(), 119);
    EXPECT_EQ(DamFoalRecord::FoalRegistrationNo.offset(), 10);
}

// A blank field reads as zero, and a right-justified number with leading spaces reads as its
// value.
TEST(StatsRecords, NumbersReadLeniently) {
    QByteArray r = record(228, "0000000001", ' ');
    EXPECT_EQ(statsNumber(r, HorseStatsRecord::FlatPlaceRate), 0.0);  // blanks
    putFixed(r, HorseStatsRecord::FlatPlaceRate.pos, 6, "  1234");
    EXPECT_EQ(statsNumber(r, HorseStatsRecord::FlatPlaceRate), 1234.0);
}

// With length 402, three records plus 200 bytes is under half and counts 3, and plus 202 counts 4.
// Exactly half (201) goes to the even count: 2 after two records, 4 after three.
TEST(StatsRecords, CountIsTheNearestWholeNumberOfRecords) {
    EXPECT_EQ(StatsRecordCount(0, 402), 0);
    EXPECT_EQ(StatsRecordCount(402 * 3, 402), 3);
    EXPECT_EQ(StatsRecordCount(402 * 3 + 200, 402), 3);
    EXPECT_EQ(StatsRecordCount(402 * 3 + 202, 402), 4);
    EXPECT_EQ(StatsRecordCount(402 * 2 + 201, 402), 2);  // a half rounds to even
    EXPECT_EQ(StatsRecordCount(402 * 3 + 201, 402), 4);
}

class FindStats : public ::testing::Test {
protected:
    // Every test starts with the package folder present; one test removes it to see the search
    // throw.
    void SetUp() override { QDir().mkpath(app.file(QString::fromUtf16(kPackageFolder))); }
    rwtest::AppFolder app;
    StatsIndex index;
};

// Records one and three share a key and the hit carries 'a', so the earliest record wins. Keys
// compare byte for byte over the full width, so the key with two trailing blanks matches only when
// given exactly that way.
TEST_F(FindStats, FirstMatchWinsAndKeysCompareAsWholeTexts) {
    QByteArray file = record(228, "0000000001", 'a') + record(228, "0000000002", 'b') + record(228, "0000000001", 'c') +
                      record(228, "00000003  ", 'd');
    app.write(QString::fromUtf16(kHorseStatsFile), file);
    auto hit = FindStatsRecord(index, kHorseStatsFile, 228, "0000000001");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->at(20), 'a');
    EXPECT_FALSE(FindStatsRecord(index, kHorseStatsFile, 228, "00000003"));    // trailing blanks differ
    EXPECT_FALSE(FindStatsRecord(index, kHorseStatsFile, 228, "000000003 "));  // leading zero differs
    EXPECT_TRUE(FindStatsRecord(index, kHorseStatsFile, 228, "00000003  "));
    EXPECT_FALSE(FindStatsRecord(index, kHorseStatsFile, 228, "000000000001"));
}

// Searching a missing file returns nothing and leaves an empty file of that name behind.
TEST_F(FindStats, AMissingFileGivesNothingAndExistsAfterwards) {
    EXPECT_FALSE(FindStatsRecord(index, kJockeyStatsFile, 121, "01001"));
    EXPECT_TRUE(app.exists(QString::fromUtf16(kJockeyStatsFile)));
    EXPECT_EQ(app.read(QString::fromUtf16(kJockeyStatsFile)).size(), 0);
}

// With the package folder gone the search throws StepFailure instead of returning nothing.
TEST_F(FindStats, WithoutThePackageFolderTheSearchFails) {
    QDir(app.file(QString::fromUtf16(kPackageFolder))).removeRecursively();
    EXPECT_THROW(FindStatsRecord(index, kJockeyStatsFile, 121, "01001"), StepFailure);
}

// With 121-byte records, 121 + 61 bytes is 1.504 records and counts 2, so the second record is
// found, padded with zero bytes to 121. With 121 + 60 bytes, 1.496 counts 1.
TEST_F(FindStats, APartLastRecordCountsFromHalfItsLength) {
    const QByteArray full = record(121, "11111", 'x');
    app.write(QString::fromUtf16(kTrainerStatsFile), full + record(121, "22222", 'y').left(61));
    auto hit = FindStatsRecord(index, kTrainerStatsFile, 121, "22222");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->size(), 121);
    EXPECT_EQ(hit->at(60), 'y');
    EXPECT_EQ(hit->at(61), '\0');  // beyond the file's end
    // Cleared before the file is rewritten, so the next search starts as it would with a fresh
    // index.
    index.clear();
    app.write(QString::fromUtf16(kTrainerStatsFile), full + record(121, "22222", 'y').left(60));
    EXPECT_FALSE(FindStatsRecord(index, kTrainerStatsFile, 121, "22222"));
}

// Random files of 0 to 29 records use keys from a small range, so duplicates are common, and some
// keys end in a blank. Every key used, plus all blanks, 99 and a one-byte key, must give the same
// answer from a fresh index as from the plain search.
TEST_F(FindStats, TheIndexAnswersAsASearchFromRecordOne) {
    // A fixed seed makes a failing round repeat.
    QRandomGenerator rng(7);
    for (int round = 0; round < 40; ++round) {
        const int length = round % 2 ? 402 : 121;
        const int w = StatsKeyWidth(length);
        const QString name = QString::fromUtf16(round % 2 ? kSireStatsFile : kJockeyStatsFile);
        QByteArray file;
        QList<QByteArray> keys;
        const int n = int(rng.bounded(0, 30));
        for (int i = 0; i < n; ++i) {
            QByteArray key = QByteArray::number(rng.bounded(1, 12)).rightJustified(w, '0');
            if (rng.bounded(5) == 0) key = key.mid(1) + ' ';  // a trailing blank
            keys << key;
            file += record(length, key, char('a' + i % 26));
        }
        // Chops 1 to length-1 bytes, giving part records on both sides of the half-length rounding
        // point.
        if (n && rng.bounded(3) == 0) file.chop(int(rng.bounded(1, length)));  // a part record at the end
        app.write(name, file);
        StatsIndex fresh;
        keys << QByteArray(w, ' ') << QByteArray::number(99).rightJustified(w, '0') << QByteArray("1");
        for (const QByteArray& k : keys) {
            const auto a = FindStatsRecord(fresh, name, length, k);
            const auto b = searchFromRecordOne(name, length, k);
            ASSERT_EQ(a.has_value(), b.has_value()) << round << " " << k.constData();
            if (a) {
                EXPECT_EQ(*a, *b);
            }
        }
    }
}

}  // namespace
