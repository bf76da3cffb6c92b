// SPDX-License-Identifier: MIT
#pragma once

#include "engine/search_driver.h"
#include "engine/search_host.h"
#include "results/result_lists.h"
#include "window/operation.h"
#include "window/presets.h"
#include "window/settings.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSettings;
class QShortcut;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTableView;
class QTimer;

namespace tessary::fileops {
class FileOperations;
} // namespace tessary::fileops
namespace tessary::shell {
class DesktopLauncher;
class MessageService;
class ShellDialogs;
} // namespace tessary::shell
namespace tessary::fileactions {
struct FileActionContext;
struct UndoRecord;
} // namespace tessary::fileactions
namespace tessary::results {
class MarkStatusLine;
class PreviewPane;
class ResultListModel;
} // namespace tessary::results

namespace tessary::window {

class Tooltips;
class FileOperationDialog;
class PathListPanel;
class TipOfTheDayDialog;
class MainSessionWindow;
class ReminderService;
struct FileOperationOutcome;
struct FileOperationUse;
class SessionCommands;
struct MainWindowSession;

// Addresses of the product's web site and mail; empty until they exist. While
// the web site is empty the items that would open it are hidden and the
// new-version reminder is not shown.
struct WebAddresses
{
    QString webSite;      // e.g. "https://example.org"
    QString contactEmail; // shown in the About box and the e-mail item
    QString supportEmail; // where the e-mail item writes to
};
WebAddresses DefaultWebAddresses();

// What the window needs from outside, and the only way it reaches the
// desktop: message boxes, the message box with "Don't show this dialog
// again.", the launcher that opens files, folders and pages, the folder and
// file pickers, the settings store, and the folder the program's own files
// (tips, help, pictures) are in. Tests give scripted and recording ones.
struct MainWindowServices
{
    shell::MessageService &messages;
    ReminderService &reminders;
    shell::DesktopLauncher &launcher;
    shell::ShellDialogs &dialogs;
    QSettings &store;
    QString programFolder;
    WebAddresses web = DefaultWebAddresses();
};

// The main window: the path list, the search options, the five result lists,
// the preview pane and the status bar. It owns the state of one run.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(const MainWindowServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up after construction: Init, settings, reminder, window size and
    // place, tip of the day.
    void load();
    // The desktop session ends (log out, shut down): the settings are saved,
    // and when the session manager lets the window ask, the quit questions
    // are asked as on closing. Returns false when the user keeps Tessary
    // open, which cancels the end of the session.
    bool answerSessionEnd(bool mayAsk);
    void init();

    // Commands, public for the menus, the shortcuts and the tests.
    void startOrCancelSearch();
    void startNewSearch();
    void showTaskMenu();
    void showList(int index);
    void sortByColumn(int list, int column);
    void updateResultFilesMenu();
    void updateSessionMenu();
    void showAbout();
    void showHelp();
    void checkForUpdate();
    void initTooltips();
    void removeTooltips();

    // The commands on the selected file of the visible list, and the version
    // column of all its rows.
    void openFile();
    void openInEditor();
    void openFolder();
    void showFileProperties();
    void renameSelectedFile();
    void showFileVersions();
    void openRow(int list);
    void previewRow(int list);

    // "&Delete marked files", "&Move marked files", "&Copy marked files" and
    // "&Link marked files" (Duplicates of an exact search only) on the visible list, through the
    // one file-operation dialog, which is hidden after each use and keeps its values (nullptr
    // before the first).
    void deleteMarkedFiles();
    void moveMarkedFiles();
    void copyMarkedFiles();
    void linkMarkedFiles();
    [[nodiscard]] FileOperationDialog *fileOperationDialog() const { return m_fileOperationDialog; }

    // "Undo last file operation" (Ctrl+Z outside text boxes): brings back
    // the files and rows of the last trash or move. The undo lasts until the
    // next search, load or file operation; the item is off, its tooltip says
    // why, when there is nothing to undo.
    void undoLastFileOperation();
    [[nodiscard]] const fileactions::UndoRecord &undoRecord() const { return *m_undo; }

