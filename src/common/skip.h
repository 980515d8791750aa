#pragma once
// Skip-and-continue: a long task runs each statement through step(); a
// statement that fails is recorded and the task goes on with the next one.
// A callee run through step() is abandoned as a whole at its first failure.
// At the end of the press report() tells the user that something was
// skipped: the full list goes to the log file in the application folder,
// a summary to the screen and to stderr.
#include <QByteArray>
#include <QString>

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

class UiPort;

// The log file of skipped statements, in the application folder.
inline constexpr char16_t kSkipLogFile[] = u"SKIPLOG.txt";
// The cause of a failure that says nothing of itself.
inline constexpr char kUnknownFailureCause[] = "原因の分からない失敗です";

class SkipLog {
public:
    explicit SkipLog(std::string task) : task_(std::move(task)) {}

    template <class F>
    bool step(std::string_view what, F&& f) {
        return stepNamedOnFailure([what] { return what; }, std::forward<F>(f));
    }
    // step() for a statement run many times whose name is a text to make:
    // `name()` makes it, only when the statement fails.
    template <class N, class F>
    bool stepNamedOnFailure(N&& name, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            record(name(), e);
        } catch (...) {
            record(name(), kUnknownFailureCause);
        }
        return false;
    }

    // A statement `what` skipped for the cause `why`.
    void record(std::string_view what, std::string_view why);
    // How the log says a failure beside its cause: `consequence` goes
    // before the cause, `remedy` (what the user can do, a sentence of its
    // own) after it. A cause told with a remedy is one the user must act on:
    // the log says it first, every item named, and the box names it (a full
    // disk always is one: RemedyText). A failure told without one is said
    // with the remedy it carries, if any (StepFailure::remedy). `everyItem`:
    // every item of the cause is named, in the log and on stderr, and stderr
    // never leaves it off.
    struct Telling {
        std::string_view consequence;
        std::string_view remedy;
        bool everyItem = false;
    };
    // A statement skipped for a failure: its cause in the user's words, the
    // item it met (a file, a value) named with the statement in full-width
    // brackets, "what（item）" (common/system_text.h, SayFailure), or the
    // file alone where the failure says what became of the file (put back,
    // kept as found), so that a file many statements met is one item;
    // `consequence` (if any) goes before the cause.
    void record(std::string_view what, const std::exception& failure, std::string_view consequence = {});
    void record(std::string_view what, const std::exception& failure, const Telling& telling);

    // A file this press left other than it would have without a failure
    // elsewhere (written empty, computed without what it needs, kept as it
    // was), said as `telling` says a failure with `cause` (the failure's
    // words, empty for none). A cause's files are named by folder and
    // count, "UMAGOTOTHISWEEKN/ のファイル 1368 件", where one folder holds
    // more than kItemsShown of them, or always with `byFolder`; every item
    // of such a cause is named. The file is no statement left undone: it
    // is said on its line, and counted apart from the statements.
    void recordFile(const QString& path, std::string_view cause, const Telling& telling, bool byFolder = false);

    // A scope of the task the user knows by name (a race): while it lives,
    // a full disk told without a consequence of its own is said with
    // `consequence` and names the scope instead of its statement, each
    // scope once ("the races a full disk left incomplete").
    class Scope {
    public:
        Scope(SkipLog& log, std::string name, std::string consequence);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SkipLog& log_;
        const Scope* outer_;
        std::string name_, consequence_;
        friend class SkipLog;
    };

    // Adds what `other` recorded, in its order, causes and items kept.
    void append(const SkipLog& other);

    // Each skipped statement as "what: why", in order (the files said by
    // recordFile are none).
    const std::vector<std::string>& skipped() const { return skipped_; }
    // Nothing to say: no statement skipped, no file said.
    bool empty() const { return entries_.empty(); }
    const std::string& task() const { return task_; }

    // The causes the user must act on first, then the others, each group in
    // the order of first occurrence, each cause with how often it was
    // recorded and its first few distinct items (statements, files, scopes,
    // folders with their count of files); every item of a cause told with
    // everyItem or with a remedy.
    struct Cause {
        std::string text;  // as the log says it: said, then the remedy
        size_t count = 0;
        std::vector<std::string> items;  // the first kItemsShown, or all
        size_t distinctItems = 0;
        bool everyItem = false;
        std::string said;         // the consequence and the cause
        std::string consequence;  // what the failure left, before the cause; may be empty
        std::string cause;        // the failure in the user's words
        std::string remedy;       // what the user does; empty when nothing
        size_t things = 0;        // distinct statements, files or scopes, a folder's files each one
        size_t files = 0;         // of count, the files said by recordFile, no statements
    };
    static constexpr size_t kItemsShown = 3;
    std::vector<Cause> causes(size_t itemsShown = kItemsShown) const;

    // When anything was skipped or said: adds one block to the log file
    // (kSkipLogFile in the application folder): a head line with the time,
    // the task and the counts of the statements left undone and of their
    // causes, then one line per cause (its count, the cause, its first
    // items), the files said on lines of their own. The log is a regular file standing in the folder itself (a
    // link there is replaced, never written through) and keeps the newest
    // blocks within kSkipLogLimit bytes. Writes to stderr, in the log's
    // words, one summary line, every cause told with everyItem and as many
    // of the first other causes as a screenful holds, and shows an OK
    // message box (SkipSummaryText). Shown after the press's own end text.
    // Returns the number of statements skipped.
    size_t report(UiPort& ui) const;

