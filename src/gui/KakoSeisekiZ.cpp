/*
 * Past-results window: a list of days on the left, and nested tabs on the right whose grids show
 * models held in day_. Its load fills the list through KakoSeisekiLoad. Clicking an item has
 * List1Click fill day_ for that day; showControls then copies day_'s texts into the text boxes and
 * refreshes every grid. The window is single instance, tracked by a guarded pointer.
 */
#include "gui/KakoSeisekiZ.h"

#include "common/kestrav_path.h"
#include "common/skip.h"
#include "common/task_names.h"
#include "gui/controls.h"
#include "gui/screen_fit.h"
#include "gui/controls/grid_view.h"
#include "gui/controls/list_click.h"
#include "gui/controls/tab_control.h"
#include "gui/gui_ui.h"
#include "gui/single_instance.h"
#include "reference/past_days.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace rw::gui {
namespace {
QPointer<KakoSeisekiZ> theWindow;

// The view is given the model's address, so each refresh redraws whatever that model in day_ holds
// at the time.
GridView* grid(QWidget* parent, QLayout* layout, const QString& name, GridModel& model) {
    auto* g = new GridView(parent, &model);
    g->setObjectName(name);
    layout->addWidget(g);
    return g;
}

// Read-only, because these boxes only show texts copied in from day_.
QPlainTextEdit* textBox(QWidget* parent, QLayout* layout, const QString& name) {
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setReadOnly(true);
    layout->addWidget(t);
    return t;
}

// The char overloads take fixed literal names; the QString ones take names built with an index,
// such as TKFG(0).
GridView* grid(QWidget* parent, QLayout* layout, const char* name, GridModel& model) {
    return grid(parent, layout, QString::fromLatin1(name), model);
}

QPlainTextEdit* textBox(QWidget* parent, QLayout* layout, const char* name) {
    return textBox(parent, layout, QString::fromLatin1(name));
}

}  // namespace

KakoSeisekiZ::KakoSeisekiZ() {
    setUpWindow(this, "KakoSeisekiZ", QString::fromUtf8("過去の予想成績 Ver.2024.6.29Z"));
    auto* outer = new QHBoxLayout(this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumWidth(360);
    outer->addWidget(List1, 1);

    SSTab1 = new TabControl(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1, 3);
    auto* hits = SSTab1->addPage(QString::fromUtf8("的中状況"));
    grid(hits, new QVBoxLayout(hits), "KakoSeiFG", day_.KakoSeiFG);
    auto* rates = SSTab1->addPage(QString::fromUtf8("的中率・回収率"));
    auto* ratesLayout = new QVBoxLayout(rates);
    grid(rates, ratesLayout, "TekiKaiFG", day_.TekiKaiFG);
    Text1 = textBox(rates, ratesLayout, "Text1");
    auto* races = SSTab1->addPage(QString::fromUtf8("レース詳細"));
    auto* racesLayout = new QVBoxLayout(races);
    SSTab2 = new TabControl(races, 6);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    racesLayout->addWidget(SSTab2);
    // One page per race tab, each with a header text capped at 60 pixels, a TKFG grid capped at
    // 200 pixels and a RACEFG grid.
    for (int i = 0; i < reference::kRaceTabs; ++i) {
        auto* page = SSTab2->addPage(reference::RaceTabCaption(i));
        auto* l = new QVBoxLayout(page);
        Text2[i] = textBox(page, l, QStringLiteral("Text2(%1)").arg(i));
        Text2[i]->setMaximumHeight(60);
        grid(page, l, QStringLiteral("TKFG(%1)").arg(i), day_.TKFG[i])->setMaximumHeight(200);
        grid(page, l, QStringLiteral("RACEFG(%1)").arg(i), day_.RACEFG[i]);
    }
    auto* selections = SSTab1->addPage(QString::fromUtf8("単複的中状況"));
    auto* selLayout = new QVBoxLayout(selections);
    grid(selections, selLayout, "TanFukuFG", day_.TanFukuFG);
    grid(selections, selLayout, "TFTekiKaiFG", day_.TFTekiKaiFG);
    fitToScreen(this, {1400, 860});
    connectListClick(List1, [this] { List1_Click(); });
}

// Clearing before adding leaves the list holding only this load's days, with none left over from
// an earlier load.
void KakoSeisekiZ::Form_Load(SkipLog& log) {
    QStringList items;
    reference::KakoSeisekiLoad(Ui(), items, log);
    List1->clear();
    List1->addItems(items);
}

void KakoSeisekiZ::List1_Click() {
    SkipLog log(kPastDayTask);
    const QListWidgetItem* item = List1->currentItem();
    // With no current item, an empty name is passed on rather than reading a null item.
    reference::List1Click(item ? item->text() : QString(), day_, log);
    showControls();
    log.report(Ui());
}

void KakoSeisekiZ::showControls() {
    Text1->setPlainText(day_.Text1);
    // Text1 and every race tab's text are rewritten each time, so no text from a previously chosen
    // day stays behind.
    for (int i = 0; i < reference::kRaceTabs; ++i) Text2[i]->setPlainText(day_.Text2[i]);
    GridView::refreshAll(this);
}

KakoSeisekiZ* KakoSeisekiZ::open(SkipLog& log) {
    return showSingleInstance(theWindow, [&log](KakoSeisekiZ& w) { w.Form_Load(log); });
}

KakoSeisekiZ* KakoSeisekiZ::instance() { return theWindow; }

}  // namespace rw::gui
