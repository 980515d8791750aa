/*
 * Fills the viewer's two runner grids, the factor table and the residual table, one runner row per
 * call. PrepareRunnerTables sets the factor table's column widths, blanks rows 1 to 18 of both
 * tables and puts the race id in the factor table's top-left cell. FillRunnerRow then writes row
 * RunState::CurIndex of each table from RunState::CurrentHorse, a runner record read through the
 * s0 and rr field layouts. Each cell's text and colour is its own SkipLog step, so a failing cell
 * is logged and the rest of the row still fills. Colours are painted after the texts, because some
 * colour rules read back the text just written.
 */
#include "viewer/runner_tables.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/fixed_text.h"
#include "common/numbers.h"
#include "jvdata/race_key.h"
#include "model/expanded_record.h"
#include "prediction/race_loop.h"
#include "prediction/runner_record.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace rw::viewer {
namespace {

using prediction::Field;

constexpr GridColor kYellow = GridColor::rgb(0xFFFF00);
constexpr GridColor kCyan = GridColor::rgb(0x00FFFF);
constexpr GridColor kGreen = GridColor::rgb(0x00FF00);
constexpr GridColor kBlue = GridColor::rgb(0x0000FF);
constexpr GridColor kMagenta = GridColor::rgb(0xFF00FF);
constexpr GridColor kRed = GridColor::rgb(0xFF0000);
namespace rr = prediction::rr;

namespace s0 = prediction::s0;

// Slots 1 to 64: racecourse code, track code and residual, looked up once.
struct SlotFields {
    Field course, track, residual;
};
// Built at compile time for slots 0 to kResidualSlots. Slot 0's residual feeds column 9 of the
// residual table. Slot n, from 1 up, feeds column 10 + n, and its course and track codes choose
// that cell's colour.
constexpr auto kSlots = [] {
    std::array<SlotFields, kResidualSlots + 1> a{};
    for (int n = 0; n <= kResidualSlots; ++n) a[size_t(n)] = {rr::CourseCode(n), rr::TrackCode(n), rr::Result(n, 7)};
    return a;
}();

// A runner-record member as bytes; never-assigned zero bytes read as blanks.
QByteArray item(QByteArrayView rec, Field f) { return blankedMember(rec, f.pos, f.width); }
QString text(QByteArrayView rec, Field f) { return cp932::decode(item(rec, f)); }
// Reads the float stored from the field's start; the field's width is not used here.
float single(QByteArrayView rec, Field f) { return getSingle(rec, f.pos); }

// The RaceID of the record's slot-0 race key.
QString raceIdOf(QByteArrayView rec) { return qtext(zerosAsBlanks(prediction::RunnerRaceKey(rec).raceId())); }

// Column 0 of a runner row: frame number, four blanks, horse number.
QString rowLabel(QByteArrayView rec) {
    // Frame 3 and horse 05 give "3    05". Both members go through item(), so zero bytes that were
    // never assigned show as blanks.
    return text(rec, s0::FrameNo) + QStringLiteral("    ") + text(rec, s0::HorseNo);
}

// The predicted rank as two digits ("01").
QString twoDigitRank(QByteArrayView rank) { return qtext(twoDigitDoubleText(valLenient(rank))); }

// "騎A・調A・父父A・母父A・生A".
QString gradesText(const std::array<QByteArray, 5>& g) {
    static const char16_t* const kPrefix[5] = {u"騎", u"調", u"父父", u"母父", u"生"};
    QString t;
    for (int i = 0; i < 5; ++i) {
        // The separator goes before every grade but the first, so five grades give four separators
        // and none at either end.
        if (i) t += u'・';
        t += QStringView(kPrefix[i]);
        t += cp932::decode(g[size_t(i)]);
    }
    return t;
}

// "1345" -> "1.34.50".
QString raceTimeText(QByteArrayView field) {
    const QString f = cp932::decode(field);
    // QString::mid past the end yields an empty piece, so a shorter field still gets its dots and
    // the trailing zero: "134" gives "1" + "." + "34" + "." + "" + "0", that is "1.34.0".
    return f.mid(0, 1) + u'.' + f.mid(1, 2) + u'.' + f.mid(3, 1) + u'0';
}

// Ranks and placings: "01" yellow, "02" cyan, "03" green, "04" blue, "05"
// magenta; `upTo` is the last of them the rule knows.
std::optional<GridColor> placeColour(QByteArrayView v, int upTo) {
    static const GridColor kColours[5] = {kYellow, kCyan, kGreen, kBlue, kMagenta};
    static const char* const kCodes[5] = {"01", "02", "03", "04", "05"};
    // Only the first `upTo` codes are tried, and the match is on exact bytes. With upTo 3, "04"
    // gets no colour; "1" or " 1" never match any code.
    for (int i = 0; i < upTo; ++i)
        if (v == QByteArrayView(kCodes[i])) return kColours[i];
    return std::nullopt;
}

// Caption 0 is empty and is never written, because column 0 of the header row holds the race id
// instead.
const char16_t* const kFactorCaptions[kFactorCols] = {
    u"",
    u"入線",
    u"予想順位",
    u"単勝人気",
    u"予想人気",
    u"単勝オッズ",
    u"馬名",
    u"信頼度",
    u"実タイム",
    u"実上3Fタイム",
    u"合成タイム",
    u"予上3Fタイム",
    u"予ペ-スタイム",
    u"騎手",
    u"騎手上がり時速",
    u"騎手ペース時速",
    u"父馬",
    u"父馬上がり時速",
    u"父馬ペース時速",
    u"調教師",
    u"調教師上がり時速",
    u"調教師ペース時速",
    u"母父馬",
    u"母父馬上がり時速",
    u"母父馬ペース時速",
};

// Captions cover columns 0 to 10 only. Columns 11 onward are headed by slot number when the
// residual row is written.
const char16_t* const kResidualCaptions[11] = {
    u"",         u"入線",       u"予想順位",   u"単勝人気",       u"人気-予想",        u"馬名",
    u"推定時速", u"推定タイム", u"合成タイム", u"実-合成(時速）", u"残差平均（時速）",
};

// The two tables by their tabs' captions, as the skip log names them.
constexpr char kFactorTable[] = "因子";
constexpr char kResidualTable[] = "残差";

// A cell as the skip log names it: "因子の表の 3 行 5 列".
std::string cellWhat(const char* table, int row, int col) {
    return std::string(table) + "の表の " + std::to_string(row) + " 行 " + std::to_string(col) + " 列";
}

// A statement of one cell, run for every cell of every click: its name is
// made only when it fails; `ending` follows the cell's ("の色").
template <class F>
void cellStep(SkipLog& log, const char* table, int row, int col, const char* ending, F&& f) {
    log.stepNamedOnFailure([&] { return cellWhat(table, row, col) + ending; }, std::forward<F>(f));
}

// Binds one grid row and one table's name, so that each write becomes a SkipLog step named by its
// cell. The text is computed by the callable inside the step, so a failure while computing it is
// charged to that cell alone.
class RowWriter {
public:
    RowWriter(GridModel& g, int row, SkipLog& log, const char* table) : g_(g), row_(row), log_(log), table_(table) {}
    template <class F>
    void cell(int col, F&& value) {
        cellStep(log_, table_, row_, col, "", [&] { g_.setText(row_, col, value()); });
    }
    void paint(int col, GridColor c) {
        cellStep(log_, table_, row_, col, "の色", [&] { g_.setBack(row_, col, c); });
    }
    // Reads back what a cell already shows. The colour rules for columns 2 and 4 depend on it, so
    // they must run after those cells are written.
    const QString& textAt(int col) const { return g_.text(row_, col); }

private:
    GridModel& g_;
    int row_;
    SkipLog& log_;
    const char* table_;
};

void emptyRows(GridModel& g, int lastCol, SkipLog& log, const char* table) {
    // The whole clearing is one step. Row 0 is left as it was, and column 0 gets its text blanked
    // but its background is not reset.
    log.step(std::string(table) + "の表を空にする", [&] {
        for (int r = 1; r <= 18; ++r) {
            g.setText(r, 0, QString());
            for (int c = 1; c <= lastCol; ++c) {
                g.setText(r, c, QString());
                g.setBack(r, c, kGridWhite);
            }
        }
    });
}

void factorRow(GridModel& g, prediction::RunState& s, SkipLog& log) {
    const QByteArray& h = s.CurrentHorse;
    const int w = s.CurIndex;
    // The header row is rewritten for each runner row. Its column 0 gets the race id read from
    // this runner's record, replacing the one PrepareRunnerTables wrote.
    log.step("因子の表の見出し", [&] {
        for (int c = 1; c < kFactorCols; ++c) g.setText(0, c, QString::fromUtf16(kFactorCaptions[c]));
        g.setText(0, 0, raceIdOf(h));
    });
    // The rank is looked up inside each step that uses it, so if the lookup fails, only those
    // cells are charged rather than the whole row.
    auto rank = [&] { return checkedAt(s.PredRank, w); };
    const QByteArray pop = item(h, s0::WinPopularity);
    const QByteArray distance = item(h, s0::Distance);
    RowWriter r(g, w, log, kFactorTable);
    r.cell(0, [&] { return rowLabel(h); });
    r.cell(1, [&] { return text(h, s0::ArrivalOrder); });
    r.cell(2, [&] { return twoDigitRank(rank()); });
    r.cell(3, [&] { return text(h, s0::WinPopularity); });
    // Win popularity minus predicted rank: popularity 3 and rank 5 give -2.
    r.cell(4, [&] { return qtext(doubleText(valLenient(pop) - valLenient(rank()))); });
    // The field is read as tenths, so 123 becomes 12.3.
    r.cell(5, [&] { return qtext(TenthsText(item(h, s0::WinOdds))); });
    r.cell(6, [&] { return HorseCellText(item(h, rr::HorseName), item(h, s0::RegistrationNo)); });
    // Grades are set in their own step just before column 7 reads s.Grades. A failure here is
    // logged once, and column 7 still tries with whatever Grades holds.
    log.step("信頼度", [&] { prediction::SetReliabilityGrades(s); });
    r.cell(7, [&] { return gradesText(checkedAt(s.Grades, w)); });
    r.cell(8, [&] { return raceTimeText(item(h, s0::RaceTime)); });
    r.cell(9, [&] { return qtext(TenthsText(item(h, s0::Last3FTime))); });
    r.cell(10, [&] { return qtext(TimeCellText(single(h, s0::Result6), distance)); });
    r.cell(11, [&] { return qtext(PredictedLast3FText(single(h, s0::Result3))); });
    r.cell(12, [&] {
        // Column 12 is timed over the distance less 600 metres: a 1600 m race is timed over 1000
        // m, using the Result4 speed.
        const double metres = std::floor(strictNumber(distance, "distance"));
        const QByteArray shorter = numberText(std::int64_t(metres) - 600);
        return qtext(TimeCellText(single(h, s0::Result4), shorter));
    });
    r.cell(13, [&] { return text(h, s0::JockeyShortName); });
    r.cell(14, [&] { return qtext(ThreeDecimalSpeed(single(h, s0::AgariJockey))); });
    r.cell(15, [&] { return qtext(ThreeDecimalSpeed(single(h, s0::PaceJockey))); });
    r.cell(16, [&] { return text(h, rr::SireName); });
    r.cell(17, [&] { return qtext(ThreeDecimalSpeed(single(h, s0::AgariSire))); });
    r.cell(18, [&] { return qtext(ThreeDecimalSpeed(single(h, s0::PaceSire))); });
    r.cell(19, [&] { return text(h, s0::TrainerShortName); });
    r.cell(20, [&] { return qtext(ThreeDecimalSpeed(single(h, s0::AgariTrainer))); });
    r.cell(21, [&] { return qtext(ThreeDecimalSpeed(single(h, s0::PaceTrainer))); });
    r.cell(22, [&] { return text(h, rr::DamSireName); });
    r.cell(23, [&] { return qtext(ThreeDecimalSpeed(single(h, s0::AgariDamSire))); });
    r.cell(24, [&] { return qtext(ThreeDecimalSpeed(single(h, s0::PaceDamSire))); });

    cellStep(log, kFactorTable, w, 4, "の色", [&] {
        // Reads the text column 4 shows. A value of 4 or more paints yellow, -7 or less paints
        // red, and anything between keeps its background; for example, -6 is left unpainted.
        const double v = valLenient(r.textAt(4).toLatin1());
        if (v >= 4) r.paint(4, kYellow);
        else if (v <= -7) r.paint(4, kRed);
    });
    // Arrival order colours only the first three places, compared on the raw field rather than on
    // the shown text.
    if (const auto c = placeColour(item(h, s0::ArrivalOrder), 3)) r.paint(1, *c);
    cellStep(log, kFactorTable, w, 2, "の色", [&] {
        // The colour is read from the shown two-digit rank, so ranks 1 to 5 reach "01" to "05".
        if (const auto c = placeColour(r.textAt(2).toLatin1(), 5)) r.paint(2, *c);
    });
    if (const auto c = placeColour(pop, 5)) r.paint(3, *c);
}

void residualRow(GridModel& g, prediction::RunState& s, SkipLog& log) {
    const QByteArray& h = s.CurrentHorse;
    const int w = s.CurIndex;
    log.step("残差の表の体裁", [&] {
        // The residual table's widths and headers are set on every row written;
        // PrepareRunnerTables does not lay this table out.
        g.setRowHeight(0, 500);
        for (int c = 1; c <= 3; ++c) g.setColWidth(c, 500);
        g.setColWidth(4, 1000);
        g.setColWidth(5, 1700);
        for (int c = 6; c < kResidualCols; ++c) g.setColWidth(c, 1000);
        g.setText(0, 0, raceIdOf(h));
        for (int c = 1; c <= 10; ++c) g.setText(0, c, QString::fromUtf16(kResidualCaptions[c]));
        for (int n = 1; n <= kResidualSlots; ++n)
            g.setText(0, 10 + n, QStringLiteral("前") + QString::number(n) + QStringLiteral("残差"));
    });
    auto rank = [&] { return checkedAt(s.PredRank, w); };
    const QByteArray pop = item(h, s0::WinPopularity);
    const QByteArray distance = item(h, s0::Distance);
    const float composite = single(h, s0::Result6);
    // The estimated speed is the composite speed plus the residual, rounded to float. Columns 6
    // and 7 show it as a speed and as a time over the race distance.
    const float estimated = float(single(h, rr::Residual) + composite);
    RowWriter r(g, w, log, kResidualTable);
    r.cell(0, [&] { return rowLabel(h); });
    r.cell(1, [&] { return text(h, s0::ArrivalOrder); });
    r.cell(2, [&] { return twoDigitRank(rank()); });
    r.cell(3, [&] { return text(h, s0::WinPopularity); });
    r.cell(4, [&] {
        // The popularity markers "--" and "**" are shown as they stand instead of as a difference.
        if (pop == "--" || pop == "**") return qtext(pop);
        return qtext(doubleText(valLenient(pop) - valLenient(rank())));
    });
    r.cell(5, [&] { return HorseCellText(item(h, rr::HorseName), item(h, s0::RegistrationNo)); });
    r.cell(6, [&] { return qtext(ThreeDecimalSpeed(estimated)); });
    r.cell(7, [&] { return qtext(TimeCellText(estimated, distance)); });
    r.cell(8, [&] { return qtext(TimeCellText(composite, distance)); });
    // Column 9 holds slot 0's residual, and column 10 holds the record's own residual member.
    r.cell(9, [&] { return qtext(ThreeDecimalSpeed(single(h, kSlots[0].residual))); });
    r.cell(10, [&] { return qtext(ThreeDecimalSpeed(single(h, rr::Residual))); });

    if (const auto c = placeColour(item(h, s0::ArrivalOrder), 3)) r.paint(1, *c);
    cellStep(log, kResidualTable, w, 2, "の色", [&] {
        if (const auto c = placeColour(r.textAt(2).toLatin1(), 5)) r.paint(2, *c);
    });
    if (const auto c = placeColour(pop, 5)) r.paint(3, *c);

    for (int n = 1; n <= kResidualSlots; ++n) {
        const SlotFields& f = kSlots[size_t(n)];
        r.cell(10 + n, [&] { return qtext(ThreeDecimalSpeed(single(h, f.residual))); });
        const QByteArray course = item(h, f.course);
        // Each slot column gets its residual text whatever its codes are. Only its colour needs a
        // course code between 01 and 10; a track code between 00 and 22 paints green, 23 to 29
        // yellow, 30 to 59 cyan, and any other code paints nothing.
        if (!textBetween(course, "01", "10")) continue;
        const QByteArray track = item(h, f.track);
        if (textBetween(track, "00", "22")) r.paint(10 + n, kGreen);
        else if (textBetween(track, "23", "29")) r.paint(10 + n, kYellow);
        else if (textBetween(track, "30", "59")) r.paint(10 + n, kCyan);
    }
}

}  // namespace

