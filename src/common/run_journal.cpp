#include "common/run_journal.h"

#include "common/errors.h"
#include "common/file_ops.h"
#include "common/skip.h"
#include "common/system_text.h"

#include <QHash>

#include <cerrno>
#include <utility>
#include <vector>

namespace rw {
namespace {

// The files of the running journal, by path.
struct JournalEntry {
    bool existed = false;   // something other than a folder stood there before the run
    bool backedUp = false;  // its old bytes are linked beside it
    bool replaced = false;  // the run has put new bytes there
    bool failed = false;    // given back, or found that it cannot be: takes no more writes in this run
    bool putBack = false;   // once failed: it holds what it held before the run (absent where it was)
};
struct Journal {
    bool active = false;
    QHash<QString, JournalEntry> files;
    // The run's record, open for adding the files it touches; the folder
    // its names are relative to; the run's name there.
    FileDescriptor record;
    QString recordPath;
    QString folder;
    QString task;
    SkipLog* log = nullptr;
    bool backupRefusalSaid = false;
};
Journal& journal() {
    static Journal j;
    return j;
}

// The journals set aside while a press runs inside their run's event turn,
// the innermost last.
std::vector<Journal>& paused() {
    static std::vector<Journal> p;
    return p;
}

// The runs noted by the presses of the table, while they run.
QStringList& noted() {
    static QStringList n;
    return n;
}

// The skip log's item of the copy of a file's old bytes.
constexpr char kBackupItem[] = "処理の前の内容の控え";

std::function<int(const QByteArray&, const QByteArray&)>& linkHook() {
    static std::function<int(const QByteArray&, const QByteArray&)> h;
    return h;
}

// A second name for the file, or what a test makes of it: 0 or the
// system's error.
int linkFile(const QString& from, const QString& to) {
    if (linkHook()) return linkHook()(NameBytes(from), NameBytes(to));
    return LinkName(from, to);
}

QString backupOf(const QString& path) { return path + QStringLiteral(".before"); }

// ---- The run's record ---------------------------------------------------------
//
// One line per entry, UTF-8: "run<TAB>task" for a run that has started and
// not ended, "file<TAB>name" for a file the running run replaces (written
// before its scratch or its link is made), the name relative to the
// record's folder.

struct RecordLines {
    QStringList runs;
    QStringList files;
    // Why the record cannot be read, in the user's words; empty when it
    // can, or is not there.
    QString unreadable;
};

// A line of the record's own: a run with its task in words, or a file with
// its name.
bool ownLine(const QByteArray& line) {
    if (line.startsWith("file\t")) return line.size() > 5;
    if (!line.startsWith("run\t") || line.size() == 4) return false;
    for (const QChar c : QString::fromUtf8(line.mid(4)))
        if (c.unicode() < 0x20 || c == QChar::ReplacementCharacter) return false;
    return true;
}

// The reason a failed reading of the record gives, in the user's words;
// empty for a record that is not there.
QString readingFailure(const StepFailure& e) {
    const auto* f = dynamic_cast<const FileFailure*>(&e);
    if (!f) return QString::fromStdString(SayFailure(e).cause);
    if (f->error() == ENOENT || f->error() == ENOTDIR) return {};
    return f->error() != 0 ? ErrorText(f->error()) : QString::fromStdString(f->reason());
}

RecordLines readRecord(const QString& record) {
    RecordLines r;
    QByteArray bytes;
    try {
        ReadWholeFile(record, bytes, FileAccess::Read, /*followLinks=*/false);
    } catch (const StepFailure& e) {
        r.unreadable = readingFailure(e);  // it knows of nothing
        return r;
    }
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // The last line without its end is a note a kill cut short: of a
        // file, as only those are added to the record rather than written
        // whole with it.
        if (i + 1 == lines.size() && (line.startsWith("file\t") || QByteArrayView("file\t").startsWith(line))) continue;
        if (line.isEmpty()) continue;
        if (!ownLine(line)) {
            r.unreadable = QString::fromUtf8("記録の形になっていない行があります");
            continue;
        }
        const QString value = QString::fromUtf8(line.mid(line.indexOf('\t') + 1));
        if (line.startsWith("run\t")) r.runs.append(value);
        else r.files.append(value);
    }
    return r;
}

QByteArray recordBytes(const QStringList& runs) {
    QByteArray b;
    for (const QString& run : runs) b += "run\t" + run.toUtf8() + '\n';
    return b;
}

QString folderOf(const QString& record) {
    const qsizetype slash = record.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : record.left(slash + 1);
}

QByteArray recordBytes(const RecordLines& r) {
    QByteArray b = recordBytes(r.runs);
    for (const QString& file : r.files) b += "file\t" + file.toUtf8() + '\n';
    return b;
}

// The leftovers of the runs the record knows of (their links, their
// scratch files) go; the record keeps only the runs.
QStringList clearLeftovers(const QString& record) {
    RemoveFile(ScratchFileOf(record));  // a record being replaced when the run was killed
    const RecordLines r = readRecord(record);
    if (r.runs.isEmpty() && r.files.isEmpty()) return {};
    const QString folder = folderOf(record);
    for (const QString& name : r.files) {
        // Only names inside the folder were noted; anything else is not ours.
        if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1String(".."))) continue;
        RemoveFile(backupOf(folder + name));
        RemoveFile(ScratchFileOf(folder + name));
    }
    if (r.runs.isEmpty()) RemoveFile(record);
    else if (!r.files.isEmpty()) ReplaceFile(record, recordBytes(r.runs));
    return r.runs;
}

