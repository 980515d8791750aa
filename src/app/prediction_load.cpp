/*
 * Runs the prediction window's load with every installed race writer and a journal, and drives the
 * menu's prediction press: it takes the press, shows its start text, hands the press to the
 * window's load, opens the window and then says it ended.
 */
#include "app/prediction_load.h"

#include "app/race_writers.h"
#include "common/control_names.h"
#include "common/presses.h"
#include "prediction/prediction_run.h"

namespace rw::app {

bool LoadPredictionWindow(UiPort& ui, prediction::RunState& state, SkipLog& log) {
    return prediction::RunPrediction(ui, state, InstallRaceWriters(), log, prediction::Journalled::Yes);
}

bool PredictionButton(UiPort& ui, const std::function<void()>& openWindow) {
    PressGuard press(ui, Press::Prediction);
    if (!press.acquired()) return false;
    ui.setText(ctl::MenuText5, QStringLiteral("予想･結果を開始しました。しばらくお待ちください。。数分かかります。"));
    // Lets the start text be painted before the window's load, which takes minutes.
    ui.processEvents();
    press.handOver();  // the window's load runs under this press
    openWindow();
    press.sayEnded(ui, QStringLiteral("予想･結果終了"));
    return true;
}

}  // namespace rw::app
