// SPDX-License-Identifier: MIT
// The session commands, the export and the question before quitting, with a
// window stand-in: dialogs and boxes are answered by scripts.
#include "tests/results/rows.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_shell.h"
#include "tests/support/temp_tree.h"
#include "tests/support/utc_time_zone.h"
#include "window/session_commands.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::window {
namespace {

using desktop::MsgCancel;
using desktop::MsgNo;
using desktop::MsgOK;
using desktop::MsgYes;
using session::SessionContent;
using testing::contentOf;
using testing::exists;

// Session paths are byte strings, while the dialogs and message boxes work with QString; this
// bridges the two for names in UTF-8.
QString q(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Holds what MainWindow holds, and records the calls of a load.
class WindowStandIn final : public SessionWindow
{
public:
    // Handed out as a copy by searchParameters and replaced as a whole by applySearchParameters,
    // so a test can see whether a load got as far as applying its content.
    SessionContent parameters;
    results::ResultLists lists;
    // List 1 is the one SetUp fills and mark() changes, so the export test writes those rows.
    int visible = 1;
    // Column n has its place at n - 1, as the export test shows when it hides the date.
    results::VisibleColumns columns{true, true, true, true, true, true};
    std::vector<QString> statusTexts;
    // The steps of a load in the order they were called. The tests compare it as a whole, since
    // the order is part of what they check.
    std::vector<std::string> calls;
    // Passed to the work of a load in place of the real window's task host.
    testing::RecordingHost host;

    QWidget *dialogOwner() override { return nullptr; }
    SessionContent searchParameters() const override { return parameters; }
    results::ResultLists &resultLists() override { return lists; }
    int visibleListIndex() const override { return visible; }
    results::VisibleColumns visibleColumns() const override { return columns; }
    void setStatusText(const QString &text) override { statusTexts.push_back(text); }
    // Puts the window into the state of a new search. The old paths and rows really are emptied,
    // so a test can tell content that came from the file from content that was there before.
    void beginSessionLoad() override
    {
        calls.emplace_back("Init, LockResultMenus");
        parameters.pathList.clear();
        parameters.options.zeroSize = parameters.options.duplicates = true;
        parameters.options.sameName = true;
        // The saved session of sessionWithMarks has this option on, so finding it on after a load
        // proves that it came from the file.
        parameters.options.portions = false;
        lists.clearAll();
    }
    // Runs the work at once and returns when it is done, so a test can check the outcome right
    // after the command without waiting for events.
    void runSessionLoad(const std::function<void(engine::TaskHost &)> &work) override
    {
        calls.emplace_back("operation");
        work(host);
    }
    void applySearchParameters(const SessionContent &content) override
    {
        calls.emplace_back("apply");
        parameters = content;
    }
    void showResults() override
    {
        // Recorded and also passed on to the lists, so the load test can read their captions
        // afterwards.
        calls.emplace_back("ShowResults");
        lists.showResults();
    }
};

class SessionCommandsTest : public ::testing::Test
{
protected:
    // Every test starts with one searched folder and two unmarked rows in list 1, and with no
    // session file named.
    void SetUp() override
    {
        window.parameters.pathList = {engine::MakeIncludedEntry(tree.root() + "/", {})};
        window.lists.lists[1].rows
            = {testing::Row("a", 1, 5, "/d/"), testing::Row("b", 1, 5, "/d/")};
    }
    // A session file with one marked row, written by the saver.
    std::string sessionWithMarks(const std::string &relative)
    {
        // Saves directly through the session module, not through commands, so sessionFile and the
        // record of saved marks stay untouched until the test loads the file.
        SessionContent content;
        content.includeResults = true;
        content.pathList
            = {engine::MakeExcludedEntry("/srv/old/"), engine::MakeIncludedEntry("/srv/", {})};
        content.options.portions = true;
        results::ResultLists lists;
        lists.lists[2].rows
            = {testing::Row("x", -1, 1, "/srv/"), testing::Row("X", -1, 2, "/srv/a/")};
        // One of the two rows is marked, which gives the "(2/1)" in the caption after a load.
        lists.lists[2].rows[1].marked = true;
        const std::string file = tree.path(relative);
        EXPECT_EQ(session::SaveSession(file, content, lists).status, session::SaveStatus::Saved);
        return file;
    }

    // Row 0 or 1, the two rows SetUp provides.
    void mark(std::size_t row) { window.lists.lists[1].rows[row].marked = true; }

    testing::UtcTimeZone utc;
    testing::TempTree tree;
    testing::ScriptedMessages messages;
    testing::ScriptedShellDialogs dialogs;
    testing::RecordingLauncher launcher;
    WindowStandIn window;
    // Declared last because it is built from the members above. The tests script answers and
    // change the window after this, and the commands see those changes.
    SessionCommands commands{window, messages, dialogs, launcher};
};

// ---- Load --------------------------------------------------------------------------------------

TEST_F(SessionCommandsTest, LoadAsksForAFileAndFillsTheWindow)
{
    const std::string file = sessionWithMarks("saved.Tessary");
    // Each dialog uses up one answer; an empty string stands for a cancelled dialog.
    dialogs.fileAnswers = {q(file)};
    commands.loadSession();

    ASSERT_EQ(dialogs.fileRequests.size(), 1U);
    const desktop::FileRequest &request = dialogs.fileRequests[0];
    EXPECT_TRUE(request.openMode);
    EXPECT_EQ(request.title, QStringLiteral("Tessary - load search session"));
    EXPECT_EQ(request.nameFilters,
              QStringLiteral("Tessary Search Session (*.Tessary);;All Files (*)"));
    EXPECT_EQ(request.initialName, QStringLiteral("Untitled.Tessary"));
    EXPECT_EQ(request.initialFolder, QDir::homePath() + QStringLiteral("/"));

    // The window is cleared before the file is read, and the parameters are applied only after the
    // reading. The results come last, when the lists are complete.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"Init, LockResultMenus", "operation", "apply",
                                                      "ShowResults"}));
    EXPECT_EQ(commands.sessionFile, file);
    EXPECT_TRUE(commands.includeResults);
    ASSERT_EQ(window.parameters.pathList.size(), 2U);
    EXPECT_EQ(window.parameters.pathList[0].text, "/srv/old/");
    EXPECT_TRUE(window.parameters.options.portions);
    // The rows from SetUp are gone: a load replaces the results and does not add to them.
    EXPECT_TRUE(window.lists.lists[1].rows.empty());
    EXPECT_EQ(window.lists.lists[2].rows.size(), 2U);
    EXPECT_EQ(window.lists.lists[2].caption, "Same Name(2/1)");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(commands.hasUnsavedMarks()); // the marks are those of the file

    dialogs.fileAnswers = {QString()}; // cancelled: nothing happens
    // Cleared so that the check below sees the cancelled load alone.
    window.calls.clear();
    commands.loadSession();
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(commands.sessionFile, file);
}

