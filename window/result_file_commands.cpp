// The commands of the "&Result Files" menu that act on the selected file of
// the visible list, and the version column of all its rows.
#include "fileactions/single_file_actions.h"
#include "results/result_list_model.h"
#include "window/main_window.h"
#include "shell/message_service.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>

#include <exception>

namespace tessary::window {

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
    connect(item, &QAction::triggered, this,
            [this, command = std::move(command)] { runCommand(command); });
}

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

void frmMain::runFileAction(void (*action)(fileactions::FileActionContext &))
{
    if (isBusy())
        return;
    const auto list = static_cast<std::size_t>(mIntCurFrame);
    fileactions::FileActionContext context{
        this,
        m_services.messages,
        m_services.launcher,
        m_results,
        m_results.lstResult[list],
        selectedRowOfVisibleList(),
        m_settings.DefaultEditor.toStdString(),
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

// A rename changes the rows of that file in every list.
void frmMain::RenFile()
{
    runFileAction([](fileactions::FileActionContext &context) { fileactions::RenFile(context); });
    for (results::ResultListModel *model : resultModels)
        model->refreshCells();
}

void frmMain::mnuShowVer_Click()
{
    const auto list = static_cast<std::size_t>(mIntCurFrame);
    std::optional<Operation> op = beginOperation(OperationKind::FileVersions);
    if (!op)
        return;
    QTableView *view = lstResult[list];
    fileactions::ShowFileVersions(op->host(), m_results.lstResult[list],
                                  [view](bool enabled) { view->setUpdatesEnabled(enabled); });
    resultModels[list]->refreshCells();
}

void frmMain::lstResult_DblClick(int list)
{
    if (list == mIntCurFrame && !isBusy())
        OpenFile();
}

} // namespace tessary::window
