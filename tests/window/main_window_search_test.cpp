// SPDX-License-Identifier: MIT
// The search command of the main window and what the window does with the
// results: refusals in their order, a whole search, cancel and close during a
// search, menu states, preview, mark status and the single-file commands.
#include "engine/compare_progress.h"
#include "engine/search_host.h"
#include "results/folder_delegate.h"
#include "results/mark_status.h"
#include "tests/window/main_window_fixture.h"
#include "window/form_helpers.h"
#include "window/path_list_panel.h"
#include "window/preview_pane.h"
#include "window/reminder_box.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <map>

namespace tessary::window {
namespace {

using desktop::MsgCancel;
using desktop::MsgNo;
using desktop::MsgOK;
using desktop::MsgYes;

// Box titles in the order a search in these tests shows them: kBePatient before it starts,
// kCompleted or kCancelled when it ends, kSmartMarker last. The scripted answers further down are
// listed in this same order, so another box in the chain shifts each list that follows it.
const QString kBePatient = QStringLiteral("Be patient");
const QString kSmartMarker = QStringLiteral("Smart Marker");
const QString kCompleted = QStringLiteral("Search completed");
const QString kCancelled = QStringLiteral("Search cancelled");

// The items of "&Result Files" that this build shows (a hidden item is
// always disabled).
std::vector<QAction *> resultFileItems(const MainWindow &w)
{
    // There are 14 items here, and ResultItemsFollowTheRowsOfTheVisibleList expects exactly 14
    // enabled ones. Change that number together with this list.
    return {
        w.controls().openFileItem,     w.controls().openEditorItem,  w.controls().openFolderItem,
        w.controls().deleteItem,       w.controls().moveItem,        w.controls().copyItem,
        w.controls().renameItem,       w.controls().exportItem,      w.controls().propertiesItem,
        w.controls().showVersionsItem, w.controls().smartMarkerItem, w.controls().markAllItem,
        w.controls().markSelectedItem, w.controls().clearMarksItem};
}

// Reads the enabled states as they stand and refreshes nothing. A test has to call
// updateResultFilesMenu() or pop up the menu first, or it counts the states of an earlier moment.
int enabledCount(const MainWindow &w)
{
    int count = 0;
    for (QAction *item : resultFileItems(w))
        count += item->isEnabled() ? 1 : 0;
    return count;
}

// Two equal documents with the same name, an empty file and a unique one.
class WindowSearch : public MainWindowTest
{
public:
    // The expected texts below rest on these files: 4 in all, one of them empty, and two reports
    // of 18 bytes that form one duplicate group and one same-name group. A file added here changes
    // the captions, the summary and the status line that FillsTheListsCountsThemAndReports
    // compares.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        tree.file("docs/a/report.txt", "quarterly numbers\n");
        tree.file("docs/b/report.txt", "quarterly numbers\n");
        tree.file("docs/a/empty.dat", "");
        tree.file("docs/b/unique.txt", "only here\n");
        open();
        window->show();
    }
};

// ---- Refusals -------------------------------------------------------------

TEST_F(WindowSearch, AddRefusesAMissingFolderAndAnEmptyFileType)
{
    PathListPanel &frame = *window->controls().pathFrame;
    // One answer for each of the two refused adds; shownTitles() then has to list the two boxes in
    // that order.
    messages.answers = {MsgOK, MsgOK};
    frame.pathCombo->setEditText(Q(tree.path("missing")));
    frame.addEntry();
    // With a folder that exists the path check passes, so the second add gets as far as the empty
    // file type and is stopped there.
    frame.pathCombo->setEditText(Q(tree.path("docs")));
    frame.fileTypeCombo->setEditText(QString());
    frame.addEntry();
    EXPECT_EQ(shownTitles(),
              (QStringList{QStringLiteral("Path not exist"), QStringLiteral("Tessary")}));
    EXPECT_EQ(shownTexts()[1], QStringLiteral("Please input file type."));
    EXPECT_TRUE(frame.entries().empty());
}

// One way for a click on Search to be refused. `arrange` runs on the fixture after SetUp and puts
// the window into the refused state; `title` is the title of the box that must answer. The lambdas
// reach the window and the tree through the WindowSearch reference, so those members have to stay
// accessible from outside the class.
struct Refusal
{
    const char *what;
    std::function<void(WindowSearch &)> arrange;
    const char *title;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints the parameter, so a
// failure names the case instead of dumping the bytes of the struct.
void PrintTo(const Refusal &refusal, std::ostream *os)
{
    *os << CaseName(refusal.what);
}

// Takes the files and the open window from WindowSearch and adds nothing but GetParam().
class SearchRefusal : public WindowSearch, public ::testing::WithParamInterface<Refusal>
{
};

// The title tells which check stopped the click, and the count of one shows that no later check
// ran after it. The button caption and the status line must read as they did before the click,
// because a refused search never enters the busy state.
TEST_P(SearchRefusal, EndsTheClickWithItsMessage)
{
    GetParam().arrange(*this);
    messages.answers = {MsgOK};
    window->controls().searchButton->click();
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].title, QString::fromLatin1(GetParam().title));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Exclamation);
    EXPECT_EQ(window->controls().searchButton->text(), QStringLiteral("&Search"));
    EXPECT_EQ(window->controls().statusLabel->text(), QStringLiteral("Tessary is ready."));
}

// Unticks the four search types, items 0 to 3 of the list: Zero Size, Duplicates, Same File Name
// and Portions.
void noTypes(WindowSearch &test)
{
    for (int i = 0; i < 4; ++i)
        test.window->controls().searchTypeList->item(i)->setCheckState(Qt::Unchecked);
}

