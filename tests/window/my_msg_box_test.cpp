/*
 * Checks a small message dialog with a "don't show again" box, and the function MyMsgBox that
 * decides from a flag whether to show it. The dialog tests show the real dialog, either directly
 * or modally. A modal showing blocks its caller, so the action that ends it has to be registered
 * beforehand. Other tests put a scripted message service in place of the dialog and look at what
 * was asked. In both ways a ticked OK sets the flag to 1, and a flag of 1 keeps the message from
 * being shown again.
 */
#include "window/my_msg_box.h"
#include "window/settings.h"
#include "shell/message_service.h"
#include "tests/window/dialog_driver.h"
#include "tests/support/scripted_messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tessary::window {
namespace {

using testing::WhenModalOpens;

// Returns null after recording a failure when the open dialog is of another type. The failure does
// not stop the test, so callers have to check the pointer.
frmMyMsgBox *asMsgBox(QDialog *dialog)
{
    auto *box = qobject_cast<frmMyMsgBox *>(dialog);
    EXPECT_NE(box, nullptr) << "another dialog opened";
    return box;
}

// What the user does in the dialog.
enum class Act { OK, TickAndOK, TickAndCancel, CloseByFrame, Escape };

// The box is ticked before the button is clicked, as the click ends the dialog. Esc is played by
// reject(), which is what QDialog calls for that key, and the frame's button by close().
void actOn(frmMyMsgBox *box, Act act)
{
    if (act == Act::TickAndOK || act == Act::TickAndCancel)
        box->chkDontShow->setChecked(true);
    switch (act) {
    case Act::OK:
    case Act::TickAndOK:
        box->OKButton->click();
        break;
    case Act::TickAndCancel:
        box->cmdCancel->click();
        break;
    case Act::CloseByFrame:
        box->close();
        break;
    case Act::Escape:
        box->reject();
        break;
    }
}

// The action is registered first because ShowMyMsgBox returns only after the dialog has ended. A
// dialog of the wrong type is rejected, so that the test fails instead of waiting for ever.
int showAndAct(int iconType, Act act)
{
    WhenModalOpens([act](QDialog *dialog) {
        if (auto *box = asMsgBox(dialog))
            actOn(box, act);
        else
            dialog->reject();
    });
    return ShowMyMsgBox(QStringLiteral("Be patient."), QStringLiteral("Be patient"), iconType);
}

TEST(frmMyMsgBox, ReturnsWhatTheUserDid)
{
    struct Case
    {
        const char *what;
        Act act;
        int rtn;
    };
    // The tick counts only together with OK: with Cancel it is dropped, and the result is the same
    // as for closing the frame or pressing Esc.
    const Case cases[] = {
        {"OK", Act::OK, kRtnOK},
        {"ticked and OK", Act::TickAndOK, kRtnOKDontShow},
        {"ticked and Cancel", Act::TickAndCancel, kRtnCancel},
        {"closed by its frame", Act::CloseByFrame, kRtnCancel},
        {"Esc", Act::Escape, kRtnCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(showAndAct(kMsgBoxWarning, c.act), c.rtn);
    }
}

TEST(frmMyMsgBox, ClosingByTheFrameAfterATickedOKIsStillCancel)
{
    // The first showing ends with the result for a ticked OK. The second sets no result by a
    // button, so a value kept from the first would show up here.
    EXPECT_EQ(showAndAct(kMsgBoxTip, Act::TickAndOK), kRtnOKDontShow);
    EXPECT_EQ(showAndAct(kMsgBoxTip, Act::CloseByFrame), kRtnCancel)
        << "never the result of an earlier showing";
}

TEST(frmMyMsgBox, TipShowsOnlyACentredOK)
{
    frmMyMsgBox box;
    box.Message = QStringLiteral("Searching can be slow.");
    box.IconType = kMsgBoxTip;
    // Message, title and icon type are plain fields that take effect when the box is shown. Until
    // then the title is still "Dialog", so they have to be set before show().
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Dialog"));
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Tessary")) << "empty title: the application's";
    EXPECT_EQ(box.lblMsg->text(), box.Message);
    EXPECT_FALSE(box.cmdCancel->isVisible());
    EXPECT_TRUE(box.imgTips->isVisible());
    EXPECT_FALSE(box.imgWarning->isVisible());
    EXPECT_FALSE(box.chkDontShow->isChecked());
    const int okCentre = box.OKButton->geometry().center().x();
    // One pixel of tolerance, because both centres are rounded to whole pixels: a box 301 wide has
    // its middle at 150.5, but the division gives 150.
    EXPECT_NEAR(okCentre, box.width() / 2, 1);
    box.close();
}

TEST(frmMyMsgBox, WarningShowsItsPictureAndBothButtons)
{
    // An icon type of 0 shows neither picture but keeps both buttons.
    for (const int iconType : {kMsgBoxWarning, 0}) {
        SCOPED_TRACE(iconType);
        frmMyMsgBox box;
        box.Title = QStringLiteral("Protect System Folders");
        box.IconType = iconType;
        box.show();
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Protect System Folders"));
        EXPECT_TRUE(box.OKButton->isVisible());
        EXPECT_TRUE(box.cmdCancel->isVisible());
        EXPECT_EQ(box.imgWarning->isVisible(), iconType == kMsgBoxWarning);
        EXPECT_FALSE(box.imgTips->isVisible());
        box.close();
    }
}

TEST(MyMsgBox, TheFlagFollowsTheAnswerAndCancelNeverSetsIt)
{
    struct Case
    {
        const char *what;
        std::int16_t flagBefore;
        Act act;
        bool result;
        std::int16_t flagAfter;
    };
    // The last case starts from 5 to show two things. The dialog still opens, since a silenced
    // message would give true and not false, and Cancel leaves the flag as it was instead of
    // setting it to 0.
    const Case cases[] = {
        {"OK ticked", 0, Act::TickAndOK, true, 1},
        {"OK", 0, Act::OK, true, 0},
        {"Cancel ticked", 0, Act::TickAndCancel, false, 0},
        {"closed by the frame", 0, Act::CloseByFrame, false, 0},
        {"Cancel ticked with an odd flag", 5, Act::TickAndCancel, false, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each round, because MyMsgBox changes the flag it is given and the table has
        // to stay as it is.
        std::int16_t flag = c.flagBefore;
        WhenModalOpens([act = c.act](QDialog *dialog) {
            if (auto *box = asMsgBox(dialog))
                actOn(box, act);
        });
        DialogMyMsgBoxService service(nullptr);
        EXPECT_EQ(MyMsgBox(service, flag, QStringLiteral("Careful."), QString(), kMsgBoxWarning),
                  c.result);
        EXPECT_EQ(flag, c.flagAfter);
    }
}

TEST(MyMsgBox, ASilencedMessageIsNotShown)
{
    testing::ScriptedMessages messages;
    MessagesMyMsgBoxService service{messages};
    // No answer is queued, as none should be needed: a silenced message counts as accepted and
    // returns true.
    std::int16_t flag = 1;
    EXPECT_TRUE(MyMsgBox(service, flag, QStringLiteral("Tip"), QString(), kMsgBoxTip));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(flag, 1);
}

TEST(MyMsgBox, AScriptedMessageServiceAnswersInPlaceOfTheDialog)
{
    struct Case
    {
        const char *what;
        int answer;
        bool result;
        std::int16_t flagAfter;
    };
    const Case cases[] = {
        {"OK ticked", kMsgOKDontShowAgain, true, 1},
        {"OK", engine::MsgOK, true, 0},
        {"Cancel", engine::MsgCancel, false, 0},
    };
    // Each round has its own service and flag, so a flag set by the ticked OK cannot silence the
    // rounds after it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScriptedMessages messages;
        MessagesMyMsgBoxService service{messages};
        messages.answers = {c.answer};
        std::int16_t flag = 0;
        EXPECT_EQ(MyMsgBox(service, flag, QStringLiteral("Careful."),
                           QStringLiteral("Protect System Folders"), kMsgBoxWarning),
                  c.result);
        EXPECT_EQ(flag, c.flagAfter);
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("Careful."));
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Protect System Folders"));
        EXPECT_EQ(messages.shown[0].icon, shell::MsgIcon::Exclamation);
        EXPECT_EQ(messages.shown[0].buttons, shell::MsgButtons::OKCancel);
    }
}

TEST(MyMsgBox, ResetWarningsAndTipsBringsASilencedWarningBackButNotTheLongSearchTip)
{
    testing::ScriptedMessages messages;
    MessagesMyMsgBoxService service{messages};
    Settings settings;
    // Two answers for three calls: the warning and the tip are each shown once and silenced, and
    // the third call returns true without asking.
    messages.answers = {kMsgOKDontShowAgain, kMsgOKDontShowAgain};
    const QString warning = QStringLiteral("Protection is off.");
    const QString patience = QStringLiteral("Searching can take long.");
    EXPECT_TRUE(
        MyMsgBox(service, settings.DontShowWarmProtWin, warning, QString(), kMsgBoxWarning));
    EXPECT_TRUE(MyMsgBox(service, settings.DontShowTipLongSrch, patience, QString(), kMsgBoxTip));
    EXPECT_TRUE(
        MyMsgBox(service, settings.DontShowWarmProtWin, warning, QString(), kMsgBoxWarning));
    EXPECT_EQ(messages.shown.size(), 2U) << "both silenced";

    ResetWarningsAndTips(settings);
    // A single answer, for the warning alone. The reset clears its flag but not that of the tip,
    // so the two calls below add one message and the total becomes 3. The plain OK leaves the
    // warning's flag at 0.
    messages.answers = {engine::MsgOK};
    EXPECT_TRUE(
        MyMsgBox(service, settings.DontShowWarmProtWin, warning, QString(), kMsgBoxWarning));
    EXPECT_TRUE(MyMsgBox(service, settings.DontShowTipLongSrch, patience, QString(), kMsgBoxTip));
    ASSERT_EQ(messages.shown.size(), 3U);
    EXPECT_EQ(messages.shown[2].text, warning);
    EXPECT_EQ(settings.DontShowWarmProtWin, 0);
}

TEST(MyMsgBox, ATipAsksTheMessageServiceWithOKAlone)
{
    testing::ScriptedMessages messages;
    MessagesMyMsgBoxService service{messages};
    messages.answers = {engine::MsgOK};
    std::int16_t flag = 0;
    // The result is not looked at; what matters is the request. A tip is asked with the
    // information icon and OK alone, a warning above with the exclamation icon and Cancel as well.
    MyMsgBox(service, flag, QStringLiteral("Be patient."), QString(), kMsgBoxTip);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].icon, shell::MsgIcon::Information);
    EXPECT_EQ(messages.shown[0].buttons, shell::MsgButtons::OK);
}

} // namespace
} // namespace tessary::window
