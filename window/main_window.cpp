// SPDX-License-Identifier: MIT
#include "window/main_window.h"

#include "batch/bulk_file_ops.h"
#include "batch/undo_operation.h"
#include "desktop/message_service.h"
#include "desktop/translated_text.h"
#include "results/folder_delegate.h"
#include "results/mark_status.h"
#include "results/result_list_model.h"
#include "window/combo_accessibility.h"
#include "window/form_helpers.h"
#include "window/help_commands.h"
#include "window/histories.h"
#include "window/marked_file_commands.h"
#include "window/marking_commands.h"
#include "window/options_dialog.h"
#include "window/path_list_panel.h"
#include "window/preview_pane.h"
#include "window/progress_display.h"
#include "window/reminder_box.h"
#include "window/result_area.h"
#include "window/search_command.h"
#include "window/session_commands.h"
#include "window/single_file_commands.h"
#include "window/tab_accessibility.h"
#include "window/tip_of_the_day_dialog.h"
#include "window/tooltips.h"
#include "window/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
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
#include <QSessionManager>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace tessary::window {

namespace {

// The macro only marks the text for translation; tr() looks it up at each use. Its context must
// spell the class name in full, or the lookup finds nothing and the English text shows.
const char *const kWindowTitle
    = QT_TRANSLATE_NOOP("tessary::window::MainWindow", "Tessary - No Duplicate Files");
// Two captions for one button: applyOperationState() switches between them, and
// startOrCancelSearch() decides by isBusy() what a press does.
const char *const kSearchCaption = QT_TRANSLATE_NOOP("tessary::window::MainWindow", "&Search");
const char *const kCancelCaption = QT_TRANSLATE_NOOP("tessary::window::MainWindow", "&Cancel");

} // namespace

// The order matters. The build methods fill m_ui, buildCommandGroups() hands those controls to the
// groups, and wireCommands() dereferences both. The Enter handling comes after them because it
// looks up the buttons that exist at that moment.
MainWindow::MainWindow(const MainWindowServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
{
    InstallTabBarAccessibility();
    InstallComboBoxAccessibility();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr(kWindowTitle));
    buildWindow();
    buildStatusBar();
    buildMainMenu();
    buildSessionMenu();
    buildResultFilesMenu();
    buildHelpMenu();
    m_ui.cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_ui.cancelShortcut->setObjectName(QStringLiteral("cancelShortcut"));
    // Off until applyOperationState() finds a running operation that can be cancelled; otherwise
    // Esc would press "&Search" through the connection made in wireCommands().
    m_ui.cancelShortcut->setEnabled(false);
    buildCommandGroups();
    wireCommands();
    makeButtonsPressableWithEnter();
    m_placement->applyMinimumSize();
}

MainWindow::~MainWindow() = default;

// The command groups act on the controls built above and on the lists; the
// window is their WindowState.
void MainWindow::buildCommandGroups()
{
    // The progress display and the result area come first, and the sessions before the search,
    // because later groups take references to them. The groups also keep working on m_ui, so its
    // controls must exist by now.
    m_progress = std::make_unique<ProgressDisplay>(*m_ui.statusLabel, *m_ui.progressBar,
                                                   *m_ui.progressTimer);
    m_area = std::make_unique<ResultArea>(m_ui, m_results);
    m_sessions = std::make_unique<SessionCommands>(*this, m_services.messages, m_services.dialogs,
                                                   m_services.launcher);
    m_search = std::make_unique<SearchCommand>(*this, m_ui, *m_progress,
                                               SearchCommand::Services{m_services.messages,
                                                                       m_services.reminders,
                                                                       m_settings, *m_sessions});
    m_markedFiles = std::make_unique<MarkedFileCommands>(
        *this, m_ui,
        MarkedFileCommands::Services{m_services.messages, m_services.dialogs, m_services.launcher});
    m_marking = std::make_unique<MarkingCommands>(
        *this, m_ui,
        MarkingCommands::Services{m_settings, m_services.store, m_presets, m_services.messages,
                                  m_services.reminders, m_services.programFolder});
    m_help = std::make_unique<HelpCommands>(*this, m_services, m_settings);
    m_singleFile = std::make_unique<SingleFileCommands>(
        *this, m_ui, *m_area,
        SingleFileCommands::Services{m_services.messages, m_services.launcher,
                                     m_settings.defaultEditor});
}

// ---- Wiring ---------------------------------------------------------------

