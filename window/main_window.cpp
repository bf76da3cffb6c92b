// SPDX-License-Identifier: MIT
#include "window/main_window.h"

#include "fileactions/bulk_file_ops.h"
#include "fileactions/single_file_actions.h"
#include "fileactions/undo_operation.h"
#include "fileops/file_operation.h"
#include "results/mark_status.h"
#include "results/preview_pane.h"
#include "results/result_list_model.h"
#include "shell/message_service.h"
#include "shell/shell_open.h"
#include "window/form_helpers.h"
#include "window/histories.h"
#include "window/options_dialog.h"
#include "window/path_list_panel.h"
#include "window/reminder_box.h"
#include "window/session_window.h"
#include "window/tab_accessibility.h"
#include "window/tip_of_the_day_dialog.h"
#include "window/tooltips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSessionManager>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#ifndef TESSARY_VERSION_MAJOR
#define TESSARY_VERSION_MAJOR 0
#define TESSARY_VERSION_MINOR 0
#define TESSARY_VERSION_PATCH 0
#endif

namespace tessary::window {

namespace {

// Lengths of the layout rules are in twips, 15 to a pixel.
constexpr int twips(int value)
{
    return value / 15;
}

constexpr int kMinimumWidth = 10000;
constexpr int kResultsHeight = 8000;
constexpr int kEdgeOffset = 300;
constexpr int kUpdateCheckDays = 45;

const QString kSearchCaption = QStringLiteral("&Search");

// The folder column's share when the window is as wide as all columns need.
constexpr int kFolderColumnWidth = 260;

int versionColumnWidth(const QFontMetrics &metrics)
{
    return metrics.horizontalAdvance(QStringLiteral("^ File version")) + 24;
}

QString versionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(TESSARY_VERSION_MAJOR)
        .arg(TESSARY_VERSION_MINOR)
        .arg(TESSARY_VERSION_PATCH);
}

} // namespace

WebAddresses DefaultWebAddresses()
{
    // No public site or mailbox exists yet; the items that would use them stay hidden.
    return {};
}

MainWindow::MainWindow(const MainWindowServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_flashWait(WaitSeconds)
    , m_undo(std::make_unique<fileactions::UndoRecord>())
{
    InstallTabBarAccessibility();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tessary - No Duplicate Files"));
    buildWindow();
    buildStatusBar();
    buildMainMenu();
    buildSessionMenu();
    buildResultFilesMenu();
    buildHelpMenu();
    wireFileActions();
    wireMarkedFileCommands();
    wireMarkingCommands();
    wireSessionCommands();
    makeButtonsPressableWithEnter();
    cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelShortcut->setObjectName(QStringLiteral("cancelShortcut"));
    cancelShortcut->setEnabled(false);
    connect(cancelShortcut, &QShortcut::activated, searchButton, [this] { searchButton->click(); });
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!answerSessionEnd(manager.allowsInteraction()))
            manager.cancel();
        manager.release();
    });
    applyMinimumSize();
}

// "&Search" is the window's default button: Enter presses the button that
// has the focus, and anywhere else it reaches keyPressEvent and presses
// "&Search" (or "&Cancel").
void MainWindow::makeButtonsPressableWithEnter()
{
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);
    searchButton->setDefault(true);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        if (searchButton->isEnabled())
            searchButton->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The window is never narrower than the layout rules allow, nor shorter than
// the compact height.
void MainWindow::applyMinimumSize()
{
    setMinimumWidth(twips(kMinimumWidth));
    setMinimumHeight(compactHeight());
    m_pathArea->setMaximumHeight(m_pathArea->sizeHint().height());
}

MainWindow::~MainWindow() = default;

