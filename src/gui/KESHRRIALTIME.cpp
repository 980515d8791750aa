/*
 * Flash-results window. Its load fetches the flash results into a log the caller passes in, and
 * its one button only closes it.
 */
#include "gui/KESHRRIALTIME.h"

#include "gui/controls.h"
#include "gui/gui_ui.h"
#include "gui/single_instance.h"
#include "prediction/flash_results.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw::gui {
namespace {
// Tracks the one window; QPointer clears itself when that window is deleted.
QPointer<KESHRRIALTIME> theWindow;
}

KESHRRIALTIME::KESHRRIALTIME() {
    setUpWindow(this, "KESHRRIALTIME", QStringLiteral("2024.6.29Z"));
    JVLink1 = jv::createJvLink();
    auto* layout = new QVBoxLayout(this);
    auto* label1 = new QLabel(QString::fromUtf8("速報払戻・単勝･着順取得"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label1);
    auto* command1 = addButton(this, layout, "Command1", "速報払戻単勝着順所得完了");
    resize(320, 100);
    connect(command1, &QPushButton::clicked, this, &QWidget::close);
}

void KESHRRIALTIME::Form_Load(SkipLog& log) { prediction::LoadFlashResults(Ui(), *JVLink1, log); }

// The hook captures the caller's log by reference, so the load writes into the press's own log.
KESHRRIALTIME* KESHRRIALTIME::open(SkipLog& log) {
    return showSingleInstance(theWindow, [&log](KESHRRIALTIME& w) { w.Form_Load(log); });
}

KESHRRIALTIME* KESHRRIALTIME::instance() { return theWindow; }

}  // namespace rw::gui
