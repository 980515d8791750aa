/*
 * Runs the start-up path against a fresh application folder (rwtest::AppFolder) and a RecordingUi
 * that keeps the messages, label texts and label colours shown. The fixture's package() writes the
 * model package file and dates it a number of days before a fixed today; that date drives the
 * package-date label and the age warning. TearDown clears the fixed date. The tests cover folder
 * creation, flash-file deletion, a missing or aged package, the cached application path, the check
 * before expansion, and the report of a prediction run (⑥) that stopped before its end.
 */
#include "common/clock.h"
#include "common/file_ops.h"
#include "common/run_journal.h"
#include "common/unfinished_runs.h"
#include "common/kestrav_path.h"
#include "jvdata/package_check.h"
#include "app/startup.h"
#include "reference/reference_buttons.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace rw;

namespace {

const QString kLabel1 = QStringLiteral("KESF1THISWEEKNZ.Label1");
const QString kReminder = QString::fromUtf8("今週の結果は必ず前に今週の予想の3つの操作を行って下さい。");

class Startup : public ::testing::Test {
protected:
    // A null date undoes the fixed today that package() sets, so it cannot carry into later tests.
    void TearDown() override { SetToday(QDate()); }
    void run() {
        SkipLog log("start-up");
        MenuStartup(ui, log);
    }
    // The package file, last modified `days` days before today (at noon).
    void package(int days) {
        // The file is written and opened before its time is set, because QFile::setFileTime needs
        // an open file.
        app.write(QStringLiteral("OPTION1N\\KYOSOBA.dat"), "x");
        QFile f(app.file(QStringLiteral("OPTION1N\\KYOSOBA.dat")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QDate today(2024, 12, 6);
        SetToday(today);
        ASSERT_TRUE(f.setFileTime(QDateTime(today.addDays(-days), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    rwtest::AppFolder app;
    RecordingUi ui;
};

}  // namespace

TEST_F(Startup, CreatesTheFoldersAndShowsThePackageDate) {
    package(10);
    run();
    for (const QString& f : WorkingFolders()) EXPECT_TRUE(QDir(app.file(f)).exists()) << f.toStdString();
    // The folder list has 19 entries, and each of them is checked to exist after one start.
    EXPECT_EQ(WorkingFolders().size(), 19);
    EXPECT_TRUE(ui.messages.isEmpty());
    // The label is coloured 0x80FF80 when the package is present; with no package it keeps its
    // colour, as the missing-package test shows.
    EXPECT_EQ(ui.colors.value(kLabel1), 0x80FF80u);
    EXPECT_EQ(ui.text(kLabel1),
              QString::fromUtf8("予想因子ウエイトは展開されています。作成日は 2024/11/26 12:00:00 です。"
                                "これより新しい日付の予想因子ウエイトがあれば展開して上書きして下さい。"
                                "無ければそのまま続行して下さい。新しい日付のバージョンまたは最新因子ウエイトは"
                                "サポートサイトよりダウンロードして下さい。"));
    EXPECT_EQ(ui.text(QStringLiteral("KESF1THISWEEKNZ.Text2")), kReminder);

    // Starting again with everything present changes nothing and says nothing.
    app.write(QStringLiteral("KAIME\\keep.dat"), "keep");
    // A fresh RecordingUi lets the second start's messages be judged alone. keep.dat shows that
    // folders which already exist are not emptied.
    ui = RecordingUi();
    run();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(app.read(QStringLiteral("KAIME\\keep.dat")), "keep");
}

TEST_F(Startup, MissingPackageIsReportedAndTheLoadGoesOn) {
    // Flash files are written while no package is present, to show they are deleted even when the
    // package check reports it missing.
    for (const QString& f : FlashFiles()) app.write(f, "old");
    run();
    EXPECT_EQ(ui.messages,
              QStringList{AppPath +
                          QString::fromUtf8(
                              "自己解凍EXEにある展開先の指定をクリックして予想因子パラメータをセットして下さい。")});
    EXPECT_EQ(
        ui.text(kLabel1),
        QString::fromUtf8(
            "まだ、予想因子ウエイトが展開されていません。自己解凍EXEにある展開先の指定をクリックして起動させて下さい。"));
    EXPECT_FALSE(ui.colors.contains(kLabel1));  // keeps its initial colour
    for (const QString& f : FlashFiles()) EXPECT_FALSE(app.exists(f));
    EXPECT_EQ(ui.text(QStringLiteral("KESF1THISWEEKNZ.Text2")), kReminder);
}

TEST_F(Startup, AgeWarningFromOneThousandAndOneDays) {
    const QString warning = QString::fromUtf8(
        "予想因子ウエイトが最新ではありません。さらに高精度の予想を望まれる場合、最新予想ウエイトを取得して下さい。");
    package(1000);
    run();
    EXPECT_TRUE(ui.messages.isEmpty());
    package(1001);
    ui = RecordingUi();
    run();
    EXPECT_EQ(ui.messages, QStringList{AppPath + warning});
}

TEST_F(Startup, DeletesTheFlashFilesThatExist) {
    app.write(QStringLiteral("HRRIALTIME.dat"), "x");
    app.write(QStringLiteral("O6RIALTIME.dat"), "x");
    // This file is not in the flash list and must survive the deletion.
    app.write(QStringLiteral("RATHISWEEKN.dat"), "kept");
    SkipLog log("start-up");
    MenuStartup(ui, log);
    EXPECT_FALSE(app.exists(QStringLiteral("HRRIALTIME.dat")));
    EXPECT_FALSE(app.exists(QStringLiteral("O6RIALTIME.dat")));
    EXPECT_TRUE(app.exists(QStringLiteral("RATHISWEEKN.dat")));
    EXPECT_EQ(log.skipped().size(), 1u);  // only the age of the absent package
}

TEST(AppPath, OneTrailingSeparatorAndCached) {
    // The folder is first given with a trailing separator. Setting it again without one leaves
    // GetAppPath unchanged, which shows the first result is kept.
    SetProgramFolder(QStringLiteral("/tmp/x/"));
    const QString a = GetAppPath();
    SetProgramFolder(QStringLiteral("/tmp/x"));
    EXPECT_EQ(GetAppPath(), a);
    EXPECT_EQ(a, QStringLiteral("/tmp/x/"));
    EXPECT_EQ(GetAppPath(), GetAppPath());
    // An empty folder is set back, so later tests do not see this one.
    SetProgramFolder(QString());
}

TEST_F(Startup, ExpansionCheckRefreshesTheLabelOrEnds) {
    // With no package file, the check returns false and the message says the program will end.
    EXPECT_FALSE(CheckPackageBeforeExpansion(ui));
    EXPECT_EQ(
        ui.messages,
        QStringList{AppPath +
                    QString::fromUtf8(
                        "に参照場所(展開フォルダ）に初回予想因子ウエイトが有りませんので、ソフトを終了します。")});
    package(3);
    ui = RecordingUi();
    // A package three days old makes the check pass and refreshes Label1 with the file's time and
    // the same colour as at start-up.
    EXPECT_TRUE(CheckPackageBeforeExpansion(ui));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.text(kLabel1).contains(QStringLiteral("2024/12/03 12:00:00")));
    EXPECT_EQ(ui.colors.value(kLabel1), 0x80FF80u);
}

// A ⑥ killed on its way: the start says so and clears what it left beside
// its files; the past-performance and hit-list buttons say so too, until ⑥
// has run to its end.
TEST_F(Startup, AnUnfinishedRunIsSaidAtTheStartAndAtTheReferenceButtons) {
    package(10);
    const QString prediction = QString::fromUtf8(kPredictionTask);
    app.write(QStringLiteral("KAIME\\A.dat"), "half-written week");
    app.write(QStringLiteral("KAIME\\A.dat.before"), "last week");
    app.write(QStringLiteral("KAIME\\A.dat.new"), "part");
    // The journal names the prediction task and the file it was writing. Start-up removes the
    // .before and .new files beside A.dat and leaves A.dat as the stopped run left it.
    app.write(QString::fromUtf16(kRunJournalFile), ("run\t" + prediction + "\nfile\tKAIME/A.dat\n").toUtf8());
    run();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0], UnfinishedRunText(prediction));
    EXPECT_TRUE(ui.messages[0].contains(QString::fromUtf8("もう一度押して下さい")));
    EXPECT_FALSE(app.exists(QStringLiteral("KAIME\\A.dat.before")));
    EXPECT_FALSE(app.exists(QStringLiteral("KAIME\\A.dat.new")));
    EXPECT_EQ(app.read(QStringLiteral("KAIME\\A.dat")), "half-written week");

    // Each reference button, given work that does nothing, shows the unfinished-run text exactly
    // once.
    for (auto* button : {&reference::PastResultsButton, &reference::HitListButton}) {
        RecordingUi pressed;
        button(pressed, [](SkipLog&) {});
        ASSERT_EQ(pressed.messages.size(), 1);
        EXPECT_EQ(pressed.messages[0], UnfinishedRunText(prediction));
    }

    // ⑥ runs to its end: nothing more is said.
    { RunJournal sixth(RunRecordPath(), prediction, nullptr); }
    ui = RecordingUi();
    run();
    RecordingUi pressed;
    reference::HitListButton(pressed, [](SkipLog&) {});
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(pressed.messages.isEmpty());
    EXPECT_FALSE(app.exists(QString::fromUtf16(kRunJournalFile)));
}
