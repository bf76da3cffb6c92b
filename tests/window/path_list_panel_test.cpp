// SPDX-License-Identifier: MIT
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_shell.h"
#include "tests/support/temp_tree.h"
#include "window/histories.h"
#include "window/path_list_panel.h"
#include "window/presets.h"
#include "window/reminder_box.h"
#include "window/settings.h"
#include "window/tooltips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tessary::window {
namespace {

using namespace Qt::StringLiterals;
using desktop::MsgIcon;
using engine::PathEntry;

// Compared whole with the box text, including the space at its end.
const QString kAdvice = QStringLiteral(
    "Searching the whole hard drive is only recommended for advanced user. It is recommended to "
    "search personal data for duplicate files as you know what the files are. You can select 'My "
    "documents' in the path list or add path containing your personal data. ");

// Decodes UTF-8, which suits the names made here; bytes that are no valid UTF-8 would be replaced
// on the way.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// The frame over scripted boxes, with no pause between blinks, a fixed
// "today" and the presets of the program, beside a tree of folders.
class PathList : public ::testing::Test
{
protected:
    // Starts both combos with presets and no history, so an entry found later was put there by
    // Add.
    void SetUp() override
    {
        presets = BuildPresets();
        FillHistoryCombo(frame.pathCombo, {}, presets.pathPresets());
        FillHistoryCombo(frame.fileTypeCombo, {}, presets.fileTypePresets());
        // Reads the member at each call, so a test can set today after the frame was built.
        frame.setToday([this] { return today; });
        // Takes no frame, so the row it forgets is kept outside the fixture; clearing it before
        // and after keeps one test's hover from reaching the next.
        ForgetListHintRow();
    }
    void TearDown() override { ForgetListHintRow(); }

    // Fills the path tab and presses Add, answering every box with OK.
    void add(const QString &folder, const QString &fileType = QStringLiteral("*.*"))
    {
        // Sets just these two texts: sizes, date, role and the check boxes stay as the test left
        // them. The OK answers have to be in messages.answers beforehand.
        frame.pathCombo->setEditText(folder);
        frame.fileTypeCombo->setEditText(fileType);
        frame.addEntry();
    }
    // Counts the boxes since messages.shown was last cleared. A failed ASSERT leaves this helper
    // but not the test that called it.
    void expectOneBox(const QString &text, const QString &title, MsgIcon icon)
    {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, text);
        EXPECT_EQ(desktop::BoxTitle(messages.shown[0].title), title);
        EXPECT_EQ(messages.shown[0].icon, icon);
        EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::OK);
    }
    // hasFocus() is false in a window that is not active, so tests on the focus need this first.
    void showActive()
    {
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    // value(0) gives an empty string when there is no history, so no range check is needed.
    QString pathHistoryTop() const { return HistoryEntries(frame.pathCombo).value(0); }

    testing::TempTree tree;
    testing::ScriptedMessages messages;
    MessagesReminderService reminders{messages};
    testing::ScriptedShellDialogs dialogs;
    Settings settings;
    Presets presets;
    // 31 March of a leap year, so a month back has to land on 29 February because 31 February does
    // not exist.
    QDate today{2024, 3, 31};
    // Declared last: it is built from the members above it, and being destroyed first it never
    // outlives them.
    PathListPanel frame{messages, reminders, dialogs, settings, presets};
};

