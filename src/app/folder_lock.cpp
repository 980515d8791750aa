#include "app/folder_lock.h"

namespace rw::app {
namespace {

std::unique_ptr<QLockFile>& held() {
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QString lockPath(const QString& folder) { return folder + QString::fromUtf16(kFolderLockFile); }

}  // namespace

bool TakeFolderLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(lockPath(folder));
    // A press runs for minutes: a lock is stale only when its program is
    // gone, never by its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        held() = std::move(lock);
        return true;
    }
    // A folder where no lock file can be made (read-only, or a full disk)
    // is no other program's: the program runs, as it did before the lock.
    if (lock->error() != QLockFile::LockFailedError) return true;
    // The lock file of a killed program whose process number now names
    // another program: it goes only when no running program holds it (the
    // holder keeps a lock of the system on it).
    if (!lock->removeStaleLockFile() || !lock->tryLock(0)) return false;
    held() = std::move(lock);
    return true;
}

void ReleaseFolderLock() { held().reset(); }

QString FolderInUseText(const QString& folder) {
    QString text = QString::fromUtf8("このフォルダ（%1）では別の DEDERIDU1 が動いています").arg(folder);
    qint64 pid = 0;
    QString host, app;
    if (QLockFile(lockPath(folder)).getLockInfo(&pid, &host, &app) && pid > 0)
        text += QString::fromUtf8("（プロセス番号 %1）").arg(pid);
    text += QString::fromUtf8("。同じフォルダで二つ同時には動かせません。そちらを終了してから起動して下さい。");
    return text;
}

}  // namespace rw::app
