/*
 * The program's one screen port. Ui() hands out a single GuiUi. Windows register with it, and an
 * address "WINDOW.CONTROL" is looked up among the registered windows, newest first, and then among
 * Qt's top-level widgets. Message boxes are either printed or shown modally. processEvents spaces
 * out event-loop turns and tells the repaint throttle about each turn it takes or skips.
 * EndProgram runs the optional handler, then exits without unwinding.
 */
#include "gui/gui_ui.h"

#include "app/folder_lock.h"
#include "gui/KESF2THISWEEKNZ.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace rw::gui {

GuiUi& Ui() {
    // A function-local static, built on the first call. Its throttle may be built before any event
    // loop exists.
    static GuiUi ui;
    return ui;
}

namespace {
// A function-local static, so the handler exists whenever SetEndProgramHandler or EndProgram is
// first reached, whatever the static initialisation order.
std::function<void()>& endHandler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void SetEndProgramHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

void EndProgram() {
    if (endHandler()) endHandler()();
    // At once: no window, no running task gets to do anything more. Files
    // are written unbuffered, so nothing written so far is lost.
    std::fflush(nullptr);
    app::ReleaseFolderLock();  // the next program need not take it over
    // _Exit runs no destructors and no atexit handlers, so the flush and the lock release above
    // must come first.
    std::_Exit(0);
}

void GuiUi::registerWindow(QWidget* window) {
    // Null pointers of destroyed windows are dropped here. The new window goes last, so the
    // reverse scan in findWindow meets it first.
    windows_.removeAll(QPointer<QWidget>());
    windows_.append(window);
}

QWidget* GuiUi::findWindow(const QString& name) const {
    for (auto it = windows_.crbegin(); it != windows_.crend(); ++it)
        if (*it && (*it)->objectName() == name) return *it;
    // Unregistered windows are still found, but among several of one name any one may win.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

QWidget* GuiUi::findControl(const QString& control) const {
    // Only the first dot splits: "Main.Text1" gives window "Main" and child "Text1", and "A.B.C"
    // gives child "B.C". An address with no dot returns the window itself.
    const qsizetype dot = control.indexOf(QLatin1Char('.'));
    QWidget* win = findWindow(dot < 0 ? control : control.left(dot));
    if (!win || dot < 0) return win;
    return win->findChild<QWidget*>(control.mid(dot + 1));
}

void GuiUi::messageBox(const QString& text) {
    if (autoAnswer) {
        std::printf("MsgBox: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void GuiUi::processEvents() {
    // For example, with the 5 ms interval and a turn 3 ms ago, the turn is skipped and only the
    // throttle's catch-up runs. Before the first turn (timer invalid), or with an interval of 0 or
    // less, the turn always runs.
    if (turnIntervalMs_ > 0 && lastTurn_.isValid() && !lastTurn_.hasExpired(turnIntervalMs_))
        return repaints_.turnLetGo();
    // Due values are shown before the turn so that this turn paints them. The timer restarts after
    // the turn, so the interval is counted from its end.
    repaints_.turnBegins();
    QCoreApplication::processEvents();
    lastTurn_.start();
}

void GuiUi::runModal(TimedDialog& dialog, const QString& owner) {
    KESF2THISWEEKNZ window(dialog, findWindow(owner));
    window.exec();
}

}  // namespace rw::gui