// Without a session file the session and export dialogs start at the home
// folder, never where the program was started; a session dialog then starts
// where the last one chose a file, also after that file failed to load.
TEST_F(SessionCommandsTest, TheFileDialogsStartAtHomeThenWhereTheLastOneChose)
{
    const QString home = QDir::homePath() + QStringLiteral("/");
    // All three dialogs are cancelled, so none of them can leave a folder behind for the next.
    dialogs.fileAnswers = {QString(), QString(), QString()};
    commands.saveSessionAs();
    commands.exportList();
    commands.loadSession();
    ASSERT_EQ(dialogs.fileRequests.size(), 3U);
    for (const desktop::FileRequest &request : dialogs.fileRequests)
        EXPECT_EQ(request.initialFolder, home) << request.title.toStdString();

    // The third line should be True or False, so the load fails, but only after the dialog has
    // returned a file.
    const std::string damaged = tree.file("kept/damaged.Tessary", "3.0.0\r\nTrue\r\nYes\r\n");
    // The first answer picks the damaged file, the other two cancel.
    dialogs.fileAnswers = {q(damaged), QString(), QString()};
    messages.answers = {desktop::MsgOK};
    commands.loadSession();
    // With no session file set, the folder offered next can only come from the last choice in a
    // dialog.
    ASSERT_EQ(commands.sessionFile, "");
    commands.loadSession();
    commands.saveSessionAs();
    ASSERT_EQ(dialogs.fileRequests.size(), 6U);
    // The numbering goes on from the first round: requests 0 to 2 were the cancelled ones, 3 chose
    // the damaged file, and 4 and 5 are the load and the Save As after it.
    EXPECT_EQ(dialogs.fileRequests[4].initialFolder, q(tree.path("kept")));
    EXPECT_EQ(dialogs.fileRequests[5].initialFolder, q(tree.path("kept")));
}