// The running run can note no more files in its record.
void notingEnded(const StepFailure& e) {
    Journal& j = journal();
    // Without the notes a kill leaves the files' leftovers to the next run
    // of the same files; the run itself goes on.
    j.record.close();
    if (j.log)
        j.log->record(kRunRecordItem, e,
                      "処理の記録に書き足せません（途中で止まった時の残りのファイルは、次にそのファイルを"
                      "書くまで残ります）: ");
}

// The running run notes a file before it replaces it.
void noteFile(const QString& path) {
    Journal& j = journal();
    if (!j.record.isOpen() || !path.startsWith(j.folder)) return;
    const QByteArray line = "file\t" + path.mid(j.folder.size()).toUtf8() + '\n';
    try {
        AppendOrRestore(j.record, j.recordPath, line);
    } catch (const StepFailure& e) {
        notingEnded(e);
    }
}

// The journal's one line for a run whose files' old bytes cannot be kept.
void sayBackupRefused(const QString& path, int error) {
    Journal& j = journal();
    if (!j.log || j.backupRefusalSaid) return;
    j.backupRefusalSaid = true;
    const std::string cause =
        QString::fromUtf8(
            "処理の前の内容を残せません（%1）。この処理で書き込みが失敗したファイルは、前の内容に戻りません")
            .arg(ErrorText(error))
            .toStdString();
    j.log->record(kBackupItem, StepFailure("cannot keep the old bytes of " + path.toStdString() + ": " +
                                               ErrorText(error).toStdString(),
                                           cause, ShownFileName(path)));
}

// Before the file's first replace in the run: its old bytes are kept.
void keepBeforeReplace(const QString& path) {
    Journal& j = journal();
    if (j.files.contains(path)) return;
    noteFile(path);
    JournalEntry e;
    // A link or a special file is given back as it stood, as a file is.
    const NameKind kind = LookUpName(path, /*followLinks=*/false);
    e.existed = kind == NameKind::NoFolder;
    const QString backup = backupOf(path);
    if (e.existed) {
        // A link left behind by an earlier run goes first.
        int error = linkFile(path, backup);
        if (error == EEXIST && RemoveFile(backup)) error = linkFile(path, backup);
        e.backedUp = error == 0;
        if (error && error != EEXIST) sayBackupRefused(path, error);
    } else {
        // Not there at the start: what an earlier run left beside it is stale.
        RemoveFile(backup);
    }
    j.files.insert(path, e);
}

