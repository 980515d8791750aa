/*
 * Writes one race's block of the selection day file and judges its bets. Selection sizes come from
 * the registered count and, for larger fields, the race table's SD column. These sizes fix both
 * the rank ranges of the fifteen rank lines and each exotic kind's ticket count. When result lines
 * apply, EvaluatePcBetHits clears each kind's texts, tests the ranked horses' placings and the
 * payoff entries against each selection, and accumulates counts and sums in PcTicketStats. The hit
 * rows go to a separate line set, whose head is written once for a new file.
 */
#include "reports/selection_file.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "jvdata/combination.h"
#include "jvdata/layouts.h"
#include "prediction/code_table.h"
#include "prediction/day_head_line.h"
#include "prediction/runner_record.h"
#include "reports/combination_texts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace rw::reports {

using prediction::PcTicketKind;
using prediction::RunState;
namespace rr = prediction::rr;

namespace {

// ---- The race's ranking and placings -------------------------------------------

// The number of the horse at predicted rank r, 0 when the race has no horse
// at that rank.
int horseAt(const RunState& s, int r) {
    // A rank past HorseCount or beyond RankedHorse gives 0, which callers treat as no horse.
    if (r < 1 || r > s.HorseCount || r >= s.RankedHorse.size()) return 0;
    return int(NineDigitNumber(s.RankedHorse[r], "順位の馬番"));
}

// The predicted rank of horse h, 0 when no rank holds it.
int rankOf(const RunState& s, int h) {
    // A zero or negative number, such as one from an unreadable combination part, matches no rank;
    // otherwise the first rank holding h wins.
    if (h <= 0) return 0;
    for (int r = 1; r <= s.HorseCount && r < s.RankedHorse.size(); ++r)
        if (horseAt(s, r) == h) return r;
    return 0;
}

// FinishPos of the horse at rank r, empty for a rank without a horse.
QByteArray placingAt(const RunState& s, int r) {
    const int h = horseAt(s, r);
    // FinishPos is indexed by horse number, not by rank.
    return h ? checkedAt(s.FinishPos, h) : QByteArray();
}

bool placedAt(const RunState& s, int r, std::initializer_list<const char*> places) {
    const QByteArray p = placingAt(s, r);
    // A rank without a horse never counts as placed.
    if (p.isEmpty()) return false;
    return std::any_of(places.begin(), places.end(), [&](const char* k) { return p == k; });
}

int countPlaced(const RunState& s, int from, int to, std::initializer_list<const char*> places) {
    int n = 0;
    for (int r = from; r <= to; ++r)
        if (placedAt(s, r, places)) ++n;
    return n;
}

// ---- Payoff entries --------------------------------------------------------------

// The ranks of the horses of a combination in its order; 0 for a part that
// is not a horse of the ranking (blanks, zeros, another race's horse).
QList<int> ranksOf(const RunState& s, QByteArrayView combination) {
    QList<int> ranks;
    // Two characters per horse: a 4-character combination gives two ranks and a 6-character one
    // gives three. An odd trailing character is ignored.
    for (int k = 0; 2 * qsizetype(k) + 2 <= combination.size(); ++k)
        ranks.append(rankOf(s, jv::TwoDigitHorseNumber(jv::HorseOfCombination(combination, k)).value_or(0)));
    return ranks;
}

// ---- Running sums ------------------------------------------------------------------

template <class Int>
Int added(Int sum, qint64 amount, const char* what) {
    // The sum is taken in 64 bits and checked against Int's range, so an int16 sum of 32767 plus 1
    // fails instead of wrapping.
    const qint64 r = qint64(sum) + amount;
    if (r > std::numeric_limits<Int>::max() || r < std::numeric_limits<Int>::min())
        fail(std::string(what) + " " + std::to_string(sum) + " + " + std::to_string(amount) + " outgrows its " +
                 std::to_string(8 * sizeof(Int)) + " bits",
             "合計が整数の範囲を超えます",
             std::string(what) + " " + std::to_string(sum) + " + " + std::to_string(amount));
    return Int(r);
}

// A hit: the texts first, then the counts, each statement on its own, so a
// sum that would outgrow its width keeps its previous value.
void recordHit(PcTicketKind& k, const QByteArray& hitText, const QByteArray& payout) {
    // The payout is parsed first, so an unreadable payout fails before any field changes.
    const qint64 yen = NineDigitNumber(payout, "払戻金");
    k.HitText = hitText;
    // The parsed yen is written back as plain digits, so the text carries no padding.
    k.PayText = QByteArray::number(yen);
    k.HitCount = added(k.HitCount, 1, "的中数");
    k.PaySum = added(k.PaySum, yen, "払戻の合計");
}

// ---- The single kinds --------------------------------------------------------------

void judgeSingle(const RunState& s, PcTicketKind& k, const PayoffKind& kind, int rank) {
    // A rank with no horse records nothing.
    const int h = horseAt(s, rank);
    if (!h) return;
    for (int i = 1; i <= kind.entries; ++i) {
        const PayoffEntry e = PayoffEntryAt(s, kind, i);
        // The combination is read leniently as a number and compared with the horse number. On a
        // hit, HitText is the horse's text as RankedHorse stores it.
        if (valLenient(e.combination) != h) continue;
        // A horse stands in at most one entry of a kind.
        recordHit(k, checkedAt(s.RankedHorse, rank), e.payout);
        return;
    }
}

// ---- The exotic kinds --------------------------------------------------------------

bool distinct(const QList<int>& r) {
    for (qsizetype i = 0; i < r.size(); ++i) {
        // A rank of 0 (a part outside the ranking) makes the combination a ticket of no selection.
        if (r[i] == 0) return false;
        for (qsizetype j = i + 1; j < r.size(); ++j)
            if (r[i] == r[j]) return false;
    }
    return true;
}

// 3連単 with axes p and q: both axes and one rank of from..to, in any order.
bool trifectaTicket(const QList<int>& r, int p, int q, int from, int to) {
    // Order does not matter. With axes 1 and 2 and legs 3..7, ranks 3,1,2 and 2,3,1 are tickets,
    // while 1,2,8 has no leg and 1,3,4 has only one axis.
    if (r.size() != 3 || !distinct(r)) return false;
    int axes = 0, legs = 0;
    for (int x : r) {
        if (x == p || x == q) ++axes;
        else if (x >= from && x <= to) ++legs;
    }
    return axes == 2 && legs == 1;
}

// The missing place of a 3連単 whose axes placed as joined, "" when none.
const char* missingPlace(const QByteArray& joined) {
    // The axes must hold two of 01-03 in either order. Any other pair, such as one with a placing
    // outside the first three or a shared place, has no missing place.
    if (joined == "0102" || joined == "0201") return "03";
    if (joined == "0203" || joined == "0302") return "01";
    if (joined == "0103" || joined == "0301") return "02";
    return "";
}

bool trifectaHit(const RunState& s, int p, int q, int from, int to) {
    const char* missing = missingPlace(placingAt(s, p) + placingAt(s, q));
    if (!*missing) return false;
    // A hit needs exactly one leg rank to take the missing place. For example, ranks 1 and 2
    // finished 02 and 01, and rank 5 of 3..c finished 03.
    return countPlaced(s, from, to, {missing}) == 1;
}

// One exotic selection: its stats member, its payoff kind, its combination format, a race-level
// hit test on placings, and a ticket test on a combination's ranks.
struct ExoticKind {
    PcTicketKind prediction::PcTicketStats::*entry;
    const PayoffKind* payoff;
    QByteArray (*format)(QByteArrayView);
    bool (*hit)(const RunState&, const SelectionSizes&);
    bool (*ticket)(const QList<int>& ranks, const SelectionSizes&);
};

// clang-format off
const ExoticKind kExotics[7] = {
    {&prediction::PcTicketStats::UmarenF, &payoff::kQuinella, FormatUmaren,
     [](const RunState& s, const SelectionSizes& z) {
         // Ranks 1-3 must supply first or second place. If exactly one did, the other place may
         // come from ranks 4..a. With a 7, rank 2 first and rank 6 second give 1 + 1 = 2.
         int n = countPlaced(s, 1, 3, {"01", "02"});
         if (n == 1) n += countPlaced(s, 4, z.a, {"01", "02"});
         return n == 2;
     },
     [](const QList<int>& r, const SelectionSizes& z) {
         // One rank within 1-3 and the other within 1..a, in either order: 3 pairs inside 1-3 plus
         // 3(a - 3) others, which is TicketCounts' 3a - 6.
         return r.size() == 2 && distinct(r) && ((r[0] <= 3 && r[1] <= z.a) || (r[1] <= 3 && r[0] <= z.a));
     }},
    {&prediction::PcTicketStats::UmarenB, &payoff::kQuinella, FormatUmaren,
     [](const RunState& s, const SelectionSizes& z) { return countPlaced(s, 1, z.b, {"01", "02"}) == 2; },
     [](const QList<int>& r, const SelectionSizes& z) {
         // A box of ranks 1..b gives b(b-1)/2 tickets.
         return r.size() == 2 && distinct(r) && r[0] <= z.b && r[1] <= z.b;
     }},
    {&prediction::PcTicketStats::UmatanF, &payoff::kExacta, FormatUmatan,
     [](const RunState& s, const SelectionSizes& z) {
         // The winner must be one of ranks 1-3, and the second any rank up to z.aPrime.
         int n = countPlaced(s, 1, 3, {"01"});
         if (n == 1) n += countPlaced(s, 1, z.aPrime, {"02"});
         return n == 2;
     },
     [](const QList<int>& r, const SelectionSizes& z) {
         // Ordered: 3 choices of first and aPrime - 1 of second give 3 × (aPrime - 1) tickets.
         return r.size() == 2 && distinct(r) && r[0] <= 3 && r[1] <= z.aPrime;
     }},
    {&prediction::PcTicketStats::SanrenpukuB, &payoff::kTrio, FormatSanrenpuku,
     [](const RunState& s, const SelectionSizes& z) { return countPlaced(s, 1, z.b, {"01", "02", "03"}) == 3; },
     [](const QList<int>& r, const SelectionSizes& z) {
         // A box of ranks 1..b gives b(b-1)(b-2)/6 tickets.
         return r.size() == 3 && distinct(r) && r[0] <= z.b && r[1] <= z.b && r[2] <= z.b;
     }},
    {&prediction::PcTicketStats::Sanrentan12, &payoff::kTrifecta, FormatSanrentan,
     [](const RunState& s, const SelectionSizes& z) { return trifectaHit(s, 1, 2, 3, z.c); },
     [](const QList<int>& r, const SelectionSizes& z) { return trifectaTicket(r, 1, 2, 3, z.c); }},
    {&prediction::PcTicketStats::Sanrentan23, &payoff::kTrifecta, FormatSanrentan,
     [](const RunState& s, const SelectionSizes& z) { return trifectaHit(s, 2, 3, 4, z.d); },
     [](const QList<int>& r, const SelectionSizes& z) { return trifectaTicket(r, 2, 3, 4, z.d); }},
    {&prediction::PcTicketStats::Sanrentan13, &payoff::kTrifecta, FormatSanrentan,
     [](const RunState& s, const SelectionSizes& z) { return trifectaHit(s, 1, 3, 4, z.d); },
     [](const QList<int>& r, const SelectionSizes& z) { return trifectaTicket(r, 1, 3, 4, z.d); }},
};
// clang-format on

// The entry a hit is paid from: the first whose combination is one of the
// selection's tickets, else the first.
PayoffEntry paidEntry(const RunState& s, const ExoticKind& kind, const SelectionSizes& z) {
    // Ranks come from ranksOf, so an entry with a blank or unranked part fails the ticket test.
    for (int i = 1; i <= kind.payoff->entries; ++i) {
        PayoffEntry e = PayoffEntryAt(s, *kind.payoff, i);
        if (kind.ticket(ranksOf(s, e.combination), z)) return e;
    }
    return PayoffEntryAt(s, *kind.payoff, 1);
}

// ---- Selection lines ---------------------------------------------------------------

void addRankLine(const RunState& s, const char* tag, int from, int to, DayLines& out) {
    QList<CsvValue> items{TU(tag)};
    // A rank without a horse gives no item, and the tag is written even alone.
    for (int r = from; r <= to; ++r)
        if (const int h = horseAt(s, r)) items.append(T(PaddedNumber(h)));
    out.add(items);
}

}  // namespace

