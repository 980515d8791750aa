#pragma once
// The keyed output file of the per-race writers: a writer remembers the key
// (a race day, a race, a date) of the block it wrote last; a block with
// another key empties the file and starts it with its header, a block with
// the same key is appended. Each writer keeps its own remembered key.
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

namespace rw {

// Writes `block` to `path` under `key`. When `key` differs from `lastKey`
// the file is replaced by `header` and the block (written beside, then put
// in place); otherwise the block is appended. A failed write leaves the
// file as it was before it: a replace that fails keeps the old file and
// `lastKey` (so the key's next block starts the file again), an append
// that fails is cut back. Throws StepFailure naming the file when it
// cannot be opened or written; the file is closed on every path. A key kept
// (KeptKeys) writes nothing: see there.
void WriteKeyed(QString& lastKey, const QString& key, const QString& path, QByteArrayView header, QByteArrayView block);

// The keys (race days, dates) whose files a run keeps as it found them: a
// race the prediction run skips whole shares its day's and its date's files
// with the races that run, which would otherwise hold that day without it.
// While a KeptKeys lives, a block under one of its keys is not written: the
// file is given back to what it held at the run's start and takes no more
// writes in the run (GiveBackRunStart), and the write fails naming it
// (FileFailure, kKeptForSkippedRace; kKeptNotPutBack where the run's
// journal could not give a file back).
class KeptKeys {
public:
    explicit KeptKeys(QSet<QString> keys);
    ~KeptKeys();
    KeptKeys(const KeptKeys&) = delete;
    KeptKeys& operator=(const KeptKeys&) = delete;

private:
    QSet<QString> before_;
};
bool IsKeptKey(const QString& key);
// The files of a kept key given back and the write refused, naming them all.
[[noreturn]] void KeepAsFound(const QStringList& paths);

// True when `key` starts a new file for a writer whose last key is `lastKey`.
inline bool IsNewKey(const QString& lastKey, const QString& key) { return lastKey != key; }

}  // namespace rw