// The file as it was before the run, where that can be: its link renamed
// back over it, or, when nothing stood there, removed; a file the run has
// not replaced still holds its old bytes. Either way it takes no more
// writes in the run; `putBack` says whether it holds what it held.
void giveBack(const QString& path, JournalEntry& e) {
    if (e.failed) return;
    e.failed = true;
    const QString backup = backupOf(path);
    if (e.backedUp && !e.replaced) {
        // Its replace failed: the file and its link are still one file,
        // the old one; the link goes (or goes at the run's end).
        e.putBack = true;
        if (RemoveFile(backup)) e.backedUp = false;
    } else if (e.backedUp) {
        e.putBack = RenameName(backup, path) == 0;
        e.backedUp = !e.putBack;
    } else if (e.existed) {
        // No link of its old bytes: only a file the run has not replaced
        // still holds them.
        e.putBack = !e.replaced;
    } else {
        e.putBack = RemoveFile(path);
    }
}

// The file layer's guard while a journal runs.
class Guard final : public WriteGuard {
public:
    int refusal(const QString& path) override {
        const Journal& j = journal();
        const auto it = j.files.constFind(path);
        if (it == j.files.cend() || !it->failed) return 0;
        return it->putBack ? kRefusedAfterFailure : kRefusedNotPutBack;
    }
    void beforeReplace(const QString& path) override { keepBeforeReplace(path); }
    void replaced(const QString& path) override {
        const auto it = journal().files.find(path);
        if (it != journal().files.end()) it->replaced = true;
    }
    void failed(const QString& path) override {
        // A file first touched by an append is not known: the write itself
        // was cut back.
        const auto it = journal().files.find(path);
        if (it != journal().files.end()) giveBack(it.key(), *it);
    }
};
Guard& guard() {
    static Guard g;
    return g;
}

void start() {
    journal().active = true;
    SetWriteGuard(&guard());
}

// The record as `r` says, gone when it names nothing.
void writeRecord(const QString& record, const RecordLines& r) {
    if (r.runs.isEmpty() && r.files.isEmpty()) RemoveFile(record);
    else ReplaceFile(record, recordBytes(r));
}

// The record opened for the journal's notes; a link in its place is not
// followed.
FileDescriptor openForNotes(const QString& record) {
    return OpenRegularFile(record, FileAccess::Append, nullptr, "open", /*followLinks=*/false);
}

// The record's runs changed, its files kept; written past the journal's
// guard (the record is no file of the run) and, while a journal notes into
// it, reopened for the journal.
void changeRuns(const QString& record, const std::function<void(QStringList&)>& change) {
    Journal& j = journal();
    RecordLines r = readRecord(record);
    change(r.runs);
    const bool reopen = j.record.isOpen() && j.recordPath == record;
    struct PastTheGuard {
        WriteGuard* const running = SetWriteGuard(nullptr);
        ~PastTheGuard() { SetWriteGuard(running); }
    };
    {
        const PastTheGuard past;
        writeRecord(record, r);
    }
    if (!reopen) return;
    j.record.close();  // its name now stands for the new record
    j.record = openForNotes(record);
}
}  // namespace

RunJournal::RunJournal() : owner_(!journal().active) {
    if (owner_) start();
}

RunJournal::RunJournal(const QString& record, const QString& task, SkipLog* log) : owner_(!journal().active) {
    if (!owner_) return;
    Journal& j = journal();
    // Written while no journal runs, so that the record keeps no backup.
    // Inside a press that runs in a journalled run's event turn, that run's
    // notes stay: its backups are still its own.
    RecordLines r;
    if (paused().empty()) r.runs = clearLeftovers(record);
    else r = readRecord(record);
    r.runs.removeAll(task);
    r.runs.append(task);
    try {
        ReplaceFile(record, recordBytes(r));
        j.record = openForNotes(record);
        j.recordPath = record;
        j.folder = folderOf(record);
        j.task = task;
    } catch (const StepFailure& e) {
        if (log) log->record(kRunRecordItem, e, kRunRecordNotKept);
    }
    j.log = log;
    start();
}

