#pragma once
// YOSOKEKKATHISWEEKNZ and KESTRAVODDSN: a pair or trio combination ("0307",
// "030712": the payoff and odds records' combinations, the prediction's pair
// and trio keys) cut into its horses, two characters each.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <algorithm>
#include <optional>

namespace rw::jv {

// Horse k (0, 1 or 2) of `combination` (a QByteArrayView or QStringView):
// its two characters, fewer where the text ends within them, none beyond
// its end.
template <class TextView>
TextView HorseOfCombination(TextView combination, int k) {
    const qsizetype at = 2 * qsizetype(k);
    if (at >= combination.size()) return TextView();
    return combination.sliced(at, std::min<qsizetype>(2, combination.size() - at));
}

// A pair with its two horses the other way round ("0307": "0703").
inline QByteArray TurnedPair(QByteArrayView pair) {
    QByteArray turned = HorseOfCombination(pair, 1).toByteArray();
    turned += HorseOfCombination(pair, 0);
    return turned;
}

// The number a horse of a combination reads as when it is two digits
// ("07": 7, "00": 0); none for anything else (blanks, a horse cut short,
// another character). What such a horse stands for differs by reader (no
// horse, horse 0, a lenient read), so each says it beside its call.
inline std::optional<int> TwoDigitHorseNumber(QByteArrayView horse) {
    if (horse.size() != 2 || horse[0] < '0' || horse[0] > '9' || horse[1] < '0' || horse[1] > '9') return std::nullopt;
    return (horse[0] - '0') * 10 + (horse[1] - '0');
}

}  // namespace rw::jv
