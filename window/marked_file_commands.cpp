// SPDX-License-Identifier: MIT
#include "window/marked_file_commands.h"

#include "batch/undo_operation.h"
#include "desktop/translated_text.h"
#include "fileops/file_operation.h"
#include "results/mark_status.h"
#include "window/main_window_controls.h"
#include "window/menu_item_descriptions.h"
#include "window/window_state.h"

#include <QAction>

namespace tessary::window {

MarkedFileCommands::MarkedFileCommands(WindowState &window, MainWindowControls &controls,
                                       const Services &services)
    : m_window(window)
    , m_controls(controls)
    , m_services(services)
    , m_fileOps(std::make_unique<fileops::LocalFileOperations>())
    , m_undo(std::make_unique<batch::UndoRecord>())
{
    // Its tooltip says what an undo does or why there is none; a screen
    // reader tells it too.
    DescribeByToolTip(m_controls.undoItem);
}

MarkedFileCommands::~MarkedFileCommands() = default;

void MarkedFileCommands::deleteMarkedFiles()
{
    run(batch::kBulkDelete);
}

void MarkedFileCommands::moveMarkedFiles()
{
    run(batch::kBulkMove);
}

void MarkedFileCommands::copyMarkedFiles()
{
    run(batch::kBulkCopy);
}

void MarkedFileCommands::linkMarkedFiles()
{
    run(batch::kBulkLink);
}

void MarkedFileCommands::run(int mode)
{
    if (m_window.isBusy())
        return;
    if (m_dialog == nullptr)
        m_dialog = new FileOperationDialog(m_services.messages, m_services.dialogs,
                                           m_window.dialogOwner());
    // The list of the command, also when another tab is shown meanwhile.
    const int list = m_window.visibleListIndex();
    const FileOperationTarget target{m_window.resultLists(), list, m_window.listsFuzzy()};
    FileOperationOutcome outcome;
    try {
        const std::optional<FileOperationChoice> choice
            = AskForFileOperation(mode, *m_dialog, m_services.messages, target);
        if (choice)
            outcome = RunFileOperation(useOn(target), *choice);
    } catch (...) {
        // What changed before the failure is not known: every list is counted
        // anew, and no undo is offered.
        outcome.listsChanged.fill(true);
        setUndoRecord({});
        showListsAfter(list, outcome);
        throw;
    }
    if (outcome.undo)
        setUndoRecord(std::move(*outcome.undo));
    showListsAfter(list, outcome);
    if (!outcome.statusText.isEmpty())
        m_window.setStatusText(outcome.statusText);
}

FileOperationUse MarkedFileCommands::useOn(const FileOperationTarget &target)
{
    const int list = target.currentList;
    return FileOperationUse{
        target,
        [this](OperationKind kind, const FileOperationUse::Body &body) {
            std::optional<Operation> op = m_window.beginOperation(kind);
            if (op)
                body(op->host());
        },
        [this] { m_window.clearPreview(); },
        [this, list](bool shown) { m_window.setListFilling(list, !shown); },
        [this](int changed) { m_window.rowsChanged(changed); },
        *m_fileOps,
        m_services.launcher,
        m_dialog,
    };
}

// The list of the command is counted anew whatever happened (also after "&No"
// or the request for marks); so is every other list whose rows followed the
// files deleted or moved.
void MarkedFileCommands::showListsAfter(int list, const FileOperationOutcome &outcome)
{
    std::array<bool, results::kListCount> lists = outcome.listsChanged;
    lists[static_cast<std::size_t>(list)] = true;
    m_window.showCountedLists(lists, true);
    if (outcome.ran)
        m_controls.markStatus->showMarkStatus(true, true);
}

void MarkedFileCommands::setUndoRecord(batch::UndoRecord record)
{
    *m_undo = std::move(record);
    updateUndoItem();
}

void MarkedFileCommands::updateUndoItem()
{
    m_controls.undoItem->setEnabled(!m_window.isBusy() && m_undo->canUndo());
    m_controls.undoItem->setToolTip(desktop::TranslatedText(m_undo->tooltipMessage()));
}

void MarkedFileCommands::undoLastFileOperation()
{
    if (!m_undo->canUndo())
        return;
    std::optional<Operation> op = m_window.beginOperation(OperationKind::BulkFileOperation);
    if (!op)
        return;
    const int list = m_window.visibleListIndex();
    batch::BulkContext context{
        op->host(),
        *m_fileOps,
        m_window.resultLists(),
        list,
        [this] { m_window.clearPreview(); },
        [this, list](bool shown) { m_window.setListFilling(list, !shown); },
        [this](int changed) { m_window.rowsChanged(changed); },
        m_window.listsFuzzy(),
    };
    batch::UndoReport report;
    try {
        report = batch::UndoLastOperation(context, *m_undo);
    } catch (...) {
        op.reset();
        report.listsChanged.fill(true);
        m_window.showCountedLists(report.listsChanged, false);
        m_controls.markStatus->showMarkStatus(true, true);
        throw;
    }
    op.reset();
    // The rows that came back are counted, sorted and filtered with their lists.
    m_window.showCountedLists(report.listsChanged, false);
    m_controls.markStatus->showMarkStatus(true, true);
}

} // namespace tessary::window
