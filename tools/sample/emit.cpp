/*
 * Builds a week of sample race data as fixed-width records and adds them to Output under
 * folder-style paths, then fills a Summary of what was written. emitJvData drives the run: it
 * works out each week race's odds once, ranked, and passes that vector, parallel to w.week, to the
 * week-race, odds and flash-result writers, so the odds records and the payouts agree. Every
 * record starts as a blank Rec of its layout's length. Items are put at positions that findField
 * finds by name, and repeated items are reached through Series or nth, which work from element 0.
 * Odds come from each race's Market chances and a takeout rate, and are held per combination in
 * Books ordered as in Orders; the index helpers map a combination back to its slot. Jockey records
 * take their invented history from an Rng seeded with the world's seed and the jockey's index.
 */
#include "sample/emit.h"

#include "common/cp932.h"
#include "common/fixed_text.h"
#include "jvdata/records.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace rw::sample::detail {

using namespace rw::jv;

namespace {

// Element i of a repeated item or group, from its first two elements; the
// layouts are walked once, at compile time.
struct Series {
    // Element 0 of the repeated item, as found in the layout.
    Field first;
    // Distances from element 0 to element 1 in the record and in its image; all later elements are
    // assumed to follow at the same spacing.
    int stride = 0, imageStride = 0;
    // Steps i strides from element 0 and keeps the width, e.g. pos 100 with stride 3 puts element
    // 4 at 112.
    constexpr Field operator[](int i) const {
        return Field{first.pos + i * stride, first.width, first.imagePos + i * imageStride, first.imageWidth};
    }
};
// Takes elements 0 and 1 of the row (and of its sub-item, if one is named) and uses their
// difference as the stride, so the row needs at least two evenly spaced elements. Being constexpr,
// it lets the namespace constants below be worked out during compilation.
constexpr Series series(const Layout& L, std::string_view row, std::string_view sub = {}) {
    const Field a = findField(L, row, sub, 0), b = findField(L, row, sub, 1);
    return Series{a, b.pos - a.pos, b.imagePos - a.imagePos};
}

// A record built as a blank image of its published length; items are put by
// their layout positions.
struct Rec {
    // The whole record, line ending included.
    QByteArray b;
    // Every byte starts as a space, so any item that is never put stays blank; the last two bytes
    // hold CR LF.
    explicit Rec(const Layout& L) : b(L.length, ' ') {
        b[L.length - 2] = '\r';
        b[L.length - 1] = '\n';
    }
    // The value is first cut to the item's width by cp932::fitBytes and then written at f.pos by
    // putFixed.
    void put(Field f, QByteArrayView v) { putFixed(b, f.pos, f.width, cp932::fitBytes(v, f.width)); }
    // A full-width text item: JV-Data pads it with full-width blanks, so an
    // empty one is full-width blanks throughout.
    void putWide(Field f, QByteArrayView v) {
        // Each full-width blank takes two bytes, so they are appended only while two more bytes
        // fit; e.g. 6 bytes of text in a width of 10 gain two blanks. With an odd gap, the last
        // byte is left to put's padding.
        QByteArray t = cp932::fitBytes(v, f.width);
        while (t.size() + 2 <= f.width) t += "\x81\x40";
        put(f, t);
    }
    // Writes v in the text digits() makes for the item's width.
    void num(Field f, qint64 v) { putFixed(b, f.pos, f.width, digits(v, f.width)); }
    // The three items common to every record. The data kind is one byte written at index
    // DataKind.pos - 1, which treats layout positions as counting from 1.
    void head(QByteArrayView kind, char dataKind, const QDate& make) {
        put(head::RecordKind, kind);
        b[head::DataKind.pos - 1] = dataKind;
        put(head::MakeDate, dateText(make));
    }
};

// Turns tenths of a second into one minute digit plus three digits of seconds and tenths, 600
// tenths to the minute: 1234 tenths gives minute 2 and remainder 34.
QByteArray timeText(int tenths) { return digits(tenths / 600, 1) + digits(tenths % 600, 3); }

// ---- Fields not named by the shared record module -------------------------

namespace raf {
// Each item is looked up by its row name in kRA when the constant is initialised, so later writes
// cost only the stored position.
constexpr Field SpecialNo = findField(kRA, "special race number");
constexpr Field Subtitle = findField(kRA, "race subtitle");
constexpr Field Bracket = findField(kRA, "race name bracket text");
constexpr Field NameEn = findField(kRA, "race name in English");
constexpr Field Short10 = findField(kRA, "short race name 10");
constexpr Field Short6 = findField(kRA, "short race name 6");
constexpr Field Short3 = findField(kRA, "short race name 3");
constexpr Field NameKind = findField(kRA, "race name kind");
constexpr Field Repeat = findField(kRA, "repeat count");
constexpr Field GradeBefore = findField(kRA, "grade code before change");
constexpr Field Symbol = findField(kRA, "race symbol code");
constexpr Field WeightRule = findField(kRA, "weight rule code");
constexpr Field DistanceBefore = findField(kRA, "distance before change");
constexpr Field TrackBefore = findField(kRA, "track code before change");
constexpr Field Section = findField(kRA, "course section");
constexpr Field StartBefore = findField(kRA, "start time before change");
constexpr Field Mile = findField(kRA, "obstacle mile time");
constexpr Field First4 = findField(kRA, "first 4 furlongs time");
constexpr Field Last4 = findField(kRA, "last 4 furlongs time");
constexpr Field UpdateKind = findField(kRA, "record update kind");
// Repeated RA rows, addressed by element through Series.
constexpr Series Condition = series(kRA, "race condition codes");
constexpr Series Prize = series(kRA, "prize money");
constexpr Series PrizeBefore = series(kRA, "prize money before change");
constexpr Series Added = series(kRA, "added prize money");
constexpr Series AddedBefore = series(kRA, "added prize money before change");
constexpr Series Lap = series(kRA, "lap times");
// Corner, lap count and passing order are sub-items of one repeated group, so element c of all
// three belongs to corner group c.
constexpr Series Corner = series(kRA, "corner passing orders", "corner");
constexpr Series CornerLaps = series(kRA, "corner passing orders", "lap count");
constexpr Series Passing = series(kRA, "corner passing orders", "passing order");
}  // namespace raf

namespace sef {
// SE items this file sets, found by name in kSE.
constexpr Field Symbol = findField(kSE, "horse symbol code");
constexpr Field Breed = findField(kSE, "breed code");
constexpr Field Coat = findField(kSE, "coat colour code");
constexpr Field Affiliation = findField(kSE, "affiliation code");
constexpr Field TrainerShort = findField(kSE, "trainer short name");
constexpr Field OwnerCode = findField(kSE, "owner code");
constexpr Field OwnerName = findField(kSE, "owner name");
constexpr Field Colours = findField(kSE, "racing colours");
constexpr Field Blinker = findField(kSE, "blinker use");
constexpr Field Apprentice = findField(kSE, "apprentice code");
constexpr Field ApprenticeBefore = findField(kSE, "apprentice code before change");
constexpr Field ChangeSign = findField(kSE, "body weight change sign");
constexpr Field Change = findField(kSE, "body weight change");
constexpr Field DeadHeatCount = findField(kSE, "dead-heat count");
constexpr Field Margin = findField(kSE, "margin code");
constexpr Field Margin2 = findField(kSE, "second margin code");
constexpr Field Margin3 = findField(kSE, "third margin code");
constexpr Field Prize = findField(kSE, "prize money won");
constexpr Field Added = findField(kSE, "added prize money won");
constexpr Field Last4 = findField(kSE, "last 4 furlongs time");
constexpr Field UpdateKind = findField(kSE, "record update kind");
constexpr Field MiningKind = findField(kSE, "mining kind");
constexpr Field MiningTime = findField(kSE, "mining predicted time");
constexpr Field MiningPlus = findField(kSE, "mining error plus");
constexpr Field MiningMinus = findField(kSE, "mining error minus");
constexpr Field MiningOrder = findField(kSE, "mining predicted order");
constexpr Field Style = findField(kSE, "running style");
// Four corner positions, one per element.
constexpr Series Corner = series(kSE, "corner positions");
// Parallel with BeatenName: element i of each describes the same horse.
constexpr Series BeatenReg = series(kSE, "winner or runner-up horses", "registration number");
constexpr Series BeatenName = series(kSE, "winner or runner-up horses", "horse name");
}  // namespace sef

namespace hrf {
// HR items: the starters count and the flag rows that hrRefunds fills.
constexpr Field Starters = findField(kHR, "starters");
constexpr Series NotEstablished = series(kHR, "not-established flags");
constexpr Series Special = series(kHR, "special payout flags");
constexpr Series Refund = series(kHR, "refund flags");
constexpr Series RefundHorse = series(kHR, "refunded horse flags");
constexpr Series RefundFrame = series(kHR, "refunded frame flags");
constexpr Series RefundSameFrame = series(kHR, "refunded same-frame flags");
// One payout kind: its combination (or horse number), payout and popularity.
struct Pay {
    // Three parallel series of one payout row, so element i of each gives one payout.
    Series comb, pay, pop;
};
// The combination sub-item is named "horse number" for single-horse rows and "combination" for the
// rest, while payout and popularity are named alike in every row.
constexpr Pay pay(std::string_view row, std::string_view comb) {
    return {series(kHR, row, comb), series(kHR, row, "payout"), series(kHR, row, "popularity")};
}
// The eight payout rows that hrWinAndPlace and hrCombinations write.
constexpr Pay Win = pay("win payouts", "horse number"), Place = pay("place payouts", "horse number"),
              Bracket = pay("bracket quinella payouts", "combination"),
              Quinella = pay("quinella payouts", "combination"), Wide = pay("wide payouts", "combination"),
              Exacta = pay("exacta payouts", "combination"), Trio = pay("trio payouts", "combination"),
              Trifecta = pay("trifecta payouts", "combination");
}  // namespace hrf

namespace o1f {
// Win odds: horse number, odds and popularity, element i being horse i + 1 as o1 writes them.
constexpr Series WinHorse = series(kO1, "win odds", "horse number"), WinOdds = series(kO1, "win odds", "odds"),
                 WinPop = series(kO1, "win odds", "popularity");
// Place odds are published as a low-to-high range plus a popularity.
constexpr Series PlaceHorse = series(kO1, "place odds", "horse number"),
                 PlaceLow = series(kO1, "place odds", "lowest odds"),
                 PlaceHigh = series(kO1, "place odds", "highest odds"),
                 PlacePop = series(kO1, "place odds", "popularity");
// Bracket quinella: 36 frame pairs, in the order bracketOdds uses.
constexpr Series BracketComb = series(kO1, "bracket quinella odds", "combination"),
                 BracketOdds = series(kO1, "bracket quinella odds", "odds"),
                 BracketPop = series(kO1, "bracket quinella odds", "popularity");
}  // namespace o1f

namespace umf {
// UM items found by name in kUM.
constexpr Field DeleteKind = findField(kUM, "delete kind");
constexpr Field RegDate = findField(kUM, "registration date");
constexpr Field DeleteDate = findField(kUM, "delete date");
constexpr Field Kana = findField(kUM, "horse name in kana");
constexpr Field English = findField(kUM, "horse name in English");
constexpr Field InTraining = findField(kUM, "in-training flag");
constexpr Field Symbol = findField(kUM, "horse symbol code");
constexpr Field Sex = findField(kUM, "sex code");
constexpr Field Breed = findField(kUM, "breed code");
constexpr Field Coat = findField(kUM, "coat colour code");
constexpr Field Affiliation = findField(kUM, "affiliation code");
constexpr Field TrainerShort = findField(kUM, "trainer short name");
constexpr Field Invited = findField(kUM, "invited area name");
constexpr Field BreederCode = findField(kUM, "breeder code");
constexpr Field BreederName = findField(kUM, "breeder name");
constexpr Field Area = findField(kUM, "production area name");
constexpr Field OwnerCode = findField(kUM, "owner code");
constexpr Field OwnerName = findField(kUM, "owner name");
constexpr Field FlatPrize = findField(kUM, "flat prize money total");
constexpr Field JumpPrize = findField(kUM, "obstacle prize money total");
constexpr Field FlatAdded = findField(kUM, "flat added prize total");
constexpr Field JumpAdded = findField(kUM, "obstacle added prize total");
constexpr Field FlatEarn = findField(kUM, "flat earnings total");
constexpr Field JumpEarn = findField(kUM, "obstacle earnings total");
constexpr Field Count = findField(kUM, "registered race count");
// The placing-count rows are taken at element 0 only; um steps through their contiguous counts
// with nth.
constexpr Field Overall = findField(kUM, "placing counts overall", {}, 0);
constexpr Field Jra = findField(kUM, "placing counts JRA", {}, 0);
constexpr Field ByTrack = findField(kUM, "placing counts by track", {}, 0);
constexpr Field ByGoing = findField(kUM, "placing counts by going", {}, 0);
constexpr Field ByDistance = findField(kUM, "placing counts by distance", {}, 0);
constexpr Field Styles = findField(kUM, "running style counts", {}, 0);
}  // namespace umf

// Element i of a repeated item whose first element is f.
constexpr Field nth(Field f, int i) {
    // Each element directly follows the one before it, so the step is the element's own width:
    // width 3 at pos 500 puts element 2 at 506. Unlike Series, this allows no gap between
    // elements.
    return Field{f.pos + i * f.width, f.width, f.imagePos + i * f.imageWidth, f.imageWidth};
}

namespace ksf {
constexpr Field DeleteKind = findField(kKS, "delete kind");
constexpr Field Licence = findField(kKS, "licence issue date");
constexpr Field LicenceEnd = findField(kKS, "licence delete date");
constexpr Field Name = findField(kKS, "jockey name");
constexpr Field Kana = findField(kKS, "jockey name in kana");
constexpr Field Short = findField(kKS, "jockey short name");
constexpr Field English = findField(kKS, "jockey name in English");
constexpr Field Apprentice = findField(kKS, "apprentice code");
constexpr Field Affiliation = findField(kKS, "affiliation code");
constexpr Field TrainerCode = findField(kKS, "affiliated trainer code");
constexpr Field TrainerShort = findField(kKS, "affiliated trainer short name");
// Looks up a nested KS item: element e of the row and sub-element se of the sub-item. It is not
// constexpr, so the jockey helpers look up each item as they write it.
Field sub(std::string_view row, std::string_view s, int e, int se = 0) { return findField(kKS, row, s, e, se); }
// The accumulated-results groups, element 0 of each repeated count.
struct Acc {
    // Element 0 of each repeated count in one accumulated-results group, stepped with nth by
    // ksAccumulated.
    Field year, flat, jump, flatAdded, jumpAdded, flatCounts, jumpCounts, byCourse, byDistance;
};
// The items of group g; all nine names belong to the same repeated row.
constexpr Acc acc(int g) {
    constexpr std::string_view R = "accumulated results";
    return {findField(kKS, R, "year", g),
            findField(kKS, R, "flat prize money", g),
            findField(kKS, R, "obstacle prize money", g),
            findField(kKS, R, "flat added prize money", g),
            findField(kKS, R, "obstacle added prize money", g),
            findField(kKS, R, "flat placing counts", g),
            findField(kKS, R, "obstacle placing counts", g),
            findField(kKS, R, "placing counts by racecourse", g),
            findField(kKS, R, "placing counts by distance", g)};
}
// Groups 0, 1 and 2, which ksAccumulated fills as this year, last year and all years.
constexpr Acc kAcc[3] = {acc(0), acc(1), acc(2)};
}  // namespace ksf

// ---- Odds of one race --------------------------------------------------------

// Combinations in the published order of an 18-runner race.
struct Orders {
    // Each list is in ascending lexicographic order, which trioIndex's binary search depends on.
    std::vector<std::array<int, 2>> pairs, ordered;
    std::vector<std::array<int, 3>> trios, triples;
    // Horse numbers 1 to 18 give 153 unordered pairs, 306 ordered pairs, 816 unordered trios and
    // 4896 ordered triples; these are the counts fillBook is given, and the index helpers below
    // compute positions in these lists.
    Orders() {
        for (int a = 1; a <= 18; ++a)
            for (int b = a + 1; b <= 18; ++b) pairs.push_back({a, b});
        for (int a = 1; a <= 18; ++a)
            for (int b = 1; b <= 18; ++b)
                if (b != a) ordered.push_back({a, b});
        for (int a = 1; a <= 18; ++a)
            for (int b = a + 1; b <= 18; ++b)
                for (int c = b + 1; c <= 18; ++c) trios.push_back({a, b, c});
        for (int a = 1; a <= 18; ++a)
            for (int b = 1; b <= 18; ++b)
                for (int c = 1; c <= 18; ++c)
                    if (b != a && c != a && c != b) triples.push_back({a, b, c});
    }
};
// Built once, on the first call, and shared by the odds books and the index helpers.
const Orders& orders() {
    // A function-local static, so every caller sees the same lists.
    static const Orders o;
    return o;
}

// One ticket kind's odds, by combination index: the odds (0.1), 0 for no
// votes, -1 for a combination of a runner withdrawn before the sale, -2
// after it, -3 for a combination that does not exist.
struct Book {
    // odds is indexed like the matching Orders list; pop is left empty until rank() fills it.
    std::vector<int> odds, pop;
    // The rank among the bought combinations; counted when the book was
    // not ranked as a whole (the past races need only their payoffs').
    int popularity(int i) const {
        // A ranked book answers from pop. Otherwise the rank is 1 plus the count of combinations
        // with positive odds that are lower, or equal and earlier. Odds {35, 0, 20, 35} at i = 3
        // count j = 0 (equal and earlier) and j = 2 (lower), so the rank is 3. Zero and negative
        // odds never count.
        if (!pop.empty()) return pop[size_t(i)];
        const int* o = odds.data();
        const int oi = o[i], n = int(odds.size());
        int rank = 1;
        for (int j = 0; j < n; ++j) rank += o[j] > 0 && (o[j] < oi || (o[j] == oi && j < i));
        return rank;
    }
    // Orders the combinations with positive odds by odds and then by index, the same tie rule as
    // popularity(), and gives them ranks from 1; every other combination keeps pop 0.
    void rank() {
        std::vector<int> idx;
        for (int i = 0; i < int(odds.size()); ++i)
            if (odds[size_t(i)] > 0) idx.push_back(i);
        std::sort(idx.begin(), idx.end(), [&](int a, int b) {
            return odds[size_t(a)] != odds[size_t(b)] ? odds[size_t(a)] < odds[size_t(b)] : a < b;
        });
        // Sized like odds, so popText can index any combination.
        pop.assign(odds.size(), 0);
        for (size_t k = 0; k < idx.size(); ++k) pop[size_t(idx[k])] = int(k) + 1;
    }
};

struct RaceOdds {
    // n is the registered runners; places is the number of paying places (3 with 8 or more
    // starters, otherwise 2).
    int n = 0, starters = 0, places = 3;
    // The race's chance model; the books read their probabilities from it.
    Market m;
    std::array<int, 19> state{};  // 0 runner, -1/-2 withdrawn, -3 none
    // placeLo and placeHi hold the published place range; place holds the mid value that payouts
    // use.
    Book win, placeLo, placeHi, place, bracket, quinella, wide, exacta, trio, trifecta;
    // Set by runnersOf when the race has 9 or more registered runners.
    bool bracketSold = false;
    // Indexed by frame 1 to 8: frameSize counts registered runners, frameStarters the ones not
    // withdrawn.
    std::array<int, 9> frameStarters{}, frameSize{};
};

// A non-positive chance gives 0. Otherwise the odds in tenths are floor(takeout × 10 / p), held
// between 10 and maxTenths: takeout 0.8 with p 0.25 gives 32, i.e. 3.2, while p 0.0001 gives 80000
// and is clamped to maxTenths.
int oddsOf(double takeout, double p, int maxTenths) {
    if (p <= 0) return 0;
    const double o = std::floor(takeout * 10.0 / p);
    return int(std::clamp(o, 10.0, double(maxTenths)));
}

// -3 as soon as any horse number has no runner; otherwise the state of the last withdrawn horse,
// or 0 if every horse runs. States {0, -1} give -1.
int combinationState(const RaceOdds& ro, std::initializer_list<int> horses) {
    int s = 0;
    for (int h : horses) {
        const int st = ro.state[size_t(h)];
        if (st == -3) return -3;
        if (st < 0) s = st;
    }
    return s;
}

// The runners' states, the frames' sizes and starters, and what is sold.
RaceOdds runnersOf(const Race& r) {
    // Fills the states and frame counts only; the books are filled by the callers that follow.
    RaceOdds ro;
    ro.m = marketOf(r);
    ro.n = int(r.runs.size());
    ro.starters = r.starters;
    // Fewer than 8 starters pay only two places.
    ro.places = ro.starters >= 8 ? 3 : 2;
    // Horse numbers with no run, index 0 included, read as non-existent.
    ro.state.fill(-3);
    for (const Run& run : r.runs) {
        // A run with abnormality code 1 counts as withdrawn: -2 when the race's scratchKind is 2,
        // otherwise -1.
        ro.state[size_t(run.horseNo)] = run.abnormal == 1 ? (r.scratchKind == 2 ? -2 : -1) : 0;
        ro.frameSize[size_t(run.frame)]++;
        // A withdrawn runner still counts in frameSize but not in frameStarters; the bracket and
        // refund logic compare the two.
        ro.frameStarters[size_t(run.frame)] += run.abnormal != 1;
    }
    ro.bracketSold = ro.n >= 9;
    return ro;
}

// One ticket kind's odds from each combination's state and chance.
template <typename StateOf, typename ProbOf>
void fillBook(Book& book, int count, StateOf stateOf, ProbOf probOf, double takeout, int maxTenths, bool ranked) {
    // Every slot starts at -3. A combination with a non-zero state keeps that state; any other
    // gets odds of at least 10, so a zero chance gives 10 here. No-vote zeros are set afterwards
    // by unboughtLongShots.
    book.odds.assign(size_t(count), -3);
    for (int i = 0; i < count; ++i) {
        const int st = stateOf(i);
        book.odds[size_t(i)] = st != 0 ? st : std::max(10, oddsOf(takeout, probOf(i), maxTenths));
    }
    // Unranked books rank on demand through popularity().
    if (ranked) book.rank();
}

// Win and place; the place odds are published as a range around them.
void singleOdds(RaceOdds& ro, bool ranked) {
    // Slot i is horse i + 1. Takeout 0.8, capped at 999.9.
    fillBook(
        ro.win, 18, [&](int i) { return ro.state[size_t(i + 1)]; }, [&](int i) { return ro.m.p[size_t(i + 1)]; }, 0.8,
        9999, ranked);
    // The place chance is kept at or below 0.999, which gives a raw value of 8 tenths, lifted to
    // 10.
    fillBook(
        ro.place, 18, [&](int i) { return ro.state[size_t(i + 1)]; },
        [&](int i) { return std::min(0.999, ro.m.place(i + 1, ro.places)); }, 0.8, 9999, ranked);
    // The copies also take place's pop, so both range books share the mid value's ranks.
    ro.placeLo = ro.placeHi = ro.place;
    for (int i = 0; i < 18; ++i)
        if (ro.place.odds[size_t(i)] > 0) {
            // The low end is 85% of the mid value, not under 10; the high end is 130%, not under
            // the low end and not over 9999. A mid value of 40 gives 34 and 52.
            ro.placeLo.odds[size_t(i)] = std::max(10, ro.place.odds[size_t(i)] * 85 / 100);
            ro.placeHi.odds[size_t(i)] =
                std::min(9999, std::max(ro.placeLo.odds[size_t(i)], ro.place.odds[size_t(i)] * 13 / 10));
        }
}

// Quinella, wide, exacta, trio and trifecta, in the published orders.
void combinationOdds(RaceOdds& ro, bool ranked) {
    // The counts match the Orders lists. Takeouts fall from 0.775 for quinella and wide to 0.725
    // for trifecta, and trifecta alone allows seven digits.
    const Orders& O = orders();
    fillBook(
        ro.quinella, 153,
        [&](int i) {
            return combinationState(ro, {O.pairs[size_t(i)][0], O.pairs[size_t(i)][1]});
        },
        [&](int i) { return ro.m.quinella(O.pairs[size_t(i)][0], O.pairs[size_t(i)][1]); }, 0.775, 999999, ranked);
    fillBook(
        ro.wide, 153,
        [&](int i) {
            return combinationState(ro, {O.pairs[size_t(i)][0], O.pairs[size_t(i)][1]});
        },
        [&](int i) { return std::min(0.999, ro.m.wide(O.pairs[size_t(i)][0], O.pairs[size_t(i)][1])); }, 0.775, 999999,
        ranked);
    fillBook(
        ro.exacta, 306,
        [&](int i) {
            return combinationState(ro, {O.ordered[size_t(i)][0], O.ordered[size_t(i)][1]});
        },
        [&](int i) { return ro.m.exacta(O.ordered[size_t(i)][0], O.ordered[size_t(i)][1]); }, 0.75, 999999, ranked);
    fillBook(
        ro.trio, 816,
        [&](int i) {
            const auto& t = O.trios[size_t(i)];
            return combinationState(ro, {t[0], t[1], t[2]});
        },
        [&](int i) {
            const auto& t = O.trios[size_t(i)];
            return ro.m.trio(t[0], t[1], t[2]);
        },
        0.75, 999999, ranked);
    fillBook(
        ro.trifecta, 4896,
        [&](int i) {
            const auto& t = O.triples[size_t(i)];
            return combinationState(ro, {t[0], t[1], t[2]});
        },
        [&](int i) {
            const auto& t = O.triples[size_t(i)];
            return ro.m.trifecta(t[0], t[1], t[2]);
        },
        0.725, 9999999, ranked);
}

// Long shots nobody bought; the combinations that won are never left
// without votes.
void unboughtLongShots(RaceOdds& ro, const Race& r, bool ranked) {
    // Trifectas made from the runners that can take the first three places; these keep their odds
    // even if the model finds them very unlikely.
    std::set<std::array<int, 3>> winning;
    // slotsOf gives, per finishing place, the indexes of the runs that can take it; dead heats
    // give a place more than one run.
    const auto claims = slotsOf(r);
    // With fewer than three slots, no trifecta is protected.
    if (claims.size() >= 3)
        for (int a : claims[0])
            for (int b : claims[1])
                for (int c : claims[2])
                    if (a != b && a != c && b != c)
                        winning.insert(
                            {r.runs[size_t(a)].horseNo, r.runs[size_t(b)].horseNo, r.runs[size_t(c)].horseNo});
    const Orders& O = orders();
    for (int i = 0; i < 4896; ++i) {
        const auto& t = O.triples[size_t(i)];
        // A trifecta with a positive price but a model chance below 2e-7 is marked as having no
        // votes (0) unless it is one of the winning combinations.
        if (ro.trifecta.odds[size_t(i)] > 0 && ro.m.trifecta(t[0], t[1], t[2]) < 2e-7 && !winning.count(t))
            ro.trifecta.odds[size_t(i)] = 0;
    }
    // Ranked again because the new zeros drop out of the ranking made in combinationOdds.
    if (ranked) ro.trifecta.rank();
}

// Bracket quinella: 1-1, 1-2 … 8-8.
void bracketOdds(RaceOdds& ro, const Race& r, bool ranked) {
    // 36 frame pairs with f <= g; -3 stays in every slot when the bracket is not sold.
    ro.bracket.odds.assign(36, -3);
    int k = 0;
    for (int f = 1; f <= 8; ++f)
        for (int g = f; g <= 8; ++g, ++k) {
            if (!ro.bracketSold) continue;
            // A frame with no registered runner, or a same-frame pair with fewer than two runners,
            // does not exist and stays -3.
            if (ro.frameSize[size_t(f)] == 0 || ro.frameSize[size_t(g)] == 0 || (f == g && ro.frameSize[size_t(f)] < 2))
                continue;
            // The pair exists but lacks starters, so it takes the withdrawal mark that runnersOf
            // gives withdrawn horses.
            if (ro.frameStarters[size_t(f)] == 0 || ro.frameStarters[size_t(g)] == 0 ||
                (f == g && ro.frameStarters[size_t(f)] < 2)) {
                ro.bracket.odds[size_t(k)] = r.scratchKind == 2 ? -2 : -1;
                continue;
            }
            // Sums the quinella chances of every horse pair spanning the two frames, each pair
            // once by taking the lower number first. Frames {1, 2} and {3} give q(1,3) + q(2,3);
            // when f == g only pairs inside the frame match.
            double p = 0;
            for (const Run& x : r.runs)
                for (const Run& y : r.runs)
                    if (x.horseNo < y.horseNo && ((x.frame == f && y.frame == g) || (x.frame == g && y.frame == f)))
                        p += ro.m.quinella(x.horseNo, y.horseNo);
            // Takeout 0.775, capped at five digits.
            ro.bracket.odds[size_t(k)] = std::max(10, oddsOf(0.775, p, 99999));
        }
    if (ranked) ro.bracket.rank();
}

// runnersOf must run first, since every book reads its states. unboughtLongShots must follow
// combinationOdds, because it edits the finished trifecta book.
RaceOdds oddsOf(const Race& r, bool ranked) {
    RaceOdds ro = runnersOf(r);
    singleOdds(ro, ranked);
    combinationOdds(ro, ranked);
    unboughtLongShots(ro, r, ranked);
    bracketOdds(ro, r, ranked);
    return ro;
}

// The position of a pair in Orders::pairs, whichever order a and b come in. Each smaller first
// horse i takes 18 - i slots: (3, 5) gives 17 + 16 + 1 = 34.
int pairIndex(int a, int b) {
    if (a > b) std::swap(a, b);
    int idx = 0;
    for (int i = 1; i < a; ++i) idx += 18 - i;
    return idx + (b - a - 1);
}
// Each first horse has 17 partners, and b is counted with a skipped: (3, 5) gives 2 × 17 + 3 = 37.
int orderedIndex(int a, int b) { return (a - 1) * 17 + (b < a ? b - 1 : b - 2); }
// Sorts the three numbers and binary-searches the sorted trios list. A key not in the list, such
// as one with a repeated number, gives the position where it would be inserted.
int trioIndex(int a, int b, int c) {
    const auto& t = orders().trios;
    std::array<int, 3> k{a, b, c};
    std::sort(k.begin(), k.end());
    return int(std::lower_bound(t.begin(), t.end(), k) - t.begin());
}
// Each first horse heads 17 × 16 = 272 triples and each second horse 16. b and c are shifted down
// past the numbers already used, so (2, 1, 3) gives 272.
int tripleIndex(int a, int b, int c) { return (a - 1) * 272 + (b - 1 - (b > a)) * 16 + (c - 1 - (c > a) - (c > b)); }
// Frame rows hold 8, 7, … slots, since g >= f: (2, 3) gives 8 + 1 = 9.
int bracketIndex(int f, int g) {
    if (f > g) std::swap(f, g);
    int idx = 0;
    for (int i = 1; i < f; ++i) idx += 9 - i;
    return idx + (g - f);
}

// The marks follow the Book codes: -3 all blanks, -1 all dashes, -2 all asterisks; any other
// value, 0 included, is printed as digits.
QByteArray oddsText(int odds, int width) {
    if (odds == -3) return QByteArray(width, ' ');
    if (odds == -1) return QByteArray(width, '-');
    if (odds == -2) return QByteArray(width, '*');
    return digits(odds, width);
}
// Marked combinations repeat their odds mark. Others print pop, so the book must have been ranked;
// a no-vote 0 prints rank 0.
QByteArray popText(const Book& b, int i, int width) {
    const int o = b.odds[size_t(i)];
    if (o < 0) return oddsText(o, width);
    return digits(b.pop[size_t(i)], width);
}

// ---- Records ---------------------------------------------------------------------

struct Emitter {
    const World& w;
    Output& out;