void MainWindow::wireCommands()
{
    // Button presses go through runCommand(), so an exception in a command ends in a message and
    // does not leave a Qt signal handler. The command is moved into the connection, which keeps it
    // for later clicks.
    const auto onClick = [this](QPushButton *button, std::function<void()> command) {
        connect(button, &QPushButton::clicked, this,
                [this, command = std::move(command)] { runCommand(command); });
    };
    onClick(m_ui.searchButton, [this] { startOrCancelSearch(); });
    onClick(m_ui.newSearchButton, [this] { startNewSearch(); });
    onClick(m_ui.taskButton, [this] { showResultMenuAt(QCursor::pos()); });
    // Esc goes through click(), so it does the same as a press of the button and nothing while the
    // button is disabled.
    connect(m_ui.cancelShortcut, &QShortcut::activated, m_ui.searchButton,
            [this] { m_ui.searchButton->click(); });
    // textEdited comes from the user's editing and not from setText(), so putting a list's filter
    // text into the box from code does not start another filter command.
    connect(m_ui.filterEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        runCommand([this, text] { setFilterOfVisibleList(text); });
    });
    connect(m_ui.wholeGroupsBox, &QCheckBox::toggled, this,
            [this](bool checked) { runCommand([this, checked] { setWholeGroups(checked); }); });
    // The filter box's Esc and the divider's resize, once the groups exist.
    m_ui.filterEdit->installEventFilter(this);
    m_ui.splitResults->installEventFilter(this);
    connect(m_ui.splitResults, &QSplitter::splitterMoved, this,
            [this] { m_placement->dividerMoved(); });
    // Connected after the tabs were added, because adding the first tab to an empty bar already
    // emits currentChanged, and showList() needs the command groups.
    connect(m_ui.listTabs, &QTabBar::currentChanged, this, &MainWindow::showList);
    connect(m_ui.showVersionsBox, &QCheckBox::toggled, this,
            [this] { m_area->showVersionColumns(); });
    for (int i = 0; i < results::kListCount; ++i)
        wireResultList(i);
    connect(m_ui.progressTimer, &QTimer::timeout, this, [this] { m_progress->render(); });
    // A function and not a fixed pointer: the visible list changes with the tabs, and the status
    // line must count the one shown when it asks.
    m_ui.markStatus->setListSource(
        [this]() -> const results::ResultList * { return &m_area->visibleList(); });

    connectCommand(m_ui.optionsItem, [this] { openOptions(); });
    connect(m_ui.quitItem, &QAction::triggered, this, &QWidget::close);

    connectCommand(m_ui.searchItem, [this] { startOrCancelSearch(); });
    connectCommand(m_ui.newSearchItem, [this] { startNewSearch(); });
    // The items are off while an operation runs; a command never starts
    // inside one all the same.
    SessionCommands &sessions = *m_sessions;
    // The lambda refers to the object that m_sessions owns, not to the local name, so it stays
    // valid after this method returns. The same holds for the other groups below; replacing a
    // group later would leave these connections dangling.
    connectCommand(m_ui.loadSessionItem, [this, &sessions] {
        if (!isBusy())
            sessions.loadSession();
    });
    connectCommand(m_ui.saveSessionItem, [this, &sessions] {
        if (!isBusy())
            sessions.saveSession();
    });
    connectCommand(m_ui.saveSessionAsItem, [this, &sessions] {
        if (!isBusy())
            sessions.saveSessionAs();
    });
    connect(m_ui.sessionMenu, &QMenu::aboutToShow, this, &MainWindow::updateSessionMenu);

    SingleFileCommands &file = *m_singleFile;
    connectCommand(m_ui.openFileItem, [&file] { file.openFile(); });
    connectCommand(m_ui.openEditorItem, [&file] { file.openInEditor(); });
    connectCommand(m_ui.openFolderItem, [&file] { file.openFolder(); });
    connectCommand(m_ui.propertiesItem, [&file] { file.showFileProperties(); });
    connectCommand(m_ui.renameItem, [&file] { file.renameSelectedFile(); });
    connectCommand(m_ui.showVersionsItem, [&file] { file.showFileVersions(); });
    MarkedFileCommands &marked = *m_markedFiles;
    connectCommand(m_ui.deleteItem, [&marked] { marked.deleteMarkedFiles(); });
    connectCommand(m_ui.moveItem, [&marked] { marked.moveMarkedFiles(); });
    connectCommand(m_ui.copyItem, [&marked] { marked.copyMarkedFiles(); });
    connectCommand(m_ui.linkItem, [&marked] { marked.linkMarkedFiles(); });
    connectCommand(m_ui.undoItem, [&marked] { marked.undoLastFileOperation(); });
    // The same condition as in updateResultFilesMenu(), tested again here so that an item state
    // that has not caught up cannot start an export of an empty list.
    connectCommand(m_ui.exportItem, [this, &sessions] {
        if (!isBusy() && !visibleList().rows.empty())
            sessions.exportList();
    });
    MarkingCommands &marking = *m_marking;
    connectCommand(m_ui.smartMarkerItem, [&marking] { marking.openSmartMarker(); });
    connectCommand(m_ui.markAllItem, [&marking] { marking.markAll(); });
    connectCommand(m_ui.markSelectedItem, [&marking] { marking.markSelected(); });
    connectCommand(m_ui.clearMarksItem, [&marking] { marking.clearAllMarks(); });
    connectCommand(m_ui.invertMarksItem, [&marking] { marking.invertMarks(); });
    // The item states depend on the visible list and on the running operation, so they are
    // computed afresh before the menu opens.
    connect(m_ui.resultFilesMenu, &QMenu::aboutToShow, this, &MainWindow::updateResultFilesMenu);

    HelpCommands &help = *m_help;
    connectCommand(m_ui.helpItem, [&help] { help.showHelp(); });
    connectCommand(m_ui.aboutItem, [&help] { help.showAbout(); });
    connectCommand(m_ui.checkUpdateItem, [&help] { help.checkForUpdate(); });
    connectCommand(m_ui.supportForumItem, [&help] { help.openSupportForum(); });
    connectCommand(m_ui.webSiteItem, [&help] { help.openWebSite(); });
    connectCommand(m_ui.emailItem, [&help] { help.writeEmail(); });
    // The desktop asks this before it ends the session. allowsInteraction() asks for leave to show
    // windows, cancel() stops the logout when the user wants to stay, and release() gives the
    // leave back once the questions are over.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!answerSessionEnd(manager.allowsInteraction()))
            manager.cancel();
        manager.release();
    });
}

// The menu counterpart of onClick in wireCommands(): the item's command runs inside runCommand()
// with its error message and refresh.
void MainWindow::connectCommand(QAction *item, std::function<void()> command)
{
    connect(item, &QAction::triggered, this,
            [this, command = std::move(command)] { runCommand(command); });
}

void MainWindow::runCommand(const std::function<void()> &command)
{
    // The failure is kept and told last. The title and the version columns are brought up to date
    // first, also after a command that failed halfway, so the window behind the message already
    // shows the current state.
    std::optional<QString> failure;
    try {
        command();
    } catch (const std::exception &error) {
        // The text of an exception is read as the system's 8-bit encoding.
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = tr("Unexpected error.");
    }
    showSessionInTitle();
    m_area->showVersionColumns();
    if (failure)
        m_services.messages.show(
            {*failure, QString(), desktop::MsgIcon::Critical, desktop::MsgButtons::OK});
}

// A saved or loaded session's file name goes in front of the title, as
// document windows show theirs.
void MainWindow::showSessionInTitle()
{
    const std::string &file = m_sessions->sessionFile;
    QString title = tr(kWindowTitle);
    // The path is held as bytes, so decodeName() turns it into text by the file system's encoding.
    // "/data/photos.ses" gives the title "photos.ses - Tessary - No Duplicate Files"; without a
    // session file the plain title stays.
    if (!file.empty())
        title = QFileInfo(
                    QFile::decodeName(QByteArray(file.data(), static_cast<qsizetype>(file.size()))))
                    .fileName()
                + QStringLiteral(" - ") + tr(kWindowTitle);
    // runCommand() comes here after every command, even after each key typed in the filter box, so
    // an unchanged title is not set again.
    if (windowTitle() != title)
        setWindowTitle(title);
}

// "&Search" is the window's default button: Enter presses the button that
// has the focus, and anywhere else it reaches keyPressEvent and presses
// "&Search" (or "&Cancel").
void MainWindow::makeButtonsPressableWithEnter()
{
    // Outside a dialog, push buttons have autoDefault off and would ignore Enter when focused. The
    // loop reaches only buttons that already exist, so one added later needs this set on its own.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);
    m_ui.searchButton->setDefault(true);
}