// The cases fix the order of the checks: a path, a search type, an included path, a search target.
// Where a case breaks two rules the earlier one must win: the first has neither path nor type and
// gets "Select Path", the third has no type and no included path and gets "Select Search Type".
// The fourth repeats the third with the types left ticked, so it gets one check further.
INSTANTIATE_TEST_SUITE_P(
    InOrder, SearchRefusal,
    ::testing::Values(Refusal{"empty path list and path box, no types",
                              [](WindowSearch &test) {
                                  test.window->controls().pathFrame->pathCombo->setEditText(
                                      QString());
                                  noTypes(test);
                              },
                              "Select Path"},
                      Refusal{"empty path list, a missing folder in the path box",
                              [](WindowSearch &test) {
                                  // A folder that does not exist is refused like an empty box. The
                                  // question whether to add the folder, tested further down, is
                                  // not asked for it.
                                  test.window->controls().pathFrame->pathCombo->setEditText(
                                      Q(test.tree.path("missing")));
                              },
                              "Select Path"},
                      Refusal{"no search type, only exclusions",
                              [](WindowSearch &test) {
                                  test.window->controls().pathFrame->setEntries(
                                      {engine::MakeExcludedEntry(test.tree.path("docs") + "/")});
                                  noTypes(test);
                              },
                              "Select Search Type"},
                      Refusal{"only exclusions, none a target",
                              [](WindowSearch &test) {
                                  test.window->controls().pathFrame->setEntries(
                                      {engine::MakeExcludedEntry(test.tree.path("docs") + "/")});
                              },
                              "At least one included path required"},
                      Refusal{"only search areas",
                              [](WindowSearch &test) {
                                  engine::IncludedEntryCriteria area;
                                  // The entry is an included one, so it passes the check that the
                                  // exclusions fail, and is then stopped because it is no target.
                                  area.searchTarget = false;
                                  test.window->controls().pathFrame->setEntries(
                                      {engine::MakeIncludedEntry(test.tree.path("docs") + "/",
                                                                 area)});
                              },
                              "At least one search target path required"}));

TEST_F(WindowSearch, FirstRefusalTextsAreExact)
{
    window->controls().pathFrame->pathCombo->setEditText(QString());
    messages.answers = {MsgOK};
    window->controls().searchButton->click();
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral(
                  "Please select path before search. Remember to click [Add>] to add path.")});
    // The path list now has an entry, so the second click passes the path check and meets the
    // missing search types. The first box is still in the record, which is why the text is read
    // with last().
    searchIn({"docs"});
    noTypes(*this);
    messages.answers = {MsgOK};
    window->controls().searchButton->click();
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Please select at least one search type."));
}

// A folder in the path box with nothing in the path list is offered; Yes
// adds it with every field of the entry form, as Add> does, and searches.
TEST_F(WindowSearch, OffersTheFolderInThePathBoxAndYesAddsItAndSearches)
{
    PathListPanel &frame = *window->controls().pathFrame;
    frame.pathCombo->setEditText(Q(tree.path("docs")));
    frame.minSizeEdit->setText(QStringLiteral("0"));
    frame.roleCombo->setCurrentIndex(0);
    // Yes answers the offer; the three OKs are for the patience box, the completion box and the
    // Smart Marker tip of the search that follows at once.
    messages.answers = {MsgYes, MsgOK, MsgOK, MsgOK};
    window->controls().searchButton->click();
    ASSERT_FALSE(messages.shown.empty());
    // The question shows the folder with a slash at its end, though the path box was filled
    // without one.
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Add ") + Q(tree.path("docs"))
                                          + QStringLiteral("/ to the path list and search?"));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Question);
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::YesNo);
    ASSERT_EQ(frame.entries().size(), 1U);
    // The entry is the folder with its slash and the file type pattern behind it, the same form
    // that Add> gives an entry.
    EXPECT_EQ(frame.entries()[0].text, tree.path("docs") + "/*.*");
    EXPECT_EQ(frame.entries()[0].subItems.at(1), "0") << "the minimum size of the form";
    EXPECT_EQ(shownTitles().last(2), (QStringList{kCompleted, kSmartMarker}));
    EXPECT_EQ(frame.pathCombo->itemText(0), Q(tree.path("docs")))
        << "the history, as Add> keeps it";
}

TEST_F(WindowSearch, NoToTheOfferedFolderDoesNothingMore)
{
    PathListPanel &frame = *window->controls().pathFrame;
    frame.pathCombo->setEditText(Q(tree.path("docs")));
    messages.answers = {MsgNo};
    window->controls().searchButton->click();
    EXPECT_EQ(messages.shown.size(), 1U);
    EXPECT_TRUE(frame.entries().empty());
    // Add> blinks after the refusal for an empty path, as the next test shows. Declining the offer
    // is no such refusal, so no flash may be attached to the button.
    EXPECT_EQ(ControlFlash::of(frame.addButton), nullptr);
    EXPECT_EQ(window->controls().statusLabel->text(), QStringLiteral("Tessary is ready."));
}

// The refusal blinks Add> on a timer: a second Search while it blinks
// leaves its caption and accessible name whole once the blinks end.
TEST_F(WindowSearch, AddKeepsItsCaptionThroughRefusalsInARow)
{
    PathListPanel &frame = *window->controls().pathFrame;
    frame.pathCombo->setEditText(QString());
    messages.answers = {MsgOK, MsgOK};
    window->controls().searchButton->click();
    // While the caption blinks, the accessible name holds the plain caption, so the button keeps a
    // readable name. It was empty before, and must be empty again afterwards.
    EXPECT_EQ(frame.addButton->accessibleName(), QStringLiteral("Add>"));
    // This click comes while the first flash is still running. If the second refusal took the
    // state in the middle of the blink for the original one, the button would end with a wrong
    // caption or with "Add>" left as its accessible name.
    window->controls().searchButton->click();
    EXPECT_EQ(messages.shown.size(), 2U);
    // Steps the flash by hand, so the test does not wait for the timer. The flash is looked up
    // again in each round, because the loop ends when the button no longer has one.
    while (ControlFlash *flash = ControlFlash::of(frame.addButton))
        flash->step();
    EXPECT_EQ(frame.addButton->text(), QStringLiteral("Add&>"));
    EXPECT_EQ(frame.addButton->accessibleName(), QString());
}

TEST_F(WindowSearch, CancelOnTheProtectionWarningChangesNothing)
{
    searchIn({"docs"});
    window->controls().protectSystemFoldersBox->setChecked(false);
    messages.answers = {MsgCancel};
    window->controls().searchButton->click();
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Protect System Folders"));
    EXPECT_EQ(window->controls().searchButton->text(), QStringLiteral("&Search"));
    // Cancel must not count as a wish to silence the warning; the next search with the box
    // unticked has to ask again.
    EXPECT_EQ(window->settings().dontShowProtectedFolderWarning, 0);
}

TEST_F(WindowSearch, SilencedProtectionWarningLetsTheSearchStart)
{
    searchIn({"docs"});
    window->controls().protectSystemFoldersBox->setChecked(false);
    // Stands for a user who silenced the warning earlier. The titles below then begin with the
    // patience box, with no protection warning in front of it.
    window->settings().dontShowProtectedFolderWarning = 1;
    runSearch();
    EXPECT_EQ(shownTitles(), (QStringList{kBePatient, kCompleted, kSmartMarker}));
}

