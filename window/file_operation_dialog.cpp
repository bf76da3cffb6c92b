// SPDX-License-Identifier: MIT
#include "window/file_operation_dialog.h"

#include "desktop/file_dialogs.h"
#include "desktop/folder_browser.h"
#include "desktop/message_service.h"
#include "desktop/translated_text.h"
#include "results/mark_totals.h"
#include "results/row_filter.h"
#include "window/form_helpers.h"

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

namespace tessary::window {

namespace {

using batch::kBulkCopy;
using batch::kBulkDelete;
using batch::kBulkLink;
using batch::kBulkMove;

// The macro only marks the text for extraction; the pointer stays on the source string, and
// showDeleteWarning passes it through tr at each use, so the language in force at that moment
// counts.
const char *const kWarning = QT_TRANSLATE_NOOP(
    "tessary::window::FileOperationDialog",
    "WARNING: Delete files at your own risk. You should make sure those files can be deleted "
    "safely, if you are not sure, just leave it here by clicking 'No'.");
const char *const kNotes
    = QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                        "RECOMMENDATION: It is recommended you move files to a temporary folder "
                        "for keeping some time before deletion.");
const char *const kTrashNotes = QT_TRANSLATE_NOOP(
    "tessary::window::FileOperationDialog",
    "The files go to the trash: \"Undo last file operation\" brings them back.");
const char *const kLinkNotes
    = QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog", "Linking cannot be undone.");
// The width the paths are elided to: that of the message above them.
constexpr int kMessageWidth = 480;

// Source strings of one mode, pointing at literals that live as long as the program. An empty
// string stands for a control that prepare hides in that mode, so the three check box texts go
// through translatedOrEmpty; caption and question are filled in every row and go straight to tr.
struct ModeTexts
{
    const char *caption;
    const char *keepStructure;
    const char *openDestDir;
    const char *removeEmptyDir;
    const char *question;
};

const ModeTexts &textsOf(int mode)
{
    // Marked for translation in the dialog's context; translated where shown.
    static const ModeTexts texts[] = {
        {QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog", "Delete files"), "", "",
         QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                           "Remove &empty directories after deleting"),
         QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                           "Are you sure to delete the marked files?")},
        {QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog", "Move files"),
         QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                           "Move with directory &structure"),
         QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                           "Open destination folder after moving"),
         QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                           "Remove &empty directories after moving"),
         QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                           "Are you sure to move the marked files to destination folder?")},
        {QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog", "Copy files"),
         QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                           "Copy with directory &structure"),
         QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                           "Open destination folder after copying"),
         "",
         QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                           "Are you sure to copy the marked files to destination folder?")},
        {QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog", "Link files"), "", "", "",
         QT_TRANSLATE_NOOP("tessary::window::FileOperationDialog",
                           "Are you sure to replace the marked files by links to their copies?")},
    };
    // The rows are in the order delete, move, copy, link, and the mode is compared by name, so the
    // index does not depend on the values of the constants. A mode that matches none of the three
    // tests gets the delete row. A new row needs its own test here.
    return texts[mode == kBulkMove ? 1 : mode == kBulkCopy ? 2 : mode == kBulkLink ? 3 : 0];
}

// Keeps the empty placeholder away from the translator: an unused label gives an empty QString,
// and other texts are looked up in the dialog's own context, where QT_TRANSLATE_NOOP put them.
QString translatedOrEmpty(const char *text)
{
    return *text == '\0' ? QString() : FileOperationDialog::tr(text);
}

