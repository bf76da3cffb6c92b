// SPDX-License-Identifier: MIT
// Search sessions and the export in the main window: a search saved and
// loaded again, a scanner's session opened as the program's argument, the
// question before quitting, the menu states around a load, the export of the
// visible list, and the tips and help naming only commands that are shown.
#include "session/session_file.h"
#include "tests/support/recording_host.h"
#include "tests/support/utc_time_zone.h"
#include "tests/window/main_window_fixture.h"
#include "window/path_list_panel.h"
#include "window/session_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace tessary::window {
namespace {

using desktop::MsgCancel;
using desktop::MsgNo;
using desktop::MsgOK;
using desktop::MsgYes;
using testing::contentOf;

// The tests on closing, on the end of the desktop session and on a failed save compare the message
// text with this string word for word.
const QString kQuitQuestion = QStringLiteral("Save the search session before quitting?");

// What the window shows of a search: the path list, the search types and
// options, every list's rows (by their bytes, with their cells and marks)
// and the tab captions.
struct ShownSearch
{
    // One Describe text for each path entry, in list order, so two lists with the same entries in
    // another order are unequal.
    std::vector<std::string> entries;
    // One flag per row of the search type list, in row order, not one per type that is on.
    std::vector<bool> types;
    bool tolerant = false;
    bool hidden = false;
    bool protect = false;
    // The outer index is the list number and the inner one the row as shown, so a different sort
    // order makes two searches unequal as well.
    std::vector<std::vector<std::string>> lists;
    QStringList captions;

    // Compares member by member, so a field added above is compared without further work. PrintTo
    // below has to be extended by hand, or a failure caused by the new field shows two equal
    // texts.
    bool operator==(const ShownSearch &) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ShownSearch. Without it a failed comparison would dump raw bytes instead of the rows that
// differ.
void PrintTo(const ShownSearch &shown, std::ostream *os)
{
    for (const std::string &entry : shown.entries)
        *os << "\n  entry " << entry;
    *os << "\n  types";
    for (const bool type : shown.types)
        *os << ' ' << type;
    *os << "\n  options " << shown.tolerant << shown.hidden << shown.protect;
    for (std::size_t list = 0; list < shown.lists.size(); ++list)
        for (const std::string &row : shown.lists[list])
            *os << "\n  list " << list << ": " << row;
    *os << "\n  " << shown.captions.join(QStringLiteral(", ")).toStdString();
}

std::string Describe(const engine::PathEntry &entry)
{
    std::string text = entry.text + (entry.isExclusion() ? " (excluded)" : "");
    for (const std::string &cell : entry.subItems)
        text += "|" + cell;
    return text;
}

// Name and folder are columns 0 and 1, so the loop adds the remaining cells 2 to 5. The text ends
// in "|marked" or a bare "|", which makes a lost mark show up as a different row.
std::string Describe(const results::ResultRow &row)
{
    std::string text = row.name + "|" + row.folder;
    for (int k = 2; k <= 5; ++k)
        text += "|" + row.cell(k);
    return text + (row.marked ? "|marked" : "|");
}

// Files of every kind the lists hold (a portion too), two of them with names that are not
// UTF-8, one folder that is excluded and one that is only searched in.
class WindowSession : public MainWindowTest
{
public:
    // The files are written before the window opens, and the window is shown because later tests
    // check its visibility, height and keyboard focus. A derived fixture has to call this set-up
    // first, as WindowExport does.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Equal contents make the duplicates: this text is 18 bytes and the menu text 16, the
        // sizes the export test expects. With docs/old excluded, list 1 gets three report.txt rows
        // and two of the other name, five in all.
        tree.file("docs/a/report.txt", "quarterly numbers\n");
        tree.file("docs/b/report.txt", "quarterly numbers\n");
        // A lone E9 byte followed by a dot is not valid UTF-8, so any detour through a Unicode
        // string would change the name. The hex escape ends at the dot because that is no hex
        // digit.
        tree.file("docs/a/caf\xe9.txt", "menu of the day\n");
        tree.file("docs/b/caf\xe9.txt", "menu of the day\n");
        tree.file("docs/a/empty.dat", "");
        tree.file("docs/b/unique.txt", "only here\n");
        // film.part holds the first 30000 bytes of the 40000-byte film.mkv. The pair is equal in
        // part but not in whole, which gives the portions search something to find.
        const std::string film(30000, 'f');
        tree.file("docs/a/film.part", film);
        tree.file("docs/b/film.mkv", film + std::string(10000, 'g'));
        tree.file("docs/old/report.txt", "quarterly numbers\n");
        tree.file("backup/report.txt", "quarterly numbers\n");
        open();
        window->show();
    }

    // The path list of these tests: docs as a search target, backup as a
    // search area with a size limit, docs/old excluded.
    void setSearch()
    {
        // The limit is set as text and has to let the 18 bytes of backup/report.txt through,
        // because the export test counts that file among its five rows.
        engine::IncludedEntryCriteria area;
        area.maxSize = "100";
        area.searchTarget = false;
        // Replaces the whole path list rather than adding to it. The folders get their closing
        // slash here, since tree.path is given the bare names.
        window->controls().pathFrame->setEntries(
            {engine::MakeIncludedEntry(tree.path("docs") + "/", {}),
             engine::MakeIncludedEntry(tree.path("backup") + "/", area),
             engine::MakeExcludedEntry(tree.path("docs/old") + "/")});
        // Row 3 is the portions search, whose finds land in list 3. The first test asserts that
        // this list has rows, so it depends on this check mark.
        window->controls().searchTypeList->item(3)->setCheckState(Qt::Checked);
        window->controls().hiddenBox->setChecked(true);
    }

