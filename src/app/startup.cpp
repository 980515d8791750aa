/*
 * Carries out the menu's start-up in order: it sets the application path, makes each working
 * folder, checks the factor-weight package file and its age, deletes the last run's flash files,
 * shows the reminder and reports unfinished runs. Each piece runs under log.step, so a step that
 * fails is skipped and the next one still runs. The folder and flash-file lists are built on first
 * call and then kept.
 */
#include "app/startup.h"

#include "common/clock.h"
#include "common/control_names.h"
#include "common/errors.h"
#include "common/file_ops.h"
#include "common/kestrav_path.h"
#include "common/unfinished_runs.h"
#include "jvdata/package_check.h"
#include "jvdata/store_files.h"
#include "model/expanded_record.h"

#include <QFile>
#include <limits>

namespace rw {

const QStringList& WorkingFolders() {
    using namespace jv;
    // Built once, on the first call; the braced list fixes the creation order.
    static const QStringList f = [] {
        QStringList names;
        for (const char16_t* name : {kKaimeFolder, kRaceFolder, kShutsubahyoFolder, kTekichuFolder, kTanfukuFolder,
                                     kTanfuku2Folder, model::kExFolder, kRunFileFolder, kTanshoFolder, kFukushoFolder,
                                     kUmarenFolder, kUmatanFolder, kSanrenpukuFolder, kSanrentanFolder, kWideFolder,
                                     kSokudoFolder, kWebPageFolder, kWebPredictionFolder, kWebPdfFolder})
            names << QString::fromUtf16(name);
        return names;
    }();
    return f;
}

const QStringList& FlashFiles() {
    using namespace jv;
    static const QStringList f = [] {
        QStringList names;
        for (const char16_t* name : {kSeFlashFile, kHrFlashFile, kRaFlashFile, kO1FlashFile, kO2FlashFile, kO4FlashFile,
                                     kO5FlashFile, kO6FlashFile})
            names << QString::fromUtf16(name);
        return names;
    }();
    return f;
}

std::int16_t PackageAgeDays(const QString& path) {
    const QString text = FileDateTimeText(path);
    if (text.isEmpty())
        fail("no package file " + path.toStdString(), "予想因子ウエイトのファイルがありません", ShownFileName(path));
    // The first ten characters must read as yyyy/MM/dd. Any time part after them is ignored, and
    // any other form leaves the date invalid.
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy/MM/dd"));
    if (!date.isValid())
        fail("unreadable package date", "予想因子ウエイトのファイルの日付を読めません", text.toStdString());
    const qint64 days = date.daysTo(Today());
    // A count outside -32768..32767 fails rather than wrapping into int16_t.
    if (days < std::numeric_limits<std::int16_t>::min() || days > std::numeric_limits<std::int16_t>::max())
        fail("package age out of range", "予想因子ウエイトのファイルの日付が範囲の外です", text.toStdString());
    return std::int16_t(days);
}

void MenuStartup(UiPort& ui, SkipLog& log) {
    // AppPath is set first, because the messages below begin with it.
    AppPath = GetAppPath();
    for (const QString& folder : WorkingFolders())
        log.step("フォルダの作成", [&] {
            MakeFolders(AppFile(folder));  // one that exists is left unchanged
        });

    bool present = false;
    log.step("予想因子ウエイトの確認", [&] { present = QFile::exists(PackageHorseFile()); });
    if (present) {
        log.step("予想因子ウエイトの日付の表示",
                 [&] { ShowPackageReady(ui, FileDateTimeText(PackageHorseFile()), true); });
    } else {
        log.step("予想因子ウエイトの案内の表示", [&] {
            ui.messageBox(
                AppPath +
                QString::fromUtf8("自己解凍EXEにある展開先の指定をクリックして予想因子パラメータをセットして下さい。"));
            ui.setText(
                ctl::MenuLabel1,
                QString::fromUtf8(
                    "まだ、予想因子ウエイトが展開されていません。自己解凍EXEにある展開先の指定をクリックして起動させて下さい。"));
        });
    }

    // age stays 0 when its step fails, so a missing or unreadable package file gives no
    // out-of-date message.
    std::int16_t age = 0;
    log.step("予想因子ウエイトの日付の確認", [&] { age = PackageAgeDays(PackageHorseFile()); });
    // More than 1000 days counts as out of date. A future date gives a negative age and no
    // message.
    if (age > 1000)
        ui.messageBox(
            AppPath +
            QString::fromUtf8(
                "予想因子ウエイトが最新ではありません。さらに高精度の予想を望まれる場合、最新予想ウエイトを取得して下さい。"));

    // Each file is its own step, so one that cannot be removed does not keep the rest from going.
    for (const QString& name : FlashFiles())
        log.step("速報のファイルの削除", [&] {
            const QString path = AppFile(name);
            RemoveOrFail(path);
        });

    ui.setText(ctl::MenuText2, QString::fromUtf8("今週の結果は必ず前に今週の予想の3つの操作を行って下さい。"));

    // A run killed on its way: its leftovers go, and the user is told.
    log.step("途中で止まった処理の確認", [&] { SayUnfinishedRunsAtStart(ui); });
}

}  // namespace rw
