// SPDX-License-Identifier: MIT
// The main window as a whole: start-up, layout rules, menus, help, About,
// the new-version reminder and the tool tips.
#include "desktop/properties_sheet.h"
#include "results/group_colors.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/window/dialog_driver.h"
#include "tests/window/main_window_fixture.h"
#include "window/file_operation_dialog.h"
#include "window/path_list_panel.h"
#include "window/tooltips.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include <functional>

namespace tessary::window {
namespace {

using desktop::MsgNo;
using desktop::MsgOK;
using desktop::MsgYes;

// Index of the duplicates list. The same number picks the tab, the model, the view and the entry
// in resultLists().lists, so these four must keep one common order; the start-up test below pins
// tab 1 to "Duplicates(0/0)".
constexpr int kDuplicates = 1;

TEST_F(MainWindowTest, StartsReadyWithCaptionDefaultsAndHomeFolder)
{
    MainWindow &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tessary - No Duplicate Files"));
    EXPECT_EQ(w.controls().statusLabel->text(), QStringLiteral("Tessary is ready."));
    EXPECT_EQ(w.controls().searchButton->text(), QStringLiteral("&Search"));
    EXPECT_EQ(w.controls().pathFrame->pathCombo->currentText(),
              QDir::homePath() + QLatin1Char('/'));
    EXPECT_EQ(w.controls().pathFrame->fileTypeCombo->currentText(), QStringLiteral("*.*"));
    // Entry i belongs to row i of the type list: the first three types start ticked and the fourth
    // does not. The row number is added to a failure, because the check states alone would not
    // tell which type is wrong.
    const std::vector<Qt::CheckState> types{Qt::Checked, Qt::Checked, Qt::Checked, Qt::Unchecked};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.controls().searchTypeList->item(i)->checkState(),
                  types[static_cast<std::size_t>(i)])
            << i;
    EXPECT_TRUE(w.controls().protectSystemFoldersBox->isChecked());
    EXPECT_EQ(w.controls().listTabs->tabText(0), QStringLiteral("Zero Size(0)"));
    EXPECT_EQ(w.controls().listTabs->tabText(1), QStringLiteral("Duplicates(0/0)"));
    EXPECT_EQ(w.controls().listTabs->tabText(4), QStringLiteral("Report - read errors(0)"));
    EXPECT_TRUE(messages.shown.empty()); // first start: no reminder, no question
}

TEST_F(MainWindowTest, NewestHistoryEntryBecomesThePathText)
{
    // The history has to be in the store before open(), because the fields are read right after it
    // and nothing later in the test would load them again. Entry 0 of each history is the one
    // expected as the current text.
    store->setValue(QStringLiteral("PathHistory/0"), QStringLiteral("/srv/photos/"));
    store->setValue(QStringLiteral("ExtHistory/0"), QStringLiteral("*.jpg"));
    MainWindow &w = open();
    EXPECT_EQ(w.controls().pathFrame->pathCombo->currentText(), QStringLiteral("/srv/photos/"));
    EXPECT_EQ(w.controls().pathFrame->fileTypeCombo->currentText(), QStringLiteral("*.jpg"));
}

TEST_F(MainWindowTest, TipOfTheDayOpensWhenEnabled)
{
    store->setValue(kOptionsSection + QLatin1Char('/') + kShowTipsAtStartupKey, 1);
    MainWindow &w = open();
    const auto tips = w.findChildren<QDialog *>();
    // This has to be an ASSERT: front() on an empty list is undefined, so the test must stop here
    // when no dialog was found. The tips must also not be modal, or they would block the main
    // window behind them.
    ASSERT_EQ(tips.size(), 1);
    EXPECT_FALSE(tips.front()->isModal());
}

TEST_F(MainWindowTest, WindowKeepsItsMinimumWidthAndCompactHeight)
{
    MainWindow &w = open();
    w.show();
    // The expected height is asked of the window, so the test holds no pixel count of its own and
    // only requires that show(), resize() and init() agree with it.
    const int compact = w.compactHeight();
    EXPECT_EQ(w.height(), compact); // Init collapses a normal window
    EXPECT_FALSE(w.controls().listTabs->isVisible());
    EXPECT_TRUE(w.controls().searchButton->isVisible());
    // Both values lie below the limits, so both are raised: the width to 10000 / 15, which is 666
    // in integer division, and the height to the compact height.
    w.resize(100, 50);
    EXPECT_EQ(w.width(), 10000 / 15);
    EXPECT_EQ(w.height(), compact);
    // A width of 900 is above the 666 minimum and a height of 700 is above the compact one, so
    // this size is accepted as it is. The init() that follows must then take back the height only
    // and leave the width at 900.
    w.resize(900, 700);
    w.init();
    EXPECT_EQ(w.height(), compact);
    EXPECT_EQ(w.width(), 900);
}

TEST_F(MainWindowTest, MaximizedWindowKeepsItsSizeOnNewSearch)
{
    MainWindow &w = open();
    w.showMaximized();
    // The size is taken after maximizing, so it is the maximized size that a new search must leave
    // alone. A normal window would be collapsed to the compact height by init(), as the test above
    // shows.
    const QSize before = w.size();
    w.controls().newSearchButton->click();
    EXPECT_EQ(w.size(), before);
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndShortcuts)
{
    MainWindow &w = open();
    // One row for each menu entry. The ampersand in a caption marks the mnemonic and is part of
    // text(), so it must be written here too. An empty shortcut string means the action has none,
    // since an empty QKeySequence converts to an empty string.
    struct Item
    {
        QAction *action;
        const char *caption;
        const char *shortcut;
    };
    const std::vector<Item> items{
        {w.controls().optionsItem, "&Options", ""},
        {w.controls().quitItem, "&Quit", "Ctrl+Q"},
        {w.controls().searchItem, "&Search!", "F5"},
        {w.controls().newSearchItem, "&New Search", ""},
        {w.controls().loadSessionItem, "&Load Search Session", "Ctrl+L"},
        {w.controls().saveSessionItem, "&Save Search Session", "Ctrl+S"},
        {w.controls().saveSessionAsItem, "Save Search Session &As", "Ctrl+A"},
        {w.controls().openFileItem, "&Open File", "Ctrl+O"},
        {w.controls().openEditorItem, "&Open with default editor", "Ctrl+E"},
        {w.controls().openFolderItem, "Open &Folder", "Ctrl+F"},
        {w.controls().deleteItem, "&Delete marked files", "Ctrl+D"},
        {w.controls().moveItem, "&Move marked files", "Ctrl+M"},
        {w.controls().copyItem, "&Copy marked files", ""},
        {w.controls().linkItem, "&Link marked files", ""},
        {w.controls().undoItem, "Undo last file operation", "Ctrl+Z"},
        {w.controls().renameItem, "&Rename", "Ctrl+R"},
        {w.controls().propertiesItem, "File &Properties", "Ctrl+P"},
        {w.controls().showVersionsItem, "Show file &version", "Ctrl+V"},
        {w.controls().smartMarkerItem, "&Smart Marker...", "Ctrl+K"},
        {w.controls().markAllItem, "Mark &all", "Ctrl+G"},
        {w.controls().markSelectedItem, "Mark Selec&ted files", "Ctrl+T"},
        {w.controls().clearMarksItem, "&Clear all marks", "Ctrl+C"},
        {w.controls().invertMarksItem, "&Invert marks", ""},
        {w.controls().exportItem, "E&xport result list (CSV format)", "Ctrl+X"},
        {w.controls().helpItem, "&Content and Index", "F1"},
        {w.controls().aboutItem, "About Tessary", ""},
    };
    for (const Item &item : items) {
        EXPECT_EQ(item.action->text(), QString::fromLatin1(item.caption));
        // shortcut() returns only the first key sequence of an action, so a second one, such as F2
        // on rename, does not show here; the next test looks at the full list. toString() uses the
        // portable form by default, which keeps "Ctrl+Q" the same in each locale.
        EXPECT_EQ(item.action->shortcut().toString(), QString::fromLatin1(item.shortcut))
            << item.caption;
    }
    EXPECT_EQ(w.controls().mainMenu->title(), QStringLiteral("&Menu"));
    EXPECT_EQ(w.controls().sessionMenu->title(), QStringLiteral("Search Sess&ion"));
    EXPECT_EQ(w.controls().resultFilesMenu->title(), QStringLiteral("&Result Files"));
    EXPECT_EQ(w.controls().helpMenu->title(), QStringLiteral("&Help"));
}

// A pressed shortcut runs the command of its item: each case arranges what
// the command asks or needs and checks what it did.
TEST_F(MainWindowTest, EachShortcutRunsTheCommandOfItsItem)
{
    // Same content in two folders gives one duplicate group of two rows. The later cases count on
    // exactly two: marking the selection gives 1 mark, marking all gives 2.
    tree.file("docs/a/report.txt", "numbers\n");
    tree.file("docs/b/report.txt", "numbers\n");
    // The move target lies beside "docs", not in it, so a file moved there is outside the folder
    // that was searched.
    const std::string dest = tree.folder("dest");
    // XDG_DATA_HOME is the base folder for a user's data files. Pointing it into the test tree
    // before the window opens keeps the commands below away from the real one.
    const testing::ScopedEnv dataHome{"XDG_DATA_HOME", tree.path("data")};
    MainWindow &w = open();
    w.show();
    searchIn({"docs"});
    runSearch();
    w.controls().listTabs->setCurrentIndex(kDuplicates);
    ASSERT_EQ(model(kDuplicates)->rowCount(), 2);
    // The commands on one file act on the first row, which stays selected.
    const auto select = [&] {
        // Shortcuts reach only an active window, and a command before this may have opened a
        // dialog that took the activation. So the window is activated again and the wait lets the
        // window system catch up before the row and the focus are set. A failed ASSERT in a lambda
        // leaves only the lambda.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        selectRow(kDuplicates, 0);
        view(kDuplicates)->setFocus();
    };
    // Looked up afresh on each call, because a command may change the rows and a kept row could
    // then be stale.
    const auto firstRow
        = [&] { return model(kDuplicates)->rowAt(model(kDuplicates)->index(0, 0)); };
    // A copy of the path, taken before any command runs. The undo case needs it after the file has
    // left this place, when the row can no longer be relied on to give it.
    const std::string first = firstRow()->path();
    const auto rows = [&]() -> std::vector<results::ResultRow> & {
        return w.resultLists().lists[kDuplicates].rows;
    };
    // Counts the flags in the result rows themselves and not the ticks in the view, so the mark
    // cases check the data that the commands work on.
    const auto marks = [&] {
        std::size_t count = 0;
        for (const results::ResultRow &row : rows())
            count += row.marked ? 1 : 0;
        return count;
    };
    // back() on an empty vector is undefined. An empty title instead makes the comparison in the
    // case fail in a readable way.
    const auto lastRequestTitle = [&] {
        return dialogs.fileRequests.empty() ? QString() : dialogs.fileRequests.back().title;
    };
    const auto lastText
        = [&] { return messages.shown.empty() ? QString() : messages.shown.back().text; };
    QString modalTitle;
    // The dialog opens only after this lambda has returned, so the handler may refer to
    // modalTitle, which lives as long as the test, but not to anything local here. It must close
    // the dialog: a modal one runs its own event loop, and the key press that opened it would not
    // return before that.
    const auto closeNextModal = [&] {
        testing::WhenModalOpens([&modalTitle](QDialog *d) {
            modalTitle = d->windowTitle();
            d->reject();
        });
    };
    // Drops the boxes that the first search showed, so that lastText() speaks of the commands
    // under test.
    messages.shown.clear();

    // The item is a pointer to member, resolved against w.controls() in the loop. arrange may be
    // left empty and is then skipped; check is called without a test and must be set, since
    // calling an empty std::function throws.
    struct Case
    {
        const char *name;
        QAction *MainWindowControls::*item;
        QKeySequence keys;
        std::function<void()> arrange;
        std::function<void()> check;
    };
    // The order matters, because the cases run from top to bottom on one window and build on each
    // other. File requests add up: export 1, load 2, save 3, save as 4. Delete and move must come
    // before anything is marked, to get their "Please mark files" box. The marks then go 1, 2, 0,
    // so undo starts with none. Quit closes the window and has to stay last. A new case in the
    // middle can shift these counts.
    const Case cases[] = {
        {"open file",
         &MainWindowControls::openFileItem,
         QKeySequence(Qt::CTRL | Qt::Key_O),
         {},
         [&] {
             ASSERT_FALSE(launcher.urls.empty());
             EXPECT_EQ(launcher.urls.back(), QUrl::fromLocalFile(Q(first)));
         }},
        {"open with editor", &MainWindowControls::openEditorItem,
         QKeySequence(Qt::CTRL | Qt::Key_E), [&] { launcher.starts.clear(); },
         [&] { EXPECT_FALSE(launcher.starts.empty()); }},
        {"open folder",
         &MainWindowControls::openFolderItem,
         QKeySequence(Qt::CTRL | Qt::Key_F),
         {},
         [&] {
             // The folder is compared, not the file: this command opens the place where the
             // selected file lies. The list must hold something before back() is used.
             ASSERT_FALSE(launcher.urls.empty());
             EXPECT_EQ(launcher.urls.back(), QUrl::fromLocalFile(Q(firstRow()->folder)));
         }},
        {"properties",
         &MainWindowControls::propertiesItem,
         QKeySequence(Qt::CTRL | Qt::Key_P),
         {},
         [&] { EXPECT_EQ(w.findChildren<desktop::PropertiesDialog *>().size(), 1); }},
        {"versions",
         &MainWindowControls::showVersionsItem,
         QKeySequence(Qt::CTRL | Qt::Key_V),
         {},
         [&] { EXPECT_EQ(w.resultLists().lists[kDuplicates].tag, "Ver"); }},
        {"rename", &MainWindowControls::renameItem, QKeySequence(Qt::CTRL | Qt::Key_R),
         [&] { messages.inputAnswers = {std::nullopt}; },
         [&] {
             // The queued answer is nullopt, so no new name is given and the file stays where it
             // was. That keeps the path in first valid for the undo case. The F2 case then expects
             // a count of 2: this input box and its own.
             ASSERT_FALSE(messages.inputsShown.empty());
             EXPECT_EQ(messages.inputsShown.back().title, QStringLiteral("Rename"));
         }},
        {"rename with F2", &MainWindowControls::renameItem, QKeySequence(Qt::Key_F2),
         [&] { messages.inputAnswers = {std::nullopt}; },
         [&] { EXPECT_EQ(messages.inputsShown.size(), 2U); }},
        {"export", &MainWindowControls::exportItem, QKeySequence(Qt::CTRL | Qt::Key_X),
         [&] { dialogs.fileAnswers = {QString()}; },
         [&] {
             EXPECT_EQ(lastRequestTitle(), QStringLiteral("Tessary - Export search result list"));
         }},
        {"load", &MainWindowControls::loadSessionItem, QKeySequence(Qt::CTRL | Qt::Key_L),
         [&] { dialogs.fileAnswers = {QString()}; },
         [&] { EXPECT_EQ(lastRequestTitle(), QStringLiteral("Tessary - load search session")); }},
        {"save", &MainWindowControls::saveSessionItem, QKeySequence(Qt::CTRL | Qt::Key_S),
         [&] { dialogs.fileAnswers = {QString()}; },
         [&] {
             // Export and load each made one request before this, so the dialog of save is the
             // third. The empty answer gives no file name, so the case checks only that a saving
             // dialog was asked for, which openMode false stands for.
             ASSERT_EQ(dialogs.fileRequests.size(), 3U);
             EXPECT_FALSE(dialogs.fileRequests.back().openMode);
         }},
        {"save as", &MainWindowControls::saveSessionAsItem, QKeySequence(Qt::CTRL | Qt::Key_A),
         [&] { dialogs.fileAnswers = {QString()}; },
         [&] {
             ASSERT_EQ(dialogs.fileRequests.size(), 4U);
             EXPECT_FALSE(dialogs.fileRequests.back().openMode);
         }},
        {"delete", &MainWindowControls::deleteItem, QKeySequence(Qt::CTRL | Qt::Key_D),
         [&] { messages.answers = {MsgOK}; },
         [&] { EXPECT_EQ(lastText(), QStringLiteral("Please mark files before deletion.")); }},
        {"move", &MainWindowControls::moveItem, QKeySequence(Qt::CTRL | Qt::Key_M),
         [&] { messages.answers = {MsgOK}; },
         [&] { EXPECT_EQ(lastText(), QStringLiteral("Please mark files before moving files.")); }},
        {"mark selected",
         &MainWindowControls::markSelectedItem,
         QKeySequence(Qt::CTRL | Qt::Key_T),
         {},
         [&] { EXPECT_EQ(marks(), 1U); }},
        {"mark all", &MainWindowControls::markAllItem, QKeySequence(Qt::CTRL | Qt::Key_G),
         [&] { messages.answers = {MsgOK}; },
         [&] {
             // With both rows marked, no file of the group would be left over, and that is what
             // the message checked below warns of.
             EXPECT_EQ(marks(), rows().size());
             EXPECT_TRUE(lastText().startsWith(QStringLiteral("Both original and duplicate")));
         }},
        {"clear marks", &MainWindowControls::clearMarksItem, QKeySequence(Qt::CTRL | Qt::Key_C),
         [&] { messages.answers = {MsgYes}; }, [&] { EXPECT_EQ(marks(), 0U); }},
        {"smart marker", &MainWindowControls::smartMarkerItem, QKeySequence(Qt::CTRL | Qt::Key_K),
         closeNextModal, [&] { EXPECT_EQ(modalTitle, QStringLiteral("Smart Marking")); }},
        {"undo", &MainWindowControls::undoItem, QKeySequence(Qt::CTRL | Qt::Key_Z),
         [&] {
             // Something to undo: the first copy moved away.
             model(kDuplicates)
                 ->setData(model(kDuplicates)->index(0, 0), Qt::Checked, Qt::CheckStateRole);
             // Preparation for undo, in a fixed order: the first row is marked, the answer is
             // queued, and the dialog handler is in place before trigger(), because the move
             // dialog blocks until the handler has filled it in and pressed OK.
             messages.answers = {MsgOK};
             testing::WhenModalOpens([&](QDialog *d) {
                 auto *fileOper = qobject_cast<FileOperationDialog *>(d);
                 ASSERT_NE(fileOper, nullptr);
                 fileOper->destinationEdit->setText(Q(dest));
                 fileOper->yesToAllBox->setChecked(true);
                 fileOper->okButton->click();
             });
             w.controls().moveItem->trigger();
             // Proves that the move took place. Without it, the check after the undo could pass
             // although nothing had been moved or brought back.
             ASSERT_FALSE(testing::exists(first));
             // Queued afresh for the box that the undo itself may show, as the move before it may
             // have used the earlier answer.
             messages.answers = {MsgOK};
         },
         [&] { EXPECT_TRUE(testing::exists(first)); }},
        {"search", &MainWindowControls::searchItem, QKeySequence(Qt::Key_F5),
         [&] {
             // No to saving the marks the undo brought back, then the search's boxes.
             messages.shown.clear();
             // The No comes first because the question about saving the session comes first.
             // Clearing the list just before makes that question the front entry, which the check
             // relies on.
             messages.answers = {MsgNo, MsgOK, MsgOK, MsgOK};
         },
         [&] {
             ASSERT_FALSE(shownTexts().isEmpty());
             EXPECT_EQ(shownTexts().front(),
                       QStringLiteral("Save the search session before starting a new search?"));
             EXPECT_TRUE(w.controls().statusLabel->text().startsWith(QStringLiteral("Completed")))
                 << w.controls().statusLabel->text().toStdString();
         }},
        {"help", &MainWindowControls::helpItem, QKeySequence(Qt::Key_F1),
         [&] { messages.answers = {MsgOK}; },
         [&] {
             // No quick start page is made in this test, so F1 ends in the message and not in a
             // launched page. Only the start is compared, as the rest holds the path of the page.
             EXPECT_TRUE(
                 lastText().startsWith(QStringLiteral("Tessary could not open the help page ")))
                 << lastText().toStdString();
         }},
        {"quit",
         &MainWindowControls::quitItem,
         QKeySequence(Qt::CTRL | Qt::Key_Q),
         {},
         [&] { EXPECT_FALSE(w.isVisible()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // shortcuts() holds the alternatives as well, so the case with F2 passes here, while
        // shortcut() would give only the first one.
        EXPECT_TRUE((w.controls().*c.item)->shortcuts().contains(c.keys));
        // Done before arrange, which may itself run a command on the selected row, and once more
        // after it, because such a command can open dialogs and change the rows, as the undo case
        // does. Without the second call the key could go to a view without focus or selection.
        select();
        if (c.arrange)
            c.arrange();
        select();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view(kDuplicates)->hasFocus(); }));
        // Each sequence in the table has a single chord, so element 0 is all of it. It is split
        // because keyClick() takes the key and the modifiers apart: Ctrl+O becomes Key_O with
        // ControlModifier.
        const QKeyCombination key = c.keys[0];
        QTest::keyClick(view(kDuplicates), key.key(), key.keyboardModifiers());
        // The application would otherwise take the modifier as held for the next key.
        if (key.keyboardModifiers() & Qt::ControlModifier)
            QTest::keyRelease(view(kDuplicates), Qt::Key_Control);
        c.check();
    }
}

TEST_F(MainWindowTest, EveryCommandShowsAndTheWebItemsWaitForAWebSite)
{
    MainWindow &w = open();
    // open() without arguments sets no web or mail address, so the four items that need one must
    // stay hidden. The object name tells which one failed.
    for (QAction *hidden : {w.controls().supportForumItem, w.controls().webSiteItem,
                            w.controls().emailItem, w.controls().checkUpdateItem})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    for (QAction *shown :
         {w.controls().openFileItem, w.controls().openEditorItem, w.controls().openFolderItem,
          w.controls().deleteItem, w.controls().moveItem, w.controls().copyItem,
          w.controls().renameItem, w.controls().exportItem, w.controls().propertiesItem,
          w.controls().showVersionsItem, w.controls().smartMarkerItem, w.controls().markAllItem,
          w.controls().markSelectedItem, w.controls().clearMarksItem, w.controls().helpItem,
          w.controls().aboutItem, w.controls().loadSessionItem, w.controls().saveSessionItem,
          w.controls().saveSessionAsItem})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
}

TEST_F(MainWindowTest, WebItemsShowWithAnAddress)
{
    // The arguments are the web site, the mail address shown in the menu and the mail address
    // written to. The last two differ on purpose here: the caption must carry the info address,
    // while the opened mailto URL must carry the help address.
    MainWindow &w
        = open({QStringLiteral("https://tessary.example"), QStringLiteral("info@tessary.example"),
                QStringLiteral("help@tessary.example")});
    for (QAction *item : {w.controls().supportForumItem, w.controls().webSiteItem,
                          w.controls().emailItem, w.controls().checkUpdateItem})
        EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(w.controls().webSiteItem->text(),
              QStringLiteral("Tessary &Web Site - https://tessary.example"));
    EXPECT_EQ(w.controls().emailItem->text(),
              QStringLiteral("&Email Tessary (info@tessary.example)"));
    w.controls().supportForumItem->trigger();
    w.controls().webSiteItem->trigger();
    w.controls().emailItem->trigger();
    w.controls().checkUpdateItem->trigger();
    // The URLs stand in the order of the four triggers above. The size is asserted first, because
    // the indexing below would otherwise run past the end.
    ASSERT_EQ(launcher.urls.size(), 4U);
    EXPECT_EQ(launcher.urls[0].toString(),
              QStringLiteral("https://tessary.example/support.asp?from=exe"));
    EXPECT_EQ(launcher.urls[1].toString(), QStringLiteral("https://tessary.example/?from=exe"));
    EXPECT_EQ(launcher.urls[2].toString(), QStringLiteral("mailto:help@tessary.example"));
    // The query carries the version split into its parts: 0.1.0, as the About box shows it,
    // becomes Major 0, Minor 1 and Rev 0. A new version number means changing both tests.
    EXPECT_EQ(launcher.urls[3].toString(),
              QStringLiteral("https://tessary.example/ChkUpdate.asp?Major=0&Minor=1&Rev=0"));
}

// An empty quick start page in the program's folder.
class HelpPageTest : public MainWindowTest
{
protected:
    // A failed ASSERT leaves only this helper and not the test that called it, which is why the
    // callers wrap it in ASSERT_NO_FATAL_FAILURE. The file is created by opening it for writing,
    // and it is closed when page goes out of scope.
    void makeQuickStartPage()
    {
        ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("help")));
        QFile page(programDir.filePath(QStringLiteral("help/quickstart.htm")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
};

TEST_F(HelpPageTest, HelpOpensTheQuickStartBesideTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(makeQuickStartPage());
    MainWindow &w = open();
    w.controls().helpItem->trigger();
    ASSERT_EQ(launcher.urls.size(), 1U);
    EXPECT_EQ(launcher.urls[0].toLocalFile(),
              programDir.filePath(QStringLiteral("help/quickstart.htm")));
    EXPECT_TRUE(messages.shown.empty());

    // No program to show it: the message names the page.
    launcher.succeed = false;
    // The page still exists, so the failure now comes from the launcher, and the message must end
    // with the missing program. The test without a page expects "It was not found." in its place.
    messages.answers = {MsgOK};
    w.controls().helpItem->trigger();
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Tessary could not open the help page ")
                  + programDir.filePath(QStringLiteral("help/quickstart.htm"))
                  + QStringLiteral(". No program is set to open it."));
}

TEST_F(HelpPageTest, F1OpensTheQuickStartAndCtrlQClosesThroughTheCloseQuestions)
{
    ASSERT_NO_FATAL_FAILURE(makeQuickStartPage());
    MainWindow &w = open();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(launcher.urls.size(), 1U);
    EXPECT_EQ(launcher.urls[0].toLocalFile(),
              programDir.filePath(QStringLiteral("help/quickstart.htm")));

    {
        // The operation counts as running while this object lives. The inner block ends it, so the
        // same Ctrl+Q that is refused inside the block closes the window after it.
        std::optional<Operation> op = w.beginOperation(OperationKind::Search);
        messages.answers = {MsgOK};
        QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        ASSERT_EQ(messages.shown.size(), 1U) << "a running search refuses to quit";
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Quit"));
        EXPECT_TRUE(w.isVisible());
    }
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, OnADarkPaletteTheGroupColoursReadOnTheLists)
{
    // The palette belongs to the whole application, so it is saved here and put back at the end
    // for the tests that run later in this process. The dark one is set before open(), so the
    // window is built with it.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::Text, QColor(0xff, 0xff, 0xff));
    QApplication::setPalette(dark);
    MainWindow &w = open();
    // The rows are put straight into the list behind the model, one for each group colour, with
    // colour 0 in group 1 and so on. The model learns of them only through reloadRows(), which
    // therefore has to come before any index is asked for.
    results::ResultList &list = w.resultLists().lists[1];
    for (int color = 0; color < results::kGroupColorCount; ++color) {
        results::ResultRow row;
        row.name = "f";
        row.folder = "/data/";
        row.groupNumber = color + 1;
        row.color = static_cast<std::int8_t>(color);
        list.rows.push_back(row);
    }
    w.controls().resultModels[1]->reloadRows();
    for (int r = 0; r < results::kGroupColorCount; ++r) {
        const QColor shown = w.controls()
                                 .resultModels[1]
                                 ->index(r, 0)
                                 .data(Qt::ForegroundRole)
                                 .value<QBrush>()
                                 .color();
        // The second colour must equal the Base colour set above, as it is the background the text
        // is read on. A ratio of 4.5 is also the WCAG AA minimum for normal text. The number of
        // the failing colour is printed.
        EXPECT_GE(results::ContrastRatio(shown, QColor(0x24, 0x24, 0x24)), 4.5) << r;
    }
    QApplication::setPalette(saved);
}

TEST_F(MainWindowTest, AMissingHelpPageIsNamed)
{
    MainWindow &w = open();
    messages.answers = {MsgOK};
    w.controls().helpItem->trigger();
    // The page is looked for before anything is launched, so a missing one leaves the launcher
    // unused and gives exactly one box.
    EXPECT_TRUE(launcher.urls.empty());
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Tessary could not open the help page ")
                  + programDir.filePath(QStringLiteral("help/quickstart.htm"))
                  + QStringLiteral(". It was not found."));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Can't open"));
}

