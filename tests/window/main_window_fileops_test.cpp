// SPDX-License-Identifier: MIT
// Deleting, moving and copying the marked files from the window: through the
// menu items, the one dialog and the window's operation state, on a tree with
// its own trash; afterwards the lists, their counts, the tab captions and the
// disk agree.
#include "session/session_file.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/window/dialog_driver.h"
#include "tests/window/main_window_fixture.h"
#include "window/file_operation_dialog.h"
#include "window/path_list_panel.h"
#include "window/session_commands.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::window {
namespace {

using desktop::MsgNo;
using desktop::MsgOK;
using desktop::MsgYes;
using testing::contentOf;
using testing::exists;

// Each number is both the index of a tab and the index of the list in ResultLists::lists. Tab 0 is
// "Zero Size".
constexpr int kDuplicates = 1;
constexpr int kPortions = 3;
constexpr int kSameName = 2;

// Calls back when the watched widget is hidden.
class HideWatch final : public QObject
{
public:
    // The watch does not own the widget. Qt removes an event filter when the filter object is
    // destroyed, so a watch on the stack ends with its scope.
    HideWatch(QWidget *widget, std::function<void()> onHide)
        : m_onHide(std::move(onHide))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_onHide();
        // The base class returns false, which lets the event go on to the widget; the watch only
        // looks.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onHide;
};

// What the dialog is to do once it is open.
using DialogAction = std::function<void(FileOperationDialog &)>;

// Two groups of copies, each with a name of its own; "report.txt" also makes
// a Same Name group. The trash of the test is in the tree, on its mount.
class WindowFileOps : public MainWindowTest
{
public:
    // The files must exist before the search, and the window must be shown because the tests check
    // visibility and wait for hide events. "notes.txt" has no twin and should turn up in neither
    // list. The report is 18 bytes long, a size that the link test expects in its texts.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        tree.file("docs/a/report.txt", "quarterly numbers\n");
        tree.file("docs/b/report.txt", "quarterly numbers\n");
        tree.file("docs/a/photo.jpg", "not really a picture\n");
        tree.file("docs/c/photo copy.jpg", "not really a picture\n");
        tree.file("docs/c/notes.txt", "one of a kind\n");
        open();
        window->show();
    }

    // Searches "docs" and leaves the Duplicates tab current, since the file commands act on the
    // current list. A caption counts rows, then groups: two reports and two photos make 4/2. Tests
    // that have changed the tree pass their own captions. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void search(const char *duplicates = "Duplicates(4/2)", const char *sameName = "Same Name(2/1)")
    {
        searchIn({"docs"});
        runSearch();
        window->controls().listTabs->setCurrentIndex(kDuplicates);
        // Drops the boxes shown so far, so that a test counts only those of its own command.
        messages.shown.clear();
        ASSERT_EQ(caption(kDuplicates), QString::fromLatin1(duplicates));
        ASSERT_EQ(caption(kSameName), QString::fromLatin1(sameName));
    }

    [[nodiscard]] QString caption(int list) const
    {
        return window->controls().listTabs->tabText(list);
    }
    [[nodiscard]] results::ResultList &list(int index) const
    {
        return window->resultLists().lists[static_cast<std::size_t>(index)];
    }

    // Ticks the row of that file in the list, as a click on its box does.
    void mark(int index, const std::string &relative) const
    {
        // Setting the check state through the model runs the code that a click would run; writing
        // the row's marked field would bypass it. Only rows that the model shows can be found, so
        // mark before typing a filter.
        results::ResultListModel *m = model(index);
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->rowAt(m->index(r, 0))->path() == tree.path(relative)) {
                m->setData(m->index(r, 0), Qt::Checked, Qt::CheckStateRole);
                return;
            }
        }
        ADD_FAILURE() << "no row for " << relative;
    }
    // Takes the full path, unlike mark, and looks at the list itself, so rows hidden by the filter
    // are found too. The pointer goes into the list's own rows: fetch it again after a command
    // that changes them. Null means that no row has the path.
    [[nodiscard]] const results::ResultRow *rowOf(int index, const std::string &path) const
    {
        for (const results::ResultRow &row : list(index).rows)
            if (row.path() == path)
                return &row;
        return nullptr;
    }

    // The one file-operation dialog, a child of the window once built.
    [[nodiscard]] FileOperationDialog *fileDialog() const
    {
        // Null until the first file command has built the dialog.
        return window->findChild<FileOperationDialog *>();
    }

    // Triggers the item; the dialog that opens is handed to act.
    void command(QAction *item, const DialogAction &act)
    {
        // The handler has to be in place before the trigger, because the dialog runs inside
        // trigger() and control comes back only when it is closed. For the same reason act must
        // press a button that closes it. The action is captured by value, so the handler holds its
        // own copy.
        testing::WhenModalOpens([act](QDialog *dialog) {
            auto *fileOper = qobject_cast<FileOperationDialog *>(dialog);
            ASSERT_NE(fileOper, nullptr);
            act(*fileOper);
        });
        item->trigger();
    }

    // Every row of every list names a file that is there, with its size, and
    // every view shows the rows of its list.
    void expectListsMatchTheDisk() const
    {
        for (int i = 0; i < results::kListCount; ++i) {
            // The model leaves out rows that a filter hides, so this holds only while no filter is
            // set.
            EXPECT_EQ(static_cast<std::size_t>(model(i)->rowCount()), list(i).rows.size()) << i;
            for (const results::ResultRow &row : list(i).rows) {
                struct stat st
                {
                };
                // lstat looks at the entry itself, so a symbolic link would be measured as a link
                // and not as the file it points to.
                ASSERT_EQ(::lstat(row.path().c_str(), &st), 0) << row.path();
                EXPECT_EQ(st.st_size, row.size) << row.path();
            }
        }
    }

    [[nodiscard]] std::string trash() const { return tree.path("data/Trash"); }

    // By the desktop trash rules the home trash is the folder Trash below XDG_DATA_HOME, which
    // gives the path in trash(). As a member this is set when the fixture is constructed, before
    // SetUp opens the window.
    testing::ScopedEnv dataHome{"XDG_DATA_HOME", tree.path("data")};
};

