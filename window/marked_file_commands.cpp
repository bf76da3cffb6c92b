// The commands of the "&Result Files" menu that delete, move and copy the
// marked files of the visible list, and the lists shown anew afterwards.
#include "fileops/file_operation.h"
#include "results/mark_status.h"
#include "results/result_list_model.h"
#include "window/bulk_commands.h"
#include "window/file_oper_dialog.h"
#include "window/main_window.h"

#include <QAction>

namespace tessary::window {

void frmMain::wireMarkedFileCommands()
{
    m_fileOps = std::make_unique<fileops::LocalFileOperations>();
    connectCommand(mnuDelete, [this] { mnuDelete_Click(); });
    connectCommand(mnuMove, [this] { mnuMove_Click(); });
    connectCommand(mnuCopy, [this] { mnuCopy_Click(); });
}

void frmMain::mnuDelete_Click()
{
    runMarkedFileCommand(DelFile);
}

void frmMain::mnuMove_Click()
{
    runMarkedFileCommand(MoveFile);
}

void frmMain::mnuCopy_Click()
{
    runMarkedFileCommand(CopyFile);
}

void frmMain::runMarkedFileCommand(MarkedFileCommand command)
{
    if (isBusy())
        return;
    // Built at its first use and kept: its values survive from one use to the next.
    if (m_fileOper == nullptr)
        m_fileOper = new frmFileOper(m_services.messages, *m_fileOps, m_services.dialogs,
                                     m_services.launcher, this);
    // The list of the command, also when another tab is shown meanwhile.
    const int list = mIntCurFrame;
    const FileOperUse use{
        m_results,
        list,
        m_listsFuzzy,
        [this](OperationKind kind, const FileOperUse::Body &body) {
            std::optional<Operation> op = beginOperation(kind);
            if (op)
                body(op->host());
        },
        [this] { clearPreview(); },
        [this, list](bool shown) { setListFilling(list, !shown); },
        [this](int changed) { rowsChanged(changed); },
    };
    FileOperOutcome outcome;
    try {
        outcome = command(*m_fileOper, m_services.messages, use);
    } catch (...) {
        // What changed before the failure is not known: every list is counted anew.
        outcome.listsChanged.fill(true);
        showListsAfterMarkedFileCommand(list, outcome);
        throw;
    }
    showListsAfterMarkedFileCommand(list, outcome);
}

// The list of the command is counted anew whatever happened (also after "&No"
// or the request for marks); so is every other list whose rows followed the
// files deleted or moved.
void frmMain::showListsAfterMarkedFileCommand(int list, const FileOperOutcome &outcome)
{
    for (int i = 0; i < results::kListCount; ++i) {
        if (i != list && !outcome.listsChanged[static_cast<std::size_t>(i)])
            continue;
        m_results.UpdateCount(i);
        resultModels[static_cast<std::size_t>(i)]->reloadAfterSort();
    }
    refreshTabCaptions();
    updateResultMenuStates();
    if (outcome.ran)
        markStatus->ShowMarkStatus(true, true);
}

} // namespace tessary::window
