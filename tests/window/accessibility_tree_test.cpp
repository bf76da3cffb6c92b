// SPDX-License-Identifier: MIT
// The window and each of its dialogs as a screen reader meets them: every
// control that can take the focus has a name in the accessibility tree, on
// every page and tab, shown or not.
#include "desktop/message_service.h"
#include "tests/window/dialog_driver.h"
#include "tests/window/main_window_fixture.h"
#include "window/file_operation_dialog.h"
#include "window/options_dialog.h"
#include "window/path_list_panel.h"
#include "window/smart_marker_dialog.h"
#include "window/tip_of_the_day_dialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace tessary::window {
namespace {

QString describe(QAccessibleInterface *node)
{
    QObject *object = node->object();
    const QString kind = object ? QString::fromLatin1(object->metaObject()->className())
                                : QStringLiteral("(item)");
    const QString name = object ? object->objectName() : QString();
    return kind + QLatin1Char(' ') + name + QStringLiteral(" role ")
           + QString::number(static_cast<int>(node->role()));
}

// The rows and cells of a list are named by their texts; the list itself is
// the control.
bool holdsItems(QAccessible::Role role)
{
    return role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree
           || role == QAccessible::ComboBox || role == QAccessible::PageTabList;
}

// A control left hidden in this use of its window (not one on a page that is
// not shown) needs no name.
bool isLeftOut(QAccessibleInterface *node)
{
    const auto *widget = qobject_cast<const QWidget *>(node->object());
    return widget != nullptr && widget->isHidden();
}

// A combo box named by what it holds says nothing of what it is for.
bool isUnnamed(QAccessibleInterface *node)
{
    const QString name = node->text(QAccessible::Name).trimmed();
    if (name.isEmpty())
        return true;
    return node->role() == QAccessible::ComboBox
           && name == node->text(QAccessible::Value).trimmed();
}

void collectUnnamed(QAccessibleInterface *node, QStringList &unnamed, int depth)
{
    if (node == nullptr || depth > 40)
        return;
    if (node->state().focusable && !isLeftOut(node) && isUnnamed(node))
        unnamed << describe(node);
    if (holdsItems(node->role()))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), unnamed, depth + 1);
}

// The focusable controls below the window that have no accessible name.
QStringList UnnamedControls(QWidget *window)
{
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed, 0);
    return unnamed;
}

// A search with one group of copies, one of them marked, so that every
// dialog of the result files can open.
class AccessibilityTree : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        searchOneGroupOfCopies();
        ASSERT_EQ(visibleRows(), 2);
        model(1)->setData(model(1)->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    }

    [[nodiscard]] int visibleRows() const { return model(1)->rowCount(); }

    // Triggers the item and walks the modal dialog it opens, then closes it.
    QStringList unnamedInDialogOf(QAction *item)
    {
        QStringList unnamed{QStringLiteral("(no dialog)")};
        testing::WhenModalOpens([&unnamed](QDialog *dialog) {
            unnamed = UnnamedControls(dialog);
            dialog->reject();
            dialog->hide();
        });
        item->trigger();
        return unnamed;
    }
};

TEST_F(AccessibilityTree, EveryControlOfTheMainWindowHasAName)
{
    EXPECT_EQ(UnnamedControls(window.get()), QStringList());
}

// The controls are named by their labels, not by what they hold.
TEST_F(AccessibilityTree, ControlsAreNamedByTheirLabels)
{
    const MainWindowControls &ui = window->controls();
    const PathListPanel &frame = *ui.pathFrame;
    const struct
    {
        QWidget *control;
        const char *name;
    } cases[] = {
        {frame.pathCombo, "Path"},
        {frame.fileTypeCombo, "File type:"},
        {frame.minSizeEdit, "Min File Size:"},
        {frame.maxSizeEdit, "Max File Size:"},
        {frame.dateCombo, "Date modified:"},
        {frame.roleCombo, "As"},
        {ui.searchTypeList, "Search type:"},
        {ui.resultViews[1], "Duplicates"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(c.control);
        EXPECT_EQ(node->text(QAccessible::Name), QString::fromLatin1(c.name));
    }
    QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(frame.pathCombo);
    EXPECT_EQ(combo->text(QAccessible::Value), frame.pathCombo->currentText());
    EXPECT_EQ(combo->role(), QAccessible::ComboBox);
}

// Arrows move within a result list; Tab and Shift+Tab leave it.
TEST_F(AccessibilityTree, TabAndShiftTabLeaveAResultList)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTableView *list = view(1);
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        list->setFocus();
        ASSERT_TRUE(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Tab, modifiers);
        EXPECT_FALSE(list->hasFocus()) << "Shift: " << (modifiers == Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), nullptr);
    }
    list->setFocus();
    list->setCurrentIndex(model(1)->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(list->currentIndex().row(), 1);
}

TEST_F(AccessibilityTree, EveryControlOfEachDialogHasAName)
{
    const struct
    {
        const char *what;
        QAction *item;
    } cases[] = {
        {"Options", window->controls().optionsItem},
        {"Smart Marker", window->controls().smartMarkerItem},
        {"delete", window->controls().deleteItem},
        {"move", window->controls().moveItem},
        {"copy", window->controls().copyItem},
        {"link", window->controls().linkItem},
    };
    for (const auto &dialog : cases) {
        SCOPED_TRACE(dialog.what);
        ASSERT_TRUE(dialog.item->isEnabled());
        EXPECT_EQ(unnamedInDialogOf(dialog.item), QStringList());
    }
}

TEST_F(AccessibilityTree, TheTipOfTheDayHasNamesToo)
{
    QPointer<TipOfTheDayDialog> tip
        = OpenTipOfTheDay(window->settings(), *store, window.get(), programDir.path());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(UnnamedControls(tip), QStringList());
    tip->close();
}

// The rename prompt has a line break (two with a name that cannot be shown);
// a screen reader reads its lines as one text without them.
TEST_F(AccessibilityTree, TheRenameBoxReadsItsPromptWithoutLineBreaks)
{
    desktop::InputRequest request;
    request.prompt = QStringLiteral("Please type a new file name for \r\n/home/a/report.txt\r\n"
                                    "Some characters of this name cannot be shown.");
    request.title = QStringLiteral("Rename");
    request.defaultText = QStringLiteral("report.txt");
    const std::unique_ptr<QInputDialog> box = desktop::MakeInputBox(request, window.get());
    EXPECT_EQ(box->labelText(), request.prompt) << "the prompt on screen stays as it is";
    EXPECT_EQ(UnnamedControls(box.get()), QStringList());
    const QString spoken = QStringLiteral("Please type a new file name for /home/a/report.txt "
                                          "Some characters of this name cannot be shown.");
    QLabel *label = box->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), spoken);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Rename"));
}

} // namespace
} // namespace tessary::window