// ---- Sizes ---------------------------------------------------------------------

SelectionSizes SelectionSizesOf(QByteArrayView registered, QByteArrayView sd) {
    // Counts 1 to 7 give fixed sizes and never read SD. A count of 8, and every other reading
    // including 0 or a fraction such as 4.5, splits on whether SD exceeds 30.
    const double n = valLenient(registered);
    if (n >= 1 && n <= 4 && n == std::floor(n)) return {4, 4, 4, 4, 4};
    if (n == 5) return {5, 5, 5, 5, 5};
    if (n == 6) return {6, 5, 5, 6, 6};
    if (n == 7) return {6, 5, 5, 7, 7};
    const bool wide = NineDigitNumber(sd, "標準偏差") > 30;
    // With 8 runners, wide SD gives the same sizes as larger fields; otherwise the last two sizes
    // are 8 instead of 9.
    if (n == 8) return wide ? SelectionSizes{6, 5, 6, 8, 8} : SelectionSizes{7, 6, 7, 8, 8};
    return wide ? SelectionSizes{6, 5, 6, 8, 8} : SelectionSizes{7, 6, 7, 9, 9};
}

SelectionSizes SelectionSizesOf(const RunState& s) {
    const QByteArray registered = RegisteredCount(s);
    // SD comes from the race table's row at RaceIndex.
    return SelectionSizesOf(registered, checkedAt(s.RaceTable, s.RaceIndex)[prediction::rt::SD]);
}