    // Marks the first row of list 1 and the last one of list 2 as a user
    // does, by their check boxes.
    void markRows()
    {
        // Goes through the model with the check state role, so the mark takes the same way as a
        // click on the box. Setting row.marked directly would leave out whatever the model does on
        // a change.
        model(1)->setData(model(1)->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        // A search has to have run before: with list 2 empty this would be -1, which gives no
        // valid index, and nothing would be marked there.
        const int last = model(2)->rowCount() - 1;
        model(2)->setData(model(2)->index(last, 0), Qt::Checked, Qt::CheckStateRole);
    }

    // Takes the search from the controls and result lists by value, so the copy can still be
    // compared after the window is gone. On the way it checks that the widgets agree with the data
    // behind them, so a call is a test of its own.
    [[nodiscard]] ShownSearch shown() const
    {
        ShownSearch search;
        for (const engine::PathEntry &entry : window->controls().pathFrame->entries())
            search.entries.push_back(Describe(entry));
        // The visible tree has to have as many items as entries() returns. EXPECT is used since
        // GoogleTest's ASSERT macros return without a value and do not compile in a function that
        // returns one.
        EXPECT_EQ(window->controls().pathFrame->pathList->topLevelItemCount(),
                  static_cast<int>(search.entries.size()));
        for (int i = 0; i < window->controls().searchTypeList->count(); ++i)
            search.types.push_back(window->controls().searchTypeList->item(i)->checkState()
                                   == Qt::Checked);
        search.tolerant = window->controls().fuzzyBox->isChecked();
        search.hidden = window->controls().hiddenBox->isChecked();
        search.protect = window->controls().protectSystemFoldersBox->isChecked();
        for (int list = 0; list < results::kListCount; ++list) {
            const results::ResultList &rows
                = window->resultLists().lists[static_cast<std::size_t>(list)];
            EXPECT_EQ(model(list)->rowCount(), static_cast<int>(rows.rows.size()))
                << "list " << list << " shows its rows";
            std::vector<std::string> described;
            for (int r = 0; r < model(list)->rowCount(); ++r) {
                const results::ResultRow &row = rows.rows[static_cast<std::size_t>(r)];
                // The box comes from the model and the flag from the data. Comparing both catches
                // a list that was loaded with its marks but still shows the boxes unchecked.
                EXPECT_EQ(model(list)->data(model(list)->index(r, 0), Qt::CheckStateRole),
                          row.marked ? Qt::Checked : Qt::Unchecked);
                described.push_back(Describe(row));
            }
            search.lists.push_back(described);
            search.captions << window->controls().listTabs->tabText(list);
        }
        return search;
    }

    // Together with marksOfAllLists this gives the two numbers in the status text after a load.
    // Both count over all lists, not just the visible one.
    [[nodiscard]] std::size_t rowsOfAllLists() const
    {
        std::size_t rows = 0;
        for (const results::ResultList &list : window->resultLists().lists)
            rows += list.rows.size();
        return rows;
    }
    [[nodiscard]] std::size_t marksOfAllLists() const
    {
        std::size_t marked = 0;
        for (const results::ResultList &list : window->resultLists().lists)
            for (const results::ResultRow &row : list.rows)
                marked += row.marked ? 1 : 0;
        return marked;
    }

    // Save As with the results included.
    void saveAs(const std::string &file)
    {
        // Both answers have to be queued before the trigger, which runs the dialogs before it
        // returns. The file name replaces leftover file answers, but MsgYes is added behind
        // message answers still waiting, so a test with leftovers would give the wrong answer to
        // the question about the results.
        dialogs.fileAnswers = {Q(file)};
        messages.answers.push_back(MsgYes);
        window->controls().saveSessionAsItem->trigger();
    }

    // Load through the menu and its open dialog.
    void load(const std::string &file)
    {
        // Queues no message answer. A test whose load fails, or is asked about unsaved marks
        // first, has to set messages.answers beforehand.
        dialogs.fileAnswers = {Q(file)};
        window->controls().loadSessionItem->trigger();
    }
};

// ---- Saved and loaded again
// ----------------------------------------------------------------------

TEST_F(WindowSession, SavedSearchLoadsAgainWithItsPathListOptionsListsAndMarks)
{
    setSearch();
    runSearch();
    markRows();
    ASSERT_FALSE(window->resultLists().lists[1].rows.empty());
    ASSERT_FALSE(window->resultLists().lists[3].rows.empty()) << "portions searched";
    // Taken before the save, so the comparison after the load is with what the user saw and not
    // with anything the save might have changed.
    const ShownSearch saved = shown();
    const std::string file = tree.path("work.Tessary");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessary - No Duplicate Files"));
    saveAs(file);
    EXPECT_EQ(window->sessionCommands().sessionFile, file);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("work.Tessary - Tessary - No Duplicate Files"));
    EXPECT_EQ(window->controls().statusLabel->text(),
              QStringLiteral("Search session - ") + Q(file) + QStringLiteral(" is saved."));
    // Kept for the second save further down, which has to write the same bytes again after a full
    // round through file and window.
    const std::optional<std::string> bytes = contentOf(file);
    ASSERT_TRUE(bytes.has_value());
    // As UTF-8 the accented letter would be the two bytes C3 A9, so finding the single E9 shows
    // that the name was not converted on its way to the file.
    EXPECT_NE(bytes->find("caf\xe9.txt|-"), std::string::npos) << "names kept as their bytes";