GridModel DesignFactorTable() { return GridModel(kFactorRows, kFactorCols, 1, 1); }
// The residual table shares the factor table's row count.
GridModel DesignResidualTable() { return GridModel(kFactorRows, kResidualCols, 1, 1); }

QString FactorTabCaption1() {
    return QStringLiteral("馬名をクリックすればその馬の全過去走の予想因子詳細がご覧になれます。");
}
QString FactorTabCaption2() {
    return QStringLiteral(
        "信頼度はサンプル数を表しAが一番多くFはゼロ、左端より騎手・調教師・父馬・母父馬・生産牧場の信頼度となります");
}

void PrepareRunnerTables(GridModel& factor, GridModel& residual, const QString& raceId, SkipLog& log) {
    log.step("因子の表の体裁", [&] {
        // Only the factor table is laid out here, and its column 0 keeps its default width.
        factor.setRowHeight(0, 500);
        for (int c = 1; c <= 4; ++c) factor.setColWidth(c, 500);
        factor.setColWidth(5, 1700);
        factor.setColWidth(6, 2500);
        for (int c = 7; c <= 14; ++c) factor.setColWidth(c, 1000);
        factor.setColWidth(15, 1700);
        for (int c = 16; c <= 20; ++c) factor.setColWidth(c, 1000);
        factor.setColWidth(21, 1700);
        factor.setColWidth(22, 1000);
    });
    emptyRows(factor, kFactorCols - 1, log, kFactorTable);
    emptyRows(residual, kResidualCols - 1, log, kResidualTable);
    // This cell is written after the clearing, which never touches row 0. factorRow later
    // overwrites it with the race id taken from the runner record.
    log.step(cellWhat(kFactorTable, 0, 0), [&] { factor.setText(0, 0, raceId); });
}

