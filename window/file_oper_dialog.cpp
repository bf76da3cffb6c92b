/*
 * Asks the user to confirm a delete, move or copy of the marked files of a result list, then runs
 * what was chosen. The three public entry points lead to use(), which fills the dialog for the
 * mode, runs it modally and, once accepted, passes two operations to the caller's runOperation:
 * the file work, then the removal of vanished rows. The Yes button checks the destination and the
 * last-copies question before it sets m_accepted, on which use() relies. The dialog object is
 * reusable: the destination and check boxes carry over between uses until the close box resets
 * them, though a delete resets its riskier choices.
 */
#include "window/file_oper_dialog.h"

#include "engine/folders.h"
#include "engine/path_entry.h"
#include "fileops/file_operation.h"
#include "results/mark_totals.h"
#include "shell/folder_browser.h"
#include "shell/message_service.h"
#include "shell/shell_open.h"
#include "window/form_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tessary::window {

namespace {

using fileactions::kOperCopy;
using fileactions::kOperDelete;
using fileactions::kOperMove;

const QString kWarning = QStringLiteral(
    "WARNING: Delete files at your own risk. You should make sure those files can be deleted "
    "safely, if you are not sure, just leave it here by clicking 'No'.");
const QString kNotes
    = QStringLiteral("RECOMMENDATION: It is recommended you move files to a temporary folder for "
                     "keeping some time before deletion.");

// The captions that differ between modes. PrepareDialog sets them all in every mode and hides the
// controls that do not apply.
struct ModeTexts
{
    const char *caption;
    const char *dirStruct;
    const char *openDestDir;
    const char *removeEmptyDir;
    const char *question;
};

const ModeTexts &textsOf(int mode)
{
    static const ModeTexts texts[] = {
        {"Delete files", "", "", "Remove &empty directories after deleting",
         "Are you sure to delete the marked files?"},
        {"Move files", "Move with directory &structure", "Open destination folder after moving",
         "Remove &empty directories after moving",
         "Are you sure to move the marked files to destination folder?"},
        {"Copy files", "Copy with directory &structure", "Open destination folder after copying",
         "", "Are you sure to copy the marked files to destination folder?"},
    };
    // The row order of the table must match these indexes: 0 delete, 1 move, 2 copy. An unknown
    // mode falls back to the delete row. The table is static, so the returned reference stays
    // valid.
    return texts[mode == kOperMove ? 1 : mode == kOperCopy ? 2 : 0];
}

QString fromBytes(const std::string &bytes)
{
    // The size is passed along, so the conversion does not stop at an embedded null byte.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// "506 files, 23.20 MB": how much the operation acts on, above the paths.
QString markedAmount(const results::ResultList &list)
{
    // Only a count of exactly 1 takes the singular: 1 gives "1 file", while 0 and 2 give "0 files"
    // and "2 files".
    results::MarkStats stats;
    results::CountMarkedRows(list, stats);
    const QString files = stats.markedCount == 1
                              ? QStringLiteral("1 file")
                              : QStringLiteral("%1 files").arg(stats.markedCount);
    return files + QStringLiteral(", ") + fromBytes(results::GetSizeStr(stats.markedBytes));
}

// The label shows line breaks for the CR LF of the texts.
QString shownLines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QLabel *makeLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText); // file names are never markup
    label->setWordWrap(true);
    return label;
}

} // namespace

// Works on a copy, so the caller's request keeps its own buttons and default. Any answer other
// than Yes, whatever it is, comes back as No; callers need to compare with one value only.
int AskDefaultNo(shell::MessageService &messages, const shell::MessageRequest &request)
{
    shell::MessageRequest question = request;
    question.buttons = shell::MsgButtons::YesNo;
    // This question must not be answered Yes by a stray Enter.
    question.defaultButton = engine::MsgNo;
    return messages.show(question) == engine::MsgYes ? engine::MsgYes : engine::MsgNo;
}