// A file command leaves files in system folders alone unless the search that
// listed them ran with "Protect System Folder" off.
TEST_F(WindowSearch, TheListsKeepWhetherTheirSearchProtectedSystemFolders)
{
    searchIn({"docs"});
    // The first round runs with protection off and would otherwise raise the warning as one more
    // box ahead of the search.
    window->settings().dontShowProtectedFolderWarning = 1;
    // Off comes first and on second, so the second search has to replace the value that the first
    // one left in the lists.
    for (const bool protect : {false, true}) {
        window->controls().protectSystemFoldersBox->setChecked(protect);
        runSearch();
        EXPECT_EQ(window->resultLists().systemFoldersProtected, protect);
    }
}

// ---- A whole search --------------------------------------------------------

TEST_F(WindowSearch, FillsTheListsCountsThemAndReports)
{
    searchIn({"docs"});
    // The height is taken before the search, because the window grows once it has results to show.
    const int compact = window->height();
    runSearch();
    EXPECT_EQ(shownTitles(), (QStringList{kBePatient, kCompleted, kSmartMarker}));
    EXPECT_EQ(window->controls().listTabs->tabText(0), QStringLiteral("Zero Size(1)"));
    // The caption gives files and then groups: two reports in one group make (2/1). Zero Size and
    // the report of read errors have no groups and show a single number.
    EXPECT_EQ(window->controls().listTabs->tabText(1), QStringLiteral("Duplicates(2/1)"));
    EXPECT_EQ(window->controls().listTabs->tabText(2), QStringLiteral("Same Name(2/1)"));
    EXPECT_EQ(window->controls().listTabs->tabText(3), QStringLiteral("Portions(0/0)"));
    EXPECT_EQ(window->controls().listTabs->tabText(4), QStringLiteral("Report - read errors(0)"));
    EXPECT_EQ(model(1)->rowCount(), 2);
    EXPECT_EQ(model(1)->rowAt(model(1)->index(0, 0))->name, "report.txt");
    EXPECT_EQ(model(1)->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("^ Duplicate #"));
    // The numbers follow from SetUp: 4 files were compared; the two reports make one group in
    // which one copy of 18 bytes is extra; and the read figure is those two reports, 2 x 18 = 36
    // bytes. The empty file and the 10 bytes of unique.txt add nothing to it.
    EXPECT_EQ(messages.shown[1].text,
              QStringLiteral("Search is completed. 4 file(s) compared.\r\n\r\n"
                             "No. of zero-size files: 1\r\n"
                             "No. of duplicate(same-content) files: 2, 1 group(s)\r\n"
                             "Space taken by extra copies: 18 Bytes\r\n"
                             "No. of same-name files: 2, 1 group(s)\r\n"
                             "No. of truncated files(file portions): 0, 0 group(s)\r\n"
                             "No. of files with reading error: 0\r\n"
                             "Read: 2 files (36 Bytes); known from earlier searches: 0 files\r\n"
                             "\r\nINFO: Duplicate files are grouped by unique 'Duplicate #' and "
                             "different colours (not unique)."));
    // The elapsed time differs from run to run, so it is matched by its form; the rest of the line
    // must fit exactly.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^Completed in \\d\\d:\\d\\d:\\d\\d, searched 4 files\\.$"))
                    .match(window->controls().statusLabel->text())
                    .hasMatch())
        << window->controls().statusLabel->text().toStdString();
    EXPECT_EQ(window->controls().searchButton->text(), QStringLiteral("&Search"));
    EXPECT_EQ(window->visibleListIndex(), 1); // Duplicates has rows
    EXPECT_GT(window->height(), compact);
    EXPECT_GE(window->height(), 8000 / 15);
    EXPECT_TRUE(window->controls().listTabs->isVisible());
    EXPECT_TRUE(view(1)->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// After a search the first of Duplicates, Portions, Same Name and Zero
// Size with rows is shown, whichever tab was shown before.
TEST_F(WindowSearch, TheFirstListWithRowsIsShown)
{
    // `types` is indexed like the items of searchTypeList, while shownBefore and shown are list
    // numbers: 0 Zero Size, 1 Duplicates, 2 Same Name, 3 Portions.
    struct Case
    {
        const char *name;
        std::array<bool, 4> types; // Zero Size, Duplicates, Same File Name, Portions
        int shownBefore;
        int shown;
    };
    // In each row shownBefore differs from shown, so a window that simply stayed on its tab would
    // fail. Example: with Duplicates not searched, list 1 is empty and the film pair fills
    // Portions, so 3 is shown although Same Name has rows too.
    const Case cases[] = {
        {"every type", {true, true, true, true}, 0, 1},
        {"no duplicates searched", {true, false, true, true}, 1, 3},
        {"names and empty files", {true, false, true, false}, 3, 2},
        {"empty files only", {true, false, false, false}, 2, 0},
    };
    // film.part holds the first 30000 bytes of the 40000 in film.mkv, which makes it a portion of
    // that file. Without this pair Portions would have no rows, and its place in the order would
    // go untested.
    const std::string film(30000, 'f');
    tree.file("docs/c/film.part", film);
    tree.file("docs/c/film.mkv", film + std::string(10000, 'g'));
    searchIn({"docs"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i)
            window->controls().searchTypeList->item(i)->setCheckState(
                c.types[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
        window->controls().listTabs->setCurrentIndex(c.shownBefore);
        runSearch();
        EXPECT_EQ(window->visibleListIndex(), c.shown);
        EXPECT_EQ(window->controls().listTabs->currentIndex(), c.shown);
    }
}

// The boxes before a search are answered while it waits: its time starts
// when it starts. (A box held open for a second would otherwise be counted.)
TEST_F(WindowSearch, TheSearchTimeStartsAfterTheBoxesBeforeIt)
{
    // Passes each request on to the scripted messages and notes the moment the patience box comes
    // up, the last box before the search in this test.
    class TimedMessages final : public desktop::MessageService
    {
    public:
        explicit TimedMessages(testing::ScriptedMessages &inner)
            : m_inner(inner)
        {
        }
        int show(const desktop::MessageRequest &request) override
        {
            // The time is taken before the answer is handed back, so a start time read anywhere
            // after the box is at least as late. One read before the box would be earlier and fail
            // the comparison.
            if (request.title == kBePatient)
                answeredAt = std::chrono::steady_clock::now();
            return m_inner.show(request);
        }
        std::optional<QString> input(const desktop::InputRequest &request) override
        {
            return m_inner.input(request);
        }
        std::chrono::steady_clock::time_point answeredAt{};

    private:
        testing::ScriptedMessages &m_inner;
    };
    TimedMessages timed(messages);
    // The patience box is a reminder, so the reminder service has to go through `timed` as well;
    // otherwise the box would bypass it and answeredAt would stay at its initial value.
    MessagesReminderService timedBox(timed);
    window = std::make_unique<MainWindow>(
        MainWindowServices{timed, timedBox, launcher, dialogs, *store, programDir.path(), {}});
    window->load();
    searchIn({"docs"});
    runSearch();
    // Without this check a patience box that never came up would leave answeredAt at the clock's
    // epoch, and the comparison below would hold for any start time.
    ASSERT_EQ(shownTitles().value(0), kBePatient);
    EXPECT_GE(window->progress().state.startTime, timed.answeredAt);
    window.reset(); // before the boxes it was given
}

TEST_F(WindowSearch, SilencedTipsStaySilent)
{
    searchIn({"docs"});
    // The first and the third answer silence the patience box and the Smart Marker tip; the
    // completion box in between gets a plain OK. The second search therefore needs a single
    // answer, and the record ends with one more completion box.
    messages.answers = {kMsgOKDontShowAgain, MsgOK, kMsgOKDontShowAgain};
    window->controls().searchButton->click();
    messages.answers = {MsgOK};
    window->controls().searchButton->click();
    EXPECT_EQ(shownTitles(), (QStringList{kBePatient, kCompleted, kSmartMarker, kCompleted}));
}

TEST_F(WindowSearch, ColumnClickTogglesTheOrderAndMovesTheMarker)
{
    searchIn({"docs"});
    runSearch();
    QHeaderView *header = view(1)->horizontalHeader();
    // The list starts in ascending order of Duplicate #. The clicks in this test flip the order
    // even when the column changes: size descending, size ascending, then name descending. The
    // marker must leave the old column at the same time.
    emit header->sectionClicked(3);
    EXPECT_EQ(model(1)->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("v Size (Bytes)"));
    EXPECT_EQ(model(1)->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Duplicate #"));
    emit header->sectionClicked(3);
    EXPECT_EQ(model(1)->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("^ Size (Bytes)"));
    emit header->sectionClicked(0); // a new column after an ascending sort: descending
    EXPECT_EQ(model(1)->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("v Name"));
}

TEST_F(WindowSearch, NewSearchEmptiesListsAndPathList)
{
    searchIn({"docs"});
    runSearch();
    window->controls().newSearchButton->click();
    EXPECT_TRUE(window->controls().pathFrame->entries().empty());
    EXPECT_EQ(model(1)->rowCount(), 0);
    EXPECT_EQ(window->controls().listTabs->tabText(1), QStringLiteral("Duplicates(0/0)"));
    EXPECT_EQ(window->height(), window->compactHeight());
    EXPECT_EQ(window->controls().statusLabel->text(), QStringLiteral("Tessary is ready."));
}

// ---- During a search --------------------------------------------------------

// Runs `during` once, from the first round of window events inside the search.
void duringSearch(MainWindow &w, std::function<void()> during)
{
    // An interval of 0 lets the search handle window events at every chance it gets; a search over
    // a few small files could otherwise end before the timer is served. Call this before the click
    // on Search, because that click returns only when the search is over.
    w.setYieldInterval(0);
    QTimer::singleShot(0, &w, std::move(during));
}

TEST_F(WindowSearch, WhileSearchingInputsAndMenusAreOffAndClosingIsRefused)
{
    searchIn({"docs"});
    // The expectations in the lambda count for nothing if it never runs, so the flag is checked
    // after the search.
    bool ran = false;
    duringSearch(*window, [&] {
        ran = true;
        EXPECT_TRUE(window->isBusy());
        EXPECT_EQ(window->controls().searchButton->text(), QStringLiteral("&Cancel"));
        EXPECT_FALSE(window->controls().pathFrame->isEnabled());
        EXPECT_FALSE(window->controls().searchTypeList->isEnabled());
        EXPECT_FALSE(window->controls().showVersionsBox->isEnabled());
        EXPECT_FALSE(window->controls().newSearchButton->isEnabled());
        EXPECT_FALSE(window->controls().resultFilesMenu->isEnabled());
        EXPECT_FALSE(window->controls().sessionMenu->isEnabled());
        EXPECT_FALSE(window->controls().searchItem->isEnabled()); // F5 does nothing now
        // Refreshing the menu in the middle of a search must not turn items back on, even if a
        // list already has rows.
        window->updateResultFilesMenu();
        EXPECT_EQ(enabledCount(*window), 0);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        // close() is turned down with a box of its own, which is the second of the four messages
        // counted below.
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->isVisible());
    });
    // The answers are for the patience box, the refusal to quit, the completion box and the Smart
    // Marker tip. The refusal comes second because it is raised from inside the search.
    messages.answers = {MsgOK, MsgOK, MsgOK, MsgOK};
    window->controls().searchButton->click();
    EXPECT_TRUE(ran);
    ASSERT_EQ(messages.shown.size(), 4U);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("Please cancel your search before quitting."));
    EXPECT_EQ(messages.shown[1].title, QStringLiteral("Quit"));
    EXPECT_EQ(window->controls().listTabs->tabText(1), QStringLiteral("Duplicates(2/1)"));
    EXPECT_TRUE(window->controls().pathFrame->isEnabled());
    EXPECT_TRUE(window->controls().searchItem->isEnabled());
    EXPECT_TRUE(window->close());
}

// What the ticker shows when it fires with the progress state as it is.
QString tickOnce(MainWindow &w)
{
    // With interval 0 the ticker is due in the next round of events, so a single processEvents()
    // is enough to fire it. Stopping it afterwards keeps later rounds from writing to the status
    // line again.
    w.controls().progressTimer->setInterval(0);
    w.controls().progressTimer->start();
    QCoreApplication::processEvents();
    w.controls().progressTimer->stop();
    return w.controls().statusLabel->text();
}

TEST_F(WindowSearch, WhileComparingTheLineCountsBytesAndTheBarFollowsThem)
{
    // No search runs in this test. The progress state is filled by hand, and tickOnce() shows what
    // the window makes of it.
    engine::ProgressState &state = window->progress().state;
    // The ticker puts the position in place of [value]: 2 here, and 2 of 5 files move the bar to
    // 40.
    state.progressText = {engine::Verbatim("Search duplicate files in [value] of 5 files...")};
    state.position = 2;
    state.itemCount = 5;
    EXPECT_TRUE(tickOnce(*window).startsWith(
        QStringLiteral("Search duplicate files in 2 of 5 files... - ")))
        << "before the comparison the stage keeps its text";
    EXPECT_EQ(window->controls().progressBar->value(), 40);

    // As the search sets it up: runs of records 0..2 (300 bytes) and 3..4.
    const auto start = std::chrono::steady_clock::now() - std::chrono::seconds(3);
    // The arguments are the record at which the run ends, its bytes and its files. The two runs
    // add up to 700 bytes and 5 files, the totals of the line expected below.
    state.compare.addRun(3, 300, 3);
    state.compare.addRun(5, 400, 2);
    state.compare.start(start);
    // Position 3 is the end of the first run, so 300 of 700 bytes are done: 42.8 percent, cut to
    // 42. Counted by files it would be 3 of 5, or 60, which is how the test tells the two measures
    // apart.
    state.position = 3;
    const QString shown = tickOnce(*window);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Comparing 300 of 700 Bytes (42%), 3 of 5 files, "
                                                "about ")))
        << shown.toStdString();
    // The rest of the line depends on the clock, so it is compared with what the engine's own
    // function gives for the same state.
    EXPECT_EQ(shown, QString::fromStdString(
                         engine::CompareProgressLine(state, std::chrono::steady_clock::now())));
    EXPECT_EQ(window->controls().progressBar->value(), 42)
        << "the bar follows the bytes, not the files";

    // An emptied comparison state sends the ticker back to the text of the stage, and the bar back
    // to counting files: 1 of 5 is 20.
    state.compare = {};
    state.progressText
        = {engine::Verbatim("Showing search result - duplicate files... processing [value] of 5 "
                            "files...")};
    state.position = 1;
    EXPECT_TRUE(tickOnce(*window).startsWith(QStringLiteral(
        "Showing search result - duplicate files... processing 1 of 5 files... - ")));
    EXPECT_EQ(window->controls().progressBar->value(), 20);
}

