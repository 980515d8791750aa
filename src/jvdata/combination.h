#pragma once
// YOSOKEKKATHISWEEKNZ and KESTRAVODDSN: a pair or trio combination ("0307",
// "030712": the payoff and odds records' combinations, the prediction's pair
// and trio keys) cut into its horses, two characters each.
#include <QByteArrayView>
#include <QStringView>
#include <algorithm>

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

}  // namespace rw::jv
