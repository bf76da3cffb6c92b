// SPDX-License-Identifier: MIT
#include "desktop/folder_browser.h"

#include "desktop/shell_dialogs.h"

namespace tessary::desktop {

// Asks dialogs for a folder and cuts its trailing slashes: "/data//" becomes "/data", while "/"
// and the empty result of a cancel pass unchanged.
QString BrowseForFolder(ShellDialogs &dialogs, QWidget *owner, const QString &title,
                        const QString &initialFolder)
{
    QString folder = dialogs.chooseFolder({owner, title, initialFolder});
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace tessary::desktop
