// SPDX-License-Identifier: MIT
// The tab bars of the window as a screen reader meets them: a page tab list
// whose current tab alone has the "selected" state.
#include "tests/window/main_window_fixture.h"
#include "window/path_list_panel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTabBar>

#include <gtest/gtest.h>

namespace tessary::window {
namespace {

class TabAccessibility : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        open();
        window->show();
    }

    // Which tabs say they are selected, as their interfaces tell it.
    static std::vector<bool> selectedTabs(QTabBar *bar)
    {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(bar);
        std::vector<bool> selected;
        for (int i = 0; i < list->childCount(); ++i)
            selected.push_back(list->child(i)->state().selected);
        return selected;
    }
};

TEST_F(TabAccessibility, OnlyTheCurrentTabIsSelected)
{
    for (QTabBar *bar : {window->controls().listTabs, window->controls().pathFrame->pathTabs}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::PageTabList);
        ASSERT_EQ(list->childCount(), bar->count());
        for (int current = 0; current < bar->count(); ++current) {
            bar->setCurrentIndex(current);
            std::vector<bool> expected(static_cast<std::size_t>(bar->count()), false);
            expected[static_cast<std::size_t>(current)] = true;
            EXPECT_EQ(selectedTabs(bar), expected) << "current " << current;
        }
        for (int i = 0; i < bar->count(); ++i) {
            QAccessibleInterface *tab = list->child(i);
            EXPECT_EQ(tab->role(), QAccessible::PageTab);
            EXPECT_TRUE(tab->state().selectable);
            EXPECT_EQ(tab->text(QAccessible::Name), QString(bar->tabText(i)).remove(u'&'));
            EXPECT_EQ(tab->parent(), list);
            EXPECT_EQ(list->indexOfChild(tab), i);
        }
    }
}

// A screen reader's press on a tab makes it the current one.
TEST_F(TabAccessibility, PressingATabShowsIt)
{
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(window->controls().listTabs);
    QAccessibleActionInterface *press = list->child(2)->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window->controls().listTabs->currentIndex(), 2);
    EXPECT_EQ(window->visibleListIndex(), 2);
    EXPECT_EQ(selectedTabs(window->controls().listTabs),
              (std::vector<bool>{false, false, true, false, false}));
}

} // namespace
} // namespace tessary::window
