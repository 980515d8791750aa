// The status controls while the road runs, on the typical sample week
// pressed along the road, the presses made again in this process: during ⑤
// (the expanded-records window's two bars and its box) and ⑥ (the menu's
// Text5) every status control is drawn at every turn of the event loop,
// showing what it was given, and when the step has ended each shows its
// last value, also before the step's end message (a loop shows the last
// value it gave when it ends, not when the press does); ⑤'s box shows its
// start message before ⑤ reads a file. A second press of a running step
// (②②, ⑥⑥) is refused, and once the step has ended its box still says so.
#include "common/cp932.h"
#include "common/file_ops.h"
#include "common/kestrav_path.h"
#include "common/presses.h"
#include "gui/KESF1THISWEEKNZ.h"
#include "gui/KESTRAVEXPDTHISWEEKNZ.h"
#include "gui/YOSOKEKKATHISWEEKNZ.h"
#include "gui/controls.h"
#include "gui/gui_ui.h"
#include "jvdata/race_key.h"
#include "jvdata/store_files.h"
#include "jvdata/structure.h"
#include "prediction/code_table.h"
#include "support/road_week.h"
#include "support/window_press.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace rw;
using namespace rw::gui;

namespace {

// Watches status controls across the turns of the event loop. At the start
// of every turn each control must be drawable (updates enabled), and a
// control whose value differed from what it last painted at the start of
// the turn before must have been painted during that turn: no status
// control stays unpainted across a turn. A control that has painted what
// it was given must also be on the screen: the screen's pixels where it
// stands are those of the control drawn now (a picture of the control alone
// could draw what the screen does not show).
class TurnWatch : public QObject {
public:
    TurnWatch() {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] { turn(); });
    }

    void watch(QWidget* control) {
        Watched w;
        w.control = control;
        w.painted = control;
        if (auto* box = qobject_cast<QPlainTextEdit*>(control)) w.painted = box->viewport();
        w.painted->installEventFilter(this);
        w.lastPainted = valueOf(control);
        watched_.push_back(w);
    }

    // What the control shows when it paints now.
    static QString valueOf(const QWidget* control) {
        if (auto* bar = qobject_cast<const QProgressBar*>(control)) return QString::number(bar->value());
        if (auto* box = qobject_cast<const QPlainTextEdit*>(control)) return box->toPlainText();
        if (auto* line = qobject_cast<const QLineEdit*>(control)) return line->text();
        return {};
    }

    // The screen's pixels where the control stands against the control
    // drawn now.
    static bool onScreen(QWidget* control) {
        const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
        const QImage shown = control->screen()->grabWindow(0, at.x(), at.y(), at.width(), at.height()).toImage();
        const QImage drawn = control->grab().toImage();
        return shown.convertToFormat(QImage::Format_RGB32) == drawn.convertToFormat(QImage::Format_RGB32);
    }

    QString lastPainted(const QWidget* control) const {
        for (const Watched& w : watched_)
            if (w.control == control) return w.lastPainted;
        return QStringLiteral("<not watched>");
    }
    // Every value a control was painted with, in order, repeats dropped.
    QStringList paintedValues(const QWidget* control) const {
        for (const Watched& w : watched_)
            if (w.control == control) return w.history;
        return {};
    }

    int turns = 0;
    QStringList faults;
    // Whether the screen is checked (no other window stands over the controls).
    bool screen = true;
    int screenChecks = 0;
    static constexpr int kMaxScreenChecks = 2000;
    // Called at the start of every turn, after the checks (the turn's number).
    std::function<void(int)> onTurn;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        for (Watched& w : watched_)
            if (w.painted == object && w.control) {
                w.lastPainted = valueOf(w.control);
                if (w.history.isEmpty() || w.history.last() != w.lastPainted) w.history << w.lastPainted;
                w.paintedThisTurn = true;
            }
        return false;
    }

private:
    struct Watched {
        QPointer<QWidget> control;
        QObject* painted = nullptr;
        QString lastPainted;
        QStringList history;
        bool dirty = false;
        bool paintedThisTurn = false;
    };

    void turn() {
        ++turns;
        for (Watched& w : watched_) {
            if (!w.control || !w.control->isVisible()) continue;
            const QString name = w.control->window()->objectName() + QLatin1Char('.') + w.control->objectName();
            if (!w.control->updatesEnabled() && faults.size() < 20)
                faults << QStringLiteral("turn %1: %2 does not paint").arg(turns).arg(name);
            if (w.dirty && !w.paintedThisTurn && faults.size() < 20)
                faults << QStringLiteral("turn %1: %2 shows \"%3\" but was given \"%4\" a turn ago")
                              .arg(turns)
                              .arg(name, w.lastPainted, valueOf(w.control));
            w.dirty = valueOf(w.control) != w.lastPainted;
            w.paintedThisTurn = false;
            if (screen && !w.dirty && !w.history.isEmpty() && screenChecks < kMaxScreenChecks) {
                ++screenChecks;
                if (!onScreen(w.control) && faults.size() < 20)
                    faults << QStringLiteral("turn %1: the screen does not show %2 as it paints \"%3\"")
                                  .arg(turns)
                                  .arg(name, w.lastPainted);
            }
        }
        if (onTurn) onTurn(turns);
    }

    std::vector<Watched> watched_;
};

