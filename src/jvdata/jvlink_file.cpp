/*
 * Serves JV-Link requests from a data folder on disk, and keeps that folder's location in the
 * application folder's settings file. JVOpen lists a stored request's files, sorted by folder code
 * and then by name. JVRTOpen lists the one file of a real-time key. JVRead loads one file at a
 * time, splits it at CR LF, checks the records and hands them out in order: -1 comes between
 * stored files and -403 for a damaged one. JVFiledelete sets a resume point that only the next
 * JVOpen of the same request uses. JVClose resets the reading state but keeps the file list.
 */
#include "jvdata/jvlink_file.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/paths.h"
#include "common/system_text.h"
#include "common/text_file.h"
#include "jvdata/layouts.h"
#include "jvdata/records.h"
#include "jvdata/store_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <string>
#include <utility>

namespace rw::jv {

namespace {

// Empty until a window installs a hook; while it is empty, JVSetUIProperties fails.
JvLinkSettingsHook& settingsHook() {
    static JvLinkSettingsHook h;
    return h;
}

const QString kDefaultFolder = QString::fromUtf16(kJvDataFolder);

// Adds at most one '/'. For example, "C:\app" becomes "C:/app/".
QString withSlash(QString folder) {
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// A blank setting falls back to the default folder, and a relative one is joined to the
// application folder. cleanPath then drops "." and ".." and any trailing separator, so the result
// can be compared for equality.
QString cleanAbsolute(const QString& appFolder, QString folder) {
    folder = nativeName(folder.trimmed());
    if (folder.isEmpty()) folder = kDefaultFolder;
    if (QDir::isRelativePath(folder)) folder = withSlash(appFolder) + folder;
    return QDir::cleanPath(folder);
}

// Exactly four characters, each a digit or an uppercase ASCII letter: "0B30" passes, "0b30" does
// not.
bool isFolderCode(QStringView s) {
    if (s.size() != 4) return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))) return false;
    }
    return true;
}

// The length must be exactly n, besides the digit check on the Latin-1 bytes.
bool allDigits(const QString& s, qsizetype n) { return s.size() == n && isDigits(s.toLatin1(), n); }

// No JV-Data record is longer than a trifecta odds record.
constexpr qsizetype kLongestRecord = 83285;

// A record of a kind the system reads must have its kind's published length;
// what is wrong with it otherwise.
std::string recordFault(QByteArrayView record) {
    const auto kind = kindOf(record);
    // Records of an unknown kind pass. The size checked is the slice loadFile cut, line end
    // included.
    if (!kind || record.size() == layout(*kind).length) return {};
    return std::string(layout(*kind).code.data(), 2) + " のレコードなのに " + std::to_string(record.size()) +
           " バイトです（この種類は " + std::to_string(layout(*kind).length) + " バイト）";
}

// A file that lies inside the data folder, not reached through a link.
bool insideFolder(const QString& path, const QString& folder) {
    const QFileInfo fi(path);
    // Links and anything that is not a regular file are refused before the path is resolved.
    if (fi.isSymLink() || !fi.isFile()) return false;
    const QString canonical = fi.canonicalFilePath();
    QString root = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || root.isEmpty()) return false;
    // The trailing '/' keeps a sibling such as "/data/JVX" from passing as inside "/data/JV".
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    return canonical.startsWith(root);
}

// The names of the ".jvd" files (any case, hidden names left out) a folder
// lists; what they name is looked at when they are taken (insideFolder).
QStringList jvdNames(const QString& folder) {
    QStringList names;
    ListNames(folder, [&](QByteArrayView name) {
        const QString n = QFile::decodeName(name.toByteArray());
        // Names starting with '.' are skipped; ".jvd" matches in any case.
        if (!n.startsWith(QLatin1Char('.')) && n.endsWith(QLatin1String(".jvd"), Qt::CaseInsensitive)) names << n;
    });
    return names;
}

}  // namespace

void setJvLinkSettingsHook(JvLinkSettingsHook hook) { settingsHook() = std::move(hook); }

QString jvLinkSettingsFile(const QString& appFolder) {
    return withSlash(appFolder) + QString::fromUtf16(kJvLinkSettingsFile);
}