TEST_F(SessionCommandsTest, LoadSaysOnceWhatItLeftOutAndWhichMarksItDropped)
{
    SessionContent content;
    content.includeResults = true;
    content.pathList
        = {engine::MakeIncludedEntry("/srv/", {}), engine::MakeIncludedEntry("/etc/", {})};
    results::ResultLists lists;
    // The path list covers /srv/ and /etc/ only, so y and z in /root/ are the 2 rows left out. Of
    // the two that remain, hosts lies in a protected folder and loses its mark, while x never had
    // one.
    lists.lists[1].rows = {testing::Row("x", 0, 5, "/srv/"), testing::Row("hosts", 0, 5, "/etc/"),
                           testing::Row("y", 1, 5, "/root/"), testing::Row("z", 1, 5, "/root/")};
    // Three rows are marked, yet the message counts 1 dropped mark: those of y and z went with
    // their rows.
    for (results::ResultRow &row : lists.lists[1].rows)
        row.marked = row.name != "x";
    const std::string file = tree.path("crafted.Tessary");
    ASSERT_EQ(session::SaveSession(file, content, lists).status, session::SaveStatus::Saved);

    // One answer is scripted, because both remarks have to come in a single box.
    messages.answers = {MsgOK};
    // The load still counts as done: leaving out rows is reported but does not make it fail.
    ASSERT_TRUE(commands.loadSessionFile(file));
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("2 rows were left out: their files lie outside what the session's "
                             "path list searches.\r\n1 mark was dropped: its file lies in a "
                             "protected system folder."));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Exclamation);
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::OK);
    // x and hosts are left, in the order of the file.
    ASSERT_EQ(window.lists.lists[1].rows.size(), 2U);
    EXPECT_FALSE(window.lists.lists[1].rows[0].marked);
    EXPECT_FALSE(window.lists.lists[1].rows[1].marked);
    EXPECT_FALSE(commands.hasUnsavedMarks());
}

TEST_F(SessionCommandsTest, FailedLoadLeavesNoSessionFileThatSaveCouldOverwrite)
{
    const std::string good = sessionWithMarks("good.Tessary");
    // A good load first, so that there is a session file name which the failed load has to forget.
    ASSERT_TRUE(commands.loadSessionFile(good));
    const std::string damaged = tree.file("damaged.Tessary", "3.0.0\r\nTrue\r\nYes\r\n");

    messages.answers = {MsgOK};
    EXPECT_FALSE(commands.loadSessionFile(damaged));
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Loading search session failed. \r\nError : #22 Invalid argument "
                             "(line 3: not a Boolean (True or False))"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Failed"));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Critical);
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::OK);
    EXPECT_EQ(commands.sessionFile, "");
    EXPECT_EQ(window.calls.back(), "ShowResults"); // the lists are shown, the menus enabled

    dialogs.fileAnswers = {QString()}; // a plain Save asks for a name
    EXPECT_FALSE(commands.saveSession());
    EXPECT_EQ(dialogs.fileRequests.size(), 1U);
    // The damaged file still has its old bytes, so neither the failed load nor the cancelled save
    // wrote to it.
    EXPECT_EQ(contentOf(damaged), "3.0.0\r\nTrue\r\nYes\r\n");
}

