// SPDX-License-Identifier: MIT
// The search sessions and the export in the main window: the window's face
// for the session commands, the menu items that run them, and the session
// file named on the command line.
#include "window/session_window.h"

#include "results/result_list_model.h"
#include "window/main_window.h"
#include "window/path_list_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QTableView>

#include <stdexcept>

namespace tessary::window {

MainSessionWindow::MainSessionWindow(MainWindow &window)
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
    content.pathList = m_window.pathFrame->entries();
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
    const QTableView *view = m_window.resultViews[static_cast<std::size_t>(m_window.currentList)];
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
    m_window.init();
    m_window.clearPreview();
    m_window.lockResultMenus();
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
    m_window.setStatusText(QString::fromStdString(m_window.progressState.statusText));
}

void MainSessionWindow::applySearchParameters(const fileactions::SessionContent &content)
{
    m_window.pathFrame->setEntries(content.pathList);
    const engine::SearchOptions &options = content.options;
    const bool types[] = {options.zeroSize, options.duplicates, options.sameName, options.portions};
    for (int i = 0; i < m_window.searchTypeList->count() && i < 4; ++i)
        m_window.searchTypeList->item(i)->setCheckState(types[i] ? Qt::Checked : Qt::Unchecked);
    m_window.fuzzyBox->setChecked(options.fuzzy);
    // The loaded lists were found with this option, whatever the box says later.
    m_window.m_listsFuzzy = options.fuzzy;
    m_window.hiddenBox->setChecked(options.hidden);
    m_window.protectSystemFoldersBox->setChecked(options.protectSystemDirs);
}

void MainSessionWindow::showResults()
{
    m_window.showResults();
}

MainWindowSession::MainWindowSession(MainWindow &window, const MainWindowServices &services)
    : face(window)
    , commands(face, services.messages, services.dialogs, services.launcher)
{
}

// ---- MainWindow
// -----------------------------------------------------------------------------------

SessionCommands &MainWindow::sessionCommands()
{
    return m_session->commands;
}

void MainWindow::wireSessionCommands()
{
    m_session = std::make_unique<MainWindowSession>(*this, m_services);
    SessionCommands &commands = m_session->commands;
    // The items are off while an operation runs; a command never starts
    // inside one all the same.
    connectCommand(loadSessionItem, [this, &commands] {
        if (!isBusy())
            commands.loadSession();
    });
    connectCommand(saveSessionItem, [this, &commands] {
        if (!isBusy())
            commands.saveSession();
    });
    connectCommand(saveSessionAsItem, [this, &commands] {
        if (!isBusy())
            commands.saveSessionAs();
    });
    connectCommand(exportItem, [this, &commands] {
        if (!isBusy() && !visibleList().rows.empty())
            commands.exportList();
    });
}

void MainWindow::lockResultMenus()
{
    for (QMenu *menu : {sessionMenu, resultFilesMenu}) {
        menu->setEnabled(false);
        for (QAction *item : menu->actions())
            item->setEnabled(false);
    }
    m_results.updateCount(-1);
    refreshTabCaptions();
}

void MainWindow::loadSessionArgument(int argc, const char *const *argv)
{
    const std::optional<std::string> file = SessionFileArgument(argc, argv);
    if (file && !isBusy())
        runCommand([this, &file] { m_session->commands.loadSessionFile(*file); });
}

} // namespace tessary::window
