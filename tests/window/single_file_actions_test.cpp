// SPDX-License-Identifier: MIT
#include "desktop/properties_sheet.h"
#include "desktop/shell_open.h"
#include "engine/file_version.h"
#include "engine/test_seam.h"
#include "fileops/fileops_seams_p.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_shell.h"
#include "tests/support/temp_tree.h"
#include "window/single_file_actions.h"

#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessary::window {
namespace {

using results::ResultListId;
using results::ResultRow;
using testing::RecordingLauncher;
using testing::ScriptedMessages;
using testing::TempTree;

QString q(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

using testing::contentOf;
using testing::exists;

class SingleFileActions : public ::testing::Test
{
protected:
    // Adds a row for a file of the tree (created with these bytes) and selects it.
    ResultRow &addFile(const std::string &folder, const std::string &name,
                       const std::string &bytes = "content")
    {
        // The reference returned at the end points into list.rows, and a further row may move the
        // vector's storage. Tests that add several files therefore keep only the reference from
        // the last call.
        ResultRow row;
        row.folder = tree.folder(folder);
        row.name = name;
        tree.file(folder + "/" + name, bytes);
        // The cells get recognisable values other than zero, so that a rename that loses or resets
        // one of them is seen in RenamesTheFileAndOnlyTheNameCell.
        row.groupNumber = 7;
        row.size = static_cast<std::int64_t>(bytes.size());
        row.modified = 1'000'000'000;
        row.marked = true;
        row.color = 3;
        list.rows.push_back(row);
        context.currentRow = static_cast<int>(list.rows.size()) - 1;
        return list.rows.back();
    }

    // The fatal check on the count ends just this helper, not the calling test, but it keeps the
    // accesses to the first box in range.
    void expectOneBox(const char *text, const char *title)
    {
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(text));
        EXPECT_EQ(messages.shown[0].title, QString::fromUtf8(title));
        EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::None);
        EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::OK);
    }

    // A properties window is a child of the owner widget, so the owner's children tell how many
    // are open.
    [[nodiscard]] int propertiesWindows() const
    {
        return static_cast<int>(owner.findChildren<desktop::PropertiesDialog *>().size());
    }

    TempTree tree;
    QWidget owner;
    ScriptedMessages messages;
    results::ResultLists lists;
    // Refers to one of the lists inside the object above, so it has to be declared after it.
    results::ResultList &list = lists.list(ResultListId::Duplicates);
    RecordingLauncher launcher;
    // Holds references to the members above and is therefore declared last. The row -1 means that
    // nothing is selected until addFile sets it.
    FileActionContext context{&owner, messages, launcher, lists, list, -1, "/usr/bin/editor"};
};

TEST_F(SingleFileActions, EveryCommandAsksForASelectionFirst)
{
    // A table of plain function pointers, so the commands run through the same checks. Renaming
    // returns a bool and needs the lambda to fit; having no capture, it converts to a pointer.
    const struct
    {
        const char *command;
        void (*run)(FileActionContext &);
    } commands[] = {
        {"OpenFile", OpenFile},
        {"OpenEditor", OpenEditor},
        {"OpenFolder", OpenFolder},
        {"ShowFileProperties", ShowFileProperties},
        {"RenFile", [](FileActionContext &c) { (void)RenameSelectedFile(c); }},
    };
    addFile("dir", "a.txt");
    for (const auto &command : commands) {
        // The list has one row, so 0 is the only valid index. Tried are no selection, the first
        // index past the end, and one far beyond it.
        for (const int row : {-1, 1, 5}) {
            SCOPED_TRACE(std::string(command.command) + " row " + std::to_string(row));
            messages.shown.clear();
            messages.answers = {desktop::MsgOK};
            context.currentRow = row;
            command.run(context);
            expectOneBox("Please select a file.", "Select file");
        }
    }
    // Checked after all 5 x 3 = 15 runs: no command may have started something, asked for a name
    // or opened a window before it refused.
    EXPECT_TRUE(launcher.urls.empty());
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_TRUE(messages.inputsShown.empty());
    EXPECT_EQ(propertiesWindows(), 0);
    EXPECT_EQ(list.rows[0].name, "a.txt");
}