QString jvLinkDataFolder(const QString& appFolder) {
    // The first line, of at most 4095 bytes; a settings file that cannot be
    // read (missing, or no regular file) leaves the default folder.
    QString stored;
    QByteArray bytes;
    bool read = false;
    try {
        read = ReadWholeFile(jvLinkSettingsFile(appFolder), bytes);
    } catch (const StepFailure&) {
        read = false;  // not a regular file, or not readable: no setting
    }
    if (read) {
        const qsizetype end = bytes.indexOf('\n');
        // At most 4095 bytes of the first line, its newline included; any trailing CR and LF are
        // then stripped. For example, "D:\JV\r\n" becomes "D:\JV".
        QByteArray line = bytes.left(std::min<qsizetype>(end < 0 ? bytes.size() : end + 1, 4095));
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        stored = cp932::decode(line);
    }
    return withSlash(cleanAbsolute(appFolder, stored));
}

bool saveJvLinkDataFolder(const QString& appFolder, const QString& folder) {
    const QString app = QDir::cleanPath(QDir::fromNativeSeparators(appFolder));
    QString absolute = cleanAbsolute(appFolder, folder);
    QString stored = absolute;
    // The application folder itself is stored as ".", which jvLinkDataFolder turns back into the
    // application folder.
    if (absolute == app) {
        stored = QStringLiteral(".");
    } else if (absolute.startsWith(app + QLatin1Char('/'))) {
        stored = absolute.mid(app.size() + 1);
    }
    try {
        TextLines settings;
        settings.line(cp932::encode(stored));
        ReplaceFile(jvLinkSettingsFile(appFolder), settings.bytes());
    } catch (const StepFailure&) {
        return false;
    }
    return true;
}

FileJvLink::FileJvLink(QString appFolder) : appFolder_(withSlash(std::move(appFolder))) {}

// Only an empty identifier is refused.
std::int32_t FileJvLink::JVInit(const QString& softwareId) { return softwareId.isEmpty() ? kJvBadSoftwareId : 0; }

std::int32_t FileJvLink::JVSetUIProperties() {
    const JvLinkSettingsHook& hook = settingsHook();
    if (!hook) return kJvSettingsFailed;
    QString current = jvLinkDataFolder(appFolder_);
    // The hook gets the folder without its trailing '/'.
    current.chop(1);
    QString chosen = current;
    if (!hook(chosen)) return kJvSettingsFailed;
    // A choice that cleans to the same folder returns 0 without writing the settings file.
    if (cleanAbsolute(appFolder_, chosen) == current) return 0;
    return saveJvLinkDataFolder(appFolder_, chosen) ? 0 : kJvSettingsFailed;
}

std::int32_t FileJvLink::JVOpen(const QString& dataSpec, const QString& /*fromTime*/, std::int32_t /*option*/,
                                std::int32_t& readCount, std::int32_t& downloadCount, QString& lastFileTimestamp) {
    // The resume point is taken and cleared before startRequest, so it applies to this JVOpen
    // only; a failed open also uses it up.
    const QString resumeRequest = std::exchange(resumeRequest_, QString());
    const int resumePart = std::exchange(resumePart_, -1);
    const QString resumeFile = std::exchange(resumeFile_, QString());
    startRequest();
    // Until the spec is found valid, the request stays closed and both counts stay 0.
    open_ = false;
    readCount = 0;
    downloadCount = 0;
    lastFileTimestamp.clear();
    // The spec must be whole 4-character folder codes. Repeats are dropped: "RACERACE" gives one
    // part.
    if (dataSpec.isEmpty() || dataSpec.size() % 4 != 0) return kJvBadDataSpec;
    QStringList parts;
    for (qsizetype i = 0; i < dataSpec.size(); i += 4) {
        const QString part = dataSpec.mid(i, 4);
        if (!isFolderCode(part)) return kJvBadDataSpec;
        if (!parts.contains(part)) parts << part;
    }

    const QString folder = jvLinkDataFolder(appFolder_);
    for (int p = 0; p < int(parts.size()); ++p) {
        const QString& part = parts[p];
        QDir dir(folder + part);
        // A missing folder, or one that is a link, adds no files and no error.
        if (!dir.exists() || QFileInfo(folder + part).isSymLink()) continue;
        QStringList names = jvdNames(folder + part);
        // QString order compares UTF-16 units, so uppercase names sort before lowercase ones.
        std::sort(names.begin(), names.end());
        for (const QString& n : names) {
            // Behind a deleted file only: nothing is delivered twice, and a
            // file that appeared before it meanwhile is not slipped in.
            if (resumeRequest == dataSpec && (p < resumePart || (p == resumePart && n <= resumeFile))) continue;
            if (insideFolder(dir.filePath(n), folder))
                files_.push_back({dir.filePath(n), part + QLatin1Char('/') + n, p, n});
        }
    }

    request_ = dataSpec;
    open_ = true;
    storedRequest_ = true;
    // Both counts are the number of files listed; 0 files means no data.
    downloadCount_ = std::int32_t(files_.size());
    readCount = downloadCount_;
    downloadCount = downloadCount_;
    return 0;
}

