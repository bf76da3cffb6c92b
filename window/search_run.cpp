// SPDX-License-Identifier: MIT
// The search command of the main window: its preconditions and warnings, the
// search as one operation of the window, the progress ticker, and the
// summary.
#include "engine/compare_progress.h"
#include "engine/lib.h"
#include "engine/protected_folders.h"
#include "engine/search_driver.h"
#include "fileactions/undo_operation.h"
#include "results/preview_pane.h"
#include "results/result_list_model.h"
#include "shell/message_service.h"
#include "window/form_helpers.h"
#include "window/main_window.h"
#include "window/path_list_panel.h"
#include "window/reminder_box.h"
#include "window/session_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>

namespace tessary::window {

namespace {

// Runs a search for the main window from the button press to the summary. startOrCancelSearch
// checks the input and asks for consent, runSearch empties the lists and lets the engine fill them
// through WindowResultSink, and showSearchSummary reports the counts. While the engine works,
// renderProgress turns the shared progressState into the status line and the bar; cancelRequested
// is the flag that both the ticker and the end of the search read. A new operation has to begin
// before the lists are cleared, and it ends when runSearch returns.
QString hhmmss(std::chrono::steady_clock::duration elapsed)
{
    // The clock wraps after a day: 90061 seconds leave 3661, shown as 01:01:01. Hours therefore
    // stay within the two digits of the format.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count() % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The folders of the included entries that "Protect System Folder" keeps out
// of the search, each once, in list order.
std::vector<std::string> protectedEntryFolders(const std::vector<engine::PathEntry> &entries)
{
    std::vector<std::string> folders;
    for (const engine::PathEntry &entry : entries) {
        // Exclusions are passed over because they are not searched anyway; only an included entry
        // inside a protected folder needs to be reported to the user.
        if (entry.isExclusion() || engine::ProtectedSystemFolderOf(entry.text).empty())
            continue;
        const std::string folder(engine::FolderOf(entry.text));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

// The line break at the end lets the summary append its closing hint straight after this line.
QString protectedFoldersLine(const std::vector<std::string> &folders)
{
    QStringList names;
    for (const std::string &folder : folders)
        names << QString::fromStdString(folder);
    return QStringLiteral("Not searched, protected system folders: ")
           + names.join(QStringLiteral(", "))
           + QStringLiteral(" (untick Protect System Folder to search them)\r\n");
}

// The window's sink for the engine: rows go to the result lists; a list that
// a display stage fills (and the read-error list, which that stage fills
// too) is filled hidden and shown once when the stage ends.
class WindowResultSink final : public engine::ResultSink
{
public:
    // The sink owns neither the window nor the lists. It lives on the stack of runSearch and must
    // not be used after that call.
    WindowResultSink(MainWindow &window, results::ResultLists &lists)
        : m_window(window)
        , m_lists(lists)
    {
    }

    void addResultItem(engine::ResultListId id, const engine::FileRecord &record,
                       std::int64_t modified) override
    {
        m_lists.addResultItem(id, record, modified);
    }
    void reserveRows(engine::ResultListId list, std::size_t count) override
    {
        m_lists.reserveRows(list, count);
    }
    void setListVisible(engine::ResultListId list, bool visible) override
    {
        // Visible and filling are opposites, hence the negation: hiding a list marks it as being
        // filled, and showing it ends that state.
        m_window.setListFilling(static_cast<int>(list), !visible);
        if (list == engine::ResultListId::Duplicates || list == engine::ResultListId::Portions)
            m_window.setListFilling(static_cast<int>(engine::ResultListId::ReadErrors), !visible);
    }

private:
    MainWindow &m_window;
    results::ResultLists &m_lists;
};

} // namespace

// Returns at the first failed check, after its message, so the later checks can rely on the
// earlier ones: the search for an included entry or a target always has at least one entry to look
// at.
bool MainWindow::checkSearchPreconditions()
{
    const std::vector<engine::PathEntry> entries = pathFrame->entries();
    const auto box = [this](const QString &text, const QString &title) {
        m_services.messages.show({text, title, shell::MsgIcon::Exclamation, shell::MsgButtons::OK});
    };
    if (entries.empty()) {
        box(QStringLiteral(
                "Please select path before search. Remember to click [Add>] to add path."),
            QStringLiteral("Select Path"));
        // The wait between flashes comes from setFlashWait, so the caller of that method decides
        // how the time passes.
        FlashControl(pathFrame->addButton, m_flashWait);
        pathFrame->pathCombo->setFocus();
        return false;
    }
    bool anyType = false;
    // The loop ends at the first ticked type, since one is enough for a search.
    for (int i = 0; i < searchTypeList->count() && !anyType; ++i)
        anyType = searchTypeList->item(i)->checkState() == Qt::Checked;
    if (!anyType) {
        box(QStringLiteral("Please select at least one search type."),
            QStringLiteral("Select Search Type"));
        FlashControl(searchTypeList, m_flashWait);
        return false;
    }
    // An exclusion alone gives the engine nothing to search. This comes before the target check so
    // that the user hears of the more basic lack first.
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

void MainWindow::startOrCancelSearch()
{
    // While an operation runs this is the "&Cancel" button.
    if (isBusy()) {
        confirmCancelSearch();
        return;
    }
    // Evaluated from left to right: confirmNewSearch has its say only when the input is good
    // enough for a search to start.
    if (!checkSearchPreconditions() || !m_session->commands.confirmNewSearch())
        return;
    // With the protection ticked, Remind is not called at all. With it unticked, a refusal ends
    // the command here, before any list is emptied; the reminder about long searches that follows
    // cannot stop it.
    if (!protectSystemFoldersBox->isChecked()
        && !Remind(m_services.reminders, m_settings.dontShowProtectedFolderWarning,
                   QStringLiteral("It is risky if you don't protect system directories."),
                   QStringLiteral("Protect System Folders"), kReminderWarning))
        return;
    Remind(m_services.reminders, m_settings.dontShowLongSearchTip,
           QStringLiteral("The search can be a lengthy process, the more files to search, the "
                          "longer the search time is. It may require hours of search time and "
                          "may not respond for a few minutes for very large files. Please be "
                          "patient and wait for completion."),
           QStringLiteral("Be patient"), kReminderTip);

    // The returned run is a copy of what the summary needs, so the dialogs can open after the
    // operation has ended. showResults comes first, so that the lists are on display behind the
    // summary.
    const SearchRun run = runSearch();
    showResults();
    showSearchSummary(run);
    Remind(m_services.reminders, m_settings.dontShowSmartMarkerTip,
           QStringLiteral("You can now mark those files you want to delete or move by putting a "
                          "tick to the box of the file. To mark files automatically, you can use "
                          "'Smart Marker' to mark duplicate files by date, folder, pattern, size "
                          "and version. To do this, select menu 'Result Files' and then 'Smart "
                          "Marker'."),
           QStringLiteral("Smart Marker"), kReminderTip);
}

// The search itself, as one operation of the window: the window is idle
// again when it returns, whatever happened inside.
MainWindow::SearchRun MainWindow::runSearch()
{
    // Its lifetime is that of the operation: each way out of this method destroys it. If it is
    // empty no operation began, and the lists are left as they were.
    std::optional<Operation> op = beginOperation(OperationKind::Search);
    if (!op)
        return {};
    setStatusText(QStringLiteral("Start ..."));
    // Must come before the sink is used, because it empties the lists that the sink is about to
    // fill.
    enterSearchMode();

    const std::vector<engine::PathEntry> entries = pathFrame->entries();
    m_results.rememberSearchedFolders(entries);
    SearchRun run;
    if (protectSystemFoldersBox->isChecked())
        run.protectedFolders = protectedEntryFolders(entries);
    m_results.showVersions = showVersionsBox->isChecked();
    m_listsFuzzy = fuzzyBox->isChecked();
    WindowResultSink sink(*this, m_results);
    engine::SearchOutcome outcome;
    QString failure;
    // Nothing may escape from here, since the steps after the try block stop the ticker and write
    // the final status text. Both handlers only note the failure, and the message is shown below.
    try {
        filesCompared
            = engine::RunSearch(entries, searchOptions(), engine::AllAreSearchTargets(entries),
                                op->host(), sink, &outcome);
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("Unexpected error.");
    }
    if (!failure.isEmpty()) {
        // An exception skips the assignment above, which would leave the number from the previous
        // search in the status text and the summary.
        filesCompared = 0;
        m_services.messages.show(
            {failure, QString(), shell::MsgIcon::Critical, shell::MsgButtons::OK});
    }
    run.cancelled = cancelRequested;
    run.outcome = outcome;

    // The ticker is stopped before the final status text is set; a later tick would write a
    // progress line over it.
    progressBar->setValue(0);
    progressTimer->stop();
    progressState.ticking = false;
    if (run.cancelled)
        setStatusText(QStringLiteral("Search cancelled after ") + elapsedText()
                      + QStringLiteral("; the lists hold only what was found before."));
    else
        setStatusText(QStringLiteral("Completed in ") + elapsedText()
                      + QStringLiteral(", searched ") + QString::number(filesCompared)
                      + QStringLiteral(" files."));
    return run;
}

// A cancelled search says so, so that nobody takes its partial lists for all
// the duplicates there are; the counts of what was found stay.
void MainWindow::showSearchSummary(const SearchRun &run)
{
    QString text = run.cancelled
                       ? QStringLiteral("Search was cancelled. The lists hold only what "
                                        "was found before the cancel.")
                       : QStringLiteral("Search is completed. ") + QString::number(filesCompared)
                             + QStringLiteral(" file(s) compared.");
    // The counts are added for a cancelled search too, and are taken from the lists as they stand
    // now together with the skipped items of the run.
    text += QStringLiteral("\r\n\r\n")
            + QString::fromStdString(results::ReportCountText(m_results, run.outcome));
    if (!run.protectedFolders.empty())
        text += protectedFoldersLine(run.protectedFolders);
    text += QStringLiteral("\r\nINFO: Duplicate files are grouped by unique 'Duplicate #' and "
                           "different colours (not unique).");
    const QString title
        = run.cancelled ? QStringLiteral("Search cancelled") : QStringLiteral("Search completed");
    m_services.messages.show({text, title, shell::MsgIcon::Information, shell::MsgButtons::OK});
}

// The numbers are positions in the list of search types, so reordering that list without changing
// them here would switch on the wrong searches.
engine::SearchOptions MainWindow::searchOptions() const
{
    engine::SearchOptions options;
    const auto checked
        = [this](int item) { return searchTypeList->item(item)->checkState() == Qt::Checked; };
    options.zeroSize = checked(0);
    options.duplicates = checked(1);
    options.sameName = checked(2);
    options.portions = checked(3);
    options.fuzzy = fuzzyBox->isChecked();
    options.hidden = hiddenBox->isChecked();
    options.protectSystemDirs = protectSystemFoldersBox->isChecked();
    return options;
}

void MainWindow::setFlashWait(std::function<void(double)> wait)
{
    // The copy has to be made before the move in the next line; the other way round, this window
    // would be left with a moved-from function.
    m_flashWait = wait;
    pathFrame->setFlashWait(std::move(wait));
}

// The lists are emptied, their sorting and counts reset and the preview
// cleared when a search starts; what it disables is the operation's doing.
void MainWindow::enterSearchMode()
{
    // The data is cleared first, and the views, captions, filter box and menu states are refreshed
    // from it afterwards. Refreshing earlier would show the old rows again.
    m_results.clearAll();
    setUndoRecord({});
    reloadAllLists();
    m_results.updateCount(-1);
    refreshTabCaptions();
    showFilterOfVisibleList();
    clearPreview();
    updateResultMenuStates();
}

QString MainWindow::elapsedText() const
{
    return hhmmss(std::chrono::steady_clock::now() - progressState.startTime);
}

// The compare stage has its own line and bar; every other stage uses the general one. The check
// for a cancel comes last, so the line is drawn once more before the ticker stops.
void MainWindow::renderProgress()
{
    if (progressState.compare.active())
        renderCompareProgress();
    else
        renderStageProgress();
    if (cancelRequested)
        progressTimer->stop();
}

// While the duplicates are compared, the line counts bytes and files, and the
// bar follows the bytes.
void MainWindow::renderCompareProgress()
{
    statusLabel->setText(QString::fromStdString(
        engine::CompareProgressLine(progressState, std::chrono::steady_clock::now())));
    progressBar->setValue(engine::CompareProgressPercent(progressState));
}

void MainWindow::renderStageProgress()
{
    // A negative position means that there is none to show: the placeholder in the text is then
    // replaced by nothing, and the bar keeps its value.
    const QString position
        = progressState.position < 0 ? QString() : QString::number(progressState.position);
    QString text = QString::fromStdString(progressState.progressText);
    text.replace(QStringLiteral("[value]"), position);
    statusLabel->setText(text + QStringLiteral(" - ") + elapsedText()
                         + QStringLiteral(" elapsed."));
    // The count must be positive, as it is the divisor. The division is done in float, because
    // whole numbers would give 0 until the end; the cast then cuts the fraction off, so position 1
    // of 3 sets the bar to 33.
    if (!position.isEmpty() && progressState.itemCount > 0)
        progressBar->setValue(static_cast<int>(static_cast<float>(progressState.position)
                                               / static_cast<float>(progressState.itemCount)
                                               * 100.0F));
}

} // namespace tessary::window
