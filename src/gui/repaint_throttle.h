#pragma once
// Status controls (progress bars, status boxes) take a new value at most
// every kRepaintIntervalMs each: a value set within the interval after the
// control last took one is kept back, in place of any kept before it, and
// the control takes the newest value kept as soon as the interval has
// passed (at the next value set, or when the event loop next runs), and at
// the end of every press (flush). The painting is never held back: a status
// control stays drawn at every turn of the event loop, with a value at most
// one interval old, and with its last value once a press has ended. Nor is
// it left to an event turn that comes late: when a loop ends and when a
// step has said that it starts (showAndPaintNow), and whenever the work has
// gone an interval without an event turn (at the next value it sets or the
// next turn the port lets go), each control takes the value kept for it and
// paints at once. A progress bar given every value would repaint itself
// synchronously at each one, which costs more than the work it reports.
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
    // Every value kept back is shown now; the event loop paints it next.
    void flush();
    // A loop has ended, or a step has said that it starts, and the work
    // goes on: every value kept back is shown, and every control that took
    // a value since the last event turn paints it, now.
    void showAndPaintNow();
    // The port is about to turn the event loop: the values whose interval
    // has passed are shown, so that the turn paints them.
    void turnBegins();
    // The port let an event turn go (too soon after the last one): after an
    // interval without a turn, what is due is shown and painted now.
    void turnLetGo();
    bool holding() const;
    // The text of the value kept back for `control`, if one is kept.
    std::optional<QString> heldText(const QWidget* control) const;

private:
    struct Control {
        QPointer<QWidget> widget;
        qint64 shownAt = 0;  // clock_ time of the value it took last
        std::function<void()> held;
        std::optional<QString> heldText;
        bool unpainted = false;  // took a value after the last event turn began
    };
    Control& entry(QWidget* control);
    void show(Control& c, qint64 now);
    // Shows the values whose interval has passed.
    qint64 showDueAt(qint64 now);
    // Shows the values whose interval has passed and waits for the next one.
    void showDue();
    // Every control that took a value after the last event turn began
    // paints it now.
    void paintNow();
    // After an interval without an event turn: the values due shown and
    // painted now.
    void catchUp(qint64 now);
    // Every turn of the event loop (the port's, a dialog's, the program's
    // own) is noted, once the event loop is there.
    void watchTurns();
    void turned();

    QElapsedTimer clock_;
    QTimer timer_;
    bool watching_ = false;
    qint64 turnAt_ = 0;  // clock_ time of the last event turn
    // The status controls of the open windows, a few dozen at most.
    std::vector<Control> controls_;
};

}  // namespace rw::gui
