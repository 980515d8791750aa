/*
 * Turns a window's controls into text for a driver that has no screen. describeControl,
 * describeGridColours and describeLayout each turn one control into lines by trying qobject_cast
 * against the known control types. shownTexts lists every text a window draws, with its font.
 * cutTexts measures those texts against their controls through showsWhole and
 * GridView::showsWhole. drawsMissingGlyph lays text out with QTextLayout to find glyphs the fonts
 * lack. No function here changes a control.
 */
#include "gui/controls/control_print.h"

#include "gui/controls/chart_view.h"
#include "gui/controls/grid_view.h"
#include "gui/controls/tab_control.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGlyphRun>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace rw::gui {

namespace {
QString hexColor(std::uint32_t rgb) {
    // Keeps the low 24 bits as six upper-case hex digits, zero-padded: 0xff8000 gives #FF8000 and
    // 0xff gives #0000FF.
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}
}  // namespace

std::uint32_t backColorOf(const QWidget* control) {
    const QVariant v = control->property("backColor");
    // A backColor property, when set, takes precedence over the palette.
    if (v.isValid()) return v.toUInt();
    return control->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
}

QStringList describeControl(QWidget* control, const QString& name) {
    QStringList lines;
    // The casts are tried in order and the first match decides; a control matching none still
    // yields its window title, and a null control yields no line.
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        lines << name + QStringLiteral(": ") + e->text() + QLatin1Char('\t') + hexColor(backColorOf(e));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
        lines << name + QStringLiteral(": ") + p->toPlainText() + QLatin1Char('\t') + hexColor(backColorOf(p));
    } else if (auto* l = qobject_cast<QListWidget*>(control)) {
        for (int i = 0; i < l->count(); ++i)
            lines << QStringLiteral("%1(%2): %3").arg(name).arg(i + 1).arg(l->item(i)->text());
        // currentRow is -1 with no selection, so that case prints selected 0.
        lines << QStringLiteral("%1: selected %2").arg(name).arg(l->currentRow() + 1);
    } else if (auto* g = qobject_cast<GridView*>(control)) {
        const GridModel& m = g->model();
        for (int r = 0; r < m.rows(); ++r)
            for (int c = 0; c < m.cols(); ++c) {
                const QString& text = m.text(r, c);
                const GridColor back = m.back(r, c);
                // Standard and white backgrounds both count as uncoloured, so only other
                // backgrounds print their colour.
                const bool coloured = !back.isStandard() && back != kGridWhite;
                // An empty, uncoloured cell produces no line.
                if (text.isEmpty() && !coloured) continue;
                QString line = QStringLiteral("%1(%2,%3): %4").arg(name).arg(r).arg(c).arg(text);
                if (coloured) line += QLatin1Char('\t') + hexColor(back.rgb());
                lines << line;
            }
    } else if (auto* t = qobject_cast<TabControl*>(control)) {
        for (int i = 0; i < t->count(); ++i)
            lines << QStringLiteral("%1(%2): %3").arg(name).arg(i + 1).arg(t->tabText(i));
        // The front tab is numbered from 1, like the captions above it.
        lines << QStringLiteral("%1: front %2").arg(name).arg(t->currentIndex() + 1);
    } else if (auto* chart = qobject_cast<ChartView*>(control)) {
        for (const QString& line : chart->model().describe()) lines << name + QStringLiteral(": ") + line;
    } else if (auto* la = qobject_cast<QLabel*>(control)) {
        lines << name + QStringLiteral(": ") + la->text();
    } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        lines << name + QStringLiteral(": ") + b->text();
    } else if (control) {
        lines << name + QStringLiteral(": ") + control->windowTitle();
    }
    return lines;
}

QStringList describeGridColours(QWidget* control, const QString& name) {
    QStringList lines;
    auto* g = qobject_cast<GridView*>(control);
    if (!g) return lines;
    auto colour = [](GridColor c) { return c.isStandard() ? QStringLiteral("standard") : hexColor(c.rgb()); };
    const GridModel& m = g->model();
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c) {
            const GridColor back = m.back(r, c), fore = m.fore(r, c);
            // A cell is skipped only when it is empty and both its colours are standard; unlike in
            // describeControl, white counts as a colour here.
            if (m.text(r, c).isEmpty() && back.isStandard() && fore.isStandard()) continue;
            lines << QStringLiteral("%1(%2,%3): %4\tback %5\tfore %6")
                         .arg(name)
                         .arg(r)
                         .arg(c)
                         .arg(m.text(r, c), colour(back), colour(fore));
        }
    return lines;
}

bool drawsMissingGlyph(const QFont& font, const QString& text) {
    QString checked = text;
    // Line ends and tabs become blanks, so their own glyphs are never counted as missing.
    checked.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    checked.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Empty text, or text made only of blanks, has nothing to check.
    if (checked.trimmed().isEmpty()) return false;
    QTextLayout layout(checked, font);
    layout.beginLayout();
    // Creates lines until the text is used up, so every character has a glyph before the check.
    while (layout.createLine().isValid()) {}
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes())
            if (glyph == 0) return true;
    return false;
}

