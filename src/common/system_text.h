#pragma once
// The user's words for a file operation that failed: the system's error
// numbers and the file layer's own reasons in Japanese, like the rest of the
// user interface. Said here once, for the skip log and the boxes.
#include <QString>
#include <QStringView>

#include <exception>
#include <string>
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

// A failure as the log of skipped statements says it: the cause in the
// user's words, and apart from it the item it met (a file operation's files
// relative to the application folder, a value, a place), empty when none,
// and what the user does about it where the failure says so (its remedy).
// A failure that says no cause of its own is said by its what().
// `aboutTheFile`: the cause says what became of the file (given back, kept
// as the run found it), whichever statement met it.
struct FailureWords {
    std::string cause;
    std::string item;
    bool aboutTheFile = false;
    std::string remedy = {};
};
FailureWords SayFailure(const std::exception& failure);

// A file as the user finds it: relative to the application folder.
std::string ShownFileName(const QString& path);

// A record of a file as the skip log names it: "SETHISWEEKNNEW.dat の 12
// 件目" (`number` from 1).
std::string RecordOfFile(QStringView file, qint64 number);

}  // namespace rw
