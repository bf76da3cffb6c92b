// SPDX-License-Identifier: MIT
#include "window/single_file_commands.h"

#include "batch/undo_operation.h"
#include "results/result_list_model.h"
#include "window/main_window_controls.h"
#include "window/result_area.h"
#include "window/single_file_actions.h"
#include "window/window_state.h"

#include <QTableView>

namespace tessary::window {

// Connects the result file commands to the window: run builds a fresh context for each single-file
// command, and does nothing while the window is busy. The constructor stores references, also
// inside the copied Services, so all these objects must outlive this one, and a changed
// defaultEditor takes effect at the next command.
SingleFileCommands::SingleFileCommands(WindowState &window, MainWindowControls &controls,
                                       const ResultArea &area, const Services &services)
    : m_window(window)
    , m_controls(controls)
    , m_area(area)
    , m_services(services)
{
}

void SingleFileCommands::run(const std::function<void(window::FileActionContext &)> &action)
{
    if (m_window.isBusy())
        return;
    window::FileActionContext context{
        m_window.dialogOwner(),
        m_services.messages,
        m_services.launcher,
        m_window.resultLists(),
        m_window.visibleList(),
        m_area.selectedRowOfVisibleList(),
        m_services.defaultEditor.toStdString(),
    };
    action(context);
}

void SingleFileCommands::openFile()
{
    run(window::OpenFile);
}

void SingleFileCommands::openInEditor()
{
    run(window::OpenEditor);
}

void SingleFileCommands::openFolder()
{
    run(window::OpenFolder);
}

void SingleFileCommands::showFileProperties()
{
    run(window::ShowFileProperties);
}

void SingleFileCommands::renameSelectedFile()
{
    // The undo record is replaced only after a real rename; a cancelled or refused one leaves the
    // earlier record in place.
    run([this](window::FileActionContext &context) {
        if (window::RenameSelectedFile(context))
            m_window.setUndoRecord(batch::NotUndoable(batch::Irreversible::Rename));
    });
    // All models are refreshed, not just the visible one, since the same file can have rows in
    // several lists.
    for (results::ResultListModel *model : m_controls.resultModels)
        model->refreshCells();
}

void SingleFileCommands::showFileVersions()
{
    const int list = m_window.visibleListIndex();
    // The operation stays open until this method returns, which includes the refresh at the end.
    // An empty result means that it could not begin, and no row is touched.
    std::optional<Operation> op = m_window.beginOperation(OperationKind::FileVersions);
    if (!op)
        return;
    QTableView *view = m_controls.resultViews[static_cast<std::size_t>(list)];
    window::ShowFileVersions(op->host(), m_window.visibleList(),
                             [view](bool enabled) { view->setUpdatesEnabled(enabled); });
    m_controls.resultModels[static_cast<std::size_t>(list)]->refreshCells();
}

} // namespace tessary::window