TEST_F(SingleFileActions, OpenFileHandsTheFullPathToTheDesktop)
{
    const ResultRow &row = addFile("my photos", "holiday 1.jpg");
    OpenFile(context);
    ASSERT_EQ(launcher.urls.size(), 1U);
    EXPECT_EQ(launcher.urls[0].toLocalFile(), q(row.path()));
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SingleFileActions, OpenFileKeepsTheBytesOfANameThatIsNotUtf8)
{
    const ResultRow &row = addFile("dir", "\xff\xfe.bin");
    OpenFile(context);
    ASSERT_EQ(launcher.urls.size(), 1U);
    EXPECT_EQ(launcher.urls[0], desktop::FileUrl(row.path()));
    // The two bytes appear percent-encoded as they are. Had the name passed through a QString,
    // each would have become U+FFFD and the address would hold %EF%BF%BD, which names another
    // file.
    EXPECT_TRUE(launcher.urls[0].toEncoded().endsWith("/dir/%FF%FE.bin"));
}

TEST_F(SingleFileActions, OpenEditorPassesThePathWithSpacesAsOneArgument)
{
    const ResultRow &row = addFile("my notes", "to do; list.txt");
    OpenEditor(context);
    ASSERT_EQ(launcher.starts.size(), 1U);
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("/usr/bin/editor"));
    // The path must arrive as a single list element. With a command line that is split or given to
    // a shell, the blanks and the semicolon would break it into several words.
    EXPECT_EQ(launcher.starts[0].arguments, QStringList{q(row.path())});
    EXPECT_TRUE(launcher.urls.empty());
}

TEST_F(SingleFileActions, OpenFolderOpensTheFolderEvenWhenTheFileIsGone)
{
    const ResultRow &row = addFile("dir", "a.txt");
    // The file goes and its row stays, as when something is deleted after the search. OpenFolder
    // needs only the folder, so it must not insist on the file.
    ASSERT_EQ(std::remove(row.path().c_str()), 0);
    OpenFolder(context);
    ASSERT_EQ(launcher.urls.size(), 1U);
    EXPECT_EQ(launcher.urls[0], desktop::FileUrl(tree.root() + "/dir/"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SingleFileActions, WhatNoProgramCouldOpenIsNamed)
{
    const ResultRow &row = addFile("dir", "a.odt");
    launcher.succeed = false;
    struct Case
    {
        const char *command;
        void (*run)(FileActionContext &);
        std::string named;
    };
    // OpenFolder names the folder and the other two name the file. The editor has to stay last,
    // because the check after the loop reads the message left by the final round.
    const Case cases[] = {
        {"OpenFile", OpenFile, row.path()},
        {"OpenFolder", OpenFolder, row.folder},
        {"OpenEditor", OpenEditor, row.path()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        messages.shown.clear();
        messages.answers = {desktop::MsgOK};
        c.run(context);
        ASSERT_EQ(messages.shown.size(), 1U);
        // The message for the editor does not end this way, because there a program is set and it
        // is the start of that program that failed.
        if (c.run != OpenEditor) {
            EXPECT_TRUE(
                messages.shown[0].text.endsWith(QStringLiteral("No program is set to open it.")));
        }
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Tessary could not open ")
                                                      + q(c.named) + QStringLiteral(". ")))
            << messages.shown[0].text.toStdString();
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Can't open"));
    }
    // The last case: the editor that could not be started is named too.
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("\"/usr/bin/editor\"")));
}

TEST_F(SingleFileActions, PropertiesOpenAModelessWindowAndReturn)
{
    const ResultRow &row = addFile("dir", "a.txt");
    ShowFileProperties(context);
    const auto windows = owner.findChildren<desktop::PropertiesDialog *>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_FALSE(windows[0]->isModal());
    EXPECT_EQ(windows[0]->valueText(QStringLiteral("name")), q(row.name));
    EXPECT_TRUE(messages.shown.empty());
    // The owner would delete its child too, but it is destroyed after the launcher, the lists and
    // the messages. Deleting the window here ends it while those still exist.
    delete windows[0];
}