    // A new start of the program.
    window.reset();
    // Messages of the first window are dropped, so the check for no messages after the load covers
    // the new window alone.
    messages.shown.clear();
    open();
    window->show();
    // A new window has to differ from the saved search, or the equality after the load would hold
    // even if nothing was loaded.
    EXPECT_NE(shown(), saved);
    load(file);
    EXPECT_EQ(shown(), saved);
    // The text behind << is evaluated on failure alone, when there is a message, so front() is not
    // called on an empty list.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();
    EXPECT_EQ(window->sessionCommands().sessionFile, file);
    EXPECT_TRUE(window->sessionCommands().includeResults);
    EXPECT_EQ(window->controls().statusLabel->text(),
              QStringLiteral("Loaded work.Tessary: %1 rows, %2 marked.")
                  .arg(rowsOfAllLists())
                  .arg(marksOfAllLists()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("work.Tessary - Tessary - No Duplicate Files"));
    EXPECT_TRUE(view(window->visibleListIndex())->isVisible()) << "shown again after the load";
    EXPECT_GT(window->height(), window->compactHeight()) << "the result area shows";

    // Saved again without a question: the same bytes.
    window->controls().saveSessionItem->trigger();
    // No answers were queued for this save. Equal bytes mean that nothing was lost, reordered or
    // rewritten between loading and saving.
    EXPECT_EQ(contentOf(file), bytes);

    // New Search leaves no session file, so Save asks for a name again.
    window->controls().newSearchButton->click();
    EXPECT_EQ(window->sessionCommands().sessionFile, "");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessary - No Duplicate Files"));
    // A null name stands for a cancelled file dialog.
    dialogs.fileAnswers = {QString()};
    window->controls().saveSessionItem->trigger();
    // One dialog for Save As, one for Load and this one. The plain Save after the load is not
    // among them because it had a session file.
    EXPECT_EQ(dialogs.fileRequests.size(), 3U);
    EXPECT_FALSE(dialogs.fileRequests.back().openMode);
}

TEST_F(WindowSession, LoadingReplacesTheSearchShownAndFailuresLeaveTheWindowUsable)
{
    setSearch();
    runSearch();
    const std::string file = tree.path("first.Tessary");
    saveAs(file);
    // No rows are marked in this test, so the load below goes ahead without the question about
    // unsaved marks.
    const ShownSearch first = shown();
    // The tab, a search type, an option and the path list are all moved away from the saved state.
    // The load therefore has to replace them; merging or skipping one of the settings would show
    // in the comparison.
    window->controls().listTabs->setCurrentIndex(2);
    window->controls().searchTypeList->item(0)->setCheckState(Qt::Unchecked);
    window->controls().fuzzyBox->setChecked(true);
    window->controls().pathFrame->setEntries({engine::MakeExcludedEntry("/nowhere/")});
    load(file);
    EXPECT_EQ(shown(), first);

    // The file stops after three lines, the last of them neither True nor False, so the load fails
    // part of the way in, after the file has been opened.
    const std::string damaged = tree.file("damaged.Tessary", "3.0.0\r\nTrue\r\nmaybe\r\n");
    messages.shown.clear();
    messages.answers = {MsgOK};
    load(damaged);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Failed"));
    // The name of the earlier session is dropped as well. If it stayed, a plain Save would write
    // the emptied search over first.Tessary without asking for a name.
    EXPECT_EQ(window->sessionCommands().sessionFile, "");
    // A failed load does not bring the previous search back: the path list stays empty.
    EXPECT_TRUE(window->controls().pathFrame->entries().empty());
    // The session and search commands are switched off while a load runs, so the failure path has
    // to switch them on again as success does.
    for (QAction *item : {window->controls().loadSessionItem, window->controls().saveSessionItem,
                          window->controls().saveSessionAsItem, window->controls().searchItem,
                          window->controls().newSearchItem})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(window->controls().sessionMenu->isEnabled());
    EXPECT_TRUE(window->controls().resultFilesMenu->isEnabled());
    EXPECT_TRUE(window->controls().searchButton->isEnabled());
    EXPECT_FALSE(window->isBusy());
}

// ---- A scan on a server, reviewed in the window ------------------------------------------------

TEST_F(WindowSession, ScannerSessionGivenAsTheArgumentShowsWhatTheWindowWouldFind)
{
    const std::string file = tree.path("scan.Tessary");
    // The scanner runs as a process of its own, and its binary comes from a macro that has to be a
    // string literal for QStringLiteral to accept it.
    QProcess scan;
    scan.start(QStringLiteral(TESSARY_SCAN_BINARY),
               {QStringLiteral("--session"), Q(file), QStringLiteral("--quiet"),
                QStringLiteral("--search"), QStringLiteral("zero,dup,name,portions"),
                QStringLiteral("--hidden"), QStringLiteral("--exclude"), Q(tree.path("docs/old")),
                QStringLiteral("--area"), Q(tree.path("backup")), Q(tree.path("docs"))});
    // Waits up to 60 seconds and stops the test on a timeout or a failed start, since the steps
    // after it need the session file.
    ASSERT_TRUE(scan.waitForFinished(60000));
    ASSERT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();
    EXPECT_TRUE(scan.readAllStandardOutput().isEmpty());

    // Built as main receives it: argc counts the program name and the file but not the closing
    // null pointer. The pointer is taken from file, which outlives the call.
    const char *argv[] = {"tessary", file.c_str(), nullptr};
    window->loadSessionArgument(2, argv);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(window->sessionCommands().sessionFile, file);
    const ShownSearch loaded = shown();
    // The order is target, area, exclusion, although the command line names them the other way
    // round. The last cell tells target from area, Yes for docs and No for backup.
    EXPECT_EQ(loaded.entries,
              (std::vector<std::string>{tree.path("docs") + "/*.*|Yes||||Yes",
                                        tree.path("backup") + "/*.*|Yes||||No",
                                        tree.path("docs/old") + "/ (excluded)|Yes"}));
    EXPECT_EQ(loaded.types, (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(loaded.tolerant);
    EXPECT_TRUE(loaded.hidden);
    // No scanner option above names this setting, yet it comes out switched on.
    EXPECT_TRUE(loaded.protect);
    // Two copies of each of two files in docs make four and backup/report.txt makes five. The copy
    // in docs/old would be the sixth, but that folder is excluded.
    ASSERT_EQ(loaded.lists[1].size(), 5U) << "two pairs in docs, one copy in backup";

    // The same search in the window finds the same lists.
    runSearch();
    // The search ran with the path list and options that came from the file, so equality means
    // that scanner and window agree on rows, cells, marks and tab captions.
    EXPECT_EQ(shown(), loaded);
}

TEST_F(WindowSession, ArgumentOtherThanOneFileOpensNothing)
{
    const char *none[] = {"tessary", nullptr};
    // The count includes the program name, so 1 means no file and 3 means two files. In both cases
    // the window stays as it is and shows no message.
    window->loadSessionArgument(1, none);
    const char *two[] = {"tessary", "a.Tessary", "b.Tessary", nullptr};
    window->loadSessionArgument(3, two);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(window->sessionCommands().sessionFile, "");

    // A missing file is told as the Load command tells it.
    const std::string missing = tree.path("missing.Tessary");
    const char *one[] = {"tessary", missing.c_str(), nullptr};
    messages.answers = {MsgOK};
    window->loadSessionArgument(2, one);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Loading search session failed. \r\nError : #2 No such file or "
                             "directory"));
}

// ---- The question before quitting --------------------------------------------------------------

struct QuitCase
{
    // Serves twice: as the printed value of the parameter and, through CaseName, as the last part
    // of the test's name, so it has to be unique in the table.
    const char *name;
    bool marked;                 // the lists hold marks
    bool saved;                  // ... saved in the session file before
    std::vector<int> answers;    // to the question
    // The file's path is known only once the test runs, so any non-empty text here stands for it
    // and the test puts in the real path.
    std::vector<QString> picked; // answers of the file dialog ("" cancels)
    bool closes;                 // the window closes
    bool writesFile;             // a session file with the marks is written then
};

void PrintTo(const QuitCase &c, std::ostream *os)
{
    *os << c.name;
}

// WindowSession already derives from the GoogleTest base class, so the parameter comes from
// WithParamInterface. TestWithParam would bring in that base a second time.
class QuitQuestion : public WindowSession, public ::testing::WithParamInterface<QuitCase>
{
};

TEST_P(QuitQuestion, SavesStaysOrQuitsAsAnswered)
{
    const QuitCase &c = GetParam();
    setSearch();
    runSearch();
    const std::string file = tree.path("s.Tessary");
    // The rows are marked before the save, so in the saved case the file already holds the marks
    // and there is nothing left to ask about.
    if (c.marked)
        markRows();
    if (c.saved)
        saveAs(file);
    // Cleared after the save and its question, so the count below covers the messages of the close
    // alone.
    messages.shown.clear();
    messages.answers.insert(messages.answers.end(), c.answers.begin(), c.answers.end());
    for (const QString &name : c.picked)
        dialogs.fileAnswers.push_back(name.isEmpty() ? name : Q(file));
    const QString widthKey = kOptionsSection + QStringLiteral("/WindowWidth");
    // The key is taken out first, so finding it afterwards proves that this close wrote the
    // settings and not an earlier step.
    store->remove(widthKey);

    EXPECT_EQ(window->close(), c.closes);
    EXPECT_EQ(window->isVisible(), !c.closes);
    EXPECT_EQ(store->contains(widthKey), c.closes) << "settings are saved only when it closes";
    // Marks that are not in a file are what brings up the question. Results without marks are
    // given up unasked, as the case without marks shows.
    const bool asked = c.marked && !c.saved;
    // One message is right even for Yes without a session file: the name is asked for in the file
    // dialog, and no second question comes about including the results.
    ASSERT_EQ(messages.shown.size(), asked ? 1U : 0U);
    if (asked) {
        EXPECT_EQ(messages.shown[0].text, kQuitQuestion);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Quit"));
        EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Question);
        EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::YesNoCancel);
    }
    if (c.writesFile) {
        // The file is read into objects apart from the window, so the digest comparison tests what
        // was written and not what the window still holds.
        session::SessionContent content;
        results::ResultLists lists;
        testing::RecordingHost host;
        ASSERT_EQ(session::LoadSession(file, content, lists, host).status,
                  session::LoadStatus::Loaded);
        EXPECT_TRUE(content.includeResults) << "Yes saves the results with the marks";
        EXPECT_EQ(session::StoredMarksDigest(lists),
                  session::StoredMarksDigest(window->resultLists()));
        EXPECT_EQ(window->sessionCommands().sessionFile, file);
    } else if (!c.saved) {
        // Neither No nor a cancelled dialog may leave a file behind. The saved case is left out
        // because its file was written before the close.
        EXPECT_FALSE(testing::exists(file));
    }
}

