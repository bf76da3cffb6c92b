// The marking items of the "&Result Files" menu in the main window: the
// Smart Marker and the three commands on the marks of the visible list.
#include "results/mark_status.h"
#include "results/result_list_model.h"
#include "window/main_window.h"
#include "window/marking_commands.h"
#include "window/smart_marker_dialog.h"

#include <QAction>

namespace tessary::window {

void frmMain::wireMarkingCommands()
{
    connectCommand(mnuSmartDel, [this] { mnuSmartDel_Click(); });
    connectCommand(mnuMarkAll, [this] { mnuMarkAll_Click(); });
    connectCommand(mnuMarkSelected, [this] { mnuMarkSelected_Click(); });
    connectCommand(mnuClearMarks, [this] { mnuClearMarks_Click(); });
}

// The list shows its new marks, or its new order after a sort by the group
// key (the order marker moved), and the status line follows a second later.
void frmMain::showChangedMarks(int list, bool reordered)
{
    results::ResultListModel *model = resultModels[static_cast<std::size_t>(list)];
    if (reordered)
        model->reloadAfterSort();
    else
        model->refreshCells();
    markStatus->restart();
}

void frmMain::mnuSmartDel_Click()
{
    if (isBusy())
        return;
    // The list the dialog was opened on, also should the tab change while
    // its folders load.
    const int list = mIntCurFrame;
    SmartMarkerServices services{
        visibleList(),
        m_settings,
        m_services.store,
        m_presets.fileTypePresets(),
        m_services.messages,
        m_services.myMsgBox,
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
    frmSmartDel dialog(services, this);
    dialog.exec();
    if (dialog.marksChanged())
        markStatus->restart();
}

void frmMain::mnuMarkAll_Click()
{
    if (isBusy())
        return;
    const int list = mIntCurFrame;
    window::mnuMarkAll_Click(visibleList(), m_settings, m_services.myMsgBox,
                            [this, list] { showChangedMarks(list, false); });
}

void frmMain::mnuMarkSelected_Click()
{
    if (!isBusy() && window::mnuMarkSelected_Click(visibleList()))
        showChangedMarks(mIntCurFrame, false);
}

void frmMain::mnuClearMarks_Click()
{
    if (!isBusy() && window::mnuClearMarks_Click(visibleList(), m_services.messages))
        showChangedMarks(mIntCurFrame, false);
}

} // namespace tessary::window