    // The marking commands on the visible list. After a change of marks the
    // list shows them and updateTimer starts again (the status line of marks).
    void openSmartMarker();
    void markAll();
    void markSelected();
    void clearAllMarks();
    void invertMarks();

    // The filter box above the result tabs: shows only the rows of the
    // visible list whose name or folder contains its text. Each list keeps its
    // own filter until the next search or load; the box shows the visible one's.
    void setFilterOfVisibleList(const QString &text);

    // Runs a command handler; an exception it throws is shown in one message
    // box instead of reaching the event loop.
    void runCommand(const std::function<void()> &command);

    // ---- The operation state -------------------------------------------
    // A long command runs as one Operation (window/operation.h):
    //
    //     std::optional<Operation> op = beginOperation(OperationKind::SessionLoad);
    //     if (!op)
    //         return;                    // another operation runs
    //     LoadSession(op->host(), ...);  // yields, progress, cancel, messages
    //     rowsChanged(list);
    //
    // and the window is idle again when op goes out of scope, whatever happened.

    // An operation of this kind, or nothing while another one runs.
    [[nodiscard]] std::optional<Operation> beginOperation(OperationKind kind);
    [[nodiscard]] bool isBusy() const { return m_operation.has_value(); }
    [[nodiscard]] std::optional<OperationKind> runningOperation() const { return m_operation; }
    // The "&Cancel" button (and Esc) while a cancellable operation runs: asks
    // its cancel question; Yes shows "Stopping ...", sets cancelRequested and
    // stops the ticker.
    void confirmCancelSearch();

    // ---- The result lists ----------------------------------------------
    [[nodiscard]] results::ResultLists &resultLists() { return m_results; }
    // The list the result commands act on (index currentList).
    [[nodiscard]] results::ResultList &visibleList();
    [[nodiscard]] int visibleListIndex() const { return currentList; }
    // The one way the lists' rows reach their views. A model keeps the
    // number of rows it shows; these tell it what changed in its list.
    // showNewRows: rows were appended to lists (every list not being filled
    // is announced, in one insertion each). rowsChanged: anything else (rows
    // removed, reordered or replaced): the list is shown anew, selection and
    // current row kept, and the menu states follow.
    void showNewRows();
    void rowsChanged(int list);
    // A list being filled is hidden and its new rows are not announced one
    // batch after another: when filling ends it is shown anew once. A screen
    // reader is then told about the rows once instead of at every yield.
    void setListFilling(int list, bool filling);
    [[nodiscard]] bool isListFilling(int list) const;
    // Empties the preview pane (before files are changed, or a search starts).
    void clearPreview();
    // The status text of the status bar (statusLabel), kept in the progress state
    // too, so that the next yield of an operation does not bring back an
    // older text.
    void setStatusText(const QString &text);

    // What the search options of the window ask of the engine.
    [[nodiscard]] engine::SearchOptions searchOptions() const;

    // The least time between two rounds of window events at the engine's
    // yield points (milliseconds; 0: at every yield point).
    void setYieldInterval(qint64 milliseconds) { m_yieldIntervalMs = milliseconds; }
    [[nodiscard]] qint64 yieldInterval() const { return m_yieldIntervalMs; }
    [[nodiscard]] Tooltips *tooltip() const { return m_tooltips.get(); }
    // The pause between the blinks of a refused control, here and in the
    // path frame (WaitSeconds unless a test replaces it).
    void setFlashWait(std::function<void(double)> wait);

    [[nodiscard]] Settings &settings() { return m_settings; }

    // ---- Search sessions and the export --------------------------------
    // The commands of "Search Sess&ion", the export and the quit question.
    [[nodiscard]] SessionCommands &sessionCommands();
    // Disables "Search Sess&ion" and "&Result Files" with their items while a
    // session loads (showResults enables them again), and counts the lists.
    void lockResultMenus();
    // `tessary FILE`: loads the session file that is the program's one
    // argument as the Load command does; nothing unless there is one.
    void loadSessionArgument(int argc, const char *const *argv);

