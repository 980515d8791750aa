#include "common/presses.h"

#include "common/errors.h"
#include "common/run_journal.h"
#include "common/skip.h"
#include "common/task_names.h"
#include "common/unfinished_runs.h"

#include <QList>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>

namespace rw {
namespace {

using namespace files;

// clang-format off
constexpr PressEntry kPresses[] = {
    {Press::WeekDownload,     kWeekDownloadTask,         "①",               nullptr,    &ctl::MenuText1,
     0,                                                           kWeekFiles},
    {Press::WeekOdds,         kOddsDownloadTask,         "「今週のオッズ」", nullptr,    &ctl::OddsText1,
     0,                                                           kWeekOdds},
    {Press::WeekTrifectaOdds, kTrifectaOddsDownloadTask, "「今週の3連単」", nullptr,    &ctl::OddsText1,
     0,                                                           kWeekOdds},
    {Press::OddsTables,       kOddsTablesTask,           "「オッズ処理」",   nullptr,    &ctl::MenuText2,
     kWeekOdds,                                                   kOddsTables},
    {Press::FlashOdds,        kFlashOddsTask,            "Ⅱ",               nullptr,    &ctl::FlashText1,
     kSortedStore,                                                kFlashOdds},
    {Press::FlashResults,     kFlashResultsTask,         "Ⅲ",               nullptr,    &ctl::FlashText1,
     kWeekFiles | kSortedStore | kFlashDays | kFlashWinOdds | kRunnerFiles, kFlashDays | kFlashWinOdds | kRunnerFiles},
    {Press::FlashOddsTables,  kFlashOddsTablesTask,      "Ⅳ",               nullptr,    &ctl::MenuText3,
     kFlashOdds,                                                  kOddsTables},
    {Press::Structure,        kStructureTask,            "②",               nullptr,    &ctl::MenuText4,
     kWeekFiles,                                                  kWeekFiles | kSortedStore | kScratch},
    {Press::Cancellation,     kCancellationTask,         "②",               "中止処理", &ctl::MenuText4,
     kSortedStore | kFlashDays,                                   kSortedStore | kFlashDays},
    {Press::PreviousDayFix,   kPreviousDayFixTask,       "④",               nullptr,    &ctl::ExpandedText1,
     kWeekFiles | kSortedStore,                                   kSortedStore | kWeekRaceList},
    {Press::Compute,          kComputeTask,              "⑤",               nullptr,    &ctl::ExpandedText3,
     kWeekFiles | kSortedStore,                                   kExtracts | kScratch},
    {Press::Prediction,       kPredictionTask,           "⑥",               nullptr,    &ctl::MenuText5,
     kWeekFiles | kSortedStore | kExtracts,                       kWeekRaceList | kRunnerFiles | kPredictionOutputs | kExternalIndex},
    {Press::PastResults,      kPastResultsTask,          "「過去予想成績」", nullptr,    &ctl::MenuText6,
     kPredictionOutputs,                                          kPastDayList | kExternalIndex},
    {Press::HitList,          kHitListTask,              "「万馬券リスト」", nullptr,    &ctl::MenuText6,
     kPredictionOutputs,                                          kHitList},
};
// clang-format on

constexpr bool inPressOrder() {
    for (size_t i = 0; i < std::size(kPresses); ++i)
        if (size_t(kPresses[i].press) != i) return false;
    return true;
}
static_assert(inPressOrder(), "the table is indexed by Press");

// The presses running now, in the order they started (one inside another's
// event turn comes after it).
QList<Press>& running() {
    static QList<Press> r;
    return r;
}

// The press ⑥'s button has handed to its window's load, if any.
std::optional<Press>& handedOver() {
    static std::optional<Press> h;
    return h;
}

// A running press that shares files with `press`, if any.
std::optional<Press> runningSharing(Press press) {
    for (Press r : running())
        if (SharesFiles(r, press)) return r;
    return std::nullopt;
}

struct Refusal {
    QString box;
    QString button;
};
// Every press refused since the start, in order; a few per session.
QList<Refusal>& refusals() {
    static QList<Refusal> r;
    return r;
}

void sayRefused(UiPort& ui, Press press) {
    const PressEntry& e = EntryOf(press);
    SayPressRefused(ui, *e.box, QString::fromUtf8(e.button), e.task);
}

}  // namespace

const PressEntry& EntryOf(Press press) { return kPresses[size_t(press)]; }

// The button before the words that press it: a numbered button stands apart
// from them; a caption in its brackets needs no space.
QString buttonToPress(const QString& button) {
    return button.startsWith(QString::fromUtf8("「")) ? button : button + QLatin1Char(' ');
}

QString PressAgainText(const PressEntry& e) {
    QString again = buttonToPress(QString::fromUtf8(e.button));
    if (e.chosen) again = QString::fromUtf8(e.chosen) + QString::fromUtf8("を選んで ") + again;
    return again + QString::fromUtf8("をもう一度押して下さい");
}

QString PressAgainTextOfTask(QStringView task) {
    if (const PressEntry* e = EntryOfTask(task)) return PressAgainText(*e);
    const QStringView press = task.left(task.indexOf(QChar(u'（')));
    // The circled numbers (①…) and the Roman numerals (Ⅰ…) with the signs
    // around them.
    const char16_t first = press.isEmpty() ? 0 : press.front().unicode();
    const bool numbered = (first >= 0x2440 && first <= 0x247F) || (first >= 0x2140 && first <= 0x217F);
    const QString button = numbered ? press.left(press.indexOf(QLatin1Char(' '))).toString()
                                    : QString::fromUtf8("「") + press.toString() + QString::fromUtf8("」");
    return buttonToPress(button) + QString::fromUtf8("をもう一度押して下さい");
}
const PressEntry* PressesBegin() { return std::begin(kPresses); }
const PressEntry* PressesEnd() { return std::end(kPresses); }

const PressEntry* EntryOfTask(QStringView task) {
    for (const PressEntry& e : kPresses)
        if (task == QString::fromUtf8(e.task)) return &e;
    return nullptr;
}

bool SharesFiles(Press a, Press b) {
    const PressEntry &x = EntryOf(a), &y = EntryOf(b);
    return (x.writes & (y.reads | y.writes)) || (x.reads & y.writes);
}

bool PressRunning(Press press) { return running().contains(press); }
bool AnyPressRunning() { return !running().isEmpty(); }

PressGuard::PressGuard(UiPort& ui, Press press, SkipLog* log, TakeOver takeOver) : press_(press) {
    if (takeOver == TakeOver::Yes && handedOver() == press) {
        handedOver().reset();
        acquired_ = true;
        mark_ = RefusalMark();
        return;
    }
    if (runningSharing(press)) {
        sayRefused(ui, press);
        return;
    }
    acquired_ = owner_ = true;
    mark_ = RefusalMark();
    uncaught_ = std::uncaught_exceptions();
    running().append(press);
    try {
        start(ui, log);
    } catch (...) {
        // The press has not begun: nothing of it stays running.
        end(/*finished=*/true);
        throw;
    }
}

void PressGuard::start(UiPort& ui, SkipLog* log) {
    // A press inside a journalled run's event turn is no part of that run.
    journalPaused_ = PauseRunJournal();
    SayUnfinishedRunsRead(ui, press_);
    noted_ = true;
    try {
        NoteRunStarted(RunRecordPath(), QString::fromUtf8(EntryOf(press_).task));
    } catch (const StepFailure& e) {
        // The press goes on; only a kill on its way would go unsaid.
        if (log) log->record(kRunRecordItem, e, kRunRecordNotKept);
    }
}

void PressGuard::end(bool finished) noexcept {
    if (handedOver() == press_) handedOver().reset();
    running().removeOne(press_);
    try {
        const QString task = QString::fromUtf8(EntryOf(press_).task);
        if (noted_ && finished) NoteRunEnded(RunRecordPath(), task);
        else if (noted_) NoteRunStopped(RunRecordPath(), task);
    } catch (...) {
        // The record still names the press where it could not be written:
        // the next start says it did not finish, which a record that cannot
        // be written cannot help.
    }
    if (journalPaused_) ResumeRunJournal();
    journalPaused_ = false;
}

PressGuard::~PressGuard() {
    if (owner_) end(finished_ && std::uncaught_exceptions() <= uncaught_);
}

void PressGuard::handOver() {
    if (owner_) handedOver() = press_;
}

void PressGuard::sayEnded(UiPort& ui, const QString& text) const {
    SayStepEnded(ui, *EntryOf(press_).box, text, mark_);
}

void RunWindowPress(UiPort& ui, Press press, const char* start, const char* end, const std::function<void()>& afterTurn,
                    const std::function<void(SkipLog&)>& load) {
    // The load writes to the press's log, which also says a run record that
    // cannot be written.
    const PressEntry& e = EntryOf(press);
    SkipLog log(e.task);
    PressGuard guard(ui, press, &log);
    if (!guard.acquired()) return;
    ui.setText(*e.box, QString::fromUtf8(start));
    ui.processEvents();
    if (afterTurn) afterTurn();
    load(log);
    log.report(ui);
    guard.sayEnded(ui, QString::fromUtf8(end));
}

bool RefusePress(UiPort& ui, Press press) {
    if (!runningSharing(press)) return false;
    sayRefused(ui, press);
    return true;
}

void SayPressRefused(UiPort& ui, const QString& box, const QString& button, const char* task) {
    const QString said =
        button + QString::fromUtf8("は他の処理の実行中のため受け付けませんでした。終わってから押し直して下さい。");
    std::fprintf(stderr, "%s: %s\n", task, said.toUtf8().constData());
    refusals().append({box, button});
    ui.setText(box, said);
}

qsizetype RefusalMark() { return refusals().size(); }

void SayStepEnded(UiPort& ui, const QString& box, const QString& text, qsizetype mark) {
    QString buttons;
    for (qsizetype i = std::max<qsizetype>(mark, 0); i < refusals().size(); ++i)
        if (refusals()[i].box == box && !buttons.contains(refusals()[i].button)) buttons += refusals()[i].button;
    if (buttons.isEmpty()) return ui.setText(box, text);
    ui.setText(
        box, text + QString::fromUtf8("（実行中に押された") + buttons + QString::fromUtf8("は受け付けませんでした）"));
}

}  // namespace rw
