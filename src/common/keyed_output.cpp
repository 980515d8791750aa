#include "common/keyed_output.h"

#include "common/errors.h"
#include "common/file_ops.h"
#include "common/run_journal.h"

#include <utility>

namespace rw {

namespace {
QSet<QString>& keptKeys() {
    static QSet<QString> keys;
    return keys;
}
}  // namespace

KeptKeys::KeptKeys(QSet<QString> keys) : before_(std::exchange(keptKeys(), std::move(keys))) {}
KeptKeys::~KeptKeys() { keptKeys() = std::move(before_); }

bool IsKeptKey(const QString& key) { return keptKeys().contains(key); }

void KeepAsFound(const QStringList& paths) {
    // Said as kept only where the run's journal could give the file back.
    bool allBack = true;
    for (const QString& path : paths)
        if (!GiveBackRunStart(path) && RunJournal::active()) allBack = false;
    const std::string reason = allBack ? "kept as the run found it: a race of its day was skipped"
                                       : "a race of its day was skipped, and what it held before could not be put back";
    FileFailure failure(fileError("write", paths.value(0), QString::fromStdString(reason)), "write",
                        paths.value(0).toStdString(), allBack ? kKeptForSkippedRace : kKeptNotPutBack, reason);
    for (qsizetype i = 1; i < paths.size(); ++i) failure.addPath(paths[i].toStdString());
    throw failure;
}

void WriteKeyed(QString& lastKey, const QString& key, const QString& path, QByteArrayView header,
                QByteArrayView block) {
    if (IsKeptKey(key)) KeepAsFound({path});
    if (IsNewKey(lastKey, key)) {
        // A new key's file is written beside and put in place: a failed write
        // leaves the file as it was.
        QByteArray bytes;
        bytes.reserve(header.size() + block.size());
        bytes.append(header);
        bytes.append(block);
        ReplaceFile(path, bytes);
        lastKey = key;
        return;
    }
    AppendOrRestore(OpenRegularFile(path, FileAccess::Append), path, block);
}

}  // namespace rw