QString fromBytes(const std::string &bytes)
{
    // The length is passed along, so an embedded zero byte does not cut the text short.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// "506 files, 23.20 MB": how much the operation acts on, above the paths.
QString markedAmount(const results::ResultList &list)
{
    results::MarkStats stats;
    results::CountMarkedRows(list, stats);
    // Only a count of exactly 1 takes the singular; 0 gives "0 files".
    const QString files = stats.markedCount == 1
                              ? FileOperationDialog::tr("1 file")
                              : FileOperationDialog::tr("%1 files").arg(stats.markedCount);
    // Both values go in with one arg call, so a percent sign inside the first cannot be taken for
    // the place of the second.
    return FileOperationDialog::tr("%1, %2").arg(files,
                                                 fromBytes(results::SizeText(stats.markedBytes)));
}

// The command acts on every marked row, also those the filter hides; the
// dialog says so: "3 of the marked files are hidden by the filter."
QString hiddenMarkedNote(const results::ResultList &list)
{
    const std::size_t hidden = results::HiddenMarkedCount(list);
    // With nothing hidden there is no line at all, not even a line break. Otherwise the note ends
    // in CR LF, and prepare relies on that when it cuts exactly one line break off the end of its
    // message.
    if (hidden == 0)
        return {};
    return (hidden == 1
                ? FileOperationDialog::tr("1 of the marked files is hidden by the filter.")
                : FileOperationDialog::tr("%1 of the marked files are hidden by the filter.")
                      .arg(hidden))
           + QStringLiteral("\r\n");
}

// The label shows line breaks for the CR LF of the texts.
QString shownLines(QString text)
{
    // The text is the function's own copy, so replacing in place leaves the caller's string alone.
    // A lone LF passes unchanged, so prepare can split the result at LF.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The label belongs to parent, which deletes it. Wrapping is the default here; the constructor
// turns it off again for pathsLabel.
QLabel *makeLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText); // file names are never markup
    label->setWordWrap(true);
    return label;
}

} // namespace

// Works on a copy of the request and overwrites its buttons and default button, so a caller only
// fills in the text and the icon.
int AskDefaultNo(desktop::MessageService &messages, const desktop::MessageRequest &request)
{
    desktop::MessageRequest question = request;
    question.buttons = desktop::MsgButtons::YesNo;
    // This question must not be answered Yes by a stray Enter.
    question.defaultButton = desktop::MsgNo;
    // Any answer other than an explicit Yes counts as No, so callers have just two values to
    // handle.
    return messages.show(question) == desktop::MsgYes ? desktop::MsgYes : desktop::MsgNo;
}