TEST_F(MainWindowTest, AboutShowsTheVersionOfTheBuild)
{
    MainWindow &w = open();
    messages.answers = {MsgOK};
    w.controls().aboutItem->trigger();
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Tessary Ver. 0.1.0"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("About Tessary"));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Information);
}

// The reminder with a web site set: quiet below 45 days, the question from
// 45 days on, and after either answer the check date is today.
struct ReminderCase
{
    int daysAgo;
    // Answers queued for the message box, in order. It is empty when no question is expected, and
    // questions then has to be 0.
    std::vector<int> answers;
    std::size_t questions;
    std::size_t urlsOpened;
};

// "45DaysAnsweredNo"
void PrintTo(const ReminderCase &c, std::ostream *os)
{
    *os << c.daysAgo << "Days";
    // With no answers the loop adds nothing and the name is just "44Days". Any answer other than
    // MsgYes is written as a No, so a case with a third button would need its own word here.
    for (const int answer : c.answers)
        *os << (answer == MsgYes ? "AnsweredYes" : "AnsweredNo");
}

// MainWindowTest already brings the googletest base class, so only the parameter interface is
// added to it.
class NewVersionReminder : public MainWindowTest, public ::testing::WithParamInterface<ReminderCase>
{
};

TEST_P(NewVersionReminder, AsksFromFortyFiveDaysOn)
{
    const ReminderCase &c = GetParam();
    const QDate checked = QDate::currentDate().addDays(-c.daysAgo);
    // Stored before open(), because the reminder is decided while the window starts. The date goes
    // through the program's own formatting, so the test does not depend on how it is written.
    store->setValue(QStringLiteral("Options/LastUpdateCheck"), FormatUpdateCheckDate(checked));
    messages.answers.assign(c.answers.begin(), c.answers.end());
    MainWindow &w = open({QStringLiteral("https://tessary.example"), {}, {}});
    ASSERT_EQ(messages.shown.size(), c.questions);
    EXPECT_EQ(launcher.urls.size(), c.urlsOpened);
    // Below the limit the stored date must stay as it was. If it were moved to today at each
    // start, a program started often would never reach 45 days.
    if (c.questions == 0) {
        EXPECT_EQ(w.settings().lastUpdateCheck, checked);
        return;
    }
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Check new version"));
    EXPECT_EQ(
        messages.shown[0].text,
        QStringLiteral("Tessary can check its update periodically, and you haven't checked it "
                       "for more than 45 days. \r\n\r\nDo you want to check if new version "
                       "available online?"));
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::YesNo);
    EXPECT_EQ(w.settings().lastUpdateCheck, QDate::currentDate());
}