    // The height at which only the path frame, the search options and the
    // status bar show.
    [[nodiscard]] int compactHeight() const;
    // The width at which every result tab and column shows (within the screen).
    [[nodiscard]] int fullWidth() const;

    // Controls, named for their role; their object names are the keys of the
    // tooltip table and stay as they were.
    PathListPanel *pathFrame = nullptr;
    QGroupBox *searchOptionsGroup = nullptr;
    QListWidget *searchTypeList = nullptr;
    QCheckBox *fuzzyBox = nullptr;
    QCheckBox *hiddenBox = nullptr;
    QCheckBox *protectSystemFoldersBox = nullptr;
    QCheckBox *showVersionsBox = nullptr;
    QPushButton *searchButton = nullptr;
    QPushButton *newSearchButton = nullptr;
    // The divider between the path list with the search options and the
    // result area; its place is kept in the settings.
    QSplitter *splitResults = nullptr;
    QTabBar *listTabs = nullptr;
    QStackedWidget *listStack = nullptr;
    std::array<QTableView *, results::kListCount> resultViews{};
    std::array<results::ResultListModel *, results::kListCount> resultModels{};
    QGroupBox *fileOpGroup = nullptr;
    QPushButton *taskButton = nullptr;
    results::PreviewPane *preview = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *statusLabel = nullptr;
    QLineEdit *filterEdit = nullptr;
    // "N rows hidden by the filter" beside the mark line; empty when none is.
    QLabel *hiddenRowsLabel = nullptr;
    QTimer *progressTimer = nullptr;
    results::MarkStatusLine *markStatus = nullptr;

    QMenu *mainMenu = nullptr;
    QMenu *sessionMenu = nullptr;
    QMenu *resultFilesMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QAction *optionsItem = nullptr;
    QAction *quitItem = nullptr;
    QAction *searchItem = nullptr;
    QAction *newSearchItem = nullptr;
    QAction *loadSessionItem = nullptr;
    QAction *saveSessionItem = nullptr;
    QAction *saveSessionAsItem = nullptr;
    QAction *openFileItem = nullptr;
    QAction *openEditorItem = nullptr;
    QAction *openFolderItem = nullptr;
    QAction *deleteItem = nullptr;
    QAction *moveItem = nullptr;
    QAction *copyItem = nullptr;
    QAction *linkItem = nullptr;
    QAction *undoItem = nullptr;
    QAction *renameItem = nullptr;
    QAction *exportItem = nullptr;
    QAction *propertiesItem = nullptr;
    QAction *showVersionsItem = nullptr;
    QAction *smartMarkerItem = nullptr;
    QAction *markAllItem = nullptr;
    QAction *markSelectedItem = nullptr;
    QAction *clearMarksItem = nullptr;
    QAction *invertMarksItem = nullptr;
    QAction *helpItem = nullptr;
    QAction *supportForumItem = nullptr;
    QAction *webSiteItem = nullptr;
    QAction *emailItem = nullptr;
    QAction *checkUpdateItem = nullptr;
    QAction *aboutItem = nullptr;
    // Esc: presses "&Cancel" while a cancellable operation runs.
    QShortcut *cancelShortcut = nullptr;

    int currentList = 0;
    bool cancelRequested = false;
    std::int32_t filesCompared = 0;
    engine::ProgressState progressState;

protected:
    void closeEvent(QCloseEvent *event) override;
    // The quit questions: a running operation refuses, unsaved marks ask.
    [[nodiscard]] bool mayQuit();
    void saveOnQuit();
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Operation;
    friend class WindowHost;
    friend class MainSessionWindow;

    // What a search leaves for its summary.
    struct SearchRun
    {
        bool cancelled = false;
        engine::SearchOutcome outcome; // counts of skipped files and folders, fuzzy or not
        std::vector<std::string> protectedFolders; // entries "Protect System Folder" skipped
    };

