// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <functional>

namespace tessary::shell {
class MessageService;
}

namespace tessary::window {

struct Settings;
class ReminderService;

// The marking commands of the "&Result Files" menu, on the visible list.
// Each returns whether any mark changed, so that the window shows the rows
// anew and starts updateTimer.

// "Mark &all": marks every row the list's filter shows, then gives the advice to keep one copy
// through Remind (silenced by dontShowOriginalAndDuplicateTip). The marks stay whatever
// the answer. showMarks, when given, runs between the two when any mark
// changed, so that the list shows its marks behind the advice.
bool MarkAllRows(results::ResultList &list, Settings &settings, ReminderService &reminders,
                 const std::function<void()> &showMarks = {});

// "Mark Selec&ted files": marks every selected row; no mark is cleared.
bool MarkSelectedRows(results::ResultList &list);

// "&Invert marks": flips the mark of every row the list's filter shows.
bool InvertShownMarks(results::ResultList &list);

// "&Clear all marks": when any row is marked, asks "Clear all N marks?"
// (Yes/No) first, since its shortcut Ctrl+C is a common copy keystroke; No
// leaves every mark.
bool ClearAllMarks(results::ResultList &list, shell::MessageService &messages);

} // namespace tessary::window
