// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tessary::desktop {
class MessageService;
}

namespace tessary::window {

// The pictures of the reminder box (its iconType).
inline constexpr int kReminderWarning = 1; // warning picture, OK and Cancel
inline constexpr int kReminderTip = 2;     // tip picture, OK alone and centred

// What the user chose in the reminder box (its choice).
inline constexpr int kReminderOK = 0;
inline constexpr int kReminderOKDontShow = 1;
inline constexpr int kReminderCancel = 2;

// The answer a scripted message service gives to a Remind request for
// "OK with 'Don't show this dialog again.' ticked" (plain MsgOK is OK
// without the tick, anything else Cancel).
inline constexpr int kMsgOKDontShowAgain = 100;

// A warning or tip with a "Don't show this dialog again." box. Set message,
// title (empty: "Tessary") and iconType, then exec(); choice holds the result.
// Closing the dialog by its frame or with Esc counts as Cancel.
class ReminderBox : public QDialog
{
    Q_OBJECT
public:
    explicit ReminderBox(QWidget *parent = nullptr);

    QString message;
    QString title;
    int iconType = 0;
    int choice = kReminderOK;

    QLabel *warningPicture;
    QLabel *tipPicture;
    QLabel *messageLabel;
    QCheckBox *dontShowBox;
    QPushButton *okButton;
    QPushButton *cancelButton;

    // Shows message, title and iconType. Runs once: when the dialog is first
    // shown, unless called before.
    void load();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void acceptChoices();

    QHBoxLayout *m_buttonRow;
    bool m_loaded = false;
};

// Shows ReminderBox modally, owned by `owner`, and returns its choice.
int ShowReminderBox(const QString &message, const QString &title, int iconType,
                    QWidget *owner = nullptr);

// Where Remind shows its dialog, so that tests can answer it.
class ReminderService
{
public:
    virtual ~ReminderService() = default;
    // Returns choice: kReminderOK, kReminderOKDontShow or kReminderCancel.
    virtual int showReminder(const QString &message, const QString &title, int iconType) = 0;
};

// The real dialog, owned by `owner`, or by the active window when none is given.
class DialogReminderService final : public ReminderService
{
public:
    explicit DialogReminderService(QWidget *owner = nullptr)
        : m_owner(owner)
    {
    }
    int showReminder(const QString &message, const QString &title, int iconType) override;

private:
    QWidget *m_owner;
};

// Asks a message service instead: the request carries the message, title,
// icon (warning: exclamation, tip: information) and buttons (tip: OK, else
// OK and Cancel); kMsgOKDontShowAgain answers with the tick.
class MessagesReminderService final : public ReminderService
{
public:
    explicit MessagesReminderService(desktop::MessageService &messages)
        : m_messages(messages)
    {
    }
    int showReminder(const QString &message, const QString &title, int iconType) override;

private:
    desktop::MessageService &m_messages;
};

// Shows the message unless its don't-show flag is 1. Returns false only when
// the user cancelled; OK sets the flag to 1 with the box ticked, else 0.
// Cancel leaves the flag as it was.
bool Remind(ReminderService &service, std::int16_t &flag, const QString &message,
            const QString &title, int iconType);

} // namespace tessary::window