void FillRunnerRow(GridModel& factor, GridModel& residual, prediction::RunState& s, SkipLog& log) {
    factorRow(factor, s, log);
    residualRow(residual, s, log);
}

QByteArray ThreeDecimalSpeed(float x) {
    // The value is cut to three decimals by floor, not by rounding. 60.1239 gives 60123.9, floored
    // to 60123 and shown as 60.123; a negative -1.2345 gives -1.235.
    const float scaled = x * 1000.0f;  // the product in single precision
    return singleText(float(std::floor(double(scaled)) / 1000.0));
}

QByteArray TenthsText(QByteArrayView field) { return doubleText(valLenient(field) * 0.1); }

// The name is cut by cp932::firstChars to 18 before decoding. The registration number and
// model::kExFileEnding follow it.
QString HorseCellText(QByteArrayView nameField, QByteArrayView registrationNo) {
    return cp932::decode(cp932::firstChars(zerosAsBlanks(nameField), 18)) +
           cp932::decode(zerosAsBlanks(registrationNo)) + QString::fromUtf16(model::kExFileEnding);
}

QByteArray TimeCellText(float speed, QByteArrayView distance) {
    // A zero speed gives an empty cell.
    if (speed == 0) return {};
    return prediction::SpeedToTimeText(speed, distance);
}

QByteArray PredictedLast3FText(float speed) {
    if (speed == 0) return {};
    // 2160 divided by the speed, in hundredths, then floored. Speed 63 gives 34.2857, then
    // 3428.57, then 3428, shown as "34.28"; the dot always goes after the first two digits.
    const float hundredths = float(2160.0f / speed) * 100.0f;
    const QByteArray t = numberText(std::int64_t(std::floor(double(hundredths))));
    return t.mid(0, 2) + '.' + t.mid(2, 2);
}

}  // namespace rw::viewer