TEST_F(PathList, StartsWithTheCaptionsAndDefaults)
{
    EXPECT_EQ(frame.title(), QStringLiteral("1. Select Paths"));
    ASSERT_EQ(frame.pathTabs->count(), 4);
    EXPECT_EQ(frame.pathTabs->tabText(0), QStringLiteral("Path"));
    EXPECT_EQ(frame.pathTabs->tabText(1), QStringLiteral("File Size"));
    EXPECT_EQ(frame.pathTabs->tabText(2), QStringLiteral("Date"));
    EXPECT_EQ(frame.pathTabs->tabText(3), QStringLiteral("Scope"));
    EXPECT_EQ(frame.pathCombo->currentText(), InitialFolderText());
    EXPECT_EQ(frame.fileTypeCombo->currentText(), QStringLiteral("*.*"));
    EXPECT_EQ(frame.browseFolderButton->text(), QStringLiteral("&Browse..."));
    EXPECT_EQ(frame.subFolderBox->text(), QStringLiteral("S&ub-Folder"));
    EXPECT_TRUE(frame.subFolderBox->isChecked());
    EXPECT_EQ(frame.excludeBox->text(), QStringLiteral("E&xclude"));
    EXPECT_FALSE(frame.excludeBox->isChecked());
    // Nine digits reach 999999999, which still fits a 32-bit int.
    EXPECT_EQ(frame.minSizeEdit->maxLength(), 9);
    EXPECT_EQ(frame.maxSizeEdit->maxLength(), 9);
    EXPECT_EQ(frame.addButton->text(), QStringLiteral("Add&>"));
    EXPECT_EQ(frame.removeButton->text(), QStringLiteral("&<Remove"));
    const QStringList dates = {u"Any"_s,
                               u"Since last day"_s,
                               u"Since last week"_s,
                               u"Since last month"_s,
                               u"Since last year"_s,
                               u"Specified"_s};
    // Stops the test on a wrong count, so the loop cannot ask for items that are not there.
    ASSERT_EQ(frame.dateCombo->count(), dates.size());
    for (int i = 0; i < dates.size(); ++i)
        EXPECT_EQ(frame.dateCombo->itemText(i), dates[i]);
    EXPECT_EQ(frame.dateCombo->currentIndex(), 0);
    // isHidden() rather than isVisible(): the frame was never shown, so isVisible() would be false
    // for each child.
    EXPECT_TRUE(frame.dateEdit->isHidden());
    ASSERT_EQ(frame.roleCombo->count(), 2);
    EXPECT_EQ(frame.roleCombo->itemText(0), QStringLiteral("Search Target"));
    EXPECT_EQ(frame.roleCombo->itemText(1), QStringLiteral("Search Area"));
    const QStringList headers = {u"Path"_s,      u"Sub-folder"_s, u"Min. Size"_s,
                                 u"Max. Size"_s, u"Date"_s,       u"Search Target"_s};
    ASSERT_EQ(frame.pathList->columnCount(), headers.size());
    for (int i = 0; i < headers.size(); ++i)
        EXPECT_EQ(frame.pathList->headerItem()->text(i), headers[i]);
    EXPECT_FALSE(frame.pathList->rootIsDecorated());
    EXPECT_EQ(frame.currentPathFrame, 0);
    EXPECT_FALSE(frame.pathFrames[0]->isHidden());
    EXPECT_TRUE(frame.pathFrames[1]->isHidden());
}

TEST_F(PathList, ShowsOnlyTheFrameOfTheChosenTab)
{
    frame.pathTabs->setCurrentIndex(2);
    EXPECT_EQ(frame.currentPathFrame, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame.pathFrames[static_cast<std::size_t>(i)]->isHidden(), i != 2) << i;
}

// ---- Add ---------------------------------------------------------------------

struct RefusalCase
{
    const char *name;
    // Called after a valid folder and file type are in place, so it only has to break what the
    // case is about.
    std::function<void(PathListPanel &, testing::TempTree &)> prepare;
    QString text; // "%1" stands for the folder text as typed
    QString title;
    MsgIcon icon;
};

// Without it GoogleTest would print the bytes of the struct for a failing case.
void PrintTo(const RefusalCase &refusal, std::ostream *os)
{
    *os << refusal.name;
}

class AddRefusal : public PathList, public ::testing::WithParamInterface<RefusalCase>
{
};

// Each case breaks one rule and, where they apply, every later one too, so
// only the first refusal in the order of the checks may show.
TEST_P(AddRefusal, ShowsTheFirstRefusalAndChangesNothing)
{
    const RefusalCase &refusal = GetParam();
    showActive();
    // A valid start: whatever refusal appears comes from what prepare changes.
    frame.pathCombo->setEditText(Q(tree.folder("photos")));
    frame.fileTypeCombo->setEditText(QStringLiteral("*.jpg"));
    refusal.prepare(frame, tree);
    // Read after prepare, as this is the text that the message quotes in place of %1.
    const QString typed = frame.pathCombo->currentText();
    // Taken before Add, since a refused entry must leave the file type history as it was.
    const QStringList extHistory = HistoryEntries(frame.fileTypeCombo);
    messages.answers = {desktop::MsgOK};

    frame.addEntry();

    // arg() on a text without a marker makes Qt print a warning, so %1 is looked for first.
    expectOneBox(refusal.text.contains(QStringLiteral("%1")) ? refusal.text.arg(typed)
                                                             : refusal.text,
                 refusal.title, refusal.icon);
    EXPECT_EQ(frame.pathList->topLevelItemCount(), 0);
    EXPECT_TRUE(HistoryEntries(frame.pathCombo).isEmpty());
    EXPECT_EQ(HistoryEntries(frame.fileTypeCombo), extHistory);
}

