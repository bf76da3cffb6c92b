// SPDX-License-Identifier: MIT
#include "desktop/message_service.h"

#include "desktop/translated_text.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

namespace tessary::desktop {

// Shows message boxes and input boxes with Qt, and translates between a long task's questions and
// those boxes. MessageService::ask turns a question into a request, hands it to the virtual show
// and maps the pressed button back to an answer, so a class that overrides show also decides how
// questions are answered. QtMessageService builds its boxes over the active window and runs them
// with exec, which holds the caller until the user is done. Both kinds of box take their title
// from here.
QString BoxTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Tessary") : title;
}

namespace {

// There is no default label, so a compiler that checks switches can point out an enumerator
// without a case. None leaves the switch and gets NoIcon.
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

MsgIcon iconOf(engine::QuestionKind kind)
{
    switch (kind) {
    case engine::QuestionKind::Error:
        return MsgIcon::Critical;
    case engine::QuestionKind::Question:
        return MsgIcon::Question;
    case engine::QuestionKind::Warning:
        return MsgIcon::Exclamation;
    case engine::QuestionKind::Information:
        return MsgIcon::Information;
    case engine::QuestionKind::Plain:
        break;
    }
    return MsgIcon::None;
}

MsgButtons buttonsOf(engine::Answers answers)
{
    switch (answers) {
    case engine::Answers::OkCancel:
        return MsgButtons::OKCancel;
    case engine::Answers::YesNoCancel:
        return MsgButtons::YesNoCancel;
    case engine::Answers::YesNo:
        return MsgButtons::YesNo;
    case engine::Answers::Ok:
        break;
    }
    return MsgButtons::OK;
}

MsgResult buttonOf(engine::Answer answer)
{
    switch (answer) {
    case engine::Answer::Cancel:
        return MsgCancel;
    case engine::Answer::Yes:
        return MsgYes;
    case engine::Answer::No:
        return MsgNo;
    case engine::Answer::Ok:
        break;
    }
    return MsgOK;
}

} // namespace

MessageRequest BoxOf(const engine::Question &question)
{
    // The text goes through TranslatedText; the title is read as UTF-8 and used as it is.
    MessageRequest box(TranslatedText(question.text), QString::fromStdString(question.title),
                       iconOf(question.kind), buttonsOf(question.answers));
    // Without a default answer the button stays unset, and show falls back to OK or Yes.
    if (question.defaultAnswer)
        box.defaultButton = buttonOf(*question.defaultAnswer);
    return box;
}

// The reverse of buttonOf. A value other than Cancel, Yes or No counts as Ok.
engine::Answer AnswerOf(int button)
{
    switch (button) {
    case MsgCancel:
        return engine::Answer::Cancel;
    case MsgYes:
        return engine::Answer::Yes;
    case MsgNo:
        return engine::Answer::No;
    default:
        return engine::Answer::Ok;
    }
}

engine::Answer MessageService::ask(const engine::Question &question)
{
    return AnswerOf(show(BoxOf(question)));
}

int QtMessageService::show(const MessageRequest &request)
{
    // Owned by the active window, so that it is centred over it.
    QMessageBox box(toQtIcon(request.icon), BoxTitle(request.title), request.text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    // An unset optional compares unequal to every button, so a request without a default gets the
    // first button of its box.
    const auto defaultIs = [&request](MsgResult button) { return request.defaultButton == button; };
    switch (request.buttons) {
    case MsgButtons::OK:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MsgButtons::OKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(defaultIs(MsgCancel) ? QMessageBox::Cancel : QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(defaultIs(MsgNo) ? QMessageBox::No : QMessageBox::Yes);
        // This box has no Cancel, so leaving it with Esc counts as No, never as agreement.
        box.setEscapeButton(QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // defaultButton is not consulted here: Enter presses Yes whatever the request names.
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // Esc and the window frame's close press the escape button.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgOK;
    case QMessageBox::Yes:
        return MsgYes;
    case QMessageBox::No:
        return MsgNo;
    default:
        // Cancel lands here, as does a result that matches no case; a Yes/No box reports No
        // because its callers are not offered Cancel.
        return request.buttons == MsgButtons::YesNo ? MsgNo : MsgCancel;
    }
}

// The returned pointer owns the box although owner is its Qt parent as well, so it must be
// released before owner is destroyed.
std::unique_ptr<QInputDialog> MakeInputBox(const InputRequest &request, QWidget *owner)
{
    auto box = std::make_unique<QInputDialog>(owner);
    box->setWindowTitle(BoxTitle(request.title));
    box->setInputMode(QInputDialog::TextInput);
    box->setLabelText(request.prompt);
    box->setTextValue(request.defaultText);
    // The pair \r\n comes first in the pattern so that it counts as one break. "Name:\r\n\r\nNo
    // blanks" splits into three lines, loses the empty one and is spoken as "Name: No blanks".
    QStringList lines = request.prompt.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    const QString spoken = lines.join(QLatin1Char(' '));
    // QInputDialog has no accessor for its inner widgets, so they are found by type; if one is
    // missing, its name is simply not set.
    if (auto *label = box->findChild<QLabel *>())
        label->setAccessibleName(spoken);
    if (auto *edit = box->findChild<QLineEdit *>())
        edit->setAccessibleName(spoken);
    return box;
}

std::optional<QString> QtMessageService::input(const InputRequest &request)
{
    const std::unique_ptr<QInputDialog> box = MakeInputBox(request, QApplication::activeWindow());
    // Cancelling gives no value, while OK on an empty field gives an empty string; callers can
    // tell the two apart.
    if (box->exec() != QDialog::Accepted)
        return std::nullopt;
    return box->textValue();
}

} // namespace tessary::desktop
