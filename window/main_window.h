// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"
#include "window/main_window_controls.h"
#include "window/main_window_services.h"
#include "window/operation.h"
#include "window/presets.h"
#include "window/settings.h"
#include "window/window_state.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QKeySequence;
class QLineEdit;
class QMenu;

namespace tessary::window {

class HelpCommands;
class MarkedFileCommands;
class MarkingCommands;
class ProgressDisplay;
class ResultArea;
class SearchCommand;
class SessionCommands;
class SingleFileCommands;
class TipOfTheDayDialog;
class Tooltips;
class WindowPlacement;

// The main window: the path list, the search options, the five result lists,
// the preview pane and the status bar. It lays them out, wires them to its
// command groups (a search, the marked-file commands, marking, sessions, the
// single-file commands, help) and owns the state of one run, which those
// groups see through WindowState.
class MainWindow final : public QMainWindow, public WindowState
{
    Q_OBJECT
public:
    explicit MainWindow(const MainWindowServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up after construction: init, settings, reminder, window size and
    // place, tip of the day.
    void load();
    // The desktop session ends (log out, shut down): the settings are saved,
    // and when the session manager lets the window ask, the quit questions
    // are asked as on closing. Returns false when the user keeps Tessary
    // open, which cancels the end of the session.
    bool answerSessionEnd(bool mayAsk);
    // `tessary FILE`: loads the session file that is the program's one
    // argument as the Load command does; nothing unless there is one.
    void loadSessionArgument(int argc, const char *const *argv);

    // The controls, for tests that press, read and check them as a user
    // would.
    [[nodiscard]] const MainWindowControls &controls() const { return m_ui; }
    [[nodiscard]] ProgressDisplay &progress() { return *m_progress; }
    [[nodiscard]] Settings &settings() { return m_settings; }
    [[nodiscard]] Tooltips *tooltip() const { return m_tooltips.get(); }
    [[nodiscard]] SessionCommands &sessionCommands();
    // What the search options of the window ask of the engine.
    [[nodiscard]] engine::SearchOptions searchOptions() const;

    // Runs a command handler; an exception it throws is shown in one message
    // box instead of reaching the event loop.
    void runCommand(const std::function<void()> &command);
    // "&Search" and Enter: a search, or while an operation runs "&Cancel",
    // which asks the operation's cancel question; Yes shows "Stopping ...",
    // sets cancelRequested and stops the ticker.
    void startOrCancelSearch();
    void confirmCancelSearch();
    void sortByColumn(int list, int column);
    void setFilterOfVisibleList(const QString &text);
    // "Whole groups" beside the filter box, for every list.
    void setWholeGroups(bool wholeGroups);
    // The item states of "&Result Files" and "Search Sess&ion", as when
    // each menu opens.
    void updateResultFilesMenu();
    void updateSessionMenu();
    void initTooltips();
    void removeTooltips();

    // The least time between two rounds of window events at the engine's
    // yield points (milliseconds; 0: at every yield point).
    void setYieldInterval(qint64 milliseconds) { m_yieldIntervalMs = milliseconds; }

    // The height at which only the path frame, the search options and the
    // status bar show.
    [[nodiscard]] int compactHeight() const;
    // The width at which every result tab and column shows (within the screen).
    [[nodiscard]] int fullWidth() const;

    // SessionWindow
    [[nodiscard]] QWidget *dialogOwner() override { return this; }
    [[nodiscard]] session::SessionContent searchParameters() const override;
    [[nodiscard]] results::ResultLists &resultLists() override { return m_results; }
    [[nodiscard]] int visibleListIndex() const override;
    [[nodiscard]] results::VisibleColumns visibleColumns() const override;
    void setStatusText(const QString &text) override;
    void beginSessionLoad() override;
    void runSessionLoad(const std::function<void(engine::TaskHost &)> &work) override;
    void applySearchParameters(const session::SessionContent &content) override;
    void showResults() override;

    // WindowState
    [[nodiscard]] std::optional<OperationKind> runningOperation() const override
    {
        return m_operation;
    }
    [[nodiscard]] bool listsFuzzy() const override { return m_listsFuzzy; }
    void setListsFuzzy(bool fuzzy) override { m_listsFuzzy = fuzzy; }
    void showNewRows() override;
    void rowsChanged(int list) override;
    void setListFilling(int list, bool filling) override;
    [[nodiscard]] bool isListFilling(int list) const override;
    void showCountedLists(const std::array<bool, results::kListCount> &lists, bool sorted) override;
    void showChangedMarks(int list, bool reordered) override;
    void clearPreview() override;
    void setUndoRecord(batch::UndoRecord record) override;
    void clearLists() override;
    void init() override;
    void lockResultMenus() override;
    void openHelpPage(const QString &page, QWidget *owner) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // OperationState
    void enterOperation(OperationKind kind) override;
    void leaveOperation() noexcept override;
    engine::ProgressState &operationProgress() override;
    [[nodiscard]] bool operationCancelRequested() const override;
    [[nodiscard]] bool operationCancelRepeated() const override;
    [[nodiscard]] qint64 yieldIntervalMs() const override { return m_yieldIntervalMs; }
    void yieldToWindow() override;
    engine::Answer askOperationQuestion(const engine::Question &question) override;
    void selectPathRow(int row) override;
    void applyOperationState();

    void buildWindow();
    QWidget *buildSearchOptions();
    QWidget *buildResultArea();
    QWidget *buildFilterBox(QWidget *parent);
    void buildResultList(int index);
    QWidget *buildFileOpFrame();
    void buildStatusBar();
    void buildMainMenu();
    void buildSessionMenu();
    void buildResultFilesMenu();
    void buildHelpMenu();
    QAction *addItem(QMenu *menu, const QString &caption, const char *name,
                     const QKeySequence &shortcut = {});
    void buildCommandGroups();
    void wireResultList(int index);
    void wireCommands();
    void connectCommand(QAction *item, std::function<void()> command);
    void makeButtonsPressableWithEnter();

    void showSessionInTitle();
    void startNewSearch();
    void showList(int index);
    void showResultMenuAt(const QPoint &globalPos);
    void openRow(int list);
    // Esc in a filter box with text clears it and reaches nothing else.
    bool clearFilterOnEscape(QEvent *event);
    void openOptions();

    // The quit questions: a running operation refuses, unsaved marks ask.
    [[nodiscard]] bool mayQuit();
    // mayTell: a box may tell that the settings could not be saved.
    void saveOnQuit(bool mayTell = true);

    MainWindowServices m_services;
    MainWindowControls m_ui;
    Settings m_settings;
    Presets m_presets;
    results::ResultLists m_results;
    std::unique_ptr<ProgressDisplay> m_progress;
    std::unique_ptr<ResultArea> m_area;
    std::unique_ptr<SessionCommands> m_sessions;
    std::unique_ptr<SearchCommand> m_search;
    std::unique_ptr<MarkedFileCommands> m_markedFiles;
    std::unique_ptr<MarkingCommands> m_marking;
    std::unique_ptr<SingleFileCommands> m_singleFile;
    std::unique_ptr<HelpCommands> m_help;
    std::unique_ptr<WindowPlacement> m_placement;
    std::unique_ptr<Tooltips> m_tooltips;
    QPointer<TipOfTheDayDialog> m_tip;
    std::optional<OperationKind> m_operation;
    bool m_busyPointer = false;
    bool m_saveFailureTold = false; // the box that the settings were lost was shown
    bool m_listsFuzzy = false;      // the search that filled the lists used Simple Fuzzy Match
    qint64 m_yieldIntervalMs = 25;
};

} // namespace tessary::window
