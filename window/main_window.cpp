#include "window/main_window.h"

#include "fileactions/single_file_actions.h"
#include "results/mark_status.h"
#include "results/preview_pane.h"
#include "results/result_list_model.h"
#include "window/form_helpers.h"
#include "window/histories.h"
#include "window/my_msg_box.h"
#include "window/options_dialog.h"
#include "window/path_list.h"
#include "window/session_window.h"
#include "window/tab_accessibility.h"
#include "window/tip_dialog.h"
#include "window/tooltips.h"
#include "fileops/file_operation.h"
#include "shell/message_service.h"
#include "shell/shell_open.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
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

frmMain::frmMain(const MainWindowServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_flashWait(WaitSeconds)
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
    connect(cancelShortcut, &QShortcut::activated, cmdSrch, [this] { cmdSrch->click(); });
    applyMinimumSize();
}

// "&Search" is the window's default button: Enter presses the button that
// has the focus, and anywhere else it reaches keyPressEvent and presses
// "&Search" (or "&Cancel").
void frmMain::makeButtonsPressableWithEnter()
{
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);
    cmdSrch->setDefault(true);
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        if (cmdSrch->isEnabled())
            cmdSrch->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The window is never narrower than the layout rules allow, nor shorter than
// the compact height.
void frmMain::applyMinimumSize()
{
    setMinimumWidth(twips(kMinimumWidth));
    setMinimumHeight(compactHeight());
    m_pathArea->setMaximumHeight(m_pathArea->sizeHint().height());
}

frmMain::~frmMain() = default;

void frmMain::buildWindow()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 0);

    auto *top = new QWidget(central);
    top->setObjectName(QStringLiteral("topArea"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    pathFrame = new frmSelPath(m_services.messages, m_services.myMsgBox, m_services.dialogs,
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

QWidget *frmMain::buildSearchOptions()
{
    fraSrch = new QGroupBox(QStringLiteral("2. Search Options"), this);
    fraSrch->setObjectName(QStringLiteral("fraSrch"));
    auto *layout = new QVBoxLayout(fraSrch);
    auto *typeLabel = new QLabel(QStringLiteral("Search t&ype:"), fraSrch);
    lstSrchType = new QListWidget(fraSrch);
    lstSrchType->setObjectName(QStringLiteral("lstSrchType"));
    typeLabel->setBuddy(lstSrchType);
    for (const char *caption : {"Zero Size", "Duplicates", "Same File Name", "Portions"}) {
        auto *item = new QListWidgetItem(QString::fromLatin1(caption), lstSrchType);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    lstSrchType->setFixedHeight(lstSrchType->sizeHintForRow(0) * 4 + 2 * lstSrchType->frameWidth()
                                + 4);
    const auto checkBox = [this](const char *caption, const char *name) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), fraSrch);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    chkTolerant = checkBox("Simple Fuzzy Match", "chkTolerant");
    chkHidden = checkBox("Hidden Folders and Files", "chkHidden");
    chkProtectWinDir = checkBox("Protect System Folder", "chkProtectWinDir");
    chkProtectWinDir->setChecked(true);
    chkVer = checkBox("Show File Version", "chkVer");
    cmdSrch = new QPushButton(kSearchCaption, fraSrch);
    cmdSrch->setObjectName(QStringLiteral("cmdSrch"));
    cmdNewSrch = new QPushButton(QStringLiteral("&New Search"), fraSrch);
    cmdNewSrch->setObjectName(QStringLiteral("cmdNewSrch"));
    connect(cmdSrch, &QPushButton::clicked, this,
            [this] { runCommand([this] { cmdSrch_Click(); }); });
    connect(cmdNewSrch, &QPushButton::clicked, this,
            [this] { runCommand([this] { cmdNewSrch_Click(); }); });

    layout->addWidget(typeLabel);
    layout->addWidget(lstSrchType);
    for (QWidget *w : {static_cast<QWidget *>(chkTolerant), static_cast<QWidget *>(chkHidden),
                       static_cast<QWidget *>(chkProtectWinDir), static_cast<QWidget *>(chkVer)})
        layout->addWidget(w);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdSrch);
    buttons->addWidget(cmdNewSrch);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return fraSrch;
}

QWidget *frmMain::buildResultArea()
{
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabMain = new QTabBar(area);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->setExpanding(false);
    frmResult = new QStackedWidget(area);
    for (int i = 0; i < results::kListCount; ++i) {
        tabMain->addTab(QString::fromLatin1(results::kTabCaptions[static_cast<std::size_t>(i)]));
        wireResultList(i);
    }
    connect(tabMain, &QTabBar::currentChanged, this, &frmMain::tabMain_Click);
    layout->addWidget(tabMain);
    layout->addWidget(frmResult, 1);
    return area;
}

void frmMain::wireResultList(int index)
{
    const auto i = static_cast<std::size_t>(index);
    auto *view = new QTableView(frmResult);
    view->setObjectName(QStringLiteral("lstResult%1").arg(index));
    auto *model = new results::ResultListModel(m_results.lstResult[i], view);
    view->setModel(model);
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
    lstResult[i] = view;
    resultModels[i] = model;
    frmResult->addWidget(view);

    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, index](int section) {
                runCommand([this, index, section] { lstResult_ColumnClick(index, section + 1); });
            });
    connect(view, &QTableView::clicked, this,
            [this, index] { runCommand([this, index] { lstResult_ItemClick(index); }); });
    // The preview follows the current row however it moved (keys, clicks).
    // A current row restored after a reload, or given by the view itself on
    // focus, has no previous row and is no choice of the user.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, index](const QModelIndex &current, const QModelIndex &previous) {
                if (current.isValid() && previous.isValid())
                    runCommand([this, index] { previewCurrentRowOf(index); });
            });
    connect(view, &QTableView::doubleClicked, this,
            [this, index] { runCommand([this, index] { lstResult_DblClick(index); }); });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        showResultMenuAt(view->viewport()->mapToGlobal(pos));
    });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { markStatus->restart(); });
    connect(model, &results::ResultListModel::marksChanged, this,
            [this] { markStatus->restart(); });
    AttachListHint(
        view,
        [this]() -> cTooltip * { return m_settings.NoTooltips == 1 ? nullptr : mTooltip.get(); },
        ListHintKind::ResultList);
}

