#pragma once
// A statement that fails. The long tasks catch it, record it and go on with
// their next statement; everything else lets it reach its caller.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rw {

class StepFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(const std::string& what) { throw StepFailure(what); }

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

// Element i of an array or list, or StepFailure when i lies outside it (the
// system's arrays stop the statement that reads past their end).
template <class C>
auto& checkedAt(C& array, std::ptrdiff_t i) {
    const auto n = std::ptrdiff_t(array.size());
    if (i < 0 || i >= n) fail("index " + std::to_string(i) + " outside 0.." + std::to_string(n - 1));
    return array[i];
}

}  // namespace rw
