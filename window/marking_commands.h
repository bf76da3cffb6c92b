// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <QString>

#include <functional>

class QSettings;

namespace tessary::desktop {
class MessageService;
}

namespace tessary::window {

struct MainWindowControls;
struct Settings;
struct Presets;
class ReminderService;
class WindowState;

// The marking items of the "&Result Files" menu on the visible list: the
// Smart Marker and the four commands below. None runs while an operation
// does; after a change of marks the list shows them and the line of marks
// follows.
class MarkingCommands
{
public:
    struct Services
    {
        Settings &settings;
        QSettings &store;
        const Presets &presets;
        desktop::MessageService &messages;
        ReminderService &reminders;
        QString programFolder;
    };

    MarkingCommands(WindowState &window, MainWindowControls &controls, const Services &services);

    void openSmartMarker();
    void markAll();
    void markSelected();
    void clearAllMarks();
    void invertMarks();

private:
    WindowState &m_window;
    MainWindowControls &m_controls;
    Services m_services;
};

// The steps of those commands. Each returns whether any mark changed, so
// that the list shows its rows anew and the line of marks follows.

// "Mark &all": marks every row the list's filter matches, then gives the advice to keep one copy
// through Remind (silenced by dontShowOriginalAndDuplicateTip). The marks stay whatever
// the answer. showMarks, when given, runs between the two when any mark
// changed, so that the list shows its marks behind the advice.
bool MarkAllRows(results::ResultList &list, Settings &settings, ReminderService &reminders,
                 const std::function<void()> &showMarks = {});

// "Mark Selec&ted files": marks every selected row; no mark is cleared.
bool MarkSelectedRows(results::ResultList &list);

// "&Invert marks": flips the mark of every row the list's filter matches.
bool InvertShownMarks(results::ResultList &list);

// "&Clear all marks": when any row is marked, asks "Clear all N marks?"
// (Yes/No) first, since its shortcut Ctrl+C is a common copy keystroke; No
// leaves every mark.
bool ClearAllMarks(results::ResultList &list, desktop::MessageService &messages);

} // namespace tessary::window
