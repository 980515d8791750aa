#pragma once
// The user's words for a file operation that failed: the system's error
// numbers and the file layer's own reasons in Japanese, like the rest of the
// user interface. Said here once, for the skip log and the boxes.
#include <QString>
#include <string_view>

namespace rw {

class FileFailure;

// The reason: "ディスクの空き容量が足りません".
QString ErrorText(int error);
// What could not be done: "書き込めません".
QString ActionText(std::string_view action);
// Both: "書き込めません（ディスクの空き容量が足りません）". A failure whose
// reason only its own text gives keeps that text as the reason.
QString FailureCauseText(const FileFailure& failure);

}  // namespace rw
