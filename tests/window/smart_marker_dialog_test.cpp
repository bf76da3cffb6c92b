// SPDX-License-Identifier: MIT
#include "results/result_lists.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_messages.h"
#include "tests/window/dialog_driver.h"
#include "window/histories.h"
#include "window/reminder_box.h"
#include "window/settings.h"
#include "window/smart_marker_dialog.h"
#include "window/tooltips.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tessary::window {
namespace {

using results::ResultList;
using results::ResultListId;
using results::ResultRow;
using Texts = std::vector<std::string>;

// Seconds since the Unix epoch: 11323 days of 86400 seconds reach 1 January 2001 UTC, and 12053
// days reach 1 January 2003. The date tests rely just on the first being smaller, so that one file
// of a pair counts as older.
constexpr std::int64_t kYear2001 = 978307200;
constexpr std::int64_t kYear2003 = 1041379200;

// The size is the same 100 for all rows, so a size criterion cannot tell them apart and the date
// decides within a group. Marks and selections keep the defaults of ResultRow; a test that needs
// them sets them on the finished list.
ResultRow fileIn(std::string folder, std::string name, std::int32_t groupNumber,
                 std::int64_t modified)
{
    ResultRow row;
    row.folder = std::move(folder);
    row.name = std::move(name);
    row.groupNumber = groupNumber;
    row.size = 100;
    row.modified = modified;
    return row;
}

// Three groups: both files of group 1 lie below /A/; groups 2 and 3 have
// names for the pattern "*.jpg; a*.gif".
ResultList duplicates()
{
    ResultList list(ResultListId::Duplicates);
    // The groups are interleaved on purpose of the order checks: marking is expected to leave the
    // rows sorted by group 1, 2, 3. Each group pairs a 2001 file with a 2003 file. Tests address
    // rows by index, such as rows[3] for /D/b.gif and rows[4] for /A/B/new.txt, so moving or
    // inserting a row here changes what they set up.
    list.rows = {fileIn("/C/", "photo.JPG", 2, kYear2001), fileIn("/A/", "old.txt", 1, kYear2001),
                 fileIn("/E/", "keep.txt", 3, kYear2003),  fileIn("/D/", "b.gif", 2, kYear2003),
                 fileIn("/A/B/", "new.txt", 1, kYear2003), fileIn("/C/", "Anim.GIF", 3, kYear2001)};
    return list;
}

// The names come in row order, so comparing them with a fixed list checks the order of the rows
// after marking as well as the marks.
Texts markedNames(const ResultList &list)
{
    Texts names;
    for (const ResultRow &row : list.rows) {
        if (row.marked)
            names.push_back(row.name);
    }
    return names;
}

// GoogleTest builds a new fixture for each test, so settings, history and recorded calls start
// fresh. The lambdas given to the dialog capture this fixture, so a dialog must not outlive it;
// the tests hold theirs in local variables, which end first.
class SmartMarkerDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running. That matters because open()
        // dereferences store, which is still null at this point.
        ASSERT_TRUE(m_dir.isValid());
        // An INI file in the temporary directory keeps the history away from the user's own
        // settings and lets a test open the same path again to check what was stored.
        store = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("Tessary.ini")),
                                            QSettings::IniFormat);
    }

    // Runs every long step of the dialog at once with the recording host.
    SmartMarkerStepRunner runner()
    {
        // The step has finished by the time the runner returns, so a test can check results right
        // after a click. The kind is noted before the step runs, which gives the order of
        // starting. The runner returns true even if the host was cancelled, so a cancel reaches
        // the dialog through the step itself.
        return [this](OperationKind kind, const SmartMarkerStep &step) {
            steps.push_back(kind);
            step(host);
            return true;
        };
    }

    // Built and loaded; shown unless it is to be opened with exec().
    std::unique_ptr<SmartMarkerDialog> open(ResultList &list, bool show = true)
    {
        // Marks set by the dialog appear in the caller's list, so that list has to live as long as
        // the dialog. The tests declare it first, and the dialog is then destroyed before it.
        SmartMarkerServices services{
            list,
            settings,
            *store,
            presets.fileTypePresets(),
            messages,
            reminders,
            runner(),
            QStringLiteral("/opt/tessary/help/mark.htm"),
            [this](const QString &page, QWidget *) { helpOpened.push_back(page); },
            [this](bool reordered) { listChanges.push_back(reordered); },
        };
        auto dialog = std::make_unique<SmartMarkerDialog>(services);
        // Loading comes before showing, as the tests select folders right after open() returns. An
        // ASSERT cannot be used here because it needs a function that returns void. This call is
        // also why SmartMarkerLoad comes first in the recorded steps.
        EXPECT_TRUE(dialog->loadFolders());
        if (show)
            dialog->show();
        return dialog;
    }

    // Selects the folder rows with these texts.
    static void selectFolders(SmartMarkerDialog &dialog, const QStringList &folders)
    {
        QAbstractItemModel *model = dialog.folderTree->model();
        for (const QString &folder : folders) {
            // FindListIndex counts from 1 while model rows count from 0: a result of 3 means row
            // 2. A result of 0 becomes -1 and fails the check below.
            const int row = FindListIndex(model, folder) - 1;
            // A fatal failure leaves just this helper, not the calling test, which carries on with
            // fewer folders selected than it asked for.
            ASSERT_GE(row, 0) << folder.toStdString();
            // Select without Clear adds to the folders already selected, and Rows takes in the
            // count column too, so that whole rows are selected.
            dialog.folderTree->selectionModel()->select(
                model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Column 0 holds the folder and column 1 its number of rows. This walks the model, so folders
    // hidden by the filter box are included; a test of the filter has to ask the view instead.
    static QStringList folderRows(const SmartMarkerDialog &dialog, int column = 0)
    {
        QStringList rows;
        const QAbstractItemModel *model = dialog.folderTree->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, column).data().toString());
        return rows;
    }

    // Members are destroyed in reverse order, so store goes first and can still write its pending
    // values before the directory is removed. Keep m_dir above store.
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> store;
    Presets presets = BuildPresets();
    // One settings object serves all dialogs of a test, so a choice such as "don't show again"
    // made in one dialog is seen by the next.
    Settings settings;
    testing::ScriptedMessages messages;
    // Built from messages, so it has to stay declared after it.
    MessagesReminderService reminders{messages};
    testing::RecordingHost host;
    std::vector<OperationKind> steps;
    std::vector<QString> helpOpened;
    // One entry per notification from the dialog: true when the rows were also reordered, as after
    // "Mark", and false when just the marks changed, as after "Clear Marks".
    std::vector<bool> listChanges;
};

