#pragma once
// A statement that fails. The long tasks catch it, record it and go on with
// their next statement; everything else lets it reach its caller.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rw {

// what() says the failure in the developer's words (stderr, the tests);
// cause() says it in the user's, in Japanese, for the log of skipped
// statements, without the thing it met, which item() names (a value, a
// record, a place in a file): one cause met by many items is one line of
// the log. A failure without a cause is said by its what(). remedy() says
// what the user does about it, a sentence of its own ("⑤、⑥ の順にもう一度
// 押して下さい"), empty when the cause says all: a cause told with a remedy
// is one the user must act on, said first in the log and in the box.
class StepFailure : public std::runtime_error {
public:
    explicit StepFailure(const std::string& what) : std::runtime_error(what) {}
    StepFailure(const std::string& what, std::string cause, std::string item = {}, std::string remedy = {})
        : std::runtime_error(what), cause_(std::move(cause)), item_(std::move(item)), remedy_(std::move(remedy)) {}
    const std::string& cause() const { return cause_; }
    const std::string& item() const { return item_; }
    const std::string& remedy() const { return remedy_; }

private:
    std::string cause_;
    std::string item_;
    std::string remedy_;
};

[[noreturn]] inline void fail(const std::string& what) { throw StepFailure(what); }
[[noreturn]] inline void fail(const std::string& what, std::string cause, std::string item = {},
                              std::string remedy = {}) {
    throw StepFailure(what, std::move(cause), std::move(item), std::move(remedy));
}

// Causes several statements meet, said once.
inline constexpr char kNotANumberCause[] = "数として読めない値です";
inline constexpr char kNotAWholeNumberCause[] = "整数として読めない値です";
inline constexpr char kOutOfRangeCause[] = "番号が範囲の外です";
inline constexpr char kBeyondSingleCause[] = "計算の値が単精度の数の範囲を超えます";
inline constexpr char kDivisionByZeroCause[] = "0 で割る計算になります";
inline constexpr char kInternalCause[] = "プログラムの内部の誤りです";

// A file operation that failed. what() says it in the developer's words
// ("cannot write PATH: reason"); the action, the files and the error stay
// apart, so that the skip log can say it in the user's (common/system_text.h).
// `error` is the system's error number, or one of the file layer's own
// reasons below, or 0 when only what() says why.
class FileFailure : public StepFailure {
public:
    FileFailure(const std::string& what, std::string action, std::string path, int error, std::string reason)
        : StepFailure(what),
          action_(std::move(action)),
          paths_{std::move(path)},
          error_(error),
          reason_(std::move(reason)) {}
    const std::string& action() const { return action_; }
    // The reason as what() gives it (the system's text, or the caller's).
    const std::string& reason() const { return reason_; }
    // The file that failed (UTF-8), then any file given back with it.
    const std::vector<std::string>& paths() const { return paths_; }
    int error() const { return error_; }
    void addPath(std::string path) { paths_.push_back(std::move(path)); }

private:
    std::string action_;
    std::vector<std::string> paths_;
    int error_;
    std::string reason_;
};

// The file layer's own reasons for a FileFailure.
inline constexpr int kNotRegularFile = -1;       // a folder, a FIFO, a device, a link where none may be
inline constexpr int kFileEndsEarly = -2;        // fewer bytes than the records need
inline constexpr int kRefusedAfterFailure = -3;  // an earlier write of the run failed; the file was given back
inline constexpr int kKeptForSkippedRace = -4;   // a file a skipped race shares, kept as the run found it
inline constexpr int kRefusedNotPutBack = -5;    // an earlier write of the run failed; the file could not be given back
inline constexpr int kKeptNotPutBack = -6;       // a file a skipped race shares, which could not be given back

// Element i of an array or list, or StepFailure when i lies outside it (the
// system's arrays stop the statement that reads past their end).
template <class C>
auto& checkedAt(C& array, std::ptrdiff_t i) {
    const auto n = std::ptrdiff_t(array.size());
    if (i < 0 || i >= n)
        fail("index " + std::to_string(i) + " outside 0.." + std::to_string(n - 1), kOutOfRangeCause,
             std::to_string(i) + "（0～" + std::to_string(n - 1) + "）");
    return array[i];
}

}  // namespace rw
