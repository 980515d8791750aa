/*
 * Turns fixed-width horse, bracket, combination and payout fields into display texts. Each field
 * is first checked for being wholly blank, which gives the empty text. Otherwise it is split by
 * position and each part goes through NineDigitNumber, whose StepFailure ends the caller's
 * statement. Trio texts read a key from TrioBets and rearrange its three horses by one of six
 * position orders. TrioOrderKey uses the same orders but returns empty instead of failing.
 */
#include "reports/combination_texts.h"

#include "common/errors.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "jvdata/combination.h"
#include "prediction/trifecta_orders.h"

#include <array>
#include <string>

namespace rw::reports {
namespace {

// A field shorter or longer than `width` is never blank, so it goes on to parsing and fails there
// if its parts are blank.
bool isAllBlank(QByteArrayView field, qsizetype width) {
    if (field.size() != width) return false;
    for (char c : field)
        if (c != ' ') return false;
    return true;
}

// The part of `width` bytes at 0-based `from`, cut as far as the field goes.
QByteArrayView part(QByteArrayView field, qsizetype from, qsizetype width) {
    // Past the end gives an empty part, which NineDigitNumber then refuses.
    if (from >= field.size()) return {};
    return field.sliced(from, std::min(width, field.size() - from));
}

}  // namespace

// Blanks are trimmed from both ends before the digits are read, so " 12 " gives i=1, e=3 and 12. A
// text that is all blank is refused, and so is an empty one.
qint64 NineDigitNumber(QByteArrayView text, const char* what) {
    qsizetype i = 0, e = text.size();
    while (i < e && text[i] == ' ') ++i;
    while (e > i && text[e - 1] == ' ') --e;
    // Nine digits at most: a payout needs nine, every other part two.
    bool ok = i < e && e - i <= 9;
    // Leading zeros only add nothing: "001230" gives 1230.
    qint64 v = 0;
    for (qsizetype k = i; ok && k < e; ++k) {
        if (text[k] < '0' || text[k] > '9') ok = false;
        else v = v * 10 + (text[k] - '0');
    }
    // Any non-digit between the trimmed ends, such as an inner blank in "1 2", reaches this
    // failure.
    if (!ok)
        fail(std::string(what) + " \"" + printable(text) + "\" is not a whole number", kNotAWholeNumberCause,
             std::string(what) + "「" + printable(text) + "」");
    return v;
}

namespace {

QByteArray padded(QByteArrayView part2, const char* what) { return PaddedNumber(NineDigitNumber(part2, what)); }

// Horse numbers of two bytes each, padded and joined by `sep`.
QByteArray joinedHorses(QByteArrayView key, qsizetype width, const char* sep, const char* what) {
    // With width 4 the loop takes k = 0 and 1, two horses; with width 6 it takes k = 0, 1 and 2.
    if (isAllBlank(key, width)) return {};
    QByteArray out;
    for (int k = 0; 2 * qsizetype(k) < width; ++k) {
        if (k) out += sep;
        out += padded(jv::HorseOfCombination(key, k), what);
    }
    return out;
}

// The positions of A, B, C in a trifecta order (1-6); the box (0) keeps the
// first order's.
const std::array<int, 3>& orderAt(int order) { return prediction::kTrifectaOrders[size_t(order == 0 ? 0 : order - 1)]; }

QByteArray trioText(const prediction::BetLists& bets, qsizetype position, int order, const char* sep) {
    const QByteArray& key = checkedAt(bets.TrioBets, position);
    // Order 0 and order 1 both use the first row of kTrifectaOrders, so the box keeps A, B, C as
    // order 1 does.
    const std::array<int, 3>& at = orderAt(order);
    QByteArray out;
    for (int k = 0; k < 3; ++k) {
        if (k) out += sep;
        out += padded(jv::HorseOfCombination(QByteArrayView(key), at[size_t(k)]), "3連の組");
    }
    return out;
}

}  // namespace

QByteArray FormatUmaban(QByteArrayView horseNumber) {
    if (isAllBlank(horseNumber, 2)) return {};
    return padded(part(horseNumber, 0, 2), "馬番");
}

// Each bracket is one byte and is not padded: "36" gives "3-6". " 6" is not all blank, and its
// blank first byte fails.
QByteArray FormatWakuren(QByteArrayView bracketPair) {
    if (isAllBlank(bracketPair, 2)) return {};
    return QByteArray::number(NineDigitNumber(part(bracketPair, 0, 1), "枠番")) + '-' +
           QByteArray::number(NineDigitNumber(part(bracketPair, 1, 1), "枠番"));
}

QByteArray FormatUmaren(QByteArrayView pairKey) { return joinedHorses(pairKey, 4, "-", "2頭の組"); }
QByteArray FormatUmatan(QByteArrayView pairKey) { return joinedHorses(pairKey, 4, kArrow, "2頭の組"); }
QByteArray FormatSanrenpuku(QByteArrayView trioKey) { return joinedHorses(trioKey, 6, "-", "3頭の組"); }
QByteArray FormatSanrentan(QByteArrayView trioKey) { return joinedHorses(trioKey, 6, kArrow, "3頭の組"); }

// A field shorter than nine bytes is not blank here; part() takes what there is and parses it.
QByteArray FormatPayout(QByteArrayView payout) {
    if (isAllBlank(payout, 9)) return {};
    return QByteArray::number(NineDigitNumber(part(payout, 0, 9), "払戻金"));
}

// The range check comes first because order 0 would silently give the box positions inside
// trioText.
QByteArray TrioOrderText(const prediction::BetLists& bets, qsizetype position, int order) {
    if (order < 1 || order > 6)
        fail("trifecta order " + std::to_string(order) + " outside 1..6", kOutOfRangeCause,
             "3連単の順 " + std::to_string(order) + "（1～6）");
    return trioText(bets, position, order, kArrow);
}

QByteArray TrioBoxText(const prediction::BetLists& bets, qsizetype position) {
    return trioText(bets, position, 0, "-");
}

// Each of these uses the run's CurSubIndex as the TrioBets position.
QByteArray TrioOrderText1(const prediction::RunState& s) { return TrioOrderText(s, s.CurSubIndex, 1); }
QByteArray TrioOrderText2(const prediction::RunState& s) { return TrioOrderText(s, s.CurSubIndex, 2); }
QByteArray TrioOrderText3(const prediction::RunState& s) { return TrioOrderText(s, s.CurSubIndex, 3); }
QByteArray TrioOrderText4(const prediction::RunState& s) { return TrioOrderText(s, s.CurSubIndex, 4); }
QByteArray TrioOrderText5(const prediction::RunState& s) { return TrioOrderText(s, s.CurSubIndex, 5); }
QByteArray TrioOrderText6(const prediction::RunState& s) { return TrioOrderText(s, s.CurSubIndex, 6); }
QByteArray TrioBoxText(const prediction::RunState& s) { return TrioBoxText(s, s.CurSubIndex); }

QByteArray TrioOrderKey(QByteArrayView trioKey, int order) {
    // A bad key or order gives the empty key rather than a StepFailure.
    if (trioKey.size() != 6 || order < 1 || order > 6) return {};
    QByteArray out;
    out.reserve(6);
    // The parts are joined as they are, without padding or separators, in the chosen order's
    // positions.
    for (int at : orderAt(order)) out += jv::HorseOfCombination(trioKey, at);
    return out;
}

}  // namespace rw::reports
