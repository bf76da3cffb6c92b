// SPDX-License-Identifier: MIT
// Marking in the window: the five items of "&Result Files" with their
// shortcuts and enable rules, the Smart Marker opened on a real search, the
// rows and the status line of marks afterwards, and the texts that name
// these commands.
#include "results/mark_status.h"
#include "tests/window/dialog_driver.h"
#include "tests/window/main_window_fixture.h"
#include "window/smart_marker_dialog.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace tessary::window {
namespace {

using desktop::MsgNo;
using desktop::MsgOK;
using desktop::MsgYes;
using Texts = std::vector<std::string>;

constexpr int kDuplicates = 1;

// Runs before each "Don't show this dialog again." box, then lets the
// scripted messages answer it.
class ProbeReminders final : public ReminderService
{
public:
    explicit ProbeReminders(ReminderService &answers)
        : m_answers(answers)
    {
    }
    int showReminder(const QString &message, const QString &title, int iconType) override
    {
        if (beforeShow)
            beforeShow();
        return m_answers.showReminder(message, title, iconType);
    }
    std::function<void()> beforeShow;

private:
    ReminderService &m_answers;
};

// Two groups of two copies: the reports both below docs/, the pictures one
// in docs/a/ and one in pics/. The second file of each group is the newer.
class WindowMarking : public MainWindowTest
{
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        tree.file("docs/a/report.txt", "quarterly numbers\n");   // 18 bytes
        tree.file("docs/b/report.txt", "quarterly numbers\n");   // 18 bytes
        tree.file("docs/a/photo.jpg", "not really a picture\n"); // 21 bytes
        tree.file("pics/photo.jpg", "not really a picture\n");   // 21 bytes
        tree.touch("docs/a/report.txt", 1000000000);
        tree.touch("docs/b/report.txt", 1100000000);
        tree.touch("docs/a/photo.jpg", 1000000000);
        tree.touch("pics/photo.jpg", 1100000000);
        window = std::make_unique<MainWindow>(
            MainWindowServices{messages, probe, launcher, dialogs, *store, programDir.path(), {}});
        window->load();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A search of both folders, with the Duplicates list in front.
    void searchBoth()
    {
        searchIn({"docs", "pics"});
        runSearch();
        window->controls().listTabs->setCurrentIndex(kDuplicates);
        messages.shown.clear();
        window->controls().markStatus->updateTimer->stop();
        ASSERT_EQ(model(kDuplicates)->rowCount(), 4);
    }

