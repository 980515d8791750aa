#pragma once
// Deleting, writing and replacing whole files, and the failure of a file
// operation. All deletions of the weekly store go through here, so that a
// deletion the file system refuses can be reproduced in tests.
#include "common/errors.h"
#include "common/system_text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace rw {

// "cannot <action> <path>: <reason>", the reason in the system's own words
// (the text the file system gave for the failure).
std::string fileError(std::string_view action, const QString& path, const QString& reason);
// Throws FileFailure with fileError() for the file's last error, or for
// `reason`.
[[noreturn]] void failFile(std::string_view action, const QString& path, const QString& reason);
// Throws FileFailure for the system's error number `error`, or one of the
// file layer's own reasons (kNotRegularFile …, common/errors.h), which the
// skip log then says in the user's words.
[[noreturn]] void failFileError(std::string_view action, const QString& path, int error);

// Deletes the file (a link itself, not what it leads to); true when it no
// longer exists afterwards (also when it never existed). When it fails,
// `reason` (if given) receives the system's reason.
bool RemoveFile(const QString& path, QString* reason = nullptr);
// Deletes the file, or, when it cannot be deleted, empties it; throws
// StepFailure when neither works.
void RemoveOrEmpty(const QString& path);
// Deletes the file (a link itself); FileFailure with the reason when it
// cannot.
void RemoveOrFail(const QString& path);

// The file holds exactly `bytes` afterwards (created or emptied first), or
// StepFailure is thrown (the write guard told, as for a failed append).
void WriteWholeFile(const QString& path, QByteArrayView bytes);

// Replaces the whole file with `bytes`: they are written beside it, to
// `scratch` (by default the file's name with ".new" added), which then takes
// the file's place in one rename. The file therefore holds its old bytes or
// its new ones, never a part; a link in its place is replaced, not written
// through. On failure the scratch file is removed, the write guard is told
// and StepFailure is thrown.
void ReplaceFile(const QString& path, QByteArrayView bytes, const QString& scratch = {});

// Runs `build`, then `write`, which puts what was built into its file. When
// `build` fails part-way, what it made is still written before the failure
// goes on, as a file written line by line would hold the lines made before
// it; when that write fails too, the failure names both.
template <class Build, class Write>
void BuildThenWrite(Build&& build, Write&& write) {
    try {
        build();
    } catch (const std::exception& e) {
        try {
            write();
        } catch (const std::exception& w) {
            const FailureWords built = SayFailure(e), written = SayFailure(w);
            std::string items = built.item;
            if (!items.empty() && !written.item.empty()) items += "; ";
            items += written.item;
            fail(std::string(e.what()) + "; " + w.what(), built.cause + "; " + written.cause, items);
        }
        throw;
    }
    write();
}

// Throws StepFailure ("cannot open PATH: not a regular file") when
// something other than a regular file (a folder, a FIFO, a device) stands
// at `path`; a missing path, a regular file and a link to one pass. Files
// are checked before they are opened, so that a FIFO cannot hold a reader
// or a writer until it is killed.
void RequireRegularFile(const QString& path);

// The seam to a run's safety net (common/run_journal.h sets it while a run
// is journalled): the file layer asks the guard before it opens a file for
// writing (any access but Read, a new file included) or writes one, and
// tells it of a file's replace and of a failed write, so that the guard can
// keep a file's old bytes and give them back; the file layer itself knows
// no run.
class WriteGuard {
public:
    // 0 when `path` may be written; else the file layer's reason for
    // refusing (kRefusedAfterFailure, kRefusedNotPutBack), asked before
    // anything is created, emptied or written.
    virtual int refusal(const QString& path) = 0;
    // ReplaceFile is about to put new bytes at `path`.
    virtual void beforeReplace(const QString& path) = 0;
    // ReplaceFile has put them there.
    virtual void replaced(const QString& path) = 0;
    // A write of `path` failed (a write that added to the file was cut back
    // first).
    virtual void failed(const QString& path) = 0;

protected:
    ~WriteGuard() = default;
};
// Sets the guard (nullptr: none); returns the one set before.
WriteGuard* SetWriteGuard(WriteGuard* guard);
// True while a guard is set.
bool WritesGuarded();

// The scratch file ReplaceFile writes beside `path` unless told another:
// its name with ".new" added.
QString ScratchFileOf(const QString& path);

// Tests: a look at the files after every write of the file layer (a
// replace, an append, a whole write, a deletion); empty restores.
void SetAfterWriteHook(std::function<void(const QString& path)> hook);

// Tests: a look before every opening of a file to be read (for Read or
// ReadWrite); empty restores.
void SetBeforeReadingHook(std::function<void(const QString& path)> hook);

// Tests: the look at an open file's length (FileLength) fails with the
// error `hook` gives for the file's path, unless it gives 0; empty
// restores.
void SetLengthLookHook(std::function<int(const QString& path)> hook);

// A file opened by the file layer itself (a system descriptor), closed when
// it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // False, with the system's reason in `reason` (if given), when the
    // system reports a failure of the close (a write it had deferred).
    bool close(QString* reason = nullptr);
    // The same: 0, or the system's error.
    int closeError();

private:
    int fd_ = -1;
};

// What a file is opened for. Write empties the file; Write and Append add
// at its end only; every mode but Read creates a missing file.
enum class FileAccess { Read, ReadWrite, Write, Append };

// Opens the regular file at `path` (a link to one is followed) with one
// open and one look at the opened file. Something else there (a folder, a
// FIFO, a device) is refused with "cannot open PATH: not a regular file"
// and never waited on; any other failure throws StepFailure naming
// `action`, the file and the system's reason. For Read, a missing path
// gives a closed descriptor instead. `size` (if given) receives the file's
// length as opened. With `followLinks` false a link at `path` is refused
// as not a regular file: the file must stand in its folder itself. An
// opening for writing that the write guard refuses fails with its reason
// ("write") before anything is created or emptied.
FileDescriptor OpenRegularFile(const QString& path, FileAccess access, qint64* size = nullptr,
                               std::string_view action = "open", bool followLinks = true);

