// The commands of the "&Result Files" menu that act on the selected file of
// the visible list, and the version column of all its rows.
#include "fileactions/single_file_actions.h"
#include "results/result_list_model.h"
#include "setup/main_window.h"
#include "shell/message_service.h"

#include <QAction>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>

#include <exception>

namespace tessary::setup {

// Runs a menu command and turns an exception into a message box, because an exception must not
// escape from a slot into Qt's event loop. A command that succeeds returns from inside the try
// block, so the box appears only after a failure.
void frmMain::runCommand(const std::function<void()> &command)
{
    QString failure;
    try {
        command();
        return;
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("Unexpected error.");
    }
    m_services.messages.show({failure, QString(), shell::MsgIcon::Critical, shell::MsgButtons::OK});
}

void frmMain::connectCommand(QAction *item, std::function<void()> command)
{
    // With `this` as the context object, the connection ends when the window is destroyed, so the
    // captured pointer is not used afterwards.
    connect(item, &QAction::triggered, this,
            [this, command = std::move(command)] { runCommand(command); });
}

// Must run once: a second call would connect each item again, and one click would then run its
// command twice.
void frmMain::wireFileActions()
{
    connectCommand(mnuOpen, [this] { OpenFile(); });
    connectCommand(mnuOpenEditor, [this] { OpenEditor(); });
    connectCommand(mnuOpenFolder, [this] { OpenFolder(); });
    connectCommand(mnuPropPage, [this] { ShowFileProperties(); });
    connectCommand(mnuRen, [this] { RenFile(); });
    connectCommand(mnuShowVer, [this] { mnuShowVer_Click(); });
}

// The current row of the visible list when it is also selected; -1 otherwise.
// A view gives itself a current row on focus, which the user has not chosen.
int frmMain::selectedRowOfVisibleList() const
{
    const QTableView *view = lstResult[static_cast<std::size_t>(mIntCurFrame)];
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !view->selectionModel()->isRowSelected(current.row(), {}))
        return -1;
    return current.row();
}

void frmMain::yieldDuringFileAction()
{
    // The label and bar are updated first, so that the events processed next can paint them.
    syncProgress();
    QCoreApplication::processEvents();
}

void frmMain::runFileAction(void (*action)(fileactions::FileActionContext &))
{
    // The index is read once, before the action starts. The rows, the selected row and the view in
    // the context thus belong to the same list, even if the visible list changes while the action
    // lets events run.
    const auto list = static_cast<std::size_t>(mIntCurFrame);
    QTableView *view = lstResult[list];
    fileactions::FileActionContext context{
        this,
        m_services.messages,
        m_results.lstResult[list],
        selectedRowOfVisibleList(),
        m_settings.DefaultEditor.toStdString(),
        progressState,
        [this] { yieldDuringFileAction(); },
        [view](bool enabled) { view->setUpdatesEnabled(enabled); },
        &bCancelSrch,
    };
    action(context);
}

void frmMain::OpenFile()
{
    runFileAction(fileactions::OpenFile);
}

void frmMain::OpenEditor()
{
    runFileAction(fileactions::OpenEditor);
}

void frmMain::OpenFolder()
{
    runFileAction(fileactions::OpenFolder);
}

void frmMain::ShowFileProperties()
{
    runFileAction(fileactions::ShowFileProperties);
}

void frmMain::RenFile()
{
    // A lambda without captures converts to the plain function pointer that runFileAction() takes.
    runFileAction([](fileactions::FileActionContext &context) { fileactions::RenFile(context); });
    resultModels[static_cast<std::size_t>(mIntCurFrame)]->refreshCells();
}

void frmMain::mnuShowVer_Click()
{
    const auto list = static_cast<std::size_t>(mIntCurFrame);
    // The reset also wipes the status text, so it is filled again from the label. With
    // m_lastMsgBar set to the same text, syncProgress() leaves the label alone until the action
    // writes a new status.
    progressState = engine::ProgressState{};
    progressState.msgBar = msgBar->text().toStdString();
    m_lastMsgBar = msgBar->text();
    runFileAction(fileactions::ShowFileVersions);
    tmrProgress->stop();
    syncProgress();
    resultModels[list]->refreshCells();
}

void frmMain::lstResult_DblClick(int list)
{
    // OpenFile() works on the visible list, so a double click reported for another list is
    // ignored.
    if (list == mIntCurFrame)
        OpenFile();
}

} // namespace tessary::setup
