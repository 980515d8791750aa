#include "reference/past_day_view.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "jvdata/race_key.h"
#include "prediction/day_head_line.h"
#include "prediction/race_files.h"
#include "prediction/run_files.h"
#include "reference/day_file_check.h"
#include "reference/value_cursor.h"
#include "reports/selection_file.h"
#include "reports/tagged_day_file.h"
#include "reports/upload_day_file.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace rw::reference {
namespace {

constexpr int kYellow = 14, kCyan = 11, kLightRed = 12, kLightGreen = 10, kLightBlue = 9, kMagenta = 13, kBlue = 1,
              kWhite = 15;

using reports::HitItem;
using reports::RaceItem;
using reports::RunnerItem;

// The upload day file of the results, "lupRCM.txt", whose lines the race
// tabs show: its RC, HS and AT items.
constexpr const auto& kRaceItems = reports::kNamedRaceItems;
constexpr const auto& kRunnerItems = reports::kRunnerResultItems;
constexpr const auto& kHitItems = reports::kHitItems;

// The race tab's runner columns and the HS item each shows (the first one
// the horse number too).
struct HorseColumn {
    const char* title;
    int width;
    RunnerItem item;
};
constexpr HorseColumn kHorseColumns[14] = {
    {"枠・馬番", 500, RunnerItem::Frame},
    {"予想順位", 500, RunnerItem::PredRank},
    {"単勝人気", 500, RunnerItem::Popularity},
    {"入線順位", 500, RunnerItem::Arrival},
    {"性別", 500, RunnerItem::Sex},
    {"馬齢", 500, RunnerItem::Age},
    {"馬名", 1700, RunnerItem::Name},
    {"ハンデKg", 500, RunnerItem::Weight},
    {"騎手名", 1000, RunnerItem::Jockey},
    {"調教師名", 1000, RunnerItem::Trainer},
    {"推定タイム", 1000, RunnerItem::PredTime},
    {"実タイム", 1000, RunnerItem::Time},
    {"推定上3F", 1000, RunnerItem::PredLast},
    {"実上3F", 1000, RunnerItem::Last},
};
// Columns 1 to 3 show ranks as two digits, coloured by rank.
constexpr int kLastRankColumn = 3;
constexpr const char* kKindRows[8] = {"券種", "馬連", "ワイド1", "ワイド2", "ワイド3", "馬単", "３連複", "３連単"};
constexpr const char* kHitTitles[3] = {"的中順位", "当たり目", "配当（円）"};

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
QString text(const QByteArray& cp932) { return cp932::decode(cp932); }

// The number a cell's text begins with, leading blanks skipped; 0 when none.
double numberOf(const QString& cellText) { return valLenient(cellText.toUtf8()); }

// A value shown as two digits ("07").
std::optional<QString> twoDigits(const QByteArray& value) {
    const std::optional<double> v = parseStrict(value);
    if (!v) return std::nullopt;
    return QString::fromLatin1(twoDigitDoubleText(*v));
}

// The day's files: a missing one, or one of a day without a DayKey, gives no
// values.
QList<QByteArray> dayValues(const QByteArray& dayKey, const char16_t* suffix, SkipLog& log) {
    QList<QByteArray> values;
    if (!isDayKey(dayKey)) return values;
    log.step(kReadingDayFile, [&] { values = readValues(prediction::TekichuDayFile(dayKey, suffix)); });
    return values;
}

// The day files' tables are read by their writers' tables: the day head
// line (its values on the grid's first row), then lines of a lead and a
// value per column, a grid row each.
constexpr int kDayHead = int(prediction::kDayHeadItems.size());

// Rows `from` .. `to` - 1 of `g`, `width` cells each, from the values at
// `at` on; a cell beyond the values is emptied.
qsizetype fillRows(const QList<QByteArray>& values, qsizetype at, int from, int to, int width, GridModel& g) {
    for (int r = from; r < to && r < g.rows(); ++r)
        for (int c = 0; c < width; ++c) g.setText(r, c, at < values.size() ? text(values[at++]) : QString());
    return at;
}

// The day head line on the first row, the lines of `width` values below it.
void fillTable(const QList<QByteArray>& values, int lines, int width, GridModel& g) {
    fillRows(values, fillRows(values, 0, 0, 1, kDayHead, g), 1, 1 + lines, width, g);
}

// The size of one tier of a hit-table column's bet numbers.
int tierSize(const reports::HitTableColumn& column) {
    using prediction::TicketHitSummary;
    if (column.ticket == &TicketHitSummary::Umatan) return 12;
    if (column.ticket == &TicketHitSummary::Sanrenpuku) return 7;
    if (column.ticket == &TicketHitSummary::Sanrentan) return 42;
    return 6;
}

// The colour of a bet number's tier.
int tierColour(const reports::HitTableColumn& column, double n) {
    const int size = tierSize(column);
    if (n >= 1 && n <= size) return kYellow;
    if (n >= size + 1 && n <= 2 * size) return kCyan;
    if (n >= 2 * size + 1 && n <= 3 * size) return kLightRed;
    return 0;
}

// The bet number of a bet-number cell: the text before its first blank,
// looked for among the first ten characters; no blank there, no number.
double betNumber(const QString& t) {
    if (t.isEmpty()) return 0;
    const qsizetype blank = t.left(10).indexOf(u' ');
    if (blank < 0) return 0;
    return numberOf(t.left(blank));
}

// The place of a row among a race's rows of a hit table.
template <class Rows, class Is>
int rowOf(const Rows& rows, Is is) {
    return int(std::find_if(rows.begin(), rows.end(), is) - rows.begin());
}

// "tekichu.txt" (reports::kHitTableRows): a race's labels coloured by the
// tier of the bet numbers below them.
void fillHits(const QList<QByteArray>& values, GridModel& g) {
    using reports::kHitTableColumns;
    using reports::kHitTableRows;
    constexpr int kFirstRace = 2;  // below the day head and title lines
    const int perRace = int(kHitTableRows.size());
    const int labels = rowOf(kHitTableRows, [](const auto& r) { return r.value == &prediction::TicketHit::HitLabel; });
    const int numbers = rowOf(kHitTableRows, [](const auto& r) { return r.value == &prediction::TicketHit::RankPop; });
    const int columns = int(kHitTableColumns.size());
    g.setColWidth(2, 1100);
    g.setColWidth(4, 1200);
    for (int r = kFirstRace + labels; r < g.rows(); r += perRace)
        for (int c = 1; c <= columns; ++c) g.setBack(r, c, QbColor(kWhite));
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) g.setText(r, c, QString());
    fillTable(values, g.rows() - 1, columns + 1, g);
    for (int block = kFirstRace; block + perRace <= g.rows(); block += perRace)
        for (int c = 1; c <= columns; ++c) {
            const reports::HitTableColumn& column = kHitTableColumns[std::size_t(c - 1)];
            const int colour = tierColour(column, betNumber(g.text(block + numbers, c)));
            if (colour) g.setBack(block + labels, c, QbColor(colour));
        }
}