// Members are initialised in the order of their declaration, so each group box must stay declared
// before the controls that take it as parent. Radio buttons exclude each other only among those
// with the same parent; the two groups therefore hold independent choices, one for delete and one
// for link.
FileOperationDialog::FileOperationDialog(desktop::MessageService &messages,
                                         desktop::ShellDialogs &dialogs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , warningPicture(new QLabel(this))
    , messageLabel(makeLabel(this, "lblMsg"))
    , pathsLabel(makeLabel(this, "lblPaths"))
    , notesLabel(makeLabel(this, "lblNotes"))
    , destinationGroup(new QGroupBox(tr("Destination"), this))
    , destinationEdit(new QLineEdit(destinationGroup))
    , browseButton(MakeButton(destinationGroup, tr("&Browse..."), "cmdBrowse"))
    , yesToAllBox(MakeCheckBox(this, QString(), "chkYesToAll"))
    , keepStructureBox(MakeCheckBox(this, QString(), "chkDirStruct"))
    , openDestinationBox(MakeCheckBox(this, QString(), "chkOpenDestDir"))
    , removeEmptyFoldersBox(MakeCheckBox(this, QString(), "chkRemoveEmptyDir"))
    , deleteGroup(new QGroupBox(this))
    , toTrashButton(new QRadioButton(deleteGroup))
    , deletePermanentlyButton(new QRadioButton(tr("Delete permanently"), deleteGroup))
    , linkGroup(new QGroupBox(this))
    , reflinkButton(new QRadioButton(
          tr("Replace by &reflinks (the files stay separate and share their blocks)"), linkGroup))
    , hardLinkButton(new QRadioButton(tr("Replace by &hard links (the files become "
                                         "one file: a change to one changes all)"),
                                      linkGroup))
    , okButton(MakeButton(this, tr("&Yes"), "OKButton"))
    , cancelButton(MakeButton(this, tr("&No"), "CancelButton"))
    , m_messages(messages)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmFileOper"));
    setModal(true);
    warningPicture->setObjectName(QStringLiteral("imgWarning"));
    warningPicture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    warningPicture->setAccessibleName(tr("Warning"));
    pathsLabel->setWordWrap(false); // a path never breaks inside its name
    pathsLabel->setAccessibleName(tr("Marked files"));
    destinationGroup->setObjectName(QStringLiteral("fraDest"));
    destinationEdit->setObjectName(QStringLiteral("txtDestination"));
    destinationEdit->setAccessibleName(tr("Destination"));
    destinationEdit->setMinimumWidth(360);
    yesToAllBox->setText(tr("Respond with Yes to All for any dialog box that is displayed. "));
    deleteGroup->setObjectName(QStringLiteral("fraDel"));
    deleteGroup->setAccessibleName(tr("Delete"));
    toTrashButton->setObjectName(QStringLiteral("optRecycleBin"));
    toTrashButton->setText(tr("Move to trash (*A file that cannot be moved to the trash "
                              "stays where it is and is reported.)"));
    deletePermanentlyButton->setObjectName(QStringLiteral("optDelPermanently"));
    linkGroup->setObjectName(QStringLiteral("fraLink"));
    linkGroup->setAccessibleName(tr("Link"));
    reflinkButton->setObjectName(QStringLiteral("optReflink"));
    hardLinkButton->setObjectName(QStringLiteral("optHardLink"));
    // The ampersand only marks the shortcut letter in the caption; without this a screen reader
    // would get it as part of the name.
    for (QRadioButton *button : {reflinkButton, hardLinkButton})
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
    // Enter goes to "&Yes". Auto-default is switched off for the other two, or the one with the
    // focus would take over as the default button.
    okButton->setDefault(true);
    for (QPushButton *button : {browseButton, cancelButton})
        button->setAutoDefault(false);

    auto *destRow = new QHBoxLayout(destinationGroup);
    destRow->addWidget(destinationEdit, 1);
    destRow->addWidget(browseButton);
    auto *delColumn = new QVBoxLayout(deleteGroup);
    delColumn->addWidget(toTrashButton);
    delColumn->addWidget(deletePermanentlyButton);
    auto *linkColumn = new QVBoxLayout(linkGroup);
    linkColumn->addWidget(reflinkButton);
    linkColumn->addWidget(hardLinkButton);
    auto *messageRow = new QHBoxLayout;
    messageRow->addWidget(warningPicture, 0, Qt::AlignTop);
    auto *messageColumn = new QVBoxLayout;
    messageColumn->addWidget(messageLabel);
    messageColumn->addWidget(pathsLabel);
    messageRow->addLayout(messageColumn, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    // Ties the dialog to the size its visible contents ask for: it shrinks and grows as prepare
    // hides and shows groups, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(messageRow);
    layout->addWidget(notesLabel);
    layout->addWidget(destinationGroup);
    layout->addWidget(yesToAllBox);
    layout->addWidget(keepStructureBox);
    layout->addWidget(openDestinationBox);
    layout->addWidget(removeEmptyFoldersBox);
    layout->addWidget(deleteGroup);
    layout->addWidget(linkGroup);
    layout->addLayout(buttonRow);
    messageLabel->setMinimumWidth(kMessageWidth);

    connect(okButton, &QPushButton::clicked, this, &FileOperationDialog::acceptChoices);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(browseButton, &QPushButton::clicked, this, &FileOperationDialog::browse);
    // One connection covers both ways of deleting, since toggled fires when the button is checked
    // and also when its neighbour unchecks it. The test of operation keeps a reset during another
    // mode from rewriting the texts.
    connect(deletePermanentlyButton, &QRadioButton::toggled, this, [this] {
        if (operation == kBulkDelete)
            showDeleteWarning();
    });
    // Must come after the controls exist. It also gives each radio group its first checked button,
    // as a new radio button starts unchecked.
    resetToDefaults();
}

// Brings every control in line with the mode before the dialog is shown. The controls are shared
// by all modes and keep their state while hidden, so each one that differs between modes has to be
// set here in both directions, shown as well as hidden.
void FileOperationDialog::prepare(int mode, const FileOperationTarget &target)
{
    // Set before any button changes: checking the trash button below may fire the toggled handler,
    // which reads operation.
    operation = mode;
    // Text that was typed but reached neither acceptChoices nor browse is dropped here; a folder
    // that did comes back.
    destinationEdit->setText(destinationFolder);
    const ModeTexts &texts = textsOf(mode);
    setWindowTitle(tr(texts.caption));
    const bool deleting = mode == kBulkDelete;
    const bool linking = mode == kBulkLink;
    const bool elsewhere = !deleting && !linking; // move or copy
    // A delete never starts from the last one's choices: a permanent delete
    // with "Yes to All" must not be what a single Enter repeats.
    if (deleting) {
        toTrashButton->setChecked(true);
        yesToAllBox->setChecked(false);
    }
    // One check box serves both modes, so its tick is loaded from the memory of the mode at hand;
    // ask writes it back afterwards.
    if (mode == kBulkMove)
        keepStructureBox->setChecked(m_keepStructureOnMove);
    else if (mode == kBulkCopy)
        keepStructureBox->setChecked(m_keepStructureOnCopy);
    notesLabel->setVisible(deleting || linking);
    deleteGroup->setVisible(deleting);
    linkGroup->setVisible(linking);
    destinationGroup->setVisible(elsewhere);
    keepStructureBox->setVisible(elsewhere);
    openDestinationBox->setVisible(elsewhere);
    // Only a delete or a move takes files out of their folders and can leave these empty.
    removeEmptyFoldersBox->setVisible(mode == kBulkDelete || mode == kBulkMove);
    yesToAllBox->setVisible(true);
    keepStructureBox->setText(translatedOrEmpty(texts.keepStructure));
    openDestinationBox->setText(translatedOrEmpty(texts.openDestDir));
    removeEmptyFoldersBox->setText(translatedOrEmpty(texts.removeEmptyDir));
    const results::ResultList &list = target.list();
    const QString crlf = QStringLiteral("\r\n");
    // Question, amount and note are joined so that the text ends in CR LF with or without a note.
    // With none hidden it is the question, CR LF, "506 files, 23.20 MB", CR LF; chop then removes
    // the last two characters. Adding a part without a closing CR LF would make chop eat its text.
    m_message = tr(texts.question) + crlf + markedAmount(list) + crlf + hiddenMarkedNote(list);
    m_message.chop(crlf.size());
    // Line breaks are brought to LF before the split, and blank lines are dropped, so each entry
    // is one line of the preview.
    const QStringList paths
        = shownLines(desktop::TranslatedText(batch::MarkedFilesPreviewMessage(list)))
              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QFontMetrics metrics(pathsLabel->font());
    QStringList shown;
    // The limit is in pixels of the label's own font. Cutting in the middle keeps the start of the
    // path and the file name at its end readable.
    for (const QString &path : paths)
        shown << metrics.elidedText(path, Qt::ElideMiddle, kMessageWidth);
    pathsLabel->setText(shown.join(QLatin1Char('\n')));
    pathsLabel->setAccessibleDescription(paths.join(QLatin1Char('\n')));
    // Needed even if the toggled handler already ran above: that call still used the m_message of
    // the previous use.
    showDeleteWarning();
}

// Despite its name this fills the message label in every mode, so prepare depends on it for move,
// copy and link too. It puts the texts together afresh from m_message each time, so switching back
// and forth between the two ways of deleting never piles up warnings.
void FileOperationDialog::showDeleteWarning()
{
    const bool deleting = operation == kBulkDelete;
    const bool linking = operation == kBulkLink;
    const bool warn = deleting && deletePermanentlyButton->isChecked();
    const QString crlf = QStringLiteral("\r\n");
    warningPicture->setVisible(warn);
    // Link comes first, then permanent delete, then the trash note. A move or copy gets the trash
    // note as well, but prepare keeps the label hidden there.
    notesLabel->setText(tr(linking ? kLinkNotes : warn ? kNotes : kTrashNotes));
    QFont font = notesLabel->font();
    font.setBold(warn || linking);
    notesLabel->setFont(font);
    // A permanent delete shows the warning, a blank line and then m_message; every other case
    // shows m_message alone.
    messageLabel->setText(shownLines(warn ? tr(kWarning) + crlf + crlf + m_message : m_message));
    // The warning and the notes differ in height, so the dialog is fitted again after each change.
    adjustSize();
}

// Runs one use from start to end: prepare, centre, then exec, which blocks until the dialog is
// hidden. The buttons work through acceptChoices or reject meanwhile, and the answer is read from
// m_accepted and the controls, which outlive the hiding.
std::optional<FileOperationChoice> FileOperationDialog::ask(int mode,
                                                            const FileOperationTarget &target)
{
    // Borrowed from the caller for the time of exec only, for lastCopiesAccepted; it is cleared
    // afterwards so that no pointer to a finished use stays behind.
    m_target = &target;
    m_accepted = false;
    prepare(mode, target);
    centreOnScreen();
    exec();
    m_target = nullptr;
    // Remembered after "&No" as well. After the close box the box is already unticked, so false is
    // stored and the reset holds.
    if (mode == kBulkMove)
        m_keepStructureOnMove = keepStructureBox->isChecked();
    else if (mode == kBulkCopy)
        m_keepStructureOnCopy = keepStructureBox->isChecked();
    if (!m_accepted)
        return std::nullopt;
    return FileOperationChoice{choice(), openDestinationBox->isChecked()};
}

// The destination is checked first, and the question about last copies is not asked while it is
// refused. The two refusals end differently: a bad destination leaves the dialog open for
// correction, a No to the last copies closes it.
void FileOperationDialog::acceptChoices()
{
    // Taken before the checks because destinationAccepted reads destinationFolder, not the edit
    // box.
    destinationFolder = destinationEdit->text();
    if (!destinationAccepted() || !lastCopiesAccepted())
        return;
    // Delete and link have no destination of their own, so they leave the starting folder of
    // browse as it was.
    if (operation == kBulkMove || operation == kBulkCopy)
        m_lastDestination = destinationFolder;
    m_accepted = true;
    accept();
}

// Returns true when the files can go to destinationFolder, creating it after a question if it is
// missing. On false the user has been told why, unless they declined the creation themselves.
bool FileOperationDialog::destinationAccepted()
{
    if (operation == kBulkDelete || operation == kBulkLink)
        return true;
    const batch::DestinationCheck check
        = batch::CheckDestination(QFile::encodeName(destinationFolder).toStdString());
    if (check.state == batch::DestinationCheck::Folder)
        return true;
    QString problem;
    if (check.state == batch::DestinationCheck::Missing) {
        desktop::MessageRequest question;
        question.text = tr("Create %1?")
                            .arg(QFile::decodeName(
                                QByteArray::fromStdString(batch::ShownFolder(check.folder))));
        question.icon = desktop::MsgIcon::Question;
        question.buttons = desktop::MsgButtons::YesNo;
        // A No leaves problem empty, so no second box follows and the focus just returns to the
        // edit box.
        if (m_messages.show(question) == desktop::MsgYes) {
            const std::optional<engine::MessageText> why
                = batch::MakeDestinationFolderMessage(check.folder);
            // No message means the folder was made; otherwise the text is the reason and ends up
            // in the warning below.
            if (!why)
                return true;
            problem = tr("Cannot create %1: %2.")
                          .arg(QFile::decodeName(
                                   QByteArray::fromStdString(batch::ShownFolder(check.folder))),
                               desktop::TranslatedText(*why));
        }
    } else {
        problem = desktop::TranslatedText(batch::DestinationProblemMessage(check));
    }
    if (!problem.isEmpty()) {
        desktop::MessageRequest warning;
        warning.text = problem;
        warning.icon = desktop::MsgIcon::Exclamation;
        warning.buttons = desktop::MsgButtons::OK;
        m_messages.show(warning);
    }
    // Each refusal ends here with the dialog still open and the cursor where the path can be
    // corrected.
    destinationEdit->setFocus();
    return false;
}

bool FileOperationDialog::lastCopiesAccepted()
{
    // Without a target, that is outside ask, there is no list to examine and nothing to ask.
    if (m_target == nullptr)
        return true;
    const engine::MessageTexts text
        = batch::LastCopiesMessage(m_target->list(), operation, m_target->fuzzy);
    // An empty text means there is nothing to ask about, so the operation goes on without a
    // question.
    if (text.empty())
        return true;
    // Asked whatever "Yes to All" says, and nothing silences it.
    desktop::MessageRequest question;
    question.text = desktop::TranslatedText(text);
    question.icon = desktop::MsgIcon::Exclamation;
    if (AskDefaultNo(m_messages, question) == desktop::MsgYes)
        return true;
    // Closes the dialog as "&No" does: m_accepted stays false, ask returns nothing, and the
    // options are kept for the next use.
    reject();
    return false;
}

// Turns the controls into the options of the operation. Hidden boxes keep their ticks from other
// modes, so the structure and empty-folder options are combined with the mode: a structure box
// left ticked by a move still gives false for a delete. The remaining options are copied as they
// stand.
batch::BulkChoice FileOperationDialog::choice() const
{
    batch::BulkChoice chosen;
    chosen.operation = operation;
    chosen.recycle = toTrashButton->isChecked();
    chosen.keepStructure
        = (operation == kBulkMove || operation == kBulkCopy) && keepStructureBox->isChecked();
    chosen.yesToAll = yesToAllBox->isChecked();
    chosen.removeEmptyDirs = (operation == kBulkDelete || operation == kBulkMove)
                             && removeEmptyFoldersBox->isChecked();
    chosen.link
        = hardLinkButton->isChecked() ? fileops::LinkKind::Hard : fileops::LinkKind::Reflink;
    // Encoded just as in destinationAccepted, so the operation gets the same bytes that were
    // checked.
    chosen.destinationFolder = QFile::encodeName(destinationFolder).toStdString();
    return chosen;
}

void FileOperationDialog::browse()
{
    // The folder typed when it is there, else the last destination of this run.
    QString start = destinationEdit->text();
    if (batch::CheckDestination(QFile::encodeName(start).toStdString()).state
        != batch::DestinationCheck::Folder)
        start = desktop::StartFolder(m_lastDestination);
    const QString chosen
        = desktop::BrowseForFolder(m_dialogs, this, tr("Select destination folder"), start);
    // An empty result means no folder was chosen; the typed text and both remembered folders stay
    // as they are.
    if (chosen.isEmpty())
        return;
    // All three take the folder at once, without waiting for "&Yes", so it is offered again even
    // if this use ends with "&No".
    m_lastDestination = chosen;
    destinationFolder = chosen;
    destinationEdit->setText(chosen);
}

void FileOperationDialog::closeEvent(QCloseEvent *event)
{
    // The close box discards the dialog: its next use starts from the defaults.
    resetToDefaults();
    // The base class rejects the visible dialog, which ends exec, and ask then reads the controls
    // already reset above.
    QDialog::closeEvent(event);
}

void FileOperationDialog::resetToDefaults()
{
    destinationFolder.clear();
    destinationEdit->clear();
    for (QCheckBox *box :
         {yesToAllBox, keepStructureBox, openDestinationBox, removeEmptyFoldersBox})
        box->setChecked(false);
    toTrashButton->setChecked(true);
    reflinkButton->setChecked(true);
    // Cleared together with the box: prepare loads the tick from these, so a value left here would
    // bring the old choice back.
    m_keepStructureOnMove = false;
    m_keepStructureOnCopy = false;
}

// Called after prepare, because the position depends on the size that the mode's controls give the
// dialog.
void FileOperationDialog::centreOnScreen()
{
    const QScreen *screen
        = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The frame includes the title bar, and move places the frame's corner, so both fit together.
    // In an available area of 1920 by 1040 at the origin, a frame of 520 by 300 goes to (700,
    // 370).
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace tessary::window
