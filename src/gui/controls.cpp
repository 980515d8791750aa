#include "gui/controls.h"

#include "gui/controls/fonts.h"
#include "gui/gui_ui.h"
#include "gui/repaint_throttle.h"

#include <QTextDocument>
#include <cmath>

namespace rw::gui {

void PressEnded() { Ui().repaints().flush(); }

void onPress(QAbstractButton* button, QObject* context, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, context, [handler = std::move(handler)] {
        handler();
        PressEnded();
    });
}

QPushButton* addButton(QWidget* window, QLayout* layout, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), window);
    b->setObjectName(QLatin1String(name));
    if (layout) layout->addWidget(b);
    return b;
}

int StatusBoxSpare() {
    // The document's margins above and below the text, and the box's own
    // rule for what shows: a margin and one pixel more.
    return 3 * kStatusBoxMargin + 1;
}

QPlainTextEdit* addStatusBox(QWidget* window, QLayout* layout, const char* name, int lines) {
    auto* box = new QPlainTextEdit(QString::fromUtf8(name), window);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFont(BoxFont());
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A text longer than the box can still be scrolled to.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setTabChangesFocus(true);
    box->document()->setDocumentMargin(kStatusBoxMargin);
    // As tall as `lines` lines laid out (a line is a little taller than the
    // font's whole-pixel line spacing says) need to show without scrolling.
    const QString tallest = QStringList(lines, QStringLiteral("国")).join(QLatin1Char('\n'));
    const int text = box->fontMetrics().boundingRect(QRect(0, 0, 1000, 1 << 20), 0, tallest).height();
    box->setFixedHeight(text + StatusBoxSpare() + 2 * box->frameWidth());
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (layout) layout->addWidget(box);
    return box;
}

void setUpWindow(QWidget* window, const char* name, const QString& caption) {
    window->setObjectName(QLatin1String(name));
    window->setWindowTitle(caption);
    Ui().registerWindow(window);
}

void ShowJvLinkSettings(jv::JvLink& JVLink1) {
    if (JVLink1.JVSetUIProperties() == -1)
        Ui().messageBox(QString::fromUtf8("エラーのためJV-Linkの設定に失敗しました。"));
}

}  // namespace rw::gui