void MainWindow::buildWindow()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 0);

    auto *top = new QWidget(central);
    top->setObjectName(QStringLiteral("topArea"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    pathFrame = new PathListPanel(m_services.messages, m_services.reminders, m_services.dialogs,
                                  m_settings, m_presets, top);
    topLayout->addWidget(pathFrame, 1);
    topLayout->addWidget(buildSearchOptions());
    // The divider may make it lower than it would be (down to what its
    // controls need), never higher.
    top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    splitResults = new QSplitter(Qt::Vertical, central);
    splitResults->setObjectName(QStringLiteral("splitResults"));
    splitResults->setChildrenCollapsible(false);
    splitResults->addWidget(top);

    auto *bottom = new QWidget(central);
    bottom->setObjectName(QStringLiteral("bottomArea"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(buildResultArea(), 1);
    bottomLayout->addWidget(buildFileOpFrame());
    // The result area takes what is left and may shrink to nothing: at the
    // compact height only the path frame, the options and the status bar show.
    bottom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    bottom->setMinimumHeight(0);
    splitResults->addWidget(bottom);
    // A taller window gives its room to the results; the divider gives them
    // what the path list does not need.
    splitResults->setStretchFactor(0, 0);
    splitResults->setStretchFactor(1, 1);
    splitResults->handle(1)->setAccessibleName(QStringLiteral("Divider above the results"));
    connect(splitResults, &QSplitter::splitterMoved, this, [this] {
        m_settings.pathAreaHeight = m_pathArea->height();
        m_placeDivider = false;
    });
    splitResults->installEventFilter(this);
    // While the result area is hidden, the rest of the divider's room stays empty.
    layout->addWidget(splitResults, 1);
    m_resultArea = bottom;
    m_pathArea = top;
    setCentralWidget(central);
}

QWidget *MainWindow::buildSearchOptions()
{
    searchOptionsGroup = new QGroupBox(QStringLiteral("2. Search Options"), this);
    searchOptionsGroup->setObjectName(QStringLiteral("fraSrch"));
    auto *layout = new QVBoxLayout(searchOptionsGroup);
    auto *typeLabel = new QLabel(QStringLiteral("Search t&ype:"), searchOptionsGroup);
    searchTypeList = new QListWidget(searchOptionsGroup);
    searchTypeList->setObjectName(QStringLiteral("lstSrchType"));
    typeLabel->setBuddy(searchTypeList);
    for (const char *caption : {"Zero Size", "Duplicates", "Same File Name", "Portions"}) {
        auto *item = new QListWidgetItem(QString::fromLatin1(caption), searchTypeList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    searchTypeList->setFixedHeight(searchTypeList->sizeHintForRow(0) * 4
                                   + 2 * searchTypeList->frameWidth() + 4);
    const auto checkBox = [this](const char *caption, const char *name) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), searchOptionsGroup);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    fuzzyBox = checkBox("Simple Fuzzy Match", "chkTolerant");
    hiddenBox = checkBox("Hidden Folders and Files", "chkHidden");
    protectSystemFoldersBox = checkBox("Protect System Folder", "chkProtectWinDir");
    protectSystemFoldersBox->setChecked(true);
    showVersionsBox = checkBox("Show File Version", "chkVer");
    searchButton = new QPushButton(kSearchCaption, searchOptionsGroup);
    searchButton->setObjectName(QStringLiteral("cmdSrch"));
    newSearchButton = new QPushButton(QStringLiteral("&New Search"), searchOptionsGroup);
    newSearchButton->setObjectName(QStringLiteral("cmdNewSrch"));
    connect(searchButton, &QPushButton::clicked, this,
            [this] { runCommand([this] { startOrCancelSearch(); }); });
    connect(newSearchButton, &QPushButton::clicked, this,
            [this] { runCommand([this] { startNewSearch(); }); });

    layout->addWidget(typeLabel);
    layout->addWidget(searchTypeList);
    for (QWidget *w :
         {static_cast<QWidget *>(fuzzyBox), static_cast<QWidget *>(hiddenBox),
          static_cast<QWidget *>(protectSystemFoldersBox), static_cast<QWidget *>(showVersionsBox)})
        layout->addWidget(w);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(searchButton);
    buttons->addWidget(newSearchButton);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return searchOptionsGroup;
}

QWidget *MainWindow::buildResultArea()
{
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildFilterBox(area));
    listTabs = new QTabBar(area);
    listTabs->setObjectName(QStringLiteral("tabMain"));
    listTabs->setExpanding(false);
    listStack = new QStackedWidget(area);
    for (int i = 0; i < results::kListCount; ++i) {
        listTabs->addTab(QString::fromLatin1(results::kTabCaptions[static_cast<std::size_t>(i)]));
        wireResultList(i);
    }
    connect(listTabs, &QTabBar::currentChanged, this, &MainWindow::showList);
    layout->addWidget(listTabs);
    layout->addWidget(listStack, 1);
    return area;
}

void MainWindow::wireResultList(int index)
{
    const auto i = static_cast<std::size_t>(index);
    auto *view = new QTableView(listStack);
    view->setObjectName(QStringLiteral("lstResult%1").arg(index));
    auto *model = new results::ResultListModel(m_results.lists[i], view);
    view->setModel(model);
    model->setListBase(view->palette().color(QPalette::Base));
    model->attachSelectionModel(view->selectionModel());
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setWordWrap(false);
    view->setShowGrid(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    // "In Folder" takes the room the other columns leave, and a long folder
    // loses its middle: its end, next to the name, stays readable.
    view->horizontalHeader()->setStretchLastSection(false);
    view->setTextElideMode(Qt::ElideMiddle);
    const QFontMetrics metrics = view->fontMetrics();
    view->setColumnWidth(0, 220);
    view->setColumnWidth(1, kFolderColumnWidth);
    view->setColumnWidth(2, metrics.horizontalAdvance(QStringLiteral("^ Duplicate #")) + 24);
    view->setColumnWidth(3, metrics.horizontalAdvance(QStringLiteral("^ Size (Bytes)")) + 24);
    view->setColumnWidth(4, metrics.horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) + 24);
    view->setColumnWidth(5, versionColumnWidth(metrics));
    view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    view->setMouseTracking(true);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    resultViews[i] = view;
    resultModels[i] = model;
    // Delete on a list acts on its marked rows, never on the selected one;
    // the dialog of the command still asks.
    auto *deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), view);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] { deleteItem->trigger(); });
    listStack->addWidget(view);

    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, index](int section) {
                runCommand([this, index, section] { sortByColumn(index, section + 1); });
            });
    connect(view, &QTableView::clicked, this,
            [this, index] { runCommand([this, index] { previewRow(index); }); });
    // The preview follows the current row however it moved (keys, clicks).
    // A current row restored after a reload, or given by the view itself on
    // focus, has no previous row and is no choice of the user.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, index](const QModelIndex &current, const QModelIndex &previous) {
                if (current.isValid() && previous.isValid())
                    runCommand([this, index] { previewCurrentRowOf(index); });
            });
    connect(view, &QTableView::doubleClicked, this,
            [this, index] { runCommand([this, index] { openRow(index); }); });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        showResultMenuAt(view->viewport()->mapToGlobal(pos));
    });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { markStatus->restart(); });
    connect(model, &results::ResultListModel::marksChanged, this,
            [this] { markStatus->restart(); });
    AttachListHint(
        view,
        [this]() -> Tooltips * { return m_settings.noTooltips == 1 ? nullptr : m_tooltips.get(); },
        ListHintKind::ResultList);
}

