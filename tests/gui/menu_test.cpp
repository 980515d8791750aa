/*
 * Checks the main menu window KESF1THISWEEKNZ, built inside a fresh application folder from
 * rwtest::AppFolder. It checks the title, every control's caption read back through Ui() by its
 * "window.control" name, and which frames hold which controls. It checks the settings button's
 * failure box and the two web-page buttons, which are routed through replaceable shell handlers.
 * Two layout tests write short and long texts into Label1 and the six Text boxes, then check that
 * no button or box moves or changes size. Positions are read only after
 * QApplication::processEvents has let the layout settle.
 */
#include "common/kestrav_path.h"
#include "common/shell.h"
#include "gui/KESF1THISWEEKNZ.h"
#include "gui/controls.h"
#include "gui/gui_ui.h"
#include "support/scripted_jvlink.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <map>

using namespace rw;
using namespace rw::gui;

TEST(MenuWindow, EveryControlCarriesItsCaption) {
    rwtest::AppFolder app;
    KESF1THISWEEKNZ menu;
    // The title is compared character for character, including the full-width space before BASE.
    EXPECT_EQ(menu.windowTitle(), QString::fromUtf8("DEDERIDU1 今週予想    Ver.2024.6.29Z (2014.1.4-2019.7.29　BASE)"));
    // Each pair is an objectName and the caption it must carry; the Text controls and Label1 start
    // out holding their own names as text.
    const std::pair<const char*, const char*> captions[] = {
        {"Command1", "設定"},
        {"Command14", "回収率・的中率の検証ブログ"},
        {"Command16", "最新予想因子ウエイトへの更新サイト"},
        {"Frame1", "今週の予想  (金曜12時以降）"},
        {"Command2", "①　　今週開催取得"},
        {"Command4", "②　構造・中止処理"},
        {"Command6", "③ 拡大構造体展開"},
        {"Label2", "今週の結果　(月曜14時以降）"},
        {"Text1", "Text1"},
        {"Text4", "Text4"},
        {"Label1", "Label1"},
        {"Frame3", "随時  (予想支援の参考として使用）"},
        {"Command11", "過去予想成績"},
        {"Command15", "万馬券リスト"},
        {"Command5", "芝予想因子ウエイト"},
        {"Command9", "ダート予想因子ウエイト"},
        {"Command10", "障害予想因子ウエイト"},
        {"Option1", " 中止処理を選択。通常は何もしないでください。"},
        {"Frame5", "予想"},
        {"Command8", "⑥　***　予想・結果　***"},
        {"Frame4", "速報　（予想・結果表示後使用）"},
        {"Command12", "Ⅰ　速報情報(一括）"},
        {"Text3", "Text3"},
        {"Command13", "Ⅳ　速報処理(一括）"},
        {"Frame2", "今週のオッズ （月曜14時以降）"},
        {"Command3", "今週オッズ取得"},
        {"Text2", "Text2"},
        {"Command7", "オッズ処理"},
        {"Label3", "　注：オッズ情報が必要であれば行う"},
        {"Text5", "Text5"},
        {"Text6", "Text6"},
    };
    // Reading through Ui() instead of the widget also proves each control is reachable under its
    // qualified name; the streamed name tells which pair failed.
    for (auto [name, caption] : captions)
        EXPECT_EQ(Ui().text(QStringLiteral("KESF1THISWEEKNZ.") + QLatin1String(name)), QString::fromUtf8(caption))
            << name;
    EXPECT_NE(menu.findChild<QWidget*>(QStringLiteral("Picture1")), nullptr);
    // The label's initial light magenta.
    EXPECT_TRUE(menu.findChild<QLabel*>(QStringLiteral("Label1"))->styleSheet().contains(QStringLiteral("ff80ff")));
    // Frames hold their buttons.
    EXPECT_NE(
        menu.findChild<QGroupBox*>(QStringLiteral("Frame1"))->findChild<QAbstractButton*>(QStringLiteral("Command2")),
        nullptr);
    // Text2 is looked up inside Frame2 rather than the whole menu, so this passes only if the box
    // is a child of that frame.
    EXPECT_NE(menu.findChild<QGroupBox*>(QStringLiteral("Frame2"))->findChild<QPlainTextEdit*>(QStringLiteral("Text2")),
              nullptr);
}