// The last two rows differ only in the dialog's answer: with a name the window saves and closes,
// while cancelling the dialog counts as a change of mind, so nothing is written and the window
// stays.
const QuitCase kQuitCases[] = {
    {"no marks", false, false, {}, {}, true, false},
    {"marks saved", true, true, {}, {}, true, false},
    {"no", true, false, {MsgNo}, {}, true, false},
    {"cancel", true, false, {MsgCancel}, {}, false, false},
    {"yes to a new file", true, false, {MsgYes}, {QStringLiteral("file")}, true, true},
    {"yes and the dialog cancelled", true, false, {MsgYes}, {QString()}, false, false},
};

// The case names contain spaces, which GoogleTest does not allow in test names, so they go through
// CaseName.
INSTANTIATE_TEST_SUITE_P(Answers, QuitQuestion, ::testing::ValuesIn(kQuitCases),
                         [](const ::testing::TestParamInfo<QuitCase> &param) {
                             return CaseName(param.param.name);
                         });

// The argument of answerSessionEnd tells whether a question is allowed, and the result whether the
// desktop session may end. Unlike close(), it saves the settings even when the answer is to stay.
TEST_F(WindowSession, TheEndOfTheDesktopSessionAsksTheQuitQuestionWhenItMayAndSaves)
{
    setSearch();
    runSearch();
    markRows();
    messages.shown.clear();
    const QString widthKey = kOptionsSection + QStringLiteral("/WindowWidth");
    store->remove(widthKey);

    // The session manager lets nobody ask: the settings are saved, no question.
    EXPECT_TRUE(window->answerSessionEnd(false));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(store->contains(widthKey));

    // Removed again, so the check after Cancel sees a second write and not the one from the silent
    // call above.
    store->remove(widthKey);
    messages.answers = {MsgCancel};
    EXPECT_FALSE(window->answerSessionEnd(true)) << "Cancel keeps Tessary open";
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, kQuitQuestion);
    EXPECT_TRUE(store->contains(widthKey)) << "the settings are saved all the same";

    messages.answers = {MsgNo};
    EXPECT_TRUE(window->answerSessionEnd(true));
    // The messages were not cleared in between, so this is the question answered with Cancel plus
    // the one answered with No.
    EXPECT_EQ(messages.shown.size(), 2U);

    {
        // The operation is held by this block, which keeps the window busy for the call below and
        // no longer.
        std::optional<Operation> op = window->beginOperation(OperationKind::Search);
        messages.answers = {MsgOK};
        EXPECT_FALSE(window->answerSessionEnd(true)) << "a running search refuses";
        EXPECT_EQ(messages.shown.back().title, QStringLiteral("Quit"));
    }
    // A result of true does not close the window by itself; it is still visible after two such
    // answers.
    EXPECT_TRUE(window->isVisible());
}

