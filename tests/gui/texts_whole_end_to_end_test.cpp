// Every text read whole: on the typical Monday sample week pressed along the
// road, then pressed again in this process, every caption and cell text
// that the week writes into the race viewer's grids (every race), the
// past-performance grids (every day, every tab) and the three model-weight
// viewers (every tab), and every fixed text of the menu with every message
// its status boxes and label take, measured with the fonts in use against
// its cell or box at the sizes the windows have on a 1366 x 768 screen:
// none is cut. Run on that screen (ctest's TextsWhole.On1366x768Screen).
#include "common/kestrav_path.h"
#include "gui/KESF1THISWEEKNZ.h"
#include "gui/controls/control_print.h"
#include "gui/controls/list_click.h"
#include "gui/controls/tab_control.h"
#include "gui/gui_ui.h"
#include "support/road_week.h"
#include "support/window_press.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <gtest/gtest.h>

using namespace rw;
using namespace rw::gui;

namespace {

// The cut texts, each once, with where they stand; at most `max` of them.
QString listed(const QList<ShownText>& cut, int max = 40) {
    QStringList lines;
    for (const ShownText& t : cut.mid(0, max)) lines << t.where + QStringLiteral(": ") + t.text;
    if (cut.size() > max) lines << QStringLiteral("... %1 more").arg(cut.size() - max);
    return lines.join(QLatin1Char('\n'));
}

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Every page of a tab control in turn, and `measure` on each.
void eachTab(TabControl* tabs, const std::function<void()>& measure) {
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        settle();
        measure();
    }
}

class TextsWhole : public ::testing::Test {
protected:
    void SetUp() override {
        const QSize screen = QApplication::primaryScreen()->size();
        if (screen.width() < 1366 || screen.height() < 768)
            GTEST_SKIP() << "measured on a screen of 1366 x 768 or more, not " << screen.width() << " x "
                         << screen.height();
        week = rwtest::PressedRoadWeek(sample::Scale::Typical, sample::Scenario::Monday);
        ASSERT_EQ(week->road.exitCode, 0) << week->road.err.toStdString();
        SetProgramFolder(week->path());
        AppPath = GetAppPath();
        menu = std::make_unique<KESF1THISWEEKNZ>();
        menu->Form_Load();
        menu->show();
        settle();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != menu.get() && !w->parentWidget()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu.reset();
        SetProgramFolder(QString());
        AppPath.clear();
    }

    // Whatever `window` shows now that is cut, added to `cut`.
    static void measure(const QString& window, QList<ShownText>& cut) {
        QWidget* w = Ui().findWindow(window);
        ASSERT_NE(w, nullptr) << window.toStdString();
        settle();
        for (const ShownText& t : cutTexts(w)) {
            const bool seen = std::any_of(cut.cbegin(), cut.cend(),
                                          [&](const ShownText& c) { return c.where == t.where && c.text == t.text; });
            if (!seen) cut << t;
        }
    }

    std::unique_ptr<rwtest::RoadWeek> week;
    std::unique_ptr<KESF1THISWEEKNZ> menu;
};

