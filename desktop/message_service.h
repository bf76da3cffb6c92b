// SPDX-License-Identifier: MIT
#pragma once

#include "engine/search_host.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QInputDialog;
class QWidget;

namespace tessary::desktop {

using engine::MsgButtons;
using engine::MsgIcon;
using engine::MsgResult;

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
};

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
