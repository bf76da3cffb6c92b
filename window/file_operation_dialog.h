// SPDX-License-Identifier: MIT
#pragma once

#include "batch/bulk_file_ops.h"
#include "results/result_lists.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessary::desktop {
class MessageService;
struct MessageRequest;
class ShellDialogs;
} // namespace tessary::desktop

namespace tessary::window {

// The marked files the dialog shows and asks about: those of one list.
struct FileOperationTarget
{
    results::ResultLists &lists;
    int currentList = 0;
    bool fuzzy = false; // the lists were found with Simple Fuzzy Match

    [[nodiscard]] results::ResultList &list() const
    {
        return lists.lists[static_cast<std::size_t>(currentList)];
    }
};

// What "&Yes" chose: the operation with its options, and whether the
// destination opens after a move or copy.
struct FileOperationChoice
{
    batch::BulkChoice bulk;
    bool openDestination = false;
};

// The confirmation dialog of the bulk delete, move, copy and link. It is hidden
// after use, not destroyed, so destinationFolder, the check boxes and the option
// buttons keep their values from one use to the next; the close box acts
// like "&No" and also resets them to the defaults. "&Yes" checks the
// destination, asks about groups that would lose every copy and hides the
// dialog; the dialog only asks, its caller runs what was chosen.
class FileOperationDialog final : public QDialog
{
    Q_OBJECT
public:
    FileOperationDialog(desktop::MessageService &messages, desktop::ShellDialogs &dialogs,
                        QWidget *parent = nullptr);

    // Sets up the dialog for delete (0), move (1), copy (2) or link (3) of the
    // marked files of target, shows it modally and returns, once it is
    // hidden, what "&Yes" chose; nothing after "&No" or the close box.
    std::optional<FileOperationChoice> ask(int mode, const FileOperationTarget &target);

    // The captions, texts and controls of the mode, the marked files of
    // target, and destinationFolder in the destination box.
    void prepare(int mode, const FileOperationTarget &target);

    int operation = batch::kBulkDelete;
    QString destinationFolder; // the destination last accepted; empty at start

    QLabel *warningPicture;
    QLabel *messageLabel;
    // The marked files, one path a line, elided in the middle; the full
    // paths are its accessible description.
    QLabel *pathsLabel;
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
    void acceptChoices();
    // The warning and the note of a delete follow the chosen way: only a
    // permanent delete warns; a move to the trash says that an undo brings
    // the files back. A link says that it is final.
    void showDeleteWarning();
    void browse();
    [[nodiscard]] bool destinationAccepted();
    [[nodiscard]] bool lastCopiesAccepted();
    [[nodiscard]] batch::BulkChoice choice() const;
    void resetToDefaults();
    void centreOnScreen();

    desktop::MessageService &m_messages;
    desktop::ShellDialogs &m_dialogs;
    const FileOperationTarget *m_target = nullptr;
    bool m_accepted = false;
    QString m_message; // the question and the amount, below the warning
    // "... with directory structure" as the last move and the last copy left it:
    // a move's choice is not carried into a copy, nor the other way round.
    // Where "&Browse..." starts when no folder is typed; the close box keeps it.
    QString m_lastDestination;
    bool m_keepStructureOnMove = false;
    bool m_keepStructureOnCopy = false;
};

// Asks a Yes/No question whose default answer is No (Enter and Esc give No).
// Returns MsgYes or MsgNo.
int AskDefaultNo(desktop::MessageService &messages, const desktop::MessageRequest &request);

} // namespace tessary::window