// "kaiteki.txt" (prediction::kKaitekiLines): return rates over 100 in red,
// hit rates over 30 in blue.
void fillRates(const QList<QByteArray>& values, GridModel& g) {
    const int columns = int(prediction::kKaitekiColumns.size());
    constexpr int kFirstKind = 1 + prediction::kKaitekiTitleLines;
    fillTable(values, kFirstKind - 1 + int(prediction::kKaitekiLines.size()), columns + 1, g);
    for (int r = kFirstKind; r < kFirstKind + int(prediction::kKaitekiLines.size()) && r < g.rows(); ++r)
        for (int c = 1; c <= columns; ++c) {
            const bool hitRate = prediction::kKaitekiColumns[std::size_t(c - 1)].hitRate;
            const bool high = hitRate ? numberOf(g.text(r, c)) > 30 : numberOf(g.text(r, c)) > 100;
            g.setFore(r, c, QbColor(high ? (hitRate ? kBlue : kLightRed) : 0));
        }
}

void selectionWidths(GridModel& g) {
    for (int c = 1; c <= 7; ++c) g.setColWidth(c, 600);
    for (int c = 9; c <= 11; ++c) g.setColWidth(c, 950);
}

// "tekichuPC.txt" (reports::kPcHitTableRows): a race's rows yellow under a
// kind that paid, its payout red over 10000.
void fillSelections(const QList<QByteArray>& values, GridModel& g) {
    using reports::kPcHitTableRows;
    constexpr int kFirstRace = 2;  // below the day head and title lines
    const int perRace = int(kPcHitTableRows.size());
    const int payouts = rowOf(kPcHitTableRows, [](const auto& r) { return r.row == reports::PcHitRow::Payouts; });
    const int columns = int(prediction::kPcTicketColumns.size());
    selectionWidths(g);
    fillTable(values, g.rows() - 1, columns + 1, g);
    for (int block = kFirstRace; block + perRace <= g.rows(); block += perRace)
        for (int c = 1; c <= columns; ++c) {
            const double paid = numberOf(g.text(block + payouts, c));
            const GridColor back = QbColor(paid > 0 ? kYellow : 0);
            for (int r = block; r < block + perRace; ++r) g.setBack(r, c, back);
            if (paid > 0) g.setFore(block + payouts, c, QbColor(paid > 10000 ? kLightRed : 0));
        }
}