QWidget *MainWindow::buildFileOpFrame()
{
    fileOpGroup = new QGroupBox(this);
    fileOpGroup->setObjectName(QStringLiteral("frmFileOp"));
    auto *layout = new QVBoxLayout(fileOpGroup);
    taskButton = new QPushButton(QStringLiteral("&Task"), fileOpGroup);
    taskButton->setObjectName(QStringLiteral("cmdTask"));
    preview = new results::PreviewPane(fileOpGroup);
    preview->setErrorPicturePath(m_services.programFolder + QStringLiteral("/err_read.bmp"));
    layout->addWidget(taskButton);
    layout->addWidget(preview, 1);
    fileOpGroup->setFixedWidth(230);
    connect(taskButton, &QPushButton::clicked, this,
            [this] { runCommand([this] { showTaskMenu(); }); });
    return fileOpGroup;
}

void MainWindow::buildStatusBar()
{
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("pbMain"));
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(false);
    progressBar->setFixedWidth(160);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("msgBar"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(progressBar);
    statusBar()->addWidget(statusLabel, 1);
    hiddenRowsLabel = new QLabel(this);
    hiddenRowsLabel->setObjectName(QStringLiteral("hiddenRowsLabel"));
    statusBar()->addWidget(hiddenRowsLabel);

    progressTimer = new QTimer(this);
    progressTimer->setObjectName(QStringLiteral("tmrProgress"));
    progressTimer->setInterval(1000);
    connect(progressTimer, &QTimer::timeout, this, &MainWindow::renderProgress);

    markStatus = new results::MarkStatusLine(this);
    markStatus->setStatusLabel(statusLabel);
    markStatus->setListSource([this]() -> const results::ResultList * { return &visibleList(); });
}