TEST_F(SmartMarkerDialogTest, OpensWithItsDefaultsAndEnablesTheListsThatApply)
{
    struct Case
    {
        ResultListId id;
        bool versions;
        bool sizeEnabled;
    };
    // The four cases pair the two flags in all combinations, so neither can pass by following the
    // other. The size list is expected to be enabled for SameName and Portions and disabled for
    // Duplicates and ZeroSize, whatever the tag says.
    for (const Case &c :
         {Case{ResultListId::Duplicates, false, false}, Case{ResultListId::SameName, true, true},
          Case{ResultListId::Portions, false, true}, Case{ResultListId::ZeroSize, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.id));
        ResultList list(c.id);
        list.rows = {fileIn("/x/", "a", 1, kYear2001)};
        // The versions flag plays two parts: it sets the tag of the list and gives the expected
        // state of both version lists.
        list.tag = c.versions ? "Ver" : "";
        auto dialog = open(list);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Smart Marking"));
        EXPECT_TRUE(dialog->isWindow());
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->sizeCombo->isEnabled(), c.sizeEnabled);
        EXPECT_EQ(dialog->versionCombo->isEnabled(), c.versions);
        EXPECT_EQ(dialog->keepVersionCombo->isEnabled(), c.versions);
        for (QComboBox *choice :
             {dialog->dateCombo, dialog->sizeCombo, dialog->versionCombo, dialog->keepVersionCombo})
            EXPECT_EQ(choice->currentText(), QStringLiteral("(Unspecified)"));
        // This default goes together with "Keep at least one" being checked: without a date or
        // version to choose by, "Mark" would be refused.
        EXPECT_EQ(dialog->keepDateCombo->currentText(), QStringLiteral("Keep Newest Files"));
        EXPECT_TRUE(dialog->subFolderBox->isChecked());
        EXPECT_TRUE(dialog->keepOneBox->isChecked());
        // It opens on the page of the folders (the pattern and "Keep at least one").
        EXPECT_EQ(dialog->currentOptionFrame, 1);
        // isVisible() is false for any child of a window that is not shown, so the page checks
        // mean something just because open() has shown the dialog.
        EXPECT_FALSE(dialog->optionFrames[0]->isVisible());
        EXPECT_TRUE(dialog->optionFrames[1]->isVisible());
    }
    ResultList list = duplicates();
    auto dialog = open(list);
    dialog->optionTabs->setCurrentIndex(0);
    EXPECT_EQ(dialog->currentOptionFrame, 0);
    EXPECT_TRUE(dialog->optionFrames[0]->isVisible());
    EXPECT_FALSE(dialog->optionFrames[1]->isVisible());
    dialog->optionTabs->setCurrentIndex(1);
    EXPECT_EQ(dialog->currentOptionFrame, 1);
    EXPECT_FALSE(dialog->optionFrames[0]->isVisible());
    EXPECT_TRUE(dialog->optionFrames[1]->isVisible());
}

