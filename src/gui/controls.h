#pragma once
// Building the windows: controls named as the system names them, placed in a
// layout; and the JV-Link settings press several windows share.
#include "jvdata/jvlink.h"

#include <QAbstractButton>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace rw::gui {

// The end of a press: every status control shows its last value now, so a
// step's end message is never left waiting behind the repaint throttle.
void PressEnded();

// A press of `button` runs `handler`, then PressEnded.
void onPress(QAbstractButton* button, QObject* context, std::function<void()> handler);
template <class W>
void onPress(QAbstractButton* button, W* window, void (W::*handler)()) {
    onPress(button, window, [window, handler] { (window->*handler)(); });
}

// A button named `name` with its caption (UTF-8), added to `layout`.
QPushButton* addButton(QWidget* window, QLayout* layout, const char* name, const char* caption);
// A status box named `name` (initially its own name), into which the system
// writes its start, progress and end messages: read-only, in BoxFont, its
// text wrapped over `lines` lines, as tall as they are, so that a message
// reads whole without the window moving anything when it changes.
QPlainTextEdit* addStatusBox(QWidget* window, QLayout* layout, const char* name, int lines = 2);
// A status box's document margin, and the pixels of its viewport's height
// that do not hold text.
inline constexpr int kStatusBoxMargin = 2;
int StatusBoxSpare();

// Names the window, gives it its caption and registers it with the screen
// port, so that core code reaches its controls.
void setUpWindow(QWidget* window, const char* name, const QString& caption);

// A press of a settings button: JV-Link's own settings dialog; only a
// failure is reported.
void ShowJvLinkSettings(jv::JvLink& JVLink1);

}  // namespace rw::gui
