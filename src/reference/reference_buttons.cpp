#include "reference/reference_buttons.h"

#include "common/control_names.h"
#include "common/unfinished_runs.h"
#include "reference/past_days.h"

namespace rw::reference {
namespace {

void around(UiPort& ui, const char* task, const char* start, const char* end, const std::function<void()>& showWindow) {
    // A prediction run killed on its way left the files this window reads
    // half-written: said before they are shown.
    SayUnfinishedRuns(ui, task);
    const QString box = ctl::MenuText6;
    ui.setText(box, QString::fromUtf8(start));
    ui.processEvents();
    showWindow();
    ui.setText(box, QString::fromUtf8(end));
}

}  // namespace

void PastResultsButton(UiPort& ui, const std::function<void()>& showWindow) {
    around(ui, kPastResultsTask, "過去の予想成績を開始しました。しばらくお待ちください。。。。。。。",
           "過去の予想成績終了", showWindow);
}

void HitListButton(UiPort& ui, const std::function<void()>& showWindow) {
    around(ui, kHitListTask, "過去の的中リストを開始しました。しばらくお待ちください。。。。。。。",
           "過去の的中リスト終了", showWindow);
}

}  // namespace rw::reference