class RenameCommand : public SingleFileActions
{
protected:
    // Queues an answer for the next input box. No value stands for Cancel, while an empty text is
    // an answer with nothing typed; several answers are used up in order.
    void answer(std::optional<QString> text) { messages.inputAnswers.push_back(std::move(text)); }
};

TEST_F(RenameCommand, AsksWithThePathAndTheCurrentName)
{
    const ResultRow &row = addFile("dir", "a.txt");
    answer(std::nullopt);
    EXPECT_FALSE(RenameSelectedFile(context));
    ASSERT_EQ(messages.inputsShown.size(), 1U);
    EXPECT_EQ(messages.inputsShown[0].prompt,
              QStringLiteral("Please type a new file name for \r\n") + q(row.path()));
    EXPECT_EQ(messages.inputsShown[0].title, QStringLiteral("Rename"));
    EXPECT_EQ(messages.inputsShown[0].defaultText, QStringLiteral("a.txt"));
}

TEST_F(RenameCommand, RenamesTheFileAndOnlyTheNameCell)
{
    for (const char *newName : {"b.txt", "a.md", "a b c"}) {
        SCOPED_TRACE(newName);
        // Each round works in a folder named after its new name, such as "b.txt/a.txt", so no
        // round can meet a file left by an earlier one. Clearing the list keeps the tested row at
        // index 0.
        list.rows.clear();
        addFile(newName, "a.txt");
        // A copy on purpose: the rename changes the row itself, and a reference would compare the
        // new values with themselves.
        const ResultRow before = list.rows[0];
        answer(QString::fromUtf8(newName));
        EXPECT_TRUE(RenameSelectedFile(context));
        const ResultRow &after = list.rows[0];
        EXPECT_EQ(after.name, newName);
        EXPECT_EQ(after.folder, before.folder);
        EXPECT_EQ(after.groupNumber, before.groupNumber);
        EXPECT_EQ(after.size, before.size);
        EXPECT_EQ(after.modified, before.modified);
        EXPECT_EQ(after.marked, before.marked);
        EXPECT_EQ(after.color, before.color);
        EXPECT_FALSE(exists(before.path()));
        EXPECT_EQ(contentOf(after.path()), "content");
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RenameCommand, RefusesNamesThatWouldMoveTheFile)
{
    const ResultRow &row = addFile("dir", "a.txt");
    // With this folder present, "a/b" would be a valid target for a plain rename and would move
    // the file into it. The refusal must therefore come from the name itself, not from a failing
    // system call.
    tree.folder("dir/a");
    for (const char *newName : {"a/b", ".", "..", "../a.txt"}) {
        SCOPED_TRACE(newName);
        messages.shown.clear();
        messages.answers = {desktop::MsgOK};
        answer(QString::fromUtf8(newName));
        EXPECT_FALSE(RenameSelectedFile(context));
        expectOneBox("File can't be renamed.", "Can't rename");
        EXPECT_EQ(row.name, "a.txt");
        EXPECT_EQ(contentOf(row.path()), "content");
    }
    // The places where "a/b" and "../a.txt" would have put the file.
    EXPECT_FALSE(exists(tree.path("dir/a/b")));
    EXPECT_FALSE(exists(tree.path("a.txt")));
}

TEST_F(RenameCommand, AnEmptyAnswerOrCancelChangesNothingSilently)
{
    const ResultRow &row = addFile("dir", "a.txt");
    answer(QString());
    answer(std::nullopt);
    EXPECT_FALSE(RenameSelectedFile(context));
    EXPECT_FALSE(RenameSelectedFile(context));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(row.name, "a.txt");
    EXPECT_EQ(contentOf(row.path()), "content");
}

TEST_F(RenameCommand, ATakenNameKeepsBothFiles)
{
    // The file in the way is added first. That leaves a.txt as the selected row and makes the
    // reference below the one from the last addFile call.
    addFile("dir", "b.txt", "other");
    const ResultRow &row = addFile("dir", "a.txt", "mine");
    messages.answers = {desktop::MsgOK};
    answer(QStringLiteral("b.txt"));
    EXPECT_FALSE(RenameSelectedFile(context));
    expectOneBox("File can't be renamed.", "Can't rename");
    EXPECT_EQ(row.name, "a.txt");
    EXPECT_EQ(contentOf(tree.path("dir/a.txt")), "mine");
    EXPECT_EQ(contentOf(tree.path("dir/b.txt")), "other");
}

TEST_F(RenameCommand, TheUnchangedNameRenamesNothingAndSaysNothing)
{
    const ResultRow &row = addFile("dir", "a.txt", "mine");
    // The target name exists already, being the file itself. Handled like any taken name, it would
    // bring up the box of the test above, so an unchanged name has to be recognised before
    // renaming.
    answer(QStringLiteral("a.txt"));
    EXPECT_FALSE(RenameSelectedFile(context));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(row.name, "a.txt");
    EXPECT_EQ(contentOf(tree.path("dir/a.txt")), "mine");
}

TEST_F(RenameCommand, RenamesEveryRowOfTheFileInAllFiveLists)
{
    ResultRow &row = addFile("dir", "a.txt");
    ResultRow other = row;
    other.name = "other.txt";
    tree.file("dir/other.txt", "content");
    ResultRow elsewhere = row;
    elsewhere.folder = tree.folder("elsewhere");
    // The matching row stands in the middle, between a different name in the same folder and the
    // same name in a different folder. Only a comparison of both folder and name picks out exactly
    // that row.
    for (const ResultListId id : {ResultListId::ZeroSize, ResultListId::SameName,
                                  ResultListId::Portions, ResultListId::ReadErrors})
        lists.list(id).rows = {other, row, elsewhere};
    answer(QStringLiteral("b.txt"));
    ASSERT_TRUE(RenameSelectedFile(context));
    EXPECT_EQ(list.rows[0].name, "b.txt");
    for (const ResultListId id : {ResultListId::ZeroSize, ResultListId::SameName,
                                  ResultListId::Portions, ResultListId::ReadErrors}) {
        SCOPED_TRACE(static_cast<int>(id));
        const auto &rows = lists.list(id).rows;
        EXPECT_EQ(rows[0].name, "other.txt");
        EXPECT_EQ(rows[1].name, "b.txt");
        EXPECT_EQ(rows[2].name, "a.txt") << "same name in another folder: another file";
    }
}

TEST_F(RenameCommand, RenamesANameThatIsNotUtf8ByItsBytes)
{
    const ResultRow &row = addFile("dir", "\xff\xfe.bin");
    // The source has to be addressed by its bytes. The shown name with U+FFFD in it belongs to no
    // file in the folder, so a rename that starts from the shown text would find nothing.
    answer(QStringLiteral("ok.bin"));
    EXPECT_TRUE(RenameSelectedFile(context));
    EXPECT_EQ(row.name, "ok.bin");
    EXPECT_FALSE(exists(tree.path("dir/\xff\xfe.bin")));
    EXPECT_EQ(contentOf(tree.path("dir/ok.bin")), "content");
}

TEST_F(RenameCommand, TheShownNameTakenBackUnchangedIsTheFilesOwnName)
{
    const ResultRow &row = addFile("dir", "\xff\xfe.bin");
    answer(q(row.name)); // replacement characters in place of the bytes
    EXPECT_FALSE(RenameSelectedFile(context));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(row.name, "\xff\xfe.bin");
    EXPECT_EQ(contentOf(tree.path("dir/\xff\xfe.bin")), "content");
    // No file may appear under the shown name either, which would mean that the replacement
    // characters had been written out as if they had been typed.
    EXPECT_FALSE(exists(tree.path("dir/") + q(row.name).toStdString()));
}

TEST_F(RenameCommand, ALatin1NameKeepsItsByteWhereTheUserLeftItUnchanged)
{
    const ResultRow &row = addFile("dir", "caf\xe9 menu.txt");
    answer(QStringLiteral("caf\uFFFD menu v2.txt"));
    EXPECT_TRUE(RenameSelectedFile(context));
    ASSERT_EQ(messages.inputsShown.size(), 1U);
    EXPECT_EQ(messages.inputsShown[0].defaultText, QStringLiteral("caf\uFFFD menu.txt"));
    EXPECT_EQ(messages.inputsShown[0].prompt,
              QStringLiteral("Please type a new file name for \r\n") + q(tree.path("dir/"))
                  + QStringLiteral("caf\uFFFD menu.txt\r\nSome characters of this name cannot "
                                   "be shown; the parts you leave unchanged keep them."));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(row.name, "caf\xe9 menu v2.txt");
    EXPECT_EQ(contentOf(tree.path("dir/caf\xe9 menu v2.txt")), "content");
    EXPECT_FALSE(exists(tree.path("dir/caf\xe9 menu.txt")));
}

TEST_F(RenameCommand, RefusesAReplacementCharacterLeftInTheChangedPart)
{
    const ResultRow &row = addFile("dir", "caf\xe9.txt");
    messages.answers = {desktop::MsgOK};
    answer(QStringLiteral("\uFFFDcaf.txt"));
    EXPECT_FALSE(RenameSelectedFile(context));
    expectOneBox("The new name still holds a character that stands for a byte Tessary cannot "
                 "show. Type that part of the name again.",
                 "Rename");
    EXPECT_EQ(row.name, "caf\xe9.txt");
    EXPECT_EQ(contentOf(tree.path("dir/caf\xe9.txt")), "content");
    // The literal is split because a hex escape takes in all hex digits that follow, and c, a and
    // f would count as part of \xbd.
    EXPECT_FALSE(exists(tree.path("dir/\xef\xbf\xbd"
                                  "caf.txt")));
}

// The file's folder was swapped for a link to another folder since the search.
TEST_F(RenameCommand, DoesNotFollowAFolderSwappedForALink)
{
    lists.searchedFolders = {tree.root() + "/"};
    const ResultRow &row = addFile("dir", "a.txt");
    tree.file("elsewhere/a.txt", "other file");
    // The real folder moves to "moved" and the link takes its place, so the path dir/a.txt still
    // resolves but now leads to elsewhere/a.txt. A rename by path alone would succeed on the wrong
    // file.
    ASSERT_EQ(::rename(tree.path("dir").c_str(), tree.path("moved").c_str()), 0);
    tree.symlink(tree.path("elsewhere"), "dir");
    messages.answers = {desktop::MsgOK};
    answer(QStringLiteral("b.txt"));
    EXPECT_FALSE(RenameSelectedFile(context));
    expectOneBox("File can't be renamed.", "Can't rename");
    EXPECT_EQ(row.name, "a.txt");
    EXPECT_EQ(contentOf(tree.path("elsewhere/a.txt")), "other file");
    EXPECT_FALSE(exists(tree.path("elsewhere/b.txt")));
    EXPECT_EQ(contentOf(tree.path("moved/a.txt")), "content");
}

// Stands in for the rename that refuses to replace a file. EINVAL is what Linux reports when the
// file system does not support that flag, so the caller has to fall back to link and unlink.
int noReplaceFlag(int, const char *, int, const char *)
{
    errno = EINVAL;
    return -1;
}

// Links, then saves new bytes under the old name as an editor's safe save does.
int linkThenSafeSave(int fromFd, const char *from, int toFd, const char *to)
{
    // The real link comes first, so the new name already holds the old content. The save then
    // moves a different file over the old name, and from there on the two names no longer belong
    // to the same file.
    if (fileops::SystemRenameAtCalls().link(fromFd, from, toFd, to) != 0)
        return -1;
    const int fd = ::openat(fromFd, "save.tmp", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, "saved", 5) != 5 || ::close(fd) != 0)
        return -1;
    return ::renameat(fromFd, "save.tmp", fromFd, from);
}

