#pragma once
// What a user of the skip log would not understand: the words of a log
// text (head lines, causes, items) that are not the user's. The log is
// read by the user whom the press's box sends there, so it says everything
// in Japanese; besides Japanese it may show numbers, keys, codes, file and
// folder names of the application folder as they are, and the few names
// of JV-Link the system itself shows in its boxes.
#include <QByteArray>
#include <QStringList>

namespace rwtest {

// Every ASCII word of `text` (UTF-8) that holds a lower-case letter and is
// neither a file or folder name (it holds '.', '/' or '\') nor one of the
// system's own names: a function name of the code ("WritePrintPage") or an
// English word ("race", "of") is one. Empty when the text is all the
// user's.
QStringList ForeignWords(const QByteArray& text);

}  // namespace rwtest
