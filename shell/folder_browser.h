#pragma once

#include <QString>

class QWidget;

namespace tessary::shell {

// Shows the modal folder picker owned by owner, opened on initialFolder when
// that is not empty. Returns the chosen folder without a trailing "/" ("/"
// itself keeps it), or "" when the user cancelled.
QString BrowseForFolder(QWidget *owner, const QString &title, const QString &initialFolder);

} // namespace tessary::shell