    // The files whose box the view shows ticked, as paths below the tree, in
    // the view's order.
    [[nodiscard]] Texts tickedInView() const
    {
        Texts paths;
        results::ResultListModel *m = model(kDuplicates);
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex index = m->index(r, 0);
            if (m->data(index, Qt::CheckStateRole).toInt() == Qt::Checked)
                paths.push_back(relative(*m->rowAt(index)));
        }
        return paths;
    }
    [[nodiscard]] Texts markedRows() const
    {
        Texts paths;
        for (const results::ResultRow &row : window->resultLists().lists[kDuplicates].rows)
            if (row.marked)
                paths.push_back(relative(row));
        return paths;
    }
    [[nodiscard]] Texts sortedMarks() const
    {
        Texts paths = markedRows();
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    [[nodiscard]] std::string relative(const results::ResultRow &row) const
    {
        return (row.folder + row.name).substr(tree.root().size() + 1);
    }

    // What updateTimer shows when it fires; it must have been started.
    QString statusLineWhenDue() const
    {
        EXPECT_TRUE(window->controls().markStatus->updateTimer->isActive())
            << "tmrUpdate restarted";
        window->controls().markStatus->updateTimer->stop();
        window->controls().markStatus->showMarkStatus(true, true);
        return window->controls().statusLabel->text();
    }

    // Ctrl and the key, on the focused list. The release of Ctrl follows, so
    // that no later selection takes Ctrl for held.
    void keyOnList(Qt::Key key) const { ctrlKey(view(kDuplicates), key); }
    static void ctrlKey(QWidget *target, Qt::Key key)
    {
        target->setFocus();
        QTest::keyClick(target, key, Qt::ControlModifier);
        QTest::keyRelease(target, Qt::Key_Control);
    }

    static void selectFolder(SmartMarkerDialog &dialog, const std::string &folder)
    {
        QAbstractItemModel *folders = dialog.folderTree->model();
        for (int row = 0; row < folders->rowCount(); ++row) {
            if (folders->index(row, 0).data().toString() == Q(folder)) {
                dialog.folderTree->selectionModel()->select(folders->index(row, 0),
                                                            QItemSelectionModel::Select
                                                                | QItemSelectionModel::Rows);
                return;
            }
        }
        ADD_FAILURE() << "no folder " << folder;
    }

    ProbeReminders probe{reminders};
};

std::vector<QAction *> markingItems(const MainWindow &w)
{
    return {w.controls().smartMarkerItem, w.controls().markAllItem, w.controls().markSelectedItem,
            w.controls().clearMarksItem, w.controls().invertMarksItem};
}

TEST_F(WindowMarking, ItemsFollowASeparatorAndAreOnOnlyWithRowsAndNoOperation)
{
    const QList<QAction *> items = window->controls().resultFilesMenu->actions();
    ASSERT_GE(items.size(), 6);
    EXPECT_TRUE(items[items.size() - 6]->isSeparator());
    EXPECT_TRUE(items[items.size() - 6]->isVisible());
    for (std::size_t i = 0; i < 5; ++i) {
        QAction *item = items[items.size() - 5 + static_cast<qsizetype>(i)];
        EXPECT_EQ(item, markingItems(*window)[i]);
        EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
        EXPECT_FALSE(item->isEnabled()) << "no rows yet";
    }
    // The Task button and the right click pop up this same menu.
    searchBoth();
    for (QAction *item : markingItems(*window))
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    window->controls().listTabs->setCurrentIndex(0); // Zero Size: empty
    for (QAction *item : markingItems(*window))
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    window->controls().listTabs->setCurrentIndex(kDuplicates);
    {
        std::optional<Operation> op = window->beginOperation(OperationKind::FileVersions);
        for (QAction *item : markingItems(*window))
            EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    }
    for (QAction *item : markingItems(*window))
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

TEST_F(WindowMarking, ShortcutsOnTheFocusedListMarkAndTheStatusLineCountsThem)
{
    searchBoth();
    // Ctrl+T: the selected row only.
    selectRow(kDuplicates, 0);
    const std::string first = relative(*model(kDuplicates)->rowAt(model(kDuplicates)->index(0, 0)));
    keyOnList(Qt::Key_T);
    EXPECT_EQ(tickedInView(), (Texts{first}));
    EXPECT_EQ(markedRows(), (Texts{first}));
    const QString oneSize = first.find("report") != std::string::npos ? QStringLiteral("18 Bytes")
                                                                      : QStringLiteral("21 Bytes");
    EXPECT_EQ(statusLineWhenDue(), QStringLiteral("1 files (%1) marked, 1 files (%1) selected, out "
                                                  "of 4 files.")
                                       .arg(oneSize));

    // Ctrl+G: every row, shown before the advice comes.
    QSignalSpy repaints(model(kDuplicates), &QAbstractItemModel::dataChanged);
    bool shownBeforeAdvice = false;
    probe.beforeShow = [&] { shownBeforeAdvice = !repaints.isEmpty(); };
    messages.answers = {MsgOK};
    keyOnList(Qt::Key_G);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Both original and duplicate files are included in the result list, "
                             "it is recommended to keep at least one duplicate file."));
    EXPECT_TRUE(shownBeforeAdvice);
    EXPECT_EQ(tickedInView().size(), 4U);
    EXPECT_EQ(statusLineWhenDue(),
              QStringLiteral("4 files (78 Bytes) marked (2 groups with every copy marked), 1 files "
                             "(%1) selected, out of 4 files.")
                  .arg(oneSize));
}

