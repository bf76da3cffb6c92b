// SPDX-License-Identifier: MIT
#include "shell/folder_browser.h"

#include "shell/shell_dialogs.h"

namespace tessary::shell {

QString BrowseForFolder(ShellDialogs &dialogs, QWidget *owner, const QString &title,
                        const QString &initialFolder)
{
    QString folder = dialogs.chooseFolder({owner, title, initialFolder});
    // Stopping at one character keeps "/" whole: "/home/" becomes "/home", "//" becomes "/", and
    // an empty result stays empty.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace tessary::shell