// Gets the keys that the focused control did not use. Enter is accepted even when the button is
// disabled, so during an operation that cannot be cancelled it does nothing and goes no further.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        if (m_ui.searchButton->isEnabled())
            m_ui.searchButton->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::buildWindow()
{
    // The window is a vertical splitter: above it the path panel and the search options, below it
    // the result lists and the file operation frame. The size policies of the two halves decide
    // who gives way when the height changes.
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 0);

    auto *top = new QWidget(central);
    top->setObjectName(QStringLiteral("topArea"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_ui.pathFrame = new PathListPanel(m_services.messages, m_services.reminders,
                                       m_services.dialogs, m_settings, m_presets, top);
    topLayout->addWidget(m_ui.pathFrame, 1);
    topLayout->addWidget(buildSearchOptions());
    // The divider may make it lower than it would be (down to what its
    // controls need), never higher.
    top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_ui.splitResults = new QSplitter(Qt::Vertical, central);
    m_ui.splitResults->setObjectName(QStringLiteral("splitResults"));
    // Dragging the divider cannot hide a half outright; the lower half may still shrink to height
    // 0 through its own minimum size.
    m_ui.splitResults->setChildrenCollapsible(false);
    m_ui.splitResults->addWidget(top);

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
    m_ui.splitResults->addWidget(bottom);
    // A taller window gives its room to the results; the divider gives them
    // what the path list does not need.
    m_ui.splitResults->setStretchFactor(0, 0);
    m_ui.splitResults->setStretchFactor(1, 1);
    // A splitter's handle i lies before widget i, and handle 0 stays hidden, so 1 is the divider
    // the user can move.
    m_ui.splitResults->handle(1)->setAccessibleName(tr("Divider above the results"));
    // While the result area is hidden, the rest of the divider's room stays empty.
    layout->addWidget(m_ui.splitResults, 1);
    setCentralWidget(central);
    // Made here because it needs the two halves, which are local to this method. resizeEvent() and
    // eventFilter() use it without a test, so it must exist before the window gets its first
    // resize.
    m_placement = std::make_unique<WindowPlacement>(*this, m_ui, m_settings, *top, *bottom);
}

QWidget *MainWindow::buildSearchOptions()
{
    m_ui.searchOptionsGroup = new QGroupBox(tr("2. Search Options"), this);
    m_ui.searchOptionsGroup->setObjectName(QStringLiteral("fraSrch"));
    auto *layout = new QVBoxLayout(m_ui.searchOptionsGroup);
    // Close rows, so that the options need little of the height the results want.
    layout->setSpacing(2);
    auto *typeLabel = new QLabel(tr("Search t&ype:"), m_ui.searchOptionsGroup);
    m_ui.searchTypeList = new QListWidget(m_ui.searchOptionsGroup);
    m_ui.searchTypeList->setObjectName(QStringLiteral("lstSrchType"));
    NameByLabel(typeLabel, m_ui.searchTypeList);
    // The row order is a contract: applySearchParameters() sets rows 0 to 3 from zeroSize,
    // duplicates, sameName and portions, and init() leaves row 3 unchecked. A new type in between
    // would shift those meanings.
    for (const char *caption : {QT_TR_NOOP("Zero Size"), QT_TR_NOOP("Duplicates"),
                                QT_TR_NOOP("Same File Name"), QT_TR_NOOP("Portions")}) {
        auto *item = new QListWidgetItem(tr(caption), m_ui.searchTypeList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    // Measured after the items are added, since an empty list has no row height to give. With rows
    // of 18 pixels and a frame of 1 this is 18 * 4 + 2 * 1 + 4 = 78, room for the four rows
    // without scrolling.
    m_ui.searchTypeList->setFixedHeight(m_ui.searchTypeList->sizeHintForRow(0) * 4
                                        + 2 * m_ui.searchTypeList->frameWidth() + 4);
    const auto checkBox = [this](const char *caption, const char *name) {
        auto *box = new QCheckBox(tr(caption), m_ui.searchOptionsGroup);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    m_ui.fuzzyBox = checkBox(QT_TR_NOOP("Simple Fuzzy Match"), "chkTolerant");
    m_ui.hiddenBox = checkBox(QT_TR_NOOP("Hidden Folders and Files"), "chkHidden");
    m_ui.protectSystemFoldersBox
        = checkBox(QT_TR_NOOP("Protect System Folder"), "chkProtectWinDir");
    // On from the start. init() does not touch this box, so a new search keeps the user's choice;
    // a loaded session replaces it in applySearchParameters().
    m_ui.protectSystemFoldersBox->setChecked(true);
    m_ui.showVersionsBox = checkBox(QT_TR_NOOP("Show File Version"), "chkVer");
    m_ui.searchButton = new QPushButton(tr(kSearchCaption), m_ui.searchOptionsGroup);
    m_ui.searchButton->setObjectName(QStringLiteral("cmdSrch"));
    m_ui.newSearchButton = new QPushButton(tr("&New Search"), m_ui.searchOptionsGroup);
    m_ui.newSearchButton->setObjectName(QStringLiteral("cmdNewSrch"));

    layout->addWidget(typeLabel);
    layout->addWidget(m_ui.searchTypeList);
    for (QWidget *w :
         {static_cast<QWidget *>(m_ui.fuzzyBox), static_cast<QWidget *>(m_ui.hiddenBox),
          static_cast<QWidget *>(m_ui.protectSystemFoldersBox),
          static_cast<QWidget *>(m_ui.showVersionsBox)})
        layout->addWidget(w);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ui.searchButton);
    buttons->addWidget(m_ui.newSearchButton);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return m_ui.searchOptionsGroup;
}

QWidget *MainWindow::buildResultArea()
{
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildFilterBox(area));
    m_ui.listTabs = new QTabBar(area);
    m_ui.listTabs->setObjectName(QStringLiteral("tabMain"));
    m_ui.listTabs->setAccessibleName(tr("Result lists"));
    m_ui.listTabs->setExpanding(false);
    m_ui.listStack = new QStackedWidget(area);
    // One index serves for the tab, the page in the stack, the view, its model and
    // m_results.lists, so a tab and its list must be added in the same turn of this loop.
    for (int i = 0; i < results::kListCount; ++i) {
        m_ui.listTabs->addTab(
            desktop::TranslatedText(results::TabCaption(static_cast<std::size_t>(i))));
        buildResultList(i);
    }
    layout->addWidget(m_ui.listTabs);
    layout->addWidget(m_ui.listStack, 1);
    return area;
}

void MainWindow::buildResultList(int index)
{
    const auto i = static_cast<std::size_t>(index);
    auto *view = new QTableView(m_ui.listStack);
    view->setObjectName(QStringLiteral("lstResult%1").arg(index));
    view->setAccessibleName(desktop::TranslatedText(results::TabCaption(i)));
    // Arrows move within the list; Tab and Shift+Tab go on to the next control.
    view->setTabKeyNavigation(false);
    // The view is the model's parent, so both go together when the stack is destroyed.
    auto *model = new results::ResultListModel(m_results.lists[i], view);
    view->setModel(model);
    // The list colours are read from the view's palette at this moment and handed to the model,
    // which has no widget to ask.
    model->setListBase(view->palette().color(QPalette::Base),
                       view->palette().color(QPalette::Text));
    // Must follow setModel(), which gives the view a new selection model; one attached earlier
    // would no longer be the one in use.
    model->attachSelectionModel(view->selectionModel());
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setWordWrap(false);
    view->setShowGrid(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height follows the font: a font 16 pixels high gives rows of 20.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    // "In Folder" takes the room the other columns leave, and a long folder
    // loses its middle: its end, next to the name, stays readable.
    view->horizontalHeader()->setStretchLastSection(false);
    view->setTextElideMode(Qt::ElideMiddle);
    // Within a group, a folder first loses what the group's folders share.
    view->setItemDelegateForColumn(1, new results::FolderDelegate(view));
    const QFontMetrics metrics = view->fontMetrics();
    view->setColumnWidth(0, 220);
    view->setColumnWidth(1, kFolderColumnWidth);
    // Wide enough for the sorted caption with its order marker, in the
    // window's language.
    const auto captionWidth = [&metrics](const char *caption) {
        // The marker is measured with the caption, so sorting by a column does not cut its title
        // off. If both together take 90 pixels, the column gets 90 + 24 = 114.
        return metrics.horizontalAdvance(QStringLiteral("^ ")
                                         + QCoreApplication::translate("ResultColumn", caption))
               + 24;
    };
    view->setColumnWidth(2, captionWidth(QT_TRANSLATE_NOOP("ResultColumn", "Duplicate #")));
    view->setColumnWidth(3, captionWidth(QT_TRANSLATE_NOOP("ResultColumn", "Size (Bytes)")));
    // Zeros stand in for the digits of a date and time, so the column fits such a text in the
    // view's font.
    view->setColumnWidth(4, metrics.horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) + 24);
    view->setColumnWidth(5, VersionColumnWidth(metrics));
    // From here on the header sizes column 1 and the width set above no longer holds while this
    // mode is on.
    view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    view->setMouseTracking(true);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_ui.resultViews[i] = view;
    m_ui.resultModels[i] = model;
    m_ui.listStack->addWidget(view);
}

void MainWindow::wireResultList(int index)
{
    // The index is caught by the lambdas below and says which list a signal came from; the
    // handlers that act on the visible list alone compare or ignore it themselves.
    QTableView *view = m_ui.resultViews[static_cast<std::size_t>(index)];
    // Delete on a list acts on its marked rows, never on the selected one;
    // the dialog of the command still asks.
    auto *deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), view);
    // Works only while the list itself has the focus, so Delete in the filter box still edits
    // text. Each view has its own shortcut for this reason.
    deleteKey->setContext(Qt::WidgetShortcut);
    // Goes through the menu item: trigger() does nothing on an item switched off by setEnabled(),
    // so the key is dead on an empty list and during an operation, just as the menu is.
    connect(deleteKey, &QShortcut::activated, this, [this] { m_ui.deleteItem->trigger(); });

    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, index](int section) {
                // The header counts sections from 0, sortByColumn() counts columns from 1: a click
                // on the name column, section 0, sorts by column 1.
                runCommand([this, index, section] { sortByColumn(index, section + 1); });
            });
    // Needed beside the current-row connection below, because a click on the row that is already
    // current changes no row and would show no preview.
    connect(view, &QTableView::clicked, this,
            [this, index] { runCommand([this, index] { m_area->previewRow(index); }); });
    // The preview follows the current row however it moved (keys, clicks).
    // A current row restored after a reload, or given by the view itself on
    // focus, has no previous row and is no choice of the user.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, index](const QModelIndex &current, const QModelIndex &previous) {
                if (current.isValid() && previous.isValid())
                    runCommand([this, index] { m_area->previewCurrentRow(index); });
            });
    connect(view, &QTableView::doubleClicked, this,
            [this, index] { runCommand([this, index] { openRow(index); }); });
    // A scroll area reports this position relative to its viewport, so the viewport and not the
    // view must map it; otherwise the menu would open off by the height of the header.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        showResultMenuAt(view->viewport()->mapToGlobal(pos));
    });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_ui.markStatus->restart(); });
    connect(m_ui.resultModels[static_cast<std::size_t>(index)],
            &results::ResultListModel::marksChanged, this, [this] { m_ui.markStatus->restart(); });
    // The tooltip is asked for at each use and not stored: removeTooltips() destroys it and
    // initTooltips() makes another while the lists live on. A null pointer means that no hint is
    // wanted.
    AttachListHint(
        view,
        [this]() -> Tooltips * { return m_settings.noTooltips == 1 ? nullptr : m_tooltips.get(); },
        ListHintKind::ResultList);
}