// Where the file system has no no-replace rename, a file saved under the old
// name between the link and the removal of that name stays.
TEST_F(RenameCommand, WithoutTheNoReplaceRenameAFileSavedMeanwhileStays)
{
    // Only the first two calls are replaced. The removal is the real one, so it would truly delete
    // the newly saved a.txt if the command did not notice that the name now belongs to another
    // file.
    const fileops::RenameAtCalls calls{noReplaceFlag, linkThenSafeSave,
                                       fileops::SystemRenameAtCalls().unlink};
    const ResultRow &row = addFile("dir", "a.txt");
    answer(QStringLiteral("b.txt"));
    bool renamed = false;
    {
        // The replacement lasts for this block alone, so the checks below run with the normal
        // calls back in place. The lambda hands out the address of the local table, which
        // therefore has to outlive the scope.
        const engine::SeamScope<const fileops::RenameAtCalls *()> inPlace(
            fileops::renameAtCalls, [&calls] { return &calls; });
        renamed = RenameSelectedFile(context);
    }
    // Counts as renamed although the old name still exists: the content of the row's file is now
    // at b.txt, and what is at a.txt is a newer file.
    EXPECT_TRUE(renamed);
    EXPECT_EQ(row.name, "b.txt");
    EXPECT_EQ(contentOf(tree.path("dir/b.txt")), "content");
    EXPECT_EQ(contentOf(tree.path("dir/a.txt")), "saved");
}

