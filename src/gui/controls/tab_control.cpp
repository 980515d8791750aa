/*
 * Builds a tab strip from checkable tool buttons in a grid above a stack of pages. Button i and
 * page i are added together, so one index names both. An exclusive button group turns a click into
 * setCurrentIndex, which checks the button, raises the page and emits currentChanged. Each addTab
 * or setTabHeight lays out every button again, wrapping them into rows of tabsPerRow.
 */
#include "gui/controls/tab_control.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rw::gui {

TabControl::TabControl(QWidget* parent, int tabsPerRow) : QWidget(parent), tabsPerRow_(tabsPerRow) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buttons_ = new QGridLayout;
    buttons_->setSpacing(0);
    buttons_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons_);
    stack_ = new QStackedWidget(this);
    stack_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(stack_, 1);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    // The button's id is its tab index, so a click takes the same path as a programmatic change.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { setCurrentIndex(id); });
}

int TabControl::addTab(QWidget* page, const QString& caption) {
    const int index = int(tabs_.size());
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Only the first button starts checked, matching the stack, whose first added page becomes
    // current.
    button->setChecked(index == 0);
    group_->addButton(button, index);
    tabs_.append(button);
    stack_->addWidget(page);
    placeButtons();
    return index;
}

QWidget* TabControl::addPage(const QString& caption) {
    auto* page = new QWidget;
    addTab(page, caption);
    return page;
}

int TabControl::count() const { return int(tabs_.size()); }
QWidget* TabControl::page(int index) const { return stack_->widget(index); }
QString TabControl::tabText(int index) const {
    return index >= 0 && index < count() ? tabs_[index]->text() : QString();
}

int TabControl::currentIndex() const { return stack_->currentIndex(); }

bool TabControl::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) return false;
    tabs_[index]->setChecked(true);
    stack_->setCurrentIndex(index);
    // Emitted even when the index was already current.
    emit currentChanged(index);
    return true;
}

void TabControl::setTabHeight(int twips) {
    tabHeightTwips_ = twips;
    placeButtons();
}

void TabControl::placeButtons() {
    for (QToolButton* b : tabs_) buttons_->removeWidget(b);
    const int perRow = tabsPerRow_ > 0 ? tabsPerRow_ : std::max(1, count());
    // Twips become pixels rounded half up: 255 twips at 96 dpi gives (24480 + 720) / 1440 = 17.
    const int height = tabHeightTwips_ > 0 ? (tabHeightTwips_ * logicalDpiY() + 720) / 1440 : 0;
    for (int i = 0; i < count(); ++i) {
        if (height > 0) tabs_[i]->setFixedHeight(height);
        // Row and column come from the index: with 4 per row, tab 5 lands in row 1, column 1.
        buttons_->addWidget(tabs_[i], i / perRow, i % perRow);
    }
}

}  // namespace rw::gui
