// SPDX-License-Identifier: MIT
// The commands of the "&Result Files" menu that delete, move, copy and link the
// marked files of the visible list, and the lists shown anew afterwards.
#include "fileactions/undo_operation.h"
#include "fileops/file_operation.h"
#include "results/mark_status.h"
#include "results/result_list_model.h"
#include "window/bulk_commands.h"
#include "window/file_operation_dialog.h"
#include "window/main_window.h"

#include <QAction>

namespace tessary::window {

void MainWindow::wireMarkedFileCommands()
{
    m_fileOps = std::make_unique<fileops::LocalFileOperations>();
    connectCommand(deleteItem, [this] { deleteMarkedFiles(); });
    connectCommand(moveItem, [this] { moveMarkedFiles(); });
    connectCommand(copyItem, [this] { copyMarkedFiles(); });
    connectCommand(linkItem, [this] { linkMarkedFiles(); });
    connectCommand(undoItem, [this] { undoLastFileOperation(); });
}

void MainWindow::deleteMarkedFiles()
{
    runMarkedFileCommand(DeleteMarkedFiles);
}

void MainWindow::moveMarkedFiles()
{
    runMarkedFileCommand(MoveMarkedFiles);
}

void MainWindow::copyMarkedFiles()
{
    runMarkedFileCommand(CopyMarkedFiles);
}

void MainWindow::linkMarkedFiles()
{
    runMarkedFileCommand(LinkMarkedFiles);
}

void MainWindow::runMarkedFileCommand(MarkedFileCommand command)
{
    if (isBusy())
        return;
    // Built at its first use and kept: its values survive from one use to the next.
    if (m_fileOperationDialog == nullptr)
        m_fileOperationDialog = new FileOperationDialog(
            m_services.messages, *m_fileOps, m_services.dialogs, m_services.launcher, this);
    // The list of the command, also when another tab is shown meanwhile.
    const int list = currentList;
    const FileOperationUse use{
        m_results,
        list,
        m_listsFuzzy,
        [this](OperationKind kind, const FileOperationUse::Body &body) {
            std::optional<Operation> op = beginOperation(kind);
            if (op)
                body(op->host());
        },
        [this] { clearPreview(); },
        [this, list](bool shown) { setListFilling(list, !shown); },
        [this](int changed) { rowsChanged(changed); },
    };
    FileOperationOutcome outcome;
    try {
        outcome = command(*m_fileOperationDialog, m_services.messages, use);
    } catch (...) {
        // What changed before the failure is not known: every list is counted
        // anew, and no undo is offered.
        outcome.listsChanged.fill(true);
        setUndoRecord({});
        showListsAfterMarkedFileCommand(list, outcome);
        throw;
    }
    if (outcome.undo)
        setUndoRecord(std::move(*outcome.undo));
    showListsAfterMarkedFileCommand(list, outcome);
    if (!outcome.statusText.isEmpty())
        setStatusText(outcome.statusText);
}

// The list of the command is counted anew whatever happened (also after "&No"
// or the request for marks); so is every other list whose rows followed the
// files deleted or moved.
void MainWindow::showListsAfterMarkedFileCommand(int list, const FileOperationOutcome &outcome)
{
    for (int i = 0; i < results::kListCount; ++i) {
        if (i != list && !outcome.listsChanged[static_cast<std::size_t>(i)])
            continue;
        m_results.updateCount(i);
        resultModels[static_cast<std::size_t>(i)]->reloadAfterSort();
    }
    refreshTabCaptions();
    updateResultMenuStates();
    updateHiddenRowsLine();
    if (outcome.ran)
        markStatus->showMarkStatus(true, true);
}

} // namespace tessary::window