    // Data kinds '7', 'A' and 'B' are treated as results. For every other kind the result items
    // are written as zeros, so a pre-race record keeps blank or zero outcomes.
    QByteArray ra(const Race& r, char kind, const QDate& make) {
        Rec x(kRA);
        x.head("RA", kind, make);
        x.put(head::RaceKey16, r.raceKey16());
        x.num(ra::WeekdayCode, r.weekday);
        x.num(raf::SpecialNo, r.specialNo);
        x.putWide(ra::RaceName, r.name);
        x.putWide(raf::Subtitle, {});
        x.putWide(raf::Bracket, {});
        x.put(raf::NameEn, r.nameEnglish);
        x.putWide(raf::Short10, cp932::firstChars(r.name, 10));
        x.putWide(raf::Short6, cp932::firstChars(r.name, 6));
        x.putWide(raf::Short3, cp932::firstChars(r.name, 3));
        // 1 when the race has a name, otherwise 0.
        x.num(raf::NameKind, r.name.isEmpty() ? 0 : 1);
        x.num(raf::Repeat, r.repeat);
        x.put(ra::GradeCode, r.grade);
        x.put(raf::GradeBefore, " ");
        x.put(ra::RaceTypeCode, r.typeCode);
        x.put(raf::Symbol, r.symbol);
        x.put(raf::WeightRule, r.weightRule);
        for (int i = 0; i < 5; ++i) x.put(raf::Condition[i], r.conditions[size_t(i)]);
        x.num(ra::Distance, r.distance);
        x.num(raf::DistanceBefore, 0);
        x.put(ra::TrackCode, r.track);
        x.num(raf::TrackBefore, 0);
        x.put(raf::Section, r.section);
        for (int i = 0; i < 7; ++i) x.num(raf::Prize[i], r.prizes[size_t(i)]);
        for (int i = 0; i < 5; ++i) {
            x.num(raf::PrizeBefore[i], 0);
            x.num(raf::Added[i], 0);
        }
        for (int i = 0; i < 3; ++i) x.num(raf::AddedBefore[i], 0);
        x.num(ra::StartTime, r.startTime);
        x.num(raf::StartBefore, 0);
        // Each result item below is gated on this flag.
        const bool results = kind == '7' || kind == 'A' || kind == 'B';
        const bool jump = r.surface == Jump;
        x.num(ra::RegisteredRunners, int(r.runs.size()));
        // Before results, the starters equal the registered runners.
        x.num(ra::Starters, results ? r.starters : int(r.runs.size()));
        x.num(ra::Finishers, results ? r.finishers : 0);
        x.num(ra::WeatherCode, results ? r.weather : 0);
        x.num(ra::TurfGoingCode, results ? r.turfGoing : 0);
        x.num(ra::DirtGoingCode, results ? r.dirtGoing : 0);
        // Always writes 25 lap slots; those past the race's laps, or before results, are 0.
        for (int i = 0; i < 25; ++i) x.num(raf::Lap[i], results && i < int(r.laps.size()) ? r.laps[size_t(i)] : 0);
        // The obstacle mile time is given only for jump races with results; every other record
        // carries four zeros.
        x.put(raf::Mile, results && jump ? timeText(r.mile) : QByteArray("0000"));
        x.num(ra::First3F, results ? r.first3 : 0);
        x.num(raf::First4, results ? r.first4 : 0);
        x.num(ra::Last3F, results ? r.last3 : 0);
        x.num(raf::Last4, results ? r.last4 : 0);
        for (int c = 0; c < 4; ++c) {
            // A corner is filled only when its passing text exists. Its number is c + 1 and its
            // lap count is 1; otherwise all three items are zero or blank.
            const bool used = results && !r.cornerText[size_t(c)].isEmpty();
            x.num(raf::Corner[c], used ? c + 1 : 0);
            x.num(raf::CornerLaps[c], used ? 1 : 0);
            x.put(raf::Passing[c], used ? r.cornerText[size_t(c)] : QByteArray());
        }
        x.num(raf::UpdateKind, 0);
        return x.b;
    }

