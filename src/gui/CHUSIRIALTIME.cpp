/*
 * Window for the cancellation processing. open() creates it, runs the load to the end before
 * showing it, and returns it; the window deletes itself when closed.
 */
#include "gui/CHUSIRIALTIME.h"

#include "common/task_names.h"
#include "gui/controls.h"
#include "gui/gui_ui.h"
#include "jvdata/cancellation.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rw::gui {

CHUSIRIALTIME::CHUSIRIALTIME() {
    setUpWindow(this, "CHUSIRIALTIME", QString::fromUtf8("中止処理 Ver.2024.6.29Z"));
    setAttribute(Qt::WA_DeleteOnClose);
    JVLink1 = jv::createJvLink();
    auto* layout = new QVBoxLayout(this);
    addStatusBox(this, layout, "Text1")->clear();
    auto* command1 = addButton(this, layout, "Command1", "触れないで");
    resize(620, 110);
    onPress(command1, this, &CHUSIRIALTIME::Command1_Click);
}

void CHUSIRIALTIME::Form_Load() {
    SkipLog log(kCancellationTask);
    jv::LoadCancellations(Ui(), *JVLink1, log);
    log.report(Ui());
}

void CHUSIRIALTIME::Command1_Click() {
    // The button closes the window only when the cancellation code allows it; otherwise the press
    // does nothing.
    if (jv::CancellationWindowMayClose()) close();
}

CHUSIRIALTIME* CHUSIRIALTIME::open() {
    auto* w = new CHUSIRIALTIME;
    w->Form_Load();
    w->show();
    return w;
}

}  // namespace rw::gui