TEST_F(SmartMarkerDialogTest, ListsTheFoldersWithTheirRowCountsAndShowsTheLoadingInTheWindow)
{
    ResultList list(ResultListId::Duplicates);
    // Rows lie in /data/, /data/a/b/ (two) and /data/a/c/. The folders "/" and "/data/a/" hold
    // none themselves but are still listed, as parents of those that do.
    list.rows = {fileIn("/data/a/b/", "1", 1, 0), fileIn("/data/a/c/", "2", 1, 0),
                 fileIn("/data/a/b/", "3", 2, 0), fileIn("/data/", "4", 2, 0)};
    auto dialog = open(list);
    EXPECT_EQ(
        folderRows(*dialog),
        (QStringList{QStringLiteral("/"), QStringLiteral("/data/"), QStringLiteral("/data/a/"),
                     QStringLiteral("/data/a/b/"), QStringLiteral("/data/a/c/")}));
    EXPECT_EQ(dialog->folderTree->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Folders"));
    // With sub-folders counted, a folder includes what lies below it: /data/a/ has 2 from b and 1
    // from c, making 3, and /data/ adds its own file "4", making 4.
    EXPECT_EQ(folderRows(*dialog, 1),
              (QStringList{QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("3"),
                           QStringLiteral("2"), QStringLiteral("1")}));
    // Unchecking the box changes the counts at once, without another load. Now a folder counts its
    // own rows alone, so /data/a/ falls from 3 to 0 and /data/ from 4 to 1.
    dialog->subFolderBox->setChecked(false);
    EXPECT_EQ(folderRows(*dialog, 1),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                           QStringLiteral("2"), QStringLiteral("1")}));

    // The progress text and the count of 5 stay behind after loading, so they can be checked here,
    // while ticking, percent and the status text have to be back at rest.
    EXPECT_EQ(English(host.state.progressText), "Smart Marker - loading [value] of 5 folders...");
    EXPECT_EQ(host.state.itemCount, 5);
    EXPECT_EQ(host.yields, 5); // once per folder added
    EXPECT_FALSE(host.state.ticking);
    EXPECT_EQ(host.state.percent, 0);
    EXPECT_EQ(English(host.state.statusText), "Tessary is ready.");
    EXPECT_FALSE(dialog->folderTree->isHidden());
}

