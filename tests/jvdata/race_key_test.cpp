// One race key type builds every RaceID, DayKey and RaceKey16, from a
// JV-Data record's race key or from a key text.
#include "jvdata/race_key.h"

#include <gtest/gtest.h>

#include <QString>

using namespace rw;
using jv::RaceKey;

TEST(RaceKey, KeyTextsOfARecord) {
    // The common head, then year, month-day, racecourse, meeting, day, race number.
    const QByteArray hr =
        "HR7"
        "20240629"
        "2024"
        "0629"
        "05"
        "03"
        "08"
        "11" +
        QByteArray(60, ' ');
    const RaceKey k = RaceKey::ofRecord(hr);
    EXPECT_EQ(k.raceId(), "202406290511");
    EXPECT_EQ(k.dayKey(), "20240629050308");
    EXPECT_EQ(k.raceKey16(), "2024062905030811");
    EXPECT_EQ(k.date(), "20240629");

    // A record that ends inside its key gives the items it holds.
    EXPECT_EQ(RaceKey::ofRecord(hr.left(17)).raceId(), "202406");
    for (const qsizetype length : {qsizetype(0), qsizetype(17), qsizetype(23), qsizetype(26), hr.size()})
        EXPECT_EQ(RaceKey::raceIdOfRecord(hr.left(length)), RaceKey::ofRecord(hr.left(length)).raceId()) << length;
}

TEST(RaceKey, PartsOfAKeyText) {
    const RaceKey k = RaceKey::ofKeyText("2023122406050812");
    EXPECT_EQ(k.raceKey16(), "2023122406050812");
    EXPECT_EQ(k.raceId(), "202312240612");
    EXPECT_EQ(k.course, "06");

    // A DayKey has no race number; one is set to make the RaceKey16.
    RaceKey day = RaceKey::ofKeyText("20231224060508");
    EXPECT_EQ(day.raceNo, "");
    EXPECT_EQ(day.dayKey(), "20231224060508");
    day.raceNo = "12";
    EXPECT_EQ(day.raceKey16(), "2023122406050812");
}

TEST(RaceKey, PartsOfARaceIdAndADate) {
    const RaceKey k = RaceKey::ofRaceId("202312240612");
    EXPECT_EQ(k.date(), "20231224");
    EXPECT_EQ(k.shortDate(), "231224");
    EXPECT_EQ(k.month(), "12");
    EXPECT_EQ(k.dayOfMonth(), "24");
    EXPECT_EQ(k.course, "06");
    EXPECT_EQ(k.raceNo, "12");
    EXPECT_EQ(k.meeting, "");
    EXPECT_EQ(k.raceId(), "202312240612");

    // A text that ends early gives the items it holds, as a cut by position
    // would.
    const RaceKey shortId = RaceKey::ofRaceId("2023122406");
    EXPECT_EQ(shortId.date(), "20231224");
    EXPECT_EQ(shortId.course, "06");
    EXPECT_EQ(shortId.raceNo, "");
    const RaceKey date = RaceKey::ofKeyText("202312");
    EXPECT_EQ(date.month(), "12");
    EXPECT_EQ(date.dayOfMonth(), "");
    EXPECT_EQ(RaceKey::ofKeyText("2023").shortDate(), "23");
}

TEST(RaceKey, KeyTextAtTheEndOfAListItem) {
    const QString item = QStringLiteral("2023年12月24日06中山05回08日12R      202312240612");
    EXPECT_EQ(jv::keyTextAtEnd(item, jv::kRaceIdLength), "202312240612");
    EXPECT_EQ(jv::keyTextAtEnd(u"20231224060508", jv::kDayKeyLength), "20231224060508");
    EXPECT_EQ(jv::keyTextAtEnd(u"0508", jv::kDayKeyLength), "0508");
    EXPECT_EQ(jv::keyTextAtEnd(u"", jv::kRaceIdLength), "");
}

TEST(RaceKey, DayFileNameCutAtItsKeyAndDayKeyWrittenInPlace) {
    const jv::KeyedName name = jv::cutKeyedName("20231224060508RCM.txt", jv::kDayKeyLength);
    EXPECT_EQ(name.key, "20231224060508");
    EXPECT_EQ(name.rest, "RCM.txt");
    const jv::KeyedName shorter = jv::cutKeyedName("2023122406", jv::kDayKeyLength);
    EXPECT_EQ(shorter.key, "2023122406");
    EXPECT_TRUE(shorter.rest.isEmpty());

    QByteArray day = QByteArray(jv::kDayKeyLength, '0') + ".txt";
    jv::writeDayKey(day.data(), "20231224", 6, 5, 12);
    EXPECT_EQ(day, "20231224060512.txt");
    EXPECT_EQ(RaceKey::ofKeyText(day).dayKey(), "20231224060512");
    jv::writeDayKey(day.data(), "20240106", 10, 1, 1);
    EXPECT_EQ(day, "20240106100101.txt");
}
