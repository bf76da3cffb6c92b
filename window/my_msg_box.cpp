/*
 * Shows a message with a tick box that can silence it later, and turns the answer into a flag the
 * caller keeps. MyMsgBox consults the flag, asks a MyMsgBoxService only when needed and stores the
 * outcome. One service opens frmMyMsgBox; the other translates the question into a message request
 * and its answer back into the same Rtn codes. The dialog's public fields must be set before Load
 * copies them into the widgets, and Rtn is read once exec() has returned.
 */
#include "window/my_msg_box.h"

#include "window/form_helpers.h"
#include "shell/message_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tessary::window {

namespace {

constexpr int kPictureSize = 32;
constexpr int kMessageWidth = 360;

QLabel *makePicture(QWidget *parent, QStyle::StandardPixmap which, const char *name)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setPixmap(parent->style()->standardIcon(which).pixmap(kPictureSize, kPictureSize));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Hidden explicitly, so that showing the dialog does not show it too; Load reveals at most one
    // picture.
    picture->hide();
    return picture;
}

} // namespace

frmMyMsgBox::frmMyMsgBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , imgWarning(makePicture(this, QStyle::SP_MessageBoxWarning, "imgWarning"))
    , imgTips(makePicture(this, QStyle::SP_MessageBoxInformation, "imgTips"))
    , lblMsg(new QLabel(this))
    , chkDontShow(new QCheckBox(QStringLiteral("Don't show this dialog again."), this))
    , OKButton(MakeButton(this, QStringLiteral("OK"), "OKButton"))
    , cmdCancel(MakeButton(this, QStringLiteral("Cancel"), "cmdCancel"))
    , m_buttonRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("frmMyMsgBox"));
    setWindowTitle(QStringLiteral("Dialog"));
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setMinimumWidth(kMessageWidth);
    chkDontShow->setObjectName(QStringLiteral("chkDontShow"));
    OKButton->setDefault(true);

    auto *messageRow = new QHBoxLayout;
    messageRow->addWidget(imgWarning);
    messageRow->addWidget(imgTips);
    messageRow->addWidget(lblMsg, 1);
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(OKButton);
    m_buttonRow->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    // Keeps the dialog at its size hint, which follows the message's length and the widgets Load
    // hides.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(messageRow);
    layout->addWidget(chkDontShow);
    layout->addLayout(m_buttonRow);

    connect(OKButton, &QPushButton::clicked, this, &frmMyMsgBox::OKButton_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMyMsgBox::reject);
}

void frmMyMsgBox::Load()
{
    // A second run would add another stretch to a tip's button row and push OK off centre.
    if (m_loaded)
        return;
    m_loaded = true;
    lblMsg->setText(Message);
    setWindowTitle(shell::BoxTitle(Title));
    imgWarning->setVisible(IconType == kMsgBoxWarning);
    imgTips->setVisible(IconType == kMsgBoxTip);
    // The constructor's stretch lies left of OK; with Cancel hidden, a second one on the right
    // centres it. Any other IconType keeps both buttons.
    if (IconType == kMsgBoxTip) {
        cmdCancel->hide();
        m_buttonRow->addStretch();
    }
    chkDontShow->setChecked(false);
    layout()->activate();
}

void frmMyMsgBox::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        Load();
    QDialog::showEvent(event);
}

void frmMyMsgBox::OKButton_Click()
{
    Rtn = chkDontShow->isChecked() ? kRtnOKDontShow : kRtnOK;
    accept();
}

void frmMyMsgBox::reject()
{
    // Cancel, Esc and the frame's close button all end here, so a tick counts only together with
    // OK.
    Rtn = kRtnCancel;
    QDialog::reject();
}

int ShowMyMsgBox(const QString &Message, const QString &Title, int IconType, QWidget *owner)
{
    frmMyMsgBox dialog(owner);
    dialog.Message = Message;
    dialog.Title = Title;
    dialog.IconType = IconType;
    dialog.Load();
    dialog.exec();
    return dialog.Rtn;
}

int DialogMyMsgBoxService::ShowMyMsgBox(const QString &Message, const QString &Title, int IconType)
{
    QWidget *owner = m_owner != nullptr ? m_owner : QApplication::activeWindow();
    // The qualifier is needed: inside this method the plain name finds the member, which takes no
    // owner.
    return window::ShowMyMsgBox(Message, Title, IconType, owner);
}

int MessagesMyMsgBoxService::ShowMyMsgBox(const QString &Message, const QString &Title,
                                          int IconType)
{
    shell::MessageRequest request;
    request.text = Message;
    request.title = Title;
    request.icon = IconType == kMsgBoxWarning ? shell::MsgIcon::Exclamation
                   : IconType == kMsgBoxTip   ? shell::MsgIcon::Information
                                              : shell::MsgIcon::None;
    request.buttons = IconType == kMsgBoxTip ? shell::MsgButtons::OK : shell::MsgButtons::OKCancel;
    const int answer = m_messages.show(request);
    if (answer == kMsgOKDontShowAgain)
        return kRtnOKDontShow;
    // Any unknown answer counts as Cancel, so nothing goes ahead without an explicit OK.
    return answer == engine::MsgOK ? kRtnOK : kRtnCancel;
}

bool MyMsgBox(MyMsgBoxService &service, std::int16_t &flag, const QString &Message,
              const QString &Title, int IconType)
{
    if (flag == 1)
        return true;
    const int result = service.ShowMyMsgBox(Message, Title, IconType);
    if (result == kRtnCancel)
        return false;
    // kRtnOK and kRtnOKDontShow double as flag values: OK with the tick stores 1, and the next
    // call returns true without asking.
    flag = static_cast<std::int16_t>(result);
    return true;
}

} // namespace tessary::window
