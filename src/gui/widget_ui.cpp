/*
 * Control operations shared by every screen port. Each resolves an address through the port's
 * findControl. Text and progress updates go through the port's RepaintThrottle, while window
 * titles and colours are set directly. Reading text asks the throttle first, so a held, not yet
 * shown value is what is read back.
 */
#include "gui/widget_ui.h"

#include "gui/repaint_throttle.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <algorithm>

namespace rw::gui {

void WidgetUi::setText(const QString& control, const QString& text) {
    QWidget* w = findControl(control);
    if (!w) return;
    // A window's title is set directly, not through the throttle.
    if (w->isWindow()) return w->setWindowTitle(text);
    // The text is passed along so that text() reads it back while it is held.
    repaints().change(
        w,
        [w, text] {
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                e->setText(text);
                // A status box shows the start of a long text, not its end.
                e->setCursorPosition(0);
            } else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
            else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
            else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
            else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
        },
        text);
}

QString WidgetUi::text(const QString& control) const {
    QWidget* w = findControl(control);
    if (!w) return {};
    // The last text set, also while the control still shows an earlier one.
    if (const std::optional<QString> held = repaints().heldText(w)) return *held;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    // Any other widget, a window included, reads back its window title.
    return w->windowTitle();
}

void WidgetUi::setBackColor(const QString& control, std::uint32_t rgb) {
    QWidget* w = findControl(control);
    if (!w) return;
    // Kept beside the style sheet, so that the driver can print it.
    w->setProperty("backColor", QVariant::fromValue(rgb));
    // The colour becomes six lowercase hex digits padded with zeros: 0xFF00 gives "#00ff00".
    w->setStyleSheet(QStringLiteral("background-color: #%1;").arg(rgb, 6, 16, QLatin1Char('0')));
}

void WidgetUi::setProgress(const QString& control, int value, int maximum) {
    // A missing control, or one that is not a progress bar, is ignored.
    if (auto* p = qobject_cast<QProgressBar*>(findControl(control))) {
        repaints().change(p, [p, value, maximum] {
            // A negative maximum becomes 0, and the value is clamped into range: value 120 with
            // maximum 100 shows 100. No text is passed to the throttle, so text() never reads back
            // a progress value.
            p->setRange(0, std::max(0, maximum));
            p->setValue(std::clamp(value, 0, std::max(0, maximum)));
        });
    }
}

void WidgetUi::loopEnded() { repaints().showAndPaintNow(); }

}  // namespace rw::gui