// ---- The question before a new search or a load -------------------------------------------------

enum class Replacing { NewSearchButton, SearchButton, Enter, SearchItem, Load };

struct DropCase
{
    const char *name;
    Replacing command;
    // The answer to the question about the marks. Answers for the messages of the command itself
    // are added by the test.
    int answer;
};

void PrintTo(const DropCase &c, std::ostream *os)
{
    *os << c.name;
}

class MarksDropQuestion : public WindowSession, public ::testing::WithParamInterface<DropCase>
{
protected:
    // Starts the command through its own button, key or menu item. A way that skipped the question
    // would not be noticed if the test called a shared function instead.
    void run(Replacing command)
    {
        switch (command) {
        case Replacing::NewSearchButton:
            window->controls().newSearchButton->click();
            break;
        case Replacing::SearchButton:
            window->controls().searchButton->click();
            break;
        case Replacing::Enter:
            // The key is sent to the window while the type list has the focus, so Enter has to
            // work without the search button being focused.
            window->controls().searchTypeList->setFocus();
            QTest::keyClick(window.get(), Qt::Key_Return);
            break;
        case Replacing::SearchItem:
            window->controls().searchItem->trigger();
            break;
        case Replacing::Load:
            window->controls().loadSessionItem->trigger();
            break;
        }
    }
};

// Unsaved marks are offered for saving, as before quitting: Yes saves them
// to the session file, No goes on without, Cancel leaves all as it was.
TEST_P(MarksDropQuestion, AsksBeforeTheMarksGo)
{
    const DropCase &c = GetParam();
    setSearch();
    runSearch();
    const std::string file = tree.path("s.Tessary");
    // Saved first and marked afterwards: the file exists but holds no marks. Yes can then write to
    // it without a file dialog, and the file tells at the end whether that happened.
    saveAs(file);
    markRows();
    const session::MarksDigest marks = session::StoredMarksDigest(window->resultLists());
    // With no marks the digest of the file would match from the start, and the last check could
    // not tell Yes from No.
    ASSERT_GT(marks.count, 0U);
    messages.shown.clear();
    messages.answers.push_back(c.answer);
    const bool goesOn = c.answer != MsgCancel;
    const bool searches = c.command == Replacing::SearchButton || c.command == Replacing::Enter
                          || c.command == Replacing::SearchItem;
    // The search shows messages of its own, "Search completed" among them, and these answers are
    // for them. After Cancel none are queued, because no search may start.
    if (goesOn && searches)
        messages.answers.insert(messages.answers.end(), {MsgOK, MsgOK, MsgOK});
    // The same file is loaded again. After Yes it already contains the marks, after No it is still
    // as it was before they were set.
    if (goesOn && c.command == Replacing::Load)
        dialogs.fileAnswers = {Q(file)};

    run(c.command);

    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown[0].text,
              c.command == Replacing::Load
                  ? QStringLiteral("Save the search session before loading another?")
                  : QStringLiteral("Save the search session before starting a new search?"));
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::YesNoCancel);
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Question);
    if (!goesOn) {
        EXPECT_EQ(messages.shown.size(), 1U) << "nothing else happens";
        EXPECT_EQ(session::StoredMarksDigest(window->resultLists()), marks);
        EXPECT_EQ(window->sessionCommands().sessionFile, file);
    } else if (searches) {
        EXPECT_TRUE(shownTitles().contains(QStringLiteral("Search completed")));
    } else if (c.command == Replacing::Load) {
        EXPECT_TRUE(dialogs.fileAnswers.empty()) << "the open dialog came";
    } else {
        EXPECT_TRUE(window->resultLists().lists[1].rows.empty());
    }
    session::SessionContent content;
    results::ResultLists saved;
    testing::RecordingHost host;
    ASSERT_EQ(session::LoadSession(file, content, saved, host).status, session::LoadStatus::Loaded);
    // Expects equality exactly when the answer was Yes. For No and Cancel the file still has the
    // state of saveAs, without marks, so its digest has to differ.
    EXPECT_EQ(session::StoredMarksDigest(saved) == marks, c.answer == MsgYes)
        << "only Yes writes the marks";
}

