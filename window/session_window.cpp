// The search sessions and the export in the main window: the window's face
// for the session commands, the menu items that run them, and the session
// file named on the command line.
#include "window/session_window.h"

#include "results/result_list_model.h"
#include "window/main_window.h"
#include "window/path_list.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QTableView>

#include <stdexcept>

namespace tessary::window {

MainSessionWindow::MainSessionWindow(frmMain &window)
    : m_window(window)
{
}

QWidget *MainSessionWindow::dialogOwner()
{
    return &m_window;
}

fileactions::SessionContent MainSessionWindow::searchParameters() const
{
    fileactions::SessionContent content;
    content.options = m_window.searchOptions();
    content.lstPath = m_window.pathFrame->entries();
    return content;
}

results::ResultLists &MainSessionWindow::resultLists()
{
    return m_window.resultLists();
}

const results::ResultList &MainSessionWindow::visibleList() const
{
    return m_window.visibleList();
}

// A column is shown unless it is hidden or has been made zero wide.
results::VisibleColumns MainSessionWindow::visibleColumns() const
{
    const QTableView *view = m_window.lstResult[static_cast<std::size_t>(m_window.mIntCurFrame)];
    results::VisibleColumns shown{};
    for (int c = 0; c < results::kColumnCount; ++c)
        shown[static_cast<std::size_t>(c)] = !view->isColumnHidden(c) && view->columnWidth(c) > 0;
    return shown;
}

void MainSessionWindow::setStatusText(const QString &text)
{
    m_window.setStatusText(text);
}

// The rows of the earlier lists go, so the preview of one of them goes too.
void MainSessionWindow::beginSessionLoad()
{
    m_window.Init();
    m_window.clearPreview();
    m_window.LockResultMenus();
}

// Every list is filled hidden and shown once when the load ends.
void MainSessionWindow::runOperation(const std::function<void(engine::SearchHost &)> &work)
{
    std::optional<Operation> op = m_window.beginOperation(OperationKind::SessionLoad);
    if (!op)
        throw std::logic_error("A search session cannot be loaded while another operation runs.");
    for (int list = 0; list < results::kListCount; ++list)
        m_window.setListFilling(list, true);
    work(op->host());
    // The ticker wrote its progress text over the status text; the load's
    // own status text comes back.
    m_window.setStatusText(QString::fromStdString(m_window.progressState.msgBar));
}

void MainSessionWindow::applySearchParameters(const fileactions::SessionContent &content)
{
    m_window.pathFrame->setEntries(content.lstPath);
    const engine::SearchOptions &options = content.options;
    const bool types[] = {options.zeroSize, options.duplicates, options.sameName, options.portions};
    for (int i = 0; i < m_window.lstSrchType->count() && i < 4; ++i)
        m_window.lstSrchType->item(i)->setCheckState(types[i] ? Qt::Checked : Qt::Unchecked);
    m_window.chkTolerant->setChecked(options.isTolerant);
    // The loaded lists were found with this option, whatever the box says later.
    m_window.m_listsFuzzy = options.isTolerant;
    m_window.chkHidden->setChecked(options.hidden);
    m_window.chkProtectWinDir->setChecked(options.protectSystemDirs);
}

void MainSessionWindow::ShowResults()
{
    m_window.ShowResults();
}

MainWindowSession::MainWindowSession(frmMain &window, const MainWindowServices &services)
    : face(window)
    , commands(face, services.messages, services.dialogs, services.launcher)
{
}

// ---- frmMain -----------------------------------------------------------------------------------

SessionCommands &frmMain::sessionCommands()
{
    return m_session->commands;
}

void frmMain::wireSessionCommands()
{
    m_session = std::make_unique<MainWindowSession>(*this, m_services);
    SessionCommands &commands = m_session->commands;
    // The items are off while an operation runs; a command never starts
    // inside one all the same.
    connectCommand(mnuLoadResultList, [this, &commands] {
        if (!isBusy())
            commands.mnuLoadResultList_Click();
    });
    connectCommand(mnuSaveResultList, [this, &commands] {
        if (!isBusy())
            commands.mnuSaveResultList_Click();
    });
    connectCommand(mnuSaveAsResultList, [this, &commands] {
        if (!isBusy())
            commands.mnuSaveAsResultList_Click();
    });
    connectCommand(mnuExport, [this, &commands] {
        if (!isBusy() && !visibleList().rows.empty())
            commands.mnuExport_Click();
    });
}

void frmMain::LockResultMenus()
{
    for (QMenu *menu : {mnuSrchSession, mnuFile}) {
        menu->setEnabled(false);
        for (QAction *item : menu->actions())
            item->setEnabled(false);
    }
    m_results.UpdateCount(-1);
    refreshTabCaptions();
}

void frmMain::LoadSessionArgument(int argc, const char *const *argv)
{
    const std::optional<std::string> file = SessionFileArgument(argc, argv);
    if (file && !isBusy())
        runCommand([this, &file] { m_session->commands.LoadSessionFile(*file); });
}

} // namespace tessary::window
