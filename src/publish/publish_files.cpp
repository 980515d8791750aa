/*
 * Builds the paths of the export and web files in their folders and checks each piece taken from a
 * record before it enters a name. A bad piece fails, so no name is built from it. LowerLatin
 * lowers the ASCII letters of a code page 932 course name for use in file names and links.
 */
#include "publish/publish_files.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/kestrav_path.h"
#include "common/paths.h"

#include <string>

namespace rw::publish {
namespace {

// Fails, naming the field and showing the text, unless isDigits accepts it for the length range
// [minLength, maxLength]; the accepted bytes come back as Latin-1.
QString digits(QByteArrayView t, qsizetype minLength, qsizetype maxLength, const char* what) {
    if (!isDigits(t, minLength, maxLength))
        fail(std::string(what) + " \"" + printable(t) + "\" is not digits of its length; no file is named by it",
             "決まった桁数の数字ではありません（この値ではファイルを名付けません）",
             std::string(what) + "「" + printable(t) + "」");
    return QString::fromLatin1(t.data(), t.size());
}
// A date must be exactly 8 digits, while a race number may be 1 or 2, so "7" and "07" both pass
// and give different names.
QString date8(QByteArrayView t) { return digits(t, 8, 8, "開催年月日"); }
QString course(QByteArrayView t) { return checkedNamePart(t, "競馬場名"); }
QString folder(const char16_t* f) { return inFolder(f, {}); }

}  // namespace

QString SitePageFile(QByteArrayView date, QByteArrayView c, QByteArrayView raceNo) {
    return AppFile(folder(kSiteFolder) + date8(date) + u'_' + course(c) + QStringLiteral("_r") +
                   digits(raceNo, 1, 2, "レース番号") + QStringLiteral(".txt"));
}

QString PrintPageFile(QByteArrayView date, QByteArrayView c) {
    return AppFile(folder(kWpFolder) + date8(date) + u'_' + course(c) + QStringLiteral("_pdf.txt"));
}

QString WordPressDayFile(QByteArrayView date, QByteArrayView c) {
    return AppFile(folder(kWpFolder) + date8(date) + u'-' + course(c) + QStringLiteral(".txt"));
}

QString SpeedIndexDayFile(QByteArrayView date) {
    return AppFile(folder(kSokudoFolder) + QStringLiteral("HR") + date8(date) + QStringLiteral(".csv"));
}

QString SpeedIndexRaceFile(QByteArrayView raceKey16) {
    return AppFile(folder(kSokudoFolder) + digits(raceKey16, 16, 16, "レースのキー") + QStringLiteral(".csv"));
}

QByteArray LowerLatin(QByteArrayView t) {
    QByteArray out = t.toByteArray();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        // In code page 932 a trail byte can fall in 0x41-0x5A, so the loop steps over it rather
        // than lowering half a character; a lead byte at the very end just ends the loop.
        if (cp932::isLeadByte(b)) {
            ++i;  // the trail byte may look like a letter
        } else if (b >= 'A' && b <= 'Z') {
            out[i] = char(b - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace rw::publish
