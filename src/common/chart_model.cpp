/*
 * Keeps a chart's values as one row-major array of rows × series doubles, with row labels, series
 * labels and 24-bit series colours beside it. Rows and series are numbered from 1 in every
 * accessor, and an index out of range goes to fail(). Every setter, resize and setChartType
 * increments revision_. describe() renders the whole state as lines of text.
 */
#include "common/chart_model.h"

#include "common/errors.h"
#include "common/numbers.h"

#include <cmath>
#include <string>

namespace rw {

namespace {
// A chart bigger than this is a hostile count, not a design.
constexpr long long kMaxValues = 1'000'000;
}  // namespace

void ChartModel::setChartType(ChartType type) {
    type_ = type;
    ++revision_;
}

void ChartModel::resize(int rows, int series) {
    // The counts are checked one by one as well as in product. For example, 0 rows × 2,000,000
    // series passes the product test but fails the series test. The product is taken in long long,
    // so two ints cannot overflow it.
    if (rows < 0 || series < 0 || static_cast<long long>(rows) * series > kMaxValues || rows > kMaxValues ||
        series > kMaxValues)
        fail("chart size " + std::to_string(rows) + " x " + std::to_string(series) + " is invalid",
             "グラフの大きさが正しくありません", std::to_string(rows) + " 行 " + std::to_string(series) + " 系列");
    // A new array is needed because the row stride is the series count. Cells that both sizes
    // reach keep their values, and new cells are 0. For example, going from 2×3 to 3×2 moves old
    // (r,s) for r<2, s<2 from index r*3+s to r*2+s.
    std::vector<double> values(static_cast<size_t>(rows) * static_cast<size_t>(series), 0.0);
    for (int r = 0; r < rows && r < rows_; ++r)
        for (int s = 0; s < series && s < series_; ++s)
            values[static_cast<size_t>(r) * series + s] = values_[static_cast<size_t>(r) * series_ + s];
    values_ = std::move(values);
    rows_ = rows;
    series_ = series;
    // Labels keep their first entries on shrink and get empty strings on growth; new colours are
    // 0.
    rowLabels_.resize(static_cast<size_t>(rows));
    seriesLabels_.resize(static_cast<size_t>(series));
    seriesColors_.resize(static_cast<size_t>(series), 0u);
    ++revision_;
}

void ChartModel::setRowCount(int rows) { resize(rows, series_); }
void ChartModel::setSeriesCount(int series) { resize(rows_, series); }

void ChartModel::checkRow(int row) const {
    if (row < 1 || row > rows_)
        fail("chart row " + std::to_string(row) + " outside 1.." + std::to_string(rows_), "グラフの行が範囲の外です",
             std::to_string(row) + " 行目（1～" + std::to_string(rows_) + "）");
}

void ChartModel::checkSeries(int series) const {
    if (series < 1 || series > series_)
        fail("chart series " + std::to_string(series) + " outside 1.." + std::to_string(series_),
             "グラフの系列が範囲の外です", "系列 " + std::to_string(series) + "（1～" + std::to_string(series_) + "）");
}

double ChartModel::value(int row, int series) const {
    checkRow(row);
    checkSeries(series);
    // The index is (row-1)*series_+(series-1): row 2, series 3 of a 4-series chart is element 6.
    return values_[static_cast<size_t>(row - 1) * series_ + (series - 1)];
}

void ChartModel::setValue(int row, int series, double value) {
    checkRow(row);
    checkSeries(series);
    values_[static_cast<size_t>(row - 1) * series_ + (series - 1)] = value;
    ++revision_;
}

const QString& ChartModel::rowLabel(int row) const {
    checkRow(row);
    return rowLabels_[static_cast<size_t>(row - 1)];
}

void ChartModel::setRowLabel(int row, const QString& label) {
    checkRow(row);
    rowLabels_[static_cast<size_t>(row - 1)] = label;
    ++revision_;
}

const QString& ChartModel::seriesLabel(int series) const {
    checkSeries(series);
    return seriesLabels_[static_cast<size_t>(series - 1)];
}

void ChartModel::setSeriesLabel(int series, const QString& label) {
    checkSeries(series);
    seriesLabels_[static_cast<size_t>(series - 1)] = label;
    ++revision_;
}

std::uint32_t ChartModel::seriesColor(int series) const {
    checkSeries(series);
    return seriesColors_[static_cast<size_t>(series - 1)];
}

void ChartModel::setSeriesColor(int series, std::uint32_t rgb) {
    checkSeries(series);
    // The top byte is dropped, which leaves six hex digits for describe().
    seriesColors_[static_cast<size_t>(series - 1)] = rgb & 0xFFFFFFu;
    ++revision_;
}

void ChartModel::setValueAxis(double minimum, double maximum, int divisions) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(maximum > minimum) || divisions < 1)
        fail("value axis " + std::to_string(minimum) + " to " + std::to_string(maximum) + " in " +
                 std::to_string(divisions) + " divisions is invalid",
             "グラフの目盛りが正しくありません",
             std::to_string(minimum) + "～" + std::to_string(maximum) + "（" + std::to_string(divisions) + " 分割）");
    // Setting an axis makes it fixed. Equal bounds fail as well as reversed ones.
    autoScale_ = false;
    min_ = minimum;
    max_ = maximum;
    divisions_ = divisions;
    ++revision_;
}

QStringList ChartModel::describe() const {
    auto num = [](double v) { return qtext(doubleText(v)); };
    auto quoted = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
    QStringList out;
    out << QStringLiteral("type line2d, rows %1, series %2").arg(rows_).arg(series_);
    out << QStringLiteral("axis %1 to %2 in %3 divisions (%4)")
               .arg(num(min_), num(max_))
               .arg(divisions_)
               .arg(autoScale_ ? QStringLiteral("auto") : QStringLiteral("fixed"));
    // Series lines come before row lines. A colour is written as six upper-case hex digits, so 255
    // reads #0000FF.
    for (int s = 1; s <= series_; ++s)
        out << QStringLiteral("series %1 %2 #%3")
                   .arg(s)
                   .arg(quoted(seriesLabel(s)))
                   .arg(QStringLiteral("%1").arg(seriesColor(s), 6, 16, QLatin1Char('0')).toUpper());
    for (int r = 1; r <= rows_; ++r) {
        QStringList values;
        // A row's values appear in series order, each through doubleText.
        for (int s = 1; s <= series_; ++s) values << num(value(r, s));
        out << QStringLiteral("row %1 %2: %3").arg(r).arg(quoted(rowLabel(r)), values.join(QStringLiteral(", ")));
    }
    return out;
}

}  // namespace rw