RunJournal::~RunJournal() {
    if (!owner_) return;
    Journal& j = journal();
    SetWriteGuard(nullptr);
    j.active = false;
    QStringList own;
    for (auto it = j.files.cbegin(); it != j.files.cend(); ++it) {
        const QString& path = it.key();
        if (it->backedUp) RemoveFile(backupOf(path));
        own.append(path.mid(j.folder.size()));
    }
    j.files.clear();
    j.log = nullptr;
    j.backupRefusalSaid = false;
    if (j.recordPath.isEmpty()) return;
    // The run has ended: the record keeps only the runs that have not, and
    // the notes of a run set aside outside it.
    j.record.close();
    RecordLines r = readRecord(j.recordPath);
    r.runs.removeAll(j.task);
    if (paused().empty()) r.files.clear();
    for (const QString& name : std::as_const(own)) r.files.removeAll(name);
    try {
        writeRecord(j.recordPath, r);
    } catch (const StepFailure&) {
        // The record then still names this run: the next start says it did
        // not finish, which a record that cannot be written cannot help.
    }
    j.recordPath.clear();
    j.folder.clear();
    j.task.clear();
}

bool RunJournal::active() { return journal().active; }

QString RunJournal::currentTask() { return journal().active ? journal().task : QString(); }

void NoteRunStarted(const QString& record, const QString& task) {
    noted().append(task);
    changeRuns(record, [&](QStringList& runs) {
        runs.removeAll(task);
        runs.append(task);
    });
}

void NoteRunEnded(const QString& record, const QString& task) {
    noted().removeOne(task);
    changeRuns(record, [&](QStringList& runs) { runs.removeAll(task); });
}

void NoteRunStopped(const QString& record, const QString& task) {
    noted().removeOne(task);
    changeRuns(record, [&](QStringList& runs) {
        if (!runs.contains(task)) runs.append(task);
    });
}

bool PauseRunJournal() {
    if (!journal().active) return false;
    SetWriteGuard(nullptr);
    paused().push_back(std::move(journal()));
    journal() = Journal{};
    return true;
}

void ResumeRunJournal() {
    if (paused().empty() || journal().active) return;
    journal() = std::move(paused().back());
    paused().pop_back();
    Journal& j = journal();
    SetWriteGuard(&guard());
    if (!j.record.isOpen()) return;
    // The press inside has replaced the record: its name stands for the new
    // one.
    j.record.close();
    try {
        j.record = openForNotes(j.recordPath);
    } catch (const StepFailure& e) {
        notingEnded(e);
    }
}

namespace {
QStringList notRunningNow(QStringList runs) {
    if (journal().active) runs.removeAll(journal().task);
    for (const Journal& j : paused()) runs.removeAll(j.task);
    for (const QString& task : std::as_const(noted())) runs.removeAll(task);
    return runs;
}
}  // namespace

QStringList UnfinishedRuns(const QString& record) { return notRunningNow(readRecord(record).runs); }

QString RunRecordUnreadable(const QString& record) { return readRecord(record).unreadable; }

QStringList ClearUnfinishedRuns(const QString& record) {
    if (journal().active || !paused().empty()) return UnfinishedRuns(record);
    return notRunningNow(clearLeftovers(record));
}

bool GiveBackRunStart(const QString& path) {
    Journal& j = journal();
    if (!j.active) return false;
    auto it = j.files.find(path);
    if (it == j.files.end()) {
        // Not replaced in this run: it still holds what it held before;
        // the rest of the run leaves it so.
        JournalEntry e;
        e.failed = e.putBack = true;
        j.files.insert(path, e);
        return true;
    }
    giveBack(it.key(), *it);
    return it->putBack;
}

void SetBackupLinkHook(std::function<int(const QByteArray& from, const QByteArray& to)> hook) {
    linkHook() = std::move(hook);
}

}  // namespace rw
