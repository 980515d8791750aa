#pragma once
// File names. The system names every file as the application folder plus a
// fixed relative name in its own form ("OPTION1N\KYOSOBA.dat"); the
// separator is mapped to the native one here and nowhere else. Values taken
// from records that become part of a file name are checked first, so that a
// hostile record never names a file outside the application folder.
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>
#include <string>

namespace rw {

// "OPTION1N\KYOSOBA.dat" -> "OPTION1N/KYOSOBA.dat".
QString nativeName(QStringView systemName);
// Folder + system name; `folder` ends with a separator.
QString joinPath(const QString& folder, QStringView systemName);

// A name of the application folder fixed at compile time, as a template
// argument.
template <std::size_t N>
struct NameText {
    char16_t text[N]{};
    constexpr NameText(const char16_t (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    static constexpr std::size_t length = N - 1;
};

namespace detail {
template <NameText Folder, NameText Name>
inline constexpr auto kJoinedName = [] {
    std::array<char16_t, Folder.length + 1 + Name.length + 1> out{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < Folder.length; ++i) out[k++] = Folder.text[i];
    out[k++] = u'\\';
    for (std::size_t i = 0; i < Name.length; ++i) out[k++] = Name.text[i];
    return out;
}();
}  // namespace detail

// Folder + "\" + name in the system's form, made at compile time, so that a
// folder's name is spelled once: kInFolder<kPackageFolder, u"KYOSOBA.dat">.
template <NameText Folder, NameText Name>
inline constexpr const char16_t* kInFolder = detail::kJoinedName<Folder, Name>.data();

// The same made at run time: folder + "\" + name.
QString inFolder(QStringView folder, QStringView name);

// The digit check of a value that becomes part of a file name: only the
// digits 0-9, and `minLength` to `maxLength` of them.
bool isDigits(QByteArrayView text, qsizetype minLength, qsizetype maxLength);
inline bool isDigits(QByteArrayView text, qsizetype length) { return isDigits(text, length, length); }
// A registration or breeding number: ten digits.
inline bool isRegistrationNumber(QByteArrayView t) { return isDigits(t, 10); }
// A RaceID: twelve digits.
inline bool isRaceId(QByteArrayView t) { return isDigits(t, 12); }
// A DayKey (one race day at one racecourse): fourteen digits.
inline bool isDayKey(QByteArrayView t) { return isDigits(t, 14); }

// The value as it may be shown in a message: printable ASCII kept, every
// other byte a '?'.
std::string printable(QByteArrayView t);

// Throw StepFailure with a clear message when the value is not of its form.
// The cause of a registration number that names no file, said also where a
// value is passed over before any file is named by it.
inline constexpr char kNotARegistrationNumberCause[] =
    "血統登録番号が10桁の数字ではありません（この値ではファイルを名付けません）";
QString checkedRegistrationNumber(QByteArrayView t);
QString checkedRaceId(QByteArrayView t);
QString checkedDayKey(QByteArrayView t);

// A file named by its day: folder + "\" + DayKey + ending under AppPath
// ("TEKICHU\20241207060501lupRCM.txt"), the name of every file a race day
// at one racecourse keeps. Throws StepFailure (checkedDayKey) when the
// DayKey is not fourteen digits.
QString DayKeyFile(QStringView folder, QByteArrayView dayKey, QStringView ending);

// A code page 932 text from a record or the code table that becomes part of
// one file name (a course name): the decoded text, or StepFailure naming
// `what` when it could lead out of its folder or is refused by file
// systems (a separator, "..", a control character, one of : * ? " < > |,
// bytes that are not code page 932). An empty text is allowed.
QString checkedNamePart(QByteArrayView cp932, const char* what);

}  // namespace rw
