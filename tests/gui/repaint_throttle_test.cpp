// Status controls take the values given them at most every interval each,
// however fast the values come, and the screen is not repainted per value;
// but no status control ever stops painting: at every turn of the event
// loop each one is drawn with what it was last given, and once a press has
// ended with its last value; so is it when a loop ends, and when the work
// goes on for longer than the interval without an event turn. The screen
// port reads back the last value.
#include "gui/controls.h"
#include "gui/gui_ui.h"
#include "gui/window_ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace rw::gui;

namespace {

// What a control showed at each of its paints.
class PaintLog : public QObject {
public:
    explicit PaintLog(std::function<QString()> shown) : shown_(std::move(shown)) {}
    QStringList painted;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted << shown_();
        return false;
    }

private:
    std::function<QString()> shown_;
};

// The event loop turned until nothing is held back (at most a few seconds).
void settle() {
    QElapsedTimer t;
    t.start();
    while (Ui().repaints().holding() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

struct ThrottledWindow {
    QWidget window;
    QProgressBar* bar = new QProgressBar(&window);
    QLineEdit* box = new QLineEdit(&window);
    QPlainTextEdit* status = new QPlainTextEdit(&window);
    QProgressBar* own = new QProgressBar(&window);
    ThrottledWindow() {
        window.setObjectName(QStringLiteral("ThrottledWindow"));
        auto* layout = new QVBoxLayout(&window);
        bar->setObjectName(QStringLiteral("Bar"));
        box->setObjectName(QStringLiteral("Box"));
        status->setObjectName(QStringLiteral("Status"));
        own->setObjectName(QStringLiteral("OwnBar"));
        for (QWidget* w : controls()) layout->addWidget(w);
        Ui().registerWindow(&window);
        window.show();
        settle();
    }
    std::vector<QWidget*> controls() const { return {bar, box, status, own}; }
};

}  // namespace

TEST(RepaintThrottle, TheLastValueIsShownWithoutARepaintPerValue) {
    ThrottledWindow t;
    PaintLog barLog([&] { return QString::number(t.bar->value()); });
    PaintLog boxLog([&] { return t.box->text(); });
    PaintLog ownLog([&] { return QString::number(t.own->value()); });
    t.bar->installEventFilter(&barLog);
    t.box->installEventFilter(&boxLog);
    t.own->installEventFilter(&ownLog);

    WindowUi windowUi(&t.window);  // a window's own port goes the same way
    const int n = 2000;
    for (int i = 1; i <= n; ++i) {
        Ui().setProgress(QStringLiteral("ThrottledWindow.Bar"), i, n);
        Ui().setText(QStringLiteral("ThrottledWindow.Box"), QString::number(i));
        windowUi.setProgress(QStringLiteral("ThrottledWindow.OwnBar"), i, n);
        // Read back, the box has its last text, shown or not yet.
        ASSERT_EQ(Ui().text(QStringLiteral("ThrottledWindow.Box")), QString::number(i));
        ASSERT_EQ(windowUi.text(QStringLiteral("ThrottledWindow.Box")), QString::number(i));
        if (i % 10 == 0) Ui().processEvents();  // as a long step lets pending events through
    }
    settle();
    ASSERT_FALSE(barLog.painted.isEmpty());
    ASSERT_FALSE(boxLog.painted.isEmpty());
    ASSERT_FALSE(ownLog.painted.isEmpty());
    EXPECT_EQ(barLog.painted.last(), QString::number(n));
    EXPECT_EQ(boxLog.painted.last(), QString::number(n));
    EXPECT_EQ(ownLog.painted.last(), QString::number(n));
    EXPECT_LT(barLog.painted.size(), n / 2);
    EXPECT_LT(boxLog.painted.size(), n / 2);

    // A single value after a quiet spell is shown at once.
    QElapsedTimer quiet;
    quiet.start();
    while (!quiet.hasExpired(kRepaintIntervalMs)) QApplication::processEvents(QEventLoop::AllEvents, 5);
    Ui().setProgress(QStringLiteral("ThrottledWindow.Bar"), 7, n);
    EXPECT_EQ(t.bar->value(), 7);
    settle();
    EXPECT_EQ(barLog.painted.last(), QStringLiteral("7"));
}

// A long step gives values faster than the interval and turns the event
// loop now and then. At every turn every status control paints (its updates
// are never switched off), so that a control given a value before a turn has
// been drawn when the turn is over; when the press ends, each shows its last
// value without waiting for the interval.
TEST(RepaintThrottle, NoStatusControlStaysUnpaintedAcrossAnEventTurn) {
    ThrottledWindow t;
    struct Watch {
        QWidget* control;
        QObject* painted;
        std::function<QString()> value;
        QString lastPainted;
        bool paintedNow = false;
    };
    std::vector<Watch> watches = {
        {t.bar, t.bar, [&] { return QString::number(t.bar->value()); }, {}},
        {t.box, t.box, [&] { return t.box->text(); }, {}},
        {t.status, t.status->viewport(), [&] { return t.status->toPlainText(); }, {}},
        {t.own, t.own, [&] { return QString::number(t.own->value()); }, {}},
    };
    class Painted : public QObject {
    public:
        explicit Painted(std::vector<Watch>& w) : watches_(w) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                for (Watch& w : watches_)
                    if (w.painted == o) {
                        w.lastPainted = w.value();
                        w.paintedNow = true;
                    }
            return false;
        }
        std::vector<Watch>& watches_;
    } painted(watches);
    for (Watch& w : watches) {
        w.painted->installEventFilter(&painted);
        w.lastPainted = w.value();
    }

    WindowUi windowUi(&t.window);
    const int n = 3000;
    int turns = 0, drawnAtTurns = 0;
    for (int i = 1; i <= n; ++i) {
        Ui().setProgress(QStringLiteral("ThrottledWindow.Bar"), i, n);
        Ui().setText(QStringLiteral("ThrottledWindow.Box"), QString::number(i));
        Ui().setText(QStringLiteral("ThrottledWindow.Status"), QStringLiteral("status %1").arg(i));
        windowUi.setProgress(QStringLiteral("ThrottledWindow.OwnBar"), i, n);
        if (i % 25) continue;
        // A turn of the event loop, as the work lets pending events through.
        std::vector<bool> given;
        for (Watch& w : watches) {
            given.push_back(w.value() != w.lastPainted);
            w.paintedNow = false;
            ASSERT_TRUE(w.control->updatesEnabled()) << w.control->objectName().toStdString() << " at value " << i;
        }
        QApplication::processEvents();
        ++turns;
        for (size_t k = 0; k < watches.size(); ++k) {
            const Watch& w = watches[k];
            ASSERT_TRUE(w.control->updatesEnabled()) << w.control->objectName().toStdString() << " at value " << i;
            if (!given[k]) continue;
            ASSERT_TRUE(w.paintedNow) << w.control->objectName().toStdString() << " unpainted across the turn at value "
                                      << i;
            ++drawnAtTurns;
        }
    }
    EXPECT_EQ(turns, n / 25);
    EXPECT_GT(drawnAtTurns, 0);
    // The press ends: every control takes its last value at once.
    PressEnded();
    QApplication::processEvents();
    EXPECT_EQ(t.bar->value(), n);
    EXPECT_EQ(t.box->text(), QString::number(n));
    EXPECT_EQ(t.status->toPlainText(), QStringLiteral("status %1").arg(n));
    EXPECT_EQ(t.own->value(), n);
    for (const Watch& w : watches) EXPECT_EQ(w.lastPainted, w.value()) << w.control->objectName().toStdString();
}

