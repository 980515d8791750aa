/*
 * Finds, for each of the thirty items, the number of the first category in a factor model whose
 * code equals the record's code for that item. It then adds up the agari or pace weights of the
 * categories found. IndexedCategories builds an open-addressing hash table per model and item the
 * first time it is needed, while FirstCategory and FirstCategoryByPrefix scan the codes directly.
 * FindCategoryIndexes fills FoundIndex from one given model and retries item 2 by prefix.
 * FindCategoryIndexesBySurface picks the turf, dirt or jump model from the track code and fills
 * SurfaceIndex, which the two Sum functions then read.
 */
#include "model/category_lookup.h"

#include "common/errors.h"
#include "model/item_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <tuple>

namespace rw::model {
namespace {

// Prefix searches compare at most the first five characters of a code; the retry buffer for item 2
// is sized to match.
constexpr qsizetype kPrefixLength = 5;

int itemCount(const FactorModel& m, int item) {
    // Items outside 1 to kItemCount have no categories, so every search of them finds 0.
    return item >= 1 && item <= kItemCount ? m.CategoryCount[size_t(item)] : 0;
}

enum class Side { Turf, Dirt, Jump };

Side sideOf(const ExpandedState& st) {
    const std::int64_t t = strictWhole(get(st.ExRecord, ex::TrackCode), "TrackCode");
    // Tracks 0 to 22 are turf and 23 or 24 are dirt. Every other number, including 25 to 49, is
    // jump, and a code that is not a number fails in strictWhole.
    return t >= 0 && t <= 22 ? Side::Turf : t == 23 || t == 24 ? Side::Dirt : Side::Jump;
}

const FactorModel& modelOf(const ExpandedState& st, Side s) {
    return s == Side::Turf ? st.TurfModel : s == Side::Dirt ? st.DirtModel : st.JumpModel;
}

// The record field an item is looked up by.
QByteArrayView searchField(const QByteArray& record, int item) {
    // Items 20, 21 and 26 are searched by the sire number, dam sire number and blinker code in
    // place of their own category fields.
    switch (item) {
    case 20: return get(record, ex::SireNo);
    case 21: return get(record, ex::DamSireNo);
    case 26: return get(record, ex::BlinkerCode);
    default: return get(record, ex::Category(item));
    }
}

template <class Weight>
void sumBySurface(ExpandedState& st, float& turf, float& dirt, float& jump, Weight weight) {
    // All three totals are zeroed, but only the one for the record's surface is added to.
    turf = dirt = jump = 0;
    const Side side = sideOf(st);
    const FactorModel& m = modelOf(st, side);
    float& sum = side == Side::Turf ? turf : side == Side::Dirt ? dirt : jump;
    // The loop counter is st.CategoryNo itself, so the loop leaves it at kItemCount + 1.
    for (st.CategoryNo = 1; st.CategoryNo <= kItemCount; ++st.CategoryNo) {
        sum = sum + weight(m, st.CategoryNo, st.SurfaceIndex[size_t(st.CategoryNo)]);
        // The single-precision sum fails at the first item that makes it infinite or NaN.
        if (!std::isfinite(sum)) fail("weight sum beyond single precision", kBeyondSingleCause, "ウエイトの合計");
    }
}

}  // namespace

int FirstCategory(const FactorModel& m, int item, QByteArrayView code) {
    // The first category in model order with an exact match wins, and 0 means none.
    for (int j = 1; j <= itemCount(m, item); ++j)
        if (m.code(item, j) == code) return j;
    return 0;
}

int FirstCategoryByPrefix(const FactorModel& m, int item, QByteArrayView prefix) {
    for (int j = 1; j <= itemCount(m, item); ++j)
        if (m.code(item, j).first(std::min(kPrefixLength, m.code(item, j).size())) == prefix) return j;
    return 0;
}

namespace {

std::size_t hashOf(const char* p, qsizetype n) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (qsizetype i = 0; i < n; ++i) h = (h ^ std::uint8_t(p[i])) * 1099511628211ull;
    // The high bits are folded into the low ones because the table index uses only the low bits,
    // through mask_.
    return std::size_t(h ^ (h >> 29));
}

bool sameBytes(const char* a, const char* b, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The bytes into `to`, in its own buffer when nobody shares it and it is
// large enough: the pass sets the search code once per record.
void setBytes(QByteArray& to, QByteArrayView v) {
    // The existing buffer is reused when it is unshared and already large enough, which avoids an
    // allocation for each record.
    if (to.isDetached() && to.capacity() >= v.size()) {
        to.resize(v.size());
        if (!v.isEmpty()) std::memcpy(to.data(), v.data(), size_t(v.size()));
    } else {
        to = v.toByteArray();
    }
}

}  // namespace

void IndexedCategories::Table::build(const FactorModel& m, int item, bool prefix) {
    const int n = itemCount(m, item);
    // The size is a power of two of at least 8 and more than twice the code count; 10 codes give
    // 32 slots. The table is therefore never full, and every probe ends at an empty slot.
    std::size_t size = 8;
    while (size < std::size_t(n) * 2 + 1) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    for (int j = 1; j <= n; ++j) {  // the first category of a code keeps its slot
        const QByteArrayView c = m.code(item, j);
        // A slot keeps a pointer to the model's own code bytes, not a copy, so the table relies on
        // those codes staying in place.
        const QByteArrayView key = prefix ? c.first(std::min(kPrefixLength, c.size())) : c;
        for (std::size_t i = hashOf(key.data(), key.size()) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            // A category of 0 marks an empty slot, since real categories start at 1.
            if (s.category == 0) {
                s = {key.data(), key.size(), j};
                break;
            }
            // A key already present keeps its earlier category, so a prefix shared by several
            // codes finds the first, as FirstCategoryByPrefix does.
            if (s.size == key.size() && sameBytes(s.data, key.data(), key.size())) break;
        }
    }
}

int IndexedCategories::Table::find(QByteArrayView code) const {
    // A table that was never built, like the shared empty one, finds nothing.
    if (slots_.empty()) return 0;
    for (std::size_t i = hashOf(code.data(), code.size()) & mask_;; i = (i + 1) & mask_) {
        const Slot& s = slots_[i];
        if (s.category == 0) return 0;
        if (s.size == code.size() && sameBytes(s.data, code.data(), code.size())) return s.category;
    }
}

IndexedCategories::ModelTables& IndexedCategories::tablesOf(const FactorModel& m) {
    // The last model used is checked first. Other models are found by address, and an unseen model
    // gets a new entry.
    if (!last_ || last_->model != &m) {
        last_ = nullptr;
        for (const auto& t : models_)
            if (t->model == &m) last_ = t.get();
        if (!last_) {
            // Entries are held through unique_ptr, so last_ stays valid when models_ grows.
            models_.push_back(std::make_unique<ModelTables>());
            last_ = models_.back().get();
            last_->model = &m;
        }
    }
    return *last_;
}

const IndexedCategories::Table& IndexedCategories::table(const FactorModel& m, int item, bool prefix) {
    static const Table kNone;
    // An item out of range gets a shared empty table, so its searches give 0.
    if (item < 0 || item > kItemCount) return kNone;
    ModelTables& tables = tablesOf(m);
    Table& t = (prefix ? tables.prefix : tables.whole)[size_t(item)];
    bool& built = (prefix ? tables.prefixBuilt : tables.wholeBuilt)[size_t(item)];
    // Each table is built once per model, item and kind, the first time it is asked for.
    if (!built) {
        t.build(m, item, prefix);
        built = true;
    }
    return t;
}

void IndexedCategories::findItems(const FactorModel& m, const ItemCodes& codes, ItemCategories& found) {
    ModelTables& tables = tablesOf(m);
    for (int k = 1; k <= kItemCount; ++k) {
        if (!tables.wholeBuilt[size_t(k)]) {
            tables.whole[size_t(k)].build(m, k, false);
            tables.wholeBuilt[size_t(k)] = true;
        }
        // A code not found gives category 0.
        found[size_t(k)] = std::int16_t(tables.whole[size_t(k)].find(codes[size_t(k)]));
    }
}

int IndexedCategories::find(const FactorModel& m, int item, QByteArrayView code) {
    return table(m, item, false).find(code);
}

int IndexedCategories::findPrefix(const FactorModel& m, int item, QByteArrayView prefix) {
    return table(m, item, true).find(prefix);
}

void FindCategoryIndexes(ExpandedState& st, const FactorModel& model, CategoryFinder& categories) {
    // The fields are looked up where they lie; SearchCode and ItemNo end as
    // the last item leaves them.
    CategoryFinder::ItemCodes codes;
    // The codes are views into st.ExRecord, so the record must stay unchanged during the search.
    for (int k = 1; k <= kItemCount; ++k) codes[size_t(k)] = get(st.ExRecord, ex::Category(k));
    categories.findItems(model, codes, st.FoundIndex);
    if (st.FoundIndex[2] == 0) {
        // Item 2's first character stands for the racecourse: retry with "6".
        const QByteArrayView code = codes[2];
        char retry[5] = {'6'};
        const QByteArrayView rest = code.sliced(std::min<qsizetype>(1, code.size()));
        const qsizetype n = std::min<qsizetype>(4, rest.size());
        std::copy_n(rest.data(), n, retry + 1);
        // The retry is "6" followed by the code's next four characters, searched as a
        // five-character prefix. For example, "B10517" becomes "61051", and an empty code becomes
        // just "6".
        st.FoundIndex[2] = std::int16_t(categories.findPrefix(model, 2, QByteArrayView(retry, 1 + n)));
    }
    st.ItemNo = kItemCount;
    setBytes(st.SearchCode, get(st.ExRecord, ex::Category(kItemCount)));
}

void FindCategoryIndexesBySurface(ExpandedState& st, CategoryFinder& categories) {
    // The surface is read once: a TrackCode that is not a number fails at
    // the first item, as it would at every one.
    st.ItemNo = 1;
    setBytes(st.SearchCode, searchField(st.ExRecord, 1));
    const FactorModel& m = modelOf(st, sideOf(st));
    CategoryFinder::ItemCodes codes;
    for (int k = 1; k <= kItemCount; ++k) codes[size_t(k)] = searchField(st.ExRecord, k);
    // Every item is searched in the one model for the surface, and each result is written into
    // SurfaceIndex.
    categories.findItems(m, codes, st.SurfaceIndex);
    st.ItemNo = kItemCount;
    setBytes(st.SearchCode, searchField(st.ExRecord, kItemCount));
}

void SumAgariWeightsBySurface(ExpandedState& st) {
    // The agari weight of each item's category in SurfaceIndex is added, so
    // FindCategoryIndexesBySurface must have run on the same record first.
    sumBySurface(st, st.AgariSumTurf, st.AgariSumDirt, st.AgariSumJump,
                 [](const FactorModel& m, int k, int j) { return m.agari(k, j); });
}

void SumPaceWeightsBySurface(ExpandedState& st) {
    // The pace weight of each item's category in SurfaceIndex is added, so
    // FindCategoryIndexesBySurface must have run on the same record first.
    sumBySurface(st, st.PaceSumTurf, st.PaceSumDirt, st.PaceSumJump,
                 [](const FactorModel& m, int k, int j) { return m.pace(k, j); });
}

}  // namespace rw::model