// The length of the open file `file` (which `path` names) as it is now;
// StepFailure naming `action`, the file and the system's reason when the
// look fails: a length never known is never taken for none.
qint64 FileLength(const FileDescriptor& file, const QString& path, std::string_view action);

// The same without throwing: a closed descriptor when it fails, with the
// system's error in `error` (ENOENT or ENOTDIR when nothing stands there;
// the write guard's reason when it refuses) and `notRegular` telling
// whether something other than a regular file stands there.
FileDescriptor TryOpenRegularFile(const QString& path, FileAccess access, qint64* size, int* error, bool* notRegular,
                                  bool followLinks = true);

// The whole regular file at `path` read at once into `bytes`, opened for
// `access`; false (and `bytes` empty) when nothing stands there, which only
// Read leaves so (ReadWrite creates the file empty). Throws StepFailure as
// OpenRegularFile does, or for a failed read.
bool ReadWholeFile(const QString& path, QByteArray& bytes, FileAccess access = FileAccess::Read,
                   bool followLinks = true);

// Creates the file where nothing stands, a link there included: a closed
// descriptor when that fails, with the system's error in `error` (if given;
// EEXIST when something already stands there; the write guard's reason
// when it refuses).
FileDescriptor CreateNewFile(const QString& path, int* error = nullptr);

// Opens a file known to be empty or missing, or one whose bytes the caller
// writes over, to be written from its start: created when missing, with one
// open and no look at what was opened, for callers that write thousands of
// such files. A link in its place is not followed and nothing is waited
// on. A closed descriptor when that fails, with the system's error in
// `error` (if given; the write guard's reason when it refuses); the caller
// then opens the file the ordinary way, which names the reason.
FileDescriptor OpenEmptyOrNewFile(const QString& path, int* error = nullptr);

// A file name as the bytes the system takes, for names made in place.
QByteArray NameBytes(const QString& name);

// What a lookup of a name finds, a link followed to what it leads to,
// without opening it: nothing (or a lookup that failed), a folder, or
// something else (a file).
enum class NameKind { Nothing, Folder, NoFolder };
// What stands at `path`; with `followLinks` false a link there is itself
// something else.
NameKind LookUpName(const QString& path, bool followLinks = true);
// Whether a regular file stands at `path` itself (not a link to one) and
// under no other name: writing over it changes nothing anywhere else.
bool StandsAlone(const QString& path);
// The same of an open file, looked at once: its length in `size`.
bool StandsAlone(const FileDescriptor& file, qint64& size);

// Gives `to` a second name for what stands at `from` (a link at `from`
// itself, not what it leads to): 0, or the system's error.
int LinkName(const QString& from, const QString& to);
// Moves what stands at `from` to `to` in one step, replacing what stood
// there: 0, or the system's error.
int RenameName(const QString& from, const QString& to);

// A folder whose names are looked up relative to it: opened once for that
// (nothing of it is read), so that a lookup is one call for one name with
// no path to resolve on the way.
class FolderNames {
public:
    // `folder` with or without a trailing separator.
    explicit FolderNames(const QString& folder);
    // False when the folder could not be opened so; every lookup then finds
    // nothing.
    bool isOpen() const { return folder_.isOpen(); }
    // What stands at `name` (the system's bytes, ending in a zero byte) in
    // the folder.
    NameKind lookUp(const char* name) const;

private:
    FileDescriptor folder_;
};

// Every name in the folder ("." and ".." left out), as the system's bytes,
// to `onName`, in the order the system lists them. False when the folder
// cannot be listed or its listing fails part-way (the names given so far
// were given).
bool ListNames(const QString& folder, const std::function<void(QByteArrayView name)>& onName);

// Fills every record of `records` (each already at its length), in order,
// from the file's position, in as few calls to the system as it allows.
// Throws StepFailure naming `path` and the system's reason, or "the file
// ends early".
void ReadRecordsInto(const FileDescriptor& file, const QString& path, QList<QByteArray>& records);
// Writes `records`, in order, at byte `offset` of the open file `fd` (at
// its position when `offset` is negative), likewise; a write that stops
// short is asked again for the rest. 0, or the system's error (ENOSPC for
// a write that takes nothing).
int WriteRecords(int fd, const QList<QByteArray>& records, qint64 offset);

// Adds all of `bytes` at the end of `file` (opened Write or Append; `path`
// names it). When the write fails, the file is cut back to its length
// before it, so it never keeps a part of the bytes; then the write guard is
// told (a run's journal gives the file its old bytes when it keeps them),
// and StepFailure is thrown. A write the guard refuses writes nothing.
void AppendOrRestore(const FileDescriptor& file, const QString& path, QByteArrayView bytes);
// Writes all of `bytes` at byte `offset` of `file` (opened ReadWrite),
// likewise; `sizeBefore`, when the caller has just looked, is the file's
// length before the write.
void WriteAtOrRestore(const FileDescriptor& file, const QString& path, qint64 offset, QByteArrayView bytes);
void WriteAtOrRestore(const FileDescriptor& file, const QString& path, qint64 offset, QByteArrayView bytes,
                      qint64 sizeBefore);

// Creates the folder and any missing folder above it; one that exists is
// left as it is. Throws StepFailure with the system's reason.
void MakeFolders(const QString& path);

// Replaces the deletion primitive (tests); empty restores the real one.
void SetRemoveFileHook(std::function<bool(const QString&)> hook);

}  // namespace rw
