// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QShortcut;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTableView;
class QTimer;

namespace tessary::results {
class MarkStatusLine;
class ResultListModel;
} // namespace tessary::results

namespace tessary::window {

class PathListPanel;
class PreviewPane;

// The controls of the main window, named for their role. The window builds
// them as its Qt children; its command groups reach them here, and tests
// through MainWindow::controls(). Their object names are the keys of the
// tooltip table and stay as they were.
struct MainWindowControls
{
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
    PreviewPane *preview = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *statusLabel = nullptr;
    QLineEdit *filterEdit = nullptr;
    // "Whole groups": the filter shows every row of a group with a row that
    // matches; one for every list, kept for the run.
    QCheckBox *wholeGroupsBox = nullptr;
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
};

} // namespace tessary::window
