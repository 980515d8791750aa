/*
 * Turns an expanded run record's category indexes into factor-model weights and predicted speeds.
 * SubstituteItemOneWeights first gives item 1's category 0 and its unsampled categories the
 * weights of its category 1. ApplySubstitutedFactorWeights then writes five sample-count texts,
 * stores every item's three weights as singles and sums them into predicted 上がり, ペース and 走破
 * speeds. From those it derives a composite speed and thirteen result singles. ApplyFactorWeights
 * runs both in that order; a caller of the second alone must have substituted the model already.
 */
#include "model/predicted_speeds.h"

#include "common/errors.h"
#include "common/fixed_text.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "model/item_rules.h"
#include "model/speeds.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace rw::model {
namespace {

[[noreturn]] [[gnu::noinline]] void beyondSingle(const char* what) {
    // The cause says it; the statement names the horse.
    fail(std::string(what) + " beyond single precision", kBeyondSingleCause);
}

// Every sum is narrowed to float here, so an overflow to infinity or a NaN stops the record
// instead of being stored.
inline float single(double v, const char* what) {
    const float f = float(v);
    if (!std::isfinite(f)) [[unlikely]]
        beyondSingle(what);
    return f;
}

int categoryIndex(const QByteArray& record, int item) {
    const QByteArrayView t = get(record, ex::CategoryIndex(item));
    const auto x = wholeOf(t);
    // Anything but a whole number from 0 to 6000 stops the record; an index above the item's count
    // still reads as weight 0.
    if (!x || *x < 0 || *x > kMaxCategories)
        fail("CategoryIndex of item " + std::to_string(item) + " is not a category: \"" +
                 std::string(t.data(), size_t(t.size())) + "\"",
             "拡大走行レコードのカテゴリ番号がカテゴリを指していません",
             "項目 " + std::to_string(item) + "「" + printable(t) + "」");
    return int(*x);
}

// putSingle's bytes (little-endian) at a place known to lie in the record.
inline void storeSingle(char* at, float v) {
    // The record holds singles in little-endian order whatever the host's order is.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &bits, 4);
    } else {
        for (int i = 0; i < 4; ++i) at[i] = char((bits >> (8 * i)) & 0xFF);
    }
}

void setWeight(std::vector<float>& w, int j, float v) {
    // Indexes outside the vector are ignored, so substitution never grows a table past the
    // categories that were loaded.
    if (j >= 0 && j < int(w.size())) w[size_t(j)] = v;
}

// Characters 2 to 8 of the number's text (a whole-number Double, printed as
// the system prints one).
QByteArray digitsTwoToEight(double v) { return doubleText(v).mid(1, 7); }

}  // namespace

void SubstituteItemOneWeights(FactorModel& m) {
    const int n = m.CategoryCount[1];
    // Read before any table is padded: with no category 1 all three are 0.
    const float a = m.agari(1, 1), p = m.pace(1, 1), s = m.soha(1, 1);
    auto substitute = [&](int j) {
        setWeight(m.AgariWeight[1], j, a);
        setWeight(m.PaceWeight[1], j, p);
        setWeight(m.SohaWeight[1], j, s);
    };
    // Category 0 must exist for substitute(0) to write it; a table that already has elements is
    // left as it is.
    if (m.AgariWeight[1].empty()) m.AgariWeight[1].assign(1, 0.0f);
    if (m.PaceWeight[1].empty()) m.PaceWeight[1].assign(1, 0.0f);
    if (m.SohaWeight[1].empty()) m.SohaWeight[1].assign(1, 0.0f);
    substitute(0);
    // Category 1 with no samples is overwritten with its own values.
    for (int k = 1; k <= n; ++k)
        if (m.samples(1, k) == 0) substitute(k);
}

// 5.25 gives 5250000 + 100000000 = 105250000, and characters 2 to 8 are "0525000"; the added 10^8
// keeps the digit positions fixed for small speeds.
QByteArray PredictedSpeedText(float p) { return digitsTwoToEight(std::floor(double(p) * 1000000.0) + 100000000.0); }

namespace {
// put(record, f, PredictedSpeedText(p)), the digits written straight in
// when the number prints as a whole number (as it does below 10^15).
void putPredictedSpeed(QByteArray& record, Field f, float p) {
    const double x = std::floor(double(p) * 1000000.0) + 100000000.0;
    // NaN and values too large for the digit path take the text path.
    if (!(std::fabs(x) < 1e15)) return put(record, f, PredictedSpeedText(p));
    char digits[24];
    const int len = wholeDigits(std::int64_t(x), digits);
    put(record, f, QByteArrayView(digits + 1, std::min(7, len - 1)));
}
}  // namespace