// Empties the list while the input box is open, as a window event could.
class EmptyingInput final : public desktop::MessageService
{
public:
    explicit EmptyingInput(results::ResultList &list)
        : m_list(list)
    {
    }
    std::vector<desktop::MessageRequest> shown;
    int show(const desktop::MessageRequest &request) override
    {
        shown.push_back(request);
        return desktop::MsgOK;
    }
    std::optional<QString> input(const desktop::InputRequest &) override
    {
        // Destroys the row the command was started for while the command waits for the answer. Any
        // reference or index taken before the box has to be checked again afterwards.
        m_list.rows.clear();
        // A usable name, so that the missing row is the only reason left for the rename to fail.
        return QStringLiteral("b.txt");
    }

private:
    results::ResultList &m_list;
};

TEST_F(RenameCommand, LeavesTheFileAloneWhenItsRowWentAwayMeanwhile)
{
    addFile("dir", "a.txt");
    EmptyingInput emptying(list);
    // A context of its own, since the one in the fixture is tied to the scripted messages. Row 0
    // is valid when the command starts.
    FileActionContext ctx{&owner, emptying, launcher, lists, list, 0, ""};
    EXPECT_FALSE(RenameSelectedFile(ctx));
    ASSERT_EQ(emptying.shown.size(), 1U);
    EXPECT_EQ(emptying.shown[0].text, QStringLiteral("File can't be renamed."));
    EXPECT_EQ(contentOf(tree.path("dir/a.txt")), "content");
    EXPECT_FALSE(exists(tree.path("dir/b.txt")));
}