TEST_F(WindowSearch, CancelConfirmedStopsTheSearchAndStillReports)
{
    searchIn({"docs"});
    // The text has to be kept at this moment, because the end of the search writes its own line
    // over it.
    QString statusAfterCancel;
    duringSearch(*window, [&] {
        window->controls().searchButton->click(); // the "&Cancel" button
        statusAfterCancel = window->controls().statusLabel->text();
        EXPECT_TRUE(window->progress().cancelRequested);
        // The ticker writes to the same status line; if it still ran, it would replace "Stopping
        // ..." with progress text.
        EXPECT_FALSE(window->controls().progressTimer->isActive());
    });
    messages.answers = {MsgOK, MsgYes, MsgOK, MsgOK};
    window->controls().searchButton->click();
    EXPECT_EQ(shownTitles(),
              (QStringList{kBePatient, QStringLiteral("Cancel Search"), kCancelled, kSmartMarker}));
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("Are you sure to cancel searching?"));
    EXPECT_EQ(messages.shown[1].buttons, desktop::MsgButtons::YesNo);
    EXPECT_EQ(statusAfterCancel, QStringLiteral("Stopping ..."));
    // The tree does hold an empty file. The count is 0 because the cancel comes in the first round
    // of window events, before the search has listed anything.
    EXPECT_TRUE(messages.shown[2].text.startsWith(
        QStringLiteral("Search was cancelled. The lists hold only what was found before the "
                       "cancel.\r\n\r\nNo. of zero-size files: 0\r\n")))
        << messages.shown[2].text.toStdString();
    EXPECT_EQ(model(1)->rowCount(), 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Search cancelled after \\d\\d:\\d\\d:\\d\\d; "
                                                  "the lists hold only what was found before\\.$"))
                    .match(window->controls().statusLabel->text())
                    .hasMatch())
        << window->controls().statusLabel->text().toStdString();
    EXPECT_EQ(window->controls().searchButton->text(), QStringLiteral("&Search"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Cancelled while the duplicates are shown: every group compared is shown
// whole and counted, and the summary says the search was cancelled.
TEST_F(WindowSearch, ACancelledSearchIsNeverReportedAsCompleted)
{
    // The 40 copies form one single group, so a cancel in the middle of the display falls inside
    // it. The group must still be shown whole.
    for (int i = 0; i < 40; ++i)
        tree.file("many/copy" + std::to_string(i) + ".txt", "the same words\n");
    searchIn({"many"});
    window->setYieldInterval(0);
    // Looks at the progress in every round of events, because the cancel has to fall into one
    // stage: the display of results, with at least 10 files handled.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, window.get(), [&] {
        if (window->isBusy()
            && English(window->progress().state.progressText).rfind("Showing search result", 0) == 0
            && window->progress().state.position >= 10 && !window->progress().cancelRequested) {
            // Stopped before the click, so that a later round cannot press the button a second
            // time.
            watch.stop();
            window->controls().searchButton->click();
        }
    });
    watch.start(0);
    messages.answers = {MsgOK, MsgYes, MsgOK, MsgOK};
    window->controls().searchButton->click();
    // Three boxes would mean that the display ended before the watch could cancel it, and the
    // checks below would then prove nothing.
    ASSERT_EQ(messages.shown.size(), 4U);
    EXPECT_EQ(messages.shown[2].title, kCancelled);
    const QString summary = messages.shown[2].text;
    EXPECT_FALSE(summary.contains(QStringLiteral("completed")));
    const int shown = model(1)->rowCount();
    // The cancel came from position 10 on, yet all 40 rows are there, and the summary has to count
    // the same number.
    EXPECT_EQ(shown, 40);
    EXPECT_TRUE(summary.contains(
        QStringLiteral("No. of duplicate(same-content) files: %1, 1 group(s)").arg(shown)))
        << summary.toStdString();
    EXPECT_TRUE(window->controls().statusLabel->text().startsWith(
        QStringLiteral("Search cancelled after ")));
}