QAction *MainWindow::addItem(QMenu *menu, const QString &caption, const char *name,
                             const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

void MainWindow::buildMainMenu()
{
    mainMenu = menuBar()->addMenu(QStringLiteral("&Menu"));
    optionsItem = addItem(mainMenu, QStringLiteral("&Options"), "mnuOptions");
    mainMenu->addSeparator();
    quitItem
        = addItem(mainMenu, QStringLiteral("&Quit"), "MnuQuit", QKeySequence(Qt::CTRL | Qt::Key_Q));

    connectCommand(optionsItem, [this] {
        OptionsDialog dialog(m_settings, m_services.store,
                             {pathFrame->pathCombo, pathFrame->fileTypeCombo}, m_services.messages,
                             m_services.dialogs, this);
        dialog.setTooltipSwitch([this] { initTooltips(); }, [this] { removeTooltips(); });
        dialog.exec();
    });
    connect(quitItem, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::buildSessionMenu()
{
    sessionMenu = menuBar()->addMenu(QStringLiteral("Search Sess&ion"));
    searchItem = addItem(sessionMenu, QStringLiteral("&Search!"), "mnuSrch", Qt::Key_F5);
    newSearchItem = addItem(sessionMenu, QStringLiteral("&New Search"), "mnuNewSrch");
    sessionMenu->addSeparator();
    loadSessionItem = addItem(sessionMenu, QStringLiteral("&Load Search Session"),
                              "mnuLoadResultList", QKeySequence(Qt::CTRL | Qt::Key_L));
    saveSessionItem = addItem(sessionMenu, QStringLiteral("&Save Search Session"),
                              "mnuSaveResultList", QKeySequence(Qt::CTRL | Qt::Key_S));
    saveSessionAsItem = addItem(sessionMenu, QStringLiteral("Save Search Session &As"),
                                "mnuSaveAsResultList", QKeySequence(Qt::CTRL | Qt::Key_A));

    connectCommand(searchItem, [this] { startOrCancelSearch(); });
    connectCommand(newSearchItem, [this] { startNewSearch(); });
    connect(sessionMenu, &QMenu::aboutToShow, this, &MainWindow::updateSessionMenu);
}

void MainWindow::buildResultFilesMenu()
{
    resultFilesMenu = menuBar()->addMenu(QStringLiteral("&Result Files"));
    openFileItem = addItem(resultFilesMenu, QStringLiteral("&Open File"), "mnuOpen",
                           QKeySequence(Qt::CTRL | Qt::Key_O));
    openEditorItem = addItem(resultFilesMenu, QStringLiteral("&Open with default editor"),
                             "mnuOpenEditor", QKeySequence(Qt::CTRL | Qt::Key_E));
    openFolderItem = addItem(resultFilesMenu, QStringLiteral("Open &Folder"), "mnuOpenFolder",
                             QKeySequence(Qt::CTRL | Qt::Key_F));
    deleteItem = addItem(resultFilesMenu, QStringLiteral("&Delete marked files"), "mnuDelete",
                         QKeySequence(Qt::CTRL | Qt::Key_D));
    moveItem = addItem(resultFilesMenu, QStringLiteral("&Move marked files"), "mnuMove",
                       QKeySequence(Qt::CTRL | Qt::Key_M));
    copyItem = addItem(resultFilesMenu, QStringLiteral("&Copy marked files"), "mnuCopy");
    linkItem = addItem(resultFilesMenu, QStringLiteral("&Link marked files"), "mnuLink");
    undoItem = addItem(resultFilesMenu, QStringLiteral("Undo last file operation"), "mnuUndo",
                       QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The undo item's tooltip says why it is off.
    resultFilesMenu->setToolTipsVisible(true);
    renameItem = addItem(resultFilesMenu, QStringLiteral("&Rename"), "mnuRen",
                         QKeySequence(Qt::CTRL | Qt::Key_R));
    // F2 renames too, as in the file managers; Ctrl+R stays the one the menu shows.
    renameItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F2)});
    exportItem = addItem(resultFilesMenu, QStringLiteral("E&xport result list (CSV format)"),
                         "mnuExport", QKeySequence(Qt::CTRL | Qt::Key_X));
    resultFilesMenu->addSeparator();
    propertiesItem = addItem(resultFilesMenu, QStringLiteral("File &Properties"), "mnuPropPage",
                             QKeySequence(Qt::CTRL | Qt::Key_P));
    showVersionsItem = addItem(resultFilesMenu, QStringLiteral("Show file &version"), "mnuShowVer",
                               QKeySequence(Qt::CTRL | Qt::Key_V));
    resultFilesMenu->addSeparator();
    smartMarkerItem = addItem(resultFilesMenu, QStringLiteral("&Smart Marker..."), "mnuSmartDel",
                              QKeySequence(Qt::CTRL | Qt::Key_K));
    markAllItem = addItem(resultFilesMenu, QStringLiteral("Mark &all"), "mnuMarkAll",
                          QKeySequence(Qt::CTRL | Qt::Key_G));
    markSelectedItem = addItem(resultFilesMenu, QStringLiteral("Mark Selec&ted files"),
                               "mnuMarkSelected", QKeySequence(Qt::CTRL | Qt::Key_T));
    clearMarksItem = addItem(resultFilesMenu, QStringLiteral("&Clear all marks"), "mnuClearMarks",
                             QKeySequence(Qt::CTRL | Qt::Key_C));
    invertMarksItem = addItem(resultFilesMenu, QStringLiteral("&Invert marks"), "mnuInvertMarks");

    connect(resultFilesMenu, &QMenu::aboutToShow, this, &MainWindow::updateResultFilesMenu);
}

void MainWindow::buildHelpMenu()
{
    helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpItem = addItem(helpMenu, QStringLiteral("&Content and Index"), "mnuHelp", Qt::Key_F1);
    QAction *webSeparator = helpMenu->addSeparator();
    supportForumItem = addItem(helpMenu, QStringLiteral("Online &Support Forum"), "mnuSuppForum");
    webSiteItem = addItem(helpMenu, QStringLiteral("Tessary &Web Site - ") + m_services.web.webSite,
                          "mnuWebSite");
    emailItem = addItem(helpMenu,
                        QStringLiteral("&Email Tessary (") + m_services.web.contactEmail
                            + QStringLiteral(")"),
                        "mnuEmail");
    checkUpdateItem
        = addItem(helpMenu, QStringLiteral("&Check if new version available"), "mnuChkUpdate");
    helpMenu->addSeparator();
    aboutItem = addItem(helpMenu, QStringLiteral("About Tessary"), "mnuAbout");
    const bool hasWebSite = !m_services.web.webSite.isEmpty();
    for (QAction *web : {webSeparator, supportForumItem, webSiteItem, emailItem, checkUpdateItem})
        web->setVisible(hasWebSite);

    connectCommand(helpItem, [this] { showHelp(); });
    connectCommand(aboutItem, [this] { showAbout(); });
    connectCommand(checkUpdateItem, [this] { checkForUpdate(); });
    connectCommand(supportForumItem, [this] {
        openWebPage(m_services.web.webSite + QStringLiteral("/support.asp?from=exe"));
    });
    connectCommand(webSiteItem,
                   [this] { openWebPage(m_services.web.webSite + QStringLiteral("/?from=exe")); });
    connectCommand(emailItem, [this] {
        openWebPage(QStringLiteral("mailto:") + m_services.web.supportEmail);
    });
}

void MainWindow::initTooltips()
{
    m_tooltips = MakeMainWindowTooltip(this);
    pathFrame->setTooltip(m_tooltips.get());
}

void MainWindow::removeTooltips()
{
    pathFrame->setTooltip(nullptr);
    m_tooltips.reset();
}

void MainWindow::load()
{
    init();
    LoadStartupSettings(m_settings, m_presets, m_services.store,
                        {pathFrame->pathCombo, pathFrame->fileTypeCombo},
                        [this] { initTooltips(); });
    applyMinimumSize();
    restoreWindowPlace();
    showNewVersionReminder();
    SelectNewestHistoryEntry(pathFrame->pathCombo);
    SelectNewestHistoryEntry(pathFrame->fileTypeCombo);
    if (ReadShowTipsAtStartup(m_services.store) == 1)
        m_tip = OpenTipOfTheDay(m_settings, m_services.store, this, m_services.programFolder);
}

void MainWindow::init()
{
    pathFrame->init();
    m_results.clearAll();
    m_listsFuzzy = false;
    setUndoRecord({});
    reloadAllLists();
    if (windowState() == Qt::WindowNoState)
        resize(width(), compactHeight());
    for (int i = 0; i < searchTypeList->count(); ++i)
        searchTypeList->item(i)->setCheckState(i == 3 ? Qt::Unchecked : Qt::Checked);
    m_results.updateCount(-1);
    refreshTabCaptions();
    showFilterOfVisibleList();
    updateResultMenuStates();
    m_session->commands.init();
    setStatusText(QStringLiteral("Tessary is ready."));
}

// The size and place the window had when it was last closed, kept on the
// screen; the first time, wide enough for every tab and column.
void MainWindow::restoreWindowPlace()
{
    const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
    QRect place = m_settings.windowPlace;
    if (!place.isValid()) {
        int width = fullWidth();
        if (available.isValid())
            width = std::min(width, available.width());
        resize(std::max(width, minimumWidth()), height());
        return;
    }
    if (available.isValid()) {
        place.setWidth(std::min(place.width(), available.width()));
        place.setHeight(std::min(place.height(), available.height()));
        place.moveLeft(
            std::clamp(place.left(), available.left(), available.right() - place.width() + 1));
        place.moveTop(
            std::clamp(place.top(), available.top(), available.bottom() - place.height() + 1));
    }
    setGeometry(place);
    if (m_settings.windowMaximized == 1)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// The divider where the user left it, once the result area shows. The
// divider's own height follows a change of the window's size only when the
// layout has run: it is placed now and again at its next resize.
void MainWindow::applyPathAreaHeight()
{
    const int wanted = m_settings.pathAreaHeight;
    m_placeDivider = wanted > 0 && !m_resultArea->isHidden();
    if (!m_placeDivider)
        return;
    const int top
        = std::clamp(wanted, m_pathArea->minimumSizeHint().height(), m_pathArea->maximumHeight());
    const int total = splitResults->height() - splitResults->handleWidth();
    splitResults->setSizes({top, std::max(0, total - top)});
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == filterEdit)
        return clearFilterOnEscape(event) || QMainWindow::eventFilter(watched, event);
    if (watched == splitResults && event->type() == QEvent::Resize && m_placeDivider) {
        const bool handled = QMainWindow::eventFilter(watched, event);
        applyPathAreaHeight();
        return handled;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::rememberWindowPlace()
{
    m_settings.windowPlace = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    m_settings.windowMaximized = isMaximized() ? 1 : 0;
}

int MainWindow::fullWidth() const
{
    const QTableView *view = resultViews[0];
    const QFontMetrics metrics = view->fontMetrics();
    int columns = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c + 1 < results::kColumnCount; ++c)
        columns += c == 1 ? kFolderColumnWidth : view->columnWidth(c);
    columns += versionColumnWidth(metrics);
    int tabs = 0;
    const QFontMetrics tabMetrics = listTabs->fontMetrics();
    for (int i = 0; i < listTabs->count(); ++i)
        tabs += tabMetrics.horizontalAdvance(
                    QString::fromLatin1(results::kTabCaptions[static_cast<std::size_t>(i)])
                    + QStringLiteral("(00000/0000)"))
                + 24;
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    return std::max(columns, tabs) + fileOpGroup->width() + margins.left() + margins.right()
           + centralWidget()->layout()->spacing()
           + 2 * style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    showResultAreaWhenItFits();
}

// The result area shows only when it has room for more than the tab strip's
// edge: at the compact height the window ends below the search options.
void MainWindow::showResultAreaWhenItFits()
{
    constexpr int kResultAreaMinimum = 800 - 160;
    const bool fits = height() - compactHeight() >= twips(kResultAreaMinimum);
    if (fits == !m_resultArea->isHidden())
        return;
    m_resultArea->setVisible(fits);
    // The divider learns its new bounds from the area shown or hidden only
    // after this resize was laid out: its room is laid out once more then.
    QTimer::singleShot(0, this, [this] {
        centralWidget()->layout()->invalidate();
        centralWidget()->layout()->activate();
        applyPathAreaHeight();
    });
}

int MainWindow::compactHeight() const
{
    const QWidget *top = centralWidget()->findChild<QWidget *>(QStringLiteral("topArea"));
    const int margins
        = centralWidget()->layout()->contentsMargins().top() + centralWidget()->layout()->spacing();
    return menuBar()->sizeHint().height() + top->sizeHint().height() + margins
           + statusBar()->sizeHint().height() + twips(160);
}

results::ResultList &MainWindow::visibleList()
{
    return m_results.lists[static_cast<std::size_t>(currentList)];
}

void MainWindow::startNewSearch()
{
    if (!isBusy() && m_session->commands.confirmNewSearch())
        init();
}

void MainWindow::showTaskMenu()
{
    showResultMenuAt(QCursor::pos());
}

void MainWindow::showResultMenuAt(const QPoint &globalPos)
{
    if (isBusy())
        return;
    updateResultFilesMenu();
    resultFilesMenu->popup(globalPos);
}

void MainWindow::showList(int index)
{
    if (index < 0 || index == currentList)
        return;
    listStack->setCurrentIndex(index);
    if (isListFilling(index))
        resultViews[static_cast<std::size_t>(index)]->hide();
    currentList = index;
    showFilterOfVisibleList();
    updateResultMenuStates();
    if (!isBusy())
        markStatus->refreshShownLine();
}

void MainWindow::sortByColumn(int list, int column)
{
    if (isBusy())
        return;
    results::ResultList &target = m_results.lists[static_cast<std::size_t>(list)];
    const int order = (target.sortOrder + 1) % 2;
    target.sortResultList(column, order);
    resultModels[static_cast<std::size_t>(list)]->reloadAfterSort();
}

void MainWindow::previewRow(int list)
{
    const auto i = static_cast<std::size_t>(list);
    preview->preview(resultModels[i]->rowAt(resultViews[i]->currentIndex()));
    markStatus->restart();
}

void MainWindow::previewCurrentRowOf(int list)
{
    if (list != currentList)
        return;
    const auto i = static_cast<std::size_t>(list);
    preview->preview(resultModels[i]->rowAt(resultViews[i]->currentIndex()));
}

void MainWindow::updateResultFilesMenu()
{
    updateResultMenuStates();
}

void MainWindow::updateResultMenuStates()
{
    const bool enabled = !isBusy() && !visibleList().rows.empty();
    for (QAction *item :
         {openFileItem, openEditorItem, openFolderItem, deleteItem, moveItem, copyItem, renameItem,
          exportItem, propertiesItem, showVersionsItem, smartMarkerItem, markAllItem,
          markSelectedItem, clearMarksItem, invertMarksItem})
        item->setEnabled(enabled);
    linkItem->setEnabled(enabled && fileactions::CanLinkMarkedFiles(visibleList(), m_listsFuzzy));
    updateUndoItem();
}

void MainWindow::updateSessionMenu()
{
    const bool idle = !isBusy();
    for (QAction *item : {loadSessionItem, saveSessionItem, saveSessionAsItem})
        item->setEnabled(idle);
}

void MainWindow::refreshTabCaptions()
{
    for (int i = 0; i < results::kListCount; ++i)
        listTabs->setTabText(
            i, QString::fromStdString(m_results.lists[static_cast<std::size_t>(i)].caption));
}

void MainWindow::reloadAllLists()
{
    for (results::ResultListModel *model : resultModels)
        model->reloadRows();
}

// Makes the window tall enough for the lists and keeps it on the screen. It
// never makes the window smaller than the user made it.
void MainWindow::enlargeForResults()
{
    if (windowState() != Qt::WindowNoState)
        return;
    // The lists need room below the path frame even where it is taller than
    // planned, and at least half the screen's height, as far as it fits.
    const QRect work = screen() != nullptr ? screen()->availableGeometry() : QRect();
    int wanted = std::max(twips(kResultsHeight), compactHeight() + 260);
    if (work.isValid()) {
        const int titleAndFrame = frameGeometry().height() - height();
        wanted = std::min(std::max(wanted, compactHeight() + work.height() / 2),
                          work.height() - titleAndFrame);
    }
    resize(width(), std::max(height(), wanted));
    QRect frame = frameGeometry();
    if (work.isValid() && frame.bottom() > work.bottom())
        frame.moveTop(twips(kEdgeOffset));
    if (work.isValid() && frame.right() > work.right())
        frame.moveLeft(twips(kEdgeOffset));
    move(frame.topLeft());
}

// The lists a user came for first: copies, then beginnings, then names,
// then empty files. The read-error report is never chosen.
void MainWindow::showFirstListWithRows()
{
    using engine::ResultListId;
    for (const ResultListId id : {ResultListId::Duplicates, ResultListId::Portions,
                                  ResultListId::SameName, ResultListId::ZeroSize}) {
        const int list = static_cast<int>(id);
        if (!m_results.lists[static_cast<std::size_t>(list)].rows.empty()) {
            listTabs->setCurrentIndex(list);
            return;
        }
    }
}

void MainWindow::showResults()
{
    enlargeForResults();
    applyPathAreaHeight();
    m_results.showResults();
    for (results::ResultListModel *model : resultModels)
        model->reloadAfterSort();
    refreshTabCaptions();
    showFirstListWithRows();
    showFilterOfVisibleList();
    // Both menus are on again unless an operation (a session load) still runs.
    sessionMenu->setEnabled(!isBusy());
    resultFilesMenu->setEnabled(!isBusy());
    updateResultMenuStates();
}

void MainWindow::showHelp()
{
    openHelpPage(m_services.programFolder + QStringLiteral("/help/quickstart.htm"), this);
}

void MainWindow::openHelpPage(const QString &page, QWidget *owner)
{
    if (!QFileInfo::exists(page)) {
        fileactions::ReportNotOpened(m_services.messages, QStringLiteral("the help page ") + page,
                                     QStringLiteral("It was not found."));
        return;
    }
    if (!shell::OpenUrl(m_services.launcher, page, owner))
        fileactions::ReportNotOpened(m_services.messages, QStringLiteral("the help page ") + page);
}

void MainWindow::showAbout()
{
    QString text = QStringLiteral("Tessary Ver. ") + versionText();
    if (!m_services.web.webSite.isEmpty() || !m_services.web.contactEmail.isEmpty())
        text += QStringLiteral("\r\n\r\nWeb site: ") + m_services.web.webSite
                + QStringLiteral("\r\nEmail: ") + m_services.web.contactEmail;
    m_services.messages.show({text, QStringLiteral("About Tessary"), shell::MsgIcon::Information,
                              shell::MsgButtons::OK});
}

void MainWindow::checkForUpdate()
{
    openWebPage(m_services.web.webSite
                + QStringLiteral("/ChkUpdate.asp?Major=%1&Minor=%2&Rev=%3")
                      .arg(TESSARY_VERSION_MAJOR)
                      .arg(TESSARY_VERSION_MINOR)
                      .arg(TESSARY_VERSION_PATCH));
}

void MainWindow::openWebPage(const QString &url)
{
    if (!shell::OpenUrl(m_services.launcher, url, this))
        fileactions::ReportNotOpened(m_services.messages, url);
}

void MainWindow::showNewVersionReminder()
{
    if (m_services.web.webSite.isEmpty())
        return;
    const QDate today = QDate::currentDate();
    if (m_settings.lastUpdateCheck.daysTo(today) < kUpdateCheckDays)
        return;
    const QString text
        = QStringLiteral("Tessary can check its update periodically, and you haven't "
                         "checked it for more than %1 days. \r\n\r\nDo you want to "
                         "check if new version available online?")
              .arg(kUpdateCheckDays);
    const int answer
        = m_services.messages.show({text, QStringLiteral("Check new version"),
                                    shell::MsgIcon::Question, shell::MsgButtons::YesNo});
    if (answer == engine::MsgYes)
        checkForUpdate();
    m_settings.lastUpdateCheck = today;
}

// No operation is cut in half: closing waits until none runs. Marks that no
// session file holds are offered for saving first.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayQuit()) {
        event->ignore();
        return;
    }
    saveOnQuit();
    event->accept();
}

bool MainWindow::mayQuit()
{
    if (isBusy()) {
        m_services.messages.show({TraitsOf(*m_operation).quitRefusal, QStringLiteral("Quit"),
                                  shell::MsgIcon::Information, shell::MsgButtons::OK});
        return false;
    }
    bool mayClose = false;
    runCommand([this, &mayClose] { mayClose = m_session->commands.confirmQuit(); });
    return mayClose;
}

void MainWindow::saveOnQuit()
{
    rememberWindowPlace();
    SaveSettings(m_settings, m_services.store, {pathFrame->pathCombo, pathFrame->fileTypeCombo});
}

bool MainWindow::answerSessionEnd(bool mayAsk)
{
    const bool goOn = !mayAsk || mayQuit();
    saveOnQuit();
    return goOn;
}

} // namespace tessary::window
