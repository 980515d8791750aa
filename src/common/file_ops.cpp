#include "common/file_ops.h"

#include "common/errors.h"
#include "common/system_text.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace rw {
namespace {
std::function<bool(const QString&)>& hook() {
    static std::function<bool(const QString&)> h;
    return h;
}

// The name as the system takes it.
QByteArray nativePath(const QString& p) { return QFile::encodeName(p); }

std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(nativePath(p).toStdString()); }

// Nothing stands at the name (or a folder on its way is missing or is not
// a folder).
bool isMissing(int error) { return error == ENOENT || error == ENOTDIR; }

// open(2) of the name with `flags`, asked again when a signal cut it short:
// the descriptor, or -1 with errno set.
int openName(const QByteArray& native, int flags) {
    int fd;
    do {
        fd = ::open(native.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

NameKind kindOf(int statResult, const struct stat& st) {
    if (statResult != 0) return NameKind::Nothing;
    return S_ISDIR(st.st_mode) ? NameKind::Folder : NameKind::NoFolder;
}

std::function<void(const QString&)>& writeHook() {
    static std::function<void(const QString&)> h;
    return h;
}

// A write of the file layer has ended (tests look at the files then).
void written(const QString& path) {
    if (writeHook()) writeHook()(path);
}

// Moves every part of `parts` through `io` (a readv or writev, or a
// positioned one, over at most IOV_MAX parts from a given one on, told how
// many bytes went before), going on where a short transfer stopped, so that
// a failure carries the system's reason (a full disk). Returns the bytes
// moved; `error` is 0 when all moved, the system's error, or `nothing` when
// a call moved no byte. Empty parts are left out beforehand.
template <class Io>
qint64 transferAll(std::vector<iovec>& parts, Io io, int nothing, int* error) {
    qint64 moved = 0;
    size_t first = 0;
    *error = 0;
    while (first < parts.size()) {
        ssize_t done = io(parts.data() + first, int(std::min<size_t>(parts.size() - first, IOV_MAX)), moved);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            *error = done < 0 ? errno : nothing;
            break;
        }
        moved += done;
        while (first < parts.size() && size_t(done) >= parts[first].iov_len) {
            done -= ssize_t(parts[first].iov_len);
            ++first;
        }
        if (done > 0) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + done;
            parts[first].iov_len -= size_t(done);
        }
    }
    return moved;
}

// Writes every part at `offset` (at the descriptor's position when it is
// negative); a write that takes nothing counts as a full disk.
qint64 writeParts(int fd, std::vector<iovec>& parts, qint64 offset, int* error) {
    return transferAll(
        parts,
        [&](iovec* p, int n, qint64 before) {
            return offset < 0 ? ::writev(fd, p, n) : ::pwritev(fd, p, n, off_t(offset + before));
        },
        ENOSPC, error);
}

// Writes all of `bytes` as writeParts does. Returns the bytes written and,
// on failure, the system's error.
qint64 writeFully(int fd, QByteArrayView bytes, qint64 offset, int* error) {
    std::vector<iovec> parts;
    if (!bytes.isEmpty()) parts.push_back({const_cast<char*>(bytes.data()), size_t(bytes.size())});
    return writeParts(fd, parts, offset, error);
}

WriteGuard*& guard() {
    static WriteGuard* g = nullptr;
    return g;
}

// The guard's reason for refusing a write of `path`; 0 when none is set.
int refusalOf(const QString& path) { return guard() ? guard()->refusal(path) : 0; }

bool isRefusal(int error) { return error == kRefusedAfterFailure || error == kRefusedNotPutBack; }

// Throws the guard's refusal of a write of `path`, if it refuses.
void refuseIfGuarded(const QString& path) {
    if (const int refusal = refusalOf(path)) failFileError("write", path, refusal);
}

void tellFailed(const QString& path) {
    if (guard()) guard()->failed(path);
}
}  // namespace

WriteGuard* SetWriteGuard(WriteGuard* g) { return std::exchange(guard(), g); }

bool WritesGuarded() { return guard() != nullptr; }

QString ScratchFileOf(const QString& path) { return path + QStringLiteral(".new"); }

void SetAfterWriteHook(std::function<void(const QString& path)> hook) { writeHook() = std::move(hook); }

namespace {
// The tests' looks into the file layer; empty but in tests.
struct Looks {
    std::function<void(const QString&)> beforeReading;
    std::function<int(const QString&)> lengthFails;
};
Looks& looks() {
    static Looks l;
    return l;
}
}  // namespace

