#include "gui/repaint_throttle.h"

#include <algorithm>
#include <limits>

namespace rw::gui {

RepaintThrottle::RepaintThrottle() {
    clock_.start();
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { showDue(); });
}

RepaintThrottle::Control& RepaintThrottle::entry(QWidget* control) {
    for (Control& c : controls_)
        if (c.widget == control) return c;
    // A control shown for the first time takes its value at once.
    std::erase_if(controls_, [](const Control& c) { return !c.widget; });
    Control c;
    c.widget = control;
    c.shownAt = std::numeric_limits<qint64>::min() / 2;
    controls_.push_back(std::move(c));
    return controls_.back();
}

void RepaintThrottle::show(Control& c, qint64 now) {
    c.shownAt = now;
    const std::function<void()> value = std::exchange(c.held, {});
    c.heldText.reset();
    if (value && c.widget) value();
}

void RepaintThrottle::change(QWidget* control, std::function<void()> show, std::optional<QString> text) {
    Control& c = entry(control);
    const qint64 now = clock_.elapsed();
    c.held = std::move(show);
    c.heldText = std::move(text);
    if (now - c.shownAt >= kRepaintIntervalMs) return this->show(c, now);
    const int wait = int(c.shownAt + kRepaintIntervalMs - now);
    if (!timer_.isActive() || timer_.remainingTime() > wait) timer_.start(wait);
}

void RepaintThrottle::showDue() {
    const qint64 now = clock_.elapsed();
    qint64 next = -1;
    // By index: a value shown may make its control take note of another.
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (!controls_[i].held) continue;
        const qint64 due = controls_[i].shownAt + kRepaintIntervalMs;
        if (due <= now) show(controls_[i], now);
        else if (next < 0 || due < next) next = due;
    }
    if (next >= 0) timer_.start(int(next - now));
}

void RepaintThrottle::flush() {
    timer_.stop();
    const qint64 now = clock_.elapsed();
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].held) show(controls_[i], now);
}

bool RepaintThrottle::holding() const {
    return std::any_of(controls_.begin(), controls_.end(), [](const Control& c) { return c.held && c.widget; });
}

std::optional<QString> RepaintThrottle::heldText(const QWidget* control) const {
    for (const Control& c : controls_)
        if (c.widget == control && c.held) return c.heldText;
    return std::nullopt;
}

}  // namespace rw::gui
