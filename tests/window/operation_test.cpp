// SPDX-License-Identifier: MIT
// The one operation state of the main window: for every kind of operation,
// what is off while it runs, and that all of it comes back after it ends
// normally, after a cancel and after an exception. The kinds whose commands
// do not exist yet are driven through the guard itself.
#include "tests/window/main_window_fixture.h"
#include "window/path_list_panel.h"
#include "window/preview_pane.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace tessary::window {

namespace {

using desktop::MsgNo;
using desktop::MsgOK;
using desktop::MsgYes;

// A control of the window and whether it takes input now.
struct Control
{
    // Printed when a check fails. The pointer is stored as it is, so it has to refer to text that
    // outlives the control, such as the literals used below.
    const char *name;
    // Asked anew at each call, so the same list serves the idle and the running window.
    std::function<bool(const MainWindow &)> enabled;
};

// Works for widgets, menus and actions alike, as each has isEnabled(). For a widget Qt also
// reports false when an ancestor is disabled.
template <typename T> Control widgetOf(const char *name, T *MainWindowControls::*member)
{
    // Captures the pointer to member and not the window, so the control is looked up in whatever
    // window is passed in.
    return {name, [member](const MainWindow &w) { return (w.controls().*member)->isEnabled(); }};
}

// Everything that could start a second operation: off while any runs.
std::vector<Control> startingControls()
{
    std::vector<Control> controls = {
        widgetOf("pathFrame", &MainWindowControls::pathFrame),
        widgetOf("lstSrchType", &MainWindowControls::searchTypeList),
        widgetOf("chkTolerant", &MainWindowControls::fuzzyBox),
        widgetOf("chkHidden", &MainWindowControls::hiddenBox),
        widgetOf("chkProtectWinDir", &MainWindowControls::protectSystemFoldersBox),
        widgetOf("chkVer", &MainWindowControls::showVersionsBox),
        widgetOf("cmdNewSrch", &MainWindowControls::newSearchButton),
        widgetOf("cmdTask", &MainWindowControls::taskButton),
        widgetOf("mnuSrchSession", &MainWindowControls::sessionMenu),
        widgetOf("mnuFile", &MainWindowControls::resultFilesMenu),
        widgetOf("mnuSrch (F5)", &MainWindowControls::searchItem),
        widgetOf("mnuNewSrch", &MainWindowControls::newSearchItem),
    };
    for (QAction *MainWindowControls::*item :
         {&MainWindowControls::openFileItem, &MainWindowControls::openEditorItem,
          &MainWindowControls::openFolderItem, &MainWindowControls::renameItem,
          &MainWindowControls::propertiesItem, &MainWindowControls::showVersionsItem})
        controls.push_back(widgetOf("a \"&Result Files\" item", item));
    for (QAction *MainWindowControls::*item :
         {&MainWindowControls::deleteItem, &MainWindowControls::moveItem,
          &MainWindowControls::copyItem})
        controls.push_back(widgetOf("a command on the marked files", item));
    for (QAction *MainWindowControls::*item :
         {&MainWindowControls::smartMarkerItem, &MainWindowControls::markAllItem,
          &MainWindowControls::markSelectedItem, &MainWindowControls::clearMarksItem})
        controls.push_back(widgetOf("a marking item", item));
    // Headers are judged by whether they react to clicks, not by isEnabled(). One clickable header
    // in any view makes this true, so a running operation passes the check only when no header is
    // clickable.
    controls.push_back({"the column headers", [](const MainWindow &w) {
                            for (QTableView *view : w.controls().resultViews)
                                if (view->horizontalHeader()->sectionsClickable())
                                    return true;
                            return false;
                        }});
    return controls;
}

// What stays usable whatever runs: the program's own menu, help and tabs.
std::vector<Control> neutralControls()
{
    return {widgetOf("mnuOptions", &MainWindowControls::optionsItem),
            widgetOf("MnuQuit", &MainWindowControls::quitItem),
            widgetOf("mnuHelp", &MainWindowControls::helpItem),
            widgetOf("mnuAbout", &MainWindowControls::aboutItem),
            widgetOf("tabMain", &MainWindowControls::listTabs)};
}

// One disabled view is enough to make this false, which is how expectRunning recognizes a kind
// that locks the lists.
bool listsTakeInput(const MainWindow &w)
{
    for (QTableView *view : w.controls().resultViews)
        if (!view->isEnabled())
            return false;
    return true;
}

enum class Ending { Normally, AfterACancel, AfterAnException };

// GoogleTest finds this by argument lookup and prints the name instead of a raw value for a
// failing case.
void PrintTo(Ending ending, std::ostream *os)
{
    *os << (ending == Ending::Normally       ? "Normally"
            : ending == Ending::AfterACancel ? "AfterACancel"
                                             : "AfterAnException");
}

// A window whose lists have rows, so that the result menus are on when idle.
class OperationState : public MainWindowTest,
                       public ::testing::WithParamInterface<std::tuple<OperationKind, Ending>>
{
public:
    // The base set-up comes first because the lines after it use its window. The boxes shown so
    // far are cleared last, so that a test counts only its own.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        searchOneGroupOfCopies();
        window->controls().listTabs->setCurrentIndex(1);
        messages.shown.clear();
    }

