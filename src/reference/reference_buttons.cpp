#include "reference/reference_buttons.h"

#include "common/control_names.h"
#include "common/presses.h"

namespace rw::reference {
namespace {

void around(UiPort& ui, Press pressed, const char* start, const char* end,
            const std::function<void(SkipLog&)>& showWindow) {
    // Refused while ⑥ writes the day files the load reads; a ⑥ killed on its
    // way left them half-written: said (by the guard) before they are shown.
    // The load writes to the press's log, which also says a run record that
    // cannot be written.
    SkipLog log(EntryOf(pressed).task);
    PressGuard press(ui, pressed, &log);
    if (!press.acquired()) return;
    const QString box = ctl::MenuText6;
    ui.setText(box, QString::fromUtf8(start));
    ui.processEvents();
    showWindow(log);
    log.report(ui);
    press.sayEnded(ui, QString::fromUtf8(end));
}

}  // namespace

void PastResultsButton(UiPort& ui, const std::function<void(SkipLog&)>& showWindow) {
    around(ui, Press::PastResults, "過去の予想成績を開始しました。しばらくお待ちください。。。。。。。",
           "過去の予想成績終了", showWindow);
}

void HitListButton(UiPort& ui, const std::function<void(SkipLog&)>& showWindow) {
    around(ui, Press::HitList, "過去の的中リストを開始しました。しばらくお待ちください。。。。。。。",
           "過去の的中リスト終了", showWindow);
}

}  // namespace rw::reference