class ShowVersions : public SingleFileActions
{
protected:
    ShowVersions()
    {
        // Notes the position at each yield, or -1 if the progress is not ticking then, and after
        // that runs the step of the test. As the note comes first, a step that throws still leaves
        // its yield recorded.
        host.onYield = [this](testing::RecordingHost &h) {
            yieldsWhileTicking.push_back(h.state.ticking ? h.state.position : -1);
            if (onYield)
                onYield();
        };
    }

    void showVersions()
    {
        // The callback receives false when updates of the list are held back and true when they
        // are allowed again, which makes the order of both visible to the tests.
        ShowFileVersions(host, list, [this](bool on) { listUpdates.push_back(on); });
    }

    testing::RecordingHost host;
    // Another name for the state inside the host, so that tests can set values before the command
    // and read the results after it.
    engine::ProgressState &progress = host.state;
    std::vector<std::int64_t> yieldsWhileTicking;
    std::vector<bool> listUpdates;
    std::function<void()> onYield;
};

TEST_F(ShowVersions, OnOneRowFillsItsCellAndEndsReady)
{
    addFile("dir", "notes.txt", "just text");
    // Leftovers of an earlier run, set so that the checks for 0 percent and the ready text prove
    // that the command resets them.
    progress.percent = 57;
    progress.statusText = engine::Verbatim("Start ...");
    host.cancel = true; // the flag is not polled: the command always runs to the end
    showVersions();
    const ResultRow &row = list.rows[0];
    // An empty version with this flag set means that the file was looked at and has none, which
    // differs from a row whose version was not read yet.
    EXPECT_TRUE(row.hasVersion);
    EXPECT_EQ(row.version, "");
    EXPECT_EQ(row.verKey(), "");
    EXPECT_EQ(list.tag, "Ver");
    EXPECT_EQ(English(progress.progressText), "Showing version... [value] of 1");
    EXPECT_EQ(progress.itemCount, 1);
    EXPECT_EQ(progress.position, 1);
    EXPECT_FALSE(progress.ticking);
    EXPECT_EQ(progress.percent, 0);
    EXPECT_EQ(English(progress.statusText), "Tessary is ready.");
    // A single yield with position 1 shows that the position is advanced before the host gets its
    // turn, and that nothing yields after ticking has ended.
    EXPECT_EQ(yieldsWhileTicking, std::vector<std::int64_t>{1});
    EXPECT_EQ(listUpdates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShowVersions, StoresTheVersionOfAnExecutableWithItsKey)
{
    // The sample is found relative to this source file, so the test does not depend on the working
    // directory. Where it cannot be read the test is skipped.
    const std::string sample = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/'))
                               + "/../engine/data/pe/v1_2_0_0_x86.exe";
    if (!contentOf(sample))
        GTEST_SKIP() << "no sample executable at " << sample;
    ResultRow row;
    // The cut keeps the closing slash, because the path of a row is its folder followed directly
    // by its name.
    row.folder = sample.substr(0, sample.rfind('/') + 1);
    row.name = sample.substr(sample.rfind('/') + 1);
    list.rows.push_back(row);
    addFile("dir", "notes.txt");
    showVersions();
    const std::string version = engine::ReadFileVersion(sample);
    // Without this check two empty versions would compare equal, and the test would pass without a
    // version having been read.
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(list.rows[0].version, version);
    EXPECT_EQ(list.rows[0].verKey(), results::VersionSortKey(version));
    EXPECT_TRUE(list.rows[1].hasVersion);
    EXPECT_EQ(list.rows[1].version, "");
    EXPECT_EQ(yieldsWhileTicking, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(ShowVersions, RowsDroppedWhileYieldingEndTheLoopCleanly)
{
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        addFile("dir", name);
    // Shrinks three rows to one during the first yield, when the loop has handled row 0. The loop
    // has to ask for the current size before it goes on, or it would touch rows that no longer
    // exist; one recorded yield shows that it stopped.
    onYield = [this] { list.rows.resize(1); };
    showVersions();
    ASSERT_EQ(list.rows.size(), 1U);
    EXPECT_TRUE(list.rows[0].hasVersion);
    EXPECT_EQ(yieldsWhileTicking, std::vector<std::int64_t>{1});
    EXPECT_EQ(list.tag, "Ver");
    EXPECT_EQ(English(progress.statusText), "Tessary is ready.");
}

TEST_F(ShowVersions, TheListUpdatesComeBackWhenTheLoopThrows)
{
    addFile("dir", "a.txt");
    // The exception starts inside the yield, after updates were held back. It has to reach the
    // caller, and on the way out the updates must still be allowed again, or the list would stay
    // frozen.
    onYield = [] { throw std::runtime_error("window event failed"); };
    EXPECT_THROW(showVersions(), std::runtime_error);
    EXPECT_EQ(listUpdates, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace tessary::window