// Hundreds of long folders: the box above the list narrows it to the
// folders holding its text, both ends of a folder stay readable and its
// hint holds all of it.
TEST_F(SmartMarkerDialogTest, TheFolderBoxNarrowsTheListAndLongFoldersKeepBothEnds)
{
    ResultList list(ResultListId::Duplicates);
    // "Phone dump" and "Phone Dump" differ in case, so the filter has to ignore case to find both.
    // Their parent /home/u/Pictures/ does not hold the typed text and has to disappear from the
    // list.
    list.rows = {fileIn("/home/u/Work backup/Work/Invoices/", "1", 1, 0),
                 fileIn("/home/u/Pictures/Phone dump/", "2", 1, 0),
                 fileIn("/home/u/Backup/Pictures/Phone Dump/", "3", 2, 0),
                 fileIn("/home/u/Documents/", "4", 2, 0)};
    auto dialog = open(list);
    EXPECT_EQ(dialog->folderTree->textElideMode(), Qt::ElideMiddle);
    const QModelIndex first = dialog->folderTree->model()->index(0, 0);
    EXPECT_TRUE(ListHintText(dialog->folderTree, first, ListHintKind::FolderList)
                    .startsWith(first.data().toString() + QLatin1Char('\n')))
        << "the hint holds the whole folder";

    const auto shownFolders = [&dialog] {
        QStringList shown;
        QAbstractItemModel *model = dialog->folderTree->model();
        // The filter hides rows in the view and leaves the model whole, so each row is looked up
        // in the model and then checked with isRowHidden(); the empty index stands for the top
        // level.
        for (int row = 0; row < model->rowCount(); ++row)
            if (!dialog->folderTree->isRowHidden(row, {}))
                shown << model->index(row, 0).data().toString();
        return shown;
    };
    QTest::keyClicks(dialog->folderFilterEdit, QStringLiteral("phone d"));
    EXPECT_EQ(shownFolders(), (QStringList{QStringLiteral("/home/u/Backup/Pictures/Phone Dump/"),
                                           QStringLiteral("/home/u/Pictures/Phone dump/")}));
    // Clicked while the filter is active: two folders are shown, so two are selected, though the
    // model holds more. Clearing the box afterwards brings the other rows back unselected.
    dialog->selectAllButton->click();
    EXPECT_EQ(dialog->selectedFolders(),
              (Texts{"/home/u/Backup/Pictures/Phone Dump/", "/home/u/Pictures/Phone dump/"}))
        << "Select All takes the folders shown";
    dialog->folderFilterEdit->clear();
    EXPECT_EQ(shownFolders().size(), dialog->folderTree->model()->rowCount());
    EXPECT_EQ(dialog->selectedFolders().size(), 2U) << "the selection stays";
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(dialog->folderFilterEdit)->text(QAccessible::Name),
        QStringLiteral("Show folders containing"));
}

