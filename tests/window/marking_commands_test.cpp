// SPDX-License-Identifier: MIT
#include "results/result_lists.h"
#include "window/marking_commands.h"
#include "window/reminder_box.h"
#include "window/settings.h"
// GCC 12 at -O2 takes the optional answer of the scripted input box, unused
// here, for uninitialized in this file: a false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tests/support/scripted_messages.h"
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

namespace tessary::window {
namespace {

using results::ResultList;
using results::ResultListId;

// The rows are named f0, f1 and f2. Marks and selection keep the defaults of a row, and the tests
// below count on both being off.
ResultList threeRows()
{
    ResultList list(ResultListId::Duplicates);
    list.rows.resize(3);
    for (std::size_t i = 0; i < list.rows.size(); ++i)
        list.rows[i].name = "f" + std::to_string(i);
    return list;
}

std::size_t markedCount(const ResultList &list)
{
    std::size_t count = 0;
    for (const results::ResultRow &row : list.rows)
        count += row.marked ? 1 : 0;
    return count;
}

class MarkingCommands : public ::testing::Test
{
protected:
    Settings settings;
    // Must stay above reminders, which is built from it: members are initialised in the order of
    // their declaration.
    testing::ScriptedMessages messages;
    MessagesReminderService reminders{messages};
    ResultList list = threeRows();
};

TEST_F(MarkingCommands, MarkAllMarksEveryRowThenAdvisesUntilSilenced)
{

    // One answer is enough for all three calls. It accepts the tip and silences it, which sets the
    // flag in the settings to 1.
    messages.answers = {kMsgOKDontShowAgain};
    EXPECT_TRUE(MarkAllRows(list, settings, reminders));
    EXPECT_EQ(markedCount(list), 3U);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Both original and duplicate files are included in the result list, "
                             "it is recommended to keep at least one duplicate file."));
    EXPECT_EQ(messages.shown[0].title, QString());
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::OK);
    EXPECT_EQ(settings.dontShowOriginalAndDuplicateTip, 1);

    // Taking one mark away gives the second call something to do, so it returns true but shows no
    // tip. The third call finds every row marked and returns false: the result tells whether a
    // mark changed, not whether rows are marked.
    list.rows[1].marked = false;
    EXPECT_TRUE(MarkAllRows(list, settings, reminders));
    EXPECT_EQ(messages.shown.size(), 1U);                 // silenced
    EXPECT_FALSE(MarkAllRows(list, settings, reminders)); // all marked already
}

TEST_F(MarkingCommands, MarkSelectedOnlyAddsMarks)
{
    EXPECT_FALSE(MarkSelectedRows(list)); // nothing selected
    list.rows[0].marked = true;
    // Row 0 is marked but not selected and row 2 is selected but not marked. Both must end up
    // marked, so the command adds to the marks and does not replace them with the selection.
    list.rows[2].selected = true;
    EXPECT_TRUE(MarkSelectedRows(list));
    EXPECT_TRUE(list.rows[0].marked);
    EXPECT_FALSE(list.rows[1].marked);
    EXPECT_TRUE(list.rows[2].marked);
}

TEST_F(MarkingCommands, ClearAllMarksAsksFirstWhenAnyRowIsMarked)
{
    EXPECT_FALSE(ClearAllMarks(list, messages)); // no marks: no question
    EXPECT_TRUE(messages.shown.empty());

    list.rows[0].marked = true;
    list.rows[2].marked = true;
    // The answers are used in order, one for each question: No leaves both marks in place, and Yes
    // to the second call clears them. The call at the top used none, as it had nothing to ask
    // about.
    messages.answers = {desktop::MsgNo, desktop::MsgYes};
    EXPECT_FALSE(ClearAllMarks(list, messages));
    EXPECT_EQ(markedCount(list), 2U);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Clear all 2 marks?"));
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::YesNo);

    EXPECT_TRUE(ClearAllMarks(list, messages));
    EXPECT_EQ(markedCount(list), 0U);
}

} // namespace
} // namespace tessary::window
