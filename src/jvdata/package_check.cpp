/*
 * Checks whether the model package has been unpacked under AppPath by looking for its horse
 * statistics file, and reports the result on the UI. CheckPackageBeforeExpansion takes the file's
 * modification time as text and hands it to ShowPackageReady, which colours the menu label green
 * and writes the date. When the file is missing it shows a message box and returns false.
 * AskToUnpackPackage shows a box and starts the self-extracting program minimized.
 */
#include "jvdata/package_check.h"

#include "common/control_names.h"
#include "common/kestrav_path.h"
#include "common/shell.h"
#include "jvdata/store_files.h"

#include <QFileInfo>

namespace rw {

QString PackageHorseFile() { return AppFile(jv::kHorseStatsFile); }
QString PackageSireFile() { return AppFile(jv::kSireStatsFile); }

// "H" writes the hour without a leading zero while the other parts are zero-padded, so 9:05:01
// never becomes 09:05:01.
QString DateTimeText(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy/MM/dd H:mm:ss")); }

QString FileDateTimeText(const QString& path) {
    QFileInfo fi(path);
    // A missing file gives an empty text, not the text of an invalid date.
    if (!fi.exists()) return {};
    return DateTimeText(fi.lastModified());
}

void ShowPackageReady(UiPort& ui, const QString& dateTimeText, bool withSupportHint) {
    QString caption = QString::fromUtf8("予想因子ウエイトは展開されています。作成日は ") + dateTimeText +
                      QString::fromUtf8(
                          " です。これより新しい日付の予想因子ウエイトがあれば展開して上書きして下さい。"
                          "無ければそのまま続行して下さい。");
    // The hint is appended after the date sentence, so it always ends the caption.
    if (withSupportHint)
        caption += QString::fromUtf8(
            "新しい日付のバージョンまたは最新因子ウエイトはサポートサイトよりダウンロードして下さい。");
    ui.setBackColor(ctl::MenuLabel1, kLabelGreen);
    ui.setText(ctl::MenuLabel1, caption);
}

void AskToUnpackPackage(UiPort& ui, bool onMenuLabel) {
    ui.messageBox(AppPath +
                  QString::fromUtf8(
                      "に参照場所(展開フォルダ）に合わせてOKをクリックして初回予想因子パラメータをセットして下さい。"));
    if (onMenuLabel)
        ui.setText(
            ctl::MenuLabel1,
            QString::fromUtf8(
                "まだ、予想因子ウエイトが展開されていません。タスクバーにある展開先の指定をクリックして自己解凍EXEを起動させて下さい。"));
    ShellStartMinimized(AppPath + QStringLiteral("NEWSFX.EXE"));
}

bool CheckPackageBeforeExpansion(UiPort& ui) {
    const QString path = PackageHorseFile();
    if (QFileInfo::exists(path)) {
        ShowPackageReady(ui, FileDateTimeText(path), true);
        return true;
    }
    ui.messageBox(
        AppPath +
        QString::fromUtf8("に参照場所(展開フォルダ）に初回予想因子ウエイトが有りませんので、ソフトを終了します。"));
    return false;
}

}  // namespace rw
