/*
 * Single-instance window that downloads the week's odds and trifecta odds through its own JV-Link
 * object. open() goes through showSingleInstance with Form_Load as its hook, which keeps the
 * application path in AppPath. Both download buttons write into the same Download state.
 */
#include "gui/KESFOTHISWEEKNZ.h"

#include "common/kestrav_path.h"
#include "common/task_names.h"
#include "gui/controls.h"
#include "gui/gui_ui.h"
#include "gui/single_instance.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw::gui {
namespace {
// A guarded pointer that becomes null when the window is destroyed, so instance() then returns
// null.
QPointer<KESFOTHISWEEKNZ> theWindow;
}

KESFOTHISWEEKNZ::KESFOTHISWEEKNZ() {
    setUpWindow(this, "KESFOTHISWEEKNZ", title());
    JVLink1 = jv::createJvLink();
    auto* layout = new QVBoxLayout(this);
    auto* command1 = addButton(this, layout, "Command1", "設定ＯＤＤＳ");
    auto* command2 = addButton(this, layout, "Command2", "今週のオッズ");
    auto* command3 = addButton(this, layout, "Command3", "今週の3連単");
    addStatusBox(this, layout, "Text1");
    resize(360, 180);
    onPress(command1, this, [this] { ShowJvLinkSettings(*JVLink1); });
    onPress(command2, this, &KESFOTHISWEEKNZ::Command2_Click);
    onPress(command3, this, &KESFOTHISWEEKNZ::Command3_Click);
}

void KESFOTHISWEEKNZ::Form_Load() { AppPath = GetAppPath(); }

KESFOTHISWEEKNZ* KESFOTHISWEEKNZ::open() {
    return showSingleInstance(theWindow, [](KESFOTHISWEEKNZ& w) { w.Form_Load(); });
}

KESFOTHISWEEKNZ* KESFOTHISWEEKNZ::instance() { return theWindow; }
QString KESFOTHISWEEKNZ::title() { return QString::fromUtf8("今週のオッズ Ver.2024.6.29Z"); }

// Each download gets its own log, reported only after the download call has returned.
void KESFOTHISWEEKNZ::Command2_Click() {
    SkipLog log(kOddsDownloadTask);
    jv::DownloadWeekOdds(Ui(), *JVLink1, Download, log);
    log.report(Ui());
}

void KESFOTHISWEEKNZ::Command3_Click() {
    SkipLog log(kTrifectaOddsDownloadTask);
    jv::DownloadWeekTrifectaOdds(Ui(), *JVLink1, Download, log);
    log.report(Ui());
}

}  // namespace rw::gui
