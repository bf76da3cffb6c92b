// SPDX-License-Identifier: MIT
#include "window/marking_commands.h"

#include "desktop/message_service.h"
#include "results/mark_status.h"
#include "results/marking.h"
#include "window/main_window_controls.h"
#include "window/presets.h"
#include "window/reminder_box.h"
#include "window/settings.h"
#include "window/smart_marker_dialog.h"
#include "window/window_state.h"

#include <QCoreApplication>

#include <algorithm>

namespace tessary::window {

// Changes the marks of result rows in two layers. The free functions work on one list and return
// whether a mark changed; the MarkingCommands methods check isBusy() first, hand them the visible
// list and pass a change on to the window through showChangedMarks(). The Smart Marker goes
// another way: its dialog gets callbacks with which it can start operations, open help and show
// changed marks while it is still open.
bool MarkAllRows(results::ResultList &list, Settings &settings, ReminderService &reminders,
                 const std::function<void()> &showMarks)
{
    const bool changed = results::SetAllMarks(list, true, results::RowScope::MatchingRows) > 0;
    // When every matching row is marked already the count is 0: the callback is skipped, but the
    // advice below is still passed to Remind.
    if (changed && showMarks)
        showMarks();
    Remind(reminders, settings.dontShowOriginalAndDuplicateTip,
           QCoreApplication::translate("MarkingCommands",
                                       "Both original and duplicate files are included in the "
                                       "result list, it is recommended to keep at least one "
                                       "duplicate file."),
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

bool ClearAllMarks(results::ResultList &list, desktop::MessageService &messages)
{
    // Counts over all of list.rows without asking the filter, so the question can name more marks
    // than the filtered view shows: 5 marked rows, 2 of them matching, give "Clear all 5 marks?".
    const auto marked = std::count_if(list.rows.begin(), list.rows.end(),
                                      [](const results::ResultRow &row) { return row.marked; });
    if (marked == 0)
        return false;
    desktop::MessageRequest question;
    question.text
        = QCoreApplication::translate("MarkingCommands", "Clear all %1 marks?").arg(marked);
    question.icon = desktop::MsgIcon::Question;
    question.buttons = desktop::MsgButtons::YesNo;
    question.defaultButton = desktop::MsgNo; // marks are work that a stray Enter must not undo
    // Tests for Yes rather than for No, so that any other result of the box keeps the marks.
    if (messages.show(question) != desktop::MsgYes)
        return false;
    return results::SetAllMarks(list, false) > 0;
}

MarkingCommands::MarkingCommands(WindowState &window, MainWindowControls &controls,
                                 const Services &services)
    : m_window(window)
    , m_controls(controls)
    , m_services(services)
{
}

void MarkingCommands::openSmartMarker()
{
    if (m_window.isBusy())
        return;
    // The list the dialog was opened on, also should the tab change while
    // its folders load.
    const int list = m_window.visibleListIndex();
    SmartMarkerServices services{
        m_window.visibleList(),
        m_services.settings,
        m_services.store,
        m_services.presets.fileTypePresets(),
        m_services.messages,
        m_services.reminders,
        [this](OperationKind kind, const SmartMarkerStep &step) {
            // op lives until the lambda returns, so the whole step runs inside the operation,
            // which is also left when step throws. When no operation can begin, the step is not
            // run and the dialog gets false.
            std::optional<Operation> op = m_window.beginOperation(kind);
            if (!op)
                return false;
            step(op->host());
            return true;
        },
        m_services.programFolder + QStringLiteral("/help/mark.htm"),
        [this](const QString &page, QWidget *owner) { m_window.openHelpPage(page, owner); },
        [this, list](bool reordered) { m_window.showChangedMarks(list, reordered); },
    };
    SmartMarkerDialog dialog(services, m_window.dialogOwner());
    dialog.exec();
    if (dialog.marksChanged())
        m_controls.markStatus->restart();
}

void MarkingCommands::markAll()
{
    if (m_window.isBusy())
        return;
    // Captured by value for the callback, which MarkAllRows runs before the advice. The result is
    // dropped because the callback has already shown the change.
    const int list = m_window.visibleListIndex();
    MarkAllRows(m_window.visibleList(), m_services.settings, m_services.reminders,
                [this, list] { m_window.showChangedMarks(list, false); });
}

void MarkingCommands::markSelected()
{
    // The busy test stands first so that short-circuiting leaves the marks alone while an
    // operation runs.
    if (!m_window.isBusy() && MarkSelectedRows(m_window.visibleList()))
        m_window.showChangedMarks(m_window.visibleListIndex(), false);
}

void MarkingCommands::clearAllMarks()
{
    if (!m_window.isBusy() && ClearAllMarks(m_window.visibleList(), m_services.messages))
        m_window.showChangedMarks(m_window.visibleListIndex(), false);
}

void MarkingCommands::invertMarks()
{
    if (!m_window.isBusy() && InvertShownMarks(m_window.visibleList()))
        m_window.showChangedMarks(m_window.visibleListIndex(), false);
}

} // namespace tessary::window