private:
    // How an entry's item may be counted by folder.
    enum class ByFolder { Never, WhenMany, Always };
    struct Entry {
        std::string consequence;
        std::string cause;
        std::string remedy;  // empty when the user has nothing to do
        std::string item;
        std::string folder;  // the folder of the item's one file, where it may be counted by folder
        std::string file;
        ByFolder byFolder = ByFolder::Never;
        bool everyItem = false;
        bool fileSaid = false;  // a file said by recordFile, no statement
    };
    std::string task_;
    std::vector<std::string> skipped_;
    std::vector<Entry> entries_;
    const Scope* scope_ = nullptr;
};

// Whether a failure is a full disk (or a full quota): the user makes room.
bool IsFullDisk(const std::exception& failure);
// What the user does about a failure of the press that runs `task`, as
// the log and the box say it: makes room where the disk is full, takes the
// cause away otherwise, then presses it again ("ディスクに空きを作ってから、
// ② をもう一度押して下さい").
std::string RemedyText(std::string_view task, const std::exception& failure);

// The log's bound: older blocks go to keep it within about 1 MB.
inline constexpr qsizetype kSkipLogLimit = 1 << 20;
// Causes written per block at most (besides those told with everyItem); the
// rest are counted in one line.
inline constexpr size_t kSkipLogCauses = 60;

// The words of a block's head line and of the summaries before the counts:
// "[time] task: できなかった処理 N 件（原因 M 種）".
inline constexpr char kUndoneWords[] = "できなかった処理";

// The causes of statements left undone among `causes` (a line that says
// files alone is none).
size_t UndoneCauses(const std::vector<SkipLog::Cause>& causes);

// One block of the log: "[time] task: ..." and its cause lines; `skipped`
// counts the statements left undone.
QByteArray SkipLogBlock(const std::string& task, size_t skipped, const std::vector<SkipLog::Cause>& causes,
                        const QString& time);

// What report() writes to stderr: the summary line, saying where the list
// is (or why it could not be written), then one line per cause shown (its
// cause, count and items), then how many causes were left off.
std::string StderrSummary(const std::string& task, size_t skipped, const std::vector<SkipLog::Cause>& causes,
                          const QString& logPath, const QString& logFailure);

// The text of the message box report() shows: first each cause the user
// must act on (a few) and what to do, then how much was left undone and
// where the list is (or why it could not be written).
QString SkipSummaryText(const std::vector<SkipLog::Cause>& causes, size_t skipped, const QString& logPath,
                        const QString& logFailure);

}  // namespace rw