// The dialog says that a second "Mark" keeps the marks set before.
TEST_F(SmartMarkerDialogTest, TheHintLineSaysThatMarkAddsToTheMarks)
{
    ResultList list = duplicates();
    // Set before the dialog opens, in group 2, while the folder chosen below holds a file of group
    // 3. The two marks can therefore be told apart at the end.
    list.rows[0].marked = true;
    auto dialog = open(list);
    const QLabel *hint = dialog->findChild<QLabel *>(QStringLiteral("lblAddsMarks"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("\"Mark\" adds to the marks already set; \"Clear "
                                           "Marks\" removes them first."));
    selectFolders(*dialog, {QStringLiteral("/E/")});
    // With the box checked and "Keep Newest Files" in force, keep.txt would be spared as the
    // newest file of group 3 and no mark would be added.
    dialog->keepOneBox->setChecked(false);
    // Marking without "Keep at least one" first shows an advice message, so an answer has to be
    // ready before the click.
    messages.answers = {desktop::MsgOK};
    dialog->markButton->click();
    EXPECT_EQ(markedNames(list), (Texts{"photo.JPG", "keep.txt"})) << "the earlier mark stays";
}

TEST_F(SmartMarkerDialogTest, ACancelWhileLoadingKeepsTheDialogClosed)
{
    ResultList list = duplicates();
    // The load yields once per folder, so the cancel is set at the first folder and takes effect
    // in the middle of the loading.
    host.onYield = [](testing::RecordingHost &h) { h.cancel = true; };
    // open() does not fit here, as it loads the folders itself and expects that to succeed. Here
    // loadFolders() is not called beforehand, and exec() does the loading.
    SmartMarkerServices services{list,     settings,  *store,   presets.fileTypePresets(),
                                 messages, reminders, runner(), QString(),
                                 nullptr,  nullptr};
    SmartMarkerDialog dialog(services);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // The status text has to return to rest after a cancelled load too, not just after a complete
    // one.
    EXPECT_EQ(English(host.state.statusText), "Tessary is ready.");
}

TEST_F(SmartMarkerDialogTest, GetSelectionsSelectsTheFoldersOfTheSelectedRows)
{
    ResultList list = duplicates();
    list.rows[3].selected = true; // /D/
    list.rows[4].selected = true; // /A/B/
    auto dialog = open(list);
    dialog->optionTabs->setCurrentIndex(1);
    dialog->activateWindow();
    // hasFocus() is true just in the active window, so the focus check further down depends on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Selected by hand and not among the selected rows, /C/ shows that "Get selections" adds to
    // the selection instead of replacing it. The result names /A/B/ but not its parent /A/.
    selectFolders(*dialog, {QStringLiteral("/C/")});
    dialog->getSelectionsButton->click();
    // Folders selected before stay; the list shows them in its own order.
    EXPECT_EQ(dialog->selectedFolders(), (Texts{"/A/B/", "/C/", "/D/"}));
    EXPECT_TRUE(dialog->folderTree->hasFocus());

    dialog->clearAllButton->click();
    EXPECT_TRUE(dialog->selectedFolders().empty());
    dialog->selectAllButton->click();
    EXPECT_EQ(dialog->selectedFolders().size(),
              static_cast<std::size_t>(folderRows(*dialog).size()));
}

TEST_F(SmartMarkerDialogTest, MarksTheRowsAndRemembersThePattern)
{
    ResultList list = duplicates();
    auto dialog = open(list);
    selectFolders(*dialog, {QStringLiteral("/A/")});
    // Folder and pattern add up: a file that meets either one is a candidate. /A/ with its
    // sub-folders gives old.txt and new.txt; the pattern, ignoring case, gives photo.JPG and
    // Anim.GIF but not b.gif. Keeping the newest of each group then spares new.txt, while b.gif
    // and keep.txt already remain in the other two groups.
    dialog->patternCombo->setEditText(QStringLiteral("*.jpg; a*.gif"));
    dialog->markButton->click();

    // /A/ and below, then the names; the newer file of group 1 is kept.
    EXPECT_EQ(markedNames(list), (Texts{"old.txt", "photo.JPG", "Anim.GIF"}));
    // The "^" in the header goes with the true in listChanges below: marking has left the list
    // sorted by group number.
    EXPECT_EQ(list.headers[2], "^ Duplicate #");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->marksChanged());
    EXPECT_EQ(listChanges, (std::vector<bool>{true}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(steps, (std::vector<OperationKind>{OperationKind::SmartMarkerLoad,
                                                 OperationKind::GroupMarking}));

    // QSettings objects on the same file within one process see each other's changes at once, so
    // no sync() is needed before reading.
    QSettings reread(m_dir.filePath(QStringLiteral("Tessary.ini")), QSettings::IniFormat);
    EXPECT_EQ(reread.value(QStringLiteral("PatternHistory/0")).toString(),
              QStringLiteral("*.jpg; a*.gif"));
    auto again = open(list);
    EXPECT_EQ(again->patternCombo->itemText(0), QStringLiteral("*.jpg; a*.gif"));
    // The separator directly after the first item shows that the history holds a single entry.
    EXPECT_EQ(again->patternCombo->itemText(1), kHistorySeparator);
}

// The dialog opens with the focus on the folder list, and Enter there (or
// in the pattern box) presses "Mark".
TEST_F(SmartMarkerDialogTest, OpensOnTheFolderListAndEnterMarks)
{
    for (const bool inPattern : {false, true}) {
        SCOPED_TRACE(inPattern);
        ResultList list = duplicates();
        // Not shown here, because exec() shows the dialog itself.
        auto dialog = open(list, false);
        EXPECT_TRUE(dialog->markButton->isDefault());
        QWidget *focused = nullptr;
        // Registered before exec(), which does not return until the dialog closes. The callback
        // runs inside exec(), so the locals it captures by reference are still alive.
        testing::WhenModalOpens([&](QDialog *) {
            // Read before the callback moves anything, as setFocus() below would hide where the
            // dialog put the focus on opening.
            focused = dialog->focusWidget();
            selectFolders(*dialog, {QStringLiteral("/A/")});
            dialog->patternCombo->setEditText(QStringLiteral("*.jpg; a*.gif"));
            QWidget *target = inPattern ? dialog->patternCombo->lineEdit()
                                        : static_cast<QWidget *>(dialog->folderTree);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            // If Enter did not close the dialog, exec() would wait forever. Rejecting it turns
            // that into a failed check of the result.
            if (dialog->isVisible())
                dialog->reject();
        });
        EXPECT_EQ(dialog->exec(), QDialog::Accepted);
        EXPECT_EQ(focused, dialog->folderTree);
        EXPECT_EQ(markedNames(list), (Texts{"old.txt", "photo.JPG", "Anim.GIF"}));
    }
}

TEST_F(SmartMarkerDialogTest, AnEmptyPatternDoesNotEnterTheHistory)
{
    // Stored before the dialog is opened, so that it finds one entry to show in the pattern box.
    store->setValue(QStringLiteral("PatternHistory/0"), QStringLiteral("*.png"));
    ResultList list = duplicates();
    auto dialog = open(list);
    dialog->markButton->click();
    EXPECT_EQ(HistoryEntries(dialog->patternCombo), (QStringList{QStringLiteral("*.png")}));
    QSettings reread(m_dir.filePath(QStringLiteral("Tessary.ini")), QSettings::IniFormat);
    // Had the empty pattern been entered, the history would hold two entries and index 1 would
    // exist.
    EXPECT_FALSE(reread.contains(QStringLiteral("PatternHistory/1")));
}

TEST_F(SmartMarkerDialogTest, KeepAtLeastOneWithoutACriterionIsRefusedAndChangesNothing)
{
    ResultList list = duplicates();
    list.rows[0].marked = true;
    auto dialog = open(list);
    // With sub-folders included, "/" covers all six files, so marking would have had plenty to
    // mark if it had gone ahead.
    selectFolders(*dialog, {QStringLiteral("/")});
    // This takes away the default "Keep Newest Files". The version list is "(Unspecified)" as
    // well, so nothing is left to decide which file of a group to keep.
    dialog->keepDateCombo->setCurrentIndex(0);
    messages.answers = {desktop::MsgOK};
    dialog->markButton->click();

    // Fatal, because the lines below read shown[0], which does not exist if no message came.
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("You have select keep at least one file, "
                                                     "please select either by date or version."));
    EXPECT_EQ(messages.shown[0].title, QString());
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Information);
    EXPECT_NE(ControlFlash::of(dialog->keepDateCombo), nullptr); // the keep-date list blinks
    EXPECT_EQ(markedNames(list), (Texts{"photo.JPG"}));
    EXPECT_TRUE(listChanges.empty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->marksChanged());
}

