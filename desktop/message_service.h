// SPDX-License-Identifier: MIT
#pragma once

#include "engine/task_host.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QInputDialog;
class QWidget;

namespace tessary::desktop {

// The icon of a box.
enum class MsgIcon : int {
    None = 0,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64
};
// The buttons of a box.
enum class MsgButtons : int { OK = 0, OKCancel = 1, YesNoCancel = 3, YesNo = 4 };
// The button pressed.
enum MsgResult : int { MsgOK = 1, MsgCancel = 2, MsgYes = 6, MsgNo = 7 };

struct MessageRequest
{
    MessageRequest() = default;
    MessageRequest(QString boxText, QString boxTitle = {}, MsgIcon boxIcon = MsgIcon::None,
                   MsgButtons boxButtons = MsgButtons::OK)
        : text(std::move(boxText))
        , title(std::move(boxTitle))
        , icon(boxIcon)
        , buttons(boxButtons)
    {
    }

    QString text;
    QString title; // empty: "Tessary"
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    // The button that Enter presses: OK or Yes unless this names the other
    // button of the box (MsgCancel with OKCancel, MsgNo with YesNo).
    std::optional<MsgResult> defaultButton;
};

struct InputRequest
{
    QString prompt;
    QString title;
    QString defaultText;
};

// Every message box and input box of the program goes through this service,
// so that tests can answer them and read what was shown.
class MessageService
{
public:
    virtual ~MessageService() = default;
    // Returns the button pressed (MsgResult).
    virtual int show(const MessageRequest &request) = 0;
    // The text entered, or nothing when the box was cancelled.
    virtual std::optional<QString> input(const InputRequest &request) = 0;
    // Shows a long task's question as its box and returns the answer given.
    engine::Answer ask(const engine::Question &question);
};

// The box that puts a long task's question: its text and title, the icon
// of its kind, the buttons of its answers, its default answer's button.
MessageRequest BoxOf(const engine::Question &question);
// The answer that a button of such a box gives.
engine::Answer AnswerOf(int button);

// The real service, on QMessageBox and QInputDialog.
class QtMessageService final : public MessageService
{
public:
    int show(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
};

// The title a box shows: the request's, or "Tessary" when it has none.
QString BoxTitle(const QString &title);

// The input box of a request, not yet shown. Its prompt shows as given; a
// screen reader reads it without the line breaks, each line a sentence of
// one text.
std::unique_ptr<QInputDialog> MakeInputBox(const InputRequest &request, QWidget *owner);

} // namespace tessary::desktop