    QByteArray se(const Race& r, const Run& run, char kind, const QDate& make) {
        // Kind '1' is the first announcement: the first rider and weight, and no mining
        // prediction.
        const bool announced = kind == '1';
        const bool results = kind == '7' || kind == 'A' || kind == 'B';
        // A result with abnormality code 0; any other code leaves placing, time and corners empty.
        const bool finished = results && run.abnormal == 0;
        Rec x(kSE);
        x.head("SE", kind, make);
        x.put(head::RaceKey16, r.raceKey16());
        // The helpers each fill their own items, so they can run in any order after the key.
        seHorse(x, run);
        seRider(x, r, run, announced);
        seResult(x, r, run, results);
        seMining(x, r, run, announced);
        // The running style is stored from 0 and written from 1, so 0 means none.
        x.num(sef::Style, finished ? run.style + 1 : 0);
        return x.b;
    }

    // The runner's number, the horse, its trainer and owner.
    void seHorse(Rec& x, const Run& run) {
        // The run names the horse by index into w.horses, and the horse names its trainer by index
        // into w.trainers.
        const Horse& h = w.horses[size_t(run.horse)];
        const Person& trainer = w.trainers[size_t(h.trainer)];
        x.num(se::FrameNumber, run.frame);
        x.num(se::HorseNumber, run.horseNo);
        x.put(se::RegistrationNumber, h.reg);
        x.put(se::HorseName, h.name.name);
        x.put(sef::Symbol, h.symbol);
        x.put(se::SexCode, QByteArray(1, h.sex));
        // Breed is written as the constant code "1" for every horse.
        x.put(sef::Breed, "1");
        x.put(sef::Coat, h.coat);
        x.num(se::Age, run.age);
        x.num(sef::Affiliation, trainer.affiliation);
        x.put(se::TrainerCode, trainer.code);
        x.put(sef::TrainerShort, trainer.name.shortName);
        x.put(sef::OwnerCode, w.owners[size_t(h.owner)].code);
        x.put(sef::OwnerName, w.owners[size_t(h.owner)].name);
        x.put(sef::Colours, h.colours);
    }

