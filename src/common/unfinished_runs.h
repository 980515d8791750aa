#pragma once
// The runs that keep a record of themselves (common/run_journal.h, RunJournal):
// the prediction run ⑥ and the two reference loads that rebuild lists.
// A run killed on its way leaves its record; the start of the program and
// the press of a button whose window shows what such a run writes say so,
// so that nobody reads a half-written week without a word.
#include "common/ui_port.h"

#include <QString>

namespace rw {

// The journalled tasks, by the names the record keeps and the user reads.
inline constexpr char kPredictionTask[] = "⑥ 予想・結果";
inline constexpr char kPastResultsTask[] = "過去予想成績";
inline constexpr char kHitListTask[] = "万馬券リスト";

// The application folder's record of the journalled runs.
QString RunRecordPath();

// "前回の「⑥ 予想・結果」は最後まで終わっていません。…": the run did not
// finish, press its button again.
QString UnfinishedRunText(const QString& task);

// At the start of the program: the leftovers of the unfinished runs are
// cleared and each is said in a box.
void SayUnfinishedRunsAtStart(UiPort& ui);
// At the press of `pressedTask`'s button: every other unfinished run is said
// in a box; nothing is touched.
void SayUnfinishedRuns(UiPort& ui, const char* pressedTask);

}  // namespace rw
