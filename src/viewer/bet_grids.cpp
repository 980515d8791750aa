/*
 * Fills the viewer's four bet grids (馬連, 馬単, 3連複, 3連単) for the race selected in the list. For each
 * plan in kGrids, Fill::grid writes the captions and tier labels, then reads the ranked bets from
 * the prediction run's sort file. It reads the odds table into a vector shared with the other grid
 * of the same size, clears the previous cells, and writes each row's bet and odds. When CurrentHR
 * belongs to the selected race, the cells of paid bets are coloured. Every step runs through the
 * skip log under a name, and the 3連単 grid also stores row horses in the run state.
 */
#include "viewer/bet_grids.h"

#include "common/bet_words.h"
#include "common/cp932.h"
#include "common/errors.h"
#include "common/fixed_text.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "jvdata/combination.h"
#include "jvdata/odds_tables.h"
#include "jvdata/race_key.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"
#include "prediction/run_files.h"
#include "prediction/trifecta_orders.h"

#include <array>
#include <string>

namespace rw::viewer {

namespace {

enum class Kind { Umaren, Umatan, Sanren, Santan };

// The combination fields of one payoff group, found in the layout once.
struct PaidCombinations {
    // Seven slots cover the largest groups used here. Only the first count fields are set.
    std::array<jv::Field, 7> fields{};
    int count = 0;
};
constexpr PaidCombinations paidCombinations(const jv::hr::PayoffGroup& group) {
    PaidCombinations p;
    p.count = group.entries;
    for (int k = 0; k < p.count; ++k) p.fields[size_t(k)] = group.combination(k);
    return p;
}
// Computed at compile time, so each row's check does no layout lookup.
constexpr PaidCombinations kQuinellaPaid = paidCombinations(jv::hr::kQuinella);
constexpr PaidCombinations kWidePaid = paidCombinations(jv::hr::kWide);
constexpr PaidCombinations kExactaPaid = paidCombinations(jv::hr::kExacta);
constexpr PaidCombinations kTrioPaid = paidCombinations(jv::hr::kTrio);
constexpr PaidCombinations kTrifectaPaid = paidCombinations(jv::hr::kTrifecta);

struct BetGridPlan {
    Kind kind;
    GridModel ViewerGrids::*grid;
    std::vector<const char*> captions;
    int col1Width;                 // 0: the design's
    const char16_t* rankedSuffix;  // the prediction run's sort file
    const char16_t* oddsWord;      // the odds table
    // Selects the trio odds table and the seven-row tier blocks.
    bool trio;
    // clearRows caps both the bets read and the rows cleared: 153 for pairs, 816 for trios.
    // clearCols is the number of data columns after the label column.
    int clearRows;
    int clearCols;
};

const BetGridPlan kGrids[] = {
    {Kind::Umaren,
     &ViewerGrids::UMARENGrid1,
     {"馬連", "買い目", "実オッズ"},
     0,
     prediction::kUmarenSortSuffix,
     jv::kUmarenOddsWord,
     false,
     153,
     2},
    {Kind::Umatan,
     &ViewerGrids::UMATANGrid2,
     {"馬単", "買い目", "正順オッズ", "逆順オッズ"},
     1500,
     prediction::kUmatanSortSuffix,
     jv::kUmatanOddsWord,
     false,
     153,
     3},
    {Kind::Sanren,
     &ViewerGrids::SANRENGrid3,
     {"３連複", "買い目", "実オッズ"},
     0,
     prediction::kSanrenSortSuffix,
     jv::kSanrenOddsWord,
     true,
     816,
     2},
    {Kind::Santan,
     &ViewerGrids::SANTANGrid4,
     {"３連単", "買い目", "第1順Odds", "第2順Odds", "第3順Odds", "第4順Odds", "第5順Odds", "第6順Odds"},
     1500,
     prediction::kSanrentanSortSuffix,
     jv::kSanrentanOddsWord,
     true,
     816,
     7},
};

// Column 0: the tier labels by rank and the note below them.
void writeRowLabels(GridModel& g, bool trio) {
    // Pairs take label rows 1-18 and note rows 19-22; trios take rows 1-21 and 22-25.
    const int perTier = trio ? 7 : 6;
    // Each tier word with the blank its labels carry: a full-width one after
    // the two-character words, a half-width one after the middle tier's.
    for (int t = 1; t <= 3; ++t) {
        const QString tier = QString::fromUtf8(TierWord(t)) + (t == 2 ? QStringLiteral(" ") : QStringLiteral("\u3000"));
        for (int k = 1; k <= perTier; ++k)
            g.setText((t - 1) * perTier + k, 0, tier + QString::number(k) + QStringLiteral(" 点目"));
    }
    const int note = 3 * perTier + 1;
    g.setText(note, 0, QStringLiteral("買い目として"));
    g.setText(note + 1, 0, QStringLiteral("強く推奨でき"));
    g.setText(note + 2, 0, trio ? QStringLiteral("るのは本線の") : QStringLiteral("るには本線の"));
    g.setText(note + 3, 0, QStringLiteral("みです。"));
}

// Two characters of a combination as an index of the odds tables: two decimal
// digits up to 18, else the statement that uses it fails.
int horseIndex(const QByteArray& horse) {
    // For example, "07" gives 7, while "7 " or "19" fail.
    if (!isDigits(horse, 2) || horse.toInt() > jv::kLastHorseIndex)
        fail("horse text \"" + printable(horse) + "\" is not a horse number", "馬番として読めない値です",
             "「" + printable(horse) + "」");
    return horse.toInt();
}

// Reads the odds file, first horse outermost, into `table`; lines beyond
// the table are ignored; a line that is not a number leaves its value 0.
void readOdds(const QString& path, std::vector<float>& table) {
    LineReader reader(path);
    if (!reader.open()) {
        // A missing odds file leaves the table as it is, zeroed after the last grid, so the odds
        // columns show zeros. A file that exists but will not open fails the step.
        if (!QFile::exists(path)) return;
        reader.fail("open");
    }
    QByteArray line;
    for (size_t i = 0; i < table.size() && reader.next(line); ++i)
        if (const auto v = parseStrict(line)) table[i] = float(*v);
}

QString oddsText(float v) { return qtext(singleText(v)); }

// A cell as the skip log names it: "馬連の表の 3 行の買い目".
std::string cellWhat(const BetGridPlan& plan, int row, const char* column) {
    return std::string(plan.captions.front()) + "の表の " + std::to_string(row) + " 行の" + column;
}

struct Fill {
    prediction::RunState& state;
    RaceViewer& viewer;
    SkipLog& log;
    QByteArray raceId;     // the selected race
    QByteArray payoffKey;  // CurrentHR's race