TEST(MenuWindow, SettingsFailureIsShownAndWebPagesOpen) {
    rwtest::AppFolder app;
    rwtest::ScriptedJvLinkInstall jv;
    jv.link().uiResult = -1;
    QStringList opened;
    // The second handler records each URL instead of opening it and reports success; the previous
    // handlers are kept in `was` and put back at the end, so later tests get them again.
    auto was = SetShellHandlers({nullptr, [&](const QString& u) {
                                     opened << u;
                                     return true;
                                 }});
    KESF1THISWEEKNZ menu;
    // With autoAnswer the box returns at once and prints "MsgBox: " and its text to stdout, which
    // is what the captured output is compared with.
    Ui().autoAnswer = true;
    testing::internal::CaptureStdout();
    menu.findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "MsgBox: エラーのためJV-Linkの設定に失敗しました。\n");
    menu.findChild<QAbstractButton*>(QStringLiteral("Command14"))->click();
    menu.findChild<QAbstractButton*>(QStringLiteral("Command16"))->click();
    // The order is the order of the clicks: blog button first, then the support site.
    EXPECT_EQ(opened, (QStringList{KESF1THISWEEKNZ::blogUrl(), KESF1THISWEEKNZ::supportUrl()}));
    SetShellHandlers(was);
}

namespace {

// A label text long enough to wrap over several lines; the test also uses its first 60 characters
// and four copies of it.
const char* kLongLabel =
    "予想因子ウエイトは展開されています。作成日は 2024/06/29 9:05:01 です。これより新しい日付の予想因子ウエイトがあれば"
    "展開して上書きして下さい。無ければそのまま続行して下さい。新しい日付のバージョンまたは最新因子ウエイトはサポート"
    "サイトよりダウンロードして下さい。";

// Where every button of the menu sits, after the layout has settled.
std::map<QString, QRect> buttonPlaces(QWidget& menu) {
    // Runs pending layout work first, so the places read are the settled ones.
    QApplication::processEvents();
    std::map<QString, QRect> places;
    for (auto* b : menu.findChildren<QAbstractButton*>())
        places[b->objectName()] = QRect(b->mapTo(&menu, QPoint(0, 0)), b->size());
    return places;
}

}  // namespace

TEST(MenuWindow, ButtonsKeepTheirPlaceWhateverTheLabelSays) {
    rwtest::AppFolder app;
    KESF1THISWEEKNZ menu;
    menu.show();
    const auto before = buttonPlaces(menu);
    // 17 is the 16 Command buttons plus Option1, which is also a QAbstractButton.
    ASSERT_EQ(before.size(), 17u);
    for (QString text : {QString::fromUtf8(kLongLabel), QString::fromUtf8(kLongLabel).left(60), QStringLiteral("x"),
                         QString::fromUtf8(kLongLabel).repeated(4)}) {
        // Each text, from one character up to four copies of the long label, is compared against
        // the places read before any text was set.
        Ui().setText(QStringLiteral("KESF1THISWEEKNZ.Label1"), text);
        EXPECT_EQ(buttonPlaces(menu), before) << text.size();
    }
}

// A status box wraps its text; one longer than its lines shows its start,
// and the box keeps its place and size whatever it says.
TEST(MenuWindow, StatusBoxesWrapAndShowTheStartOfALongText) {
    rwtest::AppFolder app;
    KESF1THISWEEKNZ menu;
    menu.show();
    QApplication::processEvents();
    const QString text = QString::fromUtf8("今週の結果は必ず前に今週の予想の3つの操作を行って下さい。").repeated(3);
    for (const char* box : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"}) {
        auto* edit = menu.findChild<QPlainTextEdit*>(QLatin1String(box));
        ASSERT_NE(edit, nullptr) << box;
        // The place is taken before the text is set, so a box that grows or moves to fit its text
        // fails the last check.
        const QRect place(edit->mapTo(&menu, QPoint(0, 0)), edit->size());
        Ui().setText(QStringLiteral("KESF1THISWEEKNZ.") + QLatin1String(box), text);
        PressEnded();
        QApplication::processEvents();
        EXPECT_EQ(edit->toPlainText(), text) << box;
        EXPECT_EQ(edit->verticalScrollBar()->value(), 0) << box;  // the text is not scrolled to its end
        EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth) << box;
        EXPECT_EQ(QRect(edit->mapTo(&menu, QPoint(0, 0)), edit->size()), place) << box;
    }
}