void SetBeforeReadingHook(std::function<void(const QString& path)> hook) { looks().beforeReading = std::move(hook); }

void SetLengthLookHook(std::function<int(const QString& path)> hook) { looks().lengthFails = std::move(hook); }

qint64 FileLength(const FileDescriptor& file, const QString& path, std::string_view action) {
    if (looks().lengthFails)
        if (const int error = looks().lengthFails(path)) failFileError(action, path, error);
    struct stat st;
    if (::fstat(file.get(), &st) != 0) failFileError(action, path, errno);
    return qint64(st.st_size);
}

std::string fileError(std::string_view action, const QString& path, const QString& reason) {
    std::string text = "cannot ";
    text += action;
    text += ' ';
    text += path.toStdString();
    text += ": ";
    text += reason.isEmpty() ? std::string("unknown reason") : reason.toStdString();
    return text;
}

void failFile(std::string_view action, const QString& path, const QString& reason) {
    throw FileFailure(fileError(action, path, reason), std::string(action), path.toStdString(), 0,
                      reason.toStdString());
}

namespace {
// The developer's words for an error of the system or of the file layer.
QString reasonOf(int error) {
    switch (error) {
    case kNotRegularFile: return QStringLiteral("not a regular file");
    case kFileEndsEarly: return QStringLiteral("the file ends early");
    case kRefusedAfterFailure:
        return QStringLiteral("an earlier write of this run failed; it keeps what it held before");
    case kRefusedNotPutBack:
        return QStringLiteral("an earlier write of this run failed and what it held before could not be put back");
    default: return qt_error_string(error);
    }
}
}  // namespace

void failFileError(std::string_view action, const QString& path, int error) {
    const QString reason = reasonOf(error);
    throw FileFailure(fileError(action, path, reason), std::string(action), path.toStdString(), error,
                      reason.toStdString());
}

namespace {
// Deletes the name: 0, or the system's error (-1 when a test's hook refuses).
int removeName(const QString& path) {
    const QByteArray native = nativePath(path);
    if (hook()) {
        // Nothing there (not even a broken link) is nothing to delete.
        struct stat st;
        if (::lstat(native.constData(), &st) != 0 && isMissing(errno)) return 0;
        return hook()(path) ? 0 : -1;
    }
    // The name itself goes (a link, not what it leads to); one that is not
    // there is already gone.
    if (::unlink(native.constData()) == 0) {
        written(path);
        return 0;
    }
    return isMissing(errno) ? 0 : errno;
}

QString refusedDeletion() { return QStringLiteral("deletion refused"); }
}  // namespace

bool RemoveFile(const QString& path, QString* reason) {
    const int error = removeName(path);
    if (error && reason) *reason = error < 0 ? refusedDeletion() : reasonOf(error);
    return error == 0;
}

void RemoveOrFail(const QString& path) {
    const int error = removeName(path);
    if (error < 0) failFile("delete", path, refusedDeletion());
    if (error) failFileError("delete", path, error);
}

void RemoveOrEmpty(const QString& path) {
    if (!RemoveFile(path)) WriteWholeFile(path, {});
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool FileDescriptor::close(QString* reason) {
    const int error = closeError();
    if (error && reason) *reason = reasonOf(error);
    return error == 0;
}

int FileDescriptor::closeError() {
    if (fd_ < 0) return 0;
    // The descriptor is gone whatever close says; it is not closed twice.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) == 0 || errno == EINTR) return 0;
    return errno;
}

FileDescriptor TryOpenRegularFile(const QString& path, FileAccess access, qint64* size, int* error, bool* notRegular,
                                  bool followLinks) {
    *error = 0;
    *notRegular = false;
    // A refused file is left as it is: not created, not emptied.
    if (access != FileAccess::Read && (*error = refusalOf(path)) != 0) return {};
    if ((access == FileAccess::Read || access == FileAccess::ReadWrite) && looks().beforeReading)
        looks().beforeReading(path);
    const QByteArray native = nativePath(path);
    // Non-blocking, so that a FIFO is refused instead of waited on; it
    // changes nothing for a regular file.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR | O_CREAT; break;
    case FileAccess::Write:
    case FileAccess::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    }
    const int fd = openName(native, flags);
    struct stat st;
    if (fd < 0) {
        *error = errno;
        // Whatever the open said (a FIFO without a reader, a folder opened
        // for writing, a link where none is followed), a name that leads to
        // something other than a regular file is refused as such.
        *notRegular = !isMissing(*error) &&
                      (followLinks ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) == 0 &&
                      !S_ISREG(st.st_mode);
        return {};
    }
    FileDescriptor file(fd);
    if (::fstat(fd, &st) != 0) {
        *error = errno;
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        *notRegular = true;
        return {};
    }
    // Emptied only once it is known to be a regular file.
    if (access == FileAccess::Write && st.st_size > 0) {
        if (::ftruncate(fd, 0) != 0) {
            *error = errno;
            return {};
        }
        st.st_size = 0;
    }
    if (size) *size = qint64(st.st_size);
    return file;
}

