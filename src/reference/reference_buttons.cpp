#include "reference/reference_buttons.h"

#include "common/presses.h"

namespace rw::reference {

// Refused while ⑥ writes the day files the load reads; a ⑥ killed on its way
// left them half-written: said (by the guard) before they are shown.

void PastResultsButton(UiPort& ui, const std::function<void(SkipLog&)>& showWindow) {
    RunWindowPress(ui, Press::PastResults, "過去の予想成績を開始しました。しばらくお待ちください。。。。。。。",
                   "過去の予想成績終了", nullptr, showWindow);
}

void HitListButton(UiPort& ui, const std::function<void(SkipLog&)>& showWindow) {
    RunWindowPress(ui, Press::HitList, "過去の的中リストを開始しました。しばらくお待ちください。。。。。。。",
                   "過去の的中リスト終了", nullptr, showWindow);
}

}  // namespace rw::reference