// The faults rank file type, folder, sizes, date. Several cases also plant a later fault, for
// instance a missing folder behind an empty file type, and the test fails if that one is reported
// instead.
std::vector<RefusalCase> refusalCases()
{
    const QString fileType = QStringLiteral("Please input file type.");
    const QString missing = QStringLiteral("Path '%1' does not exist and is not added.");
    const QString wrongSize
        = QStringLiteral("Max File Size(99) must be greater than Min File Size(100).");
    const QString badDate = QStringLiteral("Please input a valid date. e.g. 2 Jul 2003");
    const auto missingFolder = [](PathListPanel &f, testing::TempTree &t) {
        f.pathCombo->setEditText(Q(t.path("nowhere")));
    };
    const auto wrongSizes = [](PathListPanel &f) {
        f.minSizeEdit->setText(QStringLiteral("100"));
        f.maxSizeEdit->setText(QStringLiteral("99"));
    };
    // Choosing 5 with an empty date box fills in today's date, so the bad text is set after it.
    const auto badDateText = [](PathListPanel &f) {
        f.dateCombo->setCurrentIndex(5);
        f.dateEdit->setText(QStringLiteral("31 Foo 2003"));
    };
    // [=] copies the helpers and texts into the cases, because the locals are gone by the time the
    // tests run.
    return {
        {"EmptyFileType",
         [=](PathListPanel &f, testing::TempTree &t) {
             f.fileTypeCombo->setEditText(QString());
             missingFolder(f, t);
         },
         fileType, u"Tessary"_s, MsgIcon::Exclamation},
        {"SlashInFileType",
         [=](PathListPanel &f, testing::TempTree &t) {
             f.fileTypeCombo->setEditText(QStringLiteral("../*.jpg"));
             missingFolder(f, t);
         },
         fileType, u"Tessary"_s, MsgIcon::Exclamation},
        {"MissingFolder",
         [=](PathListPanel &f, testing::TempTree &t) {
             missingFolder(f, t);
             wrongSizes(f);
         },
         missing, u"Path not exist"_s, MsgIcon::Exclamation},
        {"EmptyFolderText",
         [](PathListPanel &f, testing::TempTree &) { f.pathCombo->setEditText(QString()); },
         missing, u"Path not exist"_s, MsgIcon::Exclamation},
        {"AFileForAFolder",
         [](PathListPanel &f, testing::TempTree &t) {
             // The path exists, but it names a file, and gets the same refusal as a missing
             // folder.
             f.pathCombo->setEditText(Q(t.file("photos.txt", "x")));
         },
         missing, u"Path not exist"_s, MsgIcon::Exclamation},
        {"MaxBelowMin",
         [=](PathListPanel &f, testing::TempTree &) {
             wrongSizes(f);
             badDateText(f);
         },
         wrongSize, u"Wrong Size"_s, MsgIcon::Exclamation},
        {"SizeThatIsNoNumber",
         [](PathListPanel &f, testing::TempTree &) {
             f.minSizeEdit->setText(QStringLiteral("12a"));
         },
         u"Invalid file size."_s, u"Tessary"_s, MsgIcon::Exclamation},
        {"InvalidDate", [=](PathListPanel &f, testing::TempTree &) { badDateText(f); }, badDate,
         u"Invalid date"_s, MsgIcon::Critical},
    };
}

INSTANTIATE_TEST_SUITE_P(PathList, AddRefusal, ::testing::ValuesIn(refusalCases()));

TEST_F(PathList, RefusalsMoveTheFocusToTheBoxAtFault)
{
    showActive();
    messages.answers = {desktop::MsgOK, desktop::MsgOK, desktop::MsgOK, desktop::MsgOK};
    add(Q(tree.folder("a")), QString());
    EXPECT_TRUE(frame.fileTypeCombo->hasFocus());
    add(Q(tree.path("nowhere")));
    EXPECT_TRUE(frame.pathCombo->hasFocus());
    frame.minSizeEdit->setText(QStringLiteral("x"));
    add(Q(tree.folder("a")));
    EXPECT_EQ(frame.currentPathFrame, 1); // the box's tab comes forward
    EXPECT_TRUE(frame.minSizeEdit->hasFocus());
    // The size has to be valid again, otherwise the next attempt would stop at it before reaching
    // the date.
    frame.minSizeEdit->clear();
    frame.dateCombo->setCurrentIndex(5);
    frame.dateEdit->setText(QStringLiteral("not a date"));
    add(Q(tree.folder("a")));
    EXPECT_TRUE(frame.dateEdit->hasFocus());
    EXPECT_EQ(messages.shown.size(), 4u);
}

