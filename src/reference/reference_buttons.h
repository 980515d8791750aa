#pragma once
// KESF1THISWEEKNZ: its buttons "過去予想成績" and "万馬券リスト" around the
// opening of KakoSeisekiZ and TekichuListZ: the press's guard
// (common/presses.h: refused while a press that shares its files runs; a box
// for each unfinished run of a press whose files it reads), a start text in
// Text6, one turn of events, the window shown (its load runs inside, into
// the press's log), the log's report, an end text.
#include "common/skip.h"
#include "common/ui_port.h"

#include <functional>

namespace rw::reference {

void PastResultsButton(UiPort& ui, const std::function<void(SkipLog&)>& showWindow);
void HitListButton(UiPort& ui, const std::function<void(SkipLog&)>& showWindow);

}  // namespace rw::reference
