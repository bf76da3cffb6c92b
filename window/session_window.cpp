// SPDX-License-Identifier: MIT
// The search sessions and the export in the main window: the window's face
// for the session commands.
#include "window/session_window.h"

#include "window/main_window_controls.h"
#include "window/main_window_services.h"
#include "window/path_list_panel.h"
#include "window/progress_display.h"
#include "window/result_area.h"
#include "window/search_command.h"
#include "window/window_state.h"

#include <QCheckBox>
#include <QListWidget>

#include <stdexcept>

namespace tessary::window {

MainSessionWindow::MainSessionWindow(WindowState &window, MainWindowControls &controls,
                                     const ResultArea &area, ProgressDisplay &progress)
    : m_window(window)
    , m_controls(controls)
    , m_area(area)
    , m_progress(progress)
{
}

QWidget *MainSessionWindow::dialogOwner()
{
    return m_window.dialogOwner();
}

fileactions::SessionContent MainSessionWindow::searchParameters() const
{
    fileactions::SessionContent content;
    content.options = SearchOptionsShown(m_controls);
    content.pathList = m_controls.pathFrame->entries();
    return content;
}

results::ResultLists &MainSessionWindow::resultLists()
{
    return m_window.resultLists();
}

const results::ResultList &MainSessionWindow::visibleList() const
{
    return m_area.visibleList();
}

results::VisibleColumns MainSessionWindow::visibleColumns() const
{
    return m_area.visibleColumns();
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
    m_window.setStatusText(QString::fromStdString(m_progress.state.statusText));
}

void MainSessionWindow::applySearchParameters(const fileactions::SessionContent &content)
{
    m_controls.pathFrame->setEntries(content.pathList);
    const engine::SearchOptions &options = content.options;
    const bool types[] = {options.zeroSize, options.duplicates, options.sameName, options.portions};
    for (int i = 0; i < m_controls.searchTypeList->count() && i < 4; ++i)
        m_controls.searchTypeList->item(i)->setCheckState(types[i] ? Qt::Checked : Qt::Unchecked);
    m_controls.fuzzyBox->setChecked(options.fuzzy);
    // The loaded lists were found with this option, whatever the box says later.
    m_window.setListsFuzzy(options.fuzzy);
    m_controls.hiddenBox->setChecked(options.hidden);
    m_controls.protectSystemFoldersBox->setChecked(options.protectSystemDirs);
}

void MainSessionWindow::showResults()
{
    m_window.showResults();
}

MainWindowSession::MainWindowSession(const MainSessionWindow &window,
                                     const MainWindowServices &services)
    : face(window)
    , commands(face, services.messages, services.dialogs, services.launcher)
{
}

} // namespace tessary::window
