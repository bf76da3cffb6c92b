// SPDX-License-Identifier: MIT
// "Undo last file operation": the one record of what the last trash or move
// of the window left to undo, the item that offers it, and the undo itself.
#include "fileactions/undo_operation.h"
#include "results/mark_status.h"
#include "results/result_list_model.h"
#include "window/main_window.h"

#include <QAction>

namespace tessary::window {

void MainWindow::setUndoRecord(fileactions::UndoRecord record)
{
    *m_undo = std::move(record);
    updateUndoItem();
}

void MainWindow::updateUndoItem()
{
    undoItem->setEnabled(!isBusy() && m_undo->canUndo());
    undoItem->setToolTip(QString::fromStdString(m_undo->tooltip()));
}

void MainWindow::undoLastFileOperation()
{
    if (!m_undo->canUndo())
        return;
    std::optional<Operation> op = beginOperation(OperationKind::BulkFileOperation);
    if (!op)
        return;
    const int list = currentList;
    fileactions::BulkContext context{
        op->host(),
        *m_fileOps,
        m_results,
        list,
        [this] { clearPreview(); },
        [this, list](bool shown) { setListFilling(list, !shown); },
        [this](int changed) { rowsChanged(changed); },
        m_listsFuzzy,
    };
    fileactions::UndoReport report;
    try {
        report = fileactions::UndoLastOperation(context, *m_undo);
    } catch (...) {
        op.reset();
        report.listsChanged.fill(true);
        showListsAfterUndo(report.listsChanged);
        throw;
    }
    op.reset();
    showListsAfterUndo(report.listsChanged);
}

// The rows that came back are counted, sorted and filtered with their lists.
void MainWindow::showListsAfterUndo(const std::array<bool, results::kListCount> &changed)
{
    for (int i = 0; i < results::kListCount; ++i) {
        if (!changed[static_cast<std::size_t>(i)])
            continue;
        m_results.updateCount(i);
        resultModels[static_cast<std::size_t>(i)]->reloadRows();
    }
    refreshTabCaptions();
    updateResultMenuStates();
    updateHiddenRowsLine();
    markStatus->showMarkStatus(true, true);
}

} // namespace tessary::window
