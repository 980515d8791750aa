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
    // before the cause, `remedy` (what the user can do) after it.
    // `everyItem`: the cause is one the user acts on item by item (the races
    // a full disk skipped, each to be pressed again), so every item of it is
    // named, in the log and on stderr, and stderr never leaves it off.
    struct Telling {
        std::string_view consequence;
        std::string_view remedy;
        bool everyItem = false;
    };
    // A statement skipped for a failure: its cause in the user's words, the
    // item it met (a file, a value) named with the statement in full-width
    // brackets, "what（item）" (common/system_text.h, SayFailure);
    // `consequence` (if any) goes before the cause.
    void record(std::string_view what, const std::exception& failure, std::string_view consequence = {});
    void record(std::string_view what, const std::exception& failure, const Telling& telling);

    // Adds what `other` recorded, in its order, causes and items kept.
    void append(const SkipLog& other);

    // Each skipped statement as "what: why", in order.
    const std::vector<std::string>& skipped() const { return skipped_; }
    bool empty() const { return skipped_.empty(); }
    const std::string& task() const { return task_; }

    // The causes in the order of their first occurrence, each with how
    // often it was recorded and its first few distinct items (statements
    // and files); every distinct item of a cause told with everyItem.
    struct Cause {
        std::string text;
        size_t count = 0;
        std::vector<std::string> items;  // the first kItemsShown, or all
        size_t distinctItems = 0;
        bool everyItem = false;
    };
    static constexpr size_t kItemsShown = 3;
    std::vector<Cause> causes(size_t itemsShown = kItemsShown) const;

    // When anything was skipped: adds one block to the log file (kSkipLogFile
    // in the application folder): a head line with the time, the task and
    // the counts, then one line per cause (its count, the cause, its first
    // items). The log is a regular file standing in the folder itself (a
    // link there is replaced, never written through) and keeps the newest
    // blocks within kSkipLogLimit bytes. Writes to stderr, in the log's
    // words, one summary line, every cause told with everyItem and as many
    // of the first other causes as a screenful holds, and shows an OK
    // message box saying how many statements were skipped and where the
    // list is (or, when the log cannot be written, why). Shown after the
    // press's own end text. Returns the number skipped.
    size_t report(UiPort& ui) const;

private:
    struct Entry {
        std::string cause;
        std::string item;
        bool everyItem = false;
    };
    std::string task_;
    std::vector<std::string> skipped_;
    std::vector<Entry> entries_;
};

// The log's bound: older blocks go to keep it within about 1 MB.
inline constexpr qsizetype kSkipLogLimit = 1 << 20;
// Causes written per block at most (besides those told with everyItem); the
// rest are counted in one line.
inline constexpr size_t kSkipLogCauses = 60;

// One block of the log: "[time] task: ..." and its cause lines.
QByteArray SkipLogBlock(const std::string& task, size_t skipped, const std::vector<SkipLog::Cause>& causes,
                        const QString& time);

// What report() writes to stderr: the summary line, saying where the list
// is (or why it could not be written), then one line per cause shown (its
// cause, count and items), then how many causes were left off.
std::string StderrSummary(const std::string& task, size_t skipped, const std::vector<SkipLog::Cause>& causes,
                          const QString& logPath, const QString& logFailure);

// The text of the message box report() shows.
QString SkipSummaryText(size_t skipped, const QString& logPath, const QString& logFailure);

}  // namespace rw