    QByteArrayView paid(const PaidCombinations& p, int k) const {
        const jv::Field f = p.fields[size_t(k)];
        return member(state.CurrentHR, f.pos, f.width);
    }

    void grid(const BetGridPlan& plan) {
        GridModel& g = viewer.*plan.grid;
        // The placeholder at index 0 makes combos[r] the bet of grid row r.
        QList<QByteArray> combos{QByteArray()};  // from 1
        const std::string table = std::string(plan.captions.front()) + "の表";
        log.step(table + "の見出し", [&] {
            for (int c = 0; c < int(plan.captions.size()); ++c) g.setText(0, c, QString::fromUtf8(plan.captions[c]));
            g.setColWidth(0, 1200);
            if (plan.col1Width) g.setColWidth(1, plan.col1Width);
            writeRowLabels(g, plan.trio);
        });
        log.step(table + "の買い目の読み込み", [&] {
            if (!isRaceId(raceId)) fail("no race selected", "レースが選ばれていません");
            const QList<QByteArray> lines = readLines(prediction::KaimeFile(raceId, plan.rankedSuffix));
            for (const QByteArray& line : lines) {
                // With the placeholder counted, at most clearRows bets are kept: 153 for the pair
                // grids. The third value of each line is the combination, and a shorter line gives
                // an empty one.
                if (combos.size() > plan.clearRows) break;
                const QList<QByteArray> values = splitValues(line);
                combos.append(values.value(2));
            }
        });
        // The old cells are cleared even when reading the bets failed. The grid then keeps its
        // labels only.
        for (int r = 1; r <= plan.clearRows && r < g.rows(); ++r)
            for (int c = 1; c <= plan.clearCols && c < g.cols(); ++c) {
                g.setText(r, c, QString());
                g.setBack(r, c, kWhite);
            }
        std::vector<float>& odds = plan.trio ? viewer.TrioOdds : viewer.PairOdds;
        log.step(table + "のオッズの読み込み", [&] {
            if (!isRaceId(raceId)) fail("no race selected", "レースが選ばれていません");
            readOdds(jv::OddsTableFile(raceId, plan.oddsWord), odds);
        });
        // An empty selection never counts as the payoff's race, so no row is coloured.
        const bool sameRace = !raceId.isEmpty() && raceId == payoffKey;
        for (int r = 1; r < combos.size(); ++r) row(plan, g, r, combos[r], sameRace);
        // 馬連 and 馬単 share PairOdds, and 3連複 and 3連単 share TrioOdds. Zeroing here keeps one grid's
        // odds out of the next when the next grid's file is missing.
        std::fill(odds.begin(), odds.end(), 0.0f);
    }