TEST_F(TextsWhole, EveryTextOfTheMenuAndItsMessages) {
    QList<ShownText> cut;
    measure(QStringLiteral("KESF1THISWEEKNZ"), cut);
    // Every message the menu's boxes and label take (the counts and names
    // in the progress texts at their longest).
    const QString refused =
        QStringLiteral("は他の処理の実行中のため受け付けませんでした。終わってから押し直して下さい。");
    const std::pair<const char*, QStringList> messages[] = {
        {"Text1",
         {QStringLiteral("今週開催取得開始しました。しばらくお待ち下さい。。。。。"),
          QStringLiteral("今週開催取得終了"), QStringLiteral("①") + refused,
          QStringLiteral("今週開催取得終了（実行中に押された①は受け付けませんでした）")}},
        {"Text2",
         {QStringLiteral("今週の結果は必ず前に今週の予想の3つの操作を行って下さい。"),
          QStringLiteral("今週のオッズ処理を開始しました。しばらくお待ちください。。。。。。。。"),
          QStringLiteral("今週のオッズ処理終了"), QStringLiteral("「オッズ処理」") + refused,
          QStringLiteral("今週のオッズ処理終了（実行中に押された「オッズ処理」は受け付けませんでした）")}},
        {"Text3",
         {QStringLiteral("速報オッズ処理を開始しました。しばらくお待ちください。。。。。。"),
          QStringLiteral("速報オッズ処理終了"), QStringLiteral("Ⅳ") + refused,
          QStringLiteral("速報オッズ処理終了（実行中に押されたⅣは受け付けませんでした）")}},
        {"Text4",
         {QStringLiteral("構造体処理を開始しました。しばらくお待ちください。。。。。。。"),
          QStringLiteral("構造体処理終了  99999"), QStringLiteral("②") + refused,
          QStringLiteral("構造体処理終了  99999（実行中に押された②は受け付けませんでした）")}},
        {"Text5",
         {QStringLiteral("予想･結果を開始しました。しばらくお待ちください。。数分かかります。"),
          QStringLiteral("20241207札幌12R予想中"), QStringLiteral("予想･結果終了"), QStringLiteral("⑥") + refused,
          QStringLiteral("予想･結果終了（実行中に押された⑥は受け付けませんでした）")}},
        {"Text6",
         {QStringLiteral("過去の予想成績を開始しました。しばらくお待ちください。。。。。。。"),
          QStringLiteral("過去の予想成績終了"),
          QStringLiteral("過去の的中リストを開始しました。しばらくお待ちください。。。。。。。"),
          QStringLiteral("過去の的中リスト終了"), QStringLiteral("2024年12月31日検索中"),
          QStringLiteral("「過去予想成績」") + refused, QStringLiteral("「万馬券リスト」") + refused,
          QStringLiteral(
              "過去の予想成績終了（実行中に押された「過去予想成績」「万馬券リスト」は受け付けませんでした）")}},
        {"Label1",
         {QStringLiteral(
              "予想因子ウエイトは展開されています。作成日は 2024/12/31 23:59:59 "
              "です。これより新しい日付の予想因子ウエイトがあれば展開して上書きして下さい。無ければそのまま続行して下"
              "さい。新しい日付のバージョンまたは最新因子ウエイトはサポートサイトよりダウンロードして下さい。"),
          QStringLiteral(
              "まだ、予想因子ウエイトが展開されていません。自己解凍EXEにある展開先の指定をクリックして起動させて下さい。"),
          QStringLiteral(
              "まだ、予想因子ウエイトが展開されていません。タスクバーにある展開先の指定をクリックして自己解凍EXEを起動させて下さい。")}},
    };
    int measured = 0;
    for (const auto& [name, texts] : messages) {
        QWidget* box = menu->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        for (const QString& text : texts) {
            ++measured;
            if (!showsWhole(box, text))
                cut << ShownText{QStringLiteral("KESF1THISWEEKNZ.") + QLatin1String(name), text, box->font()};
        }
    }
    EXPECT_EQ(measured, 33);
    EXPECT_TRUE(cut.isEmpty()) << listed(cut).toStdString();
}

TEST_F(TextsWhole, EveryTextOfTheViewerOnEveryRaceOfTheWeek) {
    rwtest::press(menu.get(), "Command8");
    QWidget* viewer = Ui().findWindow(QStringLiteral("YOSOKEKKATHISWEEKNZ"));
    ASSERT_NE(viewer, nullptr);
    auto* list = viewer->findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 60);
    QList<ShownText> cut;
    for (int i = 0; i < list->count(); ++i) {
        ASSERT_TRUE(pressListItem(list, i));
        measure(viewer->objectName(), cut);
    }
    // The captions and notes of every tab, on the last race.
    eachTab(viewer->findChild<TabControl*>(QStringLiteral("SSTab1")), [&] { measure(viewer->objectName(), cut); });
    EXPECT_TRUE(cut.isEmpty()) << listed(cut).toStdString();
}

TEST_F(TextsWhole, EveryTextOfThePastPerformanceBrowserOnEveryDay) {
    rwtest::press(menu.get(), "Command11");
    QWidget* browser = Ui().findWindow(QStringLiteral("KakoSeisekiZ"));
    ASSERT_NE(browser, nullptr);
    auto* list = browser->findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 6);
    auto* tabs = browser->findChild<TabControl*>(QStringLiteral("SSTab1"));
    auto* races = browser->findChild<TabControl*>(QStringLiteral("SSTab2"));
    QList<ShownText> cut;
    for (int i = 0; i < list->count(); ++i) {
        ASSERT_TRUE(pressListItem(list, i));
        eachTab(tabs, [&] {
            measure(browser->objectName(), cut);
            if (races->isVisible()) eachTab(races, [&] { measure(browser->objectName(), cut); });
        });
    }
    EXPECT_TRUE(cut.isEmpty()) << listed(cut).toStdString();
}

TEST_F(TextsWhole, EveryTextOfTheThreeModelWeightViewers) {
    QList<ShownText> cut;
    for (const auto& [button, window] :
         {std::pair{"Command5", "FactorTURF"}, {"Command9", "FactorDIRT"}, {"Command10", "FactorHURD"}}) {
        rwtest::press(menu.get(), button);
        QWidget* viewer = Ui().findWindow(QLatin1String(window));
        ASSERT_NE(viewer, nullptr) << window;
        eachTab(viewer->findChild<TabControl*>(QStringLiteral("SSTab1")), [&] {
            measure(viewer->objectName(), cut);
            // Tab F12's inner tabs.
            for (TabControl* inner : viewer->findChildren<TabControl*>())
                if (inner->objectName() != QLatin1String("SSTab1") && inner->isVisible())
                    eachTab(inner, [&] { measure(viewer->objectName(), cut); });
        });
    }
    EXPECT_TRUE(cut.isEmpty()) << listed(cut).toStdString();
}

}  // namespace