// The rows of each group of the Duplicates list.
std::map<std::int32_t, int> rowsByGroup(MainWindow &w)
{
    // A group gets its entry with its first row, so size() is the number of groups that have at
    // least one row in the list.
    std::map<std::int32_t, int> groups;
    for (const results::ResultRow &row :
         w.resultLists().list(results::ResultListId::Duplicates).rows)
        ++groups[row.groupNumber];
    return groups;
}

// A cancel during the comparison (or, once it is over, during the display)
// leaves every group compared on view, whole; a second cancel during the
// display ends it after the groups it began.
TEST_F(WindowSearch, ACancelledSearchShowsEveryGroupItFinishedWhole)
{
    const int pairs = 200;
    for (int i = 0; i < pairs; ++i) {
        // Pair i has i + 1 bytes, so the sizes run from 1 to 200 and no two pairs share one. That
        // makes 200 groups of exactly two files, and a group with one row can only be one that was
        // cut short.
        const std::string content(static_cast<std::size_t>(i + 1), 'p');
        tree.file("pairs/a/" + std::to_string(i), content);
        tree.file("pairs/b/" + std::to_string(i), content);
    }
    searchIn({"pairs"});
    window->setYieldInterval(0);
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "cancelled twice" : "cancelled once");
        // The window and the record of messages are used for both rounds; the indexes below count
        // from the start of the current round.
        messages.shown.clear();
        ProgressDisplay &progress = window->progress();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, window.get(), [&] {
            const engine::ProgressState &state = progress.state;
            const bool showing = English(state.progressText).rfind("Showing search result", 0) == 0;
            // There are 400 files, so position 200 is half of the comparison. If the comparison
            // ends between two looks of the timer, `showing` still brings the first cancel about.
            const bool halfCompared = state.compare.active() && state.position >= pairs;
            if (!window->isBusy())
                return;
            // The first click asks for the cancel. In the round with two cancels the next click
            // waits until the display has handled 200 files, so that some groups are already begun
            // and others are not.
            if (!progress.cancelRequested && (halfCompared || showing))
                window->controls().searchButton->click();
            else if (twice && !progress.cancelRepeated && showing && state.position >= pairs)
                window->controls().searchButton->click();
        });
        watch.start(0);
        messages.answers = {MsgOK, MsgYes, MsgOK, MsgOK};
        // The second question comes right after the first, so its Yes goes in at index 2: OK, Yes,
        // Yes, OK, OK. This also moves the closing box from index 2 to index 3.
        if (twice)
            messages.answers.insert(messages.answers.begin() + 2, MsgYes);
        window->controls().searchButton->click();
        watch.stop();
        ASSERT_GE(messages.shown.size(), 3U);
        EXPECT_EQ(messages.shown[twice ? 3 : 2].title, kCancelled);
        const std::map<std::int32_t, int> groups = rowsByGroup(*window);
        for (const auto &[group, rows] : groups)
            EXPECT_EQ(rows, 2) << "group " << group;
        // More than one group shows that the cancel kept finished work and did not simply empty
        // the list.
        EXPECT_GT(groups.size(), 1U);
        if (twice) {
            // The second cancel must leave groups out. After a single cancel no upper bound is
            // checked, because that cancel may come only during the display, when the pairs have
            // all been compared.
            EXPECT_LT(groups.size(), static_cast<std::size_t>(pairs));
        }
    }
}