// Ctrl+C is "&Clear all marks" while a result list has the focus, not the
// list's copy of a cell; in a text box it still copies.
// The filter box shows the rows whose name or folder holds its text; the
// tab keeps the list's full counts, the status bar counts the hidden rows,
// and the marking commands act on the shown rows only.
TEST_F(WindowMarking, TheFilterHidesRowsAndMarkingActsOnTheShownOnes)
{
    searchBoth();
    window->controls().wholeGroupsBox->setChecked(false); // the rows that match only
    EXPECT_EQ(window->controls().filterEdit->accessibleName(), QStringLiteral("Filter"));
    EXPECT_EQ(window->controls().filterEdit->placeholderText(),
              QStringLiteral("Filter by name or folder"));
    EXPECT_EQ(window->controls().invertMarksItem->text(), QStringLiteral("&Invert marks"));
    const QString caption = window->controls().listTabs->tabText(kDuplicates);
    QTest::keyClicks(window->controls().filterEdit, QStringLiteral("REP*T"));
    EXPECT_EQ(model(kDuplicates)->rowCount(), 2);
    EXPECT_EQ(window->controls().listTabs->tabText(kDuplicates), caption);
    EXPECT_EQ(window->controls().hiddenRowsLabel->text(),
              QStringLiteral("2 rows hidden by the filter"));

    window->controls().invertMarksItem->trigger();
    EXPECT_EQ(sortedMarks(), (Texts{"docs/a/report.txt", "docs/b/report.txt"}));
    window->controls().filterEdit->clear();
    QTest::keyClicks(window->controls().filterEdit, QStringLiteral("pics"));
    ASSERT_EQ(model(kDuplicates)->rowCount(), 1);
    messages.answers = {MsgOK};
    window->controls().markAllItem->trigger();
    EXPECT_EQ(markedRows().size(), 3U) << "docs/a/photo.jpg is hidden and stays unmarked";
    window->controls().invertMarksItem->trigger();
    EXPECT_EQ(sortedMarks(), (Texts{"docs/a/report.txt", "docs/b/report.txt"}));
}

