#include "model/record_image.h"

#include "common/file_ops.h"

#include <unistd.h>

namespace rw::model {

QByteArray ReadRecordImage(const QString& path, qsizetype recordLength, PartRecord part, qint64* count) {
    // Opened as the random-access file is: a missing file is created.
    return RecordFile::readWhole(path, recordLength, part, RecordFile::Missing::Created, count);
}

RecordImageFile::RecordImageFile(const QString& path, qsizetype recordLength) : path_(path) {
    if (recordLength <= 0) fail("record length must be positive", kInternalCause, "レコードの長さ");
    // One opening (a missing file is created), one read straight into the
    // records.
    qint64 size = 0;
    file_ = OpenRegularFile(path, FileAccess::ReadWrite, &size);
    const qsizetype n = qsizetype(size / recordLength);
    records.reserve(n);
    for (qsizetype i = 0; i < n; ++i) records.append(QByteArray(recordLength, Qt::Uninitialized));
    ReadRecordsInto(file_, path, records);
}

void RecordImageFile::writeBack() {
    if (records.isEmpty()) return;
    if (const int error = WriteRecords(file_.get(), records, 0)) failFileError("write", path_, error);
}

bool WriteNewRecords(const QString& path, const QList<QByteArray>& records, bool overWhatStands) {
    // One opening and no look at a new file: a link in its place is not
    // followed, and anything odd there is left to the caller's ordinary
    // opening, which reports it. A standing file is looked at once, for
    // what it is and how long.
    FileDescriptor file = OpenEmptyOrNewFile(path);
    if (!file.isOpen()) return false;
    qint64 stood = 0;
    if (overWhatStands && !StandsAlone(file, stood)) return false;
    bool ok = WriteRecords(file.get(), records, -1) == 0;
    // What stood beyond the records goes; a file as long as they are is not
    // cut (cutting a file to its own length still costs the disk work).
    if (ok && overWhatStands) {
        qint64 written = 0;
        for (const QByteArray& r : records) written += r.size();
        ok = stood <= written || ::ftruncate(file.get(), off_t(written)) == 0;
    }
    // A write that failed leaves nothing of itself: the caller's ordinary
    // opening writes the file again from its start.
    if (!ok) (void)::ftruncate(file.get(), 0);
    if (!file.close()) ok = false;
    return ok;
}

}  // namespace rw::model
