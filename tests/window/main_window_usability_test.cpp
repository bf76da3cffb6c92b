// SPDX-License-Identifier: MIT
// What the window does for a new user: Enter presses the focused button,
// the search options reach the engine unchanged, protected folders are
// named, renames reach every list, the window keeps the size the user gave
// it and remembers it, the preview follows the keyboard, the mark line
// follows the tab, and lists being filled are announced once.
#include "results/mark_status.h"
#include "tests/window/main_window_fixture.h"
#include "window/path_list_panel.h"
#include "window/preview_pane.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

namespace tessary::window {
namespace {

using desktop::MsgOK;

// Two equal documents with the same name in two folders.
class WindowUse : public MainWindowTest
{
public:
    // The base set-up comes first, as it supplies the tree and the window used here. The window
    // must be active before a test body runs: Qt gives a widget the keyboard focus only in an
    // active window, and the tests of Enter depend on that focus.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        tree.file("docs/a/report.txt", "quarterly numbers\n");
        tree.file("docs/b/report.txt", "quarterly numbers\n");
        open();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

// ---- Enter -----------------------------------------------------------------

TEST_F(WindowUse, EnterPressesTheFocusedButtonElseSearch)
{
    // The entry count shows whether Add ran, and the list of shown messages whether a search was
    // tried: with no paths listed, a search answers with a "Select Path" message, as the loop
    // below expects.
    PathListPanel &frame = *window->controls().pathFrame;
    frame.pathCombo->setEditText(Q(tree.path("docs")));
    frame.addButton->setFocus();
    QTest::keyClick(frame.addButton, Qt::Key_Return);
    EXPECT_EQ(frame.entries().size(), 1U) << "Enter on Add> adds";
    EXPECT_TRUE(messages.shown.empty()) << "and starts no search";

    // The list holds one entry from the step above, so an empty list afterwards can only come from
    // New Search. It also leaves the list empty for the loop that follows.
    window->controls().newSearchButton->setFocus();
    QTest::keyClick(window->controls().newSearchButton, Qt::Key_Enter);
    EXPECT_TRUE(frame.entries().empty()) << "Enter on New Search clears";
    EXPECT_TRUE(messages.shown.empty());

    // Elsewhere (a check box, the search types) Enter presses "&Search".
    for (QWidget *focused : {static_cast<QWidget *>(window->controls().hiddenBox),
                             static_cast<QWidget *>(window->controls().searchTypeList)}) {
        SCOPED_TRACE(focused->metaObject()->className());
        messages.shown.clear();
        // The path list is empty by now, so pressing Search is refused with one "Select Path"
        // message. That refusal is the proof that Enter reached the button, without running a real
        // search. The answer is queued before the key because the message comes up while the key
        // is being handled.
        messages.answers = {MsgOK};
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Select Path"));
    }
    EXPECT_TRUE(window->controls().searchButton->isDefault());
}

// A path typed and Enter: the path is added, no search starts. The same in
// the file-type box, and with the Enter of the keypad.
TEST_F(WindowUse, EnterInThePathOrFileTypeBoxPressesAdd)
{
    PathListPanel &frame = *window->controls().pathFrame;
    struct Case
    {
        QComboBox *box;
        Qt::Key key;
        // The total expected after this step, not the number added by it: the list is not cleared
        // between the cases, so it grows 1, 2, 3.
        std::size_t entries;
    };
    const Case cases[] = {
        {frame.pathCombo, Qt::Key_Return, 1},
        {frame.fileTypeCombo, Qt::Key_Return, 2},
        {frame.pathCombo, Qt::Key_Enter, 3},
    };
    // One folder for each case, in the same order as the table. They differ, so that no count
    // depends on what happens when the same folder is added twice.
    const char *folders[] = {"docs/a", "docs/b", "docs"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(i);
        // Filled in for the file-type case too: there Enter is pressed in the other box, but what
        // gets added is still the path in this one.
        frame.pathCombo->setEditText(Q(tree.path(folders[i])));
        c.box->setFocus();
        // The key goes to the line edit inside the combo box, the child that receives typing in an
        // editable combo. Qt marks keys from the keypad with KeypadModifier, so the Enter of the
        // third case has to carry it to look like the real one.
        QTest::keyClick(c.box->lineEdit(), c.key,
                        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(frame.entries().size(), c.entries);
        EXPECT_TRUE(messages.shown.empty()) << "no search, no refusal";
        EXPECT_FALSE(window->isBusy());
    }
}

// ---- Search options --------------------------------------------------------

TEST_F(WindowUse, EachSearchOptionSetsItsOwnEngineOption)
{
    // Ties one control to the one engine field it should drive. The field is a pointer to member,
    // so the same table entry can be read from the options before and after a change.
    struct Option
    {
        const char *control;
        std::function<void(MainWindow &)> toggle;
        bool engine::SearchOptions::*option;
    };
    // Flips the check state instead of setting it, so it works for items that start ticked and for
    // those that do not, and a second call undoes the first. The row is captured by value, as the
    // returned function outlives this call.
    const auto typeItem = [](int item) {
        return [item](MainWindow &w) {
            QListWidgetItem *entry = w.controls().searchTypeList->item(item);
            entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        };
    };
    // Takes a pointer to member and not the box itself, because the table is built without a
    // window; the box is looked up in the window handed over at the call.
    const auto box = [](QCheckBox *MainWindowControls::*member) {
        return [member](MainWindow &w) { (w.controls().*member)->toggle(); };
    };
    const Option options[] = {
        {"Zero Size", typeItem(0), &engine::SearchOptions::zeroSize},
        {"Duplicates", typeItem(1), &engine::SearchOptions::duplicates},
        {"Same File Name", typeItem(2), &engine::SearchOptions::sameName},
        {"Portions", typeItem(3), &engine::SearchOptions::portions},
        {"chkTolerant", box(&MainWindowControls::fuzzyBox), &engine::SearchOptions::fuzzy},
        {"chkHidden", box(&MainWindowControls::hiddenBox), &engine::SearchOptions::hidden},
        {"chkProtectWinDir", box(&MainWindowControls::protectSystemFoldersBox),
         &engine::SearchOptions::protectSystemDirs},
    };
    // The baseline for every round below. Its values are checked on their own, since the loop
    // proves only differences from it and would accept wrong defaults.
    const engine::SearchOptions before = window->searchOptions();
    EXPECT_TRUE(before.zeroSize && before.duplicates && before.sameName && !before.portions);
    EXPECT_TRUE(!before.fuzzy && !before.hidden && before.protectSystemDirs);
    for (const Option &changed : options) {
        SCOPED_TRACE(changed.control);
        changed.toggle(*window);
        // Each round looks at all seven fields: the toggled one must be reversed and the other six
        // unchanged. Ticking "Portions", for example, must give portions true and leave duplicates
        // true and fuzzy false. Two controls with their fields swapped would fail in both their
        // rounds.
        const engine::SearchOptions after = window->searchOptions();
        for (const Option &other : options)
            EXPECT_EQ(after.*other.option, other.option == changed.option ? !(before.*other.option)
                                                                          : before.*other.option)
                << other.control;
        // The second toggle restores the baseline. Without it the changes would pile up, and the
        // next round would find two fields changed instead of one.
        changed.toggle(*window);
    }
}

// ---- Protected folders ---------------------------------------------------------

TEST_F(WindowUse, TheSummaryNamesTheProtectedFoldersThatWereNotSearched)
{
    if (!QDir(QStringLiteral("/etc")).exists())
        GTEST_SKIP() << "no /etc on this system";
    // The folder /etc/ is entered twice, once without criteria and once for *.conf, which gives
    // the summary two chances to name it. The count at the end of the test checks that it does so
    // once.
    engine::IncludedEntryCriteria conf;
    conf.fileTypeText = "*.conf";
    window->controls().pathFrame->setEntries(
        {engine::MakeIncludedEntry(tree.path("docs") + "/", {}),
         engine::MakeIncludedEntry("/etc/", {}), engine::MakeIncludedEntry("/etc/", conf)});
    runSearch();
    // Fatal, because the next line reads the second message and would run past the end of a
    // shorter list.
    ASSERT_EQ(messages.shown.size(), 3U);
    const QString summary = messages.shown[1].text;
    EXPECT_TRUE(summary.contains(QStringLiteral("No. of files with reading error: 0\r\nRead: ")))
        << summary.toStdString();
    // Matched as one piece from the file count to "INFO:", so the place of the line within the
    // summary and its line breaks are checked along with its words.
    EXPECT_TRUE(summary.contains(
        QStringLiteral(" files\r\nNot searched, protected system folders: /etc/ "
                       "(untick Protect System Folder to search them)\r\n\r\nINFO: ")))
        << summary.toStdString();
    EXPECT_EQ(summary.count(QStringLiteral("Not searched")), 1) << "said once";
}

// ---- Rename ------------------------------------------------------------------

TEST_F(WindowUse, ARenameShowsTheNewNameInEveryList)
{
    searchIn({"docs"});
    runSearch();
    window->controls().listTabs->setCurrentIndex(1);
    const int row = rowNamed(1, "report.txt");
    selectRow(1, row);
    // Copied out as a string before the rename, so the checks below do not read through a pointer
    // to a row that the rename may have changed. Either of the two equal files may be in this row,
    // so the test asks for its folder instead of assuming one.
    const std::string folder = model(1)->rowAt(model(1)->index(row, 0))->folder;
    // The new name has to be waiting before the command is triggered, because the input box is
    // answered inside trigger().
    messages.inputAnswers = {QStringLiteral("summary.txt")};
    window->controls().renameItem->trigger();
    EXPECT_TRUE(std::filesystem::exists(folder + "summary.txt"));
    // The two files share a name as well as their contents, so the renamed one is also a row of
    // list 2. Folder and name are compared together: the report.txt in the other folder was not
    // renamed and may stay.
    int renamedInSameName = 0;
    for (const results::ResultRow &r : window->resultLists().lists[2].rows) {
        EXPECT_FALSE(r.folder == folder && r.name == "report.txt") << "old name left behind";
        renamedInSameName += r.folder == folder && r.name == "summary.txt" ? 1 : 0;
    }
    EXPECT_EQ(renamedInSameName, 1);
    // The loop above read the stored rows; this asks the model for the text that the view
    // displays. The fatal check keeps a row that was not found from being used as an index.
    const int shownRow = rowNamed(2, "summary.txt");
    ASSERT_GE(shownRow, 0);
    EXPECT_EQ(model(2)->data(model(2)->index(shownRow, 0), Qt::DisplayRole).toString(),
              QStringLiteral("summary.txt"));
}

// ---- Window size and place ----------------------------------------------------

TEST_F(WindowUse, ResultsNeverMakeTheWindowSmaller)
{
    searchIn({"docs"});
    const QRect work = window->screen()->availableGeometry();
    // resize() sets the size without the window frame, so the height of the frame is taken off the
    // screen's free height. With 1040 free and a frame that adds 30, the window becomes 1010 high
    // and just fits.
    const QSize tall(1000, work.height() - (window->frameGeometry().height() - window->height()));
    window->resize(tall);
    runSearch();
    EXPECT_EQ(window->size(), tall);
}

// The first results get at least half the screen's height below the path
// list, with "In Folder" taking the width the other columns leave.
TEST_F(WindowUse, TheFirstResultsTakeHalfTheScreenAndTheFolderColumnTheRest)
{
    searchIn({"docs"});
    // The window must still have its compact height here; otherwise the height measured after the
    // search would not show that the results made it grow.
    ASSERT_EQ(window->height(), window->compactHeight());
    runSearch();
    // Gives the event loop time to deliver pending resize and layout events, so that the sizes
    // read below are the final ones.
    QTest::qWait(20);
    const QRect work = window->screen()->availableGeometry();
    // The area may fall up to 40 pixels short of half: with 1040 free pixels it has to be at least
    // 480 high.
    EXPECT_GE(window->controls().splitResults->widget(1)->height(), work.height() / 2 - 40)
        << "the result area";
    EXPECT_LE(window->frameGeometry().height(), work.height());
    QTableView *list = view(1);
    EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
    // Noted before the window is widened by 600, to show afterwards that this column took none of
    // the new room.
    const int version = list->columnWidth(5);
    window->resize(window->width() + 600, window->height());
    QTest::qWait(20);
    // Adds up all columns but column 1, the folders. If the others take 900 of a viewport of 1400,
    // the folder column must be exactly 500 wide. The fatal check asks for more than 100 pixels
    // left over, so that the comparison is made with real room to share out.
    int others = 0;
    for (int c = 0; c < results::kColumnCount; ++c)
        others += c == 1 ? 0 : list->columnWidth(c);
    ASSERT_GT(list->viewport()->width(), others + 100);
    EXPECT_EQ(list->columnWidth(1), list->viewport()->width() - others)
        << "the folders take what is left";
    EXPECT_EQ(list->columnWidth(5), version);
}

// Until the user moves the divider, the results take at least two thirds of
// the window's height, also when the window grows.
TEST_F(WindowUse, TheResultsTakeTwoThirdsOfTheHeight)
{
    searchIn({"docs"});
    window->resize(window->width(), 950);
    runSearch();
    QTest::qWait(20);
    const QSplitter &divider = *window->controls().splitResults;
    // Multiplied out, so that no fraction is lost to integer division. At a height of 950 the
    // results need at least 634 pixels, as 3 * 634 = 1902 reaches 1900 and 3 * 633 = 1899 does
    // not.
    EXPECT_GE(3 * divider.widget(1)->height(), 2 * window->height());
    window->resize(window->width(), 1000);
    QTest::qWait(20);
    EXPECT_GE(3 * divider.widget(1)->height(), 2 * window->height()) << "after a resize";
}

// The divider between the path list and the results is kept where the
// user left it, across a restart.
TEST_F(WindowUse, TheDividerAboveTheResultsIsRemembered)
{
    searchIn({"docs"});
    runSearch();
    QTest::qWait(20);
    QSplitter *divider = window->controls().splitResults;
    const int pathArea = divider->widget(0)->height();
    // The sizes given to a splitter do not include its handle, so the handle is taken off before
    // the rest is divided between the two areas.
    const int total = divider->height() - divider->handleWidth();
    // The results start with two thirds of the height: the path area can
    // only grow from there.
    const int moved = pathArea + 40;
    // setSizes() does not emit splitterMoved, which Qt sends when the user drags the handle. The
    // signal is therefore emitted by hand, with the position and the index of the handle, to stand
    // for a drag.
    divider->setSizes({moved, total - moved});
    emit divider->splitterMoved(moved, 1);
    // The splitter may adjust the sizes it is given to the limits of its widgets. Unless the move
    // was taken exactly, the stored value checked later would mean nothing.
    ASSERT_EQ(divider->widget(0)->height(), moved);
    EXPECT_EQ(divider->widget(1)->height(), total - moved) << "the results got the room";
    ASSERT_TRUE(window->close());
    store->sync();
    EXPECT_EQ(store->value(QStringLiteral("Options/PathAreaHeight")).toInt(), moved);

    // The second open() stands for the restart. From here on the splitter is fetched from the new
    // window each time, since the pointer above belongs to the closed one.
    open();
    window->show();
    searchIn({"docs"});
    runSearch();
    QTest::qWait(20);
    EXPECT_EQ(window->controls().splitResults->widget(0)->height(), moved);
    // A divider placed by the user ends the two-thirds rule: the 30 pixels lost here must come out
    // of the results and not out of the path area.
    window->resize(window->width(), window->height() - 30);
    QTest::qWait(20);
    EXPECT_EQ(window->controls().splitResults->widget(0)->height(), moved) << "a resize keeps it";
}

// The first width is the full width, cut to the screen but never below the minimum. With a full
// width of 1300 and a minimum of 800, a screen of 1024 gives 1024, and one of 700 gives 800.
TEST_F(WindowUse, TheFirstWindowIsWideEnoughForEveryTabAndColumn)
{
    const int available = window->screen()->availableGeometry().width();
    EXPECT_EQ(window->width(),
              std::max(window->minimumWidth(), std::min(window->fullWidth(), available)));
    int columns = 0;
    for (int c = 0; c < 5; ++c)
        columns += window->controls().resultViews[0]->columnWidth(c);
    EXPECT_GT(window->fullWidth(), columns + window->controls().fileOpGroup->width());
    // The size hint is the width the tabs would like to have. Their actual width is bounded by the
    // window and would prove nothing about it.
    EXPECT_GT(window->fullWidth(), window->controls().listTabs->sizeHint().width());
}

// The place is set off from the screen's corner, the minimum width and the compact height, so a
// window that fell back to one of these would fail the comparison. The store is synced after
// closing, before its value is read.
TEST_F(WindowUse, TheWindowOpensWhereAndAsLargeAsItWasClosed)
{
    const QRect available = window->screen()->availableGeometry();
    const QRect place(available.left() + 20, available.top() + 30, window->minimumWidth() + 10,
                      window->compactHeight() + 150);
    window->setGeometry(place);
    ASSERT_TRUE(window->close());
    store->sync();
    EXPECT_EQ(store->value(QStringLiteral("Options/WindowWidth")).toInt(), place.width());

    open();
    EXPECT_EQ(window->geometry(), place);
    EXPECT_FALSE(window->isMaximized());
}

// Both the position and the size need correcting. The stored corner lies 500 pixels beyond the
// screen, and the width is three screens, 5760 on a screen of 1920, so moving the window alone
// could not bring all of it back.
TEST_F(WindowUse, ARememberedPlaceOffTheScreenComesBackOnIt)
{
    const QRect available = window->screen()->availableGeometry();
    store->setValue(QStringLiteral("Options/WindowLeft"), available.right() + 500);
    store->setValue(QStringLiteral("Options/WindowTop"), available.bottom() + 500);
    store->setValue(QStringLiteral("Options/WindowWidth"), available.width() * 3);
    store->setValue(QStringLiteral("Options/WindowHeight"), 600);
    open();
    EXPECT_TRUE(available.contains(window->geometry())) << "within the screen";
}

// ---- Preview and marks ------------------------------------------------------------

class WindowPictures : public WindowUse
{
public:
    // Saves one picture under the same name in three folders, which gives three rows both in the
    // duplicates and in the same-name list. The text files of the base class lie outside the
    // searched folder. The messages of the search are dropped, so that a test sees only those it
    // causes.
    void SetUp() override
    {
        WindowUse::SetUp();
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        for (const char *folder : {"pics/a", "pics/b", "pics/c"})
            ASSERT_TRUE(picture.save(Q(tree.folder(folder) + "photo.png"), "PNG"));
        window->resize(1000, 700);
        searchIn({"pics"});
        runSearch();
        window->controls().listTabs->setCurrentIndex(1);
        messages.shown.clear();
    }
};

TEST_F(WindowPictures, ThePreviewFollowsTheCurrentRowMovedByKeys)
{
    QTableView *list = view(1);
    // The click goes to column 1 because column 0 carries the check mark. visualRect() answers in
    // coordinates of the viewport, which is also the widget that takes the mouse events of an item
    // view.
    const QRect cell = list->visualRect(model(1)->index(0, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(window->controls().preview->shownPath(),
              model(1)->rowAt(model(1)->index(0, 0))->path());
    for (const int expected : {1, 2}) {
        QTest::keyClick(list, Qt::Key_Down);
        // Checked first and fatally, so that a key that did not move the row is not reported as a
        // fault of the preview.
        ASSERT_EQ(list->currentIndex().row(), expected);
        EXPECT_EQ(window->controls().preview->shownPath(),
                  model(1)->rowAt(model(1)->index(expected, 0))->path());
    }
}

TEST_F(WindowPictures, TheMarkLineFollowsTheTab)
{
    model(1)->setData(model(1)->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // The mark line is brought up to date through a timer, so the text is read only once that
    // timer has stopped, with five seconds as the limit.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !window->controls().markStatus->updateTimer->isActive(); }, 5000));
    ASSERT_TRUE(window->controls().statusLabel->text().endsWith(QStringLiteral("out of 3 files.")));
    window->controls().listTabs->setCurrentIndex(2); // Same Name: three rows, none marked
    // Read straight after the tab change, without waiting for the timer. The mark set above
    // belongs to list 1, so the count for this list is 0.
    EXPECT_TRUE(window->controls().statusLabel->text().startsWith(
        QStringLiteral("0 files (0 Bytes) marked")))
        << window->controls().statusLabel->text().toStdString();
}

// The counterpart of the test above: nothing has been marked since the search, so the line still
// reports the search, and a change of tab must not replace that with a count of marks. The fatal
// check makes sure there is such a report to keep.
TEST_F(WindowPictures, TheStatusOfASearchStaysWhenTheTabChanges)
{
    const QString status = window->controls().statusLabel->text();
    ASSERT_TRUE(status.startsWith(QStringLiteral("Completed in ")));
    window->controls().listTabs->setCurrentIndex(2);
    EXPECT_EQ(window->controls().statusLabel->text(), status);
}

// ---- Lists filled hidden --------------------------------------------------------

TEST_F(WindowUse, AListFilledByAStageIsHiddenAndAnnouncedOnce)
{
    for (int i = 0; i < 30; ++i)
        tree.file("many/copy" + std::to_string(i) + ".txt", "the same words\n");
    searchIn({"many"});
    window->controls().listTabs->setCurrentIndex(1);
    window->setYieldInterval(0);
    QSignalSpy inserted(model(1), &QAbstractItemModel::rowsInserted);
    bool seenFilling = false;
    // A timer with interval 0 fires whenever the event loop is otherwise idle. It can see the list
    // being filled only if the search lets events through while it runs, which is why the yield
    // interval is set to 0 above.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, window.get(), [&] {
        if (window->isListFilling(1)) {
            seenFilling = true;
            EXPECT_FALSE(view(1)->isVisible());
            EXPECT_EQ(model(1)->rowCount(), 0) << "rows are not announced batch by batch";
        }
    });
    watch.start(0);
    runSearch();
    watch.stop();
    // Without this the test could pass although the checks inside the timer had never run.
    EXPECT_TRUE(seenFilling);
    // No insertions beside 30 rows in the model: the rows did not reach the views through
    // rowsInserted, neither in batches nor in one go.
    EXPECT_EQ(inserted.count(), 0) << "shown once, anew";
    EXPECT_EQ(model(1)->rowCount(), 30);
    EXPECT_TRUE(view(1)->isVisible());
    for (int list = 0; list < results::kListCount; ++list)
        EXPECT_FALSE(window->isListFilling(list));
}

// The model of a list keeps the one count of shown rows; the window's two
// paths tell it what changed in the list.
TEST_F(WindowUse, RowsReachTheViewsThroughShowNewRowsAndRowsChanged)
{
    searchIn({"docs"});
    runSearch();
    results::ResultList &duplicates = window->resultLists().lists[1];
    ASSERT_EQ(model(1)->rowCount(), 2);
    // Changes the list behind the model's back. The model goes on reporting 2 rows until it is
    // told, so a view never asks for rows it has not heard of.
    duplicates.rows.push_back(duplicates.rows.front());
    EXPECT_EQ(model(1)->rowCount(), 2) << "not shown before it is announced";
    QSignalSpy inserted(model(1), &QAbstractItemModel::rowsInserted);
    // The path for rows added at the end: the step from 2 to 3 is announced as a single insertion.
    window->showNewRows();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model(1)->shownRowCount(), 3U);

    // The path for other changes, here rows taken from the front: two of three go and one is left.
    // rowsChanged() must be called after each such change, also when the list becomes empty, as
    // the last step checks.
    duplicates.rows.erase(duplicates.rows.begin(), duplicates.rows.begin() + 2);
    window->controls().listTabs->setCurrentIndex(1);
    window->rowsChanged(1);
    EXPECT_EQ(model(1)->rowCount(), 1);
    duplicates.rows.clear();
    window->rowsChanged(1);
    EXPECT_EQ(model(1)->rowCount(), 0);
    EXPECT_FALSE(window->controls().openFileItem->isEnabled()) << "the menu states follow";
}

// ---- Help page ------------------------------------------------------------------

TEST(HelpPage, ShowsCaptionsWithoutTheirAmpersands)
{
    // The page is read from the source tree, starting from the path this file was compiled under,
    // so the sources must still be in place when the test runs.
    const QDir tests = QFileInfo(QString::fromUtf8(__FILE__)).dir();
    QFile page(tests.filePath(QStringLiteral("../../window/help/quickstart.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // "&amp;" before a letter is a caption's access key written out.
    const QRegularExpression accessKey(QStringLiteral("&amp;[A-Za-z<]"));
    // "&amp;Search" is caught, and so is an ampersand directly before a tag. An ordinary one as in
    // "Copy &amp; Move" is followed by a space and passes.
    EXPECT_FALSE(accessKey.match(html).hasMatch())
        << accessKey.match(html).captured().toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Sub-Folder</b>")));
}

} // namespace
} // namespace tessary::window