    // The first announcement names the first rider and weight; the final
    // entries name the current ones and keep the first as "before".
    void seRider(Rec& x, const Race& r, const Run& run, bool announced) {
        // A negative jockeyBefore means no change of rider.
        const bool changed = run.jockeyBefore >= 0;
        const int jockey = announced && changed ? run.jockeyBefore : run.jockey;
        // A zero weightBefore means the weight never changed, so the current one is announced.
        const int weight = announced && run.weightBefore ? run.weightBefore : run.weight;
        const Person& j = w.jockeys[size_t(jockey)];
        x.num(se::WeightCarried, weight);
        // After the announcement the first weight moves to the "before" item; on the announcement
        // that item is 0.
        x.num(se::WeightCarriedBefore, !announced ? run.weightBefore : 0);
        x.num(sef::Blinker, run.blinker ? 1 : 0);
        x.put(se::JockeyCode, j.code);
        x.put(se::JockeyShortName, j.name.shortName);
        // The announced jockey's own apprentice code is used only when the grade is a single
        // space; graded races give 0. Later kinds take the run's own code.
        x.num(sef::Apprentice, announced && changed ? (r.grade == " " ? j.apprentice : 0) : run.apprentice);
        if (!announced && changed) {
            // The first rider's code, short name and apprentice code fill the "before" items.
            const Person& b = w.jockeys[size_t(run.jockeyBefore)];
            x.put(se::JockeyCodeBefore, b.code);
            x.put(se::JockeyShortNameBefore, b.name.shortName);
            x.num(sef::ApprenticeBefore, r.grade == " " ? b.apprentice : 0);
        } else {
            // With no change the code is written as the number 0 and the short name is left blank.
            x.num(se::JockeyCodeBefore, 0);
            x.num(sef::ApprenticeBefore, 0);
        }
    }

    // Body weight, placing, time, odds, prize and the horses it beat or
    // lost to: only in results.
    void seResult(Rec& x, const Race& r, const Run& run, bool results) {
        const bool finished = results && run.abnormal == 0;
        // Withdrawn runners (code 1) get no body weight, and a horse's first start leaves the
        // change sign and amount blank.
        if (results && run.abnormal != 1) {
            x.num(se::BodyWeight, run.bodyWeight);
            if (!run.firstStart) {
                // The sign is "+", "-" or a space for no change; the amount is written unsigned.
                x.put(sef::ChangeSign, run.bodyDelta > 0 ? "+" : run.bodyDelta < 0 ? "-" : " ");
                x.num(sef::Change, std::abs(run.bodyDelta));
            }
        }
        x.num(se::AbnormalityCode, results ? run.abnormal : 0);
        x.num(se::ArrivalOrder, finished ? run.arrival : 0);
        x.num(se::ConfirmedPosition, finished ? run.confirmed : 0);
        x.num(se::DeadHeatKind, finished && run.deadHeat ? 1 : 0);
        x.num(sef::DeadHeatCount, finished ? run.deadHeat : 0);
        // Non-finishers carry four zeros as their time.
        x.put(se::Time, finished ? timeText(run.time) : QByteArray("0000"));
        // The margin stays blank unless the horse finished.
        if (finished) x.put(sef::Margin, run.margin);
        for (int c = 0; c < 4; ++c) x.num(sef::Corner[c], finished ? run.corners[size_t(c)] : 0);
        // Odds and popularity are given to every runner that was not withdrawn, finished or not.
        x.num(se::WinOdds, results && run.abnormal != 1 ? run.odds : 0);
        x.num(se::WinPopularity, results && run.abnormal != 1 ? run.popularity : 0);
        x.num(sef::Prize, results ? run.prize : 0);
        x.num(sef::Added, 0);
        // The last-4-furlongs time is 0 in jump races.
        x.num(sef::Last4, finished && r.surface != Jump ? run.l4 : 0);
        x.num(se::Last3F, finished ? run.l3 : 0);
        if (results)
            for (size_t i = 0; i < run.beaten.size(); ++i) {
                // Each entry of run.beaten is an index into r.runs; element i of the two series
                // holds that horse's number and name.
                const Horse& o = w.horses[size_t(r.runs[size_t(run.beaten[i])].horse)];
                x.put(sef::BeatenReg[int(i)], o.reg);
                x.put(sef::BeatenName[int(i)], o.name.name);
            }
        // The margin text comes from the run; before results, four zeros.
        x.put(se::TimeDifference, results ? run.timeDiff : QByteArray("0000"));
        x.num(sef::UpdateKind, 0);
    }

