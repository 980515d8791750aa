/*
 * Builds file names in the system's backslash form and checks record values before they become
 * part of a name. nativeName is the only step that turns the backslash into a slash. The checked
 * functions return the value as a QString when it passes; otherwise they call fail, which the
 * header says throws StepFailure, so a bad value stops the caller before any name is built.
 */
#include "common/paths.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/kestrav_path.h"

#include <QDir>

namespace rw {

QString nativeName(QStringView systemName) {
    QString s = systemName.toString();
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

QString joinPath(const QString& folder, QStringView systemName) { return folder + nativeName(systemName); }

QString inFolder(QStringView folder, QStringView name) {
    QString s;
    s.reserve(folder.size() + 1 + name.size());
    // The separator stays a backslash here; only nativeName turns it native.
    s.append(folder).append(QLatin1Char('\\')).append(name);
    return s;
}

bool isDigits(QByteArrayView t, qsizetype minLength, qsizetype maxLength) {
    // The length is checked first: with a length of 12, "12345" fails without looking at its
    // bytes. An empty text passes only when minLength is 0.
    if (t.size() < minLength || t.size() > maxLength) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string printable(QByteArrayView t) {
    std::string s;
    // Every byte outside 0x20 to 0x7E becomes '?', including each byte of a multibyte code page
    // 932 character.
    for (char c : t) s += (c >= 0x20 && c < 0x7F) ? c : '?';
    return s;
}

namespace {
// The cause names the value; the skip log shows the value itself as the item.
QString checked(QByteArrayView t, qsizetype len, const char* what, const char* cause) {
    if (!isDigits(t, len)) {
        fail(std::string(what) + " \"" + printable(t) + "\" is not " + std::to_string(len) +
                 " digits; no file is named by it",
             cause, "「" + printable(t) + "」");
    }
    return QString::fromLatin1(t.data(), t.size());
}
}  // namespace

QString checkedRegistrationNumber(QByteArrayView t) {
    return checked(t, 10, "registration number", kNotARegistrationNumberCause);
}
QString checkedRaceId(QByteArrayView t) {
    return checked(t, 12, "race id", "レースIDが12桁の数字ではありません（この値ではファイルを名付けません）");
}
QString checkedDayKey(QByteArrayView t) {
    return checked(t, 14, "day key", "開催日キーが14桁の数字ではありません（この値ではファイルを名付けません）");
}

QString DayKeyFile(QStringView folder, QByteArrayView dayKey, QStringView ending) {
    // The day key is checked before it is joined, so a bad key throws before AppFile is reached.
    return AppFile(inFolder(folder, checkedDayKey(dayKey).append(ending)));
}

QString checkedNamePart(QByteArrayView cp932, const char* what) {
    const QString text = cp932::decode(cp932);
    // ".." anywhere in the text counts, not only as a whole name part.
    bool bad = text.contains(QStringLiteral(".."));
    for (const QChar c : text) {
        // The replacement character marks bytes the decode could not map. Once bad is true, the
        // rest of the loop keeps it true.
        bad = bad || c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::ReplacementCharacter ||
              QStringView(u"\\/:*?\"<>|").contains(c);
    }
    if (bad)
        fail(std::string(what) + " \"" + printable(cp932) + "\" cannot be part of a file name",
             "ファイル名に使えない文字を含みます（この値ではファイルを名付けません）", "「" + printable(cp932) + "」");
    return text;
}

}  // namespace rw