TEST_F(PathList, AddsAnIncludedEntryWithEveryColumn)
{
    // tree.folder() returns the path with a slash at its end, so appending the pattern gives the
    // expected entry text.
    const std::string folder = tree.folder("photos");
    add(Q(folder), QStringLiteral("*.jpg;*.gif"));

    const std::vector<PathEntry> list = frame.entries();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text, folder + "*.jpg;*.gif");
    // In column order from 1: sub-folder, smallest size, largest size, date, search target.
    // Criteria left empty are stored as empty strings and keep their place.
    EXPECT_EQ(list[0].subItems, (std::vector<std::string>{"Yes", "", "", "", "Yes"}));
    EXPECT_EQ(list[0].icon, PathEntry::kIncludeIcon);
    const QTreeWidgetItem *row = frame.pathList->topLevelItem(0);
    EXPECT_EQ(row->text(0), Q(folder) + QStringLiteral("*.jpg;*.gif"));
    EXPECT_EQ(row->text(1), QStringLiteral("Yes"));
    EXPECT_EQ(row->text(5), QStringLiteral("Yes"));
    // The row carries the icon as a number beside the picture: 1 for an included entry, 2 for an
    // exclusion as a later test shows.
    EXPECT_EQ(row->data(0, kPathEntryIconRole).toInt(), 1);
    EXPECT_FALSE(row->icon(0).isNull());
    EXPECT_EQ(pathHistoryTop(), Q(folder));
    EXPECT_EQ(HistoryEntries(frame.fileTypeCombo).value(0), QStringLiteral("*.jpg;*.gif"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PathList, AddsTheCriteriaOfEveryTab)
{
    // Each control is moved off its default, so a criterion that is not stored shows up. An
    // unticked sub-folder box gives the first "No", role 1, "Search Area", the last.
    frame.subFolderBox->setChecked(false);
    frame.minSizeEdit->setText(QStringLiteral("10"));
    frame.maxSizeEdit->setText(QStringLiteral("20"));
    frame.dateCombo->setCurrentIndex(5);
    frame.dateEdit->setText(QStringLiteral("2 Jul 2003"));
    frame.roleCombo->setCurrentIndex(1);
    add(Q(tree.folder("docs")), QStringLiteral("*.txt"));

    ASSERT_EQ(frame.entries().size(), 1u);
    // "2 Jul 2003" is typed and 2003-07-02 stored: the entry keeps the year-month-day form, not
    // the typed one.
    EXPECT_EQ(frame.entries()[0].subItems,
              (std::vector<std::string>{"No", "10", "20", "2003-07-02", "No"}));
    EXPECT_EQ(frame.pathList->topLevelItem(0)->text(4), QStringLiteral("2003-07-02"));
}

TEST_F(PathList, AcceptsEqualSizes)
{
    frame.minSizeEdit->setText(QStringLiteral("100"));
    frame.maxSizeEdit->setText(QStringLiteral("100"));
    add(Q(tree.folder("a")));
    ASSERT_EQ(frame.entries().size(), 1u);
    // subItem() counts like the columns: 2 is the smallest size, which is subItems[1].
    EXPECT_EQ(frame.entries()[0].subItem(2), "100");
    EXPECT_EQ(frame.entries()[0].subItem(3), "100");
}

TEST_F(PathList, AddsAnExclusionWithAnEmptyFileType)
{
    const std::string folder = tree.folder("temp");
    frame.excludeBox->setChecked(true);
    // Sizes that an included entry would be refused for. An exclusion ignores them, as it does the
    // empty file type.
    frame.minSizeEdit->setText(QStringLiteral("100"));
    frame.maxSizeEdit->setText(QStringLiteral("99"));
    add(Q(folder), QString());

    const std::vector<PathEntry> list = frame.entries();
    ASSERT_EQ(list.size(), 1u);
    // No pattern is appended: the entry is the folder alone, and its one sub-item is the
    // sub-folder setting.
    EXPECT_EQ(list[0].text, folder);
    EXPECT_EQ(list[0].subItems, (std::vector<std::string>{"Yes"}));
    EXPECT_EQ(list[0].icon, PathEntry::kExcludeIcon);
    EXPECT_EQ(frame.pathList->topLevelItem(0)->data(0, kPathEntryIconRole).toInt(), 2);
    EXPECT_TRUE(frame.pathList->topLevelItem(0)->text(2).isEmpty());
    EXPECT_EQ(pathHistoryTop(), Q(folder));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PathList, NormalizesRelativeAndParentFolderTexts)
{
    const std::string b = tree.folder("b");
    tree.folder("a/c");
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    // "c" and "../b//./" are relative, so they are resolved from folder a: the first gives a/c,
    // the second b.
    ASSERT_EQ(::chdir(tree.path("a").c_str()), 0);
    add(QStringLiteral("c"));
    add(QStringLiteral("../b//./"));
    add(Q(tree.root() + "/a/c/../../b"), QStringLiteral("*.txt"));
    // The working folder belongs to the whole process, so it is put back before the checks, where
    // an ASSERT could leave the test early.
    ASSERT_EQ(::chdir(previous), 0);

    const std::vector<PathEntry> list = frame.entries();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, tree.path("a/c") + "/*.*");
    EXPECT_EQ(list[1].text, b + "*.*");
    EXPECT_EQ(list[2].text, b + "*.txt");
    // The history keeps the text as typed, while the entry above holds the normalized path.
    EXPECT_EQ(pathHistoryTop(), Q(tree.root() + "/a/c/../../b"));
}

