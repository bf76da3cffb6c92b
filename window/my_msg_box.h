#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tessary::shell {
class MessageService;
}

namespace tessary::window {

// IconType of the message dialog.
inline constexpr int kMsgBoxWarning = 1; // warning picture, OK and Cancel
inline constexpr int kMsgBoxTip = 2;     // tip picture, OK alone and centred

// Rtn of the message dialog.
inline constexpr int kRtnOK = 0;
inline constexpr int kRtnOKDontShow = 1;
inline constexpr int kRtnCancel = 2;

// The answer a scripted message service gives to a MyMsgBox request for
// "OK with 'Don't show this dialog again.' ticked" (plain MsgOK is OK
// without the tick, anything else Cancel).
inline constexpr int kMsgOKDontShowAgain = 100;

// A warning or tip with a "Don't show this dialog again." box. Set Message,
// Title (empty: "Tessary") and IconType, then exec(); Rtn holds the result.
// Closing the dialog by its frame or with Esc counts as Cancel.
class frmMyMsgBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmMyMsgBox(QWidget *parent = nullptr);

    QString Message;
    QString Title;
    int IconType = 0;
    int Rtn = kRtnOK;

    QLabel *imgWarning;
    QLabel *imgTips;
    QLabel *lblMsg;
    QCheckBox *chkDontShow;
    QPushButton *OKButton;
    QPushButton *cmdCancel;

    // Shows Message, Title and IconType. Runs once: when the dialog is first
    // shown, unless called before.
    void Load();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OKButton_Click();

    QHBoxLayout *m_buttonRow;
    bool m_loaded = false;
};

// Shows frmMyMsgBox modally, owned by `owner`, and returns its Rtn.
int ShowMyMsgBox(const QString &Message, const QString &Title, int IconType,
                 QWidget *owner = nullptr);

// Where MyMsgBox shows its dialog, so that tests can answer it.
class MyMsgBoxService
{
public:
    virtual ~MyMsgBoxService() = default;
    // Returns Rtn: kRtnOK, kRtnOKDontShow or kRtnCancel.
    virtual int ShowMyMsgBox(const QString &Message, const QString &Title, int IconType) = 0;
};

// The real dialog, owned by `owner`, or by the active window when none is given.
class DialogMyMsgBoxService final : public MyMsgBoxService
{
public:
    explicit DialogMyMsgBoxService(QWidget *owner = nullptr)
        : m_owner(owner)
    {
    }
    int ShowMyMsgBox(const QString &Message, const QString &Title, int IconType) override;

private:
    QWidget *m_owner;
};

// Asks a message service instead: the request carries the message, title,
// icon (warning: exclamation, tip: information) and buttons (tip: OK, else
// OK and Cancel); kMsgOKDontShowAgain answers with the tick.
class MessagesMyMsgBoxService final : public MyMsgBoxService
{
public:
    explicit MessagesMyMsgBoxService(shell::MessageService &messages)
        : m_messages(messages)
    {
    }
    int ShowMyMsgBox(const QString &Message, const QString &Title, int IconType) override;

private:
    shell::MessageService &m_messages;
};

// Shows the message unless its don't-show flag is 1. Returns false only when
// the user cancelled; OK sets the flag to 1 with the box ticked, else 0.
// Cancel leaves the flag as it was.
bool MyMsgBox(MyMsgBoxService &service, std::int16_t &flag, const QString &Message,
              const QString &Title, int IconType);

} // namespace tessary::window