    // The mining prediction, from the final entries on.
    void seMining(Rec& x, const Race& r, const Run& run, bool announced) {
        // The announcement writes all five prediction items as zero.
        if (announced) {
            x.num(sef::MiningKind, 0);
            x.num(sef::MiningTime, 0);
            x.num(sef::MiningPlus, 0);
            x.num(sef::MiningMinus, 0);
            x.num(sef::MiningOrder, 0);
            return;
        }
        // The rank is 1 plus the runs predicted faster, or equally fast with a lower horse number;
        // the run itself never counts. Times 7000 (horse 1), 6900 (horse 2) and 7000 (horse 3)
        // give horse 3 order 3.
        int order = 1;
        for (const Run& o : r.runs)
            order += o.mining < run.mining || (o.mining == run.mining && o.horseNo < run.horseNo);
        // The prediction is in hundredths of a second, 6000 to the minute: 9512 is written as 1
        // and 3512.
        const int centi = run.mining;
        x.num(sef::MiningKind, 1);
        x.put(sef::MiningTime, digits(centi / 6000, 1) + digits(centi % 6000, 4));
        // The error bounds come from the predicted time itself: 30 + (time mod 70) and 20 + (time
        // mod 50), i.e. 30–99 and 20–69 for a non-negative time.
        x.num(sef::MiningPlus, 30 + (run.mining % 70));
        x.num(sef::MiningMinus, 20 + (run.mining % 50));
        x.num(sef::MiningOrder, order);
    }

    // Refund flags come first, then the claims of each finishing place, which drive both the
    // single-horse and combination payouts.
    QByteArray hr(const Race& r, const RaceOdds& ro, char kind, const QDate& make) {
        Rec x(kHR);
        x.head("HR", kind, make);
        x.put(head::RaceKey16, r.raceKey16());
        x.num(hr::RegisteredRunners, int(r.runs.size()));
        x.num(hrf::Starters, r.starters);
        hrRefunds(x, ro);
        // Claims holds r by reference, so it may live only as long as this call.
        const Claims claims{r, slotsOf(r)};
        hrWinAndPlace(x, ro, claims);
        hrCombinations(x, r, ro, claimedCombinations(claims));
        return x.b;
    }

    // Nothing unestablished or special; the withdrawn horses, their frames
    // and the kinds they make refundable.
    static void hrRefunds(Rec& x, const RaceOdds& ro) {
        // Becomes true if any horse is withdrawn, and then marks every refund kind but index 5.
        bool refund = false;
        for (int i = 0; i < 9; ++i) {
            x.num(hrf::NotEstablished[i], 0);
            x.num(hrf::Special[i], 0);
        }
        // Writes all 28 horse flags; only numbers 1 to 18 can be set.
        for (int h = 1; h <= 28; ++h) {
            const bool out = h <= 18 && (ro.state[size_t(h)] == -1 || ro.state[size_t(h)] == -2);
            refund |= out;
            x.num(hrf::RefundHorse[h - 1], out ? 1 : 0);
        }
        for (int i = 0; i < 9; ++i) x.num(hrf::Refund[i], refund && i != 5 ? 1 : 0);
        for (int f = 1; f <= 8; ++f) {
            // A frame is refunded when it had runners but none started. The same-frame flag is set
            // when the bracket was sold and the frame had two or more runners but fewer than two
            // started.
            x.num(hrf::RefundFrame[f - 1], ro.frameSize[size_t(f)] > 0 && ro.frameStarters[size_t(f)] == 0 ? 1 : 0);
            x.num(hrf::RefundSameFrame[f - 1],
                  ro.bracketSold && ro.frameSize[size_t(f)] >= 2 && ro.frameStarters[size_t(f)] < 2 ? 1 : 0);
        }
    }

    // The runners (by index) that can take each finishing place.
    struct Claims {
        const Race& r;
        // byPlace[s] lists the run indexes that can take finishing place s.
        std::vector<std::vector<int>> byPlace;
        int no(int run) const { return r.runs[size_t(run)].horseNo; }
        // Places past the last slot return an empty list, so callers can ask for places 0 to 2
        // whatever the number of slots.
        const std::vector<int>& slot(int s) const {
            static const std::vector<int> none;
            return s < int(byPlace.size()) ? byPlace[size_t(s)] : none;
        }
    };

    // Writes element i of a payout row with its combination as text.
    static void putPay(Rec& x, const hrf::Pay& row, int i, QByteArrayView comb, int pay, int pop) {
        x.put(row.comb[i], comb);
        x.num(row.pay[i], pay);
        x.num(row.pop[i], pop);
    }
    // As putPay, but the horse number is written as a number.
    static void putHorsePay(Rec& x, const hrf::Pay& row, int i, int horse, int pay, int pop) {
        x.num(row.comb[i], horse);
        x.num(row.pay[i], pay);
        x.num(row.pop[i], pop);
    }

    // Win and place.
    static void hrWinAndPlace(Rec& x, const RaceOdds& ro, const Claims& c) {
        // Every claimant of first place is paid, up to three elements for a dead heat. The payout
        // is odds in tenths × 10, so odds 32 pay 320. The book slot is horse number - 1.
        int k = 0;
        for (int a : c.slot(0))
            if (k < 3)
                putHorsePay(x, hrf::Win, k++, c.no(a), ro.win.odds[size_t(c.no(a) - 1)] * 10,
                            ro.win.popularity(c.no(a) - 1));
        // The claimants of every paying place, each once, in slot order; at most five are written.
        std::vector<int> placed;
        for (int s = 0; s < ro.places; ++s)
            for (int a : c.slot(s))
                if (std::find(placed.begin(), placed.end(), a) == placed.end()) placed.push_back(a);
        k = 0;
        for (int a : placed)
            if (k < 5)
                putHorsePay(x, hrf::Place, k++, c.no(a), ro.place.odds[size_t(c.no(a) - 1)] * 10,
                            ro.place.popularity(c.no(a) - 1));
    }

    // Pairs and triples that can take distinct finishing claims.
    struct Claimed {
        // std::set keeps the combinations sorted and without duplicates, so the payout rows come
        // out in ascending order.
        std::set<std::array<int, 2>> quin, ex, wideSet;
        std::set<std::array<int, 3>> tri, tfa;
    };
    static Claimed claimedCombinations(const Claims& c) {
        Claimed m;
        // Exacta keeps the order of first and second; the quinella key sorts the two numbers.
        for (int a : c.slot(0))
            for (int b : c.slot(1))
                if (a != b) {
                    m.ex.insert({c.no(a), c.no(b)});
                    m.quin.insert({std::min(c.no(a), c.no(b)), std::max(c.no(a), c.no(b))});
                }
        // Wide pays any two of the first three places.
        for (int s1 = 0; s1 < 3; ++s1)
            for (int s2 = s1 + 1; s2 < 3; ++s2)
                for (int a : c.slot(s1))
                    for (int b : c.slot(s2))
                        if (a != b) m.wideSet.insert({std::min(c.no(a), c.no(b)), std::max(c.no(a), c.no(b))});
        // Trifecta keeps the finishing order; trio sorts it.
        for (int a : c.slot(0))
            for (int b : c.slot(1))
                for (int d : c.slot(2))
                    if (a != b && a != d && b != d) {
                        m.tfa.insert({c.no(a), c.no(b), c.no(d)});
                        std::array<int, 3> t{c.no(a), c.no(b), c.no(d)};
                        std::sort(t.begin(), t.end());
                        m.tri.insert(t);
                    }
        return m;
    }

    // The payouts of the bracket quinella (when sold) and the combinations.
    static void hrCombinations(Rec& x, const Race& r, const RaceOdds& ro, const Claimed& m) {
        int k = 0;
        if (ro.bracketSold) {
            // Finds each horse's frame at r.runs[horse number - 1], so runs must be stored in
            // horse-number order. Distinct quinella pairs in one frame pair yield one bracket
            // payout.
            std::set<std::array<int, 2>> frames;
            for (const auto& q : m.quin) {
                const int f = r.runs[size_t(q[0] - 1)].frame, g = r.runs[size_t(q[1] - 1)].frame;
                frames.insert({std::min(f, g), std::max(f, g)});
            }
            for (const auto& f : frames)
                if (k < 3) {
                    const int i = bracketIndex(f[0], f[1]);
                    // Frames are written as one digit each, horses as two.
                    putPay(x, hrf::Bracket, k++, digits(f[0], 1) + digits(f[1], 1), ro.bracket.odds[size_t(i)] * 10,
                           ro.bracket.popularity(i));
                }
        }
        k = 0;
        // At most 3 quinella, 7 wide, 6 exacta, 3 trio and 6 trifecta payouts are written; any
        // further claimed combinations are dropped.
        for (const auto& q : m.quin)
            if (k < 3) {
                const int i = pairIndex(q[0], q[1]);
                putPay(x, hrf::Quinella, k++, digits(q[0], 2) + digits(q[1], 2), ro.quinella.odds[size_t(i)] * 10,
                       ro.quinella.popularity(i));
            }
        k = 0;
        for (const auto& q : m.wideSet)
            if (k < 7) {
                const int i = pairIndex(q[0], q[1]);
                putPay(x, hrf::Wide, k++, digits(q[0], 2) + digits(q[1], 2), ro.wide.odds[size_t(i)] * 10,
                       ro.wide.popularity(i));
            }
        k = 0;
        for (const auto& q : m.ex)
            if (k < 6) {
                const int i = orderedIndex(q[0], q[1]);
                putPay(x, hrf::Exacta, k++, digits(q[0], 2) + digits(q[1], 2), ro.exacta.odds[size_t(i)] * 10,
                       ro.exacta.popularity(i));
            }
        k = 0;
        for (const auto& t : m.tri)
            if (k < 3) {
                const int i = trioIndex(t[0], t[1], t[2]);
                putPay(x, hrf::Trio, k++, digits(t[0], 2) + digits(t[1], 2) + digits(t[2], 2),
                       ro.trio.odds[size_t(i)] * 10, ro.trio.popularity(i));
            }
        k = 0;
        for (const auto& t : m.tfa)
            if (k < 6) {
                const int i = tripleIndex(t[0], t[1], t[2]);
                putPay(x, hrf::Trifecta, k++, digits(t[0], 2) + digits(t[1], 2) + digits(t[2], 2),
                       ro.trifecta.odds[size_t(i)] * 10, ro.trifecta.popularity(i));
            }
    }

    // Odds records, as announced two minutes before the start.
    void oddsHead(Rec& x, const Race& r, const RaceOdds& ro, const QDate& make) {
        // The record kind is copied from the record's first two bytes, so callers must write their
        // code there before calling.
        x.head(x.b.left(2), '1', make);
        x.put(head::RaceKey16, r.raceKey16());
        // startTime is hhmm; the announcement is two minutes earlier in minutes since midnight:
        // 1540 gives 938, i.e. 15:38.
        int minutes = (r.startTime / 100) * 60 + r.startTime % 100 - 2;
        // These items are found in kO2's layout whichever layout the record was built from.
        x.put(findField(kO2, "announcement", "month"), digits(r.date.month(), 2));
        x.put(findField(kO2, "announcement", "day"), digits(r.date.day(), 2));
        x.put(findField(kO2, "announcement", "hour"), digits(minutes / 60, 2));
        x.put(findField(kO2, "announcement", "minute"), digits(minutes % 60, 2));
        x.num(findField(kO2, "registered runners"), ro.n);
        x.num(findField(kO2, "starters"), ro.starters);
    }