FileDescriptor OpenRegularFile(const QString& path, FileAccess access, qint64* size, std::string_view action,
                               bool followLinks) {
    int error = 0;
    bool notRegular = false;
    FileDescriptor file = TryOpenRegularFile(path, access, size, &error, &notRegular, followLinks);
    if (notRegular) failFileError("open", path, kNotRegularFile);
    if (isRefusal(error)) failFileError("write", path, error);
    if (!file.isOpen() && !(access == FileAccess::Read && isMissing(error))) failFileError(action, path, error);
    return file;
}

bool ReadWholeFile(const QString& path, QByteArray& bytes, FileAccess access, bool followLinks) {
    bytes.clear();
    qint64 size = 0;
    const FileDescriptor file = OpenRegularFile(path, access, &size, "open", followLinks);
    if (!file.isOpen()) return false;
    // One read asking for a byte more than the file holds: a shorter answer
    // is the end of the file; a file that grew meanwhile is read on.
    qsizetype have = 0;
    qsizetype want = qsizetype(size) + 1;
    for (;;) {
        bytes.resize(have + want);
        const ssize_t n = ::read(file.get(), bytes.data() + have, size_t(want));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            bytes.clear();
            failFileError("read", path, error);
        }
        have += qsizetype(n);
        if (n < want) break;
        want = qMax<qsizetype>(want, 1 << 16);
    }
    bytes.resize(have);
    return true;
}

namespace {
std::vector<iovec> partsOf(const QList<QByteArray>& records) {
    std::vector<iovec> parts;
    parts.reserve(size_t(records.size()));
    for (const QByteArray& r : records)
        if (!r.isEmpty()) parts.push_back({const_cast<char*>(r.constData()), size_t(r.size())});
    return parts;
}
}  // namespace

void ReadRecordsInto(const FileDescriptor& file, const QString& path, QList<QByteArray>& records) {
    std::vector<iovec> parts;
    parts.reserve(size_t(records.size()));
    for (QByteArray& r : records)
        if (!r.isEmpty()) parts.push_back({r.data(), size_t(r.size())});
    constexpr int kEndedEarly = -1;
    int error = 0;
    transferAll(
        parts, [&](iovec* p, int n, qint64) { return ::readv(file.get(), p, n); }, kEndedEarly, &error);
    if (error) failFileError("read", path, error == kEndedEarly ? kFileEndsEarly : error);
}

int WriteRecords(int fd, const QList<QByteArray>& records, qint64 offset) {
    std::vector<iovec> parts = partsOf(records);
    int error = 0;
    writeParts(fd, parts, offset, &error);
    return error;
}

namespace {
// A failed write of `path` that added `added` bytes to a file of `before`
// bytes: the file is cut back, the write guard is told (a run's journal
// gives the file its old bytes when it keeps them), and the failure goes
// on.
[[noreturn]] void restoreAfterWrite(int fd, const QString& path, qint64 before, qint64 added, int error) {
    if (added > 0) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && qint64(st.st_size) > before) (void)::ftruncate(fd, off_t(before));
    }
    tellFailed(path);
    failFileError("write", path, error);
}
}  // namespace

void AppendOrRestore(const FileDescriptor& file, const QString& path, QByteArrayView bytes) {
    refuseIfGuarded(path);
    if (bytes.isEmpty()) return;
    int error = 0;
    const qint64 done = writeFully(file.get(), bytes, -1, &error);
    if (!error) {
        written(path);
        return;
    }
    // Every byte of this write went to the end of the file, so it held
    // `done` bytes less before it; only a failure needs to know.
    struct stat st;
    const qint64 before = ::fstat(file.get(), &st) == 0 ? qint64(st.st_size) - done : 0;
    restoreAfterWrite(file.get(), path, before, done, error);
}

void WriteAtOrRestore(const FileDescriptor& file, const QString& path, qint64 offset, QByteArrayView bytes) {
    refuseIfGuarded(path);
    if (bytes.isEmpty()) return;
    WriteAtOrRestore(file, path, offset, bytes, FileLength(file, path, "write"));
}