// "Whole groups", on at the start, shows the other copies of a file that
// matches, in a lighter text: they can be ticked by hand, but the marking
// commands act on the rows that match only. The box is one for every list
// and is kept for the run.
TEST_F(WindowMarking, TheFilterShowsWholeGroupsAndMarksTheRowsThatMatch)
{
    searchBoth();
    QCheckBox *box = window->controls().wholeGroupsBox;
    EXPECT_EQ(box->text(), QStringLiteral("Whole groups"));
    EXPECT_EQ(box->accessibleName(), box->text());
    EXPECT_TRUE(box->isChecked());
    QTest::keyClicks(window->controls().filterEdit, QStringLiteral("pics"));
    ASSERT_EQ(model(kDuplicates)->rowCount(), 2);
    EXPECT_EQ(window->controls().hiddenRowsLabel->text(),
              QStringLiteral("2 rows hidden by the filter"));
    const auto viewRowOf = [&](const std::string &path) {
        for (int r = 0; r < model(kDuplicates)->rowCount(); ++r)
            if (relative(*model(kDuplicates)->rowAt(model(kDuplicates)->index(r, 0))) == path)
                return r;
        return -1;
    };
    const int match = viewRowOf("pics/photo.jpg");
    const int other = viewRowOf("docs/a/photo.jpg");
    ASSERT_GE(match, 0);
    ASSERT_GE(other, 0);
    const auto foreground = [&](int r) {
        return model(kDuplicates)->index(r, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    EXPECT_NE(foreground(other), foreground(match)) << "the other copy is lighter";

    messages.answers = {MsgOK};
    window->controls().markAllItem->trigger();
    EXPECT_EQ(sortedMarks(), (Texts{"pics/photo.jpg"}));
    window->controls().invertMarksItem->trigger();
    EXPECT_TRUE(markedRows().empty());
    EXPECT_TRUE(
        model(kDuplicates)
            ->setData(model(kDuplicates)->index(other, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(sortedMarks(), (Texts{"docs/a/photo.jpg"}));

    box->click();
    EXPECT_EQ(model(kDuplicates)->rowCount(), 1);
    EXPECT_EQ(window->controls().hiddenRowsLabel->text(),
              QStringLiteral("3 rows hidden by the filter"));
    window->controls().listTabs->setCurrentIndex(2); // Same File Name
    QTest::keyClicks(window->controls().filterEdit, QStringLiteral("pics"));
    EXPECT_EQ(model(2)->rowCount(), 1) << "one box for every list";
    box->click();
    EXPECT_EQ(model(2)->rowCount(), 2) << "photo.jpg in docs/a has the same name";
    box->click();
    runSearch();
    messages.answers.clear(); // those the search did not ask for
    EXPECT_FALSE(box->isChecked()) << "kept for the run";
    EXPECT_FALSE(window->resultLists().lists[kDuplicates].wholeGroups);
}

// Each list keeps its own filter until the next search; Esc in a box with
// text clears it and nothing else, and the window's Esc is as before when
// the box is empty.
TEST_F(WindowMarking, TheFilterIsKeptPerListEscClearsItAndASearchDropsIt)
{
    searchBoth();
    QTest::keyClicks(window->controls().filterEdit, QStringLiteral("photo"));
    window->controls().listTabs->setCurrentIndex(2); // Same File Name
    EXPECT_EQ(window->controls().filterEdit->text(), QString());
    EXPECT_EQ(window->controls().hiddenRowsLabel->text(), QString());
    window->controls().listTabs->setCurrentIndex(kDuplicates);
    EXPECT_EQ(window->controls().filterEdit->text(), QStringLiteral("photo"));
    EXPECT_EQ(model(kDuplicates)->rowCount(), 2);

    window->controls().filterEdit->setFocus();
    QTest::keyClick(window->controls().filterEdit, Qt::Key_Escape);
    EXPECT_EQ(window->controls().filterEdit->text(), QString());
    EXPECT_EQ(model(kDuplicates)->rowCount(), 4);
    EXPECT_EQ(window->controls().hiddenRowsLabel->text(), QString());
    EXPECT_TRUE(messages.shown.empty());

    QTest::keyClicks(window->controls().filterEdit, QStringLiteral("photo"));
    runSearch();
    window->controls().listTabs->setCurrentIndex(kDuplicates);
    EXPECT_EQ(window->controls().filterEdit->text(), QString());
    EXPECT_EQ(model(kDuplicates)->rowCount(), 4);
}

// A command on the selected file acts on the file its view row shows, also
// when the filter hides the rows above it.
TEST_F(WindowMarking, TheSelectedFileOfAFilteredListIsTheOneShown)
{
    searchBoth();
    window->controls().wholeGroupsBox->setChecked(false); // the rows that match only
    QTest::keyClicks(window->controls().filterEdit, QStringLiteral("pics"));
    ASSERT_EQ(model(kDuplicates)->rowCount(), 1);
    selectRow(kDuplicates, 0);
    window->controls().openFileItem->trigger();
    ASSERT_EQ(launcher.urls.size(), 1U);
    EXPECT_EQ(launcher.urls[0].toLocalFile(), Q(tree.path("pics/photo.jpg")));
}

TEST_F(WindowMarking, CtrlCOnTheListAsksBeforeClearingAndCopiesInATextBox)
{
    searchBoth();
    keyOnList(Qt::Key_C);
    EXPECT_TRUE(messages.shown.empty()) << "no marks: no question";

    messages.answers = {MsgOK};
    window->controls().markAllItem->trigger();
    messages.shown.clear();
    window->controls().markStatus->updateTimer->stop();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    messages.answers = {MsgNo};
    keyOnList(Qt::Key_C);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Clear all 4 marks?"));
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::YesNo);
    EXPECT_EQ(messages.shown[0].defaultButton, std::optional<desktop::MsgResult>(MsgNo))
        << "Enter keeps the marks";
    EXPECT_EQ(tickedInView().size(), 4U) << "No keeps every mark";
    EXPECT_FALSE(window->controls().markStatus->updateTimer->isActive());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << "nothing copied";

    messages.answers = {MsgYes};
    keyOnList(Qt::Key_C);
    EXPECT_TRUE(tickedInView().empty());
    EXPECT_TRUE(markedRows().empty());
    EXPECT_EQ(statusLineWhenDue(),
              QStringLiteral("0 files (0 Bytes) marked, 0 files (0 Bytes) selected, out of 4 "
                             "files."));

    messages.answers = {MsgOK};
    window->controls().markAllItem->trigger();
    messages.shown.clear();
    QLineEdit *text = window->controls().pathFrame->pathCombo->lineEdit();
    text->setText(QStringLiteral("/srv/photos/"));
    text->selectAll();
    ctrlKey(text, Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/srv/photos/"));
    EXPECT_TRUE(messages.shown.empty()) << "no question from the text box";
    EXPECT_EQ(markedRows().size(), 4U);
}

// Marks through the dialog: loading and marking run as operations of the
// window; the group rule re-sorts a list sorted by name back into its
// groups, and the status line counts what is marked.
TEST_F(WindowMarking, SmartMarkerKeepsTheNewestOfEachGroupAfterMarkAll)
{
    searchBoth();
    window->setYieldInterval(0);
    // By name, the pictures first; a picture is selected.
    window->sortByColumn(kDuplicates, 1);
    if (model(kDuplicates)->rowAt(model(kDuplicates)->index(0, 0))->name != "photo.jpg")
        window->sortByColumn(kDuplicates, 1);
    ASSERT_EQ(model(kDuplicates)->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Duplicate #"));
    selectRow(kDuplicates, 1);
    const std::string selected
        = relative(*model(kDuplicates)->rowAt(model(kDuplicates)->index(1, 0)));
    messages.answers = {MsgOK};
    keyOnList(Qt::Key_G);
    messages.shown.clear();

    std::vector<OperationKind> running;
    bool listsLockedWhileMarking = false;
    const auto noteRunning = [&] {
        QTimer::singleShot(0, window.get(), [&] {
            if (window->runningOperation())
                running.push_back(*window->runningOperation());
            if (window->runningOperation() == OperationKind::GroupMarking)
                listsLockedWhileMarking = !view(kDuplicates)->isEnabled();
        });
    };
    bool opened = false;
    testing::WhenModalOpens([&](QDialog *shown) {
        auto *dialog = qobject_cast<SmartMarkerDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        opened = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Smart Marking"));
        EXPECT_EQ(dialog->parentWidget(), window.get());
        EXPECT_FALSE(window->isBusy()) << "no operation while the dialog waits";
        noteRunning();
        dialog->markButton->click(); // the defaults: keep the newest of each group
        if (dialog->isVisible())
            dialog->reject();
    });
    noteRunning();
    window->controls().smartMarkerItem->trigger();

    ASSERT_TRUE(opened);
    EXPECT_EQ(running, (std::vector<OperationKind>{OperationKind::SmartMarkerLoad,
                                                   OperationKind::GroupMarking}));
    EXPECT_TRUE(listsLockedWhileMarking);
    EXPECT_FALSE(window->isBusy());
    EXPECT_TRUE(messages.shown.empty());
    std::vector<std::string> marked = tickedInView();
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (Texts{"docs/a/photo.jpg", "docs/a/report.txt"}));
    EXPECT_EQ(markedRows().size(), 2U);
    // The view shows the list in its group order, with the order marker.
    EXPECT_EQ(model(kDuplicates)->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("^ Duplicate #"));
    EXPECT_EQ(model(kDuplicates)->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Name"));
    const auto groupNumber = [this](int r) {
        return model(kDuplicates)->rowAt(model(kDuplicates)->index(r, 0))->groupNumber;
    };
    EXPECT_EQ(groupNumber(0), groupNumber(1));
    EXPECT_EQ(groupNumber(2), groupNumber(3));
    EXPECT_NE(groupNumber(1), groupNumber(2));
    // The selection and the current row moved with the selected file.
    const QModelIndexList rows = view(kDuplicates)->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NE(rows[0].row(), 1) << "the file's row moved";
    EXPECT_EQ(relative(*model(kDuplicates)->rowAt(rows[0])), selected);
    EXPECT_EQ(view(kDuplicates)->currentIndex().row(), rows[0].row());
    EXPECT_EQ(statusLineWhenDue(),
              QStringLiteral("2 files (39 Bytes) marked, 1 files (21 Bytes) selected, out of 4 "
                             "files."));
}

// Without "Keep at least one:" a folder can take every copy of a group: the
// status line says how many groups lost every copy.
TEST_F(WindowMarking, SmartMarkerByFolderCountsTheGroupsWithEveryCopyMarked)
{
    searchBoth();
    testing::WhenModalOpens([&](QDialog *shown) {
        auto *dialog = qobject_cast<SmartMarkerDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->optionTabs->setCurrentIndex(1);
        selectFolder(*dialog, tree.path("docs") + "/");
        dialog->keepOneBox->setChecked(false);
        messages.answers = {MsgOK}; // the advice to keep one copy
        dialog->markButton->click();
        if (dialog->isVisible())
            dialog->reject();
    });
    window->controls().smartMarkerItem->trigger();

    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Smart Marker"));
    std::vector<std::string> marked = tickedInView();
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (Texts{"docs/a/photo.jpg", "docs/a/report.txt", "docs/b/report.txt"}));
    EXPECT_EQ(statusLineWhenDue(),
              QStringLiteral("3 files (57 Bytes) marked (1 groups with every copy marked), 0 files "
                             "(0 Bytes) selected, out of 4 files."));
}

TEST_F(WindowMarking, EscWhileTheSmartMarkerLoadsAsksAndKeepsTheDialogClosed)
{
    searchBoth();
    window->setYieldInterval(0);
    // Should the dialog open all the same, it is closed again.
    bool opened = false;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    closer.start();
    bool asked = false;
    QTimer::singleShot(0, window.get(), [&] {
        asked = window->controls().searchButton->text() == QStringLiteral("&Cancel");
        messages.answers = {MsgYes};
        QTest::keyClick(window.get(), Qt::Key_Escape);
    });
    window->controls().smartMarkerItem->trigger();

    EXPECT_TRUE(asked) << "\"&Cancel\" while loading";
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Are you sure to cancel loading the Smart Marker?"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Smart Marker"));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(window->isBusy());
    EXPECT_EQ(window->controls().statusLabel->text(), QStringLiteral("Tessary is ready."));
    EXPECT_TRUE(markedRows().empty());
}

TEST_F(WindowMarking, TheDialogsHelpOpensTheMarkingPageOfTheProgram)
{
    ASSERT_TRUE(QDir(programDir.path()).mkpath(QStringLiteral("help")));
    QFile page(programDir.filePath(QStringLiteral("help/mark.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    searchBoth();
    testing::WhenModalOpens([&](QDialog *dialog) {
        qobject_cast<SmartMarkerDialog *>(dialog)->helpButton->click();
        dialog->reject();
    });
    window->controls().smartMarkerItem->trigger();
    ASSERT_EQ(launcher.urls.size(), 1U);
    EXPECT_EQ(launcher.urls[0].toLocalFile(), programDir.filePath(QStringLiteral("help/mark.htm")));
    EXPECT_TRUE(markedRows().empty()) << "Close changes nothing";
    EXPECT_FALSE(window->controls().markStatus->updateTimer->isActive());
}

// ---- What the tips and help pages name -------------------------------------

QString sourceText(const char *relativePath)
{
    const QDir tests = QFileInfo(QString::fromUtf8(__FILE__)).dir();
    QFile file(tests.filePath(QStringLiteral("../../") + QLatin1String(relativePath)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath;
    return QString::fromUtf8(file.readAll());
}

// A caption as the texts write it: without its access key and dots.
QString plainCaption(const QAction *item)
{
    QString caption = item->text().remove(QLatin1Char('&'));
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    return caption;
}

// Every menu command that the tips or the help pages name is there to use,
// but for those still to come in the next versions.
TEST_F(WindowMarking, TheTipsAndHelpPagesNameOnlyCommandsThatAreThere)
{
    const QString texts = sourceText("window/TIPOFDAY.TXT")
                          + sourceText("window/help/quickstart.htm")
                          + sourceText("window/help/mark.htm");
    for (QMenu *menu : window->menuBar()->findChildren<QMenu *>()) {
        for (QAction *item : menu->actions()) {
            if (item->isSeparator() || item->isVisible())
                continue;
            EXPECT_FALSE(texts.contains(plainCaption(item)))
                << plainCaption(item).toStdString() << " is named but hidden";
        }
    }
    for (QAction *item : markingItems(*window)) {
        EXPECT_TRUE(texts.contains(plainCaption(item))) << plainCaption(item).toStdString();
        EXPECT_TRUE(item->isVisible());
    }
    // The tip after a search: "select menu 'Result Files' and then 'Smart Marker'".
    EXPECT_EQ(window->controls().resultFilesMenu->title(), QStringLiteral("&Result Files"));
    EXPECT_EQ(window->controls().smartMarkerItem->text(), QStringLiteral("&Smart Marker..."));
}

} // namespace
} // namespace tessary::window
