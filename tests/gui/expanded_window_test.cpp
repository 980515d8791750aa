/*
 * Exercises the expanded-structure window inside the test process: each test starts from a fresh
 * AppFolder holding the three output folders and an empty horse list, writes model files, opens
 * windows with open(), and drives them through press() and closeWindow(). A QPointer follows each
 * window so that its deletion can be observed, after the deferred deletes have been flushed where
 * closing is deferred. The tests cover captions and loaded models, the isolation of two open
 * windows, ④'s message when there is no horse list, opening when model files fail, and pressing ⑤
 * or closing while ⑤ runs.
 */
#include "common/kestrav_path.h"
#include "gui/KESTRAVEXPDTHISWEEKNZ.h"
#include "gui/controls/control_print.h"
#include "gui/gui_ui.h"
#include "model/package_files.h"
#include "support/factor_package.h"
#include "support/test_support.h"
#include "support/window_press.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <sstream>

using namespace rw;
using namespace rw::gui;
using namespace rw::model;

namespace {

using rwtest::closeWindow;
using rwtest::press;

// A model whose item 1 has `categories` categories, for every surface.
void writeModels(const rwtest::AppFolder& app, int categories) {
    // Each surface gets six lines: the count line (`categories` then 29 zeros, 30 values), the
    // quoted codes, three identical weight lines and the sample counts; for 2 categories the codes
    // line is "\"2014     \",\"2015     \",", trailing comma included.
    for (Surface s : kSurfaces) {
        QByteArray counts = QByteArray::number(categories) + QByteArray(",0").repeated(29);
        QByteArray codes, weights, samples;
        for (int j = 1; j <= categories; ++j) {
            codes += "\"" + QByteArray::number(2013 + j) + "     \",";
            weights += "60.5,";
            samples += "100,";
        }
        rwtest::writeModelFiles(app, s, {counts, codes, weights, weights, weights, samples});
    }
}

QString boxText(QWidget* window, const char* control) {
    if (auto* e = window->findChild<QPlainTextEdit*>(QLatin1String(control))) return e->toPlainText();
    if (auto* e = window->findChild<QLineEdit*>(QLatin1String(control))) return e->text();
    return QStringLiteral("<none>");
}
class ExpandedWindow : public ::testing::Test {
protected:
    // ④ and ⑤ find their folders and a horse list here; the test of ④ before ② removes that list.
    void SetUp() override {
        for (const char* d : {"UMAGOTOEXTHISWEEKN", "UMAGOTOTHISWEEKN", "OPTION1N"})
            QDir().mkpath(app.file(QString::fromLatin1(d)));
        app.write(QStringLiteral("KETTONUMTHISWEEKN.dat"), "");
    }
    rwtest::AppFolder app;
};

TEST_F(ExpandedWindow, EveryControlCarriesItsCaption) {
    writeModels(app, 1);
    QPointer<KESTRAVEXPDTHISWEEKNZ> w = KESTRAVEXPDTHISWEEKNZ::open();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("拡大構造体展開　Ver.2024.6.29Z"));
    const std::pair<const char*, const char*> captions[] = {
        {"Command3", "④　　　　　　　前日固定"},
        {"Command1", "⑤　計算(約１0分）"},
        {"Command2", "拡大構造体処理終了"},
        {"Text1", "Text1"},
        {"Text3", "Text3"},
        {"Text2", "Text2"},
        {"Label4", "拡大構造体にレース・騎手・繁殖馬・過去走の上がり･ペース･走破速度を組み込む"},
        {"Label2", "天候･馬場状態並びに馬体重が不明な場合、晴・良・前走馬体重、初440KGに設定"},
        {"Label1", ""},
    };
    for (auto [name, caption] : captions)
        EXPECT_EQ(Ui().text(QStringLiteral("KESTRAVEXPDTHISWEEKNZ.") + QLatin1String(name)), QString::fromUtf8(caption))
            << name;
    for (const char* bar : {"ProgressBar1", "ProgressBar3", "ProgressBar4"})
        EXPECT_NE(w->findChild<QProgressBar*>(QLatin1String(bar)), nullptr) << bar;
    // With one category written, item 1's count is 1 and its first code is "2014" padded with five
    // spaces.
    EXPECT_EQ(w->State.TurfModel.CategoryCount[1], 1);
    EXPECT_EQ(w->State.JumpModel.code(1, 1), "2014     ");
    closeWindow(w);
    // The QPointer being null shows that closing deleted the window.
    EXPECT_TRUE(w.isNull());
}