std::array<std::int16_t, 7> TicketCounts(const SelectionSizes& z) {
    // Counts are in kExotics order. For example, a 7, b 6, aPrime 7, c 9 and d 9 give 15, 15, 18,
    // 20, 42, 36 and 36.
    return {std::int16_t(3 * z.a - 6),        std::int16_t(z.b * (z.b - 1) / 2),
            std::int16_t(3 * (z.aPrime - 1)), std::int16_t(z.b * (z.b - 1) * (z.b - 2) / 6),
            std::int16_t(6 * (z.c - 2)),      std::int16_t(6 * (z.d - 3)),
            std::int16_t(6 * (z.d - 3))};
}

// ---- Lines and judging -------------------------------------------------------------

void WritePcBetLines(const RunState& s, DayLines& out) {
    const SelectionSizes z = SelectionSizesOf(s);
    // The ranges match the hit and ticket tests. S11, S12 and S1A are the axes and legs of the 1-2
    // trifecta, S21, S22 and S2A those of 2-3, and S31, S32 and S3A those of 1-3.
    addRankLine(s, "TF1", 1, 1, out);
    addRankLine(s, "TF2", 2, 2, out);
    addRankLine(s, "UF1", 1, 3, out);
    addRankLine(s, "UF2", 1, z.a, out);
    addRankLine(s, "UBX", 1, z.b, out);
    addRankLine(s, "S11", 1, 1, out);
    addRankLine(s, "S12", 2, 2, out);
    addRankLine(s, "S1A", 3, z.c, out);
    addRankLine(s, "S21", 2, 2, out);
    addRankLine(s, "S22", 3, 3, out);
    addRankLine(s, "S2A", 4, z.d, out);
    addRankLine(s, "S31", 1, 1, out);
    addRankLine(s, "S32", 3, 3, out);
    addRankLine(s, "S3A", 4, z.d, out);
    addRankLine(s, "SBX", 1, z.b, out);
}

