// SPDX-License-Identifier: MIT
#include "desktop/shell_open.h"
#include "fileops/file_operation.h"
#include "tests/batch/bulk_fixture.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_shell.h"
#include "tests/window/dialog_driver.h"
#include "window/bulk_commands.h"
#include "window/file_operation_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace tessary::window {
namespace {

using batch::kBulkCopy;
using batch::kBulkDelete;
using batch::kBulkMove;
using testing::contentOf;
using testing::exists;
using testing::RowOf;

// Drives the dialog for deleting, moving and copying marked files, and the operation its answer
// leads to, on real files in a temporary tree. Some tests call prepare() and read the widgets;
// others open the dialog modally, press its buttons from a timer and pass the returned choice to
// RunFileOperation. Message boxes, folder pickers and the launcher are scripted: a test queues the
// answers before opening the dialog and afterwards reads what was asked. One dialog object serves
// a whole test, so values kept or reset between uses can be seen.
QString q(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The base class supplies the file tree, the result lists and the host that operations run on.
// This class adds the dialog, its scripted helpers and a record of the operations run.
class FileOperationDialogTest : public testing::BulkTest
{
protected:
    // Built anew at each call from the fixture's members, so a test sets fuzzy before it opens the
    // dialog.
    FileOperationTarget target() { return {lists, frame, fuzzy}; }
    FileOperationUse use()
    {
        return {target(),
                [this](OperationKind kind, const FileOperationUse::Body &body) {
                    // The kind is noted before the body runs, and the body runs at once on the
                    // calling thread. When RunFileOperation returns, the work is finished and its
                    // order can be read from operations.
                    operations.emplace_back(TraitsOf(kind).name);
                    body(host);
                },
                [this] { ++previewCleared; },
                [this](bool shown) { visibility.push_back(shown); },
                [this](int list) { changedLists.push_back(list); },
                service,
                launcher};
    }
    // Opens the dialog in a mode and lets act press its buttons, then runs
    // what "&Yes" chose as the marked-file commands do.
    FileOperationOutcome openAnd(int mode, const std::function<void(FileOperationDialog &)> &act)
    {
        // Must be armed before ask(), which does not return until the dialog closes. The act works
        // on the fixture's own dialog, so the pointer handed in is not needed.
        testing::WhenModalOpens([this, act](QDialog *) { act(dialog); });
        const std::optional<FileOperationChoice> choice = dialog.ask(mode, target());
        // Without a choice nothing is run, and the default outcome stands for "did not run".
        return choice ? RunFileOperation(use(), *choice) : FileOperationOutcome{};
    }
    // Marked rows of no group, so that no last-copies question comes between.
    void markFiles(int count)
    {
        visible().rows.clear();
        // Files are named by their number and hold one byte, so the total in bytes equals the
        // count, and the first file turns up as "0" in a destination or in the trash.
        for (int i = 0; i < count; ++i)
            visible().rows.push_back(RowOf(tree.file("m/" + std::to_string(i), "x"), -1, true));
    }

    testing::ScriptedMessages messages;
    testing::ScriptedShellDialogs pickers;
    testing::RecordingLauncher launcher;
    // Declared after messages and pickers because it is constructed from them.
    FileOperationDialog dialog{messages, pickers};
    bool fuzzy = false;
    std::vector<std::string> operations; // the kinds of operation run
};

TEST_F(FileOperationDialogTest, EachModeHasItsCaptionTextsAndControls)
{
    struct Case
    {
        int mode;
        const char *caption;
        const char *keepStructure;
        const char *openDestDir;
        const char *removeEmptyDir;
        const char *question;
    };
    // A null text means that the control is hidden in that mode: a delete has no destination
    // options, and a copy leaves no emptied folders to remove.
    const Case cases[] = {
        {kBulkDelete, "Delete files", nullptr, nullptr, "Remove &empty directories after deleting",
         "Are you sure to delete the marked files?"},
        {kBulkMove, "Move files", "Move with directory &structure",
         "Open destination folder after moving", "Remove &empty directories after moving",
         "Are you sure to move the marked files to destination folder?"},
        {kBulkCopy, "Copy files", "Copy with directory &structure",
         "Open destination folder after copying", nullptr,
         "Are you sure to copy the marked files to destination folder?"},
    };
    markFiles(2);
    const QString amount = QStringLiteral("2 files, 2 Bytes");
    const QString paths = q(visible().rows[0].path() + "\n" + visible().rows[1].path());
    // isVisible() is false for a child of a hidden window, so the dialog is shown, without
    // blocking, before any visibility is checked. The modes are then switched on the open dialog,
    // which also shows that controls of the previous mode go away.
    dialog.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        dialog.prepare(c.mode, target());
        const bool deleting = c.mode == kBulkDelete;
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(dialog.warningPicture->isVisible()) << "the trash is chosen";
        EXPECT_EQ(dialog.notesLabel->isVisible(), deleting);
        EXPECT_EQ(dialog.deleteGroup->isVisible(), deleting);
        EXPECT_EQ(dialog.destinationGroup->isVisible(), !deleting);
        EXPECT_TRUE(dialog.yesToAllBox->isVisible());
        EXPECT_EQ(dialog.keepStructureBox->isVisible(), c.keepStructure != nullptr);
        EXPECT_EQ(dialog.openDestinationBox->isVisible(), c.openDestDir != nullptr);
        EXPECT_EQ(dialog.removeEmptyFoldersBox->isVisible(), c.removeEmptyDir != nullptr);
        // The structure and open-destination texts are null in the same case, so one check covers
        // both.
        if (c.keepStructure) {
            EXPECT_EQ(dialog.keepStructureBox->text(), QString::fromLatin1(c.keepStructure));
            EXPECT_EQ(dialog.openDestinationBox->text(), QString::fromLatin1(c.openDestDir));
        }
        if (c.removeEmptyDir) {
            EXPECT_EQ(dialog.removeEmptyFoldersBox->text(), QString::fromLatin1(c.removeEmptyDir));
        }
        const QString question = QString::fromLatin1(c.question) + QStringLiteral("\n");
        EXPECT_EQ(dialog.messageLabel->text(), question + amount);
        EXPECT_EQ(dialog.pathsLabel->text(), paths);
    }
    dialog.hide();
    // These texts do not depend on the mode, so one check after the loop is enough.
    EXPECT_EQ(dialog.yesToAllBox->text(),
              QStringLiteral("Respond with Yes to All for any dialog box that is displayed. "));
    EXPECT_EQ(dialog.toTrashButton->text(),
              QStringLiteral("Move to trash (*A file that cannot be moved to the trash stays where "
                             "it is and is reported.)"));
    EXPECT_EQ(dialog.deletePermanentlyButton->text(), QStringLiteral("Delete permanently"));
    EXPECT_EQ(dialog.destinationGroup->title(), QStringLiteral("Destination"));
    EXPECT_EQ(dialog.browseButton->text(), QStringLiteral("&Browse..."));
    EXPECT_EQ(dialog.okButton->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(dialog.cancelButton->text(), QStringLiteral("&No"));
    EXPECT_FALSE(dialog.warningPicture->accessibleName().isEmpty());
    EXPECT_FALSE(dialog.destinationEdit->accessibleName().isEmpty());
}

// Only a permanent delete warns and recommends a temporary folder; a move to
// the trash says how the files come back. The texts follow the choice.
TEST_F(FileOperationDialogTest, TheDeleteWarningFollowsTheChosenWay)
{
    markFiles(1);
    const QString question
        = QStringLiteral("Are you sure to delete the marked files?\n1 file, 1 Bytes");
    const QString warning = QStringLiteral(
        "WARNING: Delete files at your own risk. You should make sure those files can be "
        "deleted safely, if you are not sure, just leave it here by clicking 'No'.\n\n");
    const QString recommendation
        = QStringLiteral("RECOMMENDATION: It is recommended you move files to a temporary "
                         "folder for keeping some time before deletion.");
    const QString trash = QStringLiteral(
        "The files go to the trash: \"Undo last file operation\" brings them back.");
    // Shown first, since the visibility checks below would otherwise fail for every widget.
    dialog.show();
    dialog.prepare(kBulkDelete, target());
    // Going back to the trash at the end shows that the warning, its picture and the bold font are
    // taken away again. prepare() ran once, before the loop, so the changes come from the radio
    // buttons alone.
    for (const bool permanently : {false, true, false}) {
        SCOPED_TRACE(permanently ? "Delete permanently" : "Move to trash");
        (permanently ? dialog.deletePermanentlyButton : dialog.toTrashButton)->setChecked(true);
        EXPECT_EQ(dialog.warningPicture->isVisible(), permanently);
        // The warning goes in front of the question in the same label, and its two closing line
        // breaks leave a blank line between them.
        EXPECT_EQ(dialog.messageLabel->text(), (permanently ? warning : QString()) + question);
        EXPECT_EQ(dialog.notesLabel->text(), permanently ? recommendation : trash);
        EXPECT_EQ(dialog.notesLabel->font().bold(), permanently);
        EXPECT_TRUE(dialog.notesLabel->isVisible());
    }
    dialog.hide();
}

// A long path stays on one line, elided in the middle; its accessible
// description holds it whole.
TEST_F(FileOperationDialogTest, ALongPathIsOneLineElidedInTheMiddle)
{
    // Two folder names of 120 characters each stay within the usual limit for a single name, while
    // together they make a path too long for the line.
    const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e');
    const std::string path = tree.file(deep + "/the end.jpg", "x");
    visible().rows = {RowOf(path, -1, true), RowOf(tree.file("short.txt", "y"), -1, true)};
    dialog.prepare(kBulkMove, target());
    const QStringList lines = dialog.pathsLabel->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NE(lines[0], q(path));
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(lines[0].contains(QChar(0x2026))) << lines[0].toStdString();
    // The start of the root and the file name must both survive, which places the cut in the
    // middle.
    EXPECT_TRUE(lines[0].startsWith(q(tree.root()).left(5)));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("the end.jpg"))) << lines[0].toStdString();
    // A path that fits is left as it is, even next to one that was shortened.
    EXPECT_EQ(lines[1], q(tree.path("short.txt")));
    EXPECT_FALSE(dialog.pathsLabel->wordWrap());
    EXPECT_EQ(dialog.pathsLabel->accessibleDescription(), q(path + "\n" + tree.path("short.txt")));
    EXPECT_FALSE(dialog.pathsLabel->accessibleName().isEmpty());
}