// The filter box with, beside it, whether it shows whole groups.
QWidget *MainWindow::buildFilterBox(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ui.filterEdit = new QLineEdit(row);
    m_ui.filterEdit->setObjectName(QStringLiteral("txtFilter"));
    m_ui.filterEdit->setAccessibleName(tr("Filter"));
    m_ui.filterEdit->setPlaceholderText(tr("Filter by name or folder"));
    m_ui.filterEdit->setClearButtonEnabled(true);
    // The clear button exists once setClearButtonEnabled() has run, and QLineEdit gives no
    // accessor for it, so it is found among the children to get its accessible name.
    for (QToolButton *clear : m_ui.filterEdit->findChildren<QToolButton *>())
        clear->setAccessibleName(tr("Clear filter"));
    m_ui.wholeGroupsBox = new QCheckBox(tr("Whole groups"), row);
    m_ui.wholeGroupsBox->setObjectName(QStringLiteral("chkWholeGroups"));
    m_ui.wholeGroupsBox->setAccessibleName(m_ui.wholeGroupsBox->text());
    // Set before wireCommands() connects the box, so this first tick runs no command.
    m_ui.wholeGroupsBox->setChecked(true);
    layout->addWidget(m_ui.filterEdit, 1);
    layout->addWidget(m_ui.wholeGroupsBox);
    return row;
}

QWidget *MainWindow::buildFileOpFrame()
{
    m_ui.fileOpGroup = new QGroupBox(this);
    m_ui.fileOpGroup->setObjectName(QStringLiteral("frmFileOp"));
    auto *layout = new QVBoxLayout(m_ui.fileOpGroup);
    m_ui.taskButton = new QPushButton(tr("&Task"), m_ui.fileOpGroup);
    m_ui.taskButton->setObjectName(QStringLiteral("cmdTask"));
    m_ui.preview = new PreviewPane(m_ui.fileOpGroup);
    m_ui.preview->setErrorPicturePath(m_services.programFolder + QStringLiteral("/err_read.bmp"));
    layout->addWidget(m_ui.taskButton);
    layout->addWidget(m_ui.preview, 1);
    // A fixed width here leaves any change of the window's width to the result lists beside it.
    m_ui.fileOpGroup->setFixedWidth(230);
    return m_ui.fileOpGroup;
}

