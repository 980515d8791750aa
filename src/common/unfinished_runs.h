#pragma once
// The runs that keep a record of themselves: the journalled ones
// (common/run_journal.h, RunJournal: the prediction run ⑥ and the two
// reference loads that rebuild lists) and every other press of the presses'
// table while it runs (common/presses.h). A run killed on its way leaves its
// record; the start of the program and the next press that reads what it
// writes say so, so that nobody reads a half-written week without a word.
#include "common/presses.h"
#include "common/task_names.h"
#include "common/ui_port.h"

#include <QString>

namespace rw {

// The application folder's record of the journalled runs.
QString RunRecordPath();

// "前回の「⑥ 予想・結果」は最後まで終わっていません。…⑥ をもう一度押して
// 下さい。": the run did not finish, press its button again (PressAgainText).
QString UnfinishedRunText(const QString& task);

// "途中で止まった処理の記録 RUNJOURNAL.txt を読めません（reason）。…": no
// unfinished run can be told, what to do.
QString UnreadableRunRecordText(const QString& reason);

// At the start of the program: the leftovers of the unfinished runs are
// cleared and each is said in a box; a record that cannot be read is said
// instead, and left as it is.
void SayUnfinishedRunsAtStart(UiPort& ui);
// At a press of the table that reads files: the unfinished run of every
// other press whose files it reads is said in a box (its own is what
// pressing it again mends), or a record that cannot be read; nothing is
// touched. Said before the press notes itself, which would replace a
// record it can no longer read.
void SayUnfinishedRunsRead(UiPort& ui, Press pressed);

}  // namespace rw
