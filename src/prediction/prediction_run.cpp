#include "prediction/prediction_run.h"

#include "common/kestrav_path.h"
#include "common/presses.h"
#include "common/record_file.h"
#include "common/run_journal.h"
#include "common/unfinished_runs.h"
#include "jvdata/layouts.h"
#include "jvdata/store_files.h"
#include "prediction/race_list.h"
#include "prediction/race_loop.h"
#include "prediction/run_work.h"
#include "prediction/runner_files.h"

#include <optional>

namespace rw::prediction {

bool RunPrediction(UiPort& ui, RunState& s, const RaceWriterSlots& writers, SkipLog& log, Journalled journalled) {
    // The run rewrites the week's runner, sort and bet files and lets events
    // run once per race: it holds ⑥'s guard, the one its button handed over
    // or its own, and only then begins its journal.
    PressGuard press(ui, Press::Prediction, &log, PressGuard::TakeOver::Yes);
    if (!press.acquired()) return false;
    std::optional<RunJournal> journal;
    if (journalled == Journalled::Yes) journal.emplace(RunRecordPath(), QString::fromUtf8(kPredictionTask), &log);

    AppPath = GetAppPath();
    s.LastDayKeyLup.clear();
    s.LastDayKeyMmk.clear();
    s.LastDayKeyTwi.clear();
    s.RaceIndex = 0;
    RunWork work;

    log.step("コード表の読み込み", [&] { LoadCodeTable(s.CodeTable); });
    log.step("予想か結果かの判定", [&] { DecideResultsMode(s); });
    EmptyWeekListFiles(log);
    BuildRaceList(s, work, log);
    CreateRunnerRecords(s, work, log);
    LoadRaceTable(s, work);
    FillRunnerRecords(s, work, log);
    if (work.payoffs.isEmpty())
        log.step(kReadingPayoffs,
                 [&] { work.payoffs = RecordFile::readAll(AppFile(jv::kHrWeekFile), jv::kHR.imageLength); });
    EmptyScoreFiles(s, work, log);
    RunRaceLoop(ui, s, work, writers, log);
    return true;
}

}  // namespace rw::prediction