// The widgets are created in the initialiser list and owned by their Qt parents. Both radio
// buttons have fraDel as parent, which makes them exclusive: checking one unchecks the other.
frmFileOper::frmFileOper(shell::MessageService &messages, fileops::FileOperations &service,
                         shell::ShellDialogs &dialogs, shell::DesktopLauncher &launcher,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , imgWarning(new QLabel(this))
    , lblMsg(makeLabel(this, "lblMsg"))
    , lblNotes(makeLabel(this, "lblNotes"))
    , fraDest(new QGroupBox(QStringLiteral("Destination"), this))
    , txtDestination(new QLineEdit(fraDest))
    , cmdBrowse(MakeButton(fraDest, QStringLiteral("&Browse..."), "cmdBrowse"))
    , chkYesToAll(MakeCheckBox(this, QString(), "chkYesToAll"))
    , chkDirStruct(MakeCheckBox(this, QString(), "chkDirStruct"))
    , chkOpenDestDir(MakeCheckBox(this, QString(), "chkOpenDestDir"))
    , chkRemoveEmptyDir(MakeCheckBox(this, QString(), "chkRemoveEmptyDir"))
    , fraDel(new QGroupBox(this))
    , optRecycleBin(new QRadioButton(fraDel))
    , optDelPermanently(new QRadioButton(QStringLiteral("Delete permanently"), fraDel))
    , OKButton(MakeButton(this, QStringLiteral("&Yes"), "OKButton"))
    , CancelButton(MakeButton(this, QStringLiteral("&No"), "CancelButton"))
    , m_messages(messages)
    , m_service(service)
    , m_dialogs(dialogs)
    , m_launcher(launcher)
{
    setObjectName(QStringLiteral("frmFileOper"));
    setModal(true);
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    imgWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    imgWarning->setAccessibleName(QStringLiteral("Warning"));
    QFont bold = lblNotes->font();
    bold.setBold(true);
    lblNotes->setFont(bold);
    lblNotes->setText(kNotes);
    fraDest->setObjectName(QStringLiteral("fraDest"));
    txtDestination->setObjectName(QStringLiteral("txtDestination"));
    txtDestination->setAccessibleName(QStringLiteral("Destination"));
    txtDestination->setMinimumWidth(360);
    chkYesToAll->setText(
        QStringLiteral("Respond with Yes to All for any dialog box that is displayed. "));
    fraDel->setObjectName(QStringLiteral("fraDel"));
    fraDel->setAccessibleName(QStringLiteral("Delete"));
    optRecycleBin->setObjectName(QStringLiteral("optRecycleBin"));
    optRecycleBin->setText(
        QStringLiteral("Move to trash (*A file that cannot be moved to the trash "
                       "stays where it is and is reported.)"));
    optDelPermanently->setObjectName(QStringLiteral("optDelPermanently"));
    // Enter means Yes. Without autoDefault turned off, Browse or No would become the default
    // button on getting the focus.
    OKButton->setDefault(true);
    for (QPushButton *button : {cmdBrowse, CancelButton})
        button->setAutoDefault(false);

    auto *destRow = new QHBoxLayout(fraDest);
    destRow->addWidget(txtDestination, 1);
    destRow->addWidget(cmdBrowse);
    auto *delColumn = new QVBoxLayout(fraDel);
    delColumn->addWidget(optRecycleBin);
    delColumn->addWidget(optDelPermanently);
    auto *messageRow = new QHBoxLayout;
    messageRow->addWidget(imgWarning, 0, Qt::AlignTop);
    messageRow->addWidget(lblMsg, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(OKButton);
    buttonRow->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    // Ties the dialog to the size its layout asks for, so it shrinks and grows as PrepareDialog
    // hides and shows controls.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(messageRow);
    layout->addWidget(lblNotes);
    layout->addWidget(fraDest);
    layout->addWidget(chkYesToAll);
    layout->addWidget(chkDirStruct);
    layout->addWidget(chkOpenDestDir);
    layout->addWidget(chkRemoveEmptyDir);
    layout->addWidget(fraDel);
    layout->addLayout(buttonRow);
    lblMsg->setMinimumWidth(480);

    connect(OKButton, &QPushButton::clicked, this, &frmFileOper::OKButton_Click);
    // No goes straight to reject, so m_accepted stays false and use() runs nothing.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmFileOper::cmdBrowse_Click);
    // Must come after all the widgets exist, since it writes to them.
    resetToDefaults();
}

FileOperOutcome frmFileOper::DelFiles(const FileOperUse &target)
{
    return use(kOperDelete, target);
}

FileOperOutcome frmFileOper::MoveFiles(const FileOperUse &target)
{
    return use(kOperMove, target);
}

FileOperOutcome frmFileOper::CopyFiles(const FileOperUse &target)
{
    return use(kOperCopy, target);
}

// Fills the dialog for one use. OperType is set here, and OKButton_Click, the checks it calls and
// choice() all depend on it, so this has to run before the dialog is shown. A move or copy starts
// with the check boxes and destination as they were last left.
void frmFileOper::PrepareDialog(int mode, const FileOperUse &target)
{
    OperType = mode;
    txtDestination->setText(DestPath);
    const ModeTexts &texts = textsOf(mode);
    setWindowTitle(QString::fromLatin1(texts.caption));
    const bool deleting = mode == kOperDelete;
    // A delete never starts from the last one's choices: a permanent delete
    // with "Yes to All" must not be what a single Enter repeats.
    if (deleting) {
        optRecycleBin->setChecked(true);
        chkYesToAll->setChecked(false);
    }
    imgWarning->setVisible(deleting);
    lblNotes->setVisible(deleting);
    fraDel->setVisible(deleting);
    fraDest->setVisible(!deleting);
    chkDirStruct->setVisible(!deleting);
    chkOpenDestDir->setVisible(!deleting);
    // A copy leaves the source files in place, so it empties no folder and the box is not offered.
    chkRemoveEmptyDir->setVisible(mode != kOperCopy);
    chkYesToAll->setVisible(true);
    chkDirStruct->setText(QString::fromLatin1(texts.dirStruct));
    chkOpenDestDir->setText(QString::fromLatin1(texts.openDestDir));
    chkRemoveEmptyDir->setText(QString::fromLatin1(texts.removeEmptyDir));
    // mIntCurFrame has to be a valid index into lstResult; it is used without a range check.
    const results::ResultList &list
        = target.lists.lstResult[static_cast<std::size_t>(target.mIntCurFrame)];
    const QString crlf = QStringLiteral("\r\n");
    const QString preview = markedAmount(list) + crlf + fromBytes(fileactions::GetPrevList(list));
    const QString question = QString::fromLatin1(texts.question);
    // A delete shows the warning, a blank line, the question, the amount and the file list. A move
    // or copy begins at the question, for example "506 files, 23.20 MB" on the line below it and
    // the paths after that.
    lblMsg->setText(shownLines(deleting ? kWarning + crlf + crlf + question + crlf + preview
                                        : question + crlf + preview));
    adjustSize();
}

// Carries one use from question to result. The outcome keeps ran false when the user declines or
// the caller gave no runOperation, since calling an empty std::function would throw.
FileOperOutcome frmFileOper::use(int mode, const FileOperUse &target)
{
    // Points at the caller's object for lastCopiesAccepted. It is valid because exec() blocks
    // until the dialog closes, and it is cleared right after so that no pointer outlives the call.
    m_use = &target;
    // Left over from the previous use otherwise: a declined dialog would then run the operation.
    m_accepted = false;
    PrepareDialog(mode, target);
    // Follows PrepareDialog, whose adjustSize settles the size that the centring is worked out
    // from.
    centreOnScreen();
    exec();
    m_use = nullptr;
    FileOperOutcome outcome;
    if (!m_accepted || !target.runOperation)
        return outcome;
    outcome.ran = true;
    // The hidden dialog's widgets still hold their state. The choices are read once here, so both
    // operations below work from the same ones.
    const fileactions::BulkChoice chosen = choice();
    fileactions::BulkReport report;
    const auto contextOn = [&](engine::SearchHost &host) {
        return fileactions::BulkContext{host,
                                        m_service,
                                        target.lists,
                                        target.mIntCurFrame,
                                        target.ClrPreview,
                                        target.setListVisible,
                                        target.rowsChanged,
                                        target.fuzzy};
    };
    // Fills report by reference. The second operation and the code after it read report, so
    // runOperation has to complete each body before returning.
    target.runOperation(OperationKind::BulkFileOperation, [&](engine::SearchHost &host) {
        fileactions::BulkContext context = contextOn(host);
        report = fileactions::ActOnMarkedFiles(context, chosen);
    });
    // Has to come second, because it works from the report that the file operation has filled.
    target.runOperation(OperationKind::RemoveVanishedRows, [&](engine::SearchHost &host) {
        fileactions::BulkContext context = contextOn(host);
        fileactions::EndBulkOperation(context, chosen, report);
    });
    outcome.listsChanged = report.listsChanged;
    // The folder is opened only after a move or copy with a zero result and no cancel. The check
    // box needs the mode test, as it may still be ticked from an earlier move when a delete runs.
    if (mode != kOperDelete && report.result == 0 && !report.cancelled
        && chkOpenDestDir->isChecked())
        shell::ShellOpenPath(m_launcher,
                             engine::NormalizeFolderText(chosen.DestPath, engine::CurrentFolder()),
                             this);
    return outcome;
}

// Takes the typed text into DestPath first, since the destination check and choice() read DestPath
// and not the field. The checks run in order: with an unusable destination the last-copies
// question is not asked, and the dialog stays open.
void frmFileOper::OKButton_Click()
{
    DestPath = txtDestination->text();
    if (!destinationAccepted() || !lastCopiesAccepted())
        return;
    m_accepted = true;
    accept();
}

// A delete needs no destination and passes at once. Otherwise the path must be non-empty and
// exist; a failure shows a message, puts the focus in the field and returns false, leaving the
// dialog open for another try.
bool frmFileOper::destinationAccepted()
{
    if (OperType == kOperDelete)
        return true;
    if (!DestPath.isEmpty() && engine::PathExists(QFile::encodeName(DestPath).toStdString()))
        return true;
    shell::MessageRequest warning;
    warning.text = OperType == kOperMove
                       ? QStringLiteral("Destination path does not exist, please select a "
                                        "destination folder by clicking Browse button.")
                       : QStringLiteral("Please select a destination folder by clicking Browse "
                                        "button.");
    warning.icon = shell::MsgIcon::Exclamation;
    warning.buttons = shell::MsgButtons::OK;
    m_messages.show(warning);
    txtDestination->setFocus();
    return false;
}

// Asks for confirmation when LastCopiesQuestion returns a text for the marked files; an empty text
// means there is nothing to ask. Outside use() there is no target to check, so it passes.
bool frmFileOper::lastCopiesAccepted()
{
    if (m_use == nullptr)
        return true;
    const std::string text = fileactions::LastCopiesQuestion(
        m_use->lists.lstResult[static_cast<std::size_t>(m_use->mIntCurFrame)], OperType,
        m_use->fuzzy);
    if (text.empty())
        return true;
    // Asked whatever "Yes to All" says, and nothing silences it.
    shell::MessageRequest question;
    question.text = fromBytes(text);
    question.icon = shell::MsgIcon::Exclamation;
    if (AskDefaultNo(m_messages, question) == engine::MsgYes)
        return true;
    // Declining gives up the whole command, unlike a bad destination, which returns to the dialog.
    // The false result keeps OKButton_Click from accepting after this.
    reject();
    return false;
}

// Collects the choices from the widgets. Hidden boxes keep their ticks, so the mode is tested
// along with them: "structure" ticked for a move and then hidden in a delete still gives
// keepStructure false. recycle and yesToAll are passed on as they stand in every mode.
fileactions::BulkChoice frmFileOper::choice() const
{
    fileactions::BulkChoice chosen;
    chosen.OperType = OperType;
    chosen.recycle = optRecycleBin->isChecked();
    chosen.keepStructure = OperType != kOperDelete && chkDirStruct->isChecked();
    chosen.yesToAll = chkYesToAll->isChecked();
    chosen.removeEmptyDirs = OperType != kOperCopy && chkRemoveEmptyDir->isChecked();
    chosen.DestPath = QFile::encodeName(DestPath).toStdString();
    return chosen;
}

void frmFileOper::cmdBrowse_Click()
{
    // Browsing starts from the last path confirmed or browsed to, or from the home folder when
    // there is none.
    if (DestPath.isEmpty())
        DestPath = QDir::homePath() + QLatin1Char('/');
    const QString chosen = shell::BrowseForFolder(
        m_dialogs, this, QStringLiteral("Select destination folder"), DestPath);
    if (chosen.isEmpty())
        return;
    DestPath = chosen;
    txtDestination->setText(chosen);
}

void frmFileOper::closeEvent(QCloseEvent *event)
{
    // The close box discards the dialog: its next use starts from the defaults.
    resetToDefaults();
    // The base class turns the close into a reject, so use() finds m_accepted false.
    QDialog::closeEvent(event);
}

// DestPath and the field are cleared together, because PrepareDialog copies DestPath back into the
// field and would bring the old path back. Checking optRecycleBin also unchecks the permanent
// choice.
void frmFileOper::resetToDefaults()
{
    DestPath.clear();
    txtDestination->clear();
    for (QCheckBox *box : {chkYesToAll, chkDirStruct, chkOpenDestDir, chkRemoveEmptyDir})
        box->setChecked(false);
    optRecycleBin->setChecked(true);
}

void frmFileOper::centreOnScreen()
{
    // Uses the parent's screen, so that the dialog appears on the monitor where the user is
    // working; without a parent it takes the primary one.
    const QScreen *screen
        = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // move() places the window frame, so the frame is centred and not just the client area. A 520
    // by 300 frame in an available area of 1920 by 1040 at the origin lands at 700, 370.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace tessary::window
