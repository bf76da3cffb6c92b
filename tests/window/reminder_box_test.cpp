// SPDX-License-Identifier: MIT
#include "desktop/message_service.h"
#include "tests/support/scripted_messages.h"
#include "tests/window/dialog_driver.h"
#include "window/reminder_box.h"
#include "window/settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tessary::window {
namespace {

using testing::WhenModalOpens;

// The expectation does not end the test, so the caller can get null here and has to check for it.
ReminderBox *asReminderBox(QDialog *dialog)
{
    auto *box = qobject_cast<ReminderBox *>(dialog);
    EXPECT_NE(box, nullptr) << "another dialog opened";
    return box;
}

// What the user does in the dialog.
enum class Act { OK, TickAndOK, TickAndCancel, CloseByFrame, Escape };

void actOn(ReminderBox *box, Act act)
{
    // The tick comes first because the button press ends the dialog.
    if (act == Act::TickAndOK || act == Act::TickAndCancel)
        box->dontShowBox->setChecked(true);
    switch (act) {
    case Act::OK:
    case Act::TickAndOK:
        box->okButton->click();
        break;
    case Act::TickAndCancel:
        box->cancelButton->click();
        break;
    case Act::CloseByFrame:
        // close() takes the path of the frame's close button, through the close event, while
        // reject() below is what QDialog runs for Esc. Both are tried because a dialog can handle
        // them differently.
        box->close();
        break;
    case Act::Escape:
        box->reject();
        break;
    }
}

// Registers the user's act, then opens the box. The order matters: showing a modal dialog blocks
// until it is ended, so nothing after the call could still press a button.
int showAndAct(int iconType, Act act)
{
    WhenModalOpens([act](QDialog *dialog) {
        // A dialog of another kind is rejected, so that the modal loop ends and the test fails
        // instead of hanging.
        if (auto *box = asReminderBox(dialog))
            actOn(box, act);
        else
            dialog->reject();
    });
    return ShowReminderBox(QStringLiteral("Be patient."), QStringLiteral("Be patient"), iconType);
}

TEST(ReminderBox, ReturnsWhatTheUserDid)
{
    struct Case
    {
        const char *what;
        Act act;
        int rtn;
    };
    // The tick counts only together with OK: ticked and Cancel gives the same result as Esc or the
    // frame.
    const Case cases[] = {
        {"OK", Act::OK, kReminderOK},
        {"ticked and OK", Act::TickAndOK, kReminderOKDontShow},
        {"ticked and Cancel", Act::TickAndCancel, kReminderCancel},
        {"closed by its frame", Act::CloseByFrame, kReminderCancel},
        {"Esc", Act::Escape, kReminderCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(showAndAct(kReminderWarning, c.act), c.rtn);
    }
}

// The first showing ends with the ticked result. The second is ended without any button, the case
// in which a result kept between showings would come back.
TEST(ReminderBox, ClosingByTheFrameAfterATickedOKIsStillCancel)
{
    EXPECT_EQ(showAndAct(kReminderTip, Act::TickAndOK), kReminderOKDontShow);
    EXPECT_EQ(showAndAct(kReminderTip, Act::CloseByFrame), kReminderCancel)
        << "never the result of an earlier showing";
}

TEST(ReminderBox, TipShowsOnlyACentredOK)
{
    ReminderBox box;
    box.message = QStringLiteral("Searching can be slow.");
    box.iconType = kReminderTip;
    // Setting the fields changes nothing visible yet; title, text and pictures are compared after
    // show(), so the fields have to be set before it.
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Dialog"));
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Tessary")) << "empty title: the application's";
    EXPECT_EQ(box.messageLabel->text(), box.message);
    EXPECT_FALSE(box.cancelButton->isVisible());
    EXPECT_TRUE(box.tipPicture->isVisible());
    EXPECT_FALSE(box.warningPicture->isVisible());
    EXPECT_FALSE(box.dontShowBox->isChecked());
    // One pixel of tolerance takes up the rounding. In a box 300 wide the middle is 150, and a
    // button 80 wide at x 110 covers 110 to 189, whose centre Qt gives as 149.
    const int okCentre = box.okButton->geometry().center().x();
    EXPECT_NEAR(okCentre, box.width() / 2, 1);
    box.close();
}

TEST(ReminderBox, WarningShowsItsPictureAndBothButtons)
{
    // Type 0 has neither picture but keeps both buttons, so hiding Cancel belongs to the tip, not
    // to the missing warning picture.
    for (const int iconType : {kReminderWarning, 0}) {
        SCOPED_TRACE(iconType);
        ReminderBox box;
        box.title = QStringLiteral("Protect System Folders");
        box.iconType = iconType;
        box.show();
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Protect System Folders"));
        EXPECT_TRUE(box.okButton->isVisible());
        EXPECT_TRUE(box.cancelButton->isVisible());
        EXPECT_EQ(box.warningPicture->isVisible(), iconType == kReminderWarning);
        EXPECT_FALSE(box.tipPicture->isVisible());
        box.close();
    }
}

TEST(Remind, TheFlagFollowsTheAnswerAndCancelNeverSetsIt)
{
    struct Case
    {
        const char *what;
        std::int16_t flagBefore;
        Act act;
        bool result;
        std::int16_t flagAfter;
    };
    // The last case starts from a flag that is neither 0 nor 1. Cancel has to leave the 5 as it
    // is, not write 0. Its result is false, where a flag of 1 gives true without asking.
    const Case cases[] = {
        {"OK ticked", 0, Act::TickAndOK, true, 1},
        {"OK", 0, Act::OK, true, 0},
        {"Cancel ticked", 0, Act::TickAndCancel, false, 0},
        {"closed by the frame", 0, Act::CloseByFrame, false, 0},
        {"Cancel ticked with an odd flag", 5, Act::TickAndCancel, false, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::int16_t flag = c.flagBefore;
        // The act is copied into the callback, which therefore holds no reference to the loop's
        // case.
        WhenModalOpens([act = c.act](QDialog *dialog) {
            if (auto *box = asReminderBox(dialog))
                actOn(box, act);
        });
        // This service opens the real ReminderBox, which is why the dialog driver is needed. The
        // tests below use MessagesReminderService, where a script gives the answer and no dialog
        // opens.
        DialogReminderService service(nullptr);
        EXPECT_EQ(Remind(service, flag, QStringLiteral("Careful."), QString(), kReminderWarning),
                  c.result);
        EXPECT_EQ(flag, c.flagAfter);
    }
}

TEST(Remind, ASilencedMessageIsNotShown)
{
    testing::ScriptedMessages messages;
    MessagesReminderService service{messages};
    std::int16_t flag = 1;
    // A silenced message counts as agreed: the result is true, as after OK, so the caller goes on
    // with its work.
    EXPECT_TRUE(Remind(service, flag, QStringLiteral("Tip"), QString(), kReminderTip));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(flag, 1);
}

TEST(Remind, AScriptedMessageServiceAnswersInPlaceOfTheDialog)
{
    struct Case
    {
        const char *what;
        int answer;
        bool result;
        std::int16_t flagAfter;
    };
    // kMsgOKDontShowAgain is how a message service reports OK with the tick. It gives the same
    // result and flag as the ticked dialog above.
    const Case cases[] = {
        {"OK ticked", kMsgOKDontShowAgain, true, 1},
        {"OK", desktop::MsgOK, true, 0},
        {"Cancel", desktop::MsgCancel, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so that shown holds this case's message alone and index 0 is the
        // right one.
        testing::ScriptedMessages messages;
        MessagesReminderService service{messages};
        messages.answers = {c.answer};
        std::int16_t flag = 0;
        EXPECT_EQ(Remind(service, flag, QStringLiteral("Careful."),
                         QStringLiteral("Protect System Folders"), kReminderWarning),
                  c.result);
        EXPECT_EQ(flag, c.flagAfter);
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("Careful."));
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Protect System Folders"));
        EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Exclamation);
        EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::OKCancel);
    }
}

TEST(Remind, ResetWarningsAndTipsBringsASilencedWarningBackButNotTheLongSearchTip)
{
    testing::ScriptedMessages messages;
    MessagesReminderService service{messages};
    Settings settings;
    // Two answers serve three calls: the first and the second call each use one and set their
    // flags, and the third finds its flag set and shows nothing.
    messages.answers = {kMsgOKDontShowAgain, kMsgOKDontShowAgain};
    const QString warning = QStringLiteral("Protection is off.");
    const QString patience = QStringLiteral("Searching can take long.");
    EXPECT_TRUE(Remind(service, settings.dontShowProtectedFolderWarning, warning, QString(),
                       kReminderWarning));
    EXPECT_TRUE(Remind(service, settings.dontShowLongSearchTip, patience, QString(), kReminderTip));
    EXPECT_TRUE(Remind(service, settings.dontShowProtectedFolderWarning, warning, QString(),
                       kReminderWarning));
    EXPECT_EQ(messages.shown.size(), 2U) << "both silenced";

    ResetWarningsAndTips(settings);
    // One answer is enough for the two calls below. The reset cleared the warning's flag, so the
    // warning asks; the tip's flag survived, so the tip stays silent. The total goes from 2 to 3.
    messages.answers = {desktop::MsgOK};
    EXPECT_TRUE(Remind(service, settings.dontShowProtectedFolderWarning, warning, QString(),
                       kReminderWarning));
    EXPECT_TRUE(Remind(service, settings.dontShowLongSearchTip, patience, QString(), kReminderTip));
    ASSERT_EQ(messages.shown.size(), 3U);
    EXPECT_EQ(messages.shown[2].text, warning);
    // Plain OK leaves the flag at 0, so the warning would be shown again next time.
    EXPECT_EQ(settings.dontShowProtectedFolderWarning, 0);
}

TEST(Remind, ATipAsksTheMessageServiceWithOKAlone)
{
    testing::ScriptedMessages messages;
    MessagesReminderService service{messages};
    messages.answers = {desktop::MsgOK};
    std::int16_t flag = 0;
    Remind(service, flag, QStringLiteral("Be patient."), QString(), kReminderTip);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Information);
    // A tip leaves nothing to refuse, so there is no Cancel; a warning asks with OKCancel, as the
    // test with the scripted answers shows.
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::OK);
}

} // namespace
} // namespace tessary::window
