// SPDX-License-Identifier: MIT
#include "desktop/shell_dialogs.h"

#include "desktop/message_service.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace tessary::desktop {

// Each call fills one modal Qt dialog from its arguments and hands back the answer as a plain
// value: a path, an empty string on cancel, or a bool. No state is kept between calls. In save
// mode the file dialog itself asks before it accepts an existing name, so chooseFile has no need
// of confirmReplace.
QString QtShellDialogs::chooseFolder(const FolderRequest &request)
{
    // A folder reached through a link is returned as the user picked it.
    return QFileDialog::getExistingDirectory(request.owner, request.title, request.initialFolder,
                                             QFileDialog::ShowDirsOnly
                                                 | QFileDialog::DontResolveSymlinks);
}

QString QtShellDialogs::chooseFile(const FileRequest &request)
{
    QFileDialog dialog(request.owner, request.title);
    dialog.setAcceptMode(request.openMode ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // AnyFile accepts a typed name that does not exist yet, which saving needs; ExistingFile
    // refuses one.
    dialog.setFileMode(request.openMode ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (request.openMode)
        dialog.setOption(QFileDialog::DontResolveSymlinks);
    else
        dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setNameFilter(request.nameFilters);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty string for an empty list, where indexing would be out of range.
    return dialog.selectedFiles().value(0);
}

bool QtShellDialogs::confirmReplace(QWidget *owner, const QString &fileName)
{
    const QString text
        = QCoreApplication::translate("tessary::desktop::QtShellDialogs",
                                      "%1 already exists.\nDo you want to replace it?")
              .arg(fileName);
    // No is the preselected button, and any answer but Yes counts as a refusal.
    return QMessageBox::warning(owner, BoxTitle({}), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace tessary::desktop