// 44 and 45 stand on both sides of the limit, and 400 shows that a long delay still asks just
// once. In {45, {MsgYes}, 1, 1} one question is shown and the Yes opens one URL; a No opens none.
INSTANTIATE_TEST_SUITE_P(Days, NewVersionReminder,
                         ::testing::Values(ReminderCase{44, {}, 0, 0},
                                           ReminderCase{45, {MsgNo}, 1, 0},
                                           ReminderCase{45, {MsgYes}, 1, 1},
                                           ReminderCase{400, {MsgNo}, 1, 0}));

TEST_F(MainWindowTest, NoReminderWithoutAWebSite)
{
    // 100 days is well past the 45 at which the question is due, so only the missing web site can
    // keep the start quiet.
    store->setValue(QStringLiteral("Options/LastUpdateCheck"),
                    FormatUpdateCheckDate(QDate::currentDate().addDays(-100)));
    open();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowTest, ToolTipsAreSetAtStartAndCanBeRemoved)
{
    MainWindow &w = open();
    ASSERT_NE(w.tooltip(), nullptr);
    EXPECT_EQ(w.tooltip()->toolText(w.controls().searchButton), QStringLiteral("Start the search"));
    EXPECT_EQ(w.tooltip()->toolText(w.controls().pathFrame->addButton),
              QStringLiteral("Add selected folder"));
    EXPECT_EQ(w.tooltip()->toolText(w.controls().listTabs),
              QStringLiteral("Search result (No. of files / No. of duplicate file groups)"));
    // After removal tooltip() is null until initTooltips() sets the tips again, so callers must
    // test the pointer and should not keep an old one across these calls.
    w.removeTooltips();
    EXPECT_EQ(w.tooltip(), nullptr);
    w.initTooltips();
    EXPECT_EQ(w.tooltip()->toolText(w.controls().taskButton),
              QStringLiteral("Click here to open, mark, delete and rename."));
}

TEST_F(MainWindowTest, NoToolTipsWhenTheyAreSwitchedOff)
{
    store->setValue(QStringLiteral("Options/NoTooltips"), 1);
    MainWindow &w = open();
    EXPECT_EQ(w.tooltip(), nullptr);
}

TEST_F(MainWindowTest, AnExceptionInACommandBecomesOneMessage)
{
    MainWindow &w = open();
    messages.answers = {MsgOK};
    // The exception must end inside runCommand(), since Qt does not support exceptions passing
    // through its event loop. The text of what() becomes the message, unchanged.
    w.runCommand([] { throw std::runtime_error("disk on fire"); });
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("disk on fire"));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Critical);
}

TEST_F(MainWindowTest, ClosingSavesTheSettings)
{
    MainWindow &w = open();
    // Changed only in memory here; it must be close() that carries it to the store. The key there
    // is spelled differently from the member, so both names have to be kept in step with the code
    // that saves them.
    w.settings().dontShowLongSearchTip = 1;
    w.show();
    EXPECT_TRUE(w.close());
    store->sync();
    EXPECT_EQ(store->value(QStringLiteral("Options/DontShowTipLongSrch")).toInt(), 1);
}

} // namespace
} // namespace tessary::window
