#pragma once
// The words and codes of the system's bets, spelled here once: the tier
// words that label a race's ranked bets, and the ticket codes of the
// bet-import files.
#include <array>
#include <cstddef>

namespace rw {

// The three tiers of a race's ranked bets: 1 本線 (the main line), 2 準本線,
// 3 伏兵 (the outsiders); any other tier reads 伏兵. The short form cuts the
// middle one to 準本 for the narrow labels. Each word has one address, so
// that sj() encodes it once.
inline constexpr char kMainTierWord[] = "本線";
inline constexpr char kSecondTierWord[] = "準本線";
inline constexpr char kSecondTierShortWord[] = "準本";
inline constexpr char kOutsiderTierWord[] = "伏兵";

constexpr const char* TierWord(int tier) {
    return tier == 1 ? kMainTierWord : tier == 2 ? kSecondTierWord : kOutsiderTierWord;
}
constexpr const char* ShortTierWord(int tier) { return tier == 2 ? kSecondTierShortWord : TierWord(tier); }

// The ticket kinds of the bet-import files (BetImportLine) and their codes:
// 01 単勝, 02 複勝, 04 馬連, 05 ワイド, 06 馬単, 07 3連複, 08 3連単.
enum class BetImportTicket { Tansho, Fukusho, Umaren, Wide, Umatan, Sanrenpuku, Sanrentan };
inline constexpr std::array<const char*, 7> kBetImportCodes{"01", "02", "04", "05", "06", "07", "08"};
constexpr const char* BetImportCode(BetImportTicket t) { return kBetImportCodes[std::size_t(t)]; }

}  // namespace rw