TEST_F(SmartMarkerDialogTest, WithoutKeepAtLeastOneTheAdviceComesFirstUntilSilenced)
{
    // The first round answers "don't show again", which sets the flag in settings. The second
    // opens a new dialog with the same settings and expects no message.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ResultList list = duplicates();
        auto dialog = open(list);
        dialog->keepOneBox->setChecked(false);
        dialog->dateCombo->setCurrentIndex(1); // "Newer File"
        messages.shown.clear();
        messages.answers = {kMsgOKDontShowAgain};
        dialog->markButton->click();
        if (round == 0) {
            ASSERT_EQ(messages.shown.size(), 1U);
            EXPECT_EQ(messages.shown[0].title, QStringLiteral("Smart Marker"));
            EXPECT_TRUE(messages.shown[0].text.endsWith(
                QStringLiteral("To do this automatically, select 'Keep at least one'.")));
            EXPECT_EQ(settings.dontShowOriginalAndDuplicateTipSmartMarker, 1);
        } else {
            EXPECT_TRUE(messages.shown.empty());
            // The second round asks nothing, so its scripted answer is still waiting and is
            // removed here.
            messages.answers.clear();
        }
        // In each group the oldest file stays, the newer one is marked.
        EXPECT_EQ(markedNames(list), (Texts{"new.txt", "b.gif", "keep.txt"}));
    }
}

TEST_F(SmartMarkerDialogTest, ClearMarksKeepsTheDialogOpenAndCloseChangesNothing)
{
    ResultList list = duplicates();
    for (ResultRow &row : list.rows)
        row.marked = true;
    auto dialog = open(list);
    dialog->clearMarksButton->click();
    EXPECT_TRUE(markedNames(list).empty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->marksChanged());
    // Clearing touches no order, so the notification says false. marksChanged() is already true
    // although the dialog is still open, so a caller must not take a Rejected result to mean that
    // the marks are as before.
    EXPECT_EQ(listChanges, (std::vector<bool>{false}));

    // Changed directly in the list, behind the open dialog: Close has to leave this mark alone,
    // neither clearing it nor restoring an earlier state.
    list.rows[0].marked = true;
    const Texts before = markedNames(list);
    dialog->cancelButton->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(markedNames(list), before);

    auto escaped = open(list);
    QTest::keyClick(escaped.get(), Qt::Key_Escape);
    EXPECT_FALSE(escaped->isVisible());
    EXPECT_EQ(escaped->result(), QDialog::Rejected);
}

