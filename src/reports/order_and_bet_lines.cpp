/*
 * Writes one race's predicted-order lines and its offered pair and trio bet lines into a day file.
 * Each routine takes a tag set, so the same lines come out with either the upload tags or the
 * labelled ones. Order lines group the ranking in fives by the registered runner count. Bet lines
 * walk positions 1 up to the offered count, split into three tiers, and skip any position the
 * race's bet lists do not hold. The bet routines keep their loop index in CurSubIndex and the
 * offered count in WriterWork.OfferedLineCount, both fields of the run state.
 */
#include "reports/order_and_bet_lines.h"

#include "common/bet_words.h"
#include "common/cp932.h"
#include "common/numbers.h"
#include "jvdata/combination.h"
#include "prediction/runner_record.h"
#include "reports/combination_texts.h"

#include <algorithm>
#include <optional>

namespace rw::reports {

using prediction::RunState;
namespace rr = prediction::rr;

// The four families in BetTagSet order (mPair, mTrio, pPair, pTrio), each with its tier 1 to 3
// tag.
const BetTagSet kUploadBetTags{
    {{"MUH", "MUJ", "MUF"}}, {{"MSH", "MSJ", "MSF"}}, {{"PUH", "PUJ", "PUF"}}, {{"PSH", "PSJ", "PSF"}}};
constexpr BetTags kTierWordTags{{TierWord(1), TierWord(2), TierWord(3)}};
// Every family shares the same three tier words, so an M pair line and a P trio line of one tier
// open with the same word.
const BetTagSet kLabelledBetTags{kTierWordTags, kTierWordTags, kTierWordTags, kTierWordTags};
const OrderTagSet kUploadOrderTags{{{"Q1", "Q2", "Q3", "Q4"}}, {{"ATQ1", "ATQ2", "ATQ3", "ATQ4"}}};
const OrderTagSet kLabelledOrderTags{{{"上位5頭", "中位5頭", "下位5頭", "最下位"}},
                                     {{"上位結果", "中位結果", "中位結果", "最下結果"}}};

// The count is compared as text: "03" gives 6, "06" gives 12, and any text outside these cases
// gives 18. The 18 positions fill three tiers of six.
int OfferedPairLines(QByteArrayView c) {
    if (textBetween(c, "00", "05")) return 6;
    if (c == "06") return 12;
    return 18;
}

// Trio positions fill three tiers of seven: "04" gives 4, "05" gives 7, "06" gives 14, and
// anything else gives all 21.
int OfferedTrioLines(QByteArrayView c) {
    if (textBetween(c, "00", "04")) return 4;
    if (c == "05") return 7;
    if (c == "06") return 14;
    return 21;
}

namespace {

// The groups of predicted ranks that the lines show, first to last rank.
struct RankGroup {
    int first, last;
};

// Counts 1 to 4 give one group reaching rank 4 even for fewer runners; horseAtRank drops the ranks
// past HorseCount. Counts 5 to 18 give fives cut at n: 13 gives 1-5, 6-10 and 11-13, and 18 gives
// four groups, as many as OrderTagSet has tags. Zero, negative or above 18 give none.
QList<RankGroup> rankGroups(int n) {
    if (n >= 1 && n <= 4) return {{1, 4}};
    if (n < 5 || n > 18) return {};
    QList<RankGroup> g;
    for (int first = 1; first <= n; first += 5) g.append({first, std::min(first + 4, n)});
    return g;
}

// The horse number at a rank, when the race has that rank.
std::optional<int> horseAtRank(const RunState& s, int rank) {
    // RankedHorse is indexed by rank from 1, and a rank is bounded both by the race's horse count
    // and by the list's length.
    if (rank < 1 || rank > s.HorseCount || rank >= s.RankedHorse.size()) return std::nullopt;
    return int(NineDigitNumber(s.RankedHorse[rank], "馬番"));
}

QList<CsvValue> opened(const BetTags& tags, int position, int block) {
    // With block 6, position 8 is tier 1 and n 2 (MUJ2, then 8). With block 7, position 15 is tier
    // 2 and n 1. The offered counts never exceed 3 × block, so the tier stays within 0 to 2.
    const int tier = (position - 1) / block;
    const int n = position - tier * block;
    return {CsvValue::text(sj(tags.tier[size_t(tier)]) + QByteArray::number(n)), T(QByteArray::number(position))};
}

bool holds(const QList<QByteArray>& list, int position, int count) {
    return position <= count && position < list.size() && !list[position].isEmpty();
}

}  // namespace

void AddPredictedOrderLines(const RunState& s, const OrderTagSet& tags, DayLines& out) {
    // A count with no leading number reads 0 and gives no groups, so no line at all.
    const int n = int(valLenient(RegisteredCount(s)));
    const QList<RankGroup> groups = rankGroups(n);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QList<CsvValue> line{TU(tags.rank[size_t(g)])};
        for (int r = groups[g].first; r <= groups[g].last; ++r)
            if (const auto h = horseAtRank(s, r)) line.append(T(PaddedNumber(*h)));
        // The line is added even when no rank of its group has a horse, leaving the tag alone.
        out.add(line);
    }
    // The result lines reuse the same groups, so each ATQ line matches its Q line.
    if (s.ResultsMode == 0) return;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QList<CsvValue> line{TU(tags.result[size_t(g)])};
        for (int r = groups[g].first; r <= groups[g].last; ++r)
            if (const auto h = horseAtRank(s, r)) line.append(T(checkedAt(s.FinishPos, *h)));
        out.add(line);
    }
}

