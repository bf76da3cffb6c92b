// SPDX-License-Identifier: MIT
#include "window/reminder_box.h"

#include "desktop/message_service.h"
#include "window/form_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tessary::window {

namespace {

// Builds a modal dialog with a picture, a message and a tick box, and turns the answer into a
// result code. The caller fills the public fields, load() copies them into the widgets, and the OK
// and Cancel paths set choice before the dialog closes. Remind() works one level above: it asks a
// ReminderService, here either this dialog or a message service, and keeps the answer in the
// caller's flag.
constexpr int kPictureSize = 32;
constexpr int kMessageWidth = 360;

// The picture starts hidden; load() shows the one that matches iconType, or neither for another
// value.
QLabel *makePicture(QWidget *parent, QStyle::StandardPixmap which, const char *name)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setPixmap(parent->style()->standardIcon(which).pixmap(kPictureSize, kPictureSize));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->hide();
    return picture;
}

} // namespace

ReminderBox::ReminderBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , warningPicture(makePicture(this, QStyle::SP_MessageBoxWarning, "imgWarning"))
    , tipPicture(makePicture(this, QStyle::SP_MessageBoxInformation, "imgTips"))
    , messageLabel(new QLabel(this))
    , dontShowBox(new QCheckBox(tr("Don't show this dialog again."), this))
    , okButton(MakeButton(this, tr("OK"), "OKButton"))
    , cancelButton(MakeButton(this, tr("Cancel"), "cmdCancel"))
    , m_buttonRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("frmMyMsgBox"));
    setWindowTitle(tr("Dialog"));
    messageLabel->setObjectName(QStringLiteral("lblMsg"));
    messageLabel->setWordWrap(true);
    // With Qt's default format, a message that looks like HTML would be rendered as rich text.
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setMinimumWidth(kMessageWidth);
    dontShowBox->setObjectName(QStringLiteral("chkDontShow"));
    okButton->setDefault(true);

    auto *messageRow = new QHBoxLayout;
    messageRow->addWidget(warningPicture);
    messageRow->addWidget(tipPicture);
    messageRow->addWidget(messageLabel, 1);
    // This stretch pushes the buttons to the right. For a tip, load() adds a second one behind
    // them, which centres the OK button.
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(okButton);
    m_buttonRow->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    // The dialog follows its size hint, so it adapts when load() sets the text and hides widgets,
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(messageRow);
    layout->addWidget(dontShowBox);
    layout->addLayout(m_buttonRow);

    connect(okButton, &QPushButton::clicked, this, &ReminderBox::acceptChoices);
    connect(cancelButton, &QPushButton::clicked, this, &ReminderBox::reject);
}

void ReminderBox::load()
{
    // A second run would add another stretch to the button row and clear a tick the user has set.
    if (m_loaded)
        return;
    m_loaded = true;
    messageLabel->setText(message);
    setWindowTitle(desktop::BoxTitle(title));
    warningPicture->setVisible(iconType == kReminderWarning);
    tipPicture->setVisible(iconType == kReminderTip);
    if (iconType == kReminderTip) {
        cancelButton->hide();
        m_buttonRow->addStretch();
    }
    dontShowBox->setChecked(false);
    // Lays out the new contents at once instead of waiting for the event loop.
    layout()->activate();
}

void ReminderBox::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    QDialog::showEvent(event);
}

void ReminderBox::acceptChoices()
{
    // choice has to be set before accept(), which ends exec().
    choice = dontShowBox->isChecked() ? kReminderOKDontShow : kReminderOK;
    accept();
}

// QDialog also comes here for Esc and the frame's close button. Without this override, choice
// would keep its initial kReminderOK on those paths. The tick is ignored.
void ReminderBox::reject()
{
    choice = kReminderCancel;
    QDialog::reject();
}

int ShowReminderBox(const QString &message, const QString &title, int iconType, QWidget *owner)
{
    ReminderBox dialog(owner);
    dialog.message = message;
    dialog.title = title;
    dialog.iconType = iconType;
    dialog.load();
    dialog.exec();
    return dialog.choice;
}

int DialogReminderService::showReminder(const QString &message, const QString &title, int iconType)
{
    // With no owner given and no active window either, the dialog gets a null parent.
    QWidget *owner = m_owner != nullptr ? m_owner : QApplication::activeWindow();
    return window::ShowReminderBox(message, title, iconType, owner);
}

int MessagesReminderService::showReminder(const QString &message, const QString &title,
                                          int iconType)
{
    desktop::MessageRequest request;
    request.text = message;
    request.title = title;
    // An iconType that is neither warning nor tip gets no icon, but still OK and Cancel.
    request.icon = iconType == kReminderWarning ? desktop::MsgIcon::Exclamation
                   : iconType == kReminderTip   ? desktop::MsgIcon::Information
                                                : desktop::MsgIcon::None;
    request.buttons
        = iconType == kReminderTip ? desktop::MsgButtons::OK : desktop::MsgButtons::OKCancel;
    const int answer = m_messages.show(request);
    if (answer == kMsgOKDontShowAgain)
        return kReminderOKDontShow;
    return answer == desktop::MsgOK ? kReminderOK : kReminderCancel;
}

bool Remind(ReminderService &service, std::int16_t &flag, const QString &message,
            const QString &title, int iconType)
{
    // A flag of 1 counts as consent: the service is not asked at all.
    if (flag == 1)
        return true;
    const int result = service.showReminder(message, title, iconType);
    if (result == kReminderCancel)
        return false;
    // The codes for OK (0) and OK with the tick (1) serve directly as flag values. Cancel (2) has
    // returned above, so it cannot end up in the flag.
    flag = static_cast<std::int16_t>(result);
    return true;
}

} // namespace tessary::window