    void row(const BetGridPlan& plan, GridModel& g, int r, const QByteArray& combo, bool sameRace) {
        auto horse = [&](int n) { return jv::HorseOfCombination(QByteArrayView(combo), n).toByteArray(); };
        const QByteArray a = horse(0), b = horse(1), c = horse(2);
        const QString ta = QString::fromLatin1(a), tb = QString::fromLatin1(b), tc = QString::fromLatin1(c);
        const QString dash = QStringLiteral("-"), arrow = QStringLiteral("→");
        // Run for every cell of every click: the name is made only when it fails.
        auto cell = [&](const char* what, auto&& f) {
            log.stepNamedOnFailure([&] { return cellWhat(plan, r, what); }, f);
        };
        switch (plan.kind) {
        case Kind::Umaren: {
            cell("買い目", [&] { g.setText(r, 1, ta + dash + tb); });
            cell("オッズ", [&] { g.setText(r, 2, oddsText(pairOdds(a, b))); });
            if (!sameRace) return;
            // ワイド paints yellow first and 馬連 green afterwards, so a bet paid in both shows green.
            for (int k = 0; k < kWidePaid.count; ++k)
                if (paid(kWidePaid, k) == combo) paint(g, r, {1, 2}, kYellow);
            for (int k = 0; k < kQuinellaPaid.count; ++k)
                if (paid(kQuinellaPaid, k) == combo) paint(g, r, {1, 2}, kGreen);
            return;
        }
        case Kind::Umatan: {
            cell("買い目", [&] { g.setText(r, 1, ta + arrow + tb); });
            cell("オッズ", [&] { g.setText(r, 2, oddsText(pairOdds(a, b))); });
            cell("オッズ", [&] { g.setText(r, 3, oddsText(pairOdds(b, a))); });
            if (!sameRace) return;
            for (int k = 0; k < kExactaPaid.count; ++k) {
                const QByteArrayView exacta = paid(kExactaPaid, k);
                // When the bet as placed equals the paid order, it is 正順 and is coloured over the
                // bet and forward odds. When the swapped bet equals it, it is 逆順 and is coloured
                // over the bet and reverse odds column 3. Both rewrite the bet cell with the
                // direction in front.
                if (exacta == QByteArray(a + b)) {
                    paint(g, r, {1, 2}, kGreen);
                    g.setText(r, 1, QStringLiteral("\u3000\u3000正順\u3000\u3000") + ta + arrow + tb);
                }
                if (exacta == QByteArray(b + a)) {
                    paint(g, r, {1, 3}, kMagenta);
                    g.setText(r, 1, QStringLiteral("\u3000\u3000逆順\u3000\u3000") + ta + arrow + tb);
                }
            }
            return;
        }
        case Kind::Sanren: {
            cell("買い目", [&] { g.setText(r, 1, ta + dash + tb + dash + tc); });
            cell("オッズ", [&] { g.setText(r, 2, oddsText(trioOdds(a, b, c))); });
            if (!sameRace) return;
            for (int k = 0; k < kTrioPaid.count; ++k)
                if (paid(kTrioPaid, k) == combo) paint(g, r, {1, 2}, kGreen);
            return;
        }
        case Kind::Santan: {
            cell("買い目", [&] { g.setText(r, 1, ta + arrow + tb + arrow + tc); });
            // Set for each row, so after the grid they hold the last row's horses.
            state.TrioHorseA = a;
            state.TrioHorseB = b;
            state.TrioHorseC = c;
            const QByteArray horses[3] = {a, b, c};
            // at(n, k) is the k-th horse of order n+1, as kTrifectaOrders arranges a, b and c.
            // Order n+1 fills column 2+n.
            auto at = [&](int n, int k) -> const QByteArray& {
                return horses[prediction::kTrifectaOrders[size_t(n)][size_t(k)]];
            };
            for (int n = 0; n < 6; ++n)
                cell("オッズ", [&] { g.setText(r, 2 + n, oddsText(trioOdds(at(n, 0), at(n, 1), at(n, 2)))); });
            if (!sameRace) return;
            for (int n = 0; n < 6; ++n) {
                const QByteArray order = at(n, 0) + at(n, 1) + at(n, 2);
                for (int k = 0; k < kTrifectaPaid.count; ++k)
                    if (paid(kTrifectaPaid, k) == order) {
                        // Order 1 is green and the others magenta. When several orders are paid,
                        // the label of the last one found stays.
                        paint(g, r, {1, 2 + n}, n == 0 ? kGreen : kMagenta);
                        g.setText(r, 1, QStringLiteral(" 第%1順").arg(n + 1) + ta + arrow + tb + arrow + tc);
                    }
            }
            return;
        }
        }
    }

