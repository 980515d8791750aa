/*
 * Holds a grid of cells stored row by row in one vector, with a width and an alignment for each
 * column, a height for each row, counts of fixed leading rows and columns, and a current cell.
 * Every accessor checks its row and column and fails with an English message, a user-facing cause
 * and the offending item. Every change increments revision_, so a reader can tell that the model
 * changed since it last looked.
 */
#include "common/grid_model.h"

#include "common/errors.h"

#include <string>

namespace rw {
namespace {
// A grid bigger than this is a hostile count, not a design.
constexpr long long kMaxCells = 20'000'000;
constexpr char kGridSizeCause[] = "表の大きさが正しくありません";
constexpr char kFixedCellsCause[] = "固定する行または列の数が表の大きさに合いません";
}  // namespace

// The default grid is 2 × 2 with one fixed row and one fixed column.
GridModel::GridModel() : GridModel(2, 2, 1, 1) {}

// The current cell starts at the first non-fixed row and column. When every row is fixed, it
// starts at row 0 instead: with 3 rows all fixed, row_ is 0.
GridModel::GridModel(int rows, int cols, int fixedRows, int fixedCols) {
    resize(rows, cols);
    setFixedRows(fixedRows);
    setFixedCols(fixedCols);
    row_ = fixedRows_ < rows_ ? fixedRows_ : 0;
    col_ = fixedCols_ < cols_ ? fixedCols_ : 0;
}

// The product is taken in long long so that sizes like 50000 × 50000 cannot wrap an int before the
// limit check. A size smaller than the fixed rows or columns is refused.
void GridModel::resize(int rows, int cols) {
    if (rows < 0 || cols < 0 || static_cast<long long>(rows) * cols > kMaxCells)
        fail("grid size " + std::to_string(rows) + " x " + std::to_string(cols) + " is invalid", kGridSizeCause,
             std::to_string(rows) + " 行 " + std::to_string(cols) + " 列");
    if (rows < fixedRows_ || cols < fixedCols_)
        fail("grid size " + std::to_string(rows) + " x " + std::to_string(cols) + " below its fixed rows or columns",
             kGridSizeCause, std::to_string(rows) + " 行 " + std::to_string(cols) + " 列");
    // The overlapping cells move into a vector with the new stride: going from 3 × 3 to 2 × 4,
    // cell (1,2) lands at index 1*4+2 = 6. Cells outside the overlap start empty. rows_ and cols_
    // change only after the move, so the old cells are read with the old size.
    std::vector<Cell> cells(static_cast<size_t>(rows) * cols);
    for (int r = 0; r < rows && r < rows_; ++r)
        for (int c = 0; c < cols && c < cols_; ++c) cells[static_cast<size_t>(r) * cols + c] = std::move(cell(r, c));
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
    // New columns get width -1 and General alignment, and new rows get height -1; existing entries
    // keep their values.
    colWidths_.resize(cols, -1);
    colAligns_.resize(cols, GridAlign::General);
    rowHeights_.resize(rows, -1);
    // The current cell is pulled back to the last row or column. With zero rows it becomes 0, even
    // though no row exists.
    if (row_ >= rows_) row_ = rows_ > 0 ? rows_ - 1 : 0;
    if (col_ >= cols_) col_ = cols_ > 0 ? cols_ - 1 : 0;
    ++revision_;
}

void GridModel::setRows(int rows) { resize(rows, cols_); }
void GridModel::setCols(int cols) { resize(rows_, cols); }

// `fixed` may equal rows_, which fixes every row. The current cell is not moved out of the fixed
// area.
void GridModel::setFixedRows(int fixed) {
    if (fixed < 0 || fixed > rows_)
        fail("fixed rows " + std::to_string(fixed) + " outside the grid", kFixedCellsCause,
             "固定する行 " + std::to_string(fixed));
    fixedRows_ = fixed;
    ++revision_;
}

void GridModel::setFixedCols(int fixed) {
    if (fixed < 0 || fixed > cols_)
        fail("fixed columns " + std::to_string(fixed) + " outside the grid", kFixedCellsCause,
             "固定する列 " + std::to_string(fixed));
    fixedCols_ = fixed;
    ++revision_;
}

// For an empty grid the message gives the range as 0..-1.
void GridModel::checkRow(int row) const {
    if (row < 0 || row >= rows_)
        fail("grid row " + std::to_string(row) + " outside 0.." + std::to_string(rows_ - 1), "表の行が範囲の外です",
             std::to_string(row) + " 行目（0～" + std::to_string(rows_ - 1) + "）");
}

void GridModel::checkCol(int col) const {
    if (col < 0 || col >= cols_)
        fail("grid column " + std::to_string(col) + " outside 0.." + std::to_string(cols_ - 1), "表の列が範囲の外です",
             std::to_string(col) + " 列目（0～" + std::to_string(cols_ - 1) + "）");
}

void GridModel::checkCell(int row, int col) const {
    checkRow(row);
    checkCol(col);
}

const QString& GridModel::text(int row, int col) const {
    checkCell(row, col);
    return cell(row, col).text;
}

void GridModel::setText(int row, int col, const QString& text) {
    checkCell(row, col);
    cell(row, col).text = text;
    ++revision_;
}

GridColor GridModel::back(int row, int col) const {
    checkCell(row, col);
    return cell(row, col).back;
}

void GridModel::setBack(int row, int col, GridColor color) {
    checkCell(row, col);
    cell(row, col).back = color;
    ++revision_;
}

GridColor GridModel::fore(int row, int col) const {
    checkCell(row, col);
    return cell(row, col).fore;
}

void GridModel::setFore(int row, int col, GridColor color) {
    checkCell(row, col);
    cell(row, col).fore = color;
    ++revision_;
}

int GridModel::colWidth(int col) const {
    checkCol(col);
    return colWidths_[col];
}

// The width is stored as given, with no range check.
void GridModel::setColWidth(int col, int twips) {
    checkCol(col);
    colWidths_[col] = twips;
    ++revision_;
}

int GridModel::rowHeight(int row) const {
    checkRow(row);
    return rowHeights_[row];
}

void GridModel::setRowHeight(int row, int twips) {
    checkRow(row);
    rowHeights_[row] = twips;
    ++revision_;
}

GridAlign GridModel::colAlignment(int col) const {
    checkCol(col);
    return colAligns_[col];
}

void GridModel::setColAlignment(int col, GridAlign align) {
    checkCol(col);
    colAligns_[col] = align;
    ++revision_;
}

// The current cell may be a fixed cell; only the grid bounds are checked.
void GridModel::setCurrent(int row, int col) {
    checkCell(row, col);
    row_ = row;
    col_ = col;
    ++revision_;
}

// Resets each cell to a default Cell, while sizes, widths, heights, alignments, fixed counts and
// the current cell all stay as they were.
void GridModel::clear() {
    for (Cell& c : cells_) c = Cell{};
    ++revision_;
}

}  // namespace rw