// "kaitekiPC.txt" (prediction::kPcRateLines), its day head line left out:
// hit rates over 30 in blue, return rates over 100 in red.
void fillSelectionRates(const QList<QByteArray>& values, GridModel& g) {
    using prediction::kPcRateLines;
    using prediction::PcRate;
    const int columns = int(prediction::kPcTicketColumns.size());
    selectionWidths(g);
    fillRows(values, kDayHead, 0, 1 + int(kPcRateLines.size()), columns + 1, g);
    const int hitRate = 1 + rowOf(kPcRateLines, [](const auto& l) { return l.rate == PcRate::HitRate; });
    const int returnRate = 1 + rowOf(kPcRateLines, [](const auto& l) { return l.rate == PcRate::ReturnRate; });
    for (int c = 1; c <= columns; ++c) {
        g.setFore(hitRate, c, QbColor(numberOf(g.text(hitRate, c)) > 30 ? kBlue : 0));
        g.setFore(returnRate, c, QbColor(numberOf(g.text(returnRate, c)) > 100 ? kLightRed : 0));
    }
}

void prepareRaceTabs(PastDayControls& c) {
    for (int i = 0; i < kRaceTabs; ++i) {
        c.Text2[i].clear();
        GridModel& tk = c.TKFG[i];
        GridModel& race = c.RACEFG[i];
        tk.setColWidth(1, 1700);
        tk.setColWidth(2, 1700);
        for (int r = 0; r < 8; ++r) tk.setText(r, 0, u(kKindRows[r]));
        for (int k = 0; k < 3; ++k) tk.setText(0, k + 1, u(kHitTitles[k]));
        for (int k = 0; k < 14; ++k) race.setText(0, k, u(kHorseColumns[k].title));
        for (int r = 1; r <= 18; ++r)
            for (int k = 0; k < 14; ++k) {
                race.setBack(r, k, QbColor(kWhite));
                race.setText(r, k, QString());
            }
        for (int r = 1; r <= 7; ++r)
            for (int k = 1; k <= 3; ++k) tk.setText(r, k, QString());
        race.setRowHeight(0, 500);
        for (int k = 0; k < 14; ++k) race.setColWidth(k, kHorseColumns[k].width);
    }
}

void fillHeaders(const QList<QByteArray>& values, const QString& item, PastDayControls& c) {
    ValueCursor in(values);
    for (int i = 0; i < kRaceTabs; ++i) {
        for (QByteArray v; in.next(v) && v != "RC";) {}
        QString& h = c.Text2[i];
        h = item.left(20);
        QByteArray rc[kRaceItems.size() + 1];
        for (int k = 1; k <= kRaceItems.size(); ++k) rc[k] = in.take();
        auto item = [&](RaceItem i) { return text(rc[kRaceItems.at(i)]); };
        if (rc[kRaceItems.at(RaceItem::RaceNum)].isEmpty()) continue;
        h += item(RaceItem::RaceNum) + QStringLiteral("R ");
        for (const RaceItem i : {RaceItem::BlankName, RaceItem::ShownName, RaceItem::TypeAndCondition,
                                 RaceItem::GradeName, RaceItem::TrackName})
            h += item(i);
        h += item(RaceItem::Distance) + QStringLiteral("m  SD=") + item(RaceItem::SD) + u' ' +
             item(RaceItem::WeatherGoing);
    }
}

int backOfRank(const QString& two) {
    if (two == u"01") return kYellow;
    if (two == u"02") return kCyan;
    if (two == u"03") return kLightGreen;
    if (two == u"04") return kLightBlue;
    if (two == u"05") return kMagenta;
    return 0;
}

// Every line of `tag` in a race day file, with the race it belongs to (the
// RR lines before it counted) and its `count` values from 1 (an item's
// position); a line whose first value is empty is passed over.
template <class F>
void forEachRaceLine(const QList<QByteArray>& values, const char* tag, int count, F&& f) {
    ValueCursor in(values);
    int race = 0;
    QList<QByteArray> line(count + 1);
    for (QByteArray v; in.next(v);) {
        if (v == "RR") {
            ++race;
            continue;
        }
        if (v != tag || in.atEnd()) continue;
        line[1] = in.take();
        if (line[1].isEmpty()) continue;
        for (int k = 2; k <= count; ++k) line[k] = in.take();
        f(race, line);
    }
}

// A grid row number of a line: a whole number from 1 to `last`.
std::optional<int> rowNumber(const QByteArray& v, int last) {
    const std::optional<double> row = parseStrict(v);
    if (!row || *row < 1 || *row > last || *row != std::floor(*row)) return std::nullopt;
    return int(*row);
}