QWidget *frmMain::buildFileOpFrame()
{
    frmFileOp = new QGroupBox(this);
    frmFileOp->setObjectName(QStringLiteral("frmFileOp"));
    auto *layout = new QVBoxLayout(frmFileOp);
    cmdTask = new QPushButton(QStringLiteral("&Task"), frmFileOp);
    cmdTask->setObjectName(QStringLiteral("cmdTask"));
    preview = new results::PreviewPane(frmFileOp);
    preview->setErrorPicturePath(m_services.programFolder + QStringLiteral("/err_read.bmp"));
    layout->addWidget(cmdTask);
    layout->addWidget(preview, 1);
    frmFileOp->setFixedWidth(230);
    connect(cmdTask, &QPushButton::clicked, this,
            [this] { runCommand([this] { cmdTask_Click(); }); });
    return frmFileOp;
}

void frmMain::buildStatusBar()
{
    pbMain = new QProgressBar(this);
    pbMain->setObjectName(QStringLiteral("pbMain"));
    pbMain->setRange(0, 100);
    pbMain->setTextVisible(false);
    pbMain->setFixedWidth(160);
    msgBar = new QLabel(this);
    msgBar->setObjectName(QStringLiteral("msgBar"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(pbMain);
    statusBar()->addWidget(msgBar, 1);

    tmrProgress = new QTimer(this);
    tmrProgress->setObjectName(QStringLiteral("tmrProgress"));
    tmrProgress->setInterval(1000);
    connect(tmrProgress, &QTimer::timeout, this, &frmMain::tmrProgress_Timer);

    markStatus = new results::MarkStatusLine(this);
    markStatus->setStatusLabel(msgBar);
    markStatus->setListSource([this]() -> const results::ResultList * { return &visibleList(); });
}

QAction *frmMain::addItem(QMenu *menu, const QString &caption, const char *name,
                          const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

void frmMain::buildMainMenu()
{
    MnuMain = menuBar()->addMenu(QStringLiteral("&Menu"));
    mnuOptions = addItem(MnuMain, QStringLiteral("&Options"), "mnuOptions");
    MnuMain->addSeparator();
    MnuQuit = addItem(MnuMain, QStringLiteral("&Quit"), "MnuQuit");

    connectCommand(mnuOptions, [this] {
        frmOptions dialog(m_settings, m_services.store, {pathFrame->txtPath, pathFrame->txtExt},
                          m_services.messages, m_services.dialogs, this);
        dialog.setTooltipSwitch([this] { InitTooltips(); }, [this] { RemoveTooltips(); });
        dialog.exec();
    });
    connect(MnuQuit, &QAction::triggered, this, &QWidget::close);
}

void frmMain::buildSessionMenu()
{
    mnuSrchSession = menuBar()->addMenu(QStringLiteral("Search Sess&ion"));
    mnuSrch = addItem(mnuSrchSession, QStringLiteral("&Search!"), "mnuSrch", Qt::Key_F5);
    mnuNewSrch = addItem(mnuSrchSession, QStringLiteral("&New Search"), "mnuNewSrch");
    mnuSrchSession->addSeparator();
    mnuLoadResultList = addItem(mnuSrchSession, QStringLiteral("&Load Search Session"),
                                "mnuLoadResultList", QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuSaveResultList = addItem(mnuSrchSession, QStringLiteral("&Save Search Session"),
                                "mnuSaveResultList", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveAsResultList = addItem(mnuSrchSession, QStringLiteral("Save Search Session &As"),
                                  "mnuSaveAsResultList", QKeySequence(Qt::CTRL | Qt::Key_A));

    connectCommand(mnuSrch, [this] { cmdSrch_Click(); });
    connectCommand(mnuNewSrch, [this] { cmdNewSrch_Click(); });
    connect(mnuSrchSession, &QMenu::aboutToShow, this, &frmMain::mnuSrchSession_Click);
}

void frmMain::buildResultFilesMenu()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&Result Files"));
    mnuOpen = addItem(mnuFile, QStringLiteral("&Open File"), "mnuOpen",
                      QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuOpenEditor = addItem(mnuFile, QStringLiteral("&Open with default editor"), "mnuOpenEditor",
                            QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuOpenFolder = addItem(mnuFile, QStringLiteral("Open &Folder"), "mnuOpenFolder",
                            QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuDelete = addItem(mnuFile, QStringLiteral("&Delete marked files"), "mnuDelete",
                        QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuMove = addItem(mnuFile, QStringLiteral("&Move marked files"), "mnuMove",
                      QKeySequence(Qt::CTRL | Qt::Key_M));
    mnuCopy = addItem(mnuFile, QStringLiteral("&Copy marked files"), "mnuCopy");
    mnuRen
        = addItem(mnuFile, QStringLiteral("&Rename"), "mnuRen", QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuExport = addItem(mnuFile, QStringLiteral("E&xport result list (CSV format)"), "mnuExport",
                        QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuFile->addSeparator();
    mnuPropPage = addItem(mnuFile, QStringLiteral("File &Properties"), "mnuPropPage",
                          QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuShowVer = addItem(mnuFile, QStringLiteral("Show file &version"), "mnuShowVer",
                         QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuFile->addSeparator();
    mnuSmartDel = addItem(mnuFile, QStringLiteral("&Smart Marker..."), "mnuSmartDel",
                          QKeySequence(Qt::CTRL | Qt::Key_K));
    mnuMarkAll = addItem(mnuFile, QStringLiteral("Mark &all"), "mnuMarkAll",
                         QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuMarkSelected = addItem(mnuFile, QStringLiteral("Mark Selec&ted files"), "mnuMarkSelected",
                              QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuClearMarks = addItem(mnuFile, QStringLiteral("&Clear all marks"), "mnuClearMarks",
                            QKeySequence(Qt::CTRL | Qt::Key_C));

    connect(mnuFile, &QMenu::aboutToShow, this, &frmMain::mnuFile_Click);
}

void frmMain::buildHelpMenu()
{
    mnuMainHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp = addItem(mnuMainHelp, QStringLiteral("&Content and Index"), "mnuHelp");
    QAction *webSeparator = mnuMainHelp->addSeparator();
    mnuSuppForum = addItem(mnuMainHelp, QStringLiteral("Online &Support Forum"), "mnuSuppForum");
    mnuWebSite = addItem(
        mnuMainHelp, QStringLiteral("Tessary &Web Site - ") + m_services.web.webSite, "mnuWebSite");
    mnuEmail = addItem(mnuMainHelp,
                       QStringLiteral("&Email Tessary (") + m_services.web.contactEmail
                           + QStringLiteral(")"),
                       "mnuEmail");
    mnuChkUpdate
        = addItem(mnuMainHelp, QStringLiteral("&Check if new version available"), "mnuChkUpdate");
    mnuMainHelp->addSeparator();
    mnuAbout = addItem(mnuMainHelp, QStringLiteral("About Tessary"), "mnuAbout");
    const bool hasWebSite = !m_services.web.webSite.isEmpty();
    for (QAction *web : {webSeparator, mnuSuppForum, mnuWebSite, mnuEmail, mnuChkUpdate})
        web->setVisible(hasWebSite);

    connectCommand(mnuHelp, [this] { mnuHelp_Click(); });
    connectCommand(mnuAbout, [this] { mnuAbout_Click(); });
    connectCommand(mnuChkUpdate, [this] { ChkUpdate(); });
    connectCommand(mnuSuppForum, [this] {
        openWebPage(m_services.web.webSite + QStringLiteral("/support.asp?from=exe"));
    });
    connectCommand(mnuWebSite,
                   [this] { openWebPage(m_services.web.webSite + QStringLiteral("/?from=exe")); });
    connectCommand(
        mnuEmail, [this] { openWebPage(QStringLiteral("mailto:") + m_services.web.supportEmail); });
}

void frmMain::InitTooltips()
{
    mTooltip = MakeMainWindowTooltip(this);
    pathFrame->setTooltip(mTooltip.get());
}

void frmMain::RemoveTooltips()
{
    pathFrame->setTooltip(nullptr);
    mTooltip.reset();
}

void frmMain::Load()
{
    Init();
    LoadStartupSettings(m_settings, m_presets, m_services.store,
                        {pathFrame->txtPath, pathFrame->txtExt}, [this] { InitTooltips(); });
    applyMinimumSize();
    restoreWindowPlace();
    showNewVersionReminder();
    SelectNewestHistoryEntry(pathFrame->txtPath);
    SelectNewestHistoryEntry(pathFrame->txtExt);
    if (ReadShowTipsAtStartup(m_services.store) == 1)
        m_tip = OpenTipOfTheDay(m_settings, m_services.store, this, m_services.programFolder);
}

void frmMain::Init()
{
    pathFrame->Init();
    m_results.clearAll();
    m_listsFuzzy = false;
    reloadAllLists();
    if (windowState() == Qt::WindowNoState)
        resize(width(), compactHeight());
    for (int i = 0; i < lstSrchType->count(); ++i)
        lstSrchType->item(i)->setCheckState(i == 3 ? Qt::Unchecked : Qt::Checked);
    m_results.UpdateCount(-1);
    refreshTabCaptions();
    updateResultMenuStates();
    m_session->commands.Init();
    setStatusText(QStringLiteral("Tessary is ready."));
}

// The size and place the window had when it was last closed, kept on the
// screen; the first time, wide enough for every tab and column.
void frmMain::restoreWindowPlace()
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
void frmMain::applyPathAreaHeight()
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

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == splitResults && event->type() == QEvent::Resize && m_placeDivider) {
        const bool handled = QMainWindow::eventFilter(watched, event);
        applyPathAreaHeight();
        return handled;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::rememberWindowPlace()
{
    m_settings.windowPlace = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    m_settings.windowMaximized = isMaximized() ? 1 : 0;
}

int frmMain::fullWidth() const
{
    const QTableView *view = lstResult[0];
    const QFontMetrics metrics = view->fontMetrics();
    int columns = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c + 1 < results::kColumnCount; ++c)
        columns += c == 1 ? kFolderColumnWidth : view->columnWidth(c);
    columns += versionColumnWidth(metrics);
    int tabs = 0;
    const QFontMetrics tabMetrics = tabMain->fontMetrics();
    for (int i = 0; i < tabMain->count(); ++i)
        tabs += tabMetrics.horizontalAdvance(
                    QString::fromLatin1(results::kTabCaptions[static_cast<std::size_t>(i)])
                    + QStringLiteral("(00000/0000)"))
                + 24;
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    return std::max(columns, tabs) + frmFileOp->width() + margins.left() + margins.right()
           + centralWidget()->layout()->spacing()
           + 2 * style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    showResultAreaWhenItFits();
}

// The result area shows only when it has room for more than the tab strip's
// edge: at the compact height the window ends below the search options.
void frmMain::showResultAreaWhenItFits()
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

int frmMain::compactHeight() const
{
    const QWidget *top = centralWidget()->findChild<QWidget *>(QStringLiteral("topArea"));
    const int margins
        = centralWidget()->layout()->contentsMargins().top() + centralWidget()->layout()->spacing();
    return menuBar()->sizeHint().height() + top->sizeHint().height() + margins
           + statusBar()->sizeHint().height() + twips(160);
}

results::ResultList &frmMain::visibleList()
{
    return m_results.lstResult[static_cast<std::size_t>(mIntCurFrame)];
}

void frmMain::cmdNewSrch_Click()
{
    if (!isBusy() && m_session->commands.QueryNewSearch())
        Init();
}

void frmMain::cmdTask_Click()
{
    showResultMenuAt(QCursor::pos());
}

void frmMain::showResultMenuAt(const QPoint &globalPos)
{
    if (isBusy())
        return;
    mnuFile_Click();
    mnuFile->popup(globalPos);
}

void frmMain::tabMain_Click(int index)
{
    if (index < 0 || index == mIntCurFrame)
        return;
    frmResult->setCurrentIndex(index);
    if (isListFilling(index))
        lstResult[static_cast<std::size_t>(index)]->hide();
    mIntCurFrame = index;
    updateResultMenuStates();
    if (!isBusy())
        markStatus->refreshShownLine();
}

void frmMain::lstResult_ColumnClick(int list, int column)
{
    if (isBusy())
        return;
    results::ResultList &target = m_results.lstResult[static_cast<std::size_t>(list)];
    const int order = (target.sortOrder + 1) % 2;
    target.SortResultList(column, order);
    resultModels[static_cast<std::size_t>(list)]->reloadAfterSort();
}

void frmMain::lstResult_ItemClick(int list)
{
    const auto i = static_cast<std::size_t>(list);
    preview->Preview(resultModels[i]->rowAt(lstResult[i]->currentIndex()));
    markStatus->restart();
}

void frmMain::previewCurrentRowOf(int list)
{
    if (list != mIntCurFrame)
        return;
    const auto i = static_cast<std::size_t>(list);
    preview->Preview(resultModels[i]->rowAt(lstResult[i]->currentIndex()));
}

void frmMain::mnuFile_Click()
{
    updateResultMenuStates();
}

void frmMain::updateResultMenuStates()
{
    const bool enabled = !isBusy() && !visibleList().rows.empty();
    for (QAction *item :
         {mnuOpen, mnuOpenEditor, mnuOpenFolder, mnuDelete, mnuMove, mnuCopy, mnuRen, mnuExport,
          mnuPropPage, mnuShowVer, mnuSmartDel, mnuMarkAll, mnuMarkSelected, mnuClearMarks})
        item->setEnabled(enabled);
}

void frmMain::mnuSrchSession_Click()
{
    const bool idle = !isBusy();
    for (QAction *item : {mnuLoadResultList, mnuSaveResultList, mnuSaveAsResultList})
        item->setEnabled(idle);
}

void frmMain::refreshTabCaptions()
{
    for (int i = 0; i < results::kListCount; ++i)
        tabMain->setTabText(
            i, QString::fromStdString(m_results.lstResult[static_cast<std::size_t>(i)].caption));
}

void frmMain::reloadAllLists()
{
    for (results::ResultListModel *model : resultModels)
        model->reloadRows();
}

// Makes the window tall enough for the lists and keeps it on the screen. It
// never makes the window smaller than the user made it.
void frmMain::enlargeForResults()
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
void frmMain::showFirstListWithRows()
{
    using engine::ResultListId;
    for (const ResultListId id : {ResultListId::Duplicates, ResultListId::Portions,
                                  ResultListId::SameName, ResultListId::ZeroSize}) {
        const int list = static_cast<int>(id);
        if (!m_results.lstResult[static_cast<std::size_t>(list)].rows.empty()) {
            tabMain->setCurrentIndex(list);
            return;
        }
    }
}

void frmMain::ShowResults()
{
    enlargeForResults();
    applyPathAreaHeight();
    m_results.ShowResults();
    for (results::ResultListModel *model : resultModels)
        model->reloadAfterSort();
    refreshTabCaptions();
    showFirstListWithRows();
    // Both menus are on again unless an operation (a session load) still runs.
    mnuSrchSession->setEnabled(!isBusy());
    mnuFile->setEnabled(!isBusy());
    updateResultMenuStates();
}

void frmMain::mnuHelp_Click()
{
    openHelpPage(m_services.programFolder + QStringLiteral("/help/quickstart.htm"), this);
}

void frmMain::openHelpPage(const QString &page, QWidget *owner)
{
    if (!QFileInfo::exists(page)) {
        fileactions::ReportNotOpened(m_services.messages, QStringLiteral("the help page ") + page,
                                     QStringLiteral("It was not found."));
        return;
    }
    if (!shell::OpenURL(m_services.launcher, page, owner))
        fileactions::ReportNotOpened(m_services.messages, QStringLiteral("the help page ") + page);
}

void frmMain::mnuAbout_Click()
{
    QString text = QStringLiteral("Tessary Ver. ") + versionText();
    if (!m_services.web.webSite.isEmpty() || !m_services.web.contactEmail.isEmpty())
        text += QStringLiteral("\r\n\r\nWeb site: ") + m_services.web.webSite
                + QStringLiteral("\r\nEmail: ") + m_services.web.contactEmail;
    m_services.messages.show({text, QStringLiteral("About Tessary"), shell::MsgIcon::Information,
                              shell::MsgButtons::OK});
}

void frmMain::ChkUpdate()
{
    openWebPage(m_services.web.webSite
                + QStringLiteral("/ChkUpdate.asp?Major=%1&Minor=%2&Rev=%3")
                      .arg(TESSARY_VERSION_MAJOR)
                      .arg(TESSARY_VERSION_MINOR)
                      .arg(TESSARY_VERSION_PATCH));
}

void frmMain::openWebPage(const QString &url)
{
    if (!shell::OpenURL(m_services.launcher, url, this))
        fileactions::ReportNotOpened(m_services.messages, url);
}

void frmMain::showNewVersionReminder()
{
    if (m_services.web.webSite.isEmpty())
        return;
    const QDate today = QDate::currentDate();
    if (m_settings.LastUpdateCheck.daysTo(today) < kUpdateCheckDays)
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
        ChkUpdate();
    m_settings.LastUpdateCheck = today;
}

// No operation is cut in half: closing waits until none runs. Marks that no
// session file holds are offered for saving first.
void frmMain::closeEvent(QCloseEvent *event)
{
    if (isBusy()) {
        m_services.messages.show({TraitsOf(*m_operation).quitRefusal, QStringLiteral("Quit"),
                                  shell::MsgIcon::Information, shell::MsgButtons::OK});
        event->ignore();
        return;
    }
    bool mayClose = false;
    runCommand([this, &mayClose] { mayClose = m_session->commands.QueryUnload(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    rememberWindowPlace();
    SaveSettings(m_settings, m_services.store, {pathFrame->txtPath, pathFrame->txtExt});
    event->accept();
}

} // namespace tessary::window