void EvaluatePcBetHits(RunState& s) {
    prediction::PcTicketStats& p = s.PcTicketStats;
    // Only the texts are cleared per race; HitCount, PaySum and TicketSum keep accumulating across
    // races.
    for (const prediction::PcTicketColumn& c : prediction::kPcTicketColumns) {
        (p.*c.kind).HitText.clear();
        (p.*c.kind).PayText.clear();
    }
    // Win and place are judged for ranks 1 and 2.
    judgeSingle(s, p.Tansho1, payoff::kWin, 1);
    judgeSingle(s, p.Fukusho1, payoff::kPlace, 1);
    judgeSingle(s, p.Tansho2, payoff::kWin, 2);
    judgeSingle(s, p.Fukusho2, payoff::kPlace, 2);

    const SelectionSizes z = SelectionSizesOf(s);
    const std::array<std::int16_t, 7> counts = TicketCounts(z);
    for (size_t i = 0; i < 7; ++i) {
        const ExoticKind& kind = kExotics[i];
        PcTicketKind& k = p.*kind.entry;
        // TicketCount is replaced each race and added to TicketSum whether or not the kind hits.
        k.TicketCount = counts[i];
        k.TicketSum = added(k.TicketSum, k.TicketCount, "購入点数の合計");
        // A kind that did not hit keeps its cleared texts.
        if (!kind.hit(s, z)) continue;
        const PayoffEntry e = paidEntry(s, kind, z);
        recordHit(k, kind.format(e.combination), e.payout);
    }
}

