#pragma once
// Status controls (progress bars, status boxes) take a new value at most
// every kRepaintIntervalMs each: a value set within the interval after the
// control last took one is kept back, in place of any kept before it, and
// the control takes the newest value kept as soon as the interval has
// passed (at the next value set, or when the event loop next runs), and at
// the end of every press (flush). The painting is never held back: a status
// control stays drawn at every turn of the event loop, with a value at most
// one interval old, and with its last value once a press has ended. A
// progress bar given every value would repaint itself synchronously at each
// one, which costs more than the work it reports.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace rw::gui {

inline constexpr int kRepaintIntervalMs = 50;

class RepaintThrottle {
public:
    RepaintThrottle();
    // `show` puts a value on `control`: at once when the control has taken
    // none within the interval, else later (see above). `text` is that value
    // as the screen port reads it back (a status box's text).
    void change(QWidget* control, std::function<void()> show, std::optional<QString> text = std::nullopt);
    // Every value kept back is shown now.
    void flush();
    bool holding() const;
    // The text of the value kept back for `control`, if one is kept.
    std::optional<QString> heldText(const QWidget* control) const;

private:
    struct Control {
        QPointer<QWidget> widget;
        qint64 shownAt = 0;  // clock_ time of the value it took last
        std::function<void()> held;
        std::optional<QString> heldText;
    };
    Control& entry(QWidget* control);
    void show(Control& c, qint64 now);
    // Shows the values whose interval has passed and waits for the next one.
    void showDue();

    QElapsedTimer clock_;
    QTimer timer_;
    // The status controls of the open windows, a few dozen at most.
    std::vector<Control> controls_;
};

}  // namespace rw::gui