TEST_F(WindowFileOps, TheThreeItemsAreInTheMenuBarAndBothPopUps)
{
    search();
    for (QAction *item : {window->controls().deleteItem, window->controls().moveItem,
                          window->controls().copyItem}) {
        EXPECT_TRUE(window->controls().resultFilesMenu->actions().contains(item));
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->isEnabled());
    }
    // "&Task" and the right click pop up this same menu.
    window->controls().taskButton->click();
    // The click returns while the menu is still open, so the menu has to be hidden by hand before
    // going on.
    EXPECT_TRUE(window->controls().resultFilesMenu->isVisible());
    window->controls().resultFilesMenu->hide();

    window->controls().listTabs->setCurrentIndex(0); // "Zero Size" is empty
    // The menu is not opened here, so the test asks for the new item states itself.
    window->updateResultFilesMenu();
    for (QAction *item :
         {window->controls().deleteItem, window->controls().moveItem, window->controls().copyItem})
        EXPECT_FALSE(item->isEnabled());
}

// A file command acts on every marked row; its dialog says how many of them
// the filter hides.
TEST_F(WindowFileOps, TheDialogCountsTheMarkedFilesTheFilterHides)
{
    search();
    // With whole groups kept, the filter would also leave "photo.jpg" in view beside its matching
    // copy, and the count of one row below would not hold.
    window->controls().wholeGroupsBox->setChecked(false); // the rows that match only
    mark(kDuplicates, "docs/b/report.txt");
    mark(kDuplicates, "docs/c/photo copy.jpg");
    // "copy" matches only "photo copy.jpg". Both marks were set before, so the marked report is
    // now hidden while its mark remains.
    QTest::keyClicks(window->controls().filterEdit, QStringLiteral("copy"));
    ASSERT_EQ(model(kDuplicates)->rowCount(), 1);
    QString text;
    command(window->controls().deleteItem, [&](FileOperationDialog &d) {
        // The texts are taken while the dialog is open and checked after it has closed. Joining
        // both labels leaves open which of them carries a sentence.
        text = d.messageLabel->text() + QStringLiteral("\n") + d.pathsLabel->text();
        d.cancelButton->click();
    });
    EXPECT_TRUE(text.contains(QStringLiteral("2 files, ")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 of the marked files is hidden by the filter.")))
        << text.toStdString();
    // The hidden file is still listed by its path, so the user sees what the command would touch.
    EXPECT_TRUE(text.contains(Q(tree.path("docs/b/report.txt")))) << text.toStdString();
}

TEST_F(WindowFileOps, DeleteToTheTrashDropsTheRowsInEveryListAndCountsAnew)
{
    search();
    mark(kDuplicates, "docs/b/report.txt");
    mark(kDuplicates, "docs/c/photo copy.jpg");
    bool checkedWhileHidden = false;
    // The view is hidden while the rows are brought in line, which gives the test a moment in the
    // middle of that operation to look at the window.
    HideWatch watch(view(kDuplicates), [&] {
        // A hide outside an operation, such as one when the window goes away, says nothing about
        // the busy state and is passed over.
        if (!window->isBusy())
            return;
        checkedWhileHidden = true;
        EXPECT_EQ(window->runningOperation(), OperationKind::RemoveVanishedRows);
        EXPECT_FALSE(window->controls().searchButton->isEnabled())
            << "bringing the rows in line is not cancelled";
        EXPECT_FALSE(window->controls().resultFilesMenu->isEnabled());
        EXPECT_FALSE(window->controls().taskButton->isEnabled());
    });
    messages.answers = {MsgYes, MsgOK}; // the confirmation, the summary
    command(window->controls().deleteItem, [](FileOperationDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Delete files"));
        EXPECT_TRUE(d.toTrashButton->isChecked());
        d.okButton->click();
    });

    // Without this check the expectations in the callback could be skipped unnoticed, if the view
    // were not hidden while the window is busy.
    EXPECT_TRUE(checkedWhileHidden);
    ASSERT_EQ(messages.shown.size(), 2U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Are you sure you want to move these 2 files to the trash?"));
    EXPECT_TRUE(messages.shown[1].text.startsWith(QStringLiteral("Moved to the trash: 2 of 2")));
    EXPECT_FALSE(exists(tree.path("docs/b/report.txt")));
    // The trash keeps the content under files and a record with the suffix .trashinfo under info;
    // both have to be there for the file to be restorable.
    EXPECT_EQ(contentOf(trash() + "/files/report.txt"), "quarterly numbers\n");
    EXPECT_TRUE(exists(trash() + "/info/report.txt.trashinfo"));
    EXPECT_TRUE(exists(trash() + "/files/photo copy.jpg"));
    // Each group is left with one file: no longer a duplicate of anything listed.
    EXPECT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(0/0)"));
    EXPECT_EQ(caption(kSameName), QStringLiteral("Same Name(0/0)"))
        << "the row of the deleted file left the other list too, and its group with it";
    EXPECT_TRUE(messages.shown[1].text.contains(
        QStringLiteral("Groups resolved (left with one file, so taken off the lists): 2 in "
                       "Duplicates, 1 in Same Name.")))
        << messages.shown[1].text.toStdString();
    EXPECT_EQ(rowOf(kSameName, tree.path("docs/b/report.txt")), nullptr);
    expectListsMatchTheDisk();
    EXPECT_TRUE(view(kDuplicates)->isVisible());
    EXPECT_FALSE(window->isBusy());
    EXPECT_FALSE(fileDialog()->isVisible());
    EXPECT_EQ(window->controls().statusLabel->text(),
              QStringLiteral("0 files (0 Bytes) marked, 0 files (0 Bytes) selected, out of 0 "
                             "files."));
}

TEST_F(WindowFileOps, TheDeleteKeyOnAListDeletesTheMarkedRowsAfterTheDialog)
{
    search();
    mark(kDuplicates, "docs/b/report.txt");
    window->activateWindow();
    // Key presses reach shortcuts only in the active window, so the test waits until the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The selected row is not the marked one: only the marks count.
    for (int r = 0; r < model(kDuplicates)->rowCount(); ++r)
        if (model(kDuplicates)->rowAt(model(kDuplicates)->index(r, 0))->path()
            == tree.path("docs/a/photo.jpg"))
            view(kDuplicates)->selectRow(r);
    view(kDuplicates)->setFocus();
    bool asked = false;
    messages.answers = {MsgYes, MsgOK}; // the confirmation, the summary
    // The dialog is awaited by hand and not through command(), because here the key press, not a
    // menu item, has to open it.
    testing::WhenModalOpens([&asked](QDialog *dialog) {
        auto *fileOper = qobject_cast<FileOperationDialog *>(dialog);
        ASSERT_NE(fileOper, nullptr);
        asked = true;
        EXPECT_EQ(fileOper->windowTitle(), QStringLiteral("Delete files"));
        fileOper->okButton->click();
    });
    QTest::keyClick(view(kDuplicates), Qt::Key_Delete);
    // The other checks of the dialog sit in the handler and would be silent if the key opened
    // nothing.
    EXPECT_TRUE(asked);
    EXPECT_FALSE(exists(tree.path("docs/b/report.txt")));
    EXPECT_TRUE(exists(tree.path("docs/a/photo.jpg")));

    // Elsewhere the key keeps its own meaning.
    messages.shown.clear();
    window->controls().pathFrame->pathCombo->setFocus();
    QTest::keyClick(window->controls().pathFrame->pathCombo, Qt::Key_Delete);
    // The dialog was built by the first key press and is kept hidden, so the pointer is valid
    // here.
    EXPECT_FALSE(fileDialog()->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WindowFileOps, DeletePermanentlyLeavesNothingInTheTrash)
{
    search();
    mark(kDuplicates, "docs/a/photo.jpg");
    // "Yes to all" takes away the confirmation, so the summary is the only box that needs an
    // answer.
    messages.answers = {MsgOK}; // the summary
    command(window->controls().deleteItem, [](FileOperationDialog &d) {
        d.deletePermanentlyButton->setChecked(true);
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Deleted: 1 of 1 file.")));
    EXPECT_FALSE(exists(tree.path("docs/a/photo.jpg")));
    EXPECT_FALSE(exists(trash() + "/files/photo.jpg"));
    // The photo group had two files; with one gone the group is dissolved and both rows leave, 4/2
    // becoming 2/1.
    EXPECT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(2/1)"));
    expectListsMatchTheDisk();
}

struct MoveCase
{
    const char *name;
    bool keepStructure;
};

// Googletest finds this by the type's namespace and prints the name of a case instead of its raw
// bytes.
void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the parameter to the fixture, so both ways of moving run on the same tree and with the same
// helpers.
class WindowMove : public WindowFileOps, public ::testing::WithParamInterface<MoveCase>
{
};

// A moved file leaves the visible list; its row in another list follows it.
TEST_P(WindowMove, MovesTheFilesAndTheRowsOfOtherListsFollow)
{
    const bool keepStructure = GetParam().keepStructure;
    search();
    // The path comes back with a slash at its end, so names are appended to it directly below.
    const std::string dest = tree.folder("dest");
    mark(kDuplicates, "docs/b/report.txt");
    messages.answers = {MsgOK};
    command(window->controls().moveItem, [&](FileOperationDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Move files"));
        d.destinationEdit->setText(QString::fromStdString(dest));
        d.keepStructureBox->setChecked(keepStructure);
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    const std::string source = tree.path("docs/b/report.txt");
    // The folders below the searched folder "docs" are rebuilt under the destination.
    const std::string target = keepStructure ? dest + "b/report.txt" : dest + "report.txt";
    EXPECT_FALSE(exists(source));
    EXPECT_EQ(contentOf(target), "quarterly numbers\n");
    // The moved row leaves Duplicates and takes its group along, so 4/2 becomes 2/1. Same Name
    // keeps both rows, as the file still has its name and only the path in its row changes.
    EXPECT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(2/1)"));
    EXPECT_EQ(caption(kSameName), QStringLiteral("Same Name(2/1)"));
    EXPECT_EQ(rowOf(kSameName, source), nullptr);
    EXPECT_NE(rowOf(kSameName, target), nullptr) << "the row follows the file";
    expectListsMatchTheDisk();
    EXPECT_EQ(fileDialog()->destinationFolder, QString::fromStdString(dest))
        << "kept for the next use";
}

// The last argument turns the case name into the test name, which may hold only letters, digits
// and underscores; hence names such as "WithTheFolderStructure".
INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheFolders, WindowMove,
                         ::testing::Values(MoveCase{"Flat", false},
                                           MoveCase{"WithTheFolderStructure", true}),
                         [](const auto &c) { return std::string(c.param.name); });

TEST_F(WindowFileOps, UndoBringsBackATrashedFileAndItsRows)
{
    search();
    const QList<QAction *> items = window->controls().resultFilesMenu->actions();
    EXPECT_EQ(items.indexOf(window->controls().undoItem),
              items.indexOf(window->controls().linkItem) + 1);
    EXPECT_EQ(window->controls().undoItem->text(), QStringLiteral("Undo last file operation"));
    // A QMenu does not show the tooltips of its actions unless told to, and the reason why undo is
    // off is given only there.
    EXPECT_TRUE(window->controls().resultFilesMenu->toolTipsVisible());
    EXPECT_FALSE(window->controls().undoItem->isEnabled());
    EXPECT_EQ(window->controls().undoItem->toolTip(),
              QStringLiteral("There is no file operation to undo."));

    mark(kDuplicates, "docs/b/report.txt");
    messages.answers = {MsgYes, MsgOK};
    command(window->controls().deleteItem, [](FileOperationDialog &d) { d.okButton->click(); });
    ASSERT_FALSE(exists(tree.path("docs/b/report.txt")));
    ASSERT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(2/1)"));
    EXPECT_TRUE(window->controls().undoItem->isEnabled());
    EXPECT_EQ(window->controls().undoItem->toolTip(),
              QStringLiteral("Brings back the 1 file moved to the trash."));

    messages.shown.clear();
    messages.answers = {MsgOK}; // the summary
    // Undo opens no dialog, only the summary box, so the item is triggered directly and not
    // through command().
    window->controls().undoItem->trigger();
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(contentOf(tree.path("docs/b/report.txt")), "quarterly numbers\n");
    // The record has to leave the trash together with the file, or the trash would list something
    // it no longer holds.
    EXPECT_FALSE(exists(trash() + "/info/report.txt.trashinfo"));
    EXPECT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(4/2)"));
    EXPECT_EQ(caption(kSameName), QStringLiteral("Same Name(2/1)"));
    const results::ResultRow *back = rowOf(kDuplicates, tree.path("docs/b/report.txt"));
    ASSERT_NE(back, nullptr);
    // The deletion had taken the row out of the list, so the mark must have been kept with what
    // the undo remembers.
    EXPECT_TRUE(back->marked) << "the row comes back as it was";
    expectListsMatchTheDisk();
    EXPECT_FALSE(window->controls().undoItem->isEnabled()) << "used up";
}

// A screen reader hears why the undo is off, and what it would do, as the
// menu item's description; the item keeps its caption as its name.
TEST_F(WindowFileOps, TheUndoItemsDescriptionIsItsTooltip)
{
    search();
    // Finds the item among the accessible children of the menu by its name, as a screen reader
    // meets it. Null means that the menu or the item has no accessible counterpart, which the
    // callers assert against.
    const auto undoItem = [this]() -> QAccessibleInterface * {
        QAccessibleInterface *menu
            = QAccessible::queryAccessibleInterface(window->controls().resultFilesMenu);
        if (menu == nullptr)
            return nullptr;
        for (int i = 0; i < menu->childCount(); ++i)
            if (QAccessibleInterface *item = menu->child(i);
                item != nullptr
                && item->text(QAccessible::Name) == QStringLiteral("Undo last file operation"))
                return item;
        return nullptr;
    };
    QAccessibleInterface *item = undoItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_TRUE(item->state().disabled);
    EXPECT_EQ(item->text(QAccessible::Description),
              QStringLiteral("There is no file operation to undo."));
    // The menu's accessible name is its title without the mnemonic sign. The title is returned by
    // value, so remove() changes only a copy.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->controls().resultFilesMenu)
                  ->text(QAccessible::Name),
              window->controls().resultFilesMenu->title().remove(QLatin1Char('&')));

    mark(kDuplicates, "docs/b/report.txt");
    messages.answers = {MsgYes, MsgOK};
    command(window->controls().deleteItem, [](FileOperationDialog &d) { d.okButton->click(); });
    // Looked up anew after the delete, so the checks do not lean on an interface fetched before
    // it.
    item = undoItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->state().disabled);
    EXPECT_EQ(item->text(QAccessible::Description),
              QStringLiteral("Brings back the 1 file moved to the trash."));
    QAccessibleActionInterface *press = item->actionInterface();
    ASSERT_NE(press, nullptr);
    messages.answers = {MsgOK}; // the summary
    // Presses the item through the accessibility interface, the way an assistive tool does, and
    // expects the same undo as from the menu.
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(contentOf(tree.path("docs/b/report.txt")), "quarterly numbers\n");
}

// Ctrl+Z in a text box is the box's own undo; elsewhere in the window it
// undoes the last move.
TEST_F(WindowFileOps, CtrlZUndoesAMoveOutsideTextBoxes)
{
    search();
    const std::string dest = tree.folder("dest");
    mark(kDuplicates, "docs/b/report.txt");
    messages.answers = {MsgOK};
    command(window->controls().moveItem, [&](FileOperationDialog &d) {
        d.destinationEdit->setText(QString::fromStdString(dest));
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    ASSERT_TRUE(exists(dest + "report.txt"));

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->controls().filterEdit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->controls().filterEdit->hasFocus(); }));
    // Typing first gives the box something of its own to undo; the box is empty again after
    // Ctrl+Z.
    QTest::keyClicks(window->controls().filterEdit, QStringLiteral("x"));
    QTest::keyClick(window->controls().filterEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->controls().filterEdit->text(), QString());
    // The moved file is still at its destination, so the key did not reach the window's undo as
    // well.
    EXPECT_TRUE(exists(dest + "report.txt")) << "the box's undo, not the window's";

    messages.answers = {MsgOK};
    view(kDuplicates)->setFocus();
    // The focus decides which undo gets the key, so the test waits until the list really has it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view(kDuplicates)->hasFocus(); }));
    QTest::keyClick(view(kDuplicates), Qt::Key_Z, Qt::ControlModifier);
    // The application would otherwise take Ctrl as held for the tests after this one.
    QTest::keyRelease(view(kDuplicates), Qt::Key_Control);
    EXPECT_EQ(contentOf(tree.path("docs/b/report.txt")), "quarterly numbers\n");
    EXPECT_FALSE(exists(dest + "report.txt"));
    EXPECT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(4/2)"));
    expectListsMatchTheDisk();
}

// A copy, and the next search, end what the last trash left to undo.
TEST_F(WindowFileOps, ACopyOrASearchEndsTheUndo)
{
    search();
    mark(kDuplicates, "docs/b/report.txt");
    messages.answers = {MsgYes, MsgOK};
    command(window->controls().deleteItem, [](FileOperationDialog &d) { d.okButton->click(); });
    ASSERT_TRUE(window->controls().undoItem->isEnabled());
    // The report's group is gone after the delete, so the mark for the copy is set in the photo
    // group that remains.
    mark(kDuplicates, "docs/c/photo copy.jpg");
    messages.answers = {MsgYes, MsgOK};
    command(window->controls().copyItem, [&](FileOperationDialog &d) {
        d.destinationEdit->setText(QString::fromStdString(tree.folder("dest")));
        d.okButton->click();
    });
    // The trashed report could still be brought back by hand, but undo covers only the last
    // operation, and that is now the copy.
    EXPECT_FALSE(window->controls().undoItem->isEnabled());
    EXPECT_EQ(window->controls().undoItem->toolTip(),
              QStringLiteral("The last file operation was a copy, which cannot be undone: "
                             "delete the copies instead."));

    // The report's twin is in the trash, so only the two photos are alike and no name occurs
    // twice. The copy in dest is not counted, because the search covers only "docs".
    search("Duplicates(2/1)", "Same Name(0/0)");
    mark(kDuplicates, "docs/c/photo copy.jpg");
    messages.answers = {MsgYes, MsgOK};
    command(window->controls().deleteItem, [](FileOperationDialog &d) { d.okButton->click(); });
    ASSERT_TRUE(window->controls().undoItem->isEnabled());
    // With "photo copy.jpg" in the trash too, each file left in "docs" is single and both lists
    // come out empty.
    search("Duplicates(0/0)", "Same Name(0/0)");
    EXPECT_FALSE(window->controls().undoItem->isEnabled());
    EXPECT_EQ(window->controls().undoItem->toolTip(),
              QStringLiteral("There is no file operation to undo."));
}

// Hard links: the marked file becomes its copy's inode; its row stays,
// unmarked, the status line says what was freed, and nothing is left to undo.
TEST_F(WindowFileOps, LinkReplacesTheMarkedFileByAHardLinkAndKeepsItsRow)
{
    search();
    const QList<QAction *> items = window->controls().resultFilesMenu->actions();
    EXPECT_EQ(items.indexOf(window->controls().linkItem),
              items.indexOf(window->controls().copyItem) + 1);
    EXPECT_EQ(window->controls().linkItem->text(), QStringLiteral("&Link marked files"));
    EXPECT_TRUE(window->controls().linkItem->isEnabled());
    mark(kDuplicates, "docs/b/report.txt");
    messages.answers = {MsgYes, MsgOK};
    command(window->controls().linkItem, [](FileOperationDialog &d) {
        // One dialog serves all commands, so the parts for the destination and for deleting have
        // to be hidden when it is used for linking.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Link files"));
        EXPECT_TRUE(d.linkGroup->isVisible());
        EXPECT_FALSE(d.destinationGroup->isVisible());
        EXPECT_FALSE(d.deleteGroup->isVisible());
        // The reflink choice is preset; the test picks the hard link below because its result can
        // be seen in the inode numbers.
        EXPECT_TRUE(d.reflinkButton->isChecked()) << "the default";
        EXPECT_EQ(d.hardLinkButton->accessibleName(),
                  QStringLiteral("Replace by hard links (the files become one file: a change to "
                                 "one changes all)"));
        // The size is that of the one marked file: 17 characters and a line end.
        EXPECT_TRUE(d.messageLabel->text().contains(QStringLiteral("1 file, 18 Bytes")))
            << d.messageLabel->text().toStdString();
        EXPECT_TRUE(d.notesLabel->isVisible());
        EXPECT_EQ(d.notesLabel->text(), QStringLiteral("Linking cannot be undone."));
        EXPECT_FALSE(d.warningPicture->isVisible());
        d.hardLinkButton->setChecked(true);
        d.okButton->click();
    });
    ASSERT_EQ(messages.shown.size(), 2U);
    EXPECT_TRUE(
        messages.shown[0].text.startsWith(QStringLiteral("Are you sure you want to replace")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[1].text.startsWith(
        QStringLiteral("Linked: 1 of 1 file, up to 18 Bytes freed.")))
        << messages.shown[1].text.toStdString();
    struct stat a
    {
    };
    struct stat b
    {
    };
    ASSERT_EQ(::stat(tree.path("docs/a/report.txt").c_str(), &a), 0);
    ASSERT_EQ(::stat(tree.path("docs/b/report.txt").c_str(), &b), 0);
    // Two paths with the same inode on one file system are the same file, which proves the link
    // more firmly than equal content would.
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(4/2)"));
    const results::ResultRow *row = rowOf(kDuplicates, tree.path("docs/b/report.txt"));
    ASSERT_NE(row, nullptr);
    // Cleared once the file is linked, so the next command does not take the row along again.
    EXPECT_FALSE(row->marked);
    // The path now leads to another inode than the one the search found, and the row has to carry
    // the new one.
    EXPECT_EQ(row->id.inode, static_cast<std::uint64_t>(a.st_ino));
    EXPECT_EQ(window->controls().statusLabel->text(),
              QStringLiteral("Linked: 1 of 1 file, up to 18 Bytes freed"));
    EXPECT_FALSE(window->controls().undoItem->isEnabled());
    EXPECT_TRUE(window->controls().undoItem->toolTip().contains(QStringLiteral("link")))
        << window->controls().undoItem->toolTip().toStdString();
    expectListsMatchTheDisk();
}

// Linking needs the Duplicates of an exact search.
TEST_F(WindowFileOps, LinkIsOffForOtherListsAndAfterSimpleFuzzyMatch)
{
    search();
    window->controls().listTabs->setCurrentIndex(kSameName);
    window->updateResultFilesMenu();
    EXPECT_FALSE(window->controls().linkItem->isEnabled());
    // Triggering a disabled action does nothing in Qt, so no box may appear.
    window->controls().linkItem->trigger();
    EXPECT_TRUE(messages.shown.empty());

    window->controls().fuzzyBox->setChecked(true);
    // The copies are identical, so the fuzzy search finds the same 4/2. The link item is off
    // because of the kind of search, not because the groups differ.
    search();
    window->updateResultFilesMenu();
    EXPECT_FALSE(window->controls().linkItem->isEnabled());
    EXPECT_TRUE(window->controls().deleteItem->isEnabled());
}

TEST_F(WindowFileOps, CopyKeepsTheRowsAndTheirMarks)
{
    search();
    const std::string dest = tree.folder("dest");
    // One file of each group, with different names, so both fit side by side in the destination
    // without a clash.
    mark(kDuplicates, "docs/a/report.txt");
    mark(kDuplicates, "docs/c/photo copy.jpg");
    messages.answers = {MsgYes, MsgOK};
    command(window->controls().copyItem, [&](FileOperationDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Copy files"));
        d.destinationEdit->setText(QString::fromStdString(dest));
        d.okButton->click();
    });
    ASSERT_EQ(messages.shown.size(), 2U);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Are you sure you want to copy")));
    EXPECT_TRUE(exists(tree.path("docs/a/report.txt")));
    EXPECT_EQ(contentOf(dest + "report.txt"), "quarterly numbers\n");
    EXPECT_EQ(contentOf(dest + "photo copy.jpg"), "not really a picture\n");
    EXPECT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(4/2)"));
    int marked = 0;
    for (const results::ResultRow &row : list(kDuplicates).rows)
        marked += row.marked ? 1 : 0;
    // A copy leaves the originals in place, so both rows remain marked for a further command.
    EXPECT_EQ(marked, 2);
    expectListsMatchTheDisk();
}

struct LastCopiesCase
{
    const char *name;
    bool fuzzySearch;
};

// Prints the case by its name in the test output, as for the move cases.
void PrintTo(const LastCopiesCase &c, std::ostream *os)
{
    *os << c.name;
}

// Runs the question about last copies once for each kind of search.
class WindowLastCopies : public WindowFileOps, public ::testing::WithParamInterface<LastCopiesCase>
{
};

// A group with every copy marked is named in a question whose default is
// No; whether its files are called similar follows the search that found
// them, not the box as it is ticked now.
TEST_P(WindowLastCopies, AreAskedAboutWithNoAsTheDefault)
{
    const bool fuzzy = GetParam().fuzzySearch;
    window->controls().fuzzyBox->setChecked(fuzzy);
    search();
    // The box is turned to the opposite after the search, so the wording can only be right if it
    // follows the search that was run.
    window->controls().fuzzyBox->setChecked(!fuzzy);
    mark(kDuplicates, "docs/a/report.txt");
    mark(kDuplicates, "docs/b/report.txt");
    // Sorted by size now; the count after the command sorts by group again.
    window->sortByColumn(kDuplicates, results::ColSize);
    messages.answers = {MsgNo};
    command(window->controls().deleteItem, [](FileOperationDialog &d) {
        // "Yes to all" is ticked and the question comes all the same: it does not cover the loss
        // of a group's last copy.
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    ASSERT_EQ(messages.shown.size(), 1U);
    const desktop::MessageRequest &question = messages.shown[0];
    EXPECT_EQ(question.buttons, desktop::MsgButtons::YesNo);
    EXPECT_EQ(question.defaultButton, MsgNo);
    // Both reports are marked, which leaves that group without a file; the photo group has no
    // marks and is not counted.
    EXPECT_TRUE(question.text.contains(QStringLiteral("The marks leave no copy of 1 group")));
    EXPECT_EQ(question.text.contains(QStringLiteral("similar, not identical")), fuzzy);
    EXPECT_TRUE(exists(tree.path("docs/a/report.txt")));
    EXPECT_TRUE(exists(tree.path("docs/b/report.txt")));
    EXPECT_FALSE(fileDialog()->isVisible());
    // Columns count from 1 and the headers from 0, hence the minus one. The sign before the
    // caption shows that the list is sorted by group again although the answer was No.
    EXPECT_EQ(list(kDuplicates).headers[results::ColGroupNumber - 1], "^ Duplicate #");
    EXPECT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(4/2)"));
    expectListsMatchTheDisk();
}

INSTANTIATE_TEST_SUITE_P(AfterEachKindOfSearch, WindowLastCopies,
                         ::testing::Values(LastCopiesCase{"Exact", false},
                                           LastCopiesCase{"SimpleFuzzyMatch", true}),
                         [](const auto &c) { return std::string(c.param.name); });

// Lists loaded from a session keep the option of the search that found
// them: a fuzzy session's groups are called similar.
TEST_F(WindowFileOps, ListsLoadedFromAFuzzySessionAreCalledSimilar)
{
    window->controls().fuzzyBox->setChecked(true);
    search();
    const std::string file = tree.path("fuzzy.Tessary");
    dialogs.fileAnswers = {Q(file)};
    messages.answers = {MsgYes}; // include the results
    window->controls().saveSessionAsItem->trigger();
    window->controls().newSearchButton->click();
    // The answer is given again because loading asks for a file of its own.
    dialogs.fileAnswers = {Q(file)};
    window->controls().loadSessionItem->trigger();
    ASSERT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(4/2)"));
    // Unticked after the load, so the word "similar" below can only come from what the session
    // brought along.
    window->controls().fuzzyBox->setChecked(false);
    mark(kDuplicates, "docs/a/report.txt");
    mark(kDuplicates, "docs/b/report.txt");
    messages.shown.clear();
    messages.answers = {MsgNo};
    command(window->controls().deleteItem, [](FileOperationDialog &d) {
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("similar, not identical")));
    EXPECT_TRUE(exists(tree.path("docs/a/report.txt")));
}

// "&Cancel" while the files go: the window is busy with its inputs off, the
// cancel stops between two files, and what was done stays done and shown.
TEST_F(WindowFileOps, ACancelStopsBetweenFilesAndTheListsShowWhatWasDone)
{
    // A third pair, equal in content and in name, adds two rows and one group to both lists: 6/3
    // and 4/2.
    tree.file("docs/d/song.mp3", "la la la\n");
    tree.file("docs/e/song.mp3", "la la la\n");
    search("Duplicates(6/3)", "Same Name(4/2)");
    window->setYieldInterval(0);
    // One file from each group, so no group loses its last copy and the question about that does
    // not come.
    const std::vector<std::string> marked
        = {"docs/b/report.txt", "docs/c/photo copy.jpg", "docs/e/song.mp3"};
    for (const std::string &file : marked)
        mark(kDuplicates, file);
    // The files go in the order of the list.
    std::vector<std::string> inListOrder;
    // Which file goes first depends on the order of the rows, so the expected order is read from
    // the list before the command runs.
    for (const results::ResultRow &row : list(kDuplicates).rows)
        if (row.marked)
            inListOrder.push_back(row.path());
    ASSERT_EQ(inListOrder.size(), 3U);
    bool cancelled = false;
    QObject::connect(
        window->controls().progressBar, &QProgressBar::valueChanged, window.get(), [&](int value) {
            // Value 0 is the start of the bar; the first value above it means that a file is done.
            // The flag keeps later values from cancelling a second time.
            if (cancelled || value == 0)
                return;
            cancelled = true;
            EXPECT_EQ(window->runningOperation(), OperationKind::BulkFileOperation);
            EXPECT_TRUE(window->progress().state.ticking) << "the status bar follows the files";
            EXPECT_EQ(window->controls().searchButton->text(), QStringLiteral("&Cancel"));
            EXPECT_TRUE(window->controls().searchButton->isEnabled());
            EXPECT_TRUE(window->controls().cancelShortcut->isEnabled());
            // The casts give the three different widgets one common type, which a braced list in a
            // range loop needs.
            for (QWidget *off : {static_cast<QWidget *>(window->controls().taskButton),
                                 static_cast<QWidget *>(window->controls().pathFrame),
                                 static_cast<QWidget *>(view(kDuplicates))})
                EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
            for (QAction *item : {window->controls().deleteItem, window->controls().moveItem,
                                  window->controls().copyItem})
                EXPECT_FALSE(item->isEnabled());
            // The click happens inside the signal, while the operation is still running, as a
            // user's click between two files would.
            window->controls().searchButton->click();
        });
    messages.answers = {MsgYes, MsgOK}; // the cancel question, the summary
    command(window->controls().deleteItem, [](FileOperationDialog &d) {
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });

    EXPECT_TRUE(cancelled);
    ASSERT_EQ(messages.shown.size(), 2U);
    EXPECT_EQ(messages.shown[0].text, TraitsOf(OperationKind::BulkFileOperation).cancelQuestion);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Cancel File Operation"));
    // Three files were marked and the cancel came after the first, which leaves two undone.
    EXPECT_TRUE(messages.shown[1].text.contains(QStringLiteral("Not done (cancelled): 2 files.")))
        << messages.shown[1].text.toStdString();
    EXPECT_FALSE(exists(inListOrder[0]));
    EXPECT_EQ(rowOf(kDuplicates, inListOrder[0]), nullptr);
    for (const std::string &kept : {inListOrder[1], inListOrder[2]}) {
        EXPECT_TRUE(exists(kept)) << kept;
        const results::ResultRow *row = rowOf(kDuplicates, kept);
        ASSERT_NE(row, nullptr) << kept;
        // The marks of the files not reached stay, so the same command can be given again to
        // finish the work.
        EXPECT_TRUE(row->marked) << kept;
    }
    // One group of three is dissolved, with both its rows: 6/3 becomes 4/2.
    EXPECT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(4/2)"));
    expectListsMatchTheDisk();
    EXPECT_FALSE(window->isBusy());
    EXPECT_EQ(window->controls().searchButton->text(), QStringLiteral("&Search"));
    EXPECT_FALSE(window->progress().cancelRequested)
        << "the rows were brought in line in an operation of its own";
}

// One dialog for the whole run: hidden after each use, never built again.
TEST_F(WindowFileOps, TheDialogIsBuiltOnceAndTheMarksAreAskedForFirst)
{
    search();
    EXPECT_EQ(fileDialog(), nullptr) << "built at its first use";
    messages.answers = {MsgOK};
    // With nothing marked only a message box appears, so command(), which waits for the dialog,
    // would not fit here.
    window->controls().moveItem->trigger();
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Please mark files before moving files."));
    FileOperationDialog *first = fileDialog();
    // The dialog has been built although only the message was shown; the address is kept to
    // compare it with later uses.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), window.get());

    mark(kDuplicates, "docs/a/photo.jpg");
    for (QAction *item : {window->controls().copyItem, window->controls().deleteItem}) {
        command(item, [](FileOperationDialog &d) { d.cancelButton->click(); });
        // The same address after a copy and after a delete shows that both commands reuse the
        // dialog.
        EXPECT_EQ(fileDialog(), first);
        EXPECT_FALSE(first->isVisible());
    }
    EXPECT_TRUE(exists(tree.path("docs/a/photo.jpg")));
    EXPECT_EQ(caption(kDuplicates), QStringLiteral("Duplicates(4/2)"));
}

// Rewrites a file in place with bytes of the same length and puts its
// modification time back, as taggers, rsync -t and touch -r do.
void RewriteKeepingItsDate(const std::string &path, const std::string &bytes)
{
    struct stat before
    {
    };
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    // Opened without truncating and without a new file in its place, so inode and size stay the
    // same. The bytes passed must be as long as the file: fewer would leave its old end in place,
    // more would make it grow.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    // futimens takes the access time first and the modification time second. It has to come after
    // the write, which sets the modification time anew. The change time cannot be put back this
    // way and still moves.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

// After a search, a file of a group changed in place with its date put
// back: neither the kept copy nor the marked copy is deleted as a copy.
TEST_F(WindowFileOps, AnEditThatKeepsTheDateNeverCostsTheOnlyCopy)
{
    // The two rounds differ in which file is edited. Both reports are written afresh each time,
    // because the round before left one of them in capitals.
    for (const bool editKept : {true, false}) {
        SCOPED_TRACE(editKept ? "the kept copy edited" : "the marked copy edited");
        tree.file("docs/a/report.txt", "quarterly numbers\n");
        tree.file("docs/b/report.txt", "quarterly numbers\n");
        search();
        mark(kDuplicates, "docs/b/report.txt");
        // The edit comes after the search and the mark, so the lists still call the files equal.
        // In capitals the text is 18 bytes as before, and neither size nor date tells of the
        // change.
        RewriteKeepingItsDate(tree.path(editKept ? "docs/a/report.txt" : "docs/b/report.txt"),
                              "QUARTERLY NUMBERS\n");
        messages.answers = {MsgOK};
        command(window->controls().deleteItem, [](FileOperationDialog &d) {
            d.deletePermanentlyButton->setChecked(true);
            d.yesToAllBox->setChecked(true);
            d.okButton->click();
        });
        EXPECT_TRUE(exists(tree.path("docs/a/report.txt")));
        EXPECT_TRUE(exists(tree.path("docs/b/report.txt")));
        ASSERT_FALSE(messages.shown.empty());
        const QString summary = messages.shown.back().text;
        // If the kept copy was edited, the marked file is the last one with the old text; if the
        // marked one was edited, it alone has the new text. Either way it must stay, and the
        // summary gives the reason that fits.
        EXPECT_TRUE(summary.contains(editKept ? QStringLiteral(": its copy changed")
                                              : QStringLiteral(": changed since the search")))
            << summary.toStdString();
    }
}

TEST_F(WindowFileOps, AMarkedBeginningStaysWhenTheLargerFileWasRewritten)
{
    // The small log is 30000 bytes and the large one is the same bytes twice, so the small file is
    // exactly the beginning of the large one.
    const std::string lines(30000, 'l');
    tree.file("docs/log/app.log.1", lines);
    tree.file("docs/log/app.log", lines + lines);
    // This kind of search has to be ticked for the list used here to be filled. The steps of
    // search() are repeated by hand because that helper picks the Duplicates tab and expects its
    // captions.
    window->controls().searchTypeList->item(3)->setCheckState(Qt::Checked);
    searchIn({"docs"});
    runSearch();
    window->controls().listTabs->setCurrentIndex(kPortions);
    messages.shown.clear();
    mark(kPortions, "docs/log/app.log.1");
    // Only the first byte changes: "L", the other 29999 bytes of the first half and the whole
    // second half again make 60000. The size is as before, yet the small file is no longer the
    // beginning of the large one.
    RewriteKeepingItsDate(tree.path("docs/log/app.log"), "L" + lines.substr(1) + lines);
    messages.answers = {MsgOK};
    command(window->controls().deleteItem, [](FileOperationDialog &d) {
        d.deletePermanentlyButton->setChecked(true);
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    EXPECT_EQ(contentOf(tree.path("docs/log/app.log.1")), lines);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_TRUE(messages.shown.back().text.contains(QStringLiteral(": its copy changed")))
        << messages.shown.back().text.toStdString();
}

// A session from anywhere lists a file outside its own folders as a marked
// copy: it never loads, so the delete that follows removes nothing.
TEST_F(WindowFileOps, ACraftedSessionRemovesNothingOutsideItsFolders)
{
    search();
    // The file has the same content as the reports, so comparing bytes would call it a real copy;
    // its place outside the searched folder is what must keep it from harm.
    const std::string outside = tree.file("outside/victim.txt", "quarterly numbers\n");
    session::SessionContent content;
    content.includeResults = true;
    content.options.duplicates = true;
    content.pathList = window->controls().pathFrame->entries();
    results::ResultLists crafted;
    // Starts from a real row so that the rest of it, such as the size, is plausible, then changes
    // name, folder, mark and identity to those of the outside file.
    results::ResultRow victim = *rowOf(kDuplicates, tree.path("docs/a/report.txt"));
    victim.name = "victim.txt";
    victim.folder = tree.path("outside") + "/";
    victim.marked = true;
    victim.id = {};
    // The second row is a true file of the session's folder, which gives the group the look of a
    // normal pair with one copy kept.
    crafted.lists[kDuplicates].rows = {victim, *rowOf(kDuplicates, tree.path("docs/b/report.txt"))};
    const std::string file = tree.path("crafted.Tessary");
    // Saving succeeds with the altered row, so it is the loading that has to turn it away.
    ASSERT_EQ(session::SaveSession(file, content, crafted).status, session::SaveStatus::Saved);
    messages.answers = {MsgOK, MsgOK};
    window->sessionCommands().loadSessionFile(file);
    EXPECT_EQ(rowOf(kDuplicates, outside), nullptr);
    window->controls().listTabs->setCurrentIndex(kDuplicates);
    messages.shown.clear();
    // More answers than may be needed; the test does not fix how many boxes come, only what is
    // left on the disk.
    messages.answers = {MsgOK, MsgOK, MsgOK};
    window->controls().deleteItem->trigger();
    EXPECT_EQ(contentOf(outside), "quarterly numbers\n");
    messages.answers.clear(); // the load's and the command's boxes, however many there were
}

} // namespace
} // namespace tessary::window