// The new search button, the search button and Load are run with all three answers. Enter and the
// menu item get two each, Cancel among them both times.
const DropCase kDropCases[] = {
    {"new search no", Replacing::NewSearchButton, MsgNo},
    {"new search cancel", Replacing::NewSearchButton, MsgCancel},
    {"new search yes", Replacing::NewSearchButton, MsgYes},
    {"search no", Replacing::SearchButton, MsgNo},
    {"search cancel", Replacing::SearchButton, MsgCancel},
    {"search yes", Replacing::SearchButton, MsgYes},
    {"enter cancel", Replacing::Enter, MsgCancel},
    {"enter no", Replacing::Enter, MsgNo},
    {"search item cancel", Replacing::SearchItem, MsgCancel},
    {"search item yes", Replacing::SearchItem, MsgYes},
    {"load no", Replacing::Load, MsgNo},
    {"load cancel", Replacing::Load, MsgCancel},
    {"load yes", Replacing::Load, MsgYes},
};

INSTANTIATE_TEST_SUITE_P(Answers, MarksDropQuestion, ::testing::ValuesIn(kDropCases),
                         [](const ::testing::TestParamInfo<DropCase> &param) {
                             return CaseName(param.param.name);
                         });

TEST_F(WindowSession, QuitAfterAFailedSaveStays)
{
    setSearch();
    runSearch();
    // The file name is joined on directly, so tree.folder has to return the path with its closing
    // slash.
    const std::string folder = tree.folder("sessions");
    const std::string file = folder + "s.Tessary";
    markRows();
    saveAs(file);
    // The save has just stored the first marks, so another row is marked to make the question come
    // up again. Row 1 exists because list 1 has five rows.
    model(1)->setData(model(1)->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    // Takes the folder away under the session file. Writing then fails with error 2, no such file
    // or directory, while the window still knows the file's name.
    std::filesystem::remove_all(folder);

    messages.shown.clear();
    messages.answers = {MsgYes, MsgOK};
    EXPECT_FALSE(window->close()) << "Yes saves to the session file, which fails";
    ASSERT_EQ(messages.shown.size(), 2U);
    EXPECT_EQ(messages.shown[0].text, kQuitQuestion);
    EXPECT_TRUE(messages.shown[1].text.startsWith(
        QStringLiteral("Saving Search session failed.\r\nError : #2 No such file or directory")));
    // The one request is from saveAs at the start.
    EXPECT_TRUE(dialogs.fileRequests.size() == 1U) << "no dialog: there is a session file";
    EXPECT_TRUE(window->isVisible());

    // Saved to a folder that is there again, the marks are kept and it quits.
    tree.folder("sessions");
    messages.shown.clear();
    messages.answers = {MsgYes};
    // The failed save must not have counted the marks as saved: the question comes once more, and
    // this time Yes writes the file and the window closes.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.shown.size(), 1U);
    EXPECT_TRUE(testing::exists(file));
}

// ---- Menu states --------------------------------------------------------------------------------

TEST_F(WindowSession, WhileALoadRunsNothingElseStartsAndTheListsAreHidden)
{
    setSearch();
    runSearch();
    const std::string file = tree.path("s.Tessary");
    saveAs(file);
    // With an interval of 0 the load gives way to the event loop as often as it can, which lets
    // the timers below run in the middle of it even for a small file.
    window->setYieldInterval(0);

    // The flags start with the opposite of what is expected, so one that is never filled in fails
    // its check instead of passing by accident.
    struct During
    {
        bool seen = false;
        bool sessionMenu = true, fileMenu = true, load = true, save = true, saveAs = true,
             exportCsv = true, search = true, listShown = true;
        int filling = 0;
        QString progress;
        QString quitRefusal;
    } during;
    window->controls().progressTimer->setInterval(
        0); // the ticker shows the progress at every yield
    // Qt calls slots in the order they were connected, so this one reads the label after the slots
    // connected before it have run.
    QStringList ticks;
    QObject::connect(window->controls().progressTimer, &QTimer::timeout, window.get(),
                     [&] { ticks << window->controls().statusLabel->text(); });
    messages.answers = {MsgOK};
    // Queued before the load starts and run at one of its yields, so the values are those in the
    // middle of the load. They are stored here and checked after the load has returned.
    QTimer::singleShot(0, window.get(), [&] {
        during.seen = true;
        during.sessionMenu = window->controls().sessionMenu->isEnabled();
        during.fileMenu = window->controls().resultFilesMenu->isEnabled();
        during.load = window->controls().loadSessionItem->isEnabled();
        during.save = window->controls().saveSessionItem->isEnabled();
        during.saveAs = window->controls().saveSessionAsItem->isEnabled();
        during.exportCsv = window->controls().exportItem->isEnabled();
        during.search = window->controls().searchButton->isEnabled();
        during.listShown = !view(window->visibleListIndex())->isHidden();
        for (int list = 0; list < results::kListCount; ++list)
            during.filling += window->isListFilling(list) ? 1 : 0;
        during.progress = QString::fromStdString(English(window->progress().state.progressText));
        window->controls().loadSessionItem->trigger(); // disabled: no second load
        // Closing in the middle of a load has to be refused with a message, which takes the MsgOK
        // queued above. Its text is fetched at once, while it is still the last message.
        window->close();
        during.quitRefusal = messages.shown.back().text;
    });
    const std::size_t requests = dialogs.fileRequests.size();
    load(file);
    // Stops here if the load never gave way to the event loop, since the values below would then
    // be the starting ones.
    ASSERT_TRUE(during.seen);
    EXPECT_FALSE(during.sessionMenu);
    EXPECT_FALSE(during.fileMenu);
    EXPECT_FALSE(during.load);
    EXPECT_FALSE(during.save);
    EXPECT_FALSE(during.saveAs);
    EXPECT_FALSE(during.exportCsv);
    EXPECT_FALSE(during.search);
    EXPECT_FALSE(during.listShown);
    EXPECT_EQ(during.filling, results::kListCount) << "every list is filled hidden";
    EXPECT_TRUE(during.progress.startsWith(QStringLiteral("Loading search session ")))
        << during.progress.toStdString();
    EXPECT_TRUE(during.progress.contains(QStringLiteral(" of  4  - processing [value] of ")))
        << "the list count as stored";
    EXPECT_EQ(during.quitRefusal,
              QStringLiteral("Please wait until the search session is loaded before quitting."));
    // One dialog more than before, the one from load() itself. The trigger inside the timer would
    // have added a second.
    EXPECT_EQ(dialogs.fileRequests.size(), requests + 1);
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_TRUE(ticks.back().contains(QStringLiteral(" elapsed."))) << ticks.back().toStdString();
    EXPECT_TRUE(window->controls().statusLabel->text().startsWith(QStringLiteral("Loaded ")))
        << "the ticker's text does not stay: "
        << window->controls().statusLabel->text().toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->sessionCommands().sessionFile, file);
}