TEST_F(WindowSearch, CancelDeclinedLetsTheSearchFinishWithTheDefaultPointer)
{
    searchIn({"docs"});
    duringSearch(*window, [&] {
        window->controls().searchButton->click();
        EXPECT_FALSE(window->progress().cancelRequested);
        // After the question is declined the search goes on, but the busy pointer set at its start
        // is not put back.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    messages.answers = {MsgOK, MsgNo, MsgOK, MsgOK};
    window->controls().searchButton->click();
    EXPECT_EQ(window->controls().listTabs->tabText(1), QStringLiteral("Duplicates(2/1)"));
}

// ---- Menu states ---------------------------------------------------------

TEST_F(WindowSearch, ResultItemsFollowTheRowsOfTheVisibleList)
{
    window->updateResultFilesMenu();
    EXPECT_EQ(enabledCount(*window), 0);
    searchIn({"docs"});
    runSearch();
    window->controls().listTabs->setCurrentIndex(1);
    window->updateResultFilesMenu();
    EXPECT_EQ(enabledCount(*window), 14);
    window->controls().listTabs->setCurrentIndex(3); // empty Portions list
    window->controls().taskButton->click();          // the pop-up sets the same states
    EXPECT_EQ(enabledCount(*window), 0);
    // The click leaves the menu popped up; it is closed before the next list is chosen and the
    // button is pressed again.
    window->controls().resultFilesMenu->hide();
    window->controls().listTabs->setCurrentIndex(2);
    window->controls().taskButton->click();
    EXPECT_EQ(enabledCount(*window), 14);
    window->controls().resultFilesMenu->hide();
}

// ---- What the lists show ------------------------------------------------------

// The folders of a group lose what they share first; the version column
// shows only while "Show File Version" is ticked or a row has a version.
TEST_F(WindowSearch, FoldersOfAGroupKeepWhatDiffersAndTheEmptyVersionColumnIsHidden)
{
    searchIn({"docs"});
    runSearch();
    QTableView *list = view(1);
    EXPECT_NE(qobject_cast<results::FolderDelegate *>(list->itemDelegateForColumn(1)), nullptr);
    ASSERT_EQ(model(1)->rowCount(), 2);
    // The two folders are docs/a/ and docs/b/, so they have everything up to and including the
    // slash after docs in common. The role gives the length of that part in characters, while the
    // cell itself keeps the full path.
    const QString shared = Q(tree.path("docs") + "/");
    for (int r = 0; r < 2; ++r) {
        const QModelIndex folder = model(1)->index(r, 1);
        EXPECT_EQ(folder.data(results::kSharedFolderLengthRole).toInt(), shared.size());
        EXPECT_TRUE(folder.data().toString().startsWith(shared)) << "the cell holds all of it";
    }
    EXPECT_EQ(model(0)->index(0, 1).data(results::kSharedFolderLengthRole).toInt(), 0)
        << "a zero-size row has no group";

    for (int i = 0; i < results::kListCount; ++i)
        EXPECT_TRUE(view(i)->isColumnHidden(5)) << i;
    window->controls().showVersionsBox->setChecked(true);
    EXPECT_FALSE(list->isColumnHidden(5));
    window->controls().showVersionsBox->setChecked(false);
    EXPECT_TRUE(list->isColumnHidden(5));
    // The version is set by hand, with the box unticked, so that the data of the list is the only
    // reason left to show the column.
    window->resultLists().lists[1].rows[0].hasVersion = true;
    window->resultLists().lists[1].tag = "Ver";
    // The rows were changed behind the window's back, so it is told about them, and an empty
    // command runs before the column is checked.
    window->rowsChanged(1);
    window->runCommand([] {});
    EXPECT_FALSE(list->isColumnHidden(5)) << "a list with versions shows them";
}

// ---- Preview and marks -------------------------------------------------------

class WindowResults : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Picture and error picture differ in size, 8 x 6 against 3 x 5, so the size alone tells a
        // test which one the preview shows.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(Q(tree.folder("pics/a") + "photo.BMP"), "BMP"));
        ASSERT_TRUE(picture.save(Q(tree.folder("pics/b") + "photo.BMP"), "BMP"));
        tree.file("pics/a/broken.jpg", "not a picture at all");
        tree.file("pics/b/broken.jpg", "not a picture at all");
        tree.file("pics/a/README", "plain words\n");
        tree.file("pics/b/README", "plain words\n");
        QImage error(3, 5, QImage::Format_RGB32);
        error.fill(Qt::red);
        // The preview takes this file from the program folder when a picture cannot be read;
        // broken.jpg is the file that needs it.
        ASSERT_TRUE(error.save(programDir.filePath(QStringLiteral("err_read.bmp")), "BMP"));
        open();
        window->resize(1000, 700);
        window->show();
        searchIn({"pics"});
        runSearch();
        window->controls().listTabs->setCurrentIndex(1);
        // The boxes of the search are dropped, so that a test counts just the messages it causes
        // itself.
        messages.shown.clear();
    }

    // Clicks the row as the user does.
    void click(int row)
    {
        // The click goes to the folder column, because column 0 carries the check box and a click
        // there could change a mark.
        const QRect cell = view(1)->visualRect(model(1)->index(row, 1));
        QTest::mouseClick(view(1)->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(WindowResults, RowClickPreviewsPictureErrorPictureOrNothing)
{
    // Three pairs of equal files give six rows.
    ASSERT_EQ(model(1)->rowCount(), 6);
    PreviewPane &pane = *window->controls().preview;
    click(rowNamed(1, "photo.BMP"));
    EXPECT_EQ(pane.picture().size(), QSize(8, 6));
    const QSize shown = pane.pictureLabel->pixmap().size();
    // The label holds a scaled picture. Width x 6 and height x 8 are equal when the ratio 8 : 6 is
    // kept; the tolerance of 0.02 allows for rounding to whole pixels.
    EXPECT_NEAR(shown.width() * 6.0 / (shown.height() * 8.0), 1.0, 0.02) << "aspect ratio kept";
    EXPECT_EQ(pane.nameText->toPlainText(), QStringLiteral("photo.BMP"));
    EXPECT_TRUE(pane.nameText->toolTip().endsWith(QStringLiteral("/photo.BMP")));
    click(rowNamed(1, "broken.jpg"));
    EXPECT_EQ(pane.picture().size(), QSize(3, 5));
    click(rowNamed(1, "README"));
    EXPECT_TRUE(pane.pictureLabel->pixmap().isNull());
    EXPECT_EQ(pane.nameText->toPlainText(), QString());
    EXPECT_EQ(pane.player(), nullptr); // plain text without extension is no media
}

TEST_F(WindowResults, AnotherListEmptiesThePreview)
{
    PreviewPane &pane = *window->controls().preview;
    click(rowNamed(1, "photo.BMP"));
    ASSERT_FALSE(pane.shownPath().empty());
    // The same files stand in the Same Name list too, but none is selected there, so the preview
    // must not keep the old one.
    window->controls().listTabs->setCurrentIndex(2);
    EXPECT_TRUE(pane.shownPath().empty());
    EXPECT_TRUE(pane.pictureLabel->pixmap().isNull());
    EXPECT_EQ(pane.nameText->toPlainText(), QString());
}

TEST_F(WindowResults, TickedRowsShowInTheStatusLine)
{
    const int photo = rowNamed(1, "photo.BMP");
    const int readme = rowNamed(1, "README");
    model(1)->setData(model(1)->index(photo, 0), Qt::Checked, Qt::CheckStateRole);
    model(1)->setData(model(1)->index(readme, 0), Qt::Checked, Qt::CheckStateRole);
    // Selects README without touching its tick. The line then has to count two marked files and
    // one selected file separately.
    click(readme);
    // The size is read from disk because the image writer decides how large the file gets. README
    // adds the 12 bytes of "plain words" and its line end.
    const qint64 photoSize
        = static_cast<qint64>(std::filesystem::file_size(tree.path("pics/a/photo.BMP")));
    ASSERT_TRUE(window->controls().markStatus->updateTimer->isActive());
    // The timer fires once and is then inactive, so the wait ends when the line has been written;
    // 5000 ms is just the upper limit.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !window->controls().markStatus->updateTimer->isActive(); }, 5000));
    EXPECT_EQ(window->controls().statusLabel->text(),
              Q("2 files (" + results::SizeText(photoSize + 12)
                + ") marked, 1 files (12 Bytes) "
                  "selected, out of 6 files."));
}

// ---- Single-file commands -------------------------------------------------------

TEST_F(WindowResults, DoubleClickOpensTheFile)
{
    const int row = rowNamed(1, "README");
    const QRect cell = view(1)->visualRect(model(1)->index(row, 1));
    // A user's double click: the first click, then the second as a double click.
    QTest::mouseClick(view(1)->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view(1)->viewport(), Qt::LeftButton, {}, cell.center());
    // One start for the whole gesture: the first click of the pair selects the row and must not
    // open the file by itself.
    ASSERT_EQ(launcher.urls.size(), 1U);
    EXPECT_TRUE(launcher.urls[0].toLocalFile().endsWith(QStringLiteral("/README")));
}

TEST_F(WindowResults, FileCommandsWithoutASelectionAskForOne)
{
    view(1)->clearSelection();
    for (QAction *item : {window->controls().openFileItem, window->controls().openEditorItem,
                          window->controls().openFolderItem, window->controls().propertiesItem,
                          window->controls().renameItem}) {
        // Each command asks with its own box and uses up one answer. The record keeps growing
        // through the loop, so the latest message is read with back().
        messages.answers = {MsgOK};
        item->trigger();
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().text, QStringLiteral("Please select a file."));
        EXPECT_EQ(messages.shown.back().title, QStringLiteral("Select file"));
    }
    EXPECT_TRUE(launcher.urls.empty());
    EXPECT_TRUE(launcher.starts.empty());
}

TEST_F(WindowResults, OpenEditorAndFolderGoToTheDesktop)
{
    const int row = rowNamed(1, "README");
    selectRow(1, row);
    const std::string path = model(1)->rowAt(model(1)->index(row, 0))->path();
    window->settings().defaultEditor = QStringLiteral("/usr/bin/some-editor");
    window->controls().openEditorItem->trigger();
    window->controls().openFolderItem->trigger();
    ASSERT_EQ(launcher.starts.size(), 1U);
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("/usr/bin/some-editor"));
    EXPECT_EQ(launcher.starts[0].arguments, QStringList{Q(path)});
    ASSERT_EQ(launcher.urls.size(), 1U);
    // The folder is the path cut after its last slash, so the slash stays on it.
    EXPECT_EQ(launcher.urls[0].toLocalFile(), Q(path.substr(0, path.rfind('/') + 1)));
}

// `answer` is what the user types into the rename box; `renamed` says whether the file must then
// carry that name or the refusal must appear.
struct RenameCase
{
    const char *what;
    const char *answer;
    bool renamed;
};

void PrintTo(const RenameCase &c, std::ostream *os)
{
    *os << c.what;
}

class WindowRename : public WindowResults, public ::testing::WithParamInterface<RenameCase>
{
};

TEST_P(WindowRename, RenamesOnlyToAFreePlainName)
{
    const int row = rowNamed(1, "README");
    selectRow(1, row);
    const std::string folder = model(1)->rowAt(model(1)->index(row, 0))->folder;
    // taken.txt is made after the search, so it is on disk but in no list. The refusal for that
    // name must come from the file system, not from the rows.
    std::filesystem::copy_file(folder + "README", folder + "taken.txt");
    const std::string answer = GetParam().answer;
    messages.inputAnswers = {Q(answer)};
    // A rename that works shows no box, so an answer is scripted for the refusals alone.
    if (!GetParam().renamed)
        messages.answers = {MsgOK};
    window->controls().renameItem->trigger();
    ASSERT_EQ(messages.inputsShown.size(), 1U);
    EXPECT_EQ(messages.inputsShown[0].title, QStringLiteral("Rename"));
    EXPECT_EQ(messages.inputsShown[0].defaultText, QStringLiteral("README"));
    // The row is looked up at the same index again: a rename changes the name in place and does
    // not move or drop the row.
    const results::ResultRow &after = *model(1)->rowAt(model(1)->index(row, 0));
    if (GetParam().renamed) {
        EXPECT_EQ(after.name, answer);
        EXPECT_TRUE(std::filesystem::exists(folder + answer));
        EXPECT_FALSE(std::filesystem::exists(folder + "README"));
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(model(1)->data(model(1)->index(row, 0), Qt::DisplayRole).toString(), Q(answer));
        return;
    }
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("File can't be renamed."));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Can't rename"));
    EXPECT_EQ(after.name, "README");
    EXPECT_TRUE(std::filesystem::exists(folder + "README"));
}