TEST_F(PathList, RefusesAnEntryAlreadyListedSilently)
{
    const std::string folder = tree.folder("a");
    add(Q(folder));
    add(Q(folder.substr(0, folder.size() - 1))); // without the trailing "/"
    EXPECT_EQ(frame.entries().size(), 1u);
    // Another file type makes another entry: the comparison covers folder and pattern together.
    add(Q(folder), QStringLiteral("*.jpg"));
    EXPECT_EQ(frame.entries().size(), 2u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PathList, RefusesAnyEntryForAnExcludedFolderSilently)
{
    const std::string folder = tree.folder("temp");
    frame.excludeBox->setChecked(true);
    add(Q(folder), QStringLiteral("*.*"));
    frame.excludeBox->setChecked(false);
    // Same folder and pattern, now as an included entry: the exclusion already listed wins and no
    // box explains it.
    add(Q(folder), QStringLiteral("*.*"));
    ASSERT_EQ(frame.entries().size(), 1u);
    EXPECT_TRUE(frame.entries()[0].isExclusion());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PathList, AddsTheSameFolderInAnotherLetterCaseAsASecondEntry)
{
    add(Q(tree.folder("photos")));
    add(Q(tree.folder("Photos")));
    const std::vector<PathEntry> list = frame.entries();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text, tree.path("photos") + "/*.*");
    EXPECT_EQ(list[1].text, tree.path("Photos") + "/*.*");
}

TEST_F(PathList, AdvisesOnceAgainstSearchingTheWholeDrive)
{
    // The first OK leaves the advice on, the second silences it, so the third Add must find no
    // box. Three file types keep the entries from counting as duplicates.
    messages.answers = {desktop::MsgOK, kMsgOKDontShowAgain};
    add(QStringLiteral("/"));
    add(QStringLiteral("/"), QStringLiteral("*.jpg"));
    add(QStringLiteral("/"), QStringLiteral("*.gif")); // silenced now

    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, kAdvice);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Personal data"));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::OK);
    EXPECT_EQ(settings.dontShowPersonalDataAdvice, 1);
    const std::vector<PathEntry> list = frame.entries();
    // The advice does not refuse: the entry is added when the box is shown and also when it is
    // silenced.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, "/*.*");
}