TEST_F(SessionCommandsTest, UnsupportedVersionIsTold)
{
    // The space after the number is enough to make the version unknown: it is compared exactly.
    // The message shows the version as it was read, which is why it has two spaces before "not".
    const std::string file = tree.file("new.Tessary", "3.0.0 \r\n");
    messages.answers = {MsgOK};
    EXPECT_FALSE(commands.loadSessionFile(file));
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("File version 3.0.0  not supported. Search session can't be read."));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Incorrect version"));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Critical);
    EXPECT_TRUE(window.parameters.pathList.empty()); // as Init left it
    EXPECT_EQ(commands.sessionFile, "");
}

TEST_F(SessionCommandsTest, CommandLineArgumentIsTheFileByItsBytes)
{
    // Laid out like the arguments of main: the null pointer at the end is not counted, so one file
    // argument means a count of 2.
    const char *one[] = {"tessary", "/tmp/\xff\xfe.Tessary", nullptr};
    // The bytes FF and FE never occur in UTF-8, so a detour through QString would lose them.
    EXPECT_EQ(SessionFileArgument(2, one), "/tmp/\xff\xfe.Tessary");
    const char *none[] = {"tessary", nullptr};
    EXPECT_EQ(SessionFileArgument(1, none), std::nullopt);
    // Exactly one argument names a file. Two give nothing rather than the first of them, and an
    // empty one counts as none.
    const char *two[] = {"tessary", "a", "b", nullptr};
    EXPECT_EQ(SessionFileArgument(3, two), std::nullopt);
    const char *empty[] = {"tessary", "", nullptr};
    EXPECT_EQ(SessionFileArgument(2, empty), std::nullopt);

    // A relative name is the file in the folder the program started in, also
    // for the Save commands later.
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(tree.root());
    const char *relative[] = {"tessary", "sub/\xff.Tessary", nullptr};
    // Compared with the path the system reports, not with tree.root(), since the two can differ
    // when a link lies on the way.
    EXPECT_EQ(SessionFileArgument(2, relative),
              std::filesystem::current_path().native() + "/sub/\xff.Tessary");
    // The same argument now gives another path, so the name is resolved at the moment of the call;
    // it has to be read before anything changes the current folder. At the root no second slash is
    // added.
    std::filesystem::current_path("/");
    EXPECT_EQ(SessionFileArgument(2, relative), "/sub/\xff.Tessary");
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(started);

    // A name that is not UTF-8 is loaded by its bytes.
    const std::string file = sessionWithMarks("\xff\xfe.Tessary");
    const char *named[] = {"tessary", file.c_str(), nullptr};
    ASSERT_TRUE(commands.loadSessionFile(SessionFileArgument(2, named).value()));
    EXPECT_EQ(commands.sessionFile, file);
}

// ---- Save and Save As
// ------------------------------------------------------------------------------

TEST_F(SessionCommandsTest, SaveWithoutSessionFileGoesToSaveAsAndCancelWritesNothing)
{
    // Set so that the check below can show that a cancelled dialog leaves the earlier choice
    // alone.
    commands.includeResults = true;
    dialogs.fileAnswers = {QString()};
    EXPECT_FALSE(commands.saveSession());
    ASSERT_EQ(dialogs.fileRequests.size(), 1U);
    EXPECT_FALSE(dialogs.fileRequests[0].openMode);
    EXPECT_TRUE(commands.includeResults);
    // The question about the results comes after the choice of a file, so a cancelled dialog never
    // reaches it.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(commands.sessionFile, "");
    EXPECT_TRUE(window.statusTexts.empty());
}

