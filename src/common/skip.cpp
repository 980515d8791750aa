#include "common/skip.h"

#include "common/errors.h"
#include "common/file_ops.h"
#include "common/kestrav_path.h"
#include "common/system_text.h"
#include "common/ui_port.h"

#include <QDateTime>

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
}  // namespace

void SkipLog::record(std::string_view what, std::string_view why) {
    std::string line(what);
    line += ": ";
    line += why;
    skipped_.push_back(std::move(line));
    entries_.push_back({oneLine(why), oneLine(what)});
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
    std::string cause(telling.consequence);
    cause += words.cause;
    cause += telling.remedy;
    std::string item(what);
    if (!words.item.empty()) item += "（" + words.item + "）";
    entries_.push_back({oneLine(cause), oneLine(item), telling.everyItem});
}

void SkipLog::append(const SkipLog& other) {
    skipped_.insert(skipped_.end(), other.skipped_.begin(), other.skipped_.end());
    entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

std::vector<SkipLog::Cause> SkipLog::causes(size_t itemsShown) const {
    std::vector<Cause> out;
    std::vector<std::unordered_set<std::string_view>> items;
    std::unordered_map<std::string_view, size_t> at;
    for (const Entry& e : entries_) {
        const auto [it, added] = at.emplace(e.cause, out.size());
        if (added) {
            out.push_back({e.cause, 0, {}, 0, false});
            items.emplace_back();
        }
        out[it->second].everyItem = out[it->second].everyItem || e.everyItem;
    }
    for (const Entry& e : entries_) {
        const size_t k = at.at(e.cause);
        Cause& c = out[k];
        ++c.count;
        if (items[k].insert(e.item).second) {
            ++c.distinctItems;
            if (c.everyItem || c.items.size() < itemsShown) c.items.push_back(e.item);
        }
    }
    return out;
}

QByteArray SkipLogBlock(const std::string& task, size_t skipped, const std::vector<SkipLog::Cause>& causes,
                        const QString& time) {
    QByteArray b = '[' + time.toUtf8() + "] " + QByteArray::fromStdString(oneLine(task)) + ": " +
                   QString::fromUtf8("飛ばした命令 %1 件（原因 %2 種）")
                       .arg(qulonglong(skipped))
                       .arg(qulonglong(causes.size()))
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

QString SkipSummaryText(size_t skipped, const QString& logPath, const QString& logFailure) {
    QString text = QString::fromUtf8("処理できずに飛ばした命令が %1 件あります。").arg(qulonglong(skipped));
    if (logFailure.isEmpty()) text += QString::fromUtf8("一覧: ") + logPath;
    else text += QString::fromUtf8("一覧を %1 に書けませんでした (%2)。").arg(logPath, logFailure);
    return text;
}

std::string StderrSummary(const std::string& task, size_t skipped, const std::vector<SkipLog::Cause>& causes,
                          const QString& logPath, const QString& logFailure) {
    const std::string head = oneLine(task) + ": ";
    std::string out = head + QString::fromUtf8("飛ばした命令 %1 件（原因 %2 種）。")
                                 .arg(qulonglong(skipped))
                                 .arg(qulonglong(causes.size()))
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
    if (skipped_.empty()) return 0;
    const QString folder = CurrentAppPath();
    const QString path = folder + QString::fromUtf16(kSkipLogFile);
    const std::vector<Cause> all = causes();
    const QString failure =
        writeLog(path, SkipLogBlock(task_, skipped_.size(), all, QDateTime::currentDateTime().toString(Qt::ISODate)));
    std::fputs(
        StderrSummary(task_, skipped_.size(), failure.isEmpty() ? all : causes(kStderrItemsWithoutLog), path, failure)
            .c_str(),
        stderr);
    ui.messageBox(SkipSummaryText(skipped_.size(), path, failure));
    return skipped_.size();
}

}  // namespace rw
