#pragma once
// YOSOKEKKATHISWEEKNZ: the hand-off of every race to the eleven per-race
// writers. The writers live in reports and publish, above this folder, so
// the run receives them as slots, filled in one place of the application
// (app/race_writers.h); an empty slot does nothing.
//
// A writer is a procedure of the run's state and nothing else: it reads the
// race from the state (RaceIndex, HorseCount, RaceTable, HorseArrays,
// BetLists, CurrentHR, CurrentHorse …), uses CurIndex, CurSubIndex and
// EntryIndex as its own counters and throws (StepFailure) where a statement
// of it fails; that abandons the rest of that writer only.
#include "common/errors.h"
#include "common/skip.h"
#include "jvdata/race_key.h"
#include "prediction/run_state.h"

#include <QByteArrayView>
#include <QStringList>

#include <array>
#include <functional>
#include <string_view>

namespace rw::prediction {

using RaceWriter = std::function<void(RunState&)>;

// The writers in the order they are called for every race.
enum class WriterSlot : int {
    WriteShutsubahyoFile = 0,  // race-card file in SHUTSUBAHYO
    WriteTekichuUpload,        // upload day file in TEKICHU; judging, "tekichu.txt"
    WritePcRaceBlock,          // selection file; selection judging, "tekichuPC.txt"
    WriteTwiRaceBlock,         // labelled day file
    WriteTanfukuCsv,           // rank-1 runner's day sheet in TANFUKU
    WriteTanfuku2Csv,          // rank-2 runner's day sheet in TANFUKU2
    WriteTanshoCsv,            // win bet-import file in TANSHO
    WriteWordPressBlocks,      // WordPress blocks in ravelmont_wp
    WriteSitePage,             // web page in ravelmont_yosou
    WritePrintPage,            // print page in ravelmont_wp
    WriteSokudoDayCsv,         // external-index line in SOKUDO
};
inline constexpr int kRaceWriterCount = 11;

// The writers by slot as the skip log names them, in the user's words (the
// files each writes are named beside, as their failures give them).
inline constexpr std::array<std::string_view, kRaceWriterCount> kRaceWriterNames{
    "出馬表の日ファイル",       "アップロード用の日ファイルと的中表",
    "PC用の日ファイルと的中表", "ツイッター用の日ファイル",
    "単複シート（1位の馬）",    "単複シート（2位の馬）",
    "単勝の投票ファイル",       "ワードプレス用のブロック",
    "予想のウェブページ",       "印刷用のページ",
    "外部指数ファイル"};

// The files the writers write for one race alone (not its day's or its
// date's) beside the run's own (race_files.h), by its RaceID: what a race
// skipped whole keeps as it was.
using RaceWriterFiles = std::function<QStringList(const CodeTable&, QByteArrayView raceId)>;

struct RaceWriterSlots {
    std::array<RaceWriter, kRaceWriterCount> writer;  // by slot, 0-based
    RaceWriterFiles raceFiles;                        // empty: none
    RaceWriter& operator[](WriterSlot s) { return writer[size_t(s)]; }
    const RaceWriter& operator[](WriterSlot s) const { return writer[size_t(s)]; }
};

// Calls the eleven slots in order, each as one skip-and-continue step: a
// writer that throws is recorded in `log` (named with the race as the user
// knows it, prediction/code_table.h RaceWords) and the next one runs. Empty
// slots are passed over.
void CallRaceWriters(RunState& state, const RaceWriterSlots& writers, SkipLog& log);

// The race's key as the writers read it, from the race's last runner record
// (CurrentHorse), which names their day and date files. StepFailure when it
// is not sixteen digits (a horse whose expanded records ⑤ did not write):
// the failure names the record that holds it, and the horse's expanded file,
// never its bytes, which zero or garbled bytes would show as "????".
jv::RaceKey WritersRaceKey(const RunState& state);

// A value of runner h (1-based) as a writer reads it: what `read` gives.
// A failure of the value itself (one with a cause and no file) is given
// back in the shared reader's words, naming where the value came from, the
// runner file's record and the horse's expanded file, and, where the
// record got nothing from that file (its race key is not digits: ⑤ did not
// write the horse), what to do. Any other failure passes as it is.
// FailRunnerValue is called in the handler of `failure`, which it rethrows
// where it has nothing to add.
[[noreturn]] void FailRunnerValue(const RunState& state, int h, const StepFailure& failure);
template <class F>
auto RunnerValue(const RunState& state, int h, F&& read) {
    try {
        return read();
    } catch (const StepFailure& e) {
        FailRunnerValue(state, h, e);
    }
}

}  // namespace rw::prediction