TEST_F(FileOperationDialogTest, ThePreviewListsTenFilesThenAndMore)
{
    // The two sides of the limit: ten files are all listed, and the eleventh is replaced by the
    // closing line.
    for (const int count : {10, 11}) {
        SCOPED_TRACE(count);
        markFiles(count);
        dialog.prepare(kBulkCopy, target());
        // The added line break at the end gives one empty last item. Ten files make 1 question + 1
        // amount + 10 paths + 1 empty = 13 lines; with eleven files "and more ..." makes it 14.
        const QStringList lines = (dialog.messageLabel->text() + QStringLiteral("\n")
                                   + dialog.pathsLabel->text() + QStringLiteral("\n"))
                                      .split(QLatin1Char('\n'));
        // The question, how much, the paths, "and more ..." when more, and the empty rest.
        ASSERT_EQ(lines.size(), count == 10 ? 13 : 14);
        EXPECT_EQ(lines[1], QStringLiteral("%1 files, %1 Bytes").arg(count));
        // The paths start at index 2, so index 11 holds the tenth, rows[9].
        EXPECT_EQ(lines[11], q(visible().rows[9].path()));
        EXPECT_EQ(lines[12], count == 10 ? QString() : QStringLiteral("and more ..."));
    }
}

TEST_F(FileOperationDialogTest, TheAmountCountsEveryMarkedFileWithItsSize)
{
    struct Case
    {
        std::vector<std::size_t> sizes;
        const char *amount;
    };
    // Units step by 1024: three files of 1024 bytes are 3072 bytes, or 3.00 KB. The last case has
    // twelve files, more than the ten the preview lists, so the sum must take in the unlisted ones
    // too: 12 x 2 MB = 24.00 MB.
    const Case cases[] = {
        {{5}, "1 file, 5 Bytes"},
        {{1024, 1024, 1024}, "3 files, 3.00 KB"},
        {std::vector<std::size_t>(12, 2 * 1024 * 1024), "12 files, 24.00 MB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        visible().rows.clear();
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            visible().rows.push_back(
                RowOf(tree.file("s/" + std::to_string(i), std::string(c.sizes[i], 'x')), -1, true));
        // One unmarked byte that must change neither the count nor the size.
        visible().rows.push_back(RowOf(tree.file("s/unmarked", "y"), -1, false));
        dialog.prepare(kBulkDelete, target());
        // The amount closes the message; the paths follow below it.
        EXPECT_TRUE(dialog.messageLabel->text().endsWith(
            QStringLiteral("?\n%1").arg(QString::fromLatin1(c.amount))))
            << dialog.messageLabel->text().toStdString();
    }
}

TEST_F(FileOperationDialogTest, YesRunsTheOperationInTheCallersOperationState)
{
    markFiles(3);
    const std::string first = visible().rows[0].path();
    // Only "Yes to All" and "&Yes" are pressed; the way of deleting is left at the trash, which
    // the checks below rely on.
    const FileOperationOutcome outcome = openAnd(kBulkDelete, [](FileOperationDialog &d) {
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    EXPECT_TRUE(outcome.ran);
    // The lists are brought in line with the disk in an operation that no
    // cancel of the files can stop.
    EXPECT_EQ(operations, (std::vector<std::string>{"BulkFileOperation", "RemoveVanishedRows"}));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(exists(first));
    // The trash keeps its contents in a "files" folder, and the first marked file is named "0".
    EXPECT_TRUE(exists(trash() + "/files/0"));
    EXPECT_TRUE(visible().rows.empty());
    // The outcome flags changed lists by number, and frame is the number of the list the operation
    // was given.
    EXPECT_TRUE(outcome.listsChanged[static_cast<std::size_t>(frame)]);
    EXPECT_GT(previewCleared, 0);
    ASSERT_EQ(host.messages.size(), 1U);
    // rfind with position 0 matches at the start or not at all, so this checks the opening of the
    // report and leaves the rest free.
    EXPECT_EQ(English(host.messages[0].text).rfind("Moved to the trash: 3 of 3 files.", 0), 0U);
}

TEST_F(FileOperationDialogTest, YesReturnsTheChoiceAndActsOnNoFile)
{
    markFiles(1);
    const QString dest = q(tree.folder("dest"));
    testing::WhenModalOpens([&](QDialog *) {
        dialog.destinationEdit->setText(dest);
        dialog.keepStructureBox->setChecked(true);
        dialog.openDestinationBox->setChecked(true);
        dialog.okButton->click();
    });
    // Calls ask() directly instead of openAnd(), so RunFileOperation is never reached. What
    // remains is the effect of the dialog alone: a filled-in choice, with the file in place and
    // nothing opened.
    const std::optional<FileOperationChoice> choice = dialog.ask(kBulkMove, target());
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->bulk.operation, kBulkMove);
    EXPECT_EQ(choice->bulk.destinationFolder, dest.toStdString());
    EXPECT_TRUE(choice->bulk.keepStructure);
    EXPECT_FALSE(choice->bulk.yesToAll);
    EXPECT_TRUE(choice->openDestination);
    EXPECT_TRUE(exists(visible().rows[0].path()));
    EXPECT_TRUE(operations.empty());
    EXPECT_TRUE(launcher.urls.empty());
}

TEST_F(FileOperationDialogTest, NoAndTheCloseBoxChangeNothingOnDisk)
{
    markFiles(1);
    // Both ways out must give no choice. They differ in what the dialog remembers, which
    // ValuesSurviveBetweenUsesUntilTheCloseBoxResetsThem covers.
    for (const bool closeBox : {false, true}) {
        const FileOperationOutcome outcome
            = openAnd(kBulkDelete, [closeBox](FileOperationDialog &d) {
                  if (closeBox)
                      d.close();
                  else
                      d.cancelButton->click();
              });
        EXPECT_FALSE(outcome.ran);
        EXPECT_TRUE(exists(visible().rows[0].path()));
    }
    EXPECT_TRUE(operations.empty());
}

// A destination that cannot be used keeps the dialog open and says why;
// a missing one is made when the user agrees.
TEST_F(FileOperationDialogTest, ADestinationThatCannotBeUsedKeepsTheDialogOpen)
{
    const std::string file = tree.file("notes.txt", "x");
    struct Case
    {
        std::string typed;
        std::vector<int> answers;
        QString question; // "" for none
        QString warning;  // "" for none
    };
    // Each row queues the one answer its message needs. The last path lies below a regular file,
    // so the warning names both the path typed and the file that stands in the way.
    const Case cases[] = {
        {"", {desktop::MsgOK}, {}, QStringLiteral("Please choose a destination folder.")},
        {"Sorted", {desktop::MsgOK}, {}, QStringLiteral("Please type a full folder path.")},
        {tree.path("missing"), {desktop::MsgNo}, q("Create " + tree.path("missing") + "?"), {}},
        {file + "/sub",
         {desktop::MsgOK},
         {},
         q("Cannot use " + file + "/sub as the destination: " + file
           + " is a file, not a folder.")},
    };
    for (const int mode : {kBulkMove, kBulkCopy}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed + (mode == kBulkMove ? " move" : " copy"));
            markFiles(1);
            messages.answers = {c.answers.begin(), c.answers.end()};
            bool stillOpen = false;
            openAnd(mode, [&](FileOperationDialog &d) {
                d.destinationEdit->setText(q(c.typed));
                d.okButton->click();
                // Read inside the act, while ask() is still running. After the cancel below, the
                // dialog is closed in either case.
                stillOpen = d.isVisible();
                // The refused "&Yes" left the dialog open, so it has to be closed here or ask()
                // would not return.
                d.cancelButton->click();
            });
            EXPECT_TRUE(stillOpen);
            ASSERT_EQ(messages.shown.size(), 1U);
            const desktop::MessageRequest &shown = messages.shown[0];
            // A row expects either a question with Yes and No or a plain warning, never both.
            if (!c.question.isEmpty()) {
                EXPECT_EQ(shown.text, c.question);
                EXPECT_EQ(shown.buttons, desktop::MsgButtons::YesNo);
            } else {
                EXPECT_EQ(shown.text, c.warning);
                EXPECT_EQ(shown.icon, desktop::MsgIcon::Exclamation);
                EXPECT_EQ(shown.title, QString());
            }
            // Answering No to "Create ...?" must not leave the folder behind.
            EXPECT_FALSE(exists(tree.path("missing")));
            EXPECT_TRUE(exists(visible().rows[0].path()));
            // The record grows from message to message, and the check above expects one per case.
            messages.shown.clear();
        }
    }
    EXPECT_TRUE(operations.empty());
}