// Values given faster than the interval, most of them kept back, and then
// no event turn (the work goes on, its press has not ended): each way the
// work can end them shows every control's last value and paints it at once.
TEST(RepaintThrottle, KeptValuesArePaintedWhenALoopEndsOrNoTurnComesForAnInterval) {
    const int n = 200;
    auto give = [](int from, int to) {
        for (int i = from; i <= to; ++i) {
            Ui().setProgress(QStringLiteral("ThrottledWindow.Bar"), i, n);
            Ui().setText(QStringLiteral("ThrottledWindow.Box"), QString::number(i));
            Ui().setText(QStringLiteral("ThrottledWindow.Status"), QString::number(i));
        }
    };
    auto noTurnForAnInterval = [] { QThread::msleep(kRepaintIntervalMs + 10); };
    const struct {
        const char* how;
        std::function<void()> end;  // gives the values 1 … n and ends them
    } ways[] = {
        {"the loop ends",
         [&] {
             give(1, n);
             Ui().loopEnded();
         }},
        // The work asks for a turn, the port lets it go (too soon after the last).
        {"a turn let go after an interval",
         [&] {
             give(1, n);
             noTurnForAnInterval();
             Ui().processEvents();
         }},
        // A loop that never turns the event loop gives one more value.
        {"a value given after an interval",
         [&] {
             give(1, n);
             noTurnForAnInterval();
             Ui().setProgress(QStringLiteral("ThrottledWindow.Bar"), n, n);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ThrottledWindow t;
        PaintLog barLog([&] { return QString::number(t.bar->value()); });
        PaintLog boxLog([&] { return t.box->text(); });
        PaintLog statusLog([&] { return t.status->toPlainText(); });
        t.bar->installEventFilter(&barLog);
        t.box->installEventFilter(&boxLog);
        t.status->viewport()->installEventFilter(&statusLog);
        Ui().setEventTurnInterval(0);
        Ui().processEvents();  // a turn: the next ones asked for are let go
        Ui().setEventTurnInterval(60 * 60 * 1000);
        way.end();
        // Shown, and painted last with it.
        const std::string last = std::to_string(n);
        EXPECT_EQ(t.bar->value(), n);
        EXPECT_EQ(t.box->text().toStdString(), last);
        EXPECT_EQ(t.status->toPlainText().toStdString(), last);
        for (const PaintLog* log : {&barLog, &boxLog, &statusLog})
            EXPECT_EQ(log->painted.value(log->painted.size() - 1).toStdString(), last);
        Ui().setEventTurnInterval(0);
        settle();
    }
}

// The work asks for an event turn per record; turns within the interval of
// the last one are let go, so a click waits at most the interval.
TEST(EventTurns, TurnsCloserThanTheIntervalAreLetGo) {
    int delivered = 0;
    QObject target;
    Ui().setEventTurnInterval(60 * 60 * 1000);
    Ui().processEvents();  // a turn: the clock starts
    QMetaObject::invokeMethod(
        &target, [&] { ++delivered; }, Qt::QueuedConnection);
    Ui().processEvents();
    EXPECT_EQ(delivered, 0);
    Ui().setEventTurnInterval(0);
    Ui().processEvents();
    EXPECT_EQ(delivered, 1);
}