// The menu on the pressed week, as the program starts it. Every event turn
// the work asks for is taken (the test's own main says so), the most a
// status control can be asked to paint.
class StatusEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        week = rwtest::PressedRoadWeek(sample::Scale::Typical, sample::Scenario::Friday);
        ASSERT_EQ(week->road.exitCode, 0) << week->road.err.toStdString();
        SetProgramFolder(week->path());
        AppPath = GetAppPath();
        menu = std::make_unique<KESF1THISWEEKNZ>();
        menu->Form_Load();
        menu->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != menu.get() && !w->parentWidget()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu.reset();
        SetProgramFolder(QString());
        AppPath.clear();
    }

    QWidget* menuBox(const char* name) const { return menu->findChild<QWidget*>(QLatin1String(name)); }
    // ③ pressed: the window of ④ and ⑤, settled, with ⑤'s two bars and box.
    struct Expanded {
        QPointer<QWidget> window;
        QProgressBar* bar3 = nullptr;
        QProgressBar* bar4 = nullptr;
        QPlainTextEdit* text3 = nullptr;
    };
    Expanded openExpanded() {
        rwtest::press(menu.get(), "Command6");
        Expanded e;
        e.window = Ui().findWindow(QStringLiteral("KESTRAVEXPDTHISWEEKNZ"));
        if (e.window.isNull()) return e;
        settle();
        e.bar3 = e.window->findChild<QProgressBar*>(QStringLiteral("ProgressBar3"));
        e.bar4 = e.window->findChild<QProgressBar*>(QStringLiteral("ProgressBar4"));
        e.text3 = e.window->findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
        return e;
    }
    // One more turn after a press, as the program's own loop gives.
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // Presses `control` of `window` once, at the first event turn of a
    // running step (the weekly store busy).
    static void pressOnceWhileBusy(QWidget* window, const char* control, bool& pressed) {
        auto* timer = new QTimer(window);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, window, [=, &pressed] {
            if (pressed || !AnyPressRunning()) return;
            pressed = true;
            timer->stop();
            rwtest::press(window, control);
        });
        timer->start();
    }

    // When RACEWEEK_SCREEN_SHOTS names a folder, the whole screen is saved
    // there as `name` (a look at what the user sees during a step).
    static void screenShot(QWidget* anyWindow, const char* name) {
        const QString folder = qEnvironmentVariable("RACEWEEK_SCREEN_SHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        anyWindow->screen()->grabWindow(0).save(folder + QLatin1Char('/') + QLatin1String(name), "PNG");
    }

    std::unique_ptr<rwtest::RoadWeek> week;
    std::unique_ptr<KESF1THISWEEKNZ> menu;
};