// ---- The hit table ---------------------------------------------------------------

void AddPcHitTableHead(const RunState& s, const QByteArray& dayKey, DayLines& out) {
    // A day head line, then a title line with the lead title and one label per ticket column.
    out.add(prediction::DayHeadLine(s.CodeTable, dayKey));
    QList<CsvValue> titles{TU(kPcHitTableLeadTitle)};
    for (const prediction::PcTicketColumn& c : prediction::kPcTicketColumns) titles.append(TU(c.label));
    out.add(titles);
}

namespace {

// The value of hit-table row `row` for one selection kind.
CsvValue hitRowValue(PcHitRow row, const prediction::PcTicketColumn& c, const PcTicketKind& k) {
    switch (row) {
    // A win or place kind is one ticket a race.
    case PcHitRow::Tickets: return c.exotic ? CsvValue::number(QByteArray::number(k.TicketCount)) : TU("1");
    case PcHitRow::Hits: return T(k.HitText);
    case PcHitRow::Payouts: return T(k.PayText);
    }
    // Reached only for a row value outside the three cases.
    return CsvValue::none();
}

void addHitRows(const RunState& s, DayLines& out) {
    for (const PcHitTableRow& row : kPcHitTableRows) {
        // Only the first row is led by the race number, joined to its lead text.
        const bool first = &row == &kPcHitTableRows.front();
        QList<CsvValue> line{T(first ? RaceField(s, rr::RaceNo(0)) + sj(row.lead) : sj(row.lead))};
        for (const prediction::PcTicketColumn& c : prediction::kPcTicketColumns)
            line.append(hitRowValue(row.row, c, s.PcTicketStats.*c.kind));
        out.add(line);
    }
}

}  // namespace

void AddPcRaceBlock(RunState& s, DayLines& day, DayLines& hits) {
    const bool results = s.ResultsMode != 0;
    // Day lines run from the race line through the runner header and runner lines to the rank
    // lines; judging and hit rows follow only when result lines apply.
    day.add(RaceLine(s, RcForm::Plain, results));
    day.add(RunnerHeader(s, DayFileKind::Selection, results));
    AddRunnerLines(s, DayFileKind::Selection, results, day);
    WritePcBetLines(s, day);
    if (ResultLinesApply(s)) {
        // Evaluated before the rows, so the rows show this race's texts.
        EvaluatePcBetHits(s);
        addHitRows(s, hits);
    }
}

void WritePcRaceBlock(RunState& s) {
    WriteDayFileBlock(s, kSelectionDayFile, [&s](TaggedDayFile& file) {
        // The hit table head goes in once, when the day file is new and carries a hit table.
        if (file.isNew() && file.hasHitTable()) AddPcHitTableHead(s, file.dayKey(), file.hitHead);
        AddPcRaceBlock(s, file.lines, file.hitLines);
    });
}

}  // namespace rw::reports