void MainWindow::buildStatusBar()
{
    m_ui.progressBar = new QProgressBar(this);
    m_ui.progressBar->setObjectName(QStringLiteral("pbMain"));
    m_ui.progressBar->setRange(0, 100);
    m_ui.progressBar->setTextVisible(false);
    m_ui.progressBar->setFixedWidth(160);
    m_ui.statusLabel = new QLabel(this);
    m_ui.statusLabel->setObjectName(QStringLiteral("msgBar"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(m_ui.progressBar);
    statusBar()->addWidget(m_ui.statusLabel, 1);
    m_ui.hiddenRowsLabel = new QLabel(this);
    m_ui.hiddenRowsLabel->setObjectName(QStringLiteral("hiddenRowsLabel"));
    statusBar()->addWidget(m_ui.hiddenRowsLabel);

    m_ui.progressTimer = new QTimer(this);
    m_ui.progressTimer->setObjectName(QStringLiteral("tmrProgress"));
    // Set up but not started here; ProgressDisplay gets the timer, and each timeout redraws the
    // progress, at most once a second.
    m_ui.progressTimer->setInterval(1000);

    m_ui.markStatus = new results::MarkStatusLine(this);
    // The mark line writes to the same label as the progress display. That is why showList()
    // refreshes it only while no operation runs.
    m_ui.markStatus->setStatusLabel(m_ui.statusLabel);
    m_ui.markStatus->setTextTranslation(
        [](const engine::MessageTexts &text) { return desktop::TranslatedText(text); });
}

QAction *MainWindow::addItem(QMenu *menu, const QString &caption, const char *name,
                             const QKeySequence &shortcut)
{
    // The menu owns the action. The object name is the item's stable handle, since the caption
    // changes with the language.
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

void MainWindow::buildMainMenu()
{
    m_ui.mainMenu = menuBar()->addMenu(tr("&Menu"));
    m_ui.optionsItem = addItem(m_ui.mainMenu, tr("&Options"), "mnuOptions");
    m_ui.mainMenu->addSeparator();
    m_ui.quitItem
        = addItem(m_ui.mainMenu, tr("&Quit"), "MnuQuit", QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void MainWindow::buildSessionMenu()
{
    m_ui.sessionMenu = menuBar()->addMenu(tr("Search Sess&ion"));
    m_ui.searchItem = addItem(m_ui.sessionMenu, tr("&Search!"), "mnuSrch", Qt::Key_F5);
    m_ui.newSearchItem = addItem(m_ui.sessionMenu, tr("&New Search"), "mnuNewSrch");
    m_ui.sessionMenu->addSeparator();
    m_ui.loadSessionItem = addItem(m_ui.sessionMenu, tr("&Load Search Session"),
                                   "mnuLoadResultList", QKeySequence(Qt::CTRL | Qt::Key_L));
    m_ui.saveSessionItem = addItem(m_ui.sessionMenu, tr("&Save Search Session"),
                                   "mnuSaveResultList", QKeySequence(Qt::CTRL | Qt::Key_S));
    m_ui.saveSessionAsItem = addItem(m_ui.sessionMenu, tr("Save Search Session &As"),
                                     "mnuSaveAsResultList", QKeySequence(Qt::CTRL | Qt::Key_A));
}

void MainWindow::buildResultFilesMenu()
{
    m_ui.resultFilesMenu = menuBar()->addMenu(tr("&Result Files"));
    m_ui.openFileItem = addItem(m_ui.resultFilesMenu, tr("&Open File"), "mnuOpen",
                                QKeySequence(Qt::CTRL | Qt::Key_O));
    m_ui.openEditorItem = addItem(m_ui.resultFilesMenu, tr("&Open with default editor"),
                                  "mnuOpenEditor", QKeySequence(Qt::CTRL | Qt::Key_E));
    m_ui.openFolderItem = addItem(m_ui.resultFilesMenu, tr("Open &Folder"), "mnuOpenFolder",
                                  QKeySequence(Qt::CTRL | Qt::Key_F));
    m_ui.deleteItem = addItem(m_ui.resultFilesMenu, tr("&Delete marked files"), "mnuDelete",
                              QKeySequence(Qt::CTRL | Qt::Key_D));
    m_ui.moveItem = addItem(m_ui.resultFilesMenu, tr("&Move marked files"), "mnuMove",
                            QKeySequence(Qt::CTRL | Qt::Key_M));
    m_ui.copyItem = addItem(m_ui.resultFilesMenu, tr("&Copy marked files"), "mnuCopy");
    m_ui.linkItem = addItem(m_ui.resultFilesMenu, tr("&Link marked files"), "mnuLink");
    m_ui.undoItem = addItem(m_ui.resultFilesMenu, tr("Undo last file operation"), "mnuUndo",
                            QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The undo item's tooltip says why it is off.
    m_ui.resultFilesMenu->setToolTipsVisible(true);
    m_ui.renameItem = addItem(m_ui.resultFilesMenu, tr("&Rename"), "mnuRen",
                              QKeySequence(Qt::CTRL | Qt::Key_R));
    // F2 renames too, as in the file managers; Ctrl+R stays the one the menu shows.
    m_ui.renameItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F2)});
    m_ui.exportItem = addItem(m_ui.resultFilesMenu, tr("E&xport result list (CSV format)"),
                              "mnuExport", QKeySequence(Qt::CTRL | Qt::Key_X));
    m_ui.resultFilesMenu->addSeparator();
    m_ui.propertiesItem = addItem(m_ui.resultFilesMenu, tr("File &Properties"), "mnuPropPage",
                                  QKeySequence(Qt::CTRL | Qt::Key_P));
    m_ui.showVersionsItem = addItem(m_ui.resultFilesMenu, tr("Show file &version"), "mnuShowVer",
                                    QKeySequence(Qt::CTRL | Qt::Key_V));
    m_ui.resultFilesMenu->addSeparator();
    m_ui.smartMarkerItem = addItem(m_ui.resultFilesMenu, tr("&Smart Marker..."), "mnuSmartDel",
                                   QKeySequence(Qt::CTRL | Qt::Key_K));
    m_ui.markAllItem = addItem(m_ui.resultFilesMenu, tr("Mark &all"), "mnuMarkAll",
                               QKeySequence(Qt::CTRL | Qt::Key_G));
    m_ui.markSelectedItem = addItem(m_ui.resultFilesMenu, tr("Mark Selec&ted files"),
                                    "mnuMarkSelected", QKeySequence(Qt::CTRL | Qt::Key_T));
    // Ctrl+C here, like Ctrl+A, Ctrl+X, Ctrl+V and Ctrl+Z on other items, is also an editing key.
    // A text box with the focus claims such keys first, so editing there goes on as usual.
    m_ui.clearMarksItem = addItem(m_ui.resultFilesMenu, tr("&Clear all marks"), "mnuClearMarks",
                                  QKeySequence(Qt::CTRL | Qt::Key_C));
    m_ui.invertMarksItem = addItem(m_ui.resultFilesMenu, tr("&Invert marks"), "mnuInvertMarks");
}

void MainWindow::buildHelpMenu()
{
    m_ui.helpMenu = menuBar()->addMenu(tr("&Help"));
    m_ui.helpItem = addItem(m_ui.helpMenu, tr("&Content and Index"), "mnuHelp", Qt::Key_F1);
    // Kept so that it can be hidden together with the web items; otherwise two separators could
    // stand side by side.
    QAction *webSeparator = m_ui.helpMenu->addSeparator();
    m_ui.supportForumItem = addItem(m_ui.helpMenu, tr("Online &Support Forum"), "mnuSuppForum");
    m_ui.webSiteItem = addItem(
        m_ui.helpMenu, tr("Tessary &Web Site - %1").arg(m_services.web.webSite), "mnuWebSite");
    m_ui.emailItem = addItem(
        m_ui.helpMenu, tr("&Email Tessary (%1)").arg(m_services.web.contactEmail), "mnuEmail");
    m_ui.checkUpdateItem
        = addItem(m_ui.helpMenu, tr("&Check if new version available"), "mnuChkUpdate");
    m_ui.helpMenu->addSeparator();
    m_ui.aboutItem = addItem(m_ui.helpMenu, tr("About Tessary"), "mnuAbout");
    // The web site address alone decides: without it the mail item is hidden too, even when a mail
    // address is set. The captions take their addresses once, when the menu is built.
    const bool hasWebSite = !m_services.web.webSite.isEmpty();
    for (QAction *web : {webSeparator, m_ui.supportForumItem, m_ui.webSiteItem, m_ui.emailItem,
                         m_ui.checkUpdateItem})
        web->setVisible(hasWebSite);
}

void MainWindow::initTooltips()
{
    // The panel gets a plain pointer while m_tooltips stays the owner, so each replacement has to
    // be handed on to the panel as well.
    m_tooltips = MakeMainWindowTooltip(this);
    m_ui.pathFrame->setTooltip(m_tooltips.get());
}

void MainWindow::removeTooltips()
{
    // The panel lets go of the pointer before the object is destroyed; in the other order it would
    // hold a dangling one.
    m_ui.pathFrame->setTooltip(nullptr);
    m_tooltips.reset();
}

// Called after construction, once the window is complete. The steps build on each other: the lists
// are emptied, the settings and combos are filled, and only then come the steps that read them.
void MainWindow::load()
{
    init();
    LoadStartupSettings(m_settings, m_presets, m_services.store,
                        {m_ui.pathFrame->pathCombo, m_ui.pathFrame->fileTypeCombo},
                        [this] { initTooltips(); });
    m_placement->applyMinimumSize();
    // Comes after the settings are loaded, because the placement works from m_settings.
    m_placement->restore();
    // Reads lastUpdateCheck, so it too must wait for the loaded settings; before that it would
    // judge by a default date.
    m_help->showNewVersionReminder();
    // Needs the filled combos: the newest entry is item 0 above the separator, and with no history
    // the box keeps its text.
    SelectNewestHistoryEntry(m_ui.pathFrame->pathCombo);
    SelectNewestHistoryEntry(m_ui.pathFrame->fileTypeCombo);
    if (ReadShowTipsAtStartup(m_services.store) == 1)
        m_tip = OpenTipOfTheDay(m_settings, m_services.store, this, m_services.programFolder);
}

// Puts the window into the state of a new search. Startup, "New Search" and the start of a session
// load share it, so anything that belongs to one search has to be reset here.
void MainWindow::init()
{
    m_ui.pathFrame->init();
    // The data is emptied first and the views reload from it afterwards. The undo record goes with
    // the rows it belongs to.
    m_results.clearAll();
    m_listsFuzzy = false;
    setUndoRecord({});
    m_area->reloadAllLists();
    m_placement->shrinkToCompactHeight();
    // Row 3, "Portions", starts off; zero size, duplicates and same file name start on.
    for (int i = 0; i < m_ui.searchTypeList->count(); ++i)
        m_ui.searchTypeList->item(i)->setCheckState(i == 3 ? Qt::Unchecked : Qt::Checked);
    // The counts come before the captions, because the tab captions are rebuilt from the state of
    // the lists.
    m_results.updateCount(-1);
    m_area->refreshTabCaptions();
    m_area->showFilterOfVisibleList();
    updateResultFilesMenu();
    // The session group is reset before the title is built, since showSessionInTitle() reads its
    // file name; the other way round the old name would stay in the title.
    m_sessions->init();
    showSessionInTitle();
    m_area->showVersionColumns();
    setStatusText(tr("Tessary is ready."));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A true result stops the event before the box sees it. Any other key falls through to the
    // base class and reaches the box as usual.
    if (watched == m_ui.filterEdit)
        return clearFilterOnEscape(event) || QMainWindow::eventFilter(watched, event);
    // The height of the path area cannot be applied until the splitter has its real size, so a
    // pending one is tried at its resizes until the placement no longer reports it as pending.
    if (watched == m_ui.splitResults && event->type() == QEvent::Resize
        && m_placement->isDividerPending()) {
        const bool handled = QMainWindow::eventFilter(watched, event);
        m_placement->applyPathAreaHeight();
        return handled;
    }
    return QMainWindow::eventFilter(watched, event);
}

int MainWindow::compactHeight() const
{
    return m_placement->compactHeight();
}

int MainWindow::fullWidth() const
{
    return m_placement->fullWidth();
}

void MainWindow::openHelpPage(const QString &page, QWidget *owner)
{
    m_help->openHelpPage(page, owner);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    // The base class lays the window out first, so the placement then judges by the new size.
    QMainWindow::resizeEvent(event);
    m_placement->showResultAreaWhenItFits();
}

// ---- Commands of the window itself -----------------------------------------

void MainWindow::startOrCancelSearch()
{
    // While an operation runs this is the "&Cancel" button.
    if (isBusy())
        confirmCancelSearch();
    else
        m_search->run();
}

void MainWindow::confirmCancelSearch()
{
    // Also covers an operation that has no way to stop: it has no question to show, and the button
    // and Esc are off for it.
    if (!isBusy() || !TraitsOf(*m_operation).cancellable)
        return;
    const OperationTraits traits = TraitsOf(*m_operation);
    const int answer
        = m_services.messages.show({traits.cancelQuestion, traits.cancelTitle,
                                    desktop::MsgIcon::Question, desktop::MsgButtons::YesNo});
    // The pointer is the default one from now on, also when the answer is No.
    if (m_busyPointer)
        QApplication::restoreOverrideCursor();
    // Override cursors form a stack, so each one set must be taken back exactly once. Clearing the
    // flag keeps leaveOperation() from restoring a second time and taking off a pointer that
    // someone else has set.
    m_busyPointer = false;
    if (answer == desktop::MsgYes)
        m_progress->requestCancel();
}

void MainWindow::startNewSearch()
{
    // The order keeps the question from appearing during an operation. A refused question leaves
    // the lists as they are.
    if (!isBusy() && m_sessions->confirmNewSearch())
        init();
}

void MainWindow::showResultMenuAt(const QPoint &globalPos)
{
    if (isBusy())
        return;
    updateResultFilesMenu();
    // popup() returns at once and does not wait for a choice; the chosen item arrives later
    // through its own connection.
    m_ui.resultFilesMenu->popup(globalPos);
}

void MainWindow::showList(int index)
{
    // The tab bar reports -1 when it has no current tab. A report of the list already shown ends
    // here too, so its preview is not lost for nothing.
    if (index < 0 || index == visibleListIndex())
        return;
    m_area->showList(index);
    // The preview showed a row of the list left.
    clearPreview();
    // Must follow the change of list, since the item states are computed from visibleList().
    updateResultFilesMenu();
    if (!isBusy())
        m_ui.markStatus->refreshShownLine();
}

void MainWindow::sortByColumn(int list, int column)
{
    if (!isBusy())
        m_area->sortByColumn(list, column);
}

void MainWindow::openRow(int list)
{
    // openFile() is given no list, so a double click counts only when it came from the visible
    // one.
    if (list == visibleListIndex() && !isBusy())
        m_singleFile->openFile();
}

void MainWindow::setFilterOfVisibleList(const QString &text)
{
    // The box is disabled during an operation as well; this test covers an edit that was already
    // on its way.
    if (!isBusy())
        m_area->setFilterOfVisibleList(text);
}

void MainWindow::setWholeGroups(bool wholeGroups)
{
    if (!isBusy())
        m_area->setWholeGroups(wholeGroups);
}

// The box takes Esc over from the window's shortcut only while it holds text.
bool MainWindow::clearFilterOnEscape(QEvent *event)
{
    if (!m_area->isFilterEscape(event))
        return false;
    // Qt first offers a key as a ShortcutOverride. Accepting it keeps the window's Esc shortcut
    // from taking the key, which then arrives as a KeyPress.
    event->accept();
    // The text is cleared only at the KeyPress. If the override already emptied the box, the press
    // that follows would find no text to clear and be handled as a plain Esc.
    if (event->type() == QEvent::KeyPress)
        runCommand([this] { setFilterOfVisibleList(QString()); });
    return true;
}

void MainWindow::updateResultFilesMenu()
{
    // Needs rows in the visible list and no running operation. Two items have a rule of their own:
    // linking also depends on the rows and on whether they came from a fuzzy search, and undo does
    // not depend on the visible rows at all.
    const bool enabled = !isBusy() && !visibleList().rows.empty();
    for (QAction *item :
         {m_ui.openFileItem, m_ui.openEditorItem, m_ui.openFolderItem, m_ui.deleteItem,
          m_ui.moveItem, m_ui.copyItem, m_ui.renameItem, m_ui.exportItem, m_ui.propertiesItem,
          m_ui.showVersionsItem, m_ui.smartMarkerItem, m_ui.markAllItem, m_ui.markSelectedItem,
          m_ui.clearMarksItem, m_ui.invertMarksItem})
        item->setEnabled(enabled);
    m_ui.linkItem->setEnabled(enabled && batch::CanLinkMarkedFiles(visibleList(), m_listsFuzzy));
    m_markedFiles->updateUndoItem();
}

void MainWindow::updateSessionMenu()
{
    // This also brings back items that lockResultMenus() switched off one by one: showResults()
    // turns on the session menu itself but not its items.
    const bool idle = !isBusy();
    for (QAction *item : {m_ui.loadSessionItem, m_ui.saveSessionItem, m_ui.saveSessionAsItem})
        item->setEnabled(idle);
}

void MainWindow::openOptions()
{
    OptionsDialog dialog(m_settings, m_services.store,
                         {m_ui.pathFrame->pathCombo, m_ui.pathFrame->fileTypeCombo},
                         m_services.messages, m_services.dialogs, this);
    // The dialog can switch tooltips while it is open, so it gets both steps as functions and the
    // window stays the owner of the object.
    dialog.setTooltipSwitch([this] { initTooltips(); }, [this] { removeTooltips(); });
    dialog.exec();
}

SessionCommands &MainWindow::sessionCommands()
{
    return *m_sessions;
}

engine::SearchOptions MainWindow::searchOptions() const
{
    return SearchOptionsShown(m_ui);
}

void MainWindow::loadSessionArgument(int argc, const char *const *argv)
{
    const std::optional<std::string> file = SessionFileArgument(argc, argv);
    // Run as a command, so a session that cannot be read ends in a message. Catching the local by
    // reference is fine because runCommand() finishes before it returns.
    if (file && !isBusy())
        runCommand([this, &file] { m_sessions->loadSessionFile(*file); });
}

// ---- The operation state ----------------------------------------------------

void MainWindow::enterOperation(OperationKind kind)
{
    // Set first: isBusy() and applyOperationState() go by it, and the controls must be locked
    // before the work first lets events through.
    m_operation = kind;
    m_progress->start();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Remembers that one override cursor is outstanding, so that either confirmCancelSearch() or
    // leaveOperation() takes it back, and not both.
    m_busyPointer = true;
    applyOperationState();
}

void MainWindow::leaveOperation() noexcept
{
    try {
        m_progress->finish();
        // A load that broke off may have left lists marked as filling, and they would stay hidden;
        // so all are released here, whatever the operation was.
        for (int list = 0; list < results::kListCount; ++list)
            setListFilling(list, false);
    } catch (...) {
        // Nothing here may keep the window from becoming idle again.
    }
    // Cleared before applyOperationState(), which would otherwise find the window busy and leave
    // everything locked.
    m_operation.reset();
    if (m_busyPointer)
        QApplication::restoreOverrideCursor();
    m_busyPointer = false;
    applyOperationState();
}

// The enabled state of everything an operation may not share the window with.
void MainWindow::applyOperationState()
{
    const bool busy = isBusy();
    // TraitsOf() needs a running operation, so there are no traits while idle; the uses below test
    // for that before they look inside.
    const std::optional<OperationTraits> traits
        = busy ? std::optional(TraitsOf(*m_operation)) : std::nullopt;
    const bool cancellable = traits && traits->cancellable;
    // The controls have different classes, and the braces need one element type, hence the casts.
    for (QWidget *control :
         {static_cast<QWidget *>(m_ui.pathFrame), static_cast<QWidget *>(m_ui.newSearchButton),
          static_cast<QWidget *>(m_ui.searchTypeList), static_cast<QWidget *>(m_ui.fuzzyBox),
          static_cast<QWidget *>(m_ui.hiddenBox),
          static_cast<QWidget *>(m_ui.protectSystemFoldersBox),
          static_cast<QWidget *>(m_ui.showVersionsBox), static_cast<QWidget *>(m_ui.taskButton),
          static_cast<QWidget *>(m_ui.filterEdit), static_cast<QWidget *>(m_ui.wholeGroupsBox)})
        control->setEnabled(!busy);
    // Three states: idle shows an enabled "Search"; an operation that can be cancelled shows an
    // enabled "Cancel" with Esc on; any other operation shows a disabled "Search" with Esc off.
    m_ui.searchButton->setText(tr(cancellable ? kCancelCaption : kSearchCaption));
    m_ui.searchButton->setEnabled(!busy || cancellable);
    m_ui.cancelShortcut->setEnabled(cancellable);
    // A disabled menu keeps the shortcuts of its items alive, so every item
    // goes off with it.
    m_ui.sessionMenu->setEnabled(!busy);
    m_ui.resultFilesMenu->setEnabled(!busy);
    for (QAction *item : m_ui.sessionMenu->actions())
        item->setEnabled(!busy);
    // Sets the single result items, which depend on more than the operation; the loop above covers
    // the session items only.
    updateResultFilesMenu();
    // The first half of the test protects the second: while idle there are no traits to read.
    const bool listsTakeInput = !busy || !traits->locksLists;
    for (QTableView *view : m_ui.resultViews) {
        // Sorting is off in every operation, while the rows stay usable unless the operation locks
        // the lists.
        view->horizontalHeader()->setSectionsClickable(!busy);
        view->setEnabled(listsTakeInput);
    }
}

engine::ProgressState &MainWindow::operationProgress()
{
    // A live reference and not a copy: what the work writes here is what the display shows at its
    // next update.
    return m_progress->state;
}

bool MainWindow::operationCancelRequested() const
{
    return m_progress->cancelRequested;
}

bool MainWindow::operationCancelRepeated() const
{
    return m_progress->cancelRepeated;
}

void MainWindow::yieldToWindow()
{
    // Called by running work. The progress and the new rows are brought up to date first, so the
    // same event pass can paint them. Any handler may run inside processEvents(), which is why
    // commands test isBusy() before they act.
    m_progress->sync();
    showNewRows();
    QCoreApplication::processEvents();
}

engine::Answer MainWindow::askOperationQuestion(const engine::Question &question)
{
    return m_services.messages.ask(question);
}

void MainWindow::selectPathRow(int row)
{
    QTreeWidget *list = m_ui.pathFrame->pathList;
    // Rows count from 1, so row 1 is item 0. For a number outside the list topLevelItem() returns
    // null and the selection stays.
    if (QTreeWidgetItem *item = list->topLevelItem(row - 1))
        list->setCurrentItem(item);
}

// ---- What the command groups see of the window -------------------------------

int MainWindow::visibleListIndex() const
{
    return m_area->visibleListIndex();
}

session::SessionContent MainWindow::searchParameters() const
{
    // Carries the search options and the path list only; the result lists are not part of what is
    // filled in here.
    session::SessionContent content;
    content.options = SearchOptionsShown(m_ui);
    content.pathList = m_ui.pathFrame->entries();
    return content;
}

results::VisibleColumns MainWindow::visibleColumns() const
{
    return m_area->visibleColumns();
}

// The rows of the earlier lists go, so the preview of one of them goes too.
void MainWindow::beginSessionLoad()
{
    // init() does not touch the preview, so that is cleared separately. The lock comes last
    // because init() sets item states itself; showResults() turns the menus on again.
    init();
    clearPreview();
    lockResultMenus();
}

// Every list is filled hidden and shown once when the load ends.
void MainWindow::runSessionLoad(const std::function<void(engine::TaskHost &)> &work)
{
    // Declared for the whole method, so the window stays busy until the work is done. If another
    // operation runs, nothing has been changed yet when the exception leaves.
    std::optional<Operation> op = beginOperation(OperationKind::SessionLoad);
    if (!op)
        throw std::logic_error("A search session cannot be loaded while another operation runs.");
    // Marked before the work starts, so no row shows early. leaveOperation() takes the marks off
    // again.
    for (int list = 0; list < results::kListCount; ++list)
        setListFilling(list, true);
    work(op->host());
    // The ticker wrote its progress text over the status text; the load's
    // own status text comes back.
    setStatusText(desktop::TranslatedText(m_progress->state.statusText));
}

void MainWindow::applySearchParameters(const session::SessionContent &content)
{
    m_ui.pathFrame->setEntries(content.pathList);
    const engine::SearchOptions &options = content.options;
    const bool types[] = {options.zeroSize, options.duplicates, options.sameName, options.portions};
    // The row order is the one from buildSearchOptions(). The test for 4 keeps the index inside
    // the array should the list ever have more rows.
    for (int i = 0; i < m_ui.searchTypeList->count() && i < 4; ++i)
        m_ui.searchTypeList->item(i)->setCheckState(types[i] ? Qt::Checked : Qt::Unchecked);
    m_ui.fuzzyBox->setChecked(options.fuzzy);
    // The loaded lists were found with this option, whatever the box says later.
    setListsFuzzy(options.fuzzy);
    m_ui.hiddenBox->setChecked(options.hidden);
    m_ui.protectSystemFoldersBox->setChecked(options.protectSystemDirs);
}

void MainWindow::showNewRows()
{
    m_area->showNewRows();
}

void MainWindow::rowsChanged(int list)
{
    // The rows are reloaded first, because both the menu and the hidden rows line are computed
    // from them.
    m_area->reloadRows(list);
    updateResultFilesMenu();
    m_area->updateHiddenRowsLine();
}

void MainWindow::setListFilling(int list, bool filling)
{
    m_area->setListFilling(list, filling);
}

bool MainWindow::isListFilling(int list) const
{
    return m_area->isListFilling(list);
}

void MainWindow::showCountedLists(const std::array<bool, results::kListCount> &lists, bool sorted)
{
    m_area->recountLists(lists, sorted);
    updateResultFilesMenu();
    m_area->updateHiddenRowsLine();
}

void MainWindow::showChangedMarks(int list, bool reordered)
{
    m_area->showChangedMarks(list, reordered);
}

void MainWindow::clearPreview()
{
    m_ui.preview->clearPreview();
}

void MainWindow::setStatusText(const QString &text)
{
    // Goes through the progress display and not straight to the label, since the display writes to
    // that label too and has to know the text.
    m_progress->setStatusText(text);
}

void MainWindow::setUndoRecord(batch::UndoRecord record)
{
    m_markedFiles->setUndoRecord(std::move(record));
}

// Empties the results as init() does, but keeps the search options, the session and its file name,
// and the window's height. Unlike init() it also clears the preview.
void MainWindow::clearLists()
{
    m_results.clearAll();
    setUndoRecord({});
    m_area->reloadAllLists();
    m_results.updateCount(-1);
    m_area->refreshTabCaptions();
    m_area->showFilterOfVisibleList();
    clearPreview();
    updateResultFilesMenu();
}

void MainWindow::lockResultMenus()
{
    for (QMenu *menu : {m_ui.sessionMenu, m_ui.resultFilesMenu}) {
        menu->setEnabled(false);
        // The items go off one by one as well, because their shortcuts would still work under a
        // disabled menu.
        for (QAction *item : menu->actions())
            item->setEnabled(false);
    }
    m_results.updateCount(-1);
    m_area->refreshTabCaptions();
}

void MainWindow::showResults()
{
    // The window grows before the height is divided, so the divider is set within the final size.
    m_placement->enlargeForResults();
    m_placement->applyPathAreaHeight();
    m_results.showResults();
    // Every model reloads, not just the visible one, since showResults() on the data may have
    // changed any list.
    for (results::ResultListModel *model : m_ui.resultModels)
        model->reloadAfterSort();
    m_area->refreshTabCaptions();
    // Chooses the list first; the filter box filled next belongs to the list then visible, as do
    // the item states at the end.
    m_area->showFirstListWithRows();
    m_area->showFilterOfVisibleList();
    // Both menus are on again unless an operation (a session load) still runs.
    m_ui.sessionMenu->setEnabled(!isBusy());
    m_ui.resultFilesMenu->setEnabled(!isBusy());
    updateResultFilesMenu();
}

// No operation is cut in half: closing waits until none runs. Marks that no
// session file holds are offered for saving first.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayQuit()) {
        event->ignore();
        return;
    }
    // Saved only once the user has agreed to close, so a refused quit writes nothing.
    saveOnQuit();
    event->accept();
}

bool MainWindow::mayQuit()
{
    // Answered by a message and a refusal, without offering to cancel; the text comes from the
    // traits of the running operation.
    if (isBusy()) {
        m_services.messages.show({TraitsOf(*m_operation).quitRefusal, tr("Quit"),
                                  desktop::MsgIcon::Information, desktop::MsgButtons::OK});
        return false;
    }
    // Starts as false on purpose: if confirmQuit() throws, runCommand() shows the error and the
    // window stays open, so unsaved marks are not lost.
    bool mayClose = false;
    runCommand([this, &mayClose] { mayClose = m_sessions->confirmQuit(); });
    return mayClose;
}

// Settings that cannot be saved are told once, however often the quit
// saves (the end of the desktop session, then the close), and the quit goes
// on.
void MainWindow::saveOnQuit(bool mayTell)
{
    // Stores the current placement in the settings first, so that the save below includes it.
    m_placement->remember();
    const QString failure = SaveSettings(
        m_settings, m_services.store, {m_ui.pathFrame->pathCombo, m_ui.pathFrame->fileTypeCombo});
    // A silent save that fails does not set the flag, so a later save that may show messages can
    // still tell it.
    if (failure.isEmpty() || !mayTell || m_saveFailureTold)
        return;
    // Set before the message opens, because events are handled while it is up and another save
    // could come in and tell it twice.
    m_saveFailureTold = true;
    m_services.messages.show({failure, {}, desktop::MsgIcon::Exclamation, desktop::MsgButtons::OK});
}

bool MainWindow::answerSessionEnd(bool mayAsk)
{
    // When no question may be shown, the session end goes on unasked. Otherwise the same questions
    // as for closing apply, and a running operation refuses it.
    const bool goOn = !mayAsk || mayQuit();
    // Saved whatever the answer was, since the desktop may end the program without a close event.
    saveOnQuit(mayAsk);
    return goOn;
}

} // namespace tessary::window