TEST_F(WindowSession, SessionItemsNeedNoSearchRunningAndExportNeedsRowsInTheVisibleList)
{
    // Updates both menus first and then reads the items in the order load, save, save as, export.
    const auto states = [this] {
        window->updateSessionMenu();
        window->updateResultFilesMenu();
        return std::vector<bool>{window->controls().loadSessionItem->isEnabled(),
                                 window->controls().saveSessionItem->isEnabled(),
                                 window->controls().saveSessionAsItem->isEnabled(),
                                 window->controls().exportItem->isEnabled()};
    };
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, false})) << "nothing found yet";
    setSearch();
    runSearch();
    window->controls().listTabs->setCurrentIndex(1);
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true}));
    window->controls().listTabs->setCurrentIndex(4);
    // Makes sure the premise holds: if the search put rows in list 4, the disabled export below
    // would be the wrong thing to expect.
    ASSERT_TRUE(window->resultLists().lists[4].rows.empty());
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, false}));
    window->controls().exportItem->trigger();
    EXPECT_TRUE(dialogs.fileRequests.empty()) << "an empty list is not exported";
    {
        std::optional<Operation> op = window->beginOperation(OperationKind::Search);
        EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false}));
    }

    // The shortcuts reach the commands from the lists too.
    window->controls().listTabs->setCurrentIndex(1);
    // Qt delivers shortcuts to the active window only, so the test waits for activation before it
    // sends keys.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    view(1)->setFocus();
    // Four cancelled dialogs, one per key. Nothing is loaded or saved, so there is still no
    // session file when Ctrl+S is pressed.
    dialogs.fileAnswers = {QString(), QString(), QString(), QString()};
    for (const Qt::Key key : {Qt::Key_L, Qt::Key_S, Qt::Key_A, Qt::Key_X})
        QTest::keyClick(view(1), key, Qt::ControlModifier);
    // The requests appear in the order of the keys L, S, A, X. No earlier step adds to them, since
    // the export of the empty list opened no dialog.
    ASSERT_EQ(dialogs.fileRequests.size(), 4U);
    EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral("Tessary - load search session"));
    EXPECT_EQ(dialogs.fileRequests[1].title, QStringLiteral("Tessary - Save search session as"))
        << "Save without a session file is Save As";
    EXPECT_EQ(dialogs.fileRequests[2].title, QStringLiteral("Tessary - Save search session as"));
    EXPECT_EQ(dialogs.fileRequests[3].title, QStringLiteral("Tessary - Export search result list"));
}

// ---- Export ------------------------------------------------------------------------------------

class WindowExport : public WindowSession
{
public:
    // Gives the files that lists 0 and 1 export a fixed time. 1000000000 seconds after the start
    // of 1970 is 2001/09/09 01:46:40 in UTC, the date the expected lines contain.
    void SetUp() override
    {
        WindowSession::SetUp();
        for (const char *name : {"docs/a/report.txt", "docs/b/report.txt", "docs/a/caf\xe9.txt",
                                 "docs/b/caf\xe9.txt", "docs/a/empty.dat", "backup/report.txt"})
            tree.touch(name, 1000000000);
    }
    // The dates are expected in UTC. As a member it is constructed before SetUp and lasts for the
    // whole test, so the lines do not depend on the machine's time zone.
    testing::UtcTimeZone utc;