std::int32_t FileJvLink::JVStatus() {
    // While a stored request is open and not cancelled, every file counts as fetched. Otherwise
    // the last value is kept, which is 0 after JVClose.
    if (open_ && !realtime_ && !cancelled_) status_ = downloadCount_;
    return status_;
}

void FileJvLink::startRequest() {
    // The close resets the reading position. The file list and the resume point are cleared here,
    // because JVClose keeps them.
    JVClose();
    files_.clear();
    storedRequest_ = false;
    reported_ = 0;
    resumeRequest_.clear();
    resumePart_ = -1;
    resumeFile_.clear();
    open_ = true;
}

namespace {
// data.indexOf("\r\n", from), by the library's byte search: a file holds
// tens of megabytes of records.
qsizetype lineEndFrom(const QByteArray& data, qsizetype from) {
    const char* p = data.constData();
    const qsizetype n = data.size();
    while (from < n) {
        // memchr finds each CR; a CR not followed by LF is passed over. In "ab\r\ncd" the result
        // is 2.
        const void* cr = std::memchr(p + from, '\r', size_t(n - from));
        if (!cr) return -1;
        const qsizetype at = static_cast<const char*>(cr) - p;
        if (at + 1 < n && p[at + 1] == '\n') return at;
        from = at + 1;
    }
    return -1;
}
}  // namespace

std::string FileJvLink::loadFile(const QString& path) {
    data_.clear();
    records_.clear();
    recordIndex_ = 0;
    try {
        // A missing file is reported as a fault text, not thrown.
        if (!ReadWholeFile(path, data_))
            return ActionText("open").toStdString() + "（" + ErrorText(ENOENT).toStdString() + "）";
    } catch (const FileFailure& e) {
        return FailureCauseText(e).toStdString();
    }
    auto where = [](std::size_t n, qsizetype offset) {
        return std::to_string(n) + " 件目のレコード（" + std::to_string(offset) + " バイト目から）が ";
    };
    qsizetype start = 0;
    while (start < data_.size()) {
        qsizetype end = lineEndFrom(data_, start);
        // Each record keeps its CR LF, and a tail without one is a record too. "AB\r\nCD" gives
        // (0,4) and (4,2).
        end = end < 0 ? data_.size() : end + 2;
        // The size check runs while splitting, so an oversized piece stops the load at once.
        if (end - start > kLongestRecord)
            return where(records_.size() + 1, start) + std::to_string(end - start) +
                   " バイトあり、JV-Data のどのレコードよりも長いです（最長 " + std::to_string(kLongestRecord) +
                   " バイト）";
        records_.emplace_back(start, end - start);
        start = end;
    }
    // Real-time data is delivered as it is; the callers have no way to
    // recover from a damaged real-time file. Its records still end in CR LF:
    // a file with other line ends holds no record.
    if (realtime_) {
        // Only the tail can lack CR LF, so this check catches a real-time file whose last line is
        // not ended.
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const auto [offset, length] = records_[i];
            if (!QByteArrayView(data_).sliced(offset, length).endsWith("\r\n"))
                return where(i + 1, offset) + "CR LF で終わっていません";
        }
        return {};
    }
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const auto [offset, length] = records_[i];
        if (std::string fault = recordFault(QByteArrayView(data_).sliced(offset, length)); !fault.empty())
            return where(i + 1, offset) + fault;
    }
    return {};
}