void fillHorses(const QList<QByteArray>& values, PastDayControls& c) {
    forEachRaceLine(values, "HS", kRunnerItems.size(), [&](int race, const QList<QByteArray>& hs) {
        auto item = [&](RunnerItem i) -> const QByteArray& { return hs[kRunnerItems.at(i)]; };
        const std::optional<int> row = rowNumber(item(RunnerItem::Number), 18);
        // A line outside the tabs or the table's rows is not shown.
        if (race < 1 || race > kRaceTabs || !row) return;
        GridModel& g = c.RACEFG[race - 1];
        const int r = *row;
        g.setText(r, 0, text(item(kHorseColumns[0].item)));
        if (const auto horse = twoDigits(item(RunnerItem::Horse)))
            g.setText(r, 0, g.text(r, 0) + QStringLiteral("  ") + *horse);
        for (int k = 1; k <= kLastRankColumn; ++k) {
            const auto two = twoDigits(item(kHorseColumns[k].item));
            if (!two) continue;
            g.setText(r, k, *two);
            if (const int colour = backOfRank(*two)) g.setBack(r, k, QbColor(colour));
        }
        for (int k = kLastRankColumn + 1; k < int(std::size(kHorseColumns)); ++k)
            g.setText(r, k, text(item(kHorseColumns[k].item)));
    });
}

void fillRaceHits(const QList<QByteArray>& values, PastDayControls& c) {
    forEachRaceLine(values, "AT", kHitItems.size(), [&](int race, const QList<QByteArray>& at) {
        // The row of the ticket's kind (kKindRows, in ticket code order).
        const std::optional<int> row = rowNumber(at[kHitItems.at(HitItem::Ticket)], 7);
        if (race < 1 || race > kRaceTabs || !row) return;
        GridModel& g = c.TKFG[race - 1];
        int col = 1;  // kHitTitles
        for (const HitItem i : {HitItem::Label, HitItem::Combination, HitItem::Payout})
            g.setText(*row, col++, text(at[kHitItems.at(i)]));
    });
}

}  // namespace

GridColor QbColor(int n) {
    static constexpr std::uint32_t rgb[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                              0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                              0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    if (n <= 0 || n > 15) return GridColor::standard();
    return GridColor::rgb(rgb[n]);
}

PastDayControls::PastDayControls() {
    for (auto& g : TKFG) g = GridModel(8, 4, 1, 1);
    for (auto& g : RACEFG) g = GridModel(19, 14, 1, 1);
}

QString RatesExplanation() {
    return QStringLiteral(
        "回収率・的中率は一場の全レース（通常12レース）を計算対象としています。馬連・ "
        "馬単表（正順）・馬単裏（逆順）・ワイドは本線・準本線・伏兵ともに6点均等買い、3連複は7点均等買い、3連単は42点(7"
        "点ｘ6順）均等買いを想定して回収率を求めています。的中率は通常一日一場の全12レースを分母として計算しています。例"
        "えば4レース的中していれば4/12で的中率は 33.3％となります。なお、ワイドの的中率は一レースにつき最大3点を計数しま"
        "すので、的中率が100％を超える事が有りますのでご注意下さい。なお、2008年2月9日と11日の京都2回3日は続行競馬となり"
        "ましたので計算が不成立となり正確な値ではありません。また、1日12レースでない日は計算が少し正しくない場合があります"
        "。");
}

QString RaceTabCaption(int index) { return QString::number(index + 1) + QStringLiteral("　R"); }

void List1Click(const QString& item, PastDayControls& c, SkipLog& log) {
    const QByteArray dayKey = jv::keyTextAtEnd(item, jv::kDayKeyLength);
    if (!isDayKey(dayKey))
        log.record("開催日の一覧の項目",
                   StepFailure("no DayKey at its end", "一覧の項目の終わりに開催日キー（14桁の数字）がありません",
                               "「" + printable(dayKey) + "」"));
    fillHits(dayValues(dayKey, reports::kUploadDayFile.hitTable, log), c.KakoSeiFG);
    fillRates(dayValues(dayKey, prediction::kKaitekiSuffix, log), c.TekiKaiFG);
    c.Text1 = RatesExplanation();
    fillSelections(dayValues(dayKey, reports::kSelectionDayFile.hitTable, log), c.TanFukuFG);
    fillSelectionRates(dayValues(dayKey, prediction::kKaitekiPcSuffix, log), c.TFTekiKaiFG);
    prepareRaceTabs(c);
    const QList<QByteArray> race = dayValues(dayKey, reports::kUploadDayFile.resultsSuffix, log);
    fillHeaders(race, item, c);
    fillHorses(race, c);
    fillRaceHits(race, c);
}

}  // namespace rw::reference