TEST_F(PathList, NeitherAdvisesForAnExclusionOfTheWholeDrive)
{
    frame.excludeBox->setChecked(true);
    add(QStringLiteral("/"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(frame.entries().size(), 1u);
}

TEST(PathExists, IsTrueForReadableFoldersOnly)
{
    testing::TempTree tree;
    EXPECT_TRUE(PathExists(tree.folder("empty")));
    EXPECT_TRUE(PathExists(tree.root()));
    EXPECT_TRUE(PathExists("/"));
    EXPECT_FALSE(PathExists(tree.path("missing/")));
    EXPECT_FALSE(PathExists(tree.file("file", "x")));
    EXPECT_FALSE(PathExists(""));
}

TEST(IsLocalFolder, HoldsForTheRootOfALocalDiskOnly)
{
    testing::TempTree tree;
    EXPECT_TRUE(IsLocalFolder("/"));
    EXPECT_FALSE(IsLocalFolder(tree.folder("sub")));
    EXPECT_FALSE(IsLocalFolder(tree.path("missing/")));
    for (const std::string pseudo : {"/proc/", "/sys/"}) { // mount points, but of no disk
        // Not each system has these folders, so a missing one is skipped instead of failing.
        if (PathExists(pseudo)) {
            EXPECT_FALSE(IsLocalFolder(pseudo)) << pseudo;
        }
    }
}

// ---- Remove, Browse, history combos ------------------------------------------

TEST_F(PathList, RemovesTheSelectedEntryOnly)
{
    add(Q(tree.folder("a")));
    add(Q(tree.folder("b")));
    add(Q(tree.folder("c")));
    // With nothing selected removeEntry must do nothing, so the three entries are still there.
    frame.pathList->clearSelection();
    frame.removeEntry();
    EXPECT_EQ(frame.entries().size(), 3u);

    frame.pathList->topLevelItem(1)->setSelected(true);
    frame.removeEntry();
    const std::vector<PathEntry> list = frame.entries();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text, tree.path("a") + "/*.*");
    EXPECT_EQ(list[1].text, tree.path("c") + "/*.*");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PathList, RemovesTheEntryThatIsDoubleClicked)
{
    showActive();
    frame.resize(700, 300);
    add(Q(tree.folder("a")));
    add(Q(tree.folder("b")));
    QTreeWidgetItem *second = frame.pathList->topLevelItem(1);
    // visualItemRect() is in viewport coordinates, hence the mouse events go to the viewport and
    // not to the list.
    const QPoint point = frame.pathList->visualItemRect(second).center();
    QTest::mouseClick(frame.pathList->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(frame.pathList->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    ASSERT_EQ(frame.entries().size(), 1u);
    EXPECT_EQ(frame.entries()[0].text, tree.path("a") + "/*.*");
}

TEST_F(PathList, BrowseReplacesTheFolderTextUnlessCancelled)
{
    // The middle answer is a null string, the picker's way to say cancelled; the folder text then
    // stays.
    dialogs.folderAnswers = {QStringLiteral("/srv/photos"), QString(), QStringLiteral("/tmp")};
    frame.pathCombo->setEditText(QStringLiteral("/home"));
    frame.browseForFolder();
    EXPECT_EQ(frame.pathCombo->currentText(), QStringLiteral("/srv/photos"));
    frame.browseForFolder();
    EXPECT_EQ(frame.pathCombo->currentText(), QStringLiteral("/srv/photos"));
    frame.pathCombo->setEditText(QString());
    frame.browseForFolder();
    EXPECT_EQ(frame.pathCombo->currentText(), QStringLiteral("/tmp"));

    ASSERT_EQ(dialogs.folderRequests.size(), 3u);
    EXPECT_EQ(dialogs.folderRequests[0].title, QStringLiteral("Select a folder"));
    EXPECT_EQ(dialogs.folderRequests[0].initialFolder, QStringLiteral("/home"));
    EXPECT_EQ(dialogs.folderRequests[1].initialFolder, QStringLiteral("/srv/photos"));
    // An empty path box gives the picker the default starting folder, while the other two requests
    // start at the text in the box.
    EXPECT_EQ(dialogs.folderRequests[2].initialFolder, InitialFolderText());
}

TEST_F(PathList, ChoosingAPresetPutsItsValueInTheBox)
{
    // The presets stand at the end of the combo, so their first index is the total less their
    // number. One before it is the separator, used for the second choice.
    const int firstPreset = frame.fileTypeCombo->count() - presets.fileTypePresets().count();
    // Emitted as if the user had picked the row; firstPreset + 1 is the second preset, hence
    // value(1).
    emit frame.fileTypeCombo->activated(firstPreset + 1);
    EXPECT_EQ(frame.fileTypeCombo->currentText(), presets.fileTypes.value(1));
    emit frame.pathCombo->activated(frame.pathCombo->count() - presets.pathPresets().count() - 1);
    EXPECT_TRUE(frame.pathCombo->currentText().isEmpty()); // the separator
}

// ---- dates and sizes ---------------------------------------------------------

struct DateCase
{
    QDate today;
    int choice;
    QString before; // the text of dateEdit before the choice
    QString after;
    bool shown;
};

// "2024-03-31_choice5_typed_2_Jul_2003"
void PrintTo(const DateCase &c, std::ostream *os)
{
    QString name = c.today.toString(Qt::ISODate) + QStringLiteral("_choice%1").arg(c.choice);
    if (!c.before.isEmpty())
        name += QStringLiteral("_typed_") + c.before;
    *os << name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
}

class DateChoice : public PathList, public ::testing::WithParamInterface<DateCase>
{
};

TEST_P(DateChoice, SetsTheStoredDateText)
{
    const DateCase &c = GetParam();
    today = c.today;
    // Has to come before the choice: choice 5 keeps a text it finds and fills in today's date in
    // an empty box.
    frame.dateEdit->setText(c.before);
    frame.dateCombo->setCurrentIndex(c.choice);
    // Called directly because setCurrentIndex() emits nothing when the index does not change, as
    // with choice 0 on a new frame.
    frame.applyDateChoice();
    EXPECT_EQ(frame.dateEdit->text(), c.after);
    EXPECT_EQ(!frame.dateEdit->isHidden(), c.shown);
}

// Months and years are stepped by calendar and clamped to the last day that exists: 2024-03-31
// less a month is 2024-02-29, 2023-03-31 gives 2023-02-28, and 2024-02-29 less a year 2023-02-28.
// A day back from 2024-03-01 is 2024-02-29, a week back from 2024-03-31 is 2024-03-24. Choice 0
// clears the text.
INSTANTIATE_TEST_SUITE_P(
    PathList, DateChoice,
    ::testing::Values(DateCase{{2024, 3, 31}, 0, u"2001-01-01"_s, u""_s, false},
                      DateCase{{2024, 3, 31}, 1, u""_s, u"2024-03-30"_s, false},
                      DateCase{{2024, 3, 1}, 1, u""_s, u"2024-02-29"_s, false},
                      DateCase{{2024, 3, 31}, 2, u""_s, u"2024-03-24"_s, false},
                      DateCase{{2024, 3, 31}, 3, u""_s, u"2024-02-29"_s, false},
                      DateCase{{2023, 3, 31}, 3, u""_s, u"2023-02-28"_s, false},
                      DateCase{{2024, 1, 15}, 3, u""_s, u"2023-12-15"_s, false},
                      DateCase{{2024, 2, 29}, 4, u""_s, u"2023-02-28"_s, false},
                      DateCase{{2024, 3, 31}, 5, u""_s, u"2024-03-31"_s, true},
                      DateCase{{2024, 3, 31}, 5, u"2 Jul 2003"_s, u"2 Jul 2003"_s, true}));

TEST_F(PathList, AddsTheDateOfAChoiceThatHidesTheDateBox)
{
    // Choice 3, "Since last month", counts back from the fixture's 2024-03-31; the computed date
    // reaches the entry although the box is hidden.
    frame.dateCombo->setCurrentIndex(3);
    add(Q(tree.folder("a")));
    ASSERT_EQ(frame.entries().size(), 1u);
    EXPECT_EQ(frame.entries()[0].subItem(4), "2024-02-29");
}

TEST_F(PathList, ChecksASizeBoxByItsIntegerConversion)
{
    // Spaces around a number are accepted but a space alone is not, and a point passes where a
    // comma fails. The longest text has nine characters, so the box's maxLength cuts none of them.
    const std::vector<std::pair<QString, bool>> cases = {
        {u""_s, true},     {u"100"_s, true},       {u" 42 "_s, true}, {u"-5"_s, true},
        {u"1.5"_s, true},  {u"999999999"_s, true}, {u"12a"_s, false}, {u"abc"_s, false},
        {u"1,5"_s, false}, {u" "_s, false},
    };
    for (const auto &[text, passes] : cases) {
        messages.shown.clear();
        messages.answers = {desktop::MsgOK};
        frame.maxSizeEdit->setText(text);
        EXPECT_EQ(frame.checkSizeBox(frame.maxSizeEdit), passes) << text.toStdString();
        if (passes) {
            EXPECT_TRUE(messages.shown.empty());
            // A passing text uses up no answer, so the scripted one is removed.
            messages.answers.clear();
        } else {
            expectOneBox(QStringLiteral("Invalid file size."), QStringLiteral("Tessary"),
                         MsgIcon::Exclamation);
        }
    }
}

TEST_F(PathList, ChecksASizeBoxWhenTheFocusLeavesIt)
{
    showActive();
    frame.pathTabs->setCurrentIndex(1);
    frame.minSizeEdit->setFocus();
    frame.minSizeEdit->setText(QStringLiteral("ten"));
    messages.answers = {desktop::MsgOK};
    // Moving the focus away is what triggers the check; the focus then has to be back in the
    // faulty box.
    frame.maxSizeEdit->setFocus();
    QApplication::processEvents();

    expectOneBox(QStringLiteral("Invalid file size."), QStringLiteral("Tessary"),
                 MsgIcon::Exclamation);
    EXPECT_TRUE(frame.minSizeEdit->hasFocus());

    frame.minSizeEdit->setText(QStringLiteral("10"));
    frame.maxSizeEdit->setFocus();
    QApplication::processEvents();
    // Still the one box from before: a valid number lets the focus go without another.
    EXPECT_EQ(messages.shown.size(), 1u);
}

// ---- the list as a whole -------------------------------------------------------

TEST_F(PathList, KeepsEntriesInOrderAndRestoresThemExactly)
{
    // The bytes \xff\xfe are not valid UTF-8 and would not survive a trip through QString, so the
    // frame has to hand back the stored bytes and not the text it displays. The three entries also
    // differ in icon and in number of sub-items.
    const std::vector<PathEntry> saved = {
        {"/data/\xff\xfe odd/*.*", {"Yes", "", "", "", "Yes"}, PathEntry::kIncludeIcon},
        {"/data/tmp/", {"Yes"}, PathEntry::kExcludeIcon},
        {"/music/*.mp3;*.ogg",
         {"No", "1", "9000", "2003-07-02 10:20:30", "No"},
         PathEntry::kIncludeIcon},
    };
    int changes = 0;
    QObject::connect(&frame, &PathListPanel::entriesChanged, [&changes] { ++changes; });
    frame.setEntries(saved);

    const std::vector<PathEntry> restored = frame.entries();
    ASSERT_EQ(restored.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(restored[i].text, saved[i].text) << i;
        EXPECT_EQ(restored[i].subItems, saved[i].subItems) << i;
        EXPECT_EQ(restored[i].icon, saved[i].icon) << i;
    }
    EXPECT_EQ(frame.pathList->topLevelItem(2)->text(3), QStringLiteral("9000"));
    EXPECT_EQ(frame.pathList->topLevelItem(1)->data(0, kPathEntryIconRole).toInt(), 2);
    // A lower bound: how often the signal fires for one setEntries call is left open.
    EXPECT_GE(changes, 1);

    add(Q(tree.folder("new")));
    ASSERT_EQ(frame.entries().size(), 4u);
    EXPECT_EQ(frame.entries()[3].text, tree.path("new") + "/*.*");
}

TEST_F(PathList, InitEmptiesTheListAndResetsTheCriteria)
{
    add(Q(tree.folder("a")), QStringLiteral("*.jpg"));
    frame.pathCombo->setEditText(QStringLiteral("/srv/"));
    // init() resets the sizes, exclusion, role, date and list, but the folder, file type and this
    // box belong to what it leaves alone.
    frame.subFolderBox->setChecked(false);
    frame.minSizeEdit->setText(QStringLiteral("1"));
    frame.maxSizeEdit->setText(QStringLiteral("2"));
    frame.excludeBox->setChecked(true);
    frame.roleCombo->setCurrentIndex(1);
    frame.dateCombo->setCurrentIndex(5);
    frame.dateEdit->setText(QStringLiteral("2003-07-02"));

    frame.init();

    EXPECT_EQ(frame.pathList->topLevelItemCount(), 0);
    EXPECT_TRUE(frame.minSizeEdit->text().isEmpty());
    EXPECT_TRUE(frame.maxSizeEdit->text().isEmpty());
    EXPECT_FALSE(frame.excludeBox->isChecked());
    EXPECT_EQ(frame.roleCombo->currentIndex(), 0);
    EXPECT_EQ(frame.dateCombo->currentIndex(), 0);
    EXPECT_TRUE(frame.dateEdit->text().isEmpty());
    EXPECT_TRUE(frame.dateEdit->isHidden());
    EXPECT_EQ(frame.pathCombo->currentText(), QStringLiteral("/srv/"));
    EXPECT_EQ(frame.fileTypeCombo->currentText(), QStringLiteral("*.jpg"));
    EXPECT_FALSE(frame.subFolderBox->isChecked());
}

// ---- hover hint ----------------------------------------------------------------

class PathListHint : public PathList
{
protected:
    void SetUp() override
    {
        // The frame must be set up first, then shown at a fixed size: hover() needs rows that have
        // a place on the screen.
        PathList::SetUp();
        tooltip.create(&frame);
        frame.setTooltip(&tooltip);
        frame.resize(900, 300);
        frame.show();
        frame.setEntries({
            {"/data/*.jpg", {"Yes", "", "500", "", "No"}, PathEntry::kIncludeIcon},
            {"/data/tmp/", {"Yes"}, PathEntry::kExcludeIcon},
        });
    }
    void hover(int row)
    {
        QWidget *viewport = frame.pathList->viewport();
        const QPoint point
            = frame.pathList->visualItemRect(frame.pathList->topLevelItem(row)).center();
        // Built by hand with no button held, and sent straight to the viewport; sendEvent()
        // returns after it was handled, so the hint can be read at once.
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    Tooltips tooltip;
};

TEST_F(PathListHint, NamesThePathTheKindAndTheFilledColumns)
{
    hover(0);
    // Smallest size and date are empty in row 0, so their lines are missing. "Exclude" is not a
    // column but follows from the icon.
    EXPECT_EQ(tooltip.toolText(frame.pathList),
              QStringLiteral("Path: /data/*.jpg\nExclude: No\nSub-folder: Yes\nMax. Size: "
                             "500\nSearch Target: No"));
    hover(1);
    EXPECT_EQ(tooltip.toolText(frame.pathList),
              QStringLiteral("Path: /data/tmp/\nExclude: Yes\nSub-folder: Yes"));
}

TEST_F(PathListHint, ShowsNothingWhileToolTipsAreOff)
{
    // Set after the frame was built, so the setting must be read when the mouse moves.
    settings.noTooltips = 1;
    hover(0);
    EXPECT_TRUE(tooltip.toolText(frame.pathList).isEmpty());
}

} // namespace
} // namespace tessary::window
