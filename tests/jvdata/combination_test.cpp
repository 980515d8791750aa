// A pair or trio combination is cut into its horses two characters at a
// time, the same way for the record bytes and for decoded text.
#include "jvdata/combination.h"

#include <QString>
#include <gtest/gtest.h>

#include <array>

using rw::jv::HorseOfCombination;

TEST(Combination, HorsesAreTwoCharactersEach) {
    const struct {
        const char* combination;
        std::array<const char*, 3> horses;
    } cases[] = {
        {"0307", {"03", "07", ""}},      // a pair
        {"030712", {"03", "07", "12"}},  // a trio
        {"03071", {"03", "07", "1"}},    // cut short: the last horse is what is left
        {"0", {"0", "", ""}},
        {"", {"", "", ""}},
        {"  0712", {"  ", "07", "12"}},  // a blank horse stays blank
        {"03071299", {"03", "07", "12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combination);
        const QString text = QString::fromLatin1(c.combination);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(HorseOfCombination(QByteArrayView(c.combination), k), QByteArrayView(c.horses[size_t(k)]));
            EXPECT_EQ(HorseOfCombination(QStringView(text), k).toString(), QString::fromLatin1(c.horses[size_t(k)]));
        }
    }
}

// A horse reads as a number only when it is two digits; every other text is
// left to the reader's own rule.
TEST(Combination, AHorseIsANumberOnlyAsTwoDigits) {
    const struct {
        const char* horse;
        int number;  // -1: none
    } cases[] = {
        {"07", 7},  {"18", 18}, {"00", 0}, {"99", 99}, {"  ", -1},  {" 7", -1},
        {"7 ", -1}, {"7", -1},  {"", -1},  {"7a", -1}, {"070", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horse);
        EXPECT_EQ(rw::jv::TwoDigitHorseNumber(QByteArrayView(c.horse)).value_or(-1), c.number);
    }
}

TEST(Combination, APairTurnedHasItsHorsesTheOtherWayRound) {
    EXPECT_EQ(rw::jv::TurnedPair("0307"), QByteArray("0703"));
    EXPECT_EQ(rw::jv::TurnedPair("  07"), QByteArray("07  "));
    EXPECT_EQ(rw::jv::TurnedPair("030"), QByteArray("003"));  // cut short: what is left goes first
    EXPECT_EQ(rw::jv::TurnedPair(""), QByteArray());
}
