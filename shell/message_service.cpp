/*
 * Turns the program's message and input requests into modal Qt dialogs and their answers back into
 * engine codes or text. Both kinds of dialog block until the user answers, and both take their
 * title through BoxTitle(), so an empty one shows the program's name. No state is kept between
 * calls.
 */
#include "shell/message_service.h"

#include <QInputDialog>
#include <QMessageBox>

namespace tessary::shell {

QString BoxTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Tessary") : title;
}

namespace {

QMessageBox::Icon toQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int QtMessageService::show(const MessageRequest &request)
{
    QMessageBox box(toQtIcon(request.icon), BoxTitle(request.title), request.text);
    switch (request.buttons) {
    case MsgButtons::OK:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return engine::MsgOK;
    case QMessageBox::Yes:
        return engine::MsgYes;
    case QMessageBox::No:
        return engine::MsgNo;
    default:
        // Whatever else ends the box counts as the negative answer, which is No where the box has
        // no Cancel button.
        return request.buttons == MsgButtons::YesNo ? engine::MsgNo : engine::MsgCancel;
    }
}

std::optional<QString> QtMessageService::input(const InputRequest &request)
{
    // This flag tells an accepted empty text, returned as "", from a cancelled dialog, returned as
    // nullopt.
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, BoxTitle(request.title), request.prompt,
                                               QLineEdit::Normal, request.defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace tessary::shell
