// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>

class QWidget;

namespace tessary::desktop {

class ShellDialogs;

// Shows the open dialog of dialogs (openMode true: the file must exist) or the save
// dialog (openMode false: asks before an existing file is replaced, and adds
// defaultExtension to a typed name without one). filter holds pairs of a
// display name and a pattern ("*.csv", "*.a;*.b", "*.*" for every file), each
// item followed by one NUL and the whole ended by one more NUL; the first pair
// is preselected. initialFolder may be empty or name a file (its folder is
// used). Returns the chosen full file name, or "" when cancelled.
QString ShowFileDialog(ShellDialogs &dialogs, const QString &filter, QWidget *owner, bool openMode,
                       const QString &title, const QString &initialFileName,
                       const QString &defaultExtension, const QString &initialFolder);

// Where a picker opens: lastUsed (a folder, or a file in it) when there is
// one, else the user's home folder ("/" appended), never the folder the
// program was started in.
QString StartFolder(const QString &lastUsed);

// Returns the part of text before the first separator and leaves in text what
// follows it; when the separator does not occur, returns "" and leaves text
// as it is.
QString NextToken(QString &text, QChar separator);

// The filter pairs in the form of a Qt file dialog:
// "Comma Separated Values (*.csv);;All Files (*)".
QString QtNameFilters(const QString &filter);

// What the shell makes of a name the dialog returned: a name that exists is
// kept as it is; otherwise leading and trailing spaces are removed and, in save
// mode, the default extension is added when the file name has none.
QString FinishChosenName(const QString &chosen, bool openMode, const QString &defaultExtension);

} // namespace tessary::desktop