TEST_F(SessionCommandsTest, SaveAsAsksWhetherToIncludeTheResults)
{
    // The two rounds build on each other: the first sets the session file, and the dialog of the
    // second starts from it.
    for (const bool include : {true, false}) {
        SCOPED_TRACE(include ? "Yes" : "No");
        const std::string name = tree.path(include ? "with" : "without");
        dialogs.fileAnswers = {q(name)};
        messages.answers = {include ? MsgYes : MsgNo};
        EXPECT_TRUE(commands.saveSessionAs());
        const desktop::MessageRequest &question = messages.shown.back();
        EXPECT_EQ(question.text, QStringLiteral("Do you want to include your search result in "
                                                "addition to search parameters?"));
        EXPECT_EQ(question.title, QStringLiteral("Include search result"));
        EXPECT_EQ(question.icon, desktop::MsgIcon::Question);
        EXPECT_EQ(question.buttons, desktop::MsgButtons::YesNo);
        EXPECT_EQ(commands.includeResults, include);
        EXPECT_EQ(commands.sessionFile, name + ".Tessary"); // the default extension
        const SessionContent expected{window.parameters.options, window.parameters.pathList,
                                      include};
        // The expected text comes from the session module, so this checks which content the
        // command hands over, not the file format itself.
        EXPECT_EQ(contentOf(commands.sessionFile), session::SessionText(expected, window.lists));
    }
    const desktop::FileRequest &request = dialogs.fileRequests.back();
    EXPECT_EQ(request.title, QStringLiteral("Tessary - Save search session as"));
    EXPECT_EQ(request.nameFilters,
              QStringLiteral("Tessary Search Session (*.Tessary);;All Files (*)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("Tessary"));
    EXPECT_EQ(request.initialFolder, q(tree.root())); // from the current session file
    // The second request offers the file of the first round, with.Tessary, and not the name
    // "without" that was then chosen in it.
    EXPECT_EQ(request.initialName, QStringLiteral("with.Tessary"));
}

TEST_F(SessionCommandsTest, SaveUsesTheSessionFileWithoutAsking)
{
    // Setting the name is all it takes for a plain Save; the file need not exist yet.
    commands.sessionFile = tree.path("s.Tessary");
    commands.includeResults = true;
    EXPECT_TRUE(commands.saveSession());
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_TRUE(messages.shown.empty());
    const QString name = q(commands.sessionFile);
    // Exactly two texts in this order: the announcement before the writing and the confirmation
    // after it.
    EXPECT_EQ(window.statusTexts,
              (std::vector<QString>{
                  QStringLiteral("Saving search session to ") + name + QLatin1Char('.'),
                  QStringLiteral("Search session - ") + name + QStringLiteral(" is saved.")}));
    // The row named a in /d/ is in the file, with "|-" between its fields, so the results were
    // saved too.
    EXPECT_TRUE(contentOf(commands.sessionFile)->find("a|-/d/|-") != std::string::npos);
}

TEST_F(SessionCommandsTest, FailedSaveIsToldAndKeepsItsStatusText)
{
    // The folder "gone" is not created, so the file cannot be opened, which gives error 2.
    commands.sessionFile = tree.path("gone/s.Tessary");
    messages.answers = {MsgOK};
    EXPECT_FALSE(commands.saveSession());
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(
        messages.shown[0].text,
        QStringLiteral("Saving Search session failed.\r\nError : #2 No such file or directory"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Failed"));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Critical);
    // The announcement stays the last text, since a failed save must not go on to say that the
    // file is saved.
    EXPECT_EQ(window.statusTexts.back(), QStringLiteral("Saving search session to ")
                                             + q(commands.sessionFile) + QLatin1Char('.'));
}

TEST_F(SessionCommandsTest, EntryThatCannotBeStoredRefusesTheSaveAndLeftOutRowsAreTold)
{
    commands.sessionFile = tree.path("s.Tessary");
    commands.includeResults = true;
    // The entry contains "|-", the separator of the file's fields, so it could not be read back as
    // one entry.
    window.parameters.pathList.push_back(engine::MakeExcludedEntry("/a|-b/"));
    messages.answers = {MsgOK};
    // A path entry decides what the session searches, so one that cannot be stored stops the whole
    // save, before any file is made. A row that cannot be stored is only left out, as the second
    // half shows.
    EXPECT_FALSE(commands.saveSession());
    EXPECT_EQ(messages.shown.back().text,
              q(session::RefusedEntryText(window.parameters.pathList.back())));
    EXPECT_EQ(messages.shown.back().icon, desktop::MsgIcon::Exclamation);
    EXPECT_FALSE(exists(commands.sessionFile));

    window.parameters.pathList.pop_back();
    // The file is made of lines, so a name with a line break in it has no place there.
    window.lists.lists[1].rows.push_back(testing::Row("new\nline", 1, 5, "/d/"));
    messages.answers = {MsgOK};
    // True in spite of the row left out: the file was written, and the box only informs.
    EXPECT_TRUE(commands.saveSession());
    EXPECT_EQ(messages.shown.back().text, q(session::LeftOutRowsText(1)));
    EXPECT_EQ(messages.shown.back().icon, desktop::MsgIcon::Information);
    EXPECT_TRUE(window.statusTexts.back().endsWith(QStringLiteral(" is saved.")));
}

// ---- Quitting ----------------------------------------------------------------------------------

TEST_F(SessionCommandsTest, QuittingAsksOnlyForMarksNotInTheSessionFile)
{
    EXPECT_TRUE(commands.confirmQuit()); // no marks: no question
    EXPECT_TRUE(messages.shown.empty());

    mark(0);
    messages.answers = {MsgCancel};
    // False keeps the program open; true lets it quit.
    EXPECT_FALSE(commands.confirmQuit());
    EXPECT_EQ(messages.shown.back().text,
              QStringLiteral("Save the search session before quitting?"));
    EXPECT_EQ(messages.shown.back().buttons, desktop::MsgButtons::YesNoCancel);
    EXPECT_EQ(messages.shown.back().icon, desktop::MsgIcon::Question);

    messages.answers = {MsgNo};
    // No quits without saving and does not count the mark as saved, so the next call asks again.
    EXPECT_TRUE(commands.confirmQuit());
    EXPECT_TRUE(dialogs.fileRequests.empty());

    // Yes without a session file: the file dialog; cancelling it stays.
    messages.answers = {MsgYes};
    dialogs.fileAnswers = {QString()};
    EXPECT_FALSE(commands.confirmQuit());

    // Yes: saved with the results, then no more question.
    messages.answers = {MsgYes};
    dialogs.fileAnswers = {q(tree.path("quit.Tessary"))};
    // Only one answer is scripted, the Yes to the question before quitting: this save includes the
    // results without asking, because the marks are what has to be kept.
    EXPECT_TRUE(commands.confirmQuit());
    EXPECT_TRUE(commands.includeResults);
    EXPECT_EQ(commands.sessionFile, tree.path("quit.Tessary"));
    EXPECT_TRUE(contentOf(commands.sessionFile)->find("a|-/d/|-") != std::string::npos);
    // The number of boxes so far; if it stays the same after the next call, no question was asked.
    const std::size_t boxes = messages.shown.size();
    EXPECT_TRUE(commands.confirmQuit());
    EXPECT_EQ(messages.shown.size(), boxes);

    // A new mark asks again; Yes saves to the session file without a dialog.
    mark(1);
    messages.answers = {MsgYes};
    EXPECT_TRUE(commands.confirmQuit());
    // The two requests are the cancelled one and the one that chose quit.Tessary. Answering No
    // opened no dialog, and the last save already had its file.
    EXPECT_EQ(dialogs.fileRequests.size(), 2U);
    EXPECT_FALSE(commands.hasUnsavedMarks());
}

TEST_F(SessionCommandsTest, FailedSaveOrASaveWithoutResultsDoesNotQuit)
{
    mark(0);
    commands.sessionFile = tree.path("s.Tessary");
    commands.includeResults = false;
    // The save itself works, but without the results it holds no marks, so they still count as
    // unsaved.
    EXPECT_TRUE(commands.saveSession()); // the marks are not in the file
    EXPECT_TRUE(commands.hasUnsavedMarks());

    commands.sessionFile = tree.path("gone/s.Tessary");
    // Two answers for two boxes: Yes to saving before quitting, then OK to the message that the
    // save failed.
    messages.answers = {MsgYes, MsgOK};
    // A failed save keeps the program open, since quitting now would lose the marks.
    EXPECT_FALSE(commands.confirmQuit());
    EXPECT_EQ(messages.shown.back().title, QStringLiteral("Failed"));

    // Forgets the file and what was saved in it, but does not touch the window's lists: row 0 is
    // still marked and so still counts as unsaved.
    commands.init(); // New Search: no session file, nothing saved
    EXPECT_EQ(commands.sessionFile, "");
    EXPECT_TRUE(commands.hasUnsavedMarks());
}

// ---- Export ------------------------------------------------------------------------------------

TEST_F(SessionCommandsTest, ExportWritesTheVisibleListAndOffersToOpenIt)
{
    constexpr results::CsvMarks kWithMarks = results::CsvMarks::Included;
    commands.sessionFile = tree.path("s.Tessary");
    // Hides one column, so the comparison below also shows that the export follows the visible
    // columns.
    window.columns[results::ColDate - 1] = false;
    // Exports to the same file twice, answering first No and then Yes, so a single opened address
    // must be due to the Yes. The second export replaces the first.
    for (const int answer : {MsgNo, MsgYes}) {
        dialogs.fileAnswers = {q(tree.path("list.csv"))};
        messages.answers = {answer};
        commands.exportList();
    }
    const std::string file = tree.path("list.csv");
    EXPECT_EQ(commands.lastExportFile, file);
    // The header and the two rows are built by the results module with the same columns and marks;
    // the file holds these three parts and nothing else.
    EXPECT_EQ(contentOf(file),
              results::CsvHeaderLine(window.visibleList(), window.columns, kWithMarks)
                  + results::CsvRowLine(window.lists.lists[1].rows[0], window.columns, kWithMarks)
                  + results::CsvRowLine(window.lists.lists[1].rows[1], window.columns, kWithMarks));
    ASSERT_EQ(messages.shown.size(), 2U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Result list is successfully exported, open it now? \r\n") + q(file));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Open?"));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Question);
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::YesNo);
    ASSERT_EQ(launcher.urls.size(), 1U); // only after Yes
    // Compared as a local path, because the launcher is given an address and not a file name.
    EXPECT_EQ(launcher.urls[0].toLocalFile(), q(file));

    const desktop::FileRequest &first = dialogs.fileRequests[0];
    EXPECT_FALSE(first.openMode);
    EXPECT_EQ(first.title, QStringLiteral("Tessary - Export search result list"));
    EXPECT_EQ(first.nameFilters, QStringLiteral("Comma Separated Values (*.csv);;All Files (*)"));
    EXPECT_EQ(first.defaultSuffix, QStringLiteral("csv"));
    EXPECT_EQ(first.initialName, QString());
    EXPECT_EQ(first.initialFolder, q(tree.root())); // the session file's folder
    // The second dialog offers the name of the last export; the first had none to offer.
    EXPECT_EQ(dialogs.fileRequests[1].initialName, QStringLiteral("list.csv"));

    dialogs.fileAnswers = {QString()}; // cancelled: nothing
    commands.exportList();
    EXPECT_EQ(messages.shown.size(), 2U);
}

TEST_F(SessionCommandsTest, FailedExportIsToldWithoutTheQuestion)
{
    // The folder does not exist, so the file cannot be created.
    dialogs.fileAnswers = {q(tree.path("gone/list.csv"))};
    messages.answers = {MsgOK};
    commands.exportList();
    // The failure is the only box: with no file written there is nothing to offer to open, and the
    // launcher stays unused.
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Result list export failed. File may already be opened by other "
                             "programs. If so, close it.\r\nError : #2 No such file or directory"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Failed"));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Critical);
    EXPECT_TRUE(launcher.urls.empty());
}

} // namespace
} // namespace tessary::window
