// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace tessary::desktop {

struct FolderRequest
{
    QWidget *owner = nullptr;
    QString title;
    QString initialFolder; // empty: no preselection
};

struct FileRequest
{
    QWidget *owner = nullptr;
    bool openMode = true; // false: save mode
    QString title;
    QString nameFilters;   // Qt form: "Name (*.a *.b);;All Files (*)", the first preselected
    QString initialFolder; // empty: the platform's choice
    QString initialName;   // the preselected file name, may be empty
    QString defaultSuffix; // save mode: added to a typed name without an extension
};

// The modal folder and file pickers. The real one uses QFileDialog; the
// window is given one with its services, and tests give it a scripted one so
// that callers run without a modal dialog.
class ShellDialogs
{
public:
    virtual ~ShellDialogs() = default;
    // The chosen folder, or "" when cancelled.
    virtual QString chooseFolder(const FolderRequest &request) = 0;
    // The chosen file's full name, or "" when cancelled. Open mode: the file
    // exists. Save mode: the user has agreed to replace it when it exists.
    virtual QString chooseFile(const FileRequest &request) = 0;
    // Asks whether the existing file may be replaced (true: yes).
    virtual bool confirmReplace(QWidget *owner, const QString &fileName) = 0;
};

class QtShellDialogs final : public ShellDialogs
{
public:
    QString chooseFolder(const FolderRequest &request) override;
    QString chooseFile(const FileRequest &request) override;
    bool confirmReplace(QWidget *owner, const QString &fileName) override;
};

} // namespace tessary::desktop