void ApplyFactorWeights(ExpandedState& st, FactorModel& model) {
    SubstituteItemOneWeights(model);
    ApplySubstitutedFactorWeights(st, model, nullptr);
}

void ApplySubstitutedFactorWeights(ExpandedState& st, const FactorModel& model, const std::int16_t* indexes) {
    QByteArray& r = st.ExRecord;
    if (r.size() < kExRecordLength)
        fail("the record is shorter than an expanded run record", kInternalCause, std::to_string(r.size()) + " バイト");
    // A caller's index array is read by item number up to 30, so it needs at least 31 entries;
    // without one, each index is read and checked from the record.
    auto index = [&](int item) { return indexes ? int(indexes[item]) : categoryIndex(r, item); };

    // Sample counts: texts 6 to 10 for items 6, 18, 19, 20, 21.
    const int countItems[5] = {6, 18, 19, 20, 21};
    for (int i = 0; i < 5; ++i) {
        // 345 samples give 10000345, whose characters 2 to 8 are "0000345".
        const std::int64_t n = std::int64_t(model.samples(countItems[i], index(countItems[i]))) + 10000000;
        if (n > std::numeric_limits<std::int32_t>::max())
            fail("sample count beyond 32 bits", "サンプル数が32ビットの整数の範囲を超えます",
                 "項目 " + std::to_string(countItems[i]));
        char digits[24];
        const int len = wholeDigits(n, digits);
        // Characters 2 to 8 of the number's text.
        put(r, ex::SpeedTexts(6 + i), QByteArrayView(digits + 1, std::min(7, len - 1)));
    }

    float pa = 0, pp = 0, ps = 0;
    char* const base = r.data();  // the record is whole: every member lies inside it
    // Each weight is stored even when kept out of the sums; a NaN weight fails the ±20 test and is
    // left out too.
    for (int k = 1; k <= kItemCount; ++k) {
        const int x = index(k);
        const float wa = model.agari(k, x), wp = model.pace(k, x), ws = model.soha(k, x);
        // Item 1 is the constant; any other weight beyond ±20 km/h is kept
        // out of its sum, each kind on its own.
        if (k == 1 || std::fabs(wa) <= 20) pa = single(double(pa) + double(wa), "predicted 上がり speed");
        if (k == 1 || std::fabs(wp) <= 20) pp = single(double(pp) + double(wp), "predicted ペース speed");
        if (k == 1 || std::fabs(ws) <= 20) ps = single(double(ps) + double(ws), "predicted 走破 speed");
        storeSingle(base + ex::AgariW(k).offset(), wa);
        storeSingle(base + ex::PaceW(k).offset(), wp);
        storeSingle(base + ex::SohaW(k).offset(), ws);
    }
    putPredictedSpeed(r, ex::SpeedTexts(3), pa);
    putPredictedSpeed(r, ex::SpeedTexts(4), pp);
    putPredictedSpeed(r, ex::SpeedTexts(5), ps);

    float res[13];
    for (int i = 0; i < 3; ++i) res[i] = float(SpeedValue(get(r, ex::SpeedTexts(i))));
    res[3] = pa;
    res[4] = pp;
    res[5] = ps;
    const double d = strictNumber(get(r, ex::Distance), "Distance");
    if (pp == 0) fail("predicted ペース speed of 0", kDivisionByZeroCause, "予想ペース速度");
    if (pa == 0) fail("predicted 上がり speed of 0", kDivisionByZeroCause, "予想上がり速度");
    // The distance beyond 600 is taken at the ペース speed and the last 600 at the 上がり speed: with
    // 1600, 60 and 60 the divisor is 26.67 and res[6] is 60 again.
    const float q = single((d - 600) / double(pp) + 600 / double(pa), "composite divisor");
    if (q == 0) fail("composite divisor of 0", kDivisionByZeroCause, "合成の除数");
    res[6] = single(d / double(q), "composite predicted speed");
    res[7] = single(double(res[2]) - double(res[6]), "Result(7)");
    res[8] = single(double(res[5]) - double(res[6]), "Result(8)");
    res[9] = single(double(res[0]) - double(res[3]), "Result(9)");
    res[10] = single(double(res[1]) - double(res[4]), "Result(10)");
    res[11] = single(double(res[2]) - double(res[5]), "Result(11)");
    // How far res[2] lies from res[3] toward res[4], in percent, 100 when it equals res[4]; equal
    // res[3] and res[4] give 0 instead of a division by zero.
    res[12] = res[4] == res[3]
                  ? 0.0f
                  : single(100.0 * (double(res[2]) - double(res[3])) / (double(res[4]) - double(res[3])), "Result(12)");
    char* const block = r.data();
    for (int i = 0; i <= 12; ++i) storeSingle(block + ex::Result(i).offset(), res[i]);
}

}  // namespace rw::model
