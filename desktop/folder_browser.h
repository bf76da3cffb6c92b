// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace tessary::desktop {

class ShellDialogs;

// Shows the modal folder picker of dialogs owned by owner, opened on initialFolder when
// that is not empty. Returns the chosen folder without a trailing "/" ("/"
// itself keeps it), or "" when the user cancelled.
QString BrowseForFolder(ShellDialogs &dialogs, QWidget *owner, const QString &title,
                        const QString &initialFolder);

} // namespace tessary::desktop
