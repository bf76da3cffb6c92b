// SPDX-License-Identifier: MIT
// The commands of the "&Result Files" menu that act on the selected file of
// the visible list, and the version column of all its rows.
#include "fileactions/single_file_actions.h"
#include "fileactions/undo_operation.h"
#include "results/result_list_model.h"
#include "shell/message_service.h"
#include "window/main_window.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>

#include <exception>

namespace tessary::window {

void MainWindow::runCommand(const std::function<void()> &command)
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

void MainWindow::connectCommand(QAction *item, std::function<void()> command)
{
    connect(item, &QAction::triggered, this,
            [this, command = std::move(command)] { runCommand(command); });
}

void MainWindow::wireFileActions()
{
    connectCommand(openFileItem, [this] { openFile(); });
    connectCommand(openEditorItem, [this] { openInEditor(); });
    connectCommand(openFolderItem, [this] { openFolder(); });
    connectCommand(propertiesItem, [this] { showFileProperties(); });
    connectCommand(renameItem, [this] { renameSelectedFile(); });
    connectCommand(showVersionsItem, [this] { showFileVersions(); });
}

// The list row of the current row of the visible list when it is also
// selected; -1 otherwise. A view gives itself a current row on focus, which
// the user has not chosen. With a filter on, a view row is not the list row
// of that number: the model translates.
int MainWindow::selectedRowOfVisibleList() const
{
    const auto list = static_cast<std::size_t>(currentList);
    const QTableView *view = resultViews[list];
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !view->selectionModel()->isRowSelected(current.row(), {}))
        return -1;
    const std::size_t row = resultModels[list]->listRow(current.row());
    return row == results::ResultListModel::npos ? -1 : static_cast<int>(row);
}

void MainWindow::runFileAction(const std::function<void(fileactions::FileActionContext &)> &action)
{
    if (isBusy())
        return;
    const auto list = static_cast<std::size_t>(currentList);
    fileactions::FileActionContext context{
        this,
        m_services.messages,
        m_services.launcher,
        m_results,
        m_results.lists[list],
        selectedRowOfVisibleList(),
        m_settings.defaultEditor.toStdString(),
    };
    action(context);
}

void MainWindow::openFile()
{
    runFileAction(fileactions::OpenFile);
}

void MainWindow::openInEditor()
{
    runFileAction(fileactions::OpenEditor);
}

void MainWindow::openFolder()
{
    runFileAction(fileactions::OpenFolder);
}

void MainWindow::showFileProperties()
{
    runFileAction(fileactions::ShowFileProperties);
}

// A rename changes the rows of that file in every list.
void MainWindow::renameSelectedFile()
{
    runFileAction([this](fileactions::FileActionContext &context) {
        if (fileactions::RenameSelectedFile(context))
            setUndoRecord(fileactions::NotUndoable(fileactions::Irreversible::Rename));
    });
    for (results::ResultListModel *model : resultModels)
        model->refreshCells();
}

void MainWindow::showFileVersions()
{
    const auto list = static_cast<std::size_t>(currentList);
    std::optional<Operation> op = beginOperation(OperationKind::FileVersions);
    if (!op)
        return;
    QTableView *view = resultViews[list];
    fileactions::ShowFileVersions(op->host(), m_results.lists[list],
                                  [view](bool enabled) { view->setUpdatesEnabled(enabled); });
    resultModels[list]->refreshCells();
}

void MainWindow::openRow(int list)
{
    if (list == currentList && !isBusy())
        openFile();
}

} // namespace tessary::window