    // Runs before and after the operation. The first call shows that the controls really were on,
    // without which finding them on later would prove little.
    void expectIdle() const
    {
        for (const Control &control : startingControls())
            EXPECT_TRUE(control.enabled(*window)) << control.name;
        for (const Control &control : neutralControls())
            EXPECT_TRUE(control.enabled(*window)) << control.name;
        EXPECT_TRUE(listsTakeInput(*window));
        EXPECT_TRUE(window->controls().searchButton->isEnabled());
        EXPECT_EQ(window->controls().searchButton->text(), QStringLiteral("&Search"));
        EXPECT_FALSE(window->controls().cancelShortcut->isEnabled());
        EXPECT_FALSE(window->isBusy());
        EXPECT_FALSE(window->controls().progressTimer->isActive());
        // The parameterized test sets percent to 40 on the way; the bar has to stand at 0 again
        // afterwards.
        EXPECT_EQ(window->controls().progressBar->value(), 0);
        // Qt keeps override cursors on a stack, so a null here means each one set was also taken
        // off.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // Takes what to expect from TraitsOf(kind): whether the lists lock and whether it can be
    // cancelled. The starting controls are off and the neutral ones on whatever the traits say.
    void expectRunning(OperationKind kind) const
    {
        const OperationTraits &traits = TraitsOf(kind);
        for (const Control &control : startingControls())
            EXPECT_FALSE(control.enabled(*window)) << control.name;
        for (const Control &control : neutralControls())
            EXPECT_TRUE(control.enabled(*window)) << control.name;
        EXPECT_EQ(listsTakeInput(*window), !traits.locksLists);
        // The search button doubles as Cancel: for a cancellable kind it stays enabled with the
        // other caption, for the rest it is disabled and keeps "&Search".
        EXPECT_EQ(window->controls().searchButton->isEnabled(), traits.cancellable);
        EXPECT_EQ(window->controls().searchButton->text(),
                  traits.cancellable ? QStringLiteral("&Cancel") : QStringLiteral("&Search"));
        EXPECT_EQ(window->controls().cancelShortcut->isEnabled(), traits.cancellable);
        EXPECT_EQ(window->runningOperation(), kind);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
};

// Walks one kind through one ending: idle, begun with a stale cancel flag, refused a second start,
// given some progress, then ended. The closing expectIdle is the same for the three endings.
TEST_P(OperationState, TurnsOffWhatCouldStartAnotherAndGivesItAllBack)
{
    const auto [kind, ending] = GetParam();
    expectIdle();
    window->progress().cancelRequested = true; // left from an earlier cancel
    try {
        // Lives in the try block, so it is destroyed at the closing brace or during unwinding, in
        // both cases before expectIdle looks at the window again.
        std::optional<Operation> op = window->beginOperation(kind);
        ASSERT_TRUE(op.has_value());
        EXPECT_FALSE(window->progress().cancelRequested)
            << "every operation starts with the flag cleared";
        expectRunning(kind);
        EXPECT_FALSE(window->beginOperation(OperationKind::Search).has_value())
            << "one operation at a time";
        op->host().progress().ticking = true;
        op->host().progress().percent = 40;
        op->host().yieldToUi();
        if (ending == Ending::AfterACancel) {
            if (TraitsOf(kind).cancellable) {
                // The click asks for confirmation first, and Yes is what turns it into a cancel
                // request.
                messages.answers = {MsgYes};
                window->controls().searchButton->click();
                ASSERT_EQ(messages.shown.size(), 1U);
                EXPECT_EQ(messages.shown[0].title, TraitsOf(kind).cancelTitle);
            } else {
                window->controls().searchButton->click(); // disabled: nothing happens
                EXPECT_TRUE(messages.shown.empty());
                // The button cannot set the flag for such a kind, so it is set directly; the host
                // still has to report it below.
                window->progress().cancelRequested = true;
            }
            EXPECT_TRUE(op->host().cancelRequested());
        }
        if (ending == Ending::AfterAnException)
            throw std::runtime_error("disk on fire");
    } catch (const std::runtime_error &) {
        // Fails if a runtime_error arrives in one of the other endings, which would otherwise be
        // swallowed here.
        EXPECT_EQ(ending, Ending::AfterAnException);
    }
    expectIdle();
}

// Each kind runs three times, once for each ending; a kind added to kOperationKinds is covered
// without a change here.
INSTANTIATE_TEST_SUITE_P(EveryKind, OperationState,
                         ::testing::Combine(::testing::ValuesIn(kOperationKinds),
                                            ::testing::Values(Ending::Normally,
                                                              Ending::AfterACancel,
                                                              Ending::AfterAnException)));

// Same window set-up for plain TEST_F tests. They have no parameter, so they must not call
// GetParam().
class OperationKinds : public OperationState
{
};

TEST_F(OperationKinds, ClosingIsRefusedWhileAnyRunsWithItsReason)
{
    for (const OperationKind kind : kOperationKinds) {
        SCOPED_TRACE(TraitsOf(kind).name);
        messages.shown.clear();
        {
            // The inner scope ends this operation before the next round; a guard still alive would
            // make the next beginOperation return empty.
            std::optional<Operation> op = window->beginOperation(kind);
            messages.answers = {MsgOK};
            EXPECT_FALSE(window->close());
        }
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown[0].text, TraitsOf(kind).quitRefusal);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Quit"));
        EXPECT_TRUE(window->isVisible());
    }
    // The loop compares the box with the traits, so a wrong wording in both would pass; this line
    // pins the text for a search.
    EXPECT_EQ(TraitsOf(OperationKind::Search).quitRefusal,
              QStringLiteral("Please cancel your search before quitting."));
}

// A question asked from inside an operation keeps its text, buttons and the
// button that Enter presses.
TEST_F(OperationKinds, AQuestionFromInsideKeepsItsDefaultButton)
{
    std::optional<Operation> op = window->beginOperation(OperationKind::BulkFileOperation);
    ASSERT_TRUE(op.has_value());
    using DefaultCase = std::pair<std::optional<engine::Answer>, std::optional<desktop::MsgResult>>;
    // Two rounds: without a default answer the box gets no default button, and with No it gets
    // MsgNo.
    for (const auto &[answer, button] :
         {DefaultCase{}, DefaultCase{engine::Answer::No, desktop::MsgNo}}) {
        engine::Question question;
        question.text
            = {engine::Verbatim("Are you sure you want to delete this file permanently?")};
        question.title = "Delete";
        question.kind = engine::QuestionKind::Question;
        question.answers = engine::Answers::YesNo;
        question.defaultAnswer = answer;
        messages.answers = {desktop::MsgNo};
        EXPECT_EQ(op->host().ask(question), engine::Answer::No);
        // back() on an empty vector is undefined, so the test has to stop here if no box came.
        ASSERT_FALSE(messages.shown.empty());
        const desktop::MessageRequest &shown = messages.shown.back();
        EXPECT_EQ(shown.text, QString::fromStdString(English(question.text)));
        EXPECT_EQ(shown.title, QStringLiteral("Delete"));
        EXPECT_EQ(shown.icon, desktop::MsgIcon::Question);
        EXPECT_EQ(shown.buttons, desktop::MsgButtons::YesNo);
        EXPECT_EQ(shown.defaultButton, button);
    }
}

// A file whose status the walk could not read is told in an error box with
// OK; an unreadable folder shows nothing.
TEST_F(OperationKinds, TheWalksReportsBecomeTheirBoxes)
{
    std::optional<Operation> op = window->beginOperation(OperationKind::Search);
    ASSERT_TRUE(op.has_value());
    op->host().report({engine::WalkReportKind::FolderUnreadable, "/data/shut/", EACCES});
    EXPECT_TRUE(messages.shown.empty());
    messages.answers = {desktop::MsgOK};
    op->host().report({engine::WalkReportKind::FileUnreadable, "/data/bad.txt", EIO});
    ASSERT_EQ(messages.shown.size(), 1U);
    const desktop::MessageRequest &shown = messages.shown.front();
    // The number and the system's own message fill %1 and %2. Where EIO is 5 the text starts
    // "Error 5: " followed by what strerror gives for it, so the test does not depend on its
    // wording.
    EXPECT_EQ(shown.text, QStringLiteral("Error %1: %2\r\nFile: '/data/bad.txt'\r\n"
                                         "Tessary will try to ignore this.")
                              .arg(EIO)
                              .arg(QString::fromLocal8Bit(std::strerror(EIO))));
    EXPECT_EQ(shown.icon, desktop::MsgIcon::Critical);
    EXPECT_EQ(shown.buttons, desktop::MsgButtons::OK);
    EXPECT_EQ(shown.title, QString());
}

TEST_F(OperationKinds, ConstructingASecondOneThrows)
{
    std::optional<Operation> op = window->beginOperation(OperationKind::FileVersions);
    EXPECT_THROW(Operation(*window, OperationKind::Search), std::logic_error);
    // The throwing constructor must not touch the operation already running.
    EXPECT_EQ(window->runningOperation(), OperationKind::FileVersions);
}

TEST_F(OperationKinds, ShortcutsAndThePopUpStartNothingWhileOneRuns)
{
    std::optional<Operation> op = window->beginOperation(OperationKind::FileVersions);
    for (QAction *item : {window->controls().searchItem, window->controls().newSearchItem,
                          window->controls().showVersionsItem, window->controls().openFileItem})
        item->trigger(); // disabled actions ignore it, as their shortcuts do
    emit window->controls().resultViews[1]->customContextMenuRequested(QPoint(4, 4));
    EXPECT_FALSE(window->controls().resultFilesMenu->isVisible()) << "no pop-up";
    emit window->controls().resultViews[1]->doubleClicked(QModelIndex());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(launcher.urls.empty());
    // A copy, because a sort would change what row 0 holds.
    const std::string first = window->resultLists().lists[1].rows[0].name;
    window->sortByColumn(1, 1);
    EXPECT_EQ(window->resultLists().lists[1].rows[0].name, first) << "no sort";
}

TEST_F(OperationKinds, EscapePressesCancelOnlyWhileACancellableOneRuns)
{
    // A shortcut with window context fires only while its window is active, so without this Esc
    // would do nothing for the wrong reason.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->controls().cancelShortcut->context(), Qt::WindowShortcut)
        << "a dialog of its own keeps Esc";
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(messages.shown.empty());
    {
        std::optional<Operation> op = window->beginOperation(OperationKind::FileVersions);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_TRUE(messages.shown.empty());
    }
    std::optional<Operation> op = window->beginOperation(OperationKind::Search);
    messages.answers = {MsgNo};
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Are you sure to cancel searching?"));
    EXPECT_FALSE(window->progress().cancelRequested);
}

// The real command: "Show file version" is a FileVersions operation, and the
// column headers cannot sort the list under it.
TEST_F(OperationKinds, ShowFileVersionsRunsAsAnOperation)
{
    // With an interval of 0 the operation lets the event loop run at its yields, which is where
    // the timer below can fire while it is still running.
    window->setYieldInterval(0);
    // Shows that the lambda ran at all; its checks would otherwise be skipped without a failure.
    bool ran = false;
    // Queued before the trigger, and trigger() calls the handler directly, so the timer can first
    // fire inside the operation.
    QTimer::singleShot(0, window.get(), [&] {
        ran = true;
        EXPECT_EQ(window->runningOperation(), OperationKind::FileVersions);
        expectRunning(OperationKind::FileVersions);
        // Both the header click and the search item must have no effect here; the caption of
        // column 0 and the empty message list are checked after the command.
        emit window->controls().resultViews[1]->horizontalHeader()->sectionClicked(0);
        window->controls().searchItem->trigger();
    });
    window->controls().showVersionsItem->trigger();
    EXPECT_TRUE(ran);
    for (const results::ResultRow &row : window->resultLists().lists[1].rows)
        EXPECT_TRUE(row.hasVersion) << row.name;
    EXPECT_EQ(window->resultLists().lists[1].headers[0], "Name") << "no sort meanwhile";
    EXPECT_TRUE(messages.shown.empty());
    expectIdle();
}

} // namespace
} // namespace tessary::window
