// The search command of the main window: its preconditions and warnings,
// search mode, the host through which the engine reports progress and lets
// the window stay live, the progress ticker, and the summary.
#include "engine/search_driver.h"
#include "results/preview_pane.h"
#include "results/result_list_model.h"
#include "setup/form_helpers.h"
#include "setup/main_window.h"
#include "setup/my_msg_box.h"
#include "setup/path_list.h"
#include "shell/message_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <exception>

namespace tessary::setup {

namespace {

const QString kSearchCaption = QStringLiteral("&Search");
const QString kCancelCaption = QStringLiteral("&Cancel");

// Whole days are dropped, so the text wraps after 24 hours: 90061 seconds leave 3661, shown as
// "01:01:01".
QString hhmmss(std::chrono::steady_clock::duration elapsed)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count() % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The engine's view of the window: progress, cancel, yield points and messages.
class WindowHost final : public engine::SearchHost
{
public:
    explicit WindowHost(frmMain &window)
        : m_window(window)
    {
        // Started here, so the first yield that processes events comes one full interval after the
        // host was made.
        m_sincePump.start();
    }

    engine::ProgressState &progress() override { return m_window.progressState; }
    bool cancelRequested() const override { return m_window.bCancelSrch; }
    void yieldToUi() override
    {
        // The engine has a yield point per file and per compared block; a
        // million of them must stay cheap, so events run only now and then.
        if (m_sincePump.elapsed() < m_window.m_yieldIntervalMs)
            return;
        // Status and new rows are brought up to date before events run, so that the repaint shows
        // them. Processing events also lets a click on the search button re-enter cmdSrch_Click()
        // while the search is still on the stack; that is how bCancelSrch can become true during a
        // search.
        m_window.syncProgress();
        m_window.flushNewRows();
        QCoreApplication::processEvents();
        // Restarted after the events, so the time they took does not count towards the next
        // interval.
        m_sincePump.restart();
    }
    int message(const engine::MsgRequest &request) override
    {
        return m_window.m_services.messages.show({QString::fromStdString(request.text),
                                                  QString::fromStdString(request.title),
                                                  request.icon, request.buttons});
    }
    void pathRowSelected(int row) override
    {
        QTreeWidget *list = m_window.pathFrame->lstPath;
        // The engine counts rows from 1 and the tree from 0: row 1 selects item 0. A row outside
        // the list gives a null item and leaves the selection as it was.
        if (QTreeWidgetItem *item = list->topLevelItem(row - 1))
            list->setCurrentItem(item);
    }

private:
    frmMain &m_window;
    QElapsedTimer m_sincePump;
};

// The checks run in order and stop at the first that fails, after a message box, so the user sees
// one problem at a time.
bool frmMain::checkSearchPreconditions()
{
    const std::vector<engine::PathEntry> entries = pathFrame->entries();
    const auto box = [this](const QString &text, const QString &title) {
        m_services.messages.show({text, title, shell::MsgIcon::Exclamation, shell::MsgButtons::OK});
    };
    // Comes first because the any_of tests below are also false for an empty list and would show a
    // less fitting message.
    if (entries.empty()) {
        box(QStringLiteral(
                "Please select path before search. Remember to click [Add>] to add path."),
            QStringLiteral("Select Path"));
        FlashControl(pathFrame->cmdAdd, m_flashWait);
        pathFrame->txtPath->setFocus();
        return false;
    }
    bool anyType = false;
    for (int i = 0; i < lstSrchType->count() && !anyType; ++i)
        anyType = lstSrchType->item(i)->checkState() == Qt::Checked;
    if (!anyType) {
        box(QStringLiteral("Please select at least one search type."),
            QStringLiteral("Select Search Type"));
        FlashControl(lstSrchType, m_flashWait);
        return false;
    }
    const bool anyIncluded
        = std::any_of(entries.begin(), entries.end(),
                      [](const engine::PathEntry &e) { return !e.isExclusion(); });
    if (!anyIncluded) {
        box(QStringLiteral("Please include at least one path before search.\r\n\r\nYou can select "
                           "included path by unchecking 'Exclude' in tab 'Scope' and then click "
                           "button [Add]. "),
            QStringLiteral("At least one included path required"));
        return false;
    }
    // Being included is not enough: at least one entry must also be a search target.
    const bool anyTarget
        = std::any_of(entries.begin(), entries.end(),
                      [](const engine::PathEntry &e) { return e.isSearchTarget(); });
    if (!anyTarget) {
        box(QStringLiteral("Please select at least one search target path before search.\r\n\r\n"
                           "You can select 'Search Target' in tab 'Scope' and then click button "
                           "[Add]. "),
            QStringLiteral("At least one search target path required"));
        return false;
    }
    return true;
}

// One button both starts and cancels. The search runs inside this call, and a click handled during
// one of its yields enters the function a second time. That inner call only asks about cancelling
// and returns; the outer one carries on when ExecSrch() comes back and does the clean-up.
void frmMain::cmdSrch_Click()
{
    if (!checkSearchPreconditions())
        return;
    if (isSearching()) {
        ConfirmCancelSearch();
        QApplication::restoreOverrideCursor();
        return;
    }
    // The warning is shown only when protection is off, and a false answer abandons the start
    // before anything has changed. The result of the tip below is ignored, so it cannot stop the
    // search.
    if (!chkProtectWinDir->isChecked()
        && !MyMsgBox(*m_myMsgBox, m_settings.DontShowWarmProtWin,
                     QStringLiteral("It is risky if you don't protect system directories."),
                     QStringLiteral("Protect System Folders"), kMsgBoxWarning))
        return;
    MyMsgBox(*m_myMsgBox, m_settings.DontShowTipLongSrch,
             QStringLiteral("The search can be a lengthy process, the more files to search, the "
                            "longer the search time is. It may require hours of search time and "
                            "may not response for a few minutes for very large files. Please be "
                            "patient and wait for completion."),
             QStringLiteral("Be patient"), kMsgBoxTip);

    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Cleared before the search starts, or a cancel from the previous run would be reported to the
    // engine at once.
    bCancelSrch = false;
    msgBar->setText(QStringLiteral("Start ..."));
    EnterSrchMode();
    progressState = engine::ProgressState{};
    // The reset above emptied the status text. Copying the label into both places keeps
    // syncProgress() from replacing "Start ..." before the engine has written a status of its own.
    progressState.msgBar = msgBar->text().toStdString();
    m_lastMsgBar = msgBar->text();

    // This copy is what the engine works on for the whole run.
    const std::vector<engine::PathEntry> entries = pathFrame->entries();
    WindowHost host(*this);
    m_results.chkVer = chkVer->isChecked();
    engine::SearchOutcome outcome;
    // The window must leave search mode whatever happens inside the search.
    QString failure;
    try {
        mFilesCompared = engine::ExecSrch(
            entries, searchOptions(), engine::IsAllSrchTarget(entries), host, m_results, &outcome);
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("Unexpected error.");
    }
    if (!failure.isEmpty()) {
        // The assignment in the try block did not happen, so the count of the previous search
        // would otherwise appear in the summary.
        mFilesCompared = 0;
        m_services.messages.show(
            {failure, QString(), shell::MsgIcon::Critical, shell::MsgButtons::OK});
    }

    pbMain->setValue(0);
    // The ticker is stopped before the summary is written, since a later tick would overwrite it.
    tmrProgress->stop();
    msgBar->setText(QStringLiteral("Completed in ") + elapsedText() + QStringLiteral(", searched ")
                    + QString::number(mFilesCompared) + QStringLiteral(" files."));
    LeaveSrchMode();
    ShowResults();
    m_services.messages.show(
        {QStringLiteral("Search is completed. ") + QString::number(mFilesCompared)
             + QStringLiteral(" file(s) compared.\r\n\r\n")
             + QString::fromStdString(results::GetReportCountStr(m_results, outcome))
             + QStringLiteral("\r\nINFO: Duplicate files are grouped by unquie 'Duplicate #' and "
                              "different colours (not unqiue)."),
         QStringLiteral("Search completed"), shell::MsgIcon::Information, shell::MsgButtons::OK});
    QApplication::restoreOverrideCursor();
    MyMsgBox(*m_myMsgBox, m_settings.DontShowTipSmartMark,
             QStringLiteral("You can now mark those files you want to delete or move by putting a "
                            "tick to the box of the file. To mark files automatically, you can use "
                            "'Smart Marker' to mark duplicate files by date, folder, pattern, size "
                            "and version. To do this, select menu 'Result Files' and then 'Smart "
                            "Marker'."),
             QStringLiteral("Smart Marker"), kMsgBoxTip);
}

// The search types are read by position: items 0 to 3 of lstSrchType are zero size, duplicates,
// same name and portions. The list needs at least four items, and reordering them means changing
// the indexes here.
engine::SearchOptions frmMain::searchOptions() const
{
    engine::SearchOptions options;
    const auto checked
        = [this](int item) { return lstSrchType->item(item)->checkState() == Qt::Checked; };
    options.zeroSize = checked(0);
    options.duplicates = checked(1);
    options.sameName = checked(2);
    options.portions = checked(3);
    options.isTolerant = chkTolerant->isChecked();
    options.hidden = chkHidden->isChecked();
    options.protectSystemDirs = chkProtectWinDir->isChecked();
    return options;
}

void frmMain::setFlashWait(std::function<void(double)> wait)
{
    // Copied first and moved second; moving here would leave the path frame with an unspecified
    // function.
    m_flashWait = wait;
    pathFrame->setFlashWait(std::move(wait));
}

// Only requests the stop: the search ends when the engine next looks at cancelRequested() and
// returns. Any answer but Yes leaves the search untouched.
void frmMain::ConfirmCancelSearch()
{
    const int answer = m_services.messages.show(
        {QStringLiteral("Are you sure to cancel searching?"), QStringLiteral("Cancel Search"),
         shell::MsgIcon::Question, shell::MsgButtons::YesNo});
    if (answer != engine::MsgYes)
        return;
    msgBar->setText(QStringLiteral("Stopping ..."));
    m_lastMsgBar = msgBar->text();
    bCancelSrch = true;
    tmrProgress->stop();
    // A negative position makes a tick drop the number from its text and leave the bar alone.
    progressState.position = -1;
}

// The results are cleared before the models reload, so the views do not go on showing rows that
// are gone.
void frmMain::EnterSrchMode()
{
    m_results.clearAll();
    reloadAllLists();
    m_results.UpdateCount(-1);
    refreshTabCaptions();
    cmdSrch->setText(kCancelCaption);
    setSearchInputsEnabled(false);
    preview->ClrPreview();
    updateResultMenuStates();
}

void frmMain::LeaveSrchMode()
{
    cmdSrch->setText(kSearchCaption);
    setSearchInputsEnabled(true);
    updateResultMenuStates();
}

// cmdSrch is left out on purpose, since it serves as the Cancel button during a search. Disabling
// pathFrame also disables the controls inside it.
void frmMain::setSearchInputsEnabled(bool enabled)
{
    for (QWidget *control :
         {static_cast<QWidget *>(pathFrame), static_cast<QWidget *>(cmdNewSrch),
          static_cast<QWidget *>(lstSrchType), static_cast<QWidget *>(chkTolerant),
          static_cast<QWidget *>(chkHidden), static_cast<QWidget *>(chkProtectWinDir),
          static_cast<QWidget *>(chkVer)})
        control->setEnabled(enabled);
    mnuSrchSession->setEnabled(enabled);
    mnuFile->setEnabled(enabled);
    // The menu that holds them is disabled; their shortcuts (F5) go with it.
    mnuSrch->setEnabled(enabled);
    mnuNewSrch->setEnabled(enabled);
}

QString frmMain::elapsedText() const
{
    // The steady clock is not affected when the system time is changed during a search.
    return hhmmss(std::chrono::steady_clock::now() - progressState.mStartTime);
}

// What the engine wrote since the last yield: the status text, the bar, and
// whether the ticker should run.
void frmMain::syncProgress()
{
    const QString status = QString::fromStdString(progressState.msgBar);
    // The comparison is with the last status taken from the engine, not with the label. Text that
    // the ticker put there therefore stays until the engine reports something new.
    if (status != m_lastMsgBar) {
        m_lastMsgBar = status;
        msgBar->setText(status);
    }
    if (progressState.pbMain != m_lastPbMain) {
        m_lastPbMain = progressState.pbMain;
        pbMain->setValue(progressState.pbMain);
    }
    // After a cancel the ticker is not started again, even if the engine still asks for it.
    if (progressState.tmrProgress && !bCancelSrch && !tmrProgress->isActive())
        tmrProgress->start();
    else if (!progressState.tmrProgress && tmrProgress->isActive())
        tmrProgress->stop();
}

// Passes each model the number of rows it already shows. With 40 shown and 55 stored, the model is
// told 40 and can add the last 15. This relies on rows only being appended during a search.
void frmMain::flushNewRows()
{
    for (std::size_t i = 0; i < resultModels.size(); ++i) {
        const std::size_t count = m_results.lstResult[i].rows.size();
        if (count == m_shownRows[i])
            continue;
        resultModels[i]->appendRowsAddedSince(m_shownRows[i]);
        m_shownRows[i] = count;
    }
}

void frmMain::tmrProgress_Timer()
{
    // A negative position means there is no number to show, so "[value]" is replaced by nothing
    // and the bar is not moved.
    const QString position
        = progressState.position < 0 ? QString() : QString::number(progressState.position);
    QString text = QString::fromStdString(progressState.ProgressMsg);
    text.replace(QStringLiteral("[value]"), position);
    msgBar->setText(text + QStringLiteral(" - ") + elapsedText() + QStringLiteral(" elapsed."));
    // The conversion to float comes before the division, as whole numbers would give 0 until the
    // end: 250 of 1000 items gives 25. The test for a positive count rules out a division by zero.
    if (!position.isEmpty() && progressState.pbItemsCnt > 0)
        pbMain->setValue(static_cast<int>(static_cast<float>(progressState.position)
                                          / static_cast<float>(progressState.pbItemsCnt) * 100.0F));
    // Lets a tick that arrives after a cancel be the last one.
    if (bCancelSrch)
        tmrProgress->stop();
}

} // namespace tessary::setup