    QByteArray o1(const Race& r, const RaceOdds& ro) {
        Rec x(kO1);
        x.b.replace(0, 2, "O1");
        oddsHead(x, r, ro, r.date);
        // Sale flag 7 means sold; the bracket flag is 0 when the bracket is not sold.
        x.num(findField(kO1, "sale flag win"), 7);
        x.num(findField(kO1, "sale flag place"), 7);
        x.num(findField(kO1, "sale flag bracket quinella"), ro.bracketSold ? 7 : 0);
        x.num(findField(kO1, "place paying places key"), ro.places);
        // Slot i is horse i + 1. Slots past 18 and horse numbers with no runner are skipped and
        // stay blank.
        for (int i = 0; i < 28; ++i) {
            const int h = i + 1;
            if (h > 18 || ro.state[size_t(h)] == -3) continue;
            x.num(o1f::WinHorse[i], h);
            x.put(o1f::WinOdds[i], oddsText(ro.win.odds[size_t(i)], 4));
            x.put(o1f::WinPop[i], popText(ro.win, i, 2));
            x.num(o1f::PlaceHorse[i], h);
            x.put(o1f::PlaceLow[i], oddsText(ro.placeLo.odds[size_t(i)], 4));
            x.put(o1f::PlaceHigh[i], oddsText(ro.placeHi.odds[size_t(i)], 4));
            x.put(o1f::PlacePop[i], popText(ro.place, i, 2));
        }
        if (ro.bracketSold) {
            int k = 0;
            // Same f <= g order as bracketOdds, so k indexes the bracket book directly.
            for (int f = 1; f <= 8; ++f)
                for (int g = f; g <= 8; ++g, ++k) {
                    x.put(o1f::BracketComb[k], digits(f, 1) + digits(g, 1));
                    x.put(o1f::BracketOdds[k], oddsText(ro.bracket.odds[size_t(k)], 5));
                    x.put(o1f::BracketPop[k], popText(ro.bracket, k, 2));
                }
        }
        // The vote totals are invented from the race number, course and runners; win is 3 × base,
        // place 4 × base, bracket 1 × base or 0.
        const qint64 base = 1000000 + qint64(r.raceNo) * 137731 + qint64(r.course) * 91813 + ro.n * 7919;
        x.num(findField(kO1, "win votes total"), base * 3);
        x.num(findField(kO1, "place votes total"), base * 4);
        x.num(findField(kO1, "bracket quinella votes total"), ro.bracketSold ? base : 0);
        return x.b;
    }

    template <typename Combos, typename Text>
    QByteArray multi(const Layout& L, const char* code, const Race& r, const RaceOdds& ro, const Book& book,
                     const Combos& combos, Text combText, qint64 votes) {
        // The code is written before oddsHead, which copies it into the head.
        Rec x(L);
        x.b.replace(0, 2, code);
        oddsHead(x, r, ro, r.date);
        x.num(findField(L, "sale flag"), 7);
        const Field c0 = odds::Combination(L, 0), c1 = odds::Combination(L, 1);
        const Field o0 = odds::Odds(L, 0), p0 = odds::Popularity(L, 0);
        // Element i of the combination, odds and popularity sits i strides past element 0, all
        // three taking the stride measured between the first two combinations.
        const int stride = c1.pos - c0.pos;
        for (int i = 0; i < int(combos.size()); ++i) {
            if (book.odds[size_t(i)] == -3) continue;  // a horse number beyond the runners
            putFixed(x.b, c0.pos + i * stride, c0.width, combText(combos[size_t(i)]));
            putFixed(x.b, o0.pos + i * stride, o0.width, oddsText(book.odds[size_t(i)], o0.width));
            putFixed(x.b, p0.pos + i * stride, p0.width, popText(book, i, p0.width));
        }
        x.num(findField(L, "votes total"), votes);
        return x.b;
    }

    // Always O1, O2, O4, O5, O6 in this order; emitWeekOdds relies on index 4 being O6.
    std::array<QByteArray, 5> oddsRecords(const Race& r, const RaceOdds& ro) {
        const Orders& O = orders();
        auto two = [](const std::array<int, 2>& c) { return digits(c[0], 2) + digits(c[1], 2); };
        auto three = [](const std::array<int, 3>& c) { return digits(c[0], 2) + digits(c[1], 2) + digits(c[2], 2); };
        // Each kind's vote total is a different multiple of one invented base.
        const qint64 base = 2000000 + qint64(r.raceNo) * 211151 + qint64(r.course) * 70001 + ro.n * 1009;
        return {o1(r, ro), multi(kO2, "O2", r, ro, ro.quinella, O.pairs, two, base * 5),
                multi(kO4, "O4", r, ro, ro.exacta, O.ordered, two, base * 4),
                multi(kO5, "O5", r, ro, ro.trio, O.trios, three, base * 6),
                multi(kO6, "O6", r, ro, ro.trifecta, O.triples, three, base * 11)};
    }

