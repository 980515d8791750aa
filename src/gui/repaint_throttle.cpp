/*
 * Holds back status-control updates, at most one per control per kRepaintIntervalMs. Each
 * control's entry keeps its last show time, the newest held update and its text. change() either
 * runs the update at once or holds it and arms a single-shot timer for the earliest due time. The
 * event dispatcher's awake signal marks every turn: a turn paints what was shown, so turned()
 * clears the unpainted flags and records the time. When no turn has come for an interval, catchUp
 * shows due values and repaints at once. flush and showAndPaintNow force every held value out.
 */
#include "gui/repaint_throttle.h"

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <limits>

namespace rw::gui {

RepaintThrottle::RepaintThrottle() {
    clock_.start();
    timer_.setSingleShot(true);
    // The timer belongs to the throttle, so this connection ends with it.
    QObject::connect(&timer_, &QTimer::timeout, [this] { showDue(); });
    // With no event dispatcher yet, this does nothing. change() and turnBegins() try again.
    watchTurns();
}

void RepaintThrottle::watchTurns() {
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    if (watching_ || !events) return;
    // Using timer_ as the context object ties the connection to the throttle's lifetime.
    QObject::connect(events, &QAbstractEventDispatcher::awake, &timer_, [this] { turned(); });
    watching_ = true;
}

void RepaintThrottle::turned() {
    // The turn paints every value shown so far.
    for (Control& c : controls_) c.unpainted = false;
    turnAt_ = clock_.elapsed();
}

RepaintThrottle::Control& RepaintThrottle::entry(QWidget* control) {
    for (Control& c : controls_)
        if (c.widget == control) return c;
    // A control shown for the first time takes its value at once.
    std::erase_if(controls_, [](const Control& c) { return !c.widget; });
    Control c;
    c.widget = control;
    // Half the minimum, so now - shownAt cannot overflow yet is always at least the interval.
    c.shownAt = std::numeric_limits<qint64>::min() / 2;
    controls_.push_back(std::move(c));
    return controls_.back();
}

void RepaintThrottle::show(Control& c, qint64 now) {
    c.shownAt = now;
    // Held is cleared before the update runs. An update from a destroyed widget is discarded, not
    // run.
    const std::function<void()> value = std::exchange(c.held, {});
    c.heldText.reset();
    if (!value || !c.widget) return;
    value();
    c.unpainted = true;
}

void RepaintThrottle::change(QWidget* control, std::function<void()> show, std::optional<QString> text) {
    watchTurns();
    Control& c = entry(control);
    const qint64 now = clock_.elapsed();
    c.held = std::move(show);
    c.heldText = std::move(text);
    // For example, a control shown at 100 ms and changed at 130 ms holds the value and waits 20
    // ms. Changed at 160 ms, it shows at once.
    if (now - c.shownAt >= kRepaintIntervalMs) {
        this->show(c, now);
    } else {
        const int wait = int(c.shownAt + kRepaintIntervalMs - now);
        // The timer is only ever brought forward, never put off.
        if (!timer_.isActive() || timer_.remainingTime() > wait) timer_.start(wait);
    }
    catchUp(now);
}

qint64 RepaintThrottle::showDueAt(qint64 now) {
    qint64 next = -1;
    // By index: a value shown may make its control take note of another.
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (!controls_[i].held) continue;
        const qint64 due = controls_[i].shownAt + kRepaintIntervalMs;
        // A value shown here is marked unpainted for paintNow or the next turn.
        if (due <= now) show(controls_[i], now);
        else if (next < 0 || due < next) next = due;
    }
    return next;
}

void RepaintThrottle::showDue() {
    const qint64 now = clock_.elapsed();
    const qint64 next = showDueAt(now);
    // The timer is re-armed for the earliest value still held, if any.
    if (next >= 0) timer_.start(int(next - now));
}

void RepaintThrottle::paintNow() {
    for (size_t i = 0; i < controls_.size(); ++i) {
        Control& c = controls_[i];
        // The flag is cleared even for destroyed widgets, which are skipped.
        if (!std::exchange(c.unpainted, false) || !c.widget) continue;
        c.widget->repaint();
    }
}

void RepaintThrottle::catchUp(qint64 now) {
    // An event turn not long ago paints what is shown, the timer what is due.
    if (now - turnAt_ < kRepaintIntervalMs) return;
    showDueAt(now);
    paintNow();
}

void RepaintThrottle::flush() {
    // Everything held is shown below, so no timeout is still needed.
    timer_.stop();
    const qint64 now = clock_.elapsed();
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].held) show(controls_[i], now);
}

void RepaintThrottle::showAndPaintNow() {
    flush();
    paintNow();
}

void RepaintThrottle::turnBegins() {
    watchTurns();
    // Due values are shown before turned() clears the unpainted flags, because the coming turn
    // paints them.
    showDueAt(clock_.elapsed());
    turned();
}

void RepaintThrottle::turnLetGo() { catchUp(clock_.elapsed()); }

bool RepaintThrottle::holding() const {
    return std::any_of(controls_.begin(), controls_.end(), [](const Control& c) { return c.held && c.widget; });
}

std::optional<QString> RepaintThrottle::heldText(const QWidget* control) const {
    for (const Control& c : controls_)
        if (c.widget == control && c.held) return c.heldText;
    return std::nullopt;
}

}  // namespace rw::gui