    void buildWindow();
    QWidget *buildSearchOptions();
    QWidget *buildResultArea();
    QWidget *buildFileOpFrame();
    void buildStatusBar();
    void buildMainMenu();
    void buildSessionMenu();
    void buildResultFilesMenu();
    void buildHelpMenu();
    QAction *addItem(QMenu *menu, const QString &caption, const char *name,
                     const QKeySequence &shortcut = {});
    void wireResultList(int index);
    void makeButtonsPressableWithEnter();

    // The operation state, entered and left by Operation only.
    void enterOperation(OperationKind kind);
    void leaveOperation() noexcept;
    void applyOperationState();

    // Search run control.
    [[nodiscard]] bool checkSearchPreconditions();
    [[nodiscard]] SearchRun runSearch();
    void showSearchSummary(const SearchRun &run);
    void enterSearchMode();
    void renderProgress();
    void renderCompareProgress();
    void renderStageProgress();
    void syncProgress();
    [[nodiscard]] QString elapsedText() const;

    void showResults();
    void showFirstListWithRows();
    void enlargeForResults();
    void refreshTabCaptions();
    void reloadAllLists();
    void updateResultMenuStates();
    void showResultMenuAt(const QPoint &globalPos);
    void connectCommand(QAction *item, std::function<void()> command);
    void wireFileActions();
    void wireMarkedFileCommands();
    using MarkedFileCommand
        = FileOperationOutcome (*)(FileOperationDialog &, shell::MessageService &,
                                   const FileOperationUse &);
    void runMarkedFileCommand(MarkedFileCommand command);
    void showListsAfterMarkedFileCommand(int list, const FileOperationOutcome &outcome);
    void wireMarkingCommands();
    void showChangedMarks(int list, bool reordered);
    QLineEdit *buildFilterBox(QWidget *parent);
    void showFilterOfVisibleList();
    void updateHiddenRowsLine();
    // Esc in a filter box with text clears it and reaches nothing else.
    bool clearFilterOnEscape(QEvent *event);
    // Opens a page of the help folder in the browser; a missing page, or no
    // program to show it, is told in a message.
    void openHelpPage(const QString &page, QWidget *owner);
    void wireSessionCommands();
    void runFileAction(const std::function<void(fileactions::FileActionContext &)> &action);
    void setUndoRecord(fileactions::UndoRecord record);
    void updateUndoItem();
    void showListsAfterUndo(const std::array<bool, results::kListCount> &changed);
    [[nodiscard]] int selectedRowOfVisibleList() const;
    void previewCurrentRowOf(int list);
    void applyMinimumSize();
    void showResultAreaWhenItFits();
    void restoreWindowPlace();
    void applyPathAreaHeight();
    void rememberWindowPlace();
    void showNewVersionReminder();
    void openWebPage(const QString &url);

    MainWindowServices m_services;
    Settings m_settings;
    Presets m_presets;
    results::ResultLists m_results;
    std::unique_ptr<Tooltips> m_tooltips;
    QPointer<TipOfTheDayDialog> m_tip;
    std::optional<OperationKind> m_operation;
    bool m_busyPointer = false;
    std::array<bool, results::kListCount> m_filling{};
    QString m_lastStatusText;
    int m_lastPercent = -1;
    QWidget *m_resultArea = nullptr;
    QWidget *m_pathArea = nullptr;
    bool m_placeDivider = false; // the remembered divider place is still to be given
    qint64 m_yieldIntervalMs = 25;
    std::function<void(double)> m_flashWait;
    // The delete, move and copy of marked files.
    std::unique_ptr<fileops::FileOperations> m_fileOps;
    FileOperationDialog *m_fileOperationDialog
        = nullptr;             // a child of the window, built at its first use
    bool m_listsFuzzy = false; // the search that filled the lists used Simple Fuzzy Match
    std::unique_ptr<MainWindowSession> m_session;
    std::unique_ptr<fileactions::UndoRecord> m_undo; // never null
};

} // namespace tessary::window