    QByteArray um(const Horse& h, const QDate& make) {
        Rec x(kUM);
        // Data kind '9' for a retired horse, '2' otherwise.
        x.head("UM", h.retired ? '9' : '2', make);
        x.put(um::RegistrationNumber, h.reg);
        x.num(umf::DeleteKind, h.retired ? 1 : 0);
        // Registration is April 1 of the horse's second year plus the last two digits of its
        // registration number in days: born 2021 with reg ending "15" gives 2023-04-16.
        x.put(umf::RegDate, dateText(QDate(h.birthYear + 2, 4, 1).addDays(h.reg.right(2).toInt())));
        x.put(umf::DeleteDate, h.retired ? dateText(h.retiredOn) : QByteArray("00000000"));
        x.put(um::BirthDate, dateText(h.birth));
        x.put(um::HorseName, h.name.name);
        x.put(umf::Kana, h.name.kana);
        x.put(umf::English, h.name.english);
        x.num(umf::InTraining, h.retired ? 0 : 1);
        x.put(umf::Symbol, h.symbol);
        x.put(umf::Sex, QByteArray(1, h.sex));
        x.put(umf::Breed, "1");
        x.put(umf::Coat, h.coat);
        // Three generations: sire, dam, their parents, then the eight
        // great-grandparents in the same order.
        const Ancestor& S = w.ancestors[size_t(w.sires[size_t(h.sire)].anc)];
        const Ancestor& D = w.ancestors[size_t(w.dams[size_t(h.dam)].anc)];
        // A negative ancestor index means unknown and gives nullptr.
        auto anc = [&](int i) -> const Ancestor* { return i >= 0 ? &w.ancestors[size_t(i)] : nullptr; };
        const Ancestor* g[4] = {anc(S.sire), anc(S.dam), anc(D.sire), anc(D.dam)};
        // Slots 0–1 hold sire and dam, 2–5 the grandparents, and 6–13 the great-grandparents,
        // which the loop fills two per grandparent.
        const Ancestor* line[14] = {&S,      &D,      g[0],    g[1],    g[2],    g[3],    nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        for (int k = 0; k < 4; ++k) {
            line[6 + 2 * k] = g[k] ? anc(g[k]->sire) : nullptr;
            line[7 + 2 * k] = g[k] ? anc(g[k]->dam) : nullptr;
        }
        for (int i = 0; i < 14; ++i) {
            // An unknown ancestor gets ten zeros as its number and a blank name.
            x.put(um::PedigreeNumber(i), line[i] ? line[i]->no : QByteArray("0000000000"));
            if (line[i]) x.put(um::PedigreeName(i), line[i]->name);
        }
        const Person& t = w.trainers[size_t(h.trainer)];
        x.num(umf::Affiliation, t.affiliation);
        x.put(um::TrainerCode, t.code);
        x.put(umf::TrainerShort, t.name.shortName);
        // Only horses with symbol code "04" name an invited area, taken from the last digit of the
        // registration number.
        if (h.symbol == "04") x.put(umf::Invited, cp932::encode(localArea(int(h.reg.right(1).toInt()))));
        const Named& b = w.breeders[size_t(h.breeder)];
        x.put(umf::BreederCode, b.code);
        x.put(umf::BreederName, b.name);
        x.put(umf::Area, b.area);
        x.put(umf::OwnerCode, w.owners[size_t(h.owner)].code);
        x.put(umf::OwnerName, w.owners[size_t(h.owner)].name);
        x.num(umf::FlatPrize, h.flatPrize);
        x.num(umf::JumpPrize, h.jumpPrize);
        x.num(umf::FlatAdded, 0);
        x.num(umf::JumpAdded, 0);
        // Earnings are prize money plus a tenth: 5,000,000 gives 5,500,000.
        x.num(umf::FlatEarn, h.flatPrize + h.flatPrize / 10);
        x.num(umf::JumpEarn, h.jumpPrize + h.jumpPrize / 10);
        for (int i = 0; i < 6; ++i) {
            // Overall and the second placing row are both written from h.placings.
            x.num(nth(umf::Overall, i), h.placings[size_t(i)]);
            x.num(nth(umf::Jra, i), h.placings[size_t(i)]);
        }
        // 42, 72, 36 and 4 contiguous counts, each stepped with nth from element 0.
        for (int i = 0; i < 42; ++i) x.num(nth(umf::ByTrack, i), h.byTrack[size_t(i)]);
        for (int i = 0; i < 72; ++i) x.num(nth(umf::ByGoing, i), h.byGoing[size_t(i)]);
        for (int i = 0; i < 36; ++i) x.num(nth(umf::ByDistance, i), h.byDistance[size_t(i)]);
        for (int i = 0; i < 4; ++i) x.num(nth(umf::Styles, i), h.styles[size_t(i)]);
        // The race count is capped at three digits.
        x.num(umf::Count, std::min(999, h.starts));
        return x.b;
    }
};

// First rides and wins: a race shortly after the licence.
void ksFirstRidesAndWins(Rec& x, const World& w, const Person& j, Rng& rng) {
    // Group 0 is empty for qualification 3, group 1 for qualification 2. Empty groups still write
    // zeros into the numeric items.
    for (int g = 0; g < 2; ++g) {
        const bool rideJumps = j.qualification != 2;
        const bool has = g == 0 ? j.qualification != 3 : rideJumps;
        for (int kind = 0; kind < 2; ++kind) {
            const char* row = kind == 0 ? "first rides" : "first wins";
            if (!has) {
                x.num(ksf::sub(row, "race key", g), 0);
                x.num(ksf::sub(row, "starters", g), 0);
                x.num(ksf::sub(row, "registration number", g), 0);
                if (kind == 0)
                    x.num(ksf::sub(row, "confirmed position", g), 0), x.num(ksf::sub(row, "abnormality code", g), 0);
                continue;
            }
            // The ride is a few random weeks after the licence; wins are a further 8 weeks on and
            // group 1 another 40. Each rng draw here changes the values of every later one, so
            // reordering calls changes the output.
            const QDate d = j.licence.addDays(7 * (kind * 8 + g * 40 + rng.range(1, 6)));
            // The race key is the date plus four random two-digit numbers.
            const QByteArray key = dateText(d) + digits(rng.range(1, 10), 2) + digits(rng.range(1, 5), 2) +
                                   digits(rng.range(1, 8), 2) + digits(rng.range(1, 12), 2);
            x.put(ksf::sub(row, "race key", g), key);
            x.num(ksf::sub(row, "starters", g), rng.range(8, 16));
            // The horse's registration number begins three years before the ride, followed by six
            // random digits.
            x.put(ksf::sub(row, "registration number", g),
                  digits(d.year() - 3, 4) + digits(100000 + rng.below(800000), 6));
            // The name is drawn from an existing horse, so w.horses must not be empty.
            x.put(ksf::sub(row, "horse name", g), w.horses[size_t(rng.below(int(w.horses.size())))].name.name);
            // Placing and abnormality are written for first rides only.
            if (kind == 0) {
                x.num(ksf::sub(row, "confirmed position", g), rng.range(1, 14));
                x.num(ksf::sub(row, "abnormality code", g), 0);
            }
        }
    }
}

// Graded wins: the better riders have some.
void ksGradedWins(Rec& x, const World& w, const Person& j, Rng& rng) {
    // Three graded wins above skill 0.8, one above 0.4, none below.
    const int graded = j.skill > 0.8 ? 3 : j.skill > 0.4 ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        if (i >= graded) {
            x.num(ksf::sub("latest graded wins", "race key", i), 0);
            x.num(ksf::sub("latest graded wins", "starters", i), 0);
            x.num(ksf::sub("latest graded wins", "registration number", i), 0);
            continue;
        }
        // One win per year going back from 2024, on a random day early in a random month.
        const QDate d = QDate(2024 - i, rng.range(1, 11), 1).addDays(rng.below(27));
        x.put(
            ksf::sub("latest graded wins", "race key", i),
            dateText(d) + digits(rng.range(1, 10), 2) + digits(rng.range(1, 5), 2) + digits(rng.range(1, 8), 2) + "11");
        const QByteArray name = cp932::encode(specialRaceName(rng.below(specialRaceNameCount())));
        x.put(ksf::sub("latest graded wins", "race name", i), name);
        x.put(ksf::sub("latest graded wins", "short race name 10", i), cp932::firstChars(name, 10));
        x.put(ksf::sub("latest graded wins", "short race name 6", i), cp932::firstChars(name, 6));
        x.put(ksf::sub("latest graded wins", "short race name 3", i), cp932::firstChars(name, 3));
        // A random grade of A, B or C.
        x.put(ksf::sub("latest graded wins", "grade code", i), QByteArray(1, "ABC"[rng.below(3)]));
        x.num(ksf::sub("latest graded wins", "starters", i), rng.range(10, 18));
        x.put(ksf::sub("latest graded wins", "registration number", i),
              digits(d.year() - 4, 4) + digits(100000 + rng.below(800000), 6));
        x.put(ksf::sub("latest graded wins", "horse name", i),
              w.horses[size_t(rng.below(int(w.horses.size())))].name.name);
    }
}

// Placing counts of n rides (1st … 5th, out), better with strength.
std::array<int, 6> placingCounts(int n, double strength) {
    // Places 1 to 5 each get n × min(0.3, p) rides, truncated and never more than remain; the rest
    // go to "out". n = 100 at strength 2 gives 14, 14, 15, 8, 8 and 41 out.
    std::array<int, 6> c{};
    int left = n;
    const double p[5] = {0.07 * strength, 0.07 * strength, 0.075 * strength, 0.08, 0.08};
    for (int i = 0; i < 5; ++i) {
        c[size_t(i)] = std::min(left, int(n * std::min(0.3, p[i])));
        left -= c[size_t(i)];
    }
    c[5] = left;
    return c;
}

// Accumulated results: this year, last year, all years. The best riders'
// career prize money needs all ten digits.
void ksAccumulated(Rec& x, const Person& j, Rng& rng) {
    // Career years run to the retirement year or 2024, at least 1.
    const int years = std::max(1, (j.retiredOn.isValid() ? j.retiredOn.year() : 2024) - j.licence.year());
    // Skill 0 gives level 1 and skill 1 about 2.72; rides, prize money and placing rates all grow
    // with it.
    const double level = std::exp(j.skill);
    for (int g = 0; g < 3; ++g) {
        const bool all = g == 2;
        const int span = all ? years : 1;
        // A retired jockey has no rides in years after retirement; the all-years group always
        // counts.
        const bool ridden = all || (!j.retiredOn.isValid() || j.retiredOn.year() >= 2024 - g);
        // 380 rides per year at level 1, more at higher levels, and a fifth as many for
        // qualification 3.
        const int rides = ridden ? int(span * 380 * (0.5 + 0.5 * level) * (j.qualification == 3 ? 0.2 : 1.0)) : 0;
        // Qualification 2 has no jump rides, qualification 3 has only jump rides, and the rest
        // have one in twenty: 380 rides give 19.
        const int jumpRides = j.qualification == 2 ? 0 : rides / (j.qualification == 3 ? 1 : 20);
        const ksf::Acc& A = ksf::kAcc[g];
        x.num(A.year, all ? 0 : 2024 - g);
        qint64 flatMoney = qint64(double(rides - jumpRides) * 95000.0 * level);
        // In the all-years group, skill above 1 sets a ten-digit career prize of at least
        // 1,000,000,000; the min below keeps it within ten digits.
        if (all && j.skill > 1.0) flatMoney = 1000000000 + qint64(rng.below(900000)) * 2000 + qint64(j.skill * 1e8);
        x.num(A.flat, std::min<qint64>(flatMoney, 9999999999));
        x.num(A.jump, qint64(jumpRides) * 120000);
        // Taken after the override, so the added money follows the written prize.
        x.num(A.flatAdded, flatMoney / 40);
        x.num(A.jumpAdded, 0);
        const auto flat = placingCounts(rides - jumpRides, level), jump = placingCounts(jumpRides, 1.0);
        for (int i = 0; i < 6; ++i) {
            x.num(nth(A.flatCounts, i), flat[size_t(i)]);
            x.num(nth(A.jumpCounts, i), jump[size_t(i)]);
        }
        const auto byCourse = placingCounts((rides - jumpRides) / 10, level);
        // Twenty racecourse groups: the first ten each get the counts of a tenth of the flat
        // rides, the rest zeros.
        for (int c = 0; c < 20; ++c)
            for (int i = 0; i < 6; ++i) x.num(nth(A.byCourse, c * 6 + i), c < 10 ? byCourse[size_t(i)] : 0);
        const auto byDist = placingCounts((rides - jumpRides) / 6, level);
        // Six distance bands, each with the counts of a sixth of the flat rides.
        for (int d = 0; d < 6; ++d)
            for (int i = 0; i < 6; ++i) x.num(nth(A.byDistance, d * 6 + i), byDist[size_t(i)]);
    }
}

}  // namespace

QByteArray ksRecord(const World& w, const Person& j, const QDate& make, std::uint64_t salt) {
    // The same salt yields the same draws; the order of the three helpers below decides which
    // draws each one gets.
    Rng rng(salt);
    Rec x(kKS);
    // Data kind '1' for a retired jockey, '2' otherwise.
    x.head("KS", j.retiredOn.isValid() ? '1' : '2', make);
    x.put(ks::JockeyCode, j.code);
    x.num(ksf::DeleteKind, j.retiredOn.isValid() ? 1 : 0);
    x.put(ksf::Licence, dateText(j.licence));
    x.put(ksf::LicenceEnd, j.retiredOn.isValid() ? dateText(j.retiredOn) : QByteArray("00000000"));
    x.put(ks::BirthDate, dateText(j.birth));
    x.put(ksf::Name, j.name.full);
    x.put(ksf::Kana, j.name.kana);
    x.put(ksf::Short, j.name.shortName);
    x.put(ksf::English, j.name.english);
    x.num(ks::SexCode, j.sex);
    x.num(ks::RidingQualification, j.qualification);
    x.num(ksf::Apprentice, j.apprentice);
    x.num(ksf::Affiliation, j.affiliation);
    x.put(ks::InvitedAreaName, j.invitedArea);
    // A negative trainer index writes the trainer code as 0.
    if (j.trainer >= 0) {
        x.put(ksf::TrainerCode, w.trainers[size_t(j.trainer)].code);
        x.put(ksf::TrainerShort, w.trainers[size_t(j.trainer)].name.shortName);
    } else {
        x.num(ksf::TrainerCode, 0);
    }
    ksFirstRidesAndWins(x, w, j, rng);
    ksGradedWins(x, w, j, rng);
    ksAccumulated(x, j, rng);
    return x.b;
}

