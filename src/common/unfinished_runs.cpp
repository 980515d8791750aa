/*
 * Turns the run record in the application folder into message boxes. At start-up, every unfinished
 * run it lists is cleared and told. At a press that reads files, only the unfinished runs of other
 * presses are told, and only where their written file groups overlap the press's read groups. Both
 * paths first check whether the record can be read; if it cannot, they show one box about that and
 * stop.
 */
#include "common/unfinished_runs.h"

#include "common/kestrav_path.h"
#include "common/run_journal.h"

namespace rw {

QString RunRecordPath() { return GetAppPath() + QString::fromUtf16(kRunJournalFile); }

QString UnfinishedRunText(const QString& task) {
    // A task the table does not know (a record of another build) by its name.
    const PressEntry* e = EntryOfTask(task);
    // A task missing from the table still gets a press-again line, built from its own name.
    const QString again = e ? PressAgainText(*e) : QString::fromUtf8("「%1」をもう一度押して下さい").arg(task);
    return QString::fromUtf8(
               "前回の「%1」は最後まで終わっていません（途中で止まりました）。"
               "途中までしか書かれていないファイルがあります。%2。")
        .arg(task, again);
}

QString UnreadableRunRecordText(const QString& reason) {
    return QString::fromUtf8(
               "途中で止まった処理の記録 %1 を読めません（%2）。前回の処理が途中で止まっていても、それを知らせられません。"
               "最後まで終わったか分からない処理は、もう一度押して下さい。")
        .arg(QString::fromUtf16(kRunJournalFile), reason);
}

void SayUnfinishedRunsAtStart(UiPort& ui) {
    const QString unreadable = RunRecordUnreadable(RunRecordPath());
    if (!unreadable.isEmpty()) return ui.messageBox(UnreadableRunRecordText(unreadable));
    for (const QString& task : ClearUnfinishedRuns(RunRecordPath())) ui.messageBox(UnfinishedRunText(task));
}

void SayUnfinishedRunsRead(UiPort& ui, Press pressed) {
    const FileGroups reads = EntryOf(pressed).reads;
    if (reads == 0) return;
    const QString unreadable = RunRecordUnreadable(RunRecordPath());
    if (!unreadable.isEmpty()) return ui.messageBox(UnreadableRunRecordText(unreadable));
    for (const QString& task : UnfinishedRuns(RunRecordPath())) {
        const PressEntry* e = EntryOfTask(task);
        // The press's own unfinished run is skipped. Groups overlap when the bitwise AND is
        // nonzero: writes 6 and reads 4 give 4, so the run is told, while writes 2 and reads 4
        // give 0 and it is not.
        if (e && e->press != pressed && (e->writes & reads)) ui.messageBox(UnfinishedRunText(task));
    }
}

}  // namespace rw
