// The tier words and the bet-import ticket codes, as the files spell them.
#include "common/bet_words.h"

#include <gtest/gtest.h>

#include <string>

using namespace rw;

TEST(BetWords, TierWordsByTier) {
    EXPECT_EQ(std::string(TierWord(1)), "本線");
    EXPECT_EQ(std::string(TierWord(2)), "準本線");
    EXPECT_EQ(std::string(TierWord(3)), "伏兵");
    EXPECT_EQ(std::string(TierWord(0)), "伏兵");  // beyond the tiers
    EXPECT_EQ(std::string(ShortTierWord(2)), "準本");
    for (int tier : {0, 1, 3, 4}) EXPECT_EQ(ShortTierWord(tier), TierWord(tier)) << tier;
}

TEST(BetWords, BetImportTicketCodes) {
    const std::pair<BetImportTicket, const char*> cases[] = {
        {BetImportTicket::Tansho, "01"},    {BetImportTicket::Fukusho, "02"}, {BetImportTicket::Umaren, "04"},
        {BetImportTicket::Wide, "05"},      {BetImportTicket::Umatan, "06"},  {BetImportTicket::Sanrenpuku, "07"},
        {BetImportTicket::Sanrentan, "08"},
    };
    for (const auto& [ticket, code] : cases) EXPECT_EQ(std::string(BetImportCode(ticket)), code) << code;
}
