// SPDX-License-Identifier: MIT
#include "window/marking_commands.h"

#include "results/marking.h"
#include "shell/message_service.h"
#include "window/reminder_box.h"
#include "window/settings.h"

#include <algorithm>

namespace tessary::window {

bool MarkAllRows(results::ResultList &list, Settings &settings, ReminderService &reminders,
                 const std::function<void()> &showMarks)
{
    const bool changed = results::SetAllMarks(list, true, results::RowScope::ShownRows) > 0;
    if (changed && showMarks)
        showMarks();
    Remind(reminders, settings.dontShowOriginalAndDuplicateTip,
           QStringLiteral("Both original and duplicate files are included in the result list, it "
                          "is recommended to keep at least one duplicate file."),
           QString(), kReminderTip);
    return changed;
}

bool InvertShownMarks(results::ResultList &list)
{
    return results::InvertMarks(list) > 0;
}

bool MarkSelectedRows(results::ResultList &list)
{
    return results::MarkSelected(list) > 0;
}

bool ClearAllMarks(results::ResultList &list, shell::MessageService &messages)
{
    const auto marked = std::count_if(list.rows.begin(), list.rows.end(),
                                      [](const results::ResultRow &row) { return row.marked; });
    if (marked == 0)
        return false;
    shell::MessageRequest question;
    question.text = QStringLiteral("Clear all %1 marks?").arg(marked);
    question.icon = shell::MsgIcon::Question;
    question.buttons = shell::MsgButtons::YesNo;
    question.defaultButton = engine::MsgNo; // marks are work that a stray Enter must not undo
    if (messages.show(question) != engine::MsgYes)
        return false;
    return results::SetAllMarks(list, false) > 0;
}

} // namespace tessary::window
