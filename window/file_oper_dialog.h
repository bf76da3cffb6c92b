#pragma once

#include "engine/search_host.h"
#include "fileactions/bulk_file_ops.h"
#include "results/result_lists.h"
#include "window/operation.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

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
struct FileOperUse
{
    results::ResultLists &lists;
    int mIntCurFrame = 0;
    bool fuzzy = false; // the lists were found with Simple Fuzzy Match
    // Runs body as an operation of the window of that kind (inputs and menus
    // off, progress shown, Cancel and Esc live when the kind is cancellable)
    // and hands it that operation's host. A use runs the files as a
    // BulkFileOperation, then drops the vanished rows as RemoveVanishedRows.
    using Body = std::function<void(engine::SearchHost &)>;
    std::function<void(OperationKind kind, const Body &body)> runOperation;
    std::function<void()> ClrPreview;          // releases the previewed file
    std::function<void(bool)> setListVisible;  // hides (false) and shows the visible list
    std::function<void(int list)> rowsChanged; // rows of that list were removed or changed
};

// What one use did.
struct FileOperOutcome
{
    bool ran = false; // "&Yes" started the operation
    std::array<bool, results::kListCount> listsChanged{};
};

// The confirmation dialog of the bulk delete, move and copy. It is hidden
// after use, not destroyed, so DestPath, the check boxes and the option
// buttons keep their values from one use to the next; the close box acts
// like "&No" and also resets them to the defaults. "&Yes" checks the
// destination, asks about groups that would lose every copy, hides the
// dialog and runs the operation through the file-operation service.
class frmFileOper final : public QDialog
{
    Q_OBJECT
public:
    frmFileOper(shell::MessageService &messages, fileops::FileOperations &service,
                shell::ShellDialogs &dialogs, shell::DesktopLauncher &launcher,
                QWidget *parent = nullptr);

    // Set up the dialog for delete (0), move (1) or copy (2), show it
    // modally, and return when it is hidden (after the operation, if any).
    FileOperOutcome DelFiles(const FileOperUse &use);
    FileOperOutcome MoveFiles(const FileOperUse &use);
    FileOperOutcome CopyFiles(const FileOperUse &use);

    // The captions, texts and controls of the mode, the marked files of the
    // visible list of use, and DestPath in the destination box.
    void PrepareDialog(int mode, const FileOperUse &use);

    int OperType = fileactions::kOperDelete;
    QString DestPath; // the destination last accepted; empty at start

    QLabel *imgWarning;
    QLabel *lblMsg;
    QLabel *lblNotes;
    QGroupBox *fraDest;
    QLineEdit *txtDestination;
    QPushButton *cmdBrowse;
    QCheckBox *chkYesToAll;
    QCheckBox *chkDirStruct;
    QCheckBox *chkOpenDestDir;
    QCheckBox *chkRemoveEmptyDir;
    QGroupBox *fraDel;
    QRadioButton *optRecycleBin;
    QRadioButton *optDelPermanently;
    QPushButton *OKButton;
    QPushButton *CancelButton;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    FileOperOutcome use(int mode, const FileOperUse &target);
    void OKButton_Click();
    void cmdBrowse_Click();
    [[nodiscard]] bool destinationAccepted();
    [[nodiscard]] bool lastCopiesAccepted();
    [[nodiscard]] fileactions::BulkChoice choice() const;
    void resetToDefaults();
    void centreOnScreen();

    shell::MessageService &m_messages;
    fileops::FileOperations &m_service;
    shell::ShellDialogs &m_dialogs;
    shell::DesktopLauncher &m_launcher;
    const FileOperUse *m_use = nullptr;
    bool m_accepted = false;
};

// Asks a Yes/No question whose default answer is No (Enter and Esc give No).
// Returns MsgYes or MsgNo.
int AskDefaultNo(shell::MessageService &messages, const shell::MessageRequest &request);

} // namespace tessary::window