void WriteAtOrRestore(const FileDescriptor& file, const QString& path, qint64 offset, QByteArrayView bytes,
                      qint64 sizeBefore) {
    refuseIfGuarded(path);
    if (bytes.isEmpty()) return;
    int error = 0;
    const qint64 done = writeFully(file.get(), bytes, offset, &error);
    if (error) restoreAfterWrite(file.get(), path, sizeBefore, done, error);
    written(path);
}

void WriteWholeFile(const QString& path, QByteArrayView bytes) {
    FileDescriptor file = OpenRegularFile(path, FileAccess::Write, nullptr, "create");
    int error = 0;
    writeFully(file.get(), bytes, -1, &error);
    if (!error) error = file.closeError();
    if (error) {
        tellFailed(path);
        failFileError("write", path, error);
    }
    written(path);
}

FileDescriptor CreateNewFile(const QString& path, int* error) {
    if (const int refusal = refusalOf(path)) {
        if (error) *error = refusal;
        return {};
    }
    const int fd = openName(nativePath(path), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY);
    if (error) *error = fd < 0 ? errno : 0;
    return FileDescriptor(fd);
}

FileDescriptor OpenEmptyOrNewFile(const QString& path, int* error) {
    if (const int refusal = refusalOf(path)) {
        if (error) *error = refusal;
        return {};
    }
    const int fd = openName(nativePath(path), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (error) *error = fd < 0 ? errno : 0;
    return FileDescriptor(fd);
}

NameKind LookUpName(const QString& path, bool followLinks) {
    struct stat st;
    const QByteArray native = nativePath(path);
    const int result = followLinks ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st);
    return kindOf(result, st);
}

bool StandsAlone(const QString& path) {
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

bool StandsAlone(const FileDescriptor& file, qint64& size) {
    struct stat st;
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
    size = qint64(st.st_size);
    return true;
}

int LinkName(const QString& from, const QString& to) {
    return ::link(nativePath(from).constData(), nativePath(to).constData()) == 0 ? 0 : errno;
}

int RenameName(const QString& from, const QString& to) {
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0 ? 0 : errno;
}

FolderNames::FolderNames(const QString& folder)
    : folder_(openName(nativePath(folder), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

NameKind FolderNames::lookUp(const char* name) const {
    if (!folder_.isOpen()) return NameKind::Nothing;
    struct stat st;
    const int result = ::fstatat(folder_.get(), name, &st, 0);
    return kindOf(result, st);
}

QByteArray NameBytes(const QString& name) { return nativePath(name); }

bool ListNames(const QString& folder, const std::function<void(QByteArrayView name)>& onName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(fsPath(folder), ec);
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        const std::string raw = it->path().filename().string();
        onName(QByteArrayView(raw.data(), qsizetype(raw.size())));
    }
    return !ec;
}

namespace {
// A new scratch file: created where nothing stands, so that whatever was
// left there (a file, a link) is deleted and never written through. A
// failure names `path`, the file the scratch is for.
FileDescriptor createScratch(const QString& scratch, const QString& path) {
    for (int attempt = 0;; ++attempt) {
        int error = 0;
        FileDescriptor file = CreateNewFile(scratch, &error);
        if (file.isOpen()) return file;
        if (error != EEXIST || attempt == 2) failFileError("create", path, error);
        RemoveOrFail(scratch);
    }
}
}  // namespace

void ReplaceFile(const QString& path, QByteArrayView bytes, const QString& scratchPath) {
    const QString scratch = scratchPath.isEmpty() ? ScratchFileOf(path) : scratchPath;
    refuseIfGuarded(path);
    if (guard()) guard()->beforeReplace(path);
    try {
        // The file is named, not its scratch: the user knows the file.
        FileDescriptor file = createScratch(scratch, path);
        int error = 0;
        writeFully(file.get(), bytes, -1, &error);
        if (error) failFileError("write", path, error);
        if (int closeError = file.closeError()) failFileError("write", path, closeError);
        if (::rename(nativePath(scratch).constData(), nativePath(path).constData()) != 0)
            failFileError("replace", path, errno);
    } catch (...) {
        RemoveFile(scratch);
        tellFailed(path);
        throw;
    }
    if (guard()) guard()->replaced(path);
    written(path);
}

void RequireRegularFile(const QString& path) {
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        failFileError("open", path, kNotRegularFile);
}

void MakeFolders(const QString& path) {
    std::error_code ec;
    std::filesystem::create_directories(fsPath(path), ec);
    if (ec) failFileError("create folder", path, ec.value());
}

void SetRemoveFileHook(std::function<bool(const QString&)> h) { hook() = std::move(h); }

}  // namespace rw