    float pairOdds(const QByteArray& x, const QByteArray& y) const {
        // horseIndex fails on a bad horse text, which ends that cell's step before the table is
        // indexed.
        const int a = horseIndex(x), b = horseIndex(y);
        // The 逆順 column calls this with the two horses swapped.
        return viewer.PairOdds[size_t(jv::OddsGrids::pairCell(a, b))];
    }
    float trioOdds(const QByteArray& x, const QByteArray& y, const QByteArray& z) const {
        const int a = horseIndex(x), b = horseIndex(y), c = horseIndex(z);
        return viewer.TrioOdds[size_t(jv::OddsGrids::trioCell(a, b, c))];
    }
    static void paint(GridModel& g, int r, std::initializer_list<int> cols, GridColor color) {
        for (int c : cols) g.setBack(r, c, color);
    }
};

}  // namespace

void FillBetGrids(prediction::RunState& state, RaceViewer& viewer, SkipLog& log) {
    Fill fill{state, viewer, log, {}, {}};
    // The payoff's race comes from CurrentHR's own key, and the selected race from the end of the
    // list text. The two are compared in Fill::grid.
    fill.payoffKey = jv::RaceKey::ofRecord(state.CurrentHR).raceId();
    fill.raceId = jv::keyTextAtEnd(viewer.List1Text, jv::kRaceIdLength);
    for (const BetGridPlan& plan : kGrids) fill.grid(plan);
}

}  // namespace rw::viewer