TEST_F(WindowResults, F2OnTheListRenamesTheSelectedFile)
{
    const int row = rowNamed(1, "README");
    selectRow(1, row);
    const std::string folder = model(1)->rowAt(model(1)->index(row, 0))->folder;
    // Qt sends key events to the focused widget of the active window, so F2 would not arrive
    // without this and the focus below.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    view(1)->setFocus();
    messages.inputAnswers = {QStringLiteral("README.md")};
    QTest::keyClick(view(1), Qt::Key_F2);
    ASSERT_EQ(messages.inputsShown.size(), 1U);
    EXPECT_EQ(messages.inputsShown[0].title, QStringLiteral("Rename"));
    EXPECT_TRUE(std::filesystem::exists(folder + "README.md"));
    EXPECT_EQ(window->controls().renameItem->shortcut().toString(), QStringLiteral("Ctrl+R"))
        << "the menu still shows Ctrl+R";
}

// A name in Latin-1, not UTF-8: F2 and text typed before the extension.
TEST_F(MainWindowTest, F2OnALatin1NameKeepsItsByte)
{
    // A lone byte E9 is not valid UTF-8. The space behind it also ends the hex escape in the
    // literal; a hex digit there would be read as part of the escape.
    tree.file("menus/a/caf\xe9 menu.txt", "soup of the day\n");
    tree.file("menus/b/caf\xe9 menu.txt", "soup of the day\n");
    open();
    window->show();
    searchIn({"menus"});
    runSearch();
    window->controls().listTabs->setCurrentIndex(1);
    const int row = rowNamed(1, "caf\xe9 menu.txt");
    ASSERT_GE(row, 0);
    selectRow(1, row);
    const std::string folder = model(1)->rowAt(model(1)->index(row, 0))->folder;
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    view(1)->setFocus();
    messages.shown.clear();
    // The box can show the byte only as U+FFFD, so the typed name contains that character too. The
    // rename has to turn it back into E9; encoding the text as it stands would write EF BF BD into
    // the file name.
    messages.inputAnswers = {QStringLiteral("caf\uFFFD menu v2.txt")};
    QTest::keyClick(view(1), Qt::Key_F2);
    ASSERT_EQ(messages.inputsShown.size(), 1U);
    EXPECT_EQ(messages.inputsShown[0].defaultText, QStringLiteral("caf\uFFFD menu.txt"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(folder + "caf\xe9 menu v2.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "caf\xe9 menu.txt"));
    EXPECT_EQ(model(1)->rowAt(model(1)->index(row, 0))->name, "caf\xe9 menu v2.txt");
}

// One name is free. The others are refused for different reasons: the file exists, the name would
// lead into another folder, and ".." is the parent folder and not a name.
INSTANTIATE_TEST_SUITE_P(Names, WindowRename,
                         ::testing::Values(RenameCase{"FreeName", "README.md", true},
                                           RenameCase{"TakenName", "taken.txt", false},
                                           RenameCase{"NameWithASlash", "sub/README", false},
                                           RenameCase{"ParentFolder", "..", false}));

TEST_F(WindowResults, ShowFileVersionsFillsTheColumnOfTheVisibleList)
{
    window->controls().showVersionsItem->trigger();
    const results::ResultList &list = model(1)->list();
    EXPECT_EQ(list.tag, "Ver");
    for (const results::ResultRow &row : list.rows) {
        // hasVersion says that the version was looked up, not that one was found: these files
        // carry none, so the text stays empty.
        EXPECT_TRUE(row.hasVersion) << row.name;
        EXPECT_EQ(row.version, "");
    }
    EXPECT_EQ(window->controls().statusLabel->text(), QStringLiteral("Tessary is ready."));
    EXPECT_FALSE(window->controls().progressTimer->isActive());
    // The command works on the list in front; the Zero Size list must stay without the tag.
    EXPECT_EQ(model(0)->list().tag, "");
}

} // namespace
} // namespace tessary::window
