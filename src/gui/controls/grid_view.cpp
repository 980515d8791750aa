#include "gui/controls/grid_view.h"

#include "gui/controls/fonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace rw::gui {

namespace {
QColor toColor(GridColor c, const QColor& standard) {
    if (c.isStandard()) return standard;
    const std::uint32_t v = c.rgb();
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

Qt::Alignment toAlignment(GridAlign a) {
    switch (a) {
    case GridAlign::LeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case GridAlign::LeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case GridAlign::CenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridAlign::RightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case GridAlign::General: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The first index whose edge interval [edges[i], edges[i+1]) holds v, among
// [from, to); -1 when none.
int findIndex(const std::vector<int>& edges, int from, int to, int v) {
    if (from >= to || v < edges[from] || v >= edges[to]) return -1;
    auto it = std::upper_bound(edges.begin() + from, edges.begin() + to + 1, v);
    return int(it - edges.begin()) - 1;
}

// How a cell's text is laid out in its text area of width A and height H:
// on one line when it fits A; else wrapped over the lines of the area when
// that fits (a text wider than A wraps where it may break, its row having
// grown to hold the lines); else, when it is at most a fifth too wide (a
// number in a narrow column), on one line drawn narrower to fit; else
// wrapped, from the top, and clipped.
constexpr qreal kNarrowest = 0.8;

struct TextLayout {
    int flags = 0;
    qreal narrower = 1;  // horizontal scale of the drawing, 1 or less
    bool whole = true;
};

TextLayout layOutText(const QFontMetrics& fm, const QString& text, const QRect& area, int align) {
    const int oneLine = align | Qt::TextSingleLine;
    // Its advance tells at once for most texts; near the edge the laid-out
    // text decides (its last glyph may reach past its advance).
    if (fm.horizontalAdvance(text) + 3 <= area.width()) return {oneLine, 1, true};
    const QRect single = fm.boundingRect(area, oneLine, text);
    if (single.width() <= area.width()) return {oneLine, 1, single.height() <= area.height()};
    if (area.height() >= 2 * fm.lineSpacing()) {
        const QRect wrapped = fm.boundingRect(area, align | Qt::TextWordWrap, text);
        if (wrapped.width() <= area.width() && wrapped.height() <= area.height())
            return {align | Qt::TextWordWrap, 1, true};
    }
    if (single.width() * kNarrowest <= area.width())
        return {oneLine, qreal(area.width()) / single.width(), single.height() <= area.height()};
    const int flags = (align & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop | Qt::TextWordWrap;
    const QRect wrapped = fm.boundingRect(area, flags, text);
    const qreal narrower = wrapped.width() > area.width() ? qreal(area.width()) / wrapped.width() : 1;
    return {flags, std::max(narrower, kNarrowest), narrower >= kNarrowest && wrapped.height() <= area.height()};
}

// The height a text needs in a column whose text area is `width` wide: the
// lines it wraps over where it may break and then fits, else one line.
int neededHeight(const QFontMetrics& fm, const QString& text, int width, int align) {
    if (fm.horizontalAdvance(text) + 3 <= width) return 0;
    const QRect wrapped = fm.boundingRect(QRect(0, 0, width, 1 << 20), align | Qt::TextWordWrap, text);
    return wrapped.width() <= width ? wrapped.height() : 0;
}

// Relative luminance of an sRGB colour.
double luminance(const QColor& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Black or white, whichever contrasts more with `back` (blue takes white).
QColor readableOn(const QColor& back) {
    const double l = luminance(back);
    return (l + 0.05) * (l + 0.05) < 1.05 * 0.05 ? QColor(Qt::white) : QColor(Qt::black);
}
}  // namespace

GridView::GridView(QWidget* parent, GridModel* model) : QAbstractScrollArea(parent) {
    if (!model) {
        own_ = std::make_unique<GridModel>();
        model = own_.get();
    }
    model_ = model;
    setFont(GridFont());
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

GridView::~GridView() = default;

int GridView::twipsToPixelsX(int twips) const { return (twips * logicalDpiX() + 720) / 1440; }
int GridView::twipsToPixelsY(int twips) const { return (twips * logicalDpiY() + 720) / 1440; }

int GridView::colWidthPx(int col) const {
    const int tw = model_->colWidth(col);
    return std::max(0, twipsToPixelsX(tw < 0 ? kStandardColTwips : tw));
}

int GridView::rowHeightPx(int row) const {
    const int tw = model_->rowHeight(row);
    if (tw >= 0) return twipsToPixelsY(tw);
    const QFontMetrics fm = fontMetrics();
    const int standard = std::max(twipsToPixelsY(kStandardRowTwips), fm.height() + 2);
    const int frame = standard - textArea(QRect(0, 0, 100, standard)).height();
    // Taller where a text needs more lines at its column's width.
    int height = standard;
    for (int c = 0; c < model_->cols(); ++c) {
        const QString& text = model_->text(row, c);
        if (text.isEmpty()) continue;
        const int width = textArea(QRect(0, 0, colWidthPx(c), standard)).width();
        height = std::max(height, neededHeight(fm, text, width, int(toAlignment(model_->colAlignment(c)))) + frame);
    }
    return height;
}

QRect GridView::textArea(const QRect& cell) { return cell.adjusted(2, 0, -2, -1); }

bool GridView::showsWhole(int row, int col) const {
    layoutIfChanged();
    if (row < 0 || row >= model_->rows() || col < 0 || col >= model_->cols()) return true;
    const QString& text = model_->text(row, col);
    if (text.isEmpty()) return true;
    const QRect area = textArea(QRect(0, 0, colX_[col + 1] - colX_[col], rowY_[row + 1] - rowY_[row]));
    return layOutText(fontMetrics(), text, area, int(toAlignment(model_->colAlignment(col)))).whole;
}

void GridView::layoutIfChanged() const {
    // The font and the screen's resolution change sizes as the model does.
    const int look = fontMetrics().height() * 10000 + logicalDpiX();
    if (laidOutModel_ == model_ && laidOut_ == model_->revision() && laidOutLook_ == look &&
        int(colX_.size()) == model_->cols() + 1 && int(rowY_.size()) == model_->rows() + 1)
        return;
    laidOutLook_ = look;
    colX_.assign(size_t(model_->cols()) + 1, 0);
    for (int c = 0; c < model_->cols(); ++c) colX_[c + 1] = colX_[c] + colWidthPx(c);
    rowY_.assign(size_t(model_->rows()) + 1, 0);
    for (int r = 0; r < model_->rows(); ++r) rowY_[r + 1] = rowY_[r] + rowHeightPx(r);
    laidOut_ = model_->revision();
    laidOutModel_ = model_;
}

void GridView::updateScrollBars() {
    layoutIfChanged();
    const int fixedW = colX_[model_->fixedCols()];
    const int fixedH = rowY_[model_->fixedRows()];
    const int scrollW = colX_.back() - fixedW;
    const int scrollH = rowY_.back() - fixedH;
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, scrollW - (vp.width() - fixedW)));
    horizontalScrollBar()->setPageStep(std::max(1, vp.width() - fixedW));
    horizontalScrollBar()->setSingleStep(std::max(1, twipsToPixelsX(kStandardColTwips) / 2));
    verticalScrollBar()->setRange(0, std::max(0, scrollH - (vp.height() - fixedH)));
    verticalScrollBar()->setPageStep(std::max(1, vp.height() - fixedH));
    const int rows = model_->rows();
    verticalScrollBar()->setSingleStep(
        std::max(1, rows > 0 ? rowY_[rows] - rowY_[rows - 1] : twipsToPixelsY(kStandardRowTwips)));
}

void GridView::refresh() {
    layoutIfChanged();
    updateScrollBars();
    viewport()->update();
}

void GridView::refreshAll(QWidget* window) {
    for (GridView* g : window->findChildren<GridView*>()) g->refresh();
}

void GridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

QSize GridView::sizeHint() const {
    layoutIfChanged();
    const int w = std::min(colX_.back(), 800) + 2 * frameWidth() + 20;
    const int h = std::min(rowY_.back(), 500) + 2 * frameWidth() + 20;
    return {w, h};
}

QRect GridView::cellRect(int row, int col) const {
    layoutIfChanged();
    if (row < 0 || row >= model_->rows() || col < 0 || col >= model_->cols()) return {};
    int x = colX_[col], y = rowY_[row];
    if (col >= model_->fixedCols()) x -= horizontalScrollBar()->value();
    if (row >= model_->fixedRows()) y -= verticalScrollBar()->value();
    return QRect(x, y, colX_[col + 1] - colX_[col], rowY_[row + 1] - rowY_[row]);
}

std::pair<int, int> GridView::cellAt(const QPoint& pos) const {
    layoutIfChanged();
    const int fc = model_->fixedCols(), fr = model_->fixedRows();
    int col = findIndex(colX_, 0, fc, pos.x());
    if (col < 0 && pos.x() >= colX_[fc])
        col = findIndex(colX_, fc, model_->cols(), pos.x() + horizontalScrollBar()->value());
    int row = findIndex(rowY_, 0, fr, pos.y());
    if (row < 0 && pos.y() >= rowY_[fr])
        row = findIndex(rowY_, fr, model_->rows(), pos.y() + verticalScrollBar()->value());
    if (row < 0 || col < 0) return {-1, -1};
    return {row, col};
}

void GridView::paintCell(QPainter& p, int row, int col, const QRect& rect) const {
    const bool fixed = row < model_->fixedRows() || col < model_->fixedCols();
    const QPalette& pal = palette();
    p.fillRect(rect, toColor(model_->back(row, col), fixed ? pal.color(QPalette::Button) : pal.color(QPalette::Base)));
    // Grid lines on the right and bottom edges, darker around captions.
    p.setPen(fixed ? pal.color(QPalette::Dark) : pal.color(QPalette::Midlight).darker(115));
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    const QString& text = model_->text(row, col);
    if (!text.isEmpty()) {
        // A text colour of its own is kept; on a background of its own the
        // text takes black or white, whichever reads there.
        const GridColor fore = model_->fore(row, col), back = model_->back(row, col);
        QColor pen = fixed ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Text);
        if (!fore.isStandard()) pen = toColor(fore, pen);
        else if (!back.isStandard()) pen = readableOn(toColor(back, pen));
        p.setPen(pen);
        const QRect area = textArea(rect);
        const TextLayout layout = layOutText(p.fontMetrics(), text, area, int(toAlignment(model_->colAlignment(col))));
        p.save();
        p.setClipRect(rect.adjusted(0, 0, -1, -1), Qt::IntersectClip);
        // Clipped, never elided.
        p.translate(area.topLeft());
        p.scale(layout.narrower, 1);
        p.drawText(QRect(0, 0, int(area.width() / layout.narrower), area.height()), layout.flags | Qt::TextDontClip,
                   text);
        p.restore();
    }
}

void GridView::paintEvent(QPaintEvent*) {
    layoutIfChanged();
    QPainter p(viewport());
    const QRect vp = viewport()->rect();
    p.fillRect(vp, palette().color(QPalette::Dark).lighter(150));
    const int fr = model_->fixedRows(), fc = model_->fixedCols();
    const int fixedW = colX_[fc], fixedH = rowY_[fr];
    const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();

    // Visible index ranges of the scrolled rows and columns.
    auto range = [](const std::vector<int>& e, int from, int to, int lo, int hi) {
        // [a, b): the indexes whose interval [e[i], e[i+1]) meets [lo, hi).
        const int a = int(std::upper_bound(e.begin() + from + 1, e.begin() + to + 1, lo) - e.begin()) - 1;
        const int b = int(std::lower_bound(e.begin() + a, e.begin() + to + 1, hi) - e.begin());
        return std::pair<int, int>(a, std::clamp(b, a, to));
    };
    const auto [c0, c1] = range(colX_, fc, model_->cols(), fixedW + sx, sx + vp.width());
    const auto [r0, r1] = range(rowY_, fr, model_->rows(), fixedH + sy, sy + vp.height());

    // Normal cells, then the fixed rows and columns over them, then the corner.
    p.save();
    p.setClipRect(QRect(fixedW, fixedH, vp.width() - fixedW, vp.height() - fixedH));
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) paintCell(p, r, c, cellRect(r, c));
    p.restore();
    p.save();
    p.setClipRect(QRect(fixedW, 0, vp.width() - fixedW, fixedH));
    for (int r = 0; r < fr; ++r)
        for (int c = c0; c < c1; ++c) paintCell(p, r, c, cellRect(r, c));
    p.restore();
    p.save();
    p.setClipRect(QRect(0, fixedH, fixedW, vp.height() - fixedH));
    for (int r = r0; r < r1; ++r)
        for (int c = 0; c < fc; ++c) paintCell(p, r, c, cellRect(r, c));
    p.restore();
    for (int r = 0; r < fr; ++r)
        for (int c = 0; c < fc; ++c) paintCell(p, r, c, cellRect(r, c));

    // The current cell: a frame inside its edges, its colour left visible.
    const int cr = model_->row(), cc = model_->col();
    if (cr >= fr && cc >= fc && cr < model_->rows() && cc < model_->cols()) {
        const QRect rect = cellRect(cr, cc);
        p.save();
        p.setClipRect(QRect(fixedW, fixedH, vp.width() - fixedW, vp.height() - fixedH));
        QPen pen(palette().color(QPalette::Text));
        pen.setStyle(hasFocus() ? Qt::SolidLine : Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(0, 0, -2, -2));
        p.restore();
    }
}

void GridView::scrollToCell(int row, int col) {
    updateScrollBars();
    const QSize vp = viewport()->size();
    const int fixedW = colX_[model_->fixedCols()], fixedH = rowY_[model_->fixedRows()];
    if (col >= model_->fixedCols() && col < model_->cols()) {
        const int left = colX_[col] - fixedW, right = colX_[col + 1] - fixedW, room = vp.width() - fixedW;
        QScrollBar* h = horizontalScrollBar();
        if (left < h->value()) h->setValue(left);
        else if (right > h->value() + room) h->setValue(std::min(left, right - room));
    }
    if (row >= model_->fixedRows() && row < model_->rows()) {
        const int top = rowY_[row] - fixedH, bottom = rowY_[row + 1] - fixedH, room = vp.height() - fixedH;
        QScrollBar* v = verticalScrollBar();
        if (top < v->value()) v->setValue(top);
        else if (bottom > v->value() + room) v->setValue(std::min(top, bottom - room));
    }
}

bool GridView::pressCell(int row, int col) {
    if (row < 0 || row >= model_->rows() || col < 0 || col >= model_->cols()) return false;
    scrollToCell(row, col);
    if (row >= model_->fixedRows() && col >= model_->fixedCols()) model_->setCurrent(row, col);
    viewport()->update();
    emit cellClicked(row, col);
    return true;
}

void GridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const auto [row, col] = cellAt(event->position().toPoint());
    if (row >= 0) pressCell(row, col);
}

}  // namespace rw::gui
