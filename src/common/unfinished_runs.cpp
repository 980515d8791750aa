#include "common/unfinished_runs.h"

#include "common/kestrav_path.h"
#include "common/run_journal.h"

namespace rw {

QString RunRecordPath() { return GetAppPath() + QString::fromUtf16(kRunJournalFile); }

QString UnfinishedRunText(const QString& task) {
    return QString::fromUtf8(
               "前回の「%1」は最後まで終わっていません（途中で止まりました）。"
               "途中までしか書かれていないファイルがあります。「%1」をもう一度押して下さい。")
        .arg(task);
}

void SayUnfinishedRunsAtStart(UiPort& ui) {
    for (const QString& task : ClearUnfinishedRuns(RunRecordPath())) ui.messageBox(UnfinishedRunText(task));
}

void SayUnfinishedRuns(UiPort& ui, const char* pressedTask) {
    const QString pressed = QString::fromUtf8(pressedTask);
    for (const QString& task : UnfinishedRuns(RunRecordPath()))
        if (task != pressed) ui.messageBox(UnfinishedRunText(task));
}

}  // namespace rw