TEST_F(FileOperationDialogTest, AMissingDestinationIsMadeWhenTheUserAgrees)
{
    markFiles(1);
    const std::string source = visible().rows[0].path();
    // Two levels are missing, "Sorted" and the folder in it, and a single Yes creates both.
    const std::string dest = tree.path("Sorted/Phone dupes");
    messages.answers = {desktop::MsgYes};
    openAnd(kBulkMove, [&](FileOperationDialog &d) {
        d.destinationEdit->setText(q(dest));
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    // A lower bound, as just the first message matters here: it must be the question about the
    // folder.
    ASSERT_GE(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, q("Create " + dest + "?"));
    EXPECT_FALSE(exists(source));
    // The structure box is not ticked, so the file lands directly in the destination under its own
    // name.
    EXPECT_EQ(contentOf(dest + "/0"), "x");
}

TEST_F(FileOperationDialogTest, AFolderThatCannotBeMadeSaysWhyAndNothingMoves)
{
    markFiles(1);
    // A link that leads nowhere: the folder would be made through it.
    tree.symlink(tree.path("nowhere"), "dangling");
    // The Yes agrees to create the folder; the OK closes the message about the failure that
    // follows.
    messages.answers = {desktop::MsgYes, desktop::MsgOK};
    bool stillOpen = false;
    openAnd(kBulkMove, [&](FileOperationDialog &d) {
        d.destinationEdit->setText(q(tree.path("dangling/sub")));
        d.okButton->click();
        stillOpen = d.isVisible();
        d.cancelButton->click();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.shown.size(), 2U);
    // The text after the colon is the reason for the failure, so only the part before it is
    // compared.
    EXPECT_TRUE(
        messages.shown[1].text.startsWith(q("Cannot create " + tree.path("dangling/sub") + ": ")))
        << messages.shown[1].text.toStdString();
    // The link's target must not come into being as a side effect of the attempt.
    EXPECT_FALSE(exists(tree.path("nowhere")));
    EXPECT_TRUE(exists(visible().rows[0].path()));
    EXPECT_TRUE(operations.empty());
}

TEST_F(FileOperationDialogTest, ValuesSurviveBetweenUsesUntilTheCloseBoxResetsThem)
{
    markFiles(1);
    const QString dest = q(tree.folder("dest"));
    openAnd(kBulkCopy, [&](FileOperationDialog &d) {
        d.destinationEdit->setText(dest);
        d.keepStructureBox->setChecked(true);
        // The delete choice is hidden while copying, but its button can still be set, so one use
        // fills in values of both kinds.
        d.deletePermanentlyButton->setChecked(true);
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    // With the structure kept, the file's whole absolute path is rebuilt below the destination,
    // which is why the two paths are simply joined.
    EXPECT_TRUE(exists(tree.path("dest") + visible().rows[0].path()));
    // "&No" drops the operation but not the values, unlike the close box used further down.
    openAnd(kBulkCopy, [](FileOperationDialog &d) { d.cancelButton->click(); });
    EXPECT_EQ(dialog.destinationEdit->text(), dest);
    EXPECT_TRUE(dialog.keepStructureBox->isChecked());
    EXPECT_TRUE(dialog.deletePermanentlyButton->isChecked());
    openAnd(kBulkMove, [](FileOperationDialog &d) { d.close(); });
    // The folder the dialog remembers is cleared, not just the text in the field.
    EXPECT_TRUE(dialog.destinationFolder.isEmpty());
    EXPECT_FALSE(dialog.keepStructureBox->isChecked());
    EXPECT_FALSE(dialog.yesToAllBox->isChecked());
    EXPECT_TRUE(dialog.toTrashButton->isChecked());
}

// The folder structure is chosen for a move and for a copy on its own: the
// box a move left ticked is not ticked in the next copy, nor the other way round.
TEST_F(FileOperationDialogTest, MoveAndCopyEachKeepTheirOwnFolderStructureChoice)
{
    markFiles(1);
    // Returns the tick as found on opening, then leaves the given one behind. Leaving by "&No"
    // matters: the close box would reset the choice.
    const auto ticked = [this](int mode, bool tick) {
        bool shown = false;
        openAnd(mode, [&](FileOperationDialog &d) {
            shown = d.keepStructureBox->isChecked();
            d.keepStructureBox->setChecked(tick);
            d.cancelButton->click();
        });
        return shown;
    };
    // Each call checks what the last call in the same mode left. The move leaves true here and
    // finds true two lines down, although a copy that left false came between.
    EXPECT_FALSE(ticked(kBulkMove, true));
    EXPECT_FALSE(ticked(kBulkCopy, false)) << "not carried from the move";
    EXPECT_TRUE(ticked(kBulkMove, false)) << "the move keeps its own";
    EXPECT_FALSE(ticked(kBulkMove, false));
    EXPECT_FALSE(ticked(kBulkCopy, true));
    EXPECT_FALSE(ticked(kBulkMove, false)) << "not carried from the copy";
    // Finds the tick that the copy left two calls earlier, after a move in between that set its
    // own box to false.
    EXPECT_TRUE(ticked(kBulkCopy, true));
}

// After a permanent delete with "Yes to All", the next delete starts again
// at the trash and asks; the destination and the other choices stay.
TEST_F(FileOperationDialogTest, EveryDeleteStartsAtTheTrashWithoutYesToAll)
{
    markFiles(1);
    const QString dest = q(tree.folder("dest"));
    // A completed copy fills in the destination and its options, so the deletes that follow have
    // something they could wrongly reset.
    openAnd(kBulkCopy, [&](FileOperationDialog &d) {
        d.destinationEdit->setText(dest);
        d.keepStructureBox->setChecked(true);
        d.openDestinationBox->setChecked(true);
        d.okButton->click();
    });
    openAnd(kBulkDelete, [](FileOperationDialog &d) {
        d.deletePermanentlyButton->setChecked(true);
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    EXPECT_TRUE(visible().rows.empty());
    // The permanent delete emptied the list, so a new marked file is needed before the dialog is
    // opened again.
    markFiles(1);
    bool trashChosen = false;
    // Both flags start at the opposite of what is expected, so the test fails if the dialog never
    // opens.
    bool yesToAllTicked = true;
    openAnd(kBulkDelete, [&](FileOperationDialog &d) {
        trashChosen = d.toTrashButton->isChecked();
        yesToAllTicked = d.yesToAllBox->isChecked();
        d.cancelButton->click();
    });
    EXPECT_TRUE(trashChosen);
    EXPECT_FALSE(yesToAllTicked);
    EXPECT_EQ(dialog.destinationEdit->text(), dest);
    // Read after the delete has closed: the box still shows the tick made for the copy, although a
    // delete hides it.
    EXPECT_TRUE(dialog.keepStructureBox->isChecked());
    EXPECT_TRUE(dialog.openDestinationBox->isChecked());
}

TEST_F(FileOperationDialogTest, BrowseStartsAtTheHomeFolderWhenNoDestinationIsKnown)
{
    markFiles(1);
    const QString chosen = q(tree.folder("picked"));
    // The first pick returns a folder; the second is empty, as when the picker is cancelled, and
    // must leave the field alone.
    pickers.folderAnswers = {chosen, QString()};
    openAnd(kBulkMove, [](FileOperationDialog &d) {
        d.browseButton->click();
        d.browseButton->click();
        d.cancelButton->click();
    });
    ASSERT_EQ(pickers.folderRequests.size(), 2U);
    EXPECT_EQ(pickers.folderRequests[0].title, QStringLiteral("Select destination folder"));
    EXPECT_EQ(pickers.folderRequests[0].initialFolder, QDir::homePath() + QStringLiteral("/"));
    // The second request starts at the folder just picked. The field holds it without its last
    // character, the closing slash.
    EXPECT_EQ(pickers.folderRequests[1].initialFolder, chosen.chopped(1));
    EXPECT_EQ(dialog.destinationEdit->text(), chosen.chopped(1));
}

// "&Browse..." starts at the folder typed when it is there, else at the last
// destination of this run, which the close box does not forget.
TEST_F(FileOperationDialogTest, BrowseStartsAtTheTypedOrTheLastDestinationOfTheRun)
{
    markFiles(1);
    const std::string used = tree.folder("used");
    const std::string typed = tree.folder("typed");
    // A copy that is carried out makes "used" the last destination of the run.
    openAnd(kBulkCopy, [&](FileOperationDialog &d) {
        d.destinationEdit->setText(q(used));
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    // Closing empties the field, so the first "&Browse..." below cannot take its start from there.
    openAnd(kBulkMove, [](FileOperationDialog &d) { d.close(); });
    ASSERT_TRUE(dialog.destinationEdit->text().isEmpty());
    // Three cancelled picks, so the field changes only where the test types into it.
    pickers.folderAnswers = {QString(), QString(), QString()};
    // Three starts in turn: an empty field gives the last destination, an existing typed folder
    // gives itself, and a typed folder that is missing falls back to the last destination.
    openAnd(kBulkMove, [&](FileOperationDialog &d) {
        d.browseButton->click();
        d.destinationEdit->setText(q(typed));
        d.browseButton->click();
        d.destinationEdit->setText(q(tree.path("not there")));
        d.browseButton->click();
        d.cancelButton->click();
    });
    ASSERT_EQ(pickers.folderRequests.size(), 3U);
    EXPECT_EQ(pickers.folderRequests[0].initialFolder, q(used));
    EXPECT_EQ(pickers.folderRequests[1].initialFolder, q(typed));
    EXPECT_EQ(pickers.folderRequests[2].initialFolder, q(used));
}

TEST_F(FileOperationDialogTest, GroupsThatWouldLoseEveryCopyAreAskedAboutWhateverYesToAllSays)
{
    const std::string a = tree.file("a.txt", "same");
    const std::string b = tree.file("b.txt", "same");
    // Both files are in group 5 and both are marked, so deleting them would leave no copy.
    // markFiles() avoids this question by using rows of no group.
    visible().rows = {RowOf(a, 5, true), RowOf(b, 5, true)};
    // Makes the question say that the files are similar, not identical.
    fuzzy = true;
    messages.answers = {desktop::MsgNo};
    openAnd(kBulkDelete, [](FileOperationDialog &d) {
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::YesNo);
    // No is the default, so confirming the box without reading it deletes nothing.
    EXPECT_EQ(messages.shown[0].defaultButton, desktop::MsgNo);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("similar, not identical")));
    // The No stops the command before an operation starts, so the list of operations stays empty
    // and not merely the disk unchanged.
    EXPECT_TRUE(operations.empty());
    EXPECT_TRUE(exists(a));

    messages.answers = {desktop::MsgYes};
    openAnd(kBulkDelete, [](FileOperationDialog &d) {
        d.yesToAllBox->setChecked(true);
        d.okButton->click();
    });
    // The record was not cleared, so two means one question in each run.
    EXPECT_EQ(messages.shown.size(), 2U);
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(b));
}

TEST_F(FileOperationDialogTest, TheDestinationOpensAfterASuccessfulMove)
{
    markFiles(1);
    const std::string dest = tree.folder("dest");
    openAnd(kBulkMove, [&](FileOperationDialog &d) {
        d.destinationEdit->setText(q(dest));
        // Answers further questions in advance; messages.answers is empty in this test.
        d.yesToAllBox->setChecked(true);
        d.openDestinationBox->setChecked(true);
        d.okButton->click();
    });
    // Exactly one folder is opened, however many files were moved.
    ASSERT_EQ(launcher.urls.size(), 1U);
    EXPECT_EQ(launcher.urls[0], desktop::FileUrl(dest));
}

TEST_F(FileOperationDialogTest, TheCommandsAskForMarksFirst)
{
    struct Case
    {
        int mode;
        const char *text;
    };
    const Case cases[] = {
        {kBulkDelete, "Please mark files before deletion."},
        {kBulkMove, "Please mark files before moving files."},
        {kBulkCopy, "Please mark files before copying files."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        visible().rows.clear();
        // No timer is armed here or for the unmarked row below, because neither call may open the
        // dialog; it would wait with nothing to close it.
        AskForFileOperation(c.mode, dialog, messages, target());
        EXPECT_TRUE(messages.shown.empty()) << "an empty list says nothing";
        markFiles(1);
        // A row without a mark differs from an empty list: now the command explains what to do
        // first and returns no choice.
        visible().rows[0].marked = false;
        messages.answers = {desktop::MsgOK};
        const std::optional<FileOperationChoice> choice
            = AskForFileOperation(c.mode, dialog, messages, target());
        EXPECT_FALSE(choice.has_value());
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::None);
        EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::OK);
        EXPECT_EQ(messages.shown[0].title, QString());
        messages.shown.clear();
    }
    // With a marked file the same command does open the dialog, so a timer is armed to press
    // "&No".
    markFiles(1);
    testing::WhenModalOpens(
        [](QDialog *d) { qobject_cast<FileOperationDialog *>(d)->cancelButton->click(); });
    AskForFileOperation(kBulkMove, dialog, messages, target());
    // The caption outlives the closed dialog and shows that the mode passed to the command reached
    // it.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Move files"));
}

} // namespace
} // namespace tessary::window
