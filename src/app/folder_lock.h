#pragma once
// One running program per application folder. Start-up takes a lock file in
// the folder before it touches any other file; a second program started on
// the same folder (a window, or the window-less driver) finds it held, says
// so and ends without touching a file. A lock left by a program that was
// killed is taken over: it names a process that no longer runs.
#include <QLockFile>
#include <QString>

#include <memory>

namespace rw::app {

inline constexpr char16_t kFolderLockFile[] = u"raceweek.lock";

// Takes the program's lock of `folder` (with its trailing separator); false
// when another running program holds it. The lock is held until
// ReleaseFolderLock() or the end of the program. Where no lock file can be
// made at all (a read-only folder, a full disk) no other program holds one
// either: true, without a lock.
bool TakeFolderLock(const QString& folder);
// Lets the lock go (also when the program ends at once).
void ReleaseFolderLock();

// The text shown when the lock is held by another program: the folder and,
// where the lock file tells it, that program's process number.
QString FolderInUseText(const QString& folder);

}  // namespace rw::app
