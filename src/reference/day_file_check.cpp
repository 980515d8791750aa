/*
 * Reads a day file whole and records in the skip log whether it is empty, ends without a line
 * break, or holds bytes that do not decode as code page 932. A cause already noted by this object
 * is not logged again. A file that cannot be read gives an empty list with no note.
 */
#include "reference/day_file_check.h"

#include "common/cp932.h"
#include "common/file_ops.h"
#include "common/paths.h"
#include "common/system_text.h"
#include "common/text_file.h"

namespace rw::reference {

DayFileNotes::DayFileNotes(const QString& path, SkipLog& log) : path_(path), name_(ShownFileName(path)), log_(log) {}

QList<QByteArray> DayFileNotes::read() {
    QByteArray bytes;
    if (!ReadWholeFile(path_, bytes)) return {};
    if (bytes.isEmpty()) {
        note(kEmptyDayFile);
        return {};
    }
    // A cut file is still split and returned; its last 20 bytes are shown as the example.
    if (!bytes.endsWith('\n') && !bytes.endsWith('\r')) note(kCutDayFile, bytes.right(20));
    if (cp932::decode(bytes).contains(QChar::ReplacementCharacter)) note(kGarbledDayFile);
    return splitValues(bytes);
}

void DayFileNotes::note(const char* cause, const QByteArray& example) {
    if (noted_.contains(cause)) return;
    noted_.insert(cause);
    std::string item = name_;
    if (!example.isEmpty()) item += " の「" + printable(example) + "」";
    log_.record(item, cause);
}

}  // namespace rw::reference