TEST_F(StatusEndToEnd, EveryStatusControlIsDrawnAtEveryTurnOfFiveAndSixAndShowsItsLastValue) {
    // ③ then ⑤: the window's bars and box.
    const auto [expanded, bar3, bar4, text3] = openExpanded();
    ASSERT_TRUE(expanded && bar3 && bar4 && text3);
    {
        TurnWatch watch;
        for (QWidget* w : {static_cast<QWidget*>(bar3), static_cast<QWidget*>(bar4), static_cast<QWidget*>(text3)})
            watch.watch(w);
        bool shot = false;
        watch.onTurn = [&](int) {
            // Halfway through the horses, in the pass over one of them.
            if (!shot && bar3->value() >= 20 && bar3->value() <= 90 && bar4->value() > 0 && bar4->value() < 100)
                shot = true, screenShot(expanded, "five-bars-during-the-pass.png");
        };
        rwtest::press(expanded, "Command1");
        const int turnsDuring = watch.turns;
        settle();
        EXPECT_GT(turnsDuring, 100) << "⑤ turns the event loop once per horse";
        EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(watch.lastPainted(text3), QString::fromUtf8("計算終了"));
        EXPECT_EQ(watch.lastPainted(bar3), QStringLiteral("100"));
        EXPECT_EQ(watch.lastPainted(bar4), QStringLiteral("100"));
        // The bars moved on the screen, not only at the end.
        EXPECT_GE(watch.paintedValues(bar3).size(), 3);
        EXPECT_GT(watch.screenChecks, 0);
    }
    rwtest::closeWindow(expanded);

    // ⑥: the menu's Text5, race by race.
    QWidget* text5 = menuBox("Text5");
    TurnWatch watch;
    watch.watch(text5);
    int races = 0;
    watch.onTurn = [&](int) {
        if (TurnWatch::valueOf(text5).endsWith(QStringLiteral("R予想中")) && ++races == 20)
            screenShot(menu.get(), "menu-during-six.png");
    };
    rwtest::press(menu.get(), "Command8");
    watch.screen = false;  // the prediction window now stands over the menu
    settle();
    EXPECT_GT(watch.turns, 20) << "⑥ turns the event loop once per race";
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(watch.lastPainted(text5), QStringLiteral("予想･結果終了"));
    const QStringList shown = watch.paintedValues(text5);
    EXPECT_GE(shown.filter(QStringLiteral("R予想中")).size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(watch.screenChecks, 0);
    rwtest::closeWindow(Ui().findWindow(QStringLiteral("YOSOKEKKATHISWEEKNZ")));
    settle();
    EXPECT_TRUE(TurnWatch::onScreen(text5)) << "the end message on the screen";
}

// A loop that reports its progress ends with its last value on the screen
// while its step goes on: ⑤'s bars stand at 100 when the window's box takes
// "計算終了".
TEST_F(StatusEndToEnd, FiveEndsItsPassWithBothBarsFullBeforeItsEndMessage) {
    const auto [expanded, bar3, bar4, text3] = openExpanded();
    ASSERT_TRUE(expanded && bar3 && bar4 && text3);
    TurnWatch watch;
    watch.watch(bar3);
    watch.watch(bar4);
    QStringList barsAtEnd;  // each bar's value and what it last painted, when the end message comes
    bool barsOnScreen = false;
    QObject context;
    QObject::connect(text3, &QPlainTextEdit::textChanged, &context, [&] {
        if (!barsAtEnd.isEmpty() || text3->toPlainText() != QString::fromUtf8("計算終了")) return;
        for (QProgressBar* bar : {bar3, bar4}) barsAtEnd << TurnWatch::valueOf(bar) << watch.lastPainted(bar);
        barsOnScreen = TurnWatch::onScreen(bar3) && TurnWatch::onScreen(bar4);
        screenShot(expanded, "five-when-its-box-takes-the-end-message.png");
    });
    rwtest::press(expanded, "Command1");
    settle();
    EXPECT_EQ(barsAtEnd.join(QLatin1Char(' ')).toStdString(), "100 100 100 100")
        << "⑤'s bars (each shown, painted) when its box takes its end message";
    EXPECT_TRUE(barsOnScreen);
    rwtest::closeWindow(expanded);
}

// ⑤ says that it starts before its work reads a file, at its first press
// and at a second one in the same session (the horses' files then stand):
// when it opens the first file its work reads, the dam list, its box shows
// and has painted the start message, and the screen shows it, however soon
// the files follow.
TEST_F(StatusEndToEnd, FiveShowsItsStartMessageBeforeItReadsAFile) {
    const auto [expanded, bar3, bar4, text3] = openExpanded();
    ASSERT_TRUE(expanded && bar3 && bar4 && text3);
    const QString start = QString::fromUtf8("計算を開始しました。標準で約10分かります。。。。。。");
    for (const char* press : {"first", "second"}) {
        SCOPED_TRACE(press);
        TurnWatch watch;
        watch.watch(text3);
        // What the box shows and last painted, and whether the screen shows
        // it, when the dam list is opened to be read.
        const QString damList = AppFile(jv::kDamListFile);
        QStringList atFirstRead;
        struct Hook {
            explicit Hook(std::function<void(const QString&)> look) { SetBeforeReadingHook(std::move(look)); }
            ~Hook() { SetBeforeReadingHook({}); }
        };
        {
            const Hook hook([&](const QString& path) {
                if (atFirstRead.isEmpty() && path == damList)
                    atFirstRead << TurnWatch::valueOf(text3) << watch.lastPainted(text3)
                                << QLatin1String(TurnWatch::onScreen(text3) ? "on the screen" : "not on the screen");
            });
            rwtest::press(expanded, "Command1");
        }
        settle();
        EXPECT_EQ(atFirstRead.join(QLatin1Char('\n')).toStdString(),
                  (QStringList{start, start, QStringLiteral("on the screen")}.join(QLatin1Char('\n')).toStdString()));
        EXPECT_EQ(watch.lastPainted(text3), QString::fromUtf8("計算終了"));
    }
    rwtest::closeWindow(expanded);
}

// Likewise ⑥: the menu's Text5 names the week's last race when the
// prediction window appears (the run is over, the press is not) and until it
// takes "予想･結果終了".
TEST_F(StatusEndToEnd, SixEndsItsRaceLoopOnTheLastRaceBeforeItsEndMessage) {
    auto* text5 = menu->findChild<QPlainTextEdit*>(QStringLiteral("Text5"));
    TurnWatch watch;
    watch.watch(text5);
    QString shownAtWindow, paintedAtWindow;
    bool onScreenAtWindow = false;
    class WindowShown : public QObject {
    public:
        std::function<void()> shown;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && o->objectName() == QLatin1String("YOSOKEKKATHISWEEKNZ") && shown)
                std::exchange(shown, nullptr)();
            return false;
        }
    } windowShown;
    windowShown.shown = [&] {
        shownAtWindow = TurnWatch::valueOf(text5);
        paintedAtWindow = watch.lastPainted(text5);
        onScreenAtWindow = TurnWatch::onScreen(text5);
        screenShot(menu.get(), "menu-when-six-has-run.png");
    };
    qApp->installEventFilter(&windowShown);
    // Every value Text5 painted, when it takes the end message.
    QStringList paintedAtEnd;
    QObject context;
    QObject::connect(text5, &QPlainTextEdit::textChanged, &context, [&] {
        if (paintedAtEnd.isEmpty() && text5->toPlainText() == QStringLiteral("予想･結果終了"))
            paintedAtEnd = watch.paintedValues(text5);
    });
    rwtest::press(menu.get(), "Command8");
    qApp->removeEventFilter(&windowShown);
    settle();

    const YOSOKEKKATHISWEEKNZ* window = YOSOKEKKATHISWEEKNZ::latest();
    ASSERT_NE(window, nullptr);
    const prediction::RunState& run = window->State;
    ASSERT_GT(run.RaceCount, 1);
    const jv::RaceKey key = jv::RaceKey::ofRaceId(run.RaceIdList.value(run.RaceCount));
    const QString lastRace =
        cp932::decode(key.date() + prediction::CodeName(run.CodeTable, "2001", key.course, 4) + key.raceNo) +
        QStringLiteral("R予想中");
    EXPECT_EQ(shownAtWindow.toStdString(), lastRace.toStdString());
    EXPECT_EQ(paintedAtWindow.toStdString(), lastRace.toStdString());
    EXPECT_TRUE(onScreenAtWindow);
    ASSERT_FALSE(paintedAtEnd.isEmpty()) << "Text5 never took the end message";
    EXPECT_EQ(paintedAtEnd.last().toStdString(), lastRace.toStdString())
        << paintedAtEnd.join(QLatin1Char('\n')).toStdString();
    rwtest::closeWindow(Ui().findWindow(QStringLiteral("YOSOKEKKATHISWEEKNZ")));
}

