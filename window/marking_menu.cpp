// SPDX-License-Identifier: MIT
// The marking items of the "&Result Files" menu in the main window: the
// Smart Marker and the four commands on the marks of the visible list.
#include "results/mark_status.h"
#include "results/result_list_model.h"
#include "window/main_window.h"
#include "window/marking_commands.h"
#include "window/smart_marker_dialog.h"

#include <QAction>

namespace tessary::window {

void MainWindow::wireMarkingCommands()
{
    connectCommand(smartMarkerItem, [this] { openSmartMarker(); });
    connectCommand(markAllItem, [this] { markAll(); });
    connectCommand(markSelectedItem, [this] { markSelected(); });
    connectCommand(clearMarksItem, [this] { clearAllMarks(); });
    connectCommand(invertMarksItem, [this] { invertMarks(); });
}

// The list shows its new marks, or its new order after a sort by the group
// key (the order marker moved), and the status line follows a second later.
void MainWindow::showChangedMarks(int list, bool reordered)
{
    results::ResultListModel *model = resultModels[static_cast<std::size_t>(list)];
    if (reordered)
        model->reloadAfterSort();
    else
        model->refreshCells();
    markStatus->restart();
}

void MainWindow::openSmartMarker()
{
    if (isBusy())
        return;
    // The list the dialog was opened on, also should the tab change while
    // its folders load.
    const int list = currentList;
    SmartMarkerServices services{
        visibleList(),
        m_settings,
        m_services.store,
        m_presets.fileTypePresets(),
        m_services.messages,
        m_services.reminders,
        [this](OperationKind kind, const SmartMarkerStep &step) {
            std::optional<Operation> op = beginOperation(kind);
            if (!op)
                return false;
            step(op->host());
            return true;
        },
        m_services.programFolder + QStringLiteral("/help/mark.htm"),
        [this](const QString &page, QWidget *owner) { openHelpPage(page, owner); },
        [this, list](bool reordered) { showChangedMarks(list, reordered); },
        m_flashWait,
    };
    SmartMarkerDialog dialog(services, this);
    dialog.exec();
    if (dialog.marksChanged())
        markStatus->restart();
}

void MainWindow::markAll()
{
    if (isBusy())
        return;
    const int list = currentList;
    window::MarkAllRows(visibleList(), m_settings, m_services.reminders,
                        [this, list] { showChangedMarks(list, false); });
}

void MainWindow::markSelected()
{
    if (!isBusy() && window::MarkSelectedRows(visibleList()))
        showChangedMarks(currentList, false);
}

void MainWindow::clearAllMarks()
{
    if (!isBusy() && window::ClearAllMarks(visibleList(), m_services.messages))
        showChangedMarks(currentList, false);
}

void MainWindow::invertMarks()
{
    if (!isBusy() && window::InvertShownMarks(visibleList()))
        showChangedMarks(currentList, false);
}

} // namespace tessary::window
