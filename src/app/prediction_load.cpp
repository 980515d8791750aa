#include "app/prediction_load.h"

#include "app/race_writers.h"
#include "common/control_names.h"
#include "common/presses.h"
#include "common/run_journal.h"
#include "common/unfinished_runs.h"
#include "prediction/prediction_run.h"

namespace rw::app {

bool LoadPredictionWindow(UiPort& ui, prediction::RunState& state, SkipLog& log) {
    // A write that fails during the run leaves its file as it was before; a
    // run killed on its way is known at the next start.
    RunJournal journal(RunRecordPath(), QString::fromUtf8(kPredictionTask), &log);
    return prediction::RunPrediction(ui, state, InstallRaceWriters(), log);
}

bool PredictionButton(UiPort& ui, const std::function<void()>& openWindow) {
    PressGuard press(ui, Press::Prediction);
    if (!press.acquired()) return false;
    ui.setText(ctl::MenuText5, QStringLiteral("予想･結果を開始しました。しばらくお待ちください。。数分かかります。"));
    ui.processEvents();
    press.handOver();  // the window's load runs under this press
    openWindow();
    press.sayEnded(ui, QStringLiteral("予想･結果終了"));
    return true;
}

}  // namespace rw::app
