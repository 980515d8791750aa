/*
 * Flash window, single instance, with its own JV-Link object. Its first button fetches flash odds
 * into a log it reports itself. Its second hands the flash-results run a callback that opens the
 * flash-results window with the log that run supplies.
 */
#include "gui/KESP2RIALTIME.h"

#include "common/task_names.h"
#include "gui/KESHRRIALTIME.h"
#include "gui/controls.h"
#include "gui/gui_ui.h"
#include "gui/single_instance.h"
#include "jvdata/flash_odds.h"
#include "prediction/flash_results.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw::gui {
namespace {
QPointer<KESP2RIALTIME> theWindow;
}

KESP2RIALTIME::KESP2RIALTIME() {
    setUpWindow(this, "KESP2RIALTIME", title());
    JVLink1 = jv::createJvLink();
    auto* layout = new QVBoxLayout(this);
    auto* command1 = addButton(this, layout, "Command1", "Ⅱ　速報オッズ情報");
    auto* command2 = addButton(this, layout, "Command2", "Ⅲ　速報着順等情報");
    auto* command3 = addButton(this, layout, "Command3", "設定ODDS");
    addStatusBox(this, layout, "Text1");
    resize(360, 180);
    onPress(command1, this, &KESP2RIALTIME::Command1_Click);
    onPress(command2, this, &KESP2RIALTIME::Command2_Click);
    onPress(command3, this, [this] { ShowJvLinkSettings(*JVLink1); });
}

// Opened with no load hook: the window does no work until one of its buttons is pressed.
KESP2RIALTIME* KESP2RIALTIME::open() { return showSingleInstance(theWindow); }
KESP2RIALTIME* KESP2RIALTIME::instance() { return theWindow; }
QString KESP2RIALTIME::title() { return QString::fromUtf8("速報 Ver.2024.7.8"); }

void KESP2RIALTIME::Command1_Click() {
    SkipLog log(kFlashOddsTask);
    jv::FetchFlashOdds(Ui(), *JVLink1, log);
    log.report(Ui());
}

void KESP2RIALTIME::Command2_Click() {
    // RunFlashResults supplies the log the callback receives; this window neither makes nor
    // reports it.
    prediction::RunFlashResults(Ui(), [](SkipLog& log) { KESHRRIALTIME::open(log); });
}

}  // namespace rw::gui
