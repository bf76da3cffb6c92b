// SPDX-License-Identifier: MIT
// A long task's question becomes the box the window shows, and the button
// pressed becomes its answer.
#include "desktop/message_service.h"
#include "tests/support/scripted_messages.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>
#include <optional>

namespace tessary::desktop {
namespace {

using engine::Answer;
using engine::Answers;
using engine::QuestionKind;

// Checks the way from an engine question to a message box and back. BoxOf turns a question into
// the request for a box, and each row of BoxCase pairs a question's settings with the icon,
// buttons and default button that request must carry. For the way back, ScriptedMessages supplies
// prepared button results and records the boxes asked for, so ask() can be compared answer by
// answer. The last test installs a translator in the application, which is shared state, and
// removes it again.
struct BoxCase
{
    QuestionKind kind;
    Answers answers;
    std::optional<Answer> defaultAnswer;
    MsgIcon icon;
    MsgButtons buttons;
    std::optional<MsgResult> defaultButton;
};

TEST(QuestionBox, EachKindAndAnswersHaveTheirIconButtonsAndDefault)
{
    // An empty default answer must stay empty in the request rather than become some button. The
    // rows with a default include both Yes and No, and both Ok and Cancel, so a fixed choice of
    // button would fail.
    const BoxCase cases[] = {
        {QuestionKind::Plain, Answers::Ok, {}, MsgIcon::None, MsgButtons::OK, {}},
        {QuestionKind::Error, Answers::Ok, {}, MsgIcon::Critical, MsgButtons::OK, {}},
        {QuestionKind::Question, Answers::YesNo, Answer::No, MsgIcon::Question, MsgButtons::YesNo,
         MsgNo},
        {QuestionKind::Warning, Answers::OkCancel, Answer::Cancel, MsgIcon::Exclamation,
         MsgButtons::OKCancel, MsgCancel},
        {QuestionKind::Information, Answers::YesNoCancel, Answer::Yes, MsgIcon::Information,
         MsgButtons::YesNoCancel, MsgYes},
        {QuestionKind::Question, Answers::OkCancel, Answer::Ok, MsgIcon::Question,
         MsgButtons::OKCancel, MsgOK},
    };
    for (const BoxCase &c : cases) {
        engine::Question question;
        // The line break is part of the text and must reach the box unchanged.
        question.text = {engine::Verbatim("Go on?\r\nThe rest.")};
        question.title = "Delete";
        question.kind = c.kind;
        question.answers = c.answers;
        question.defaultAnswer = c.defaultAnswer;
        const MessageRequest box = BoxOf(question);
        EXPECT_EQ(box.text, QStringLiteral("Go on?\r\nThe rest."));
        EXPECT_EQ(box.title, QStringLiteral("Delete"));
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.defaultButton, c.defaultButton);
    }
}

TEST(QuestionBox, TheButtonPressedIsTheAnswer)
{
    testing::ScriptedMessages messages;
    engine::Question question;
    question.text = {engine::Verbatim("Replace?")};
    question.answers = Answers::YesNoCancel;
    // The results are used up in this order, one for each ask() in the loop below. MsgOK is not a
    // button of a Yes/No/Cancel box; it is here so that the fourth result is converted too.
    messages.answers = {MsgYes, MsgNo, MsgCancel, MsgOK};
    for (const Answer answer : {Answer::Yes, Answer::No, Answer::Cancel, Answer::Ok})
        EXPECT_EQ(messages.ask(question), answer);
    // Stops the test here on a wrong count, because front() on an empty list is undefined.
    ASSERT_EQ(messages.shown.size(), 4U);
    EXPECT_EQ(messages.shown.front().text, QStringLiteral("Replace?"));
    EXPECT_EQ(messages.shown.front().title, QString()) << "the box shows \"Tessary\"";
}

// The German of one question, as a loaded translation gives it.
class GermanQuestion : public QTranslator
{
public:
    [[nodiscard]] QString translate(const char *context, const char *source,
                                    const char * /*disambiguation*/, int n) const override
    {
        // Matches only for a count of 2 and the plural source, so the German text appears only if
        // context, count and plural form all arrive here. The %n stays in the returned text and is
        // replaced by the number afterwards.
        if (QLatin1String(context) == QLatin1String("FileOperation") && n == 2
            && QLatin1String(source)
                   == QLatin1String("Are you sure you want to delete these %n files permanently?"))
            return QStringLiteral("Möchten Sie diese %n Dateien wirklich endgültig löschen?");
        // A null string tells Qt that this translator has no text for the source, and the lookup
        // goes on to the source text itself.
        return {};
    }
    // No translation file is loaded, so the base class would report the translator as empty.
    [[nodiscard]] bool isEmpty() const override { return false; }
};

TEST(QuestionBox, ShowsTheQuestionInTheWindowsLanguage)
{
    GermanQuestion german;
    QCoreApplication::installTranslator(&german);
    engine::Question question;
    // The second piece is verbatim and contains "%1", which must survive the filling in of the
    // first piece's count.
    question.text = {engine::CountedText("FileOperation",
                                         "Are you sure you want to delete this file permanently?",
                                         "Are you sure you want to delete these %n files "
                                         "permanently?",
                                         2),
                     engine::Verbatim("\r\n/a/100%1.txt")};
    EXPECT_EQ(BoxOf(question).text,
              QStringLiteral("Möchten Sie diese 2 Dateien wirklich endgültig löschen?\r\n"
                             "/a/100%1.txt"));
    // The application keeps only a pointer to the local translator. The check above is an EXPECT,
    // so this line is reached even when it fails.
    QCoreApplication::removeTranslator(&german);
}

} // namespace
} // namespace tessary::desktop
