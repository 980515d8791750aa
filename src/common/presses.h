#pragma once
// The presses that write the application folder, in one table: each with
// its task, its button as the user knows it, its own status box and the
// groups of files it reads and writes. Several of them turn the event loop
// while they work (①'s progress dialog, ②, the cancellation processing, ⑤,
// ⑥, the hit list, and every press once before its work), so a button can
// be pressed while another press runs. A running press holds a PressGuard;
// a press pressed meanwhile is refused, before it changes anything, when it
// writes what a running press reads or writes, or reads what one writes,
// and runs otherwise. Presses that only read (the viewers, the race
// viewer's clicks, the model-weight viewers) are not in the table and stay
// free.
//
// While it runs a press is noted in the run record (common/run_journal.h),
// so that one killed on its way is known at the next start and at the next
// press that reads what it writes (common/unfinished_runs.h).
#include "common/control_names.h"
#include "common/ui_port.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>

namespace rw {

class SkipLog;

// The groups of files the presses share, each named once. A press that
// touches one file of a group reads or writes the group.
using FileGroups = std::uint32_t;
namespace files {
// ① RATHISWEEKN.dat … HRTHISWEEKN.dat (② rewrites SETHISWEEKN.dat without
// the entries announced early).
inline constexpr FileGroups kWeekFiles = 1u << 0;
// ② the NEW and NEWd files, the horse and dam lists, and the run files of
// UMAGOTOTHISWEEKN (the cancellation processing and ④ rewrite them too).
inline constexpr FileGroups kSortedStore = 1u << 1;
// The scratch file TEMPORARY of ② and ⑤.
inline constexpr FileGroups kScratch = 1u << 2;
// RACETHISWEEKN.dat: ⑥'s race list, rewritten by ④ in results mode.
inline constexpr FileGroups kWeekRaceList = 1u << 3;
// The flash files of the race days: RARIALTIME.dat, SERIALTIME.dat,
// HRRIALTIME.dat.
inline constexpr FileGroups kFlashDays = 1u << 4;
// ⑤ the two weekly extracts of OPTION1N and the horse files of
// UMAGOTOEXTHISWEEKN.
inline constexpr FileGroups kExtracts = 1u << 5;
// The week's odds O2, O4, O5THISWEEKN.dat (今週のオッズ) and O6THISWEEKN.dat
// (今週の3連単), one group: the two downloads also share the odds window's
// JV-Link and its download state, so neither runs inside the other.
inline constexpr FileGroups kWeekOdds = 1u << 6;
// The flash odds O2, O4, O5, O6RIALTIME.dat: Ⅱ writes them, Ⅳ reads them.
inline constexpr FileGroups kFlashOdds = 1u << 7;
// The odds tables of KAIME (…ODDS.dat).
inline constexpr FileGroups kOddsTables = 1u << 8;
// The runner files of RACE.
inline constexpr FileGroups kRunnerFiles = 1u << 9;
// ⑥'s other outputs: KAIME's score and sort files, RACETHISWEEKNSYOSAI.dat,
// the bet-import folders, the day files of TEKICHU, SHUTSUBAHYO, TANFUKU,
// TANFUKU2, TANSHO, FUKUSHO and the web and print folders.
inline constexpr FileGroups kPredictionOutputs = 1u << 10;
// SOKUDO: the speed files ⑥ writes and 過去予想成績 rebuilds (RACEID.txt,
// the external-index files HR<date>.csv).
inline constexpr FileGroups kExternalIndex = 1u << 11;
// TEKICHU\RACEIDYMDLKN.txt, the past race days of 過去予想成績.
inline constexpr FileGroups kPastDayList = 1u << 12;
// TEKICHU\ATARILIST.txt, the hit list.
inline constexpr FileGroups kHitList = 1u << 13;
// The flash win odds O1RIALTIME.dat, which Ⅲ alone fetches and reads.
inline constexpr FileGroups kFlashWinOdds = 1u << 14;
}  // namespace files

enum class Press {
    WeekDownload,      // ① 今週開催取得
    WeekOdds,          // 今週のオッズ (the odds window's Command2)
    WeekTrifectaOdds,  // 今週の3連単 (its Command3)
    OddsTables,        // オッズ処理
    FlashOdds,         // Ⅱ
    FlashResults,      // Ⅲ (its window's load)
    FlashOddsTables,   // Ⅳ
    Structure,         // ②
    Cancellation,      // ② with 中止処理 chosen, after the structure processing
    PreviousDayFix,    // ④
    Compute,           // ⑤
    Prediction,        // ⑥
    PastResults,       // 過去予想成績 (with the external-index rebuild)
    HitList,           // 万馬券リスト
};

struct PressEntry {
    Press press;
    const char* task;    // as the skip log and the run record name it
    const char* button;  // as the refusals name it: "②", "「オッズ処理」"
    const char* chosen;  // what is chosen before the button is pressed ("中止処理"), if anything
    const QString* box;  // the status box its texts and refusals go to
    FileGroups reads;
    FileGroups writes;
};

// The table, in the order of Press.
const PressEntry& EntryOf(Press press);
// Every entry, in the order of Press.
const PressEntry* PressesBegin();
const PressEntry* PressesEnd();
// The entry of a task name; nullptr for a task not in the table.
const PressEntry* EntryOfTask(QStringView task);

// What the user does to run the press again, by its button as the user
// knows it: "② をもう一度押して下さい", "「オッズ処理」をもう一度押して下さい",
// "中止処理を選んで ② をもう一度押して下さい". The remedies of the skip log
// (RemedyText) and the unfinished runs' boxes (UnfinishedRunText) say it.
QString PressAgainText(const PressEntry& e);
// The same for a task name: a press of the table by its entry; any other
// (a viewer's) without what part of it ran ("（…）"), a numbered button by
// its number ("③ をもう一度押して下さい"), any other by its caption.
QString PressAgainTextOfTask(QStringView task);

// Whether one press writes what the other reads or writes.
bool SharesFiles(Press a, Press b);

// Whether the press runs now; whether any press of the table does.
bool PressRunning(Press press);
bool AnyPressRunning();

// A running press. Acquired when no running press shares files with it:
// it is then noted running (and in the run record; a record that cannot be
// written goes to `log` if given), each unfinished run of a press whose
// files it reads is said in a box, and it stays running until the guard
// goes. Not acquired otherwise: the refusal is said (SayPressRefused) and
// nothing else is done. A journalled run whose event turn it runs in is set
// aside meanwhile (PauseRunJournal). When the guard goes the press's run
// leaves the record, unless the press stopped before its work was done
// (stoppedEarly, or a failure that leaves the press through the guard).
// Where its start fails (a box that throws) the press is neither running
// nor newly noted, and the failure goes on.
class PressGuard {
public:
    enum class TakeOver { No, Yes };
    PressGuard(UiPort& ui, Press press, SkipLog* log = nullptr, TakeOver takeOver = TakeOver::No);
    ~PressGuard();
    PressGuard(const PressGuard&) = delete;
    PressGuard& operator=(const PressGuard&) = delete;
    bool acquired() const { return acquired_; }

