#include "common/skip.h"

#include "common/errors.h"
#include "common/file_ops.h"
#include "common/kestrav_path.h"
#include "common/presses.h"
#include "common/system_text.h"
#include "common/task_names.h"
#include "common/ui_port.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace rw {
namespace {
// Causes on stderr per report beyond the summary: the full list is in the
// log; when the log cannot be written, stderr shows more of it, still only
// a screenful.
constexpr size_t kStderrCauses = 3;
constexpr size_t kStderrCausesWithoutLog = 20;
constexpr size_t kStderrItemsWithoutLog = 20;
// Causes the user must act on that the box says; the rest it counts.
constexpr size_t kBoxCauses = 3;

// A text on one line of the log: line ends and tabs become blanks, so that
// every line of the log is a cause and every block starts with "[".
std::string oneLine(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

std::string joined(const std::vector<std::string>& items, size_t distinct) {
    std::string s;
    for (const std::string& item : items) {
        if (!s.empty()) s += "; ";
        s += item;
    }
    if (distinct > items.size())
        s += QString::fromUtf8("（ほか %1 件）").arg(qulonglong(distinct - items.size())).toStdString();
    return s;
}

// The newest blocks of `log` that fit in `room` bytes (a block starts with
// "[" at the start of a line).
QByteArray newestBlocks(const QByteArray& log, qsizetype room) {
    if (room <= 0) return {};
    for (qsizetype at = 0; at < log.size();) {
        if (log[at] == '[' && log.size() - at <= room) return log.mid(at);
        const qsizetype end = log.indexOf('\n', at);
        if (end < 0) break;
        at = end + 1;
    }
    return {};
}

// Adds the block to the log; an empty text on success, else the reason in
// the user's words. A log this write made and could not fill (a full disk)
// goes again: the box and stderr say it could not be written, and no empty
// file is left where none stood.
QString writeLog(const QString& path, const QByteArray& block) {
    const bool absent = LookUpName(path, /*followLinks=*/false) == NameKind::Nothing;
    bool made = false;
    auto unmade = [&] {
        if (made) RemoveFile(path);
    };
    try {
        int error = 0;
        bool notRegular = false;
        qint64 size = 0;
        FileDescriptor file =
            TryOpenRegularFile(path, FileAccess::Append, &size, &error, &notRegular, /*followLinks=*/false);
        made = absent && file.isOpen();
        if (file.isOpen() && size + block.size() <= kSkipLogLimit) {
            AppendOrRestore(file, path, block);
            return {};
        }
        if (!file.isOpen() && !notRegular) failFileError("open", path, error);
        // Over the bound, or a link (or a FIFO) standing at the name: the
        // newest blocks that fit, and this one, take its place; what a link
        // leads to is neither read nor written.
        QByteArray old;
        if (file.isOpen()) {
            file.close();
            ReadWholeFile(path, old, FileAccess::Read, /*followLinks=*/false);
        }
        ReplaceFile(path, newestBlocks(old, kSkipLogLimit - block.size()) + block);
        return {};
    } catch (const FileFailure& e) {
        unmade();
        return FailureCauseText(e);
    } catch (const std::exception& e) {
        unmade();
        return QString::fromUtf8(e.what());
    }
}

// The one file a failure names, as the user finds it; empty for none or
// several.
std::string oneFileOf(const std::exception& failure) {
    const auto* f = dynamic_cast<const FileFailure*>(&failure);
    return f && f->paths().size() == 1 ? ShownFileName(QString::fromStdString(f->paths().front())) : std::string();
}

std::string folderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

bool IsFullDisk(const std::exception& failure) {
    const auto* f = dynamic_cast<const FileFailure*>(&failure);
    return f && (f->error() == ENOSPC || f->error() == EDQUOT);
}

std::string RemedyText(std::string_view task, const std::exception& failure) {
    std::string again;
    if (task == kStartupTask) {
        again = "このプログラムをもう一度起動して下さい";
    } else {
        // A press of the table as its unfinished run is told to be pressed
        // again; any other (a viewer's) by its number or caption.
        again = PressAgainTextOfTask(QString::fromUtf8(task.data(), qsizetype(task.size()))).toStdString();
    }
    return (IsFullDisk(failure) ? "ディスクに空きを作ってから、" : "その原因を取り除いてから、") + again;
}

SkipLog::Scope::Scope(SkipLog& log, std::string name, std::string consequence)
    : log_(log), outer_(log.scope_), name_(oneLine(name)), consequence_(oneLine(consequence)) {
    log_.scope_ = this;
}

SkipLog::Scope::~Scope() { log_.scope_ = outer_; }

void SkipLog::record(std::string_view what, std::string_view why) {
    std::string line(what);
    line += ": ";
    line += why;
    skipped_.push_back(std::move(line));
    Entry e;
    e.cause = oneLine(why);
    e.item = oneLine(what);
    entries_.push_back(std::move(e));
}

void SkipLog::record(std::string_view what, const std::exception& failure, std::string_view consequence) {
    record(what, failure, Telling{consequence, {}, false});
}

void SkipLog::record(std::string_view what, const std::exception& failure, const Telling& telling) {
    std::string line(what);
    line += ": ";
    line += telling.consequence;
    line += failure.what();
    skipped_.push_back(std::move(line));
    const FailureWords words = SayFailure(failure);
    Entry e;
    e.cause = oneLine(words.cause);
    e.consequence = oneLine(telling.consequence);
    // What to do: as told, else as the failure says it.
    e.remedy = oneLine(telling.remedy.empty() ? std::string_view(words.remedy) : telling.remedy);
    // A full disk is the user's to clear, whatever statement met it: the
    // scope it left incomplete is named, or else its files, by folder where
    // many.
    const bool fullDisk = e.remedy.empty() && IsFullDisk(failure);
    if (fullDisk) e.remedy = RemedyText(task_, failure);
    // Every item of a cause the user acts on, and every file of one that
    // says what became of the file, is named: the files are few, a file
    // many statements met being one item.
    e.everyItem = telling.everyItem || !e.remedy.empty() || words.aboutTheFile;
    if (fullDisk && e.consequence.empty() && scope_) {
        e.consequence = scope_->consequence_;
        e.item = scope_->name_;
    } else {
        e.item = words.aboutTheFile ? words.item : std::string(what);
        if (!words.aboutTheFile && !words.item.empty()) e.item += "（" + words.item + "）";
        e.item = oneLine(e.item);
        if (fullDisk) {
            e.file = oneLine(oneFileOf(failure));
            e.folder = folderOf(e.file);
            e.byFolder = ByFolder::WhenMany;
        }
    }
    entries_.push_back(std::move(e));
}

void SkipLog::recordFile(const QString& path, std::string_view cause, const Telling& telling, bool byFolder) {
    Entry e;
    e.file = oneLine(ShownFileName(path));
    e.fileSaid = true;
    e.consequence = oneLine(telling.consequence);
    e.cause = oneLine(cause);
    e.remedy = oneLine(telling.remedy);
    e.item = e.file;
    e.folder = folderOf(e.file);
    e.byFolder = byFolder ? ByFolder::Always : ByFolder::WhenMany;
    e.everyItem = true;  // a folder of many is one item
    entries_.push_back(std::move(e));
}

void SkipLog::append(const SkipLog& other) {
    skipped_.insert(skipped_.end(), other.skipped_.begin(), other.skipped_.end());
    entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

std::vector<SkipLog::Cause> SkipLog::causes(size_t itemsShown) const {
    std::vector<Cause> out;
    std::vector<size_t> causeOf(entries_.size());
    std::unordered_map<std::string, size_t> at;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        std::string said = e.consequence + e.cause;
        std::string text = e.remedy.empty() ? said : said + "。" + e.remedy;
        const auto [it, added] = at.emplace(text, out.size());
        if (added)
            out.push_back({std::move(text), 0, {}, 0, false, std::move(said), e.consequence, e.cause, e.remedy, 0});
        causeOf[i] = it->second;
        out[it->second].everyItem = out[it->second].everyItem || e.everyItem;
    }
    // The files of each cause by folder: a folder is counted where asked,
    // or where it holds more of them than a line shows.
    using Folders = std::unordered_map<std::string_view, std::unordered_set<std::string_view>>;
    std::vector<Folders> files(out.size());
    std::vector<std::unordered_set<std::string_view>> always(out.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.byFolder == ByFolder::Never || e.folder.empty()) continue;
        files[causeOf[i]][e.folder].insert(e.file);
        if (e.byFolder == ByFolder::Always) always[causeOf[i]].insert(e.folder);
    }
    std::vector<std::unordered_set<std::string>> items(out.size());
    std::vector<std::unordered_set<std::string_view>> things(out.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const size_t k = causeOf[i];
        Cause& c = out[k];
        ++c.count;
        if (e.fileSaid) ++c.files;
        if (things[k].insert(e.item).second) ++c.things;
        std::string item = e.item;
        if (e.byFolder != ByFolder::Never && !e.folder.empty()) {
            const size_t n = files[k][e.folder].size();
            if (always[k].count(e.folder) || n > kItemsShown)
                item = e.folder + QString::fromUtf8("/ のファイル %1 件").arg(qulonglong(n)).toStdString();
        }
        if (items[k].insert(item).second) {
            ++c.distinctItems;
            if (c.everyItem || c.items.size() < itemsShown) c.items.push_back(std::move(item));
        }
    }
    // What the user must act on comes first.
    std::stable_partition(out.begin(), out.end(), [](const Cause& c) { return !c.remedy.empty(); });
    return out;
}

size_t UndoneCauses(const std::vector<SkipLog::Cause>& causes) {
    return size_t(
        std::count_if(causes.begin(), causes.end(), [](const SkipLog::Cause& c) { return c.count > c.files; }));
}

QByteArray SkipLogBlock(const std::string& task, size_t skipped, const std::vector<SkipLog::Cause>& causes,
                        const QString& time) {
    QByteArray b = '[' + time.toUtf8() + "] " + QByteArray::fromStdString(oneLine(task)) + ": " +
                   QString::fromUtf8("%1 %2 件（原因 %3 種）")
                       .arg(QString::fromUtf8(kUndoneWords))
                       .arg(qulonglong(skipped))
                       .arg(qulonglong(UndoneCauses(causes)))
                       .toUtf8() +
                   '\n';
    size_t restCount = 0;
    for (size_t i = 0; i < causes.size(); ++i) {
        const SkipLog::Cause& c = causes[i];
        if (i >= kSkipLogCauses && !c.everyItem) {
            restCount += c.count;
            continue;
        }
        b += QByteArray::number(qulonglong(c.count)) + '\t' + QByteArray::fromStdString(c.text) + '\t' +
             QByteArray::fromStdString(joined(c.items, c.distinctItems)) + '\n';
    }
    if (restCount > 0) {
        size_t rest = 0;
        for (size_t i = kSkipLogCauses; i < causes.size(); ++i) rest += causes[i].everyItem ? 0 : 1;
        b += QByteArray::number(qulonglong(restCount)) + '\t' +
             QString::fromUtf8("ほか %1 種の原因").arg(qulonglong(rest)).toUtf8() + '\n';
    }
    return b;
}

namespace {
// A consequence as the box says it: without its closing ": " and the
// aside in brackets at its end, which the log gives.
QString shortConsequence(const std::string& consequence) {
    QString c = QString::fromStdString(consequence).trimmed();
    if (c.endsWith(u':')) c.chop(1);
    if (c.endsWith(u'）')) {
        int depth = 0;
        for (qsizetype i = c.size() - 1; i >= 0; --i) {
            depth += c[i] == u'）' ? 1 : c[i] == u'（' ? -1 : 0;
            if (depth == 0) {
                if (i > 0) c.truncate(i);
                break;
            }
        }
    }
    return c;
}

// The causes the user must act on, as the box says them: one sentence per
// cause in their words and what to do, what it left counted inside it
// ("書き込めません（…）（空で書いた走行ファイル 1368 件、ほか 4 件）。
// ディスクに空きを作ってから、② をもう一度押して下さい。").
QString actOnText(const std::vector<SkipLog::Cause>& causes) {
    struct Said {
        std::string cause, remedy;
        QStringList left;
        size_t bare = 0;
    };
    std::vector<Said> said;
    for (const SkipLog::Cause& c : causes) {
        if (c.remedy.empty()) continue;
        auto s = std::find_if(said.begin(), said.end(),
                              [&](const Said& x) { return x.cause == c.cause && x.remedy == c.remedy; });
        if (s == said.end()) s = said.insert(said.end(), Said{c.cause, c.remedy, {}, 0});
        if (c.consequence.empty()) s->bare += c.things;
        else s->left << shortConsequence(c.consequence) + QString::fromUtf8(" %1 件").arg(qulonglong(c.things));
    }
    QString text;
    const size_t shown = std::min(said.size(), kBoxCauses);
    for (size_t i = 0; i < shown; ++i) {
        Said& s = said[i];
        if (s.bare > 0) s.left << QString::fromUtf8(s.left.isEmpty() ? "%1 件" : "ほか %1 件").arg(qulonglong(s.bare));
        text += QString::fromStdString(s.cause) + QStringLiteral("（") + s.left.join(QStringLiteral("、")) +
                QStringLiteral("）。");
        // What to do, once after the causes it answers.
        if (i + 1 == shown || said[i + 1].remedy != s.remedy)
            text += QString::fromStdString(s.remedy) + QStringLiteral("。");
    }
    if (said.size() > kBoxCauses)
        text += QString::fromUtf8("ほかにも対処の要る原因が %1 種あります。").arg(qulonglong(said.size() - kBoxCauses));
    return text;
}
}  // namespace

QString SkipSummaryText(const std::vector<SkipLog::Cause>& causes, size_t skipped, const QString& logPath,
                        const QString& logFailure) {
    QString text = actOnText(causes);
    if (text.isEmpty() && UndoneCauses(causes) > 0) {
        // Nothing for the user to do: the cause of the most statements.
        const auto most = std::max_element(
            causes.begin(), causes.end(),
            [](const SkipLog::Cause& a, const SkipLog::Cause& b) { return a.count - a.files < b.count - b.files; });
        text += QString::fromUtf8("主な原因: ") + QString::fromStdString(most->said) +
                QString::fromUtf8("（%1 件）。").arg(qulonglong(most->things));
    }
    text += QString::fromUtf8("%1が %2 件あります（原因 %3 種）。")
                .arg(QString::fromUtf8(kUndoneWords))
                .arg(qulonglong(skipped))
                .arg(qulonglong(UndoneCauses(causes)));
    if (logFailure.isEmpty()) text += QString::fromUtf8("一覧: ") + logPath;
    else text += QString::fromUtf8("一覧を %1 に書けませんでした（%2）。").arg(logPath, logFailure);
    return text;
}

std::string StderrSummary(const std::string& task, size_t skipped, const std::vector<SkipLog::Cause>& causes,
                          const QString& logPath, const QString& logFailure) {
    const std::string head = oneLine(task) + ": ";
    std::string out = head + QString::fromUtf8("%1 %2 件（原因 %3 種）。")
                                 .arg(QString::fromUtf8(kUndoneWords))
                                 .arg(qulonglong(skipped))
                                 .arg(qulonglong(UndoneCauses(causes)))
                                 .toStdString();
    if (logFailure.isEmpty()) out += QString::fromUtf8("一覧: %1\n").arg(logPath).toStdString();
    else out += QString::fromUtf8("一覧を %1 に書けませんでした（%2）\n").arg(logPath, logFailure).toStdString();
    // The causes the user acts on item by item, then the first others a
    // screenful holds.
    size_t room = logFailure.isEmpty() ? kStderrCauses : kStderrCausesWithoutLog;
    for (const SkipLog::Cause& c : causes) room -= c.everyItem && room > 0 ? 1 : 0;
    size_t left = 0;
    for (const SkipLog::Cause& c : causes) {
        if (!c.everyItem && room == 0) {
            ++left;
            continue;
        }
        if (!c.everyItem) --room;
        const std::string items = joined(c.items, c.distinctItems);
        out += head + c.text + QString::fromUtf8("（%1 件）").arg(qulonglong(c.count)).toStdString() +
               (items.empty() ? "" : ": " + items) + '\n';
    }
    if (left > 0) out += head + QString::fromUtf8("ほか %1 種の原因\n").arg(qulonglong(left)).toStdString();
    return out;
}

size_t SkipLog::report(UiPort& ui) const {
    if (entries_.empty()) return 0;
    const QString folder = CurrentAppPath();
    const QString path = folder + QString::fromUtf16(kSkipLogFile);
    const std::vector<Cause> all = causes();
    const QString failure =
        writeLog(path, SkipLogBlock(task_, skipped_.size(), all, QDateTime::currentDateTime().toString(Qt::ISODate)));
    std::fputs(
        StderrSummary(task_, skipped_.size(), failure.isEmpty() ? all : causes(kStderrItemsWithoutLog), path, failure)
            .c_str(),
        stderr);
    ui.messageBox(SkipSummaryText(all, skipped_.size(), path, failure));
    return skipped_.size();
}

}  // namespace rw