std::int32_t FileJvLink::JVRead(QByteArray& buffer, std::int32_t& /*size*/, QString& fileName) {
    // Cleared first, so a result without a record leaves an empty buffer and name.
    buffer.clear();
    fileName.clear();
    // When the request is closed or cancelled, the end code is returned: 0, or -203 while a 0B12
    // request is open.
    if (!open_ || cancelled_) return endCode_;
    while (fileIndex_ < files_.size()) {
        const Source& src = files_[fileIndex_];
        reported_ = fileIndex_;
        // The -1 comes before the first record of the next file and carries that file's name.
        if (boundaryPending_) {
            boundaryPending_ = false;
            fileName = src.name;
            return kReadNextFile;
        }
        if (!loaded_) {
            loaded_ = true;
            // A damaged file is reported once, before any of its records, and reading moves past
            // it.
            if (const std::string fault = loadFile(src.path); !fault.empty()) {
                // Reported once; a caller that reads on goes on with the next file.
                std::fprintf(stderr, "JV-Link: %s は壊れています（%s）\n", src.path.toUtf8().constData(),
                             fault.c_str());
                fileName = src.name;
                data_.clear();
                records_.clear();
                ++fileIndex_;
                loaded_ = false;
                return kReadDamaged403;
            }
        }
        if (recordIndex_ < records_.size()) {
            const auto [offset, length] = records_[recordIndex_++];
            buffer = data_.mid(offset, length);
            fileName = src.name;
            // The length returned includes the record's CR LF.
            return std::int32_t(length);
        }
        // This file is done.
        ++fileIndex_;
        loaded_ = false;
        data_.clear();
        records_.clear();
        // Stored requests only, and only when another file follows: the last file gives no -1
        // before the end code.
        if (!realtime_ && fileIndex_ < files_.size()) boundaryPending_ = true;
    }
    return endCode_;
}

std::int32_t FileJvLink::JVFiledelete(const QString& fileName) {
    // Only files listed by JVOpen can be deleted; real-time files and empty names are refused.
    if (!storedRequest_ || fileName.isEmpty()) return kJvNotARequestFile;
    // The file JVRead named last (the damaged one) first; otherwise the first
    // of that name in the request.
    std::size_t at = files_.size();
    // The file JVRead named last is matched first, then the first file of that name.
    if (reported_ < files_.size() && files_[reported_].name == fileName) {
        at = reported_;
    } else {
        for (std::size_t i = 0; i < files_.size() && at == files_.size(); ++i)
            if (files_[i].name == fileName) at = i;
    }
    if (at == files_.size()) return kJvNotARequestFile;
    // Nothing on disk changes; only the next JVOpen of this request moves past the file.
    resumeRequest_ = request_;
    resumePart_ = files_[at].part;
    resumeFile_ = files_[at].file;
    return 0;
}

std::int32_t FileJvLink::JVRTOpen(const QString& dataSpec, const QString& key) {
    startRequest();
    realtime_ = true;
    request_ = dataSpec;
    qsizetype keyLength = 0;
    // 0B30 takes a 16-digit key and ends with 0; 0B12 takes an 8-digit key and ends with -203. A
    // refused spec or key leaves an open request with no files, so reads return the end code at
    // once.
    if (dataSpec == QStringLiteral("0B30")) {
        endCode_ = kReadEnd;
        keyLength = 16;
    } else if (dataSpec == QStringLiteral("0B12")) {
        endCode_ = kReadRealtimeEnd;
        keyLength = 8;
    } else {
        return kJvBadDataSpec;
    }
    if (!allDigits(key, keyLength)) return kJvBadKey;
    const QString path = jvLinkDataFolder(appFolder_) + dataSpec + QLatin1Char('/') + key + QStringLiteral(".jvd");
    // A missing file fails this check too, giving kJvNoSuchData.
    if (!insideFolder(path, jvLinkDataFolder(appFolder_) + dataSpec)) return kJvNoSuchData;
    files_.push_back(
        {path, dataSpec + QLatin1Char('/') + key + QStringLiteral(".jvd"), 0, key + QStringLiteral(".jvd")});
    return 0;
}

std::int32_t FileJvLink::JVCancel() {
    // Reads return the end code and JVStatus stops moving until JVClose clears the flag.
    cancelled_ = true;
    return 0;
}

std::int32_t FileJvLink::JVClose() {
    // The file list stays for a JVFiledelete after the close.
    open_ = false;
    realtime_ = false;
    cancelled_ = false;
    endCode_ = kReadEnd;
    downloadCount_ = 0;
    status_ = 0;
    fileIndex_ = 0;
    loaded_ = false;
    boundaryPending_ = false;
    data_.clear();
    records_.clear();
    recordIndex_ = 0;
    return 0;
}

}  // namespace rw::jv