    // ⑥'s button holds the guard over its start turn and hands it to the
    // window's load, whose run (prediction/prediction_run.h) takes it over
    // (TakeOver::Yes) instead of being refused as a second ⑥: only the press
    // handed over, once, while the hander still holds it.
    void handOver();

    // The press's end message in its own box, naming the presses refused
    // in that box while it ran (SayStepEnded).
    void sayEnded(UiPort& ui, const QString& text) const;

    // The press stopped on a failure with the rest of its work not done
    // (not a press that skipped items and went on to its end): its run
    // stays in the record, said at the next start and at the next press
    // that reads what it writes.
    void stoppedEarly() { finished_ = false; }

private:
    void start(UiPort& ui, SkipLog* log);
    void end(bool finished) noexcept;

    Press press_;
    bool acquired_ = false;
    bool owner_ = false;  // false when taken over: the hander ends the run
    bool finished_ = true;
    bool noted_ = false;          // its run is noted in the record
    bool journalPaused_ = false;  // it set a journalled run aside
    int uncaught_ = 0;            // the failures on their way out when it started
    qsizetype mark_ = 0;
};

// A press that opens a window whose load does its work: the press's log and
// guard (refused, nothing else done, while a press sharing its files runs),
// `start` in its box, one turn of events, `afterTurn` if given, `load` into
// the log, the log's report, then `end` as its end message (sayEnded).
void RunWindowPress(UiPort& ui, Press press, const char* start, const char* end, const std::function<void()>& afterTurn,
                    const std::function<void(SkipLog&)>& load);

// For a window's handler that changes state before its press's task takes
// the guard (② sets ZansaFlag, ⑥ likewise): true, the refusal said, when
// the press would be refused now.
bool RefusePress(UiPort& ui, Press press);

// A press refused because another press runs says so on screen, in `box`
// (the status box of the press) naming `button` ("⑥"), and on stderr in the
// same words after `task` (the press as the user knows it); nothing else is
// done. The running press may write into the same box before the user has
// read it, so the refusal is also kept for its end message (SayStepEnded).
void SayPressRefused(UiPort& ui, const QString& box, const QString& button, const char* task);

// Where the refusals stand now: a press takes the mark at its start and
// hands it to SayStepEnded.
qsizetype RefusalMark();

// A press's end message `text` in `box`. When presses were refused in the
// same box since `mark`, the message goes on to name their buttons, so that
// a second press of a running step (②②, ⑥⑥) is still seen to have been
// refused once the step has ended.
void SayStepEnded(UiPort& ui, const QString& box, const QString& text, qsizetype mark);

}  // namespace rw