QStringList describeLayout(QWidget* control, const QString& name) {
    auto* g = qobject_cast<GridView*>(control);
    // Any other control gives an empty list, not one line.
    if (!g) return {};
    const GridModel& m = g->model();
    QStringList widths;
    for (int c = 0; c < m.cols(); ++c) widths << QString::number(m.colWidth(c));
    return {QStringLiteral("%1: rows %2, cols %3, fixed rows %4, fixed cols %5, widths %6")
                .arg(name)
                .arg(m.rows())
                .arg(m.cols())
                .arg(m.fixedRows())
                .arg(m.fixedCols())
                .arg(widths.join(QLatin1Char(' ')))};
}

bool showsWhole(const QWidget* control, const QString& text) {
    // Empty text always counts as whole, whatever the control's size.
    if (text.isEmpty()) return true;
    const QFontMetrics fm = control->fontMetrics();
    if (auto* box = qobject_cast<const QPlainTextEdit*>(control)) {
        // The box's own rule: its text shows without scrolling when its
        // lines and the document's margins above and below fit the viewport
        // less a margin and a pixel.
        const int margin = int(std::ceil(box->document()->documentMargin()));
        const QRect view = box->viewport()->rect();
        // With a margin of 2 and a 300 by 40 viewport, the text may be 296 wide and 33 high; the 7
        // pixels taken from the height match StatusBoxSpare.
        const int width = view.width() - 2 * margin, height = view.height() - 3 * margin - 1;
        return fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height() <= height;
    }
    if (auto* e = qobject_cast<const QLineEdit*>(control)) {
        // The frame and the box's own margins of two pixels each side.
        const QMargins m = e->textMargins();
        // For example, a contents width of 100 pixels with no text margins leaves 92 pixels for
        // the text's advance.
        return fm.horizontalAdvance(text) <= e->contentsRect().width() - 8 - m.left() - m.right();
    }
    if (auto* l = qobject_cast<const QLabel*>(control)) {
        // Removes the label's margin on every side, then lays the text out with the label's own
        // alignment and wrap mode.
        const QRect area = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
        const QRect used = fm.boundingRect(area, flags, text);
        return used.width() <= area.width() && used.height() <= area.height();
    }
    // A frame counts as whole when it is at least as wide as its minimum size hint; the text
    // passed in is not measured here.
    if (auto* g = qobject_cast<const QGroupBox*>(control)) return g->width() >= g->minimumSizeHint().width();
    // A button is as wide as its caption needs, or it cuts it.
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->width() >= b->sizeHint().width() && b->height() >= fm.height();
    // Controls of any other kind are never reported as cut.
    return true;
}

QList<ShownText> cutTexts(QWidget* window) {
    QList<ShownText> cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Only named controls can be addressed, so unnamed ones are skipped.
        if (w->objectName().isEmpty()) continue;
        const QString at = window->objectName() + QLatin1Char('.') + w->objectName();
        if (auto* g = qobject_cast<GridView*>(w)) {
            const GridModel& m = g->model();
            for (int r = 0; r < m.rows(); ++r)
                for (int c = 0; c < m.cols(); ++c)
                    if (!g->showsWhole(r, c))
                        cut.append({QStringLiteral("%1(%2,%3)").arg(at).arg(r).arg(c), m.text(r, c), g->font()});
            // Grids are measured cell by cell whether shown or not, which is why they are handled
            // before the visibility check.
            continue;
        }
        // Other controls count only while visible, so the controls on a tab behind the front one
        // are not measured.
        if (!w->isVisible()) continue;
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) text = p->toPlainText();
        else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        else if (auto* gb = qobject_cast<QGroupBox*>(w)) text = gb->title();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        else continue;
        if (!showsWhole(w, text)) cut.append({at, text, w->font()});
    }
    return cut;
}

QList<ShownText> shownTexts(QWidget* window) {
    QList<ShownText> out;
    const QString wname = window->objectName();
    // The window's caption comes first, addressed by the window's name alone.
    out.append({wname, window->windowTitle(), window->font()});
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Unnamed widgets are kept only when their parent is a TabControl; they are then addressed
        // with an empty control name.
        if (w->objectName().isEmpty() && !qobject_cast<TabControl*>(w->parentWidget())) continue;
        const QString at = wname + QLatin1Char('.') + w->objectName();
        if (auto* e = qobject_cast<QLineEdit*>(w)) out.append({at, e->text(), e->font()});
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) out.append({at, p->toPlainText(), p->font()});
        else if (auto* chart = qobject_cast<ChartView*>(w)) {
            const ChartModel& m = chart->model();
            for (int i = 1; i <= m.seriesCount(); ++i)
                out.append({QStringLiteral("%1(series %2)").arg(at).arg(i), m.seriesLabel(i), chart->font()});
            for (int i = 1; i <= m.rowCount(); ++i)
                out.append({QStringLiteral("%1(row %2)").arg(at).arg(i), m.rowLabel(i), chart->font()});
        } else if (auto* la = qobject_cast<QLabel*>(w)) out.append({at, la->text(), la->font()});
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) out.append({at, b->text(), b->font()});
        else if (auto* l = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < l->count(); ++i)
                out.append({QStringLiteral("%1(%2)").arg(at).arg(i + 1), l->item(i)->text(), l->font()});
        } else if (auto* g = qobject_cast<GridView*>(w)) {
            const GridModel& m = g->model();
            for (int r = 0; r < m.rows(); ++r)
                for (int c = 0; c < m.cols(); ++c)
                    if (!m.text(r, c).isEmpty())
                        out.append({QStringLiteral("%1(%2,%3)").arg(at).arg(r).arg(c), m.text(r, c), g->font()});
        }
    }
    return out;
}

}  // namespace rw::gui