void AddKaimeMLines(RunState& s, const BetTagSet& tags, DayLines& out) {
    const QByteArray c = RegisteredCount(s);
    const QByteArray race = RaceField(s, rr::RaceNo(0));
    // After this routine, CurSubIndex sits one past the trio offered count and OfferedLineCount
    // holds that count.
    s.WriterWork.OfferedLineCount = std::int16_t(OfferedPairLines(c));
    for (s.CurSubIndex = 1; s.CurSubIndex <= s.WriterWork.OfferedLineCount; ++s.CurSubIndex) {
        const int i = s.CurSubIndex;
        // M pair lines need only PairBets; the P pair lines below also need PairBetsAsc.
        if (!holds(s.PairBets, i, s.PairCount)) continue;
        QList<CsvValue> line = opened(tags.mPair, i, 6);
        line.append(T(FormatUmaren(s.PairBets[i])));
        out.add(line);
    }
    s.WriterWork.OfferedLineCount = std::int16_t(OfferedTrioLines(c));
    for (s.CurSubIndex = 1; s.CurSubIndex <= s.WriterWork.OfferedLineCount; ++s.CurSubIndex) {
        const int i = s.CurSubIndex;
        if (!holds(s.TrioBets, i, s.TrioCount) || !holds(s.TrioBetsAsc, i, s.TrioCount)) continue;
        // Positions 1-14 (tiers 1 and 2) show the predicted order for race numbers "01" to "12";
        // tier 3 shows it only for "09" to "12". For example, race "05" at position 16 prints
        // TrioBetsAsc as a trio.
        const bool predicted = i <= 14 ? textBetween(race, "01", "12") : textBetween(race, "09", "12");
        QList<CsvValue> line = opened(tags.mTrio, i, 7);
        line.append(T(predicted ? TrioBoxText(s, i) : FormatSanrenpuku(s.TrioBetsAsc[i])));
        out.add(line);
    }
}

void AddKaimePLines(RunState& s, const BetTagSet& tags, DayLines& out) {
    const QByteArray c = RegisteredCount(s);
    // Read once per race: every trio line gets the six ordered texts only for race numbers "01" to
    // "12".
    const bool longForm = textBetween(RaceField(s, rr::RaceNo(0)), "01", "12");
    s.WriterWork.OfferedLineCount = std::int16_t(OfferedPairLines(c));
    for (s.CurSubIndex = 1; s.CurSubIndex <= s.WriterWork.OfferedLineCount; ++s.CurSubIndex) {
        const int i = s.CurSubIndex;
        if (!holds(s.PairBets, i, s.PairCount) || !holds(s.PairBetsAsc, i, s.PairCount)) continue;
        const QByteArray& pair = s.PairBets[i];
        QList<CsvValue> line = opened(tags.pPair, i, 6);
        line.append(T(FormatUmaren(s.PairBetsAsc[i])));
        line.append(T(FormatUmatan(pair)));
        // The pair as stored and then turned gives both exacta directions.
        line.append(T(FormatUmatan(jv::TurnedPair(pair))));
        out.add(line);
    }
    s.WriterWork.OfferedLineCount = std::int16_t(OfferedTrioLines(c));
    for (s.CurSubIndex = 1; s.CurSubIndex <= s.WriterWork.OfferedLineCount; ++s.CurSubIndex) {
        const int i = s.CurSubIndex;
        if (!holds(s.TrioBets, i, s.TrioCount) || !holds(s.TrioBetsAsc, i, s.TrioCount)) continue;
        QList<CsvValue> line = opened(tags.pTrio, i, 7);
        line.append(T(FormatSanrenpuku(s.TrioBetsAsc[i])));
        if (longForm)
            for (int k = 1; k <= 6; ++k) line.append(T(TrioOrderText(s, i, k)));
        out.add(line);
    }
}

// The upload routines; the labelled ones below differ only in the tag set.
void WritePredictedOrderLines(const RunState& s, DayLines& out) { AddPredictedOrderLines(s, kUploadOrderTags, out); }
void WriteKaimeM(RunState& s, DayLines& out) { AddKaimeMLines(s, kUploadBetTags, out); }
void WriteKaimeP(RunState& s, DayLines& out) { AddKaimePLines(s, kUploadBetTags, out); }

void WritePredictedOrderLinesLabelled(const RunState& s, DayLines& dayFile) {
    AddPredictedOrderLines(s, kLabelledOrderTags, dayFile);
}
void WriteKaimeMLabelled(RunState& s, DayLines& dayFile) { AddKaimeMLines(s, kLabelledBetTags, dayFile); }
void WriteKaimePLabelled(RunState& s, DayLines& dayFile) { AddKaimePLines(s, kLabelledBetTags, dayFile); }

}  // namespace rw::reports