TEST_F(ExpandedWindow, TwoPressesGiveTwoWindowsWithTheirOwnModelsAndControls) {
    writeModels(app, 2);
    // Rewriting the models between opens shows that each window keeps the models read when it
    // opened: 2 for the first, 5 for the second.
    QPointer<KESTRAVEXPDTHISWEEKNZ> first = KESTRAVEXPDTHISWEEKNZ::open();
    writeModels(app, 5);
    QPointer<KESTRAVEXPDTHISWEEKNZ> second = KESTRAVEXPDTHISWEEKNZ::open();
    EXPECT_EQ(first->State.DirtModel.CategoryCount[1], 2);
    EXPECT_EQ(second->State.DirtModel.CategoryCount[1], 5);

    // A press in the older window writes into its own boxes.
    press(first, "Command3");
    EXPECT_EQ(boxText(first, "Text1"), QString::fromUtf8("前日固定終了"));
    // The second window's box still holds its initial caption.
    EXPECT_EQ(boxText(second, "Text1"), QStringLiteral("Text1"));

    press(first, "Command2");
    // Closing through Command2 deletes the window later, so deferred deletes are flushed before
    // the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    press(second, "Command1");
    EXPECT_EQ(boxText(second, "Text3"), QString::fromUtf8("計算終了"));
    EXPECT_EQ(second->State.DirtModel.CategoryCount[1], 5);
    closeWindow(second);
}

// ④ pressed before ② (no horse list yet): the fix stops, and the window
// says so in ④'s box, whole, and in the box that reports every failure.
TEST_F(ExpandedWindow, FourBeforeTwoSaysInTheWindowThatTheFixStopped) {
    writeModels(app, 1);
    QFile::remove(app.file(QStringLiteral("KETTONUMTHISWEEKN.dat")));
    QPointer<KESTRAVEXPDTHISWEEKNZ> w = KESTRAVEXPDTHISWEEKNZ::open();
    // Lets the window finish opening before output is captured, so only the press's own output is
    // checked.
    QApplication::processEvents();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    press(w, "Command3");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    const QString said = QString::fromUtf8("前日固定を中止しました。先に②　構造・中止処理を行って下さい。");
    EXPECT_EQ(boxText(w, "Text1"), said);
    EXPECT_TRUE(showsWhole(w->findChild<QWidget*>(QStringLiteral("Text1")), said));
    // stdout gets the message box line and stderr names the missing horse list.
    EXPECT_NE(out.find("MsgBox: 主な原因: 前日固定を中止しました: "), std::string::npos) << out;
    EXPECT_NE(err.find("KETTONUMTHISWEEKN.dat"), std::string::npos) << err;
    closeWindow(w);
}

TEST_F(ExpandedWindow, AWindowOpensWhenItsModelFilesFail) {
    // One that cannot be opened is named with its reason, as a missing one.
    QDir().mkpath(app.file(ModelFiles(Surface::Dirt).totalData));
    testing::internal::CaptureStderr();
    QPointer<KESTRAVEXPDTHISWEEKNZ> w = KESTRAVEXPDTHISWEEKNZ::open();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    // Each file named on the line of its reason, in the user's words.
    auto said = [&](const char* file, const char* reason) {
        std::istringstream lines(err);
        for (std::string line; std::getline(lines, line);)
            if (line.find(file) != std::string::npos && line.find(reason) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(said("QA1SibaTotalData201401N2018.dat", "予想因子ウエイトのファイルを読めません: ファイルがありません"))
        << err;
    EXPECT_TRUE(said("QA1ShogTotalData201401N2018.dat", "予想因子ウエイトのファイルを読めません: ファイルがありません"))
        << err;
    EXPECT_TRUE(said("QA1DirtTotalData201401N2018.dat", "開けません（通常のファイルではありません")) << err;
    closeWindow(w);
}

// ⑤⑤: the second press is refused, and when ⑤ ends its box still says so.
TEST_F(ExpandedWindow, ASecondComputePressIsStillSeenRefusedWhenTheFirstEnds) {
    writeModels(app, 1);
    QPointer<KESTRAVEXPDTHISWEEKNZ> w = KESTRAVEXPDTHISWEEKNZ::open();
    bool pressed = false;
    // The zero-delay timer fires while the first ⑤ lets events through, so the second press
    // arrives during the first; its stderr is captured and discarded, and `pressed` proves it ran
    // before the first press returned.
    QTimer::singleShot(0, w, [&] {
        pressed = true;
        testing::internal::CaptureStderr();
        press(w, "Command1");
        testing::internal::GetCapturedStderr();
    });
    press(w, "Command1");
    ASSERT_TRUE(pressed);
    EXPECT_EQ(boxText(w, "Text3"), QString::fromUtf8("計算終了（実行中に押された⑤は受け付けませんでした）"));
    closeWindow(w);
}

TEST_F(ExpandedWindow, ClosingDuringTheComputePressWaitsForItsEnd) {
    writeModels(app, 1);
    QPointer<KESTRAVEXPDTHISWEEKNZ> w = KESTRAVEXPDTHISWEEKNZ::open();
    bool visibleAfterClose = false, pressed = false;
    // The press lets events through; the close button is clicked then.
    QTimer::singleShot(0, w, [&] {
        pressed = true;
        press(w, "Command2");
        visibleAfterClose = w->isVisible();
    });
    press(w, "Command1");
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(visibleAfterClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

}  // namespace
