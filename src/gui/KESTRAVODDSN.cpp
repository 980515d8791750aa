/*
 * Odds-table window. Opened with a press's log, its load builds the odds tables into that log from
 * the source OddsSourceFlag chooses and keeps how many it wrote; its one button closes it.
 */
#include "gui/KESTRAVODDSN.h"

#include "common/kestrav_path.h"
#include "gui/controls.h"
#include "gui/gui_ui.h"
#include "gui/single_instance.h"
#include "jvdata/odds_tables.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rw::gui {
namespace {
QPointer<KESTRAVODDSN> theWindow;
}

KESTRAVODDSN::KESTRAVODDSN() {
    setUpWindow(this, "KESTRAVODDSN", title());
    auto* layout = new QVBoxLayout(this);
    auto* command1 = addButton(this, layout, "Command1", "オッズセット終了");
    resize(260, 80);
    connect(command1, &QPushButton::clicked, this, &QWidget::close);
}

void KESTRAVODDSN::Form_Load(SkipLog& log) {
    AppPath = GetAppPath();
    // The count of tables written is kept in TablesWritten, readable through instance().
    TablesWritten = jv::BuildOddsTables(jv::ProgramOddsGrids(), OddsSourceFlag, log);
}

KESTRAVODDSN* KESTRAVODDSN::open(SkipLog& log) {
    return showSingleInstance(theWindow, [&log](KESTRAVODDSN& w) { w.Form_Load(log); });
}

KESTRAVODDSN* KESTRAVODDSN::instance() { return theWindow; }
QString KESTRAVODDSN::title() { return QString::fromUtf8("オッズセット"); }

}  // namespace rw::gui