TEST_F(StatusEndToEnd, ASecondPressOfSixWhileItRunsIsStillSeenRefusedWhenItEnds) {
    QWidget* text5 = menuBox("Text5");
    TurnWatch watch;
    watch.watch(text5);
    bool pressed = false;
    pressOnceWhileBusy(menu.get(), "Command8", pressed);
    rwtest::press(menu.get(), "Command8");
    settle();
    ASSERT_TRUE(pressed);
    const QString ended = QStringLiteral("予想･結果終了（実行中に押された⑥は受け付けませんでした）");
    EXPECT_EQ(TurnWatch::valueOf(text5), ended);
    EXPECT_EQ(watch.lastPainted(text5), ended);
    // One prediction window: the second press opened none.
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += w->objectName() == QLatin1String("YOSOKEKKATHISWEEKNZ");
    EXPECT_EQ(windows, 1);
}

TEST_F(StatusEndToEnd, ASecondPressOfTwoWhileItRunsIsStillSeenRefusedWhenItEnds) {
    QWidget* text4 = menuBox("Text4");
    TurnWatch watch;
    watch.watch(text4);
    bool pressed = false;
    pressOnceWhileBusy(menu.get(), "Command4", pressed);
    rwtest::press(menu.get(), "Command4");
    settle();
    ASSERT_TRUE(pressed);
    const QString text = TurnWatch::valueOf(text4);
    EXPECT_TRUE(text.startsWith(QStringLiteral("構造体処理終了 "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("（実行中に押された②は受け付けませんでした）"))) << text.toStdString();
    EXPECT_EQ(watch.lastPainted(text4), text);
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