// The window lets events through while "Mark" runs: Close, Esc, "&Clear
// Marks" and a second "Mark" pressed then do nothing, and the marks come all
// at once at the end.
TEST_F(SmartMarkerDialogTest, WhileMarkRunsTheDialogIgnoresItsButtonsAndEsc)
{
    ResultList list = duplicates();
    auto dialog = open(list);
    dialog->dateCombo->setCurrentIndex(2); // "Older File"
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    int pressed = 0;
    // Set after open(), because loading the folders yields as well and would use up the single
    // round of presses before "Mark" runs.
    host.onYield = [&](testing::RecordingHost &) {
        // The presses happen at the first yield alone. The counter goes up before they start, so a
        // yield caused by one of them returns here instead of pressing again.
        if (pressed++ > 0)
            return;
        dialog->markButton->click();
        dialog->clearMarksButton->click();
        dialog->cancelButton->click();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(markedNames(list).empty()) << "nothing applied yet";
    };
    dialog->markButton->click();
    // Without this, a run that never yielded would skip the checks inside the callback and still
    // pass.
    EXPECT_GT(pressed, 0);
    // In each group the newest file stays, the older one is marked.
    EXPECT_EQ(markedNames(list), (Texts{"old.txt", "photo.JPG", "Anim.GIF"}));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // A single GroupMarking shows that the second press of "Mark" started no step of its own.
    EXPECT_EQ(steps, (std::vector<OperationKind>{OperationKind::SmartMarkerLoad,
                                                 OperationKind::GroupMarking}));
    EXPECT_EQ(listChanges, (std::vector<bool>{true}));
}

TEST_F(SmartMarkerDialogTest, HelpButtonAndF1OpenTheMarkingPage)
{
    ResultList list = duplicates();
    auto dialog = open(list);
    dialog->helpButton->click();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    // The same page twice: once for the button and once for F1.
    EXPECT_EQ(helpOpened, (std::vector<QString>(2, QStringLiteral("/opt/tessary/help/mark.htm"))));
}

TEST_F(SmartMarkerDialogTest, ControlsCarryTheirCaptionsAsAccessibleNamesAndTheirTips)
{
    ResultList list = duplicates();
    auto dialog = open(list);
    // Drop-down lists are labelled by their label (on Linux a combo box's own
    // name is its text); every other control is named by its caption.
    const auto labelOf = [](QWidget *control) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        // Asks for the widgets that label this control. If there are none, the lambda returns an
        // empty string, so a missing label fails the comparison instead of reading the first item
        // of an empty list.
        const auto labels = accessible->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    };
    const std::pair<QWidget *, const char *> labelled[] = {
        {dialog->dateCombo, "By Date:"},       {dialog->sizeCombo, "By Size:"},
        {dialog->versionCombo, "By Version:"}, {dialog->patternCombo, "By Pattern:"},
        {dialog->keepDateCombo, "Date:"},      {dialog->keepVersionCombo, "Version:"},
    };
    for (const auto &[control, label] : labelled)
        EXPECT_EQ(labelOf(control), QLatin1String(label)) << control->objectName().toStdString();
    // Accessible names carry no "&" shortcut marks, so the captions are given without them. The
    // folder tree has no caption of its own and takes the text "By Folder:".
    const std::pair<QWidget *, const char *> named[] = {
        {dialog->subFolderBox, "Sub-folder"},
        {dialog->getSelectionsButton, "Get selections"},
        {dialog->selectAllButton, "Select All"},
        {dialog->clearAllButton, "Clear All"},
        {dialog->keepOneBox, "Keep at least one:"},
        {dialog->helpButton, "Help (F1)"},
        {dialog->clearMarksButton, "Clear Marks"},
        {dialog->markButton, "Mark"},
        {dialog->cancelButton, "Close"},
        {dialog->folderTree, "By Folder:"},
    };
    for (const auto &[control, caption] : named)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name),
                  QLatin1String(caption));

    ASSERT_NE(dialog->tooltip(), nullptr);
    EXPECT_EQ(dialog->tooltip()->toolText(dialog->patternCombo),
              QStringLiteral("e.g.: *.jpg; a*.gif"));
    EXPECT_EQ(dialog->tooltip()->toolText(dialog->getSelectionsButton),
              QStringLiteral("Get selected folders from result list."));
    EXPECT_EQ(dialog->tooltip()->toolText(dialog->markButton),
              QStringLiteral("Mark those files fulfilling the above criteria."));
    EXPECT_TRUE(dialog->markButton->font().bold());

    // Set before the second dialog is built. With tooltips off, tooltip() returns null, so code
    // that uses it has to check first.
    settings.noTooltips = 1;
    auto silent = open(list);
    EXPECT_EQ(silent->tooltip(), nullptr);
}

} // namespace
} // namespace tessary::window
