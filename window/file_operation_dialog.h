// SPDX-License-Identifier: MIT
#pragma once

#include "engine/search_host.h"
#include "fileactions/bulk_file_ops.h"
#include "fileactions/undo_operation.h"
#include "results/result_lists.h"
#include "window/operation.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessary::fileops {
class FileOperations;
} // namespace tessary::fileops
namespace tessary::shell {
class DesktopLauncher;
class MessageService;
struct MessageRequest;
class ShellDialogs;
} // namespace tessary::shell

namespace tessary::window {

// What one use of the dialog acts on; the window gives it at each use.
struct FileOperationUse
{
    results::ResultLists &lists;
    int currentList = 0;
    bool fuzzy = false; // the lists were found with Simple Fuzzy Match
    // Runs body as an operation of the window of that kind (inputs and menus
    // off, progress shown, Cancel and Esc live when the kind is cancellable)
    // and hands it that operation's host. A use runs the files as a
    // BulkFileOperation, then drops the vanished rows as RemoveVanishedRows.
    using Body = std::function<void(engine::SearchHost &)>;
    std::function<void(OperationKind kind, const Body &body)> runOperation;
    std::function<void()> clearPreview;        // releases the previewed file
    std::function<void(bool)> setListVisible;  // hides (false) and shows the visible list
    std::function<void(int list)> rowsChanged; // rows of that list were removed or changed
};

// What one use did.
struct FileOperationOutcome
{
    bool ran = false; // "&Yes" started the operation
    std::array<bool, results::kListCount> listsChanged{};
    // What the files acted on leave to undo; none when no file was acted on
    // (the dialog closed, or No to the confirmation).
    std::optional<fileactions::UndoRecord> undo;
    QString statusText; // for the status line after the command ("" for none)
};

// The confirmation dialog of the bulk delete, move, copy and link. It is hidden
// after use, not destroyed, so destinationFolder, the check boxes and the option
// buttons keep their values from one use to the next; the close box acts
// like "&No" and also resets them to the defaults. "&Yes" checks the
// destination, asks about groups that would lose every copy, hides the
// dialog and runs the operation through the file-operation service.
class FileOperationDialog final : public QDialog
{
    Q_OBJECT
public:
    FileOperationDialog(shell::MessageService &messages, fileops::FileOperations &service,
                        shell::ShellDialogs &dialogs, shell::DesktopLauncher &launcher,
                        QWidget *parent = nullptr);

    // Set up the dialog for delete (0), move (1), copy (2) or link (3), show it
    // modally, and return when it is hidden (after the operation, if any).
    FileOperationOutcome deleteFiles(const FileOperationUse &use);
    FileOperationOutcome moveFiles(const FileOperationUse &use);
    FileOperationOutcome copyFiles(const FileOperationUse &use);
    FileOperationOutcome linkFiles(const FileOperationUse &use);

    // The captions, texts and controls of the mode, the marked files of the
    // visible list of use, and destinationFolder in the destination box.
    void prepare(int mode, const FileOperationUse &use);

    int operation = fileactions::kBulkDelete;
    QString destinationFolder; // the destination last accepted; empty at start

    QLabel *warningPicture;
    QLabel *messageLabel;
    QLabel *notesLabel;
    QGroupBox *destinationGroup;
    QLineEdit *destinationEdit;
    QPushButton *browseButton;
    QCheckBox *yesToAllBox;
    QCheckBox *keepStructureBox;
    QCheckBox *openDestinationBox;
    QCheckBox *removeEmptyFoldersBox;
    QGroupBox *deleteGroup;
    QRadioButton *toTrashButton;
    QRadioButton *deletePermanentlyButton;
    QGroupBox *linkGroup;
    QRadioButton *reflinkButton;
    QRadioButton *hardLinkButton;
    QPushButton *okButton;
    QPushButton *cancelButton;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    FileOperationOutcome use(int mode, const FileOperationUse &target);
    void acceptChoices();
    void browse();
    [[nodiscard]] bool destinationAccepted();
    [[nodiscard]] bool lastCopiesAccepted();
    [[nodiscard]] fileactions::BulkChoice choice() const;
    void resetToDefaults();
    void centreOnScreen();

    shell::MessageService &m_messages;
    fileops::FileOperations &m_service;
    shell::ShellDialogs &m_dialogs;
    shell::DesktopLauncher &m_launcher;
    const FileOperationUse *m_use = nullptr;
    bool m_accepted = false;
};

// Asks a Yes/No question whose default answer is No (Enter and Esc give No).
// Returns MsgYes or MsgNo.
int AskDefaultNo(shell::MessageService &messages, const shell::MessageRequest &request);

} // namespace tessary::window