    // Exports the visible list through the menu, answers "Open?" and
    // returns the file's lines.
    std::vector<std::string> exportVisible(const std::string &file, int openAnswer)
    {
        dialogs.fileAnswers = {Q(file)};
        messages.answers.push_back(openAnswer);
        window->controls().exportItem->trigger();
        const std::optional<std::string> text = contentOf(file);
        EXPECT_TRUE(text.has_value());
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Cuts the text at CR LF. For "a\r\nb\r\n" the line starts are 0 and 3, and start then
        // reaches the size 6, which ends the loop. A missing file gives no lines.
        while (text && start < text->size()) {
            const std::size_t end = text->find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
            // Without this break, npos plus 2 would wrap around to 1 and the loop would read the
            // text again from there without end.
            if (end == std::string::npos)
                break;
            lines.push_back(text->substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
};

TEST_F(WindowExport, WritesTheVisibleListInItsOrderWithoutTheHiddenColumn)
{
    setSearch();
    runSearch();
    window->controls().listTabs->setCurrentIndex(1);
    // The call counts columns from 1 and the model's header from 0, so column 4 here is section 3
    // below. The "v" in front of the caption is the sort mark.
    window->sortByColumn(1, 4); // Size (Bytes), descending
    ASSERT_EQ(model(1)->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("v Size (Bytes)"));
    view(1)->setColumnHidden(2, true); // Duplicate #

    const std::string file = tree.path("list.csv");
    const std::vector<std::string> lines = exportVisible(file, MsgYes);
    ASSERT_EQ(lines.size(), 1U + 5U);
    // The hidden column is missing from the heading and from the rows, and the sort mark is not
    // part of the exported caption. This list spells "File version" with a small v, unlike list 0
    // below.
    EXPECT_EQ(lines[0], "Name,In Folder,Size (Bytes),Date Modified,File version,Marked");
    const results::ResultList &list = window->resultLists().lists[1];
    for (std::size_t r = 0; r < list.rows.size(); ++r) {
        const results::ResultRow &row = list.rows[r];
        // The lengths of the two texts written in SetUp, 18 bytes for the reports and 16 for the
        // others.
        const std::string size = row.name == "report.txt" ? "18" : "16";
        // Name and folder are quoted while the numbers, dates and marks are not. The two commas
        // after the date enclose the empty file version.
        EXPECT_EQ(lines[r + 1], "\"" + row.name + "\",\"" + row.folder + "\"," + size
                                    + ",2001/09/09 01:46:40,," + (row.marked ? "True" : "False"))
            << "row " << r;
    }
    EXPECT_EQ(lines[1].substr(0, 12), "\"report.txt\"") << "the largest first";
    EXPECT_EQ(lines[5].substr(0, 10), "\"caf\xe9.txt\"") << "names kept as their bytes";

    const desktop::MessageRequest &question = messages.shown.back();
    EXPECT_EQ(question.text, QStringLiteral("Result list is successfully exported, open it now? "
                                            "\r\n")
                                 + Q(file));
    EXPECT_EQ(question.title, QStringLiteral("Open?"));
    ASSERT_EQ(launcher.urls.size(), 1U);
    EXPECT_EQ(launcher.urls[0].toLocalFile(), Q(file));
    EXPECT_EQ(window->sessionCommands().lastExportFile, file);

    // The zero-size list: its group cell is a blank, exported as nothing.
    window->controls().listTabs->setCurrentIndex(0);
    const std::vector<std::string> zero = exportVisible(tree.path("zero.csv"), MsgNo);
    // The heading and one row: docs/a/empty.dat is the one empty file in the tree.
    ASSERT_EQ(zero.size(), 2U);
    EXPECT_EQ(zero[0], "Name,In Folder,Duplicate #,Size (Bytes),Date Modified,File Version,Marked");
    EXPECT_EQ(zero[1],
              "\"empty.dat\",\"" + tree.path("docs/a") + "/\",,0,2001/09/09 01:46:40,,False");
    EXPECT_EQ(launcher.urls.size(), 1U) << "No opens nothing";
    // The second export's dialog was opened with the name of the first, not with zero.csv, which
    // was chosen in it.
    EXPECT_EQ(dialogs.fileRequests.back().initialName, QStringLiteral("list.csv"))
        << "the last export's name";
}

TEST_F(WindowExport, FailureIsToldAndNothingIsOffered)
{
    setSearch();
    runSearch();
    window->controls().listTabs->setCurrentIndex(1);
    // The folder "gone" is never made, so the file cannot be created and the system reports error
    // 2.
    dialogs.fileAnswers = {Q(tree.path("gone/list.csv"))};
    messages.answers = {MsgOK};
    window->controls().exportItem->trigger();
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text,
              QStringLiteral("Result list export failed. File may already be opened by other "
                             "programs. If so, close it.\r\nError : #2 No such file or directory"));
    EXPECT_EQ(messages.shown.back().title, QStringLiteral("Failed"));
    // The failure message is the last one shown and nothing was opened, so the question whether to
    // open the file does not follow a failed export.
    EXPECT_TRUE(launcher.urls.empty());
}

// ---- What the tips and the help name -----------------------------------------------------------

QString SourceText(const char *relative)
{
    // Starts from the path the compiler put into __FILE__, so the test needs the source tree at
    // the place where it was built.
    const QDir tests = QFileInfo(QString::fromUtf8(__FILE__)).dir();
    QFile file(tests.filePath(QString::fromLatin1(relative)));
    // On failure the function goes on and returns an empty text, in which the callers' searches
    // find nothing, so the test fails there too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
    return QString::fromUtf8(file.readAll());
}

TEST_F(WindowSession, TipsAndHelpNameTheSessionCommandsAsTheyAreShown)
{
    const QString tips = SourceText("../../window/TIPOFDAY.TXT");
    const QString help = SourceText("../../window/help/quickstart.htm");
    for (QAction *item : {window->controls().loadSessionItem, window->controls().saveSessionItem,
                          window->controls().saveSessionAsItem, window->controls().exportItem}) {
        // The ampersand marks the access key in a menu caption and is not seen by the user, so it
        // is taken out before the texts are searched. The copy is needed because remove changes
        // the string in place.
        const QString caption = QString(item->text()).remove(QLatin1Char('&'));
        SCOPED_TRACE(caption.toStdString());
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(help.contains(QStringLiteral("<b>") + caption + QStringLiteral("</b>")))
            << "the help names every command";
        // The caption is escaped because it may contain characters such as dots, which would
        // otherwise match any character.
        const QRegularExpression quoted(QStringLiteral("\"") + QRegularExpression::escape(caption)
                                        + QStringLiteral("\""));
        // Save As has to be named in the help but not in a tip.
        if (item != window->controls().saveSessionAsItem) {
            EXPECT_TRUE(quoted.match(tips).hasMatch()) << "a tip names it";
        }
    }
    EXPECT_TRUE(help.contains(QStringLiteral("<b>Search Session</b>")));
    EXPECT_TRUE(help.contains(QStringLiteral("<code>tessary FILE.Tessary</code>")));
}

} // namespace
} // namespace tessary::window