namespace {

// Date text as a QString, for building file paths.
QString stamp(const QDate& d) { return QString::fromLatin1(dateText(d)); }

// Qt counts Monday as 1 and Sunday as 7; the result is strictly after d, so Sunday gives the next
// day and Monday the Monday a week later.
QDate mondayAfter(const QDate& d) { return d.addDays((8 - d.dayOfWeek()) % 7 == 0 ? 7 : (8 - d.dayOfWeek()) % 7); }

// The days the week's race records are made on.
struct WeekDays {
    QDate announced;     // Thursday: entries announced (kind 1)
    QDate finalEntries;  // Friday: final entries (kind 2)
    QDate official;      // the day after the last race day: official results
};

// Announcement two days before the first race day, final entries one day before, official results
// the day after the last; weekDates must not be empty.
WeekDays weekDaysOf(const World& w) {
    const QDate firstDay = w.weekDates.front(), lastDay = w.weekDates.back();
    return {firstDay.addDays(-2), firstDay.addDays(-1), lastDay.addDays(1)};
}

// Past races are grouped in one file per month, named from the first six characters of the date
// text, and made on the Monday after each race.
void emitPastRaces(Emitter& e, const World& w, Output& out, Summary& sum) {
    for (const Race& r : w.past) {
        const QString month = QString::fromLatin1(dateText(r.date).left(6));
        const QDate make = mondayAfter(r.date);
        const QString base = QStringLiteral("JVDATA/RACE/") + month;
        // Each race's RA record is followed by one SE record per run, in run order.
        out.add(base + QStringLiteral("-1RA.jvd"), e.ra(r, r.dataKind, make), QStringLiteral("RACE/RA"));
        for (const Run& run : r.runs)
            out.add(base + QStringLiteral("-2SE.jvd"), e.se(r, run, r.dataKind, make), QStringLiteral("RACE/SE"));
        // No payoffs of past races: the week's download carries the payoffs
        // of the week's races only, which ④ and the results mode take as
        // the list of the week's races.
        sum.pastRuns += int(r.runs.size());
    }
    // Counts every past race.
    sum.pastRaces = int(w.past.size());
}

void emitWeekRaces(Emitter& e, const World& w, Scenario scenario, const WeekDays& days,
                   const std::vector<RaceOdds>& weekOdds, Output& out) {
    // Each stage of the week has its own dated file prefix.
    const QString early = QStringLiteral("JVDATA/RACE/") + stamp(days.announced);
    const QString entries = QStringLiteral("JVDATA/RACE/") + stamp(days.finalEntries);
    const QString results = QStringLiteral("JVDATA/RACE/") + stamp(days.official);
    for (const Race& r : w.week)
        if (r.announcedEarly) {
            out.add(early + QStringLiteral("-1RA.jvd"), e.ra(r, '1', days.announced), QStringLiteral("RACE/RA"));
            for (const Run& run : r.runs)
                out.add(early + QStringLiteral("-2SE.jvd"), e.se(r, run, '1', days.announced),
                        QStringLiteral("RACE/SE"));
        }
    // After the weekend the stored data knows the cancelled race: its final
    // entries are delivered as they stand since the race day, data kind "9",
    // as the flash feed had them.
    for (const Race& r : w.week) {
        // On Monday a cancelled race's entries carry kind '9' and its own race date; every other
        // race gets kind '2' dated to the final-entries day.
        const bool known = scenario == Scenario::Monday && r.cancelled;
        const char kind = known ? '9' : '2';
        const QDate made = known ? r.date : days.finalEntries;
        out.add(entries + QStringLiteral("-1RA.jvd"), e.ra(r, kind, made), QStringLiteral("RACE/RA"));
        for (const Run& run : r.runs)
            out.add(entries + QStringLiteral("-2SE.jvd"), e.se(r, run, kind, made), QStringLiteral("RACE/SE"));
    }
    // Official results go out on Monday only. weekOdds[i] belongs to w.week[i], and the payout
    // record here has data kind '2'.
    if (scenario == Scenario::Monday)
        for (size_t i = 0; i < w.week.size(); ++i) {
            const Race& r = w.week[i];
            if (r.cancelled) continue;  // no results: its entries say so
            out.add(results + QStringLiteral("-1RA.jvd"), e.ra(r, '7', days.official), QStringLiteral("RACE/RA"));
            for (const Run& run : r.runs)
                out.add(results + QStringLiteral("-2SE.jvd"), e.se(r, run, '7', days.official),
                        QStringLiteral("RACE/SE"));
            out.add(results + QStringLiteral("-3HR.jvd"), e.hr(r, weekOdds[i], '2', days.official),
                    QStringLiteral("RACE/HR"));
        }
}

// TCVN: every horse; RCVN: every active rider.
void emitMasters(Emitter& e, const World& w, const QDate& masters, Output& out, Summary& sum) {
    // Horses are written in registration-number order.
    std::vector<int> order(w.horses.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return w.horses[size_t(a)].reg < w.horses[size_t(b)].reg; });
    for (size_t k = 0; k < order.size(); ++k) {
        const Horse& h = w.horses[size_t(order[k])];
        // A thousand horses per file: the 1500th written (k = 1499) goes into file 02.
        const QString file = QStringLiteral("JVDATA/TCVN/") + stamp(masters) +
                             QStringLiteral("-UM%1.jvd").arg(k / 1000 + 1, 2, 10, QLatin1Char('0'));
        out.add(file, e.um(h, masters), QStringLiteral("TCVN/UM"));
        sum.horses.append(h.reg);
        if (h.retired) sum.retiredHorses.append(h.reg);
    }
    // Retired jockeys are skipped. The salt uses the jockey's index in w.jockeys, retired jockeys
    // included.
    for (size_t j = 0; j < w.jockeys.size(); ++j) {
        const Person& p = w.jockeys[j];
        if (p.retiredOn.isValid()) continue;
        out.add(QStringLiteral("JVDATA/RCVN/") + stamp(masters) + QStringLiteral("-KS.jvd"),
                ksRecord(w, p, masters, w.opt.seed * 131 + j), QStringLiteral("RCVN/KS"));
        sum.jockeys.append(p.code);
    }
}

// TOKU: special registrations, which the system does not read.
void emitSpecialRegistrations(const World& w, Output& out) {
    // The special registrations are dated twelve days before the first race day.
    const QDate tokuDate = w.weekDates.front().addDays(-12);
    for (const Race& r : w.week)
        if (!r.name.isEmpty()) {
            // Built by byte offsets instead of a layout: offset 0 the kind, 2 the data kind, then
            // date, race key, weekday digit, special number and name, and CR LF in the last two
            // bytes.
            QByteArray tk(21657, ' ');
            tk.replace(0, 2, "TK");
            tk[2] = '1';
            tk.replace(3, 8, dateText(tokuDate));
            tk.replace(11, 16, r.raceKey16());
            // A single digit, so weekday must lie between 0 and 9.
            tk[27] = char('0' + r.weekday);
            tk.replace(28, 4, digits(r.specialNo, 4));
            tk.replace(32, 60, fixedBytes(r.name, 60));
            tk[21655] = '\r';
            tk[21656] = '\n';
            out.add(QStringLiteral("JVDATA/TOKU/") + stamp(tokuDate) + QStringLiteral("-TK.jvd"), tk,
                    QStringLiteral("TOKU/TK"));
        }
}

// Odds of the week: TCOV holds win to trio, RCOV the trifectas; the flash
// feed has all five per race.
void emitWeekOdds(Emitter& e, const World& w, const std::vector<RaceOdds>& weekOdds, Output& out) {
    // Each record is written twice: to a dated file per kind and to a per-race file keyed by race
    // key.
    for (size_t i = 0; i < w.week.size(); ++i) {
        const Race& r = w.week[i];
        const auto rec = e.oddsRecords(r, weekOdds[i]);
        // Must match the order of oddsRecords' results.
        static const char* kKinds[] = {"O1", "O2", "O4", "O5", "O6"};
        for (int k = 0; k < 5; ++k) {
            const QString kind = QString::fromLatin1(kKinds[k]);
            // Only index 4, the trifecta record, goes to RCOV.
            const QString folder = k == 4 ? QStringLiteral("RCOV") : QStringLiteral("TCOV");
            out.add(QStringLiteral("JVDATA/") + folder + QLatin1Char('/') + stamp(r.date) + QLatin1Char('-') + kind +
                        QStringLiteral(".jvd"),
                    rec[size_t(k)], folder + QLatin1Char('/') + kind);
            out.add(QStringLiteral("JVDATA/0B30/") + QString::fromLatin1(r.raceKey16()) + QStringLiteral(".jvd"),
                    rec[size_t(k)], QStringLiteral("0B30/") + kind);
        }
    }
}

// Flash results per race day; one race of the first day is cancelled.
void emitFlashResults(Emitter& e, const World& w, const std::vector<RaceOdds>& weekOdds, Output& out) {
    for (size_t i = 0; i < w.week.size(); ++i) {
        const Race& r = w.week[i];
        // One file per race date, shared by all of that day's races.
        const QString file = QStringLiteral("JVDATA/0B12/") + stamp(r.date) + QStringLiteral(".jvd");
        // A cancelled race is flagged '9' and gets no payout record; the rest get kind '7' and a
        // payout record with data kind '1'.
        const char kind = r.cancelled ? '9' : '7';
        out.add(file, e.ra(r, kind, r.date), QStringLiteral("0B12/RA"));
        for (const Run& run : r.runs) out.add(file, e.se(r, run, kind, r.date), QStringLiteral("0B12/SE"));
        if (!r.cancelled) out.add(file, e.hr(r, weekOdds[i], '1', r.date), QStringLiteral("0B12/HR"));
    }
}

// The summary of the week.
void summarizeWeek(const World& w, Summary& sum) {
    for (const QDate& d : w.weekDates) sum.raceDates.append(dateText(d));
    for (const Race& r : w.week) {
        WeekRace wr;
        wr.raceKey16 = r.raceKey16();
        wr.raceId = r.raceId();
        wr.date = dateText(r.date);
        wr.course = r.courseCode();
        wr.dayIndex = r.weekDay;
        wr.raceNumber = r.raceNo;
        wr.runners = int(r.runs.size());
        wr.distance = r.distance;
        wr.trackCode = r.track;
        wr.announcedEarly = r.announcedEarly;
        wr.cancelled = r.cancelled;
        wr.deadHeat = r.deadHeat;
        // With several withdrawals, the last in run order is the one reported.
        for (const Run& run : r.runs)
            if (run.abnormal == 1) wr.scratched = run.horseNo;
        // The mark matches what oddsText prints for the withdrawal codes: scratchKind 1 "-", 2
        // "*", otherwise empty.
        wr.scratchOdds = r.scratchKind == 1 ? "-" : r.scratchKind == 2 ? "*" : "";
        sum.weekRaces.append(wr);
        // Every runner's registration number, race by race.
        for (const Run& run : r.runs) sum.weekHorses.append(w.horses[size_t(run.horse)].reg);
    }
    // A negative index means no past dead heat.
    if (w.pastDeadHeat >= 0) sum.pastDeadHeatRace = w.past[size_t(w.pastDeadHeat)].raceKey16();
}

}  // namespace

void emitJvData(const World& w, Scenario scenario, Output& out, Summary& sum) {
    // The Emitter holds references to w and out, which must outlive it.
    Emitter e{w, out};
    const WeekDays days = weekDaysOf(w);
    // RACE: the past by month, then the week's announcements, final entries
    // and (on Monday) official results, so the week's records come last.
    emitPastRaces(e, w, out, sum);
    std::vector<RaceOdds> weekOdds;
    // Odds are computed and ranked once per week race, in w.week order, before any record uses
    // them, so every writer indexes weekOdds like w.week.
    for (const Race& r : w.week) weekOdds.push_back(oddsOf(r, true));
    emitWeekRaces(e, w, scenario, days, weekOdds, out);
    // The horse and jockey masters are dated to the announcement day.
    emitMasters(e, w, days.announced, out, sum);
    emitSpecialRegistrations(w, out);
    emitWeekOdds(e, w, weekOdds, out);
    emitFlashResults(e, w, weekOdds, out);
    summarizeWeek(w, sum);
}

}  // namespace rw::sample::detail
