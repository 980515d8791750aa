#pragma once
// A run's safety net for the files it rewrites and appends to, so that a
// write failing halfway through the run (a full disk) leaves no file with
// less than it held before the run. It stands above the file layer and the
// skip log: the file layer asks it, through its write guard
// (common/file_ops.h, WriteGuard), before every opening for writing and
// every write, and tells it of a file's replace and of a failed write.
//
// While a RunJournal lives, the first ReplaceFile of a file in the run keeps
// its old bytes under a link beside it (its name with ".before" added); when
// a later write to that file fails (a replace, an append, a write in place,
// a whole write), the file gets its old bytes back, or is removed when
// nothing stood there before the run, and every further opening of it for
// writing and every write of it in the run is refused before anything
// happens to the file (kRefusedAfterFailure). Where it cannot be given back
// (no link of its old bytes, a rename or a removal the system refuses), it
// keeps what the run wrote and the refusals say so (kRefusedNotPutBack). The
// end of the run removes the links. One run at a time; a second journal
// while one lives adds nothing.
//
// A run given a record (kRunJournalFile in the application folder) notes
// itself there while it runs, and each file before it first replaces it, so
// that a run killed on its way is known afterwards (UnfinishedRuns) and its
// leftovers (the links, the scratch files) are cleared at the next start of
// a run or of the program (ClearUnfinishedRuns). Where a file's old bytes
// cannot be kept (a file system without hard links), `log` gets one line
// for the run.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace rw {

class SkipLog;

class RunJournal {
public:
    RunJournal();
    RunJournal(const QString& record, const QString& task, SkipLog* log);
    ~RunJournal();
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;
    static bool active();
    // The task of the running journal with a record; empty when none runs.
    static QString currentTask();

private:
    bool owner_;
};

// The record of the journalled runs, in the application folder.
inline constexpr char16_t kRunJournalFile[] = u"RUNJOURNAL.txt";
// How the skip log names the record, and says that a run could not note
// itself there.
inline constexpr char kRunRecordItem[] = "処理の記録";
inline constexpr char kRunRecordNotKept[] = "処理の記録を残せません（途中で止まっても次の起動で知らせられません）: ";

// A press that keeps no journal of its files notes its run in the record
// while it runs (NoteRunStarted) and takes it off when it ends
// (NoteRunEnded): a press killed on its way is then known as a journalled
// run is. The record keeps every other run and what a running journal has
// noted there, and the journal keeps noting into it. Throws StepFailure when
// the record cannot be written.
void NoteRunStarted(const QString& record, const QString& task);
void NoteRunEnded(const QString& record, const QString& task);
// A press stopped by a failure before its work was done: it runs no more,
// and its run stays in the record (noted again where a journal that ended
// with it took it off), so that it is said as one killed on its way.
void NoteRunStopped(const QString& record, const QString& task);

// A press that runs inside a journalled run's event turn is no part of that
// run: while it runs the journal is set aside (PauseRunJournal, true when
// one ran), so that the press's writes are neither kept nor given back by
// it nor noted in its record; it goes on when the press ends
// (ResumeRunJournal). A journalled press inside keeps a journal of its own,
// which leaves the outer run's backups and notes alone.
bool PauseRunJournal();
void ResumeRunJournal();

// The tasks whose runs the record shows started and not ended (the runs
// this program runs now left out), in the order they started.
QStringList UnfinishedRuns(const QString& record);
// The same, after the leftovers of those runs were removed; the record then
// keeps only their names (none: it goes). While a journal runs, only the
// names.
QStringList ClearUnfinishedRuns(const QString& record);
// Why the record cannot be read, in the user's words (the system's reason,
// or "記録の形になっていない行があります" for lines that are none of its
// own): no unfinished run can then be told from it. Empty when it is read,
// or is not there.
QString RunRecordUnreadable(const QString& record);

// In a journalled run: the file gets back what it held before the run (it
// goes when it did not exist then) and takes no more writes in the run, as
// after a failed write of its own; one the run has not replaced keeps what
// it holds. True when it holds its old bytes afterwards (false without a
// run, or where they could not be put back).
bool GiveBackRunStart(const QString& path);

// Tests: the hard link the journal makes for a file's old bytes (0 or the
// system's error); empty restores.
void SetBackupLinkHook(std::function<int(const QByteArray& from, const QByteArray& to)> hook);

}  // namespace rw
