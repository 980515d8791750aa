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
