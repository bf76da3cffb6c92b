// SPDX-License-Identifier: MIT
#include "window/search_command.h"

#include "desktop/message_service.h"
#include "desktop/translated_text.h"
#include "engine/path_text.h"
#include "engine/protected_folders.h"
#include "store/content_store.h"
#include "window/form_helpers.h"
#include "window/main_window_controls.h"
#include "window/path_list_panel.h"
#include "window/progress_display.h"
#include "window/reminder_box.h"
#include "window/session_commands.h"
#include "window/settings.h"
#include "window/window_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <exception>
#include <memory>

namespace tessary::window {

namespace {

// The folders of the included entries that "Protect System Folder" keeps out
// of the search, each once, in list order.
std::vector<std::string> protectedEntryFolders(const std::vector<engine::PathEntry> &entries)
{
    std::vector<std::string> folders;
    for (const engine::PathEntry &entry : entries) {
        if (entry.isExclusion() || engine::ProtectedSystemFolderOfEntry(entry.text).empty())
            continue;
        const std::string folder(engine::FolderOf(entry.text));
        // Entries may share a folder, so each name is looked up among those already taken. A
        // linear search keeps the list order, which a set would lose.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

// Ends with its own line break, so showSummary can append the memory note or the closing hint
// directly after it. The caller leaves the line out when there are no folders.
QString protectedFoldersLine(const std::vector<std::string> &folders)
{
    QStringList names;
    for (const std::string &folder : folders)
        names << QString::fromStdString(folder);
    return QCoreApplication::translate("SearchCommand",
                                       "Not searched, protected system folders: %1 (untick "
                                       "Protect System Folder to search them)\r\n")
        .arg(names.join(QStringLiteral(", ")));
}

// The window's sink for the engine: rows go to the result lists; a list that
// a display stage fills (and the read-error list, which that stage fills
// too) is filled hidden and shown once when the stage ends.
class WindowResultSink final : public engine::ResultSink
{
public:
    // Keeps references only, so the window and the lists must outlive the sink; search() builds it
    // on its stack for a single run of the engine.
    WindowResultSink(WindowState &window, results::ResultLists &lists)
        : m_window(window)
        , m_lists(lists)
    {
    }

    void addResultItem(engine::Finding finding, const engine::FileRecord &record,
                       std::int64_t modified, const engine::PackedStamp &stamp) override
    {
        m_lists.addResultItem(finding, record, modified, stamp);
    }
    void reserveRows(engine::Finding finding, std::size_t count) override
    {
        m_lists.reserveRows(finding, count);
    }
    void setListVisible(engine::Finding finding, bool visible) override
    {
        // The engine speaks of visibility and the window of filling, so the flag is turned round:
        // visible == false starts the filling, visible == true ends it.
        m_window.setListFilling(static_cast<int>(results::ListOf(finding)), !visible);
        if (finding == engine::Finding::Duplicate || finding == engine::Finding::Portion)
            m_window.setListFilling(static_cast<int>(results::ResultListId::ReadErrors), !visible);
    }

private:
    WindowState &m_window;
    results::ResultLists &m_lists;
};

// "Remembered contents are not used: <reason>."
QString memoryNote(const std::string &reason)
{
    return QCoreApplication::translate("SearchCommand", "Remembered contents are not used: %1.")
        .arg(QString::fromStdString(reason));
}

// The store of remembered contents for an exact duplicate search, when
// Options keep it on; a store that cannot be used leaves a note.
std::unique_ptr<store::ContentStore> openMemory(const Settings &settings,
                                                const engine::SearchOptions &options, QString &note)
{
    // Any setting other than 1 counts as off. Null returned here means that no store was wanted
    // and leaves the note alone, unlike the null of a failed OpenStore below, which the summary
    // reports.
    if (settings.rememberContents != 1 || !options.duplicates || options.fuzzy)
        return nullptr;
    std::string reason;
    std::unique_ptr<store::ContentStore> memory
        = store::OpenStore(store::DefaultStorePath(), reason);
    if (memory == nullptr)
        note = memoryNote(reason);
    return memory;
}

} // namespace

// The search types are read by their position in the list, so the order of its items must stay in
// step with the indexes 0 to 3 used here. The memory option is not set here; search() adds it,
// because the store belongs to a single run.
engine::SearchOptions SearchOptionsShown(const MainWindowControls &controls)
{
    engine::SearchOptions options;
    const auto checked = [&controls](int item) {
        return controls.searchTypeList->item(item)->checkState() == Qt::Checked;
    };
    options.zeroSize = checked(0);
    options.duplicates = checked(1);
    options.sameName = checked(2);
    options.portions = checked(3);
    options.fuzzy = controls.fuzzyBox->isChecked();
    options.hidden = controls.hiddenBox->isChecked();
    options.protectSystemDirs = controls.protectSystemFoldersBox->isChecked();
    return options;
}

// Services is copied, but its members are references, as are the other three arguments, so
// everything passed in must outlive this object.
SearchCommand::SearchCommand(WindowState &window, MainWindowControls &controls,
                             ProgressDisplay &progress, const Services &services)
    : m_window(window)
    , m_controls(controls)
    , m_progress(progress)
    , m_services(services)
{
}

void SearchCommand::showMessage(const QString &text, const QString &title)
{
    m_services.messages.show({text, title, desktop::MsgIcon::Exclamation, desktop::MsgButtons::OK});
}

// The checks run from the most basic to the most specific and stop at the first that fails, so the
// user gets one message at a time. Only a folder that addTypedFolder did not add ends the search
// without a message from here.
bool SearchCommand::checkPreconditions()
{
    PathListPanel &pathFrame = *m_controls.pathFrame;
    if (pathFrame.entries().empty() && !addTypedFolder())
        return false;
    // Read after addTypedFolder, which may just have added an entry. The list can still be empty
    // here: with no folder in the path box that method returns true, and the message below is
    // shown.
    const std::vector<engine::PathEntry> entries = pathFrame.entries();
    if (entries.empty()) {
        showMessage(tr("Please select path before search. Remember to click [Add>] to add path."),
                    tr("Select Path"));
        FlashControl(pathFrame.addButton);
        pathFrame.pathCombo->setFocus();
        return false;
    }
    const QListWidget &types = *m_controls.searchTypeList;
    bool anyType = false;
    for (int i = 0; i < types.count() && !anyType; ++i)
        anyType = types.item(i)->checkState() == Qt::Checked;
    if (!anyType) {
        showMessage(tr("Please select at least one search type."), tr("Select Search Type"));
        FlashControl(m_controls.searchTypeList);
        return false;
    }
    // Asked before the search targets, so that a list made up of exclusions gets the message about
    // including a path first.
    const bool anyIncluded
        = std::any_of(entries.begin(), entries.end(),
                      [](const engine::PathEntry &e) { return !e.isExclusion(); });
    if (!anyIncluded) {
        showMessage(tr("Please include at least one path before search.\r\n\r\nYou can select "
                       "included path by unchecking 'Exclude' in tab 'Scope' and then click "
                       "button [Add]. "),
                    tr("At least one included path required"));
        return false;
    }
    const bool anyTarget
        = std::any_of(entries.begin(), entries.end(),
                      [](const engine::PathEntry &e) { return e.isSearchTarget(); });
    if (!anyTarget) {
        showMessage(tr("Please select at least one search target path before search.\r\n\r\n"
                       "You can select 'Search Target' in tab 'Scope' and then click button "
                       "[Add]. "),
                    tr("At least one search target path required"));
        return false;
    }
    return true;
}

// With an empty path list, the folder in the path box is offered: Yes adds it
// as Add> does. False when the user said No or Add> refused the folder (its
// own message said why): the search stops without another message.
bool SearchCommand::addTypedFolder()
{
    PathListPanel &pathFrame = *m_controls.pathFrame;
    const std::optional<std::string> folder = pathFrame.typedFolder();
    // True although nothing was added: the caller finds the list still empty and asks for a path
    // itself.
    if (!folder)
        return true;
    const int answer = m_services.messages.show(
        {tr("Add %1 to the path list and search?").arg(QString::fromStdString(*folder)),
         tr("Select Path"), desktop::MsgIcon::Question, desktop::MsgButtons::YesNo});
    if (answer != desktop::MsgYes)
        return false;
    pathFrame.addEntry();
    // The list was empty when this method was called, so any entry in it now shows that the folder
    // was accepted. Calling it with a filled list would make this test meaningless.
    return !pathFrame.entries().empty();
}

// Unsaved marks, an unprotected system and the length of a search are told
// before the lists are emptied.
bool SearchCommand::confirmStart()
{
    // The short circuit matters: the question about the current results is asked only once the new
    // search has passed its preconditions.
    if (!checkPreconditions() || !m_services.sessions.confirmNewSearch())
        return false;
    // Only this reminder can stop the search, and it is reached only with the protection unticked.
    // The answer to the tip about long searches below is ignored.
    if (!m_controls.protectSystemFoldersBox->isChecked()
        && !Remind(m_services.reminders, m_services.settings.dontShowProtectedFolderWarning,
                   tr("It is risky if you don't protect system directories."),
                   tr("Protect System Folders"), kReminderWarning))
        return false;
    Remind(m_services.reminders, m_services.settings.dontShowLongSearchTip,
           tr("The search can be a lengthy process, the more files to search, the "
              "longer the search time is. It may require hours of search time and "
              "may not respond for a few minutes for very large files. Please be "
              "patient and wait for completion."),
           tr("Be patient"), kReminderTip);
    return true;
}

// The order is fixed by the data: search() fills the lists and the file count, showResults
// displays the lists, and showSummary reads both lists and count. The operation is a local of
// search(), so it has ended before any of the dialogs here open.
void SearchCommand::run()
{
    if (!confirmStart())
        return;
    const Outcome outcome = search();
    m_window.showResults();
    showSummary(outcome);
    Remind(m_services.reminders, m_services.settings.dontShowSmartMarkerTip,
           tr("You can now mark those files you want to delete or move by putting a "
              "tick to the box of the file. To mark files automatically, you can use "
              "'Smart Marker' to mark duplicate files by date, folder, pattern, size "
              "and version. To do this, select menu 'Result Files' and then 'Smart "
              "Marker'."),
           tr("Smart Marker"), kReminderTip);
}

// The search itself, as one operation of the window: the window is idle
// again when it returns, whatever happened inside. The lists are emptied,
// their sorting and counts reset and the preview cleared when it starts.
SearchCommand::Outcome SearchCommand::search()
{
    // Held until the end of this method, so every return below also ends the operation. An empty
    // optional means that it could not begin, and nothing has been touched yet.
    std::optional<Operation> op = m_window.beginOperation(OperationKind::Search);
    if (!op)
        return {};
    m_window.setStatusText(tr("Start ..."));
    m_window.clearLists();

    results::ResultLists &lists = m_window.resultLists();
    // One snapshot serves the remembered folders, the protected folders and the engine, so all
    // three speak of the same path list.
    const std::vector<engine::PathEntry> entries = m_controls.pathFrame->entries();
    lists.rememberSearchedFolders(entries);
    lists.systemFoldersProtected = m_controls.protectSystemFoldersBox->isChecked();
    Outcome outcome;
    if (m_controls.protectSystemFoldersBox->isChecked())
        outcome.protectedFolders = protectedEntryFolders(entries);
    lists.showVersions = m_controls.showVersionsBox->isChecked();
    m_window.setListsFuzzy(m_controls.fuzzyBox->isChecked());
    WindowResultSink sink(m_window, lists);
    QString failure;
    engine::SearchOptions options = SearchOptionsShown(m_controls);
    // The options carry a bare pointer to the store, while ownership stays here. The store must
    // therefore live until RunSearch has returned, which its place outside the try block ensures.
    const std::unique_ptr<store::ContentStore> memory
        = openMemory(m_services.settings, options, outcome.memoryNote);
    options.memory = memory.get();
    try {
        m_filesCompared = engine::RunSearch(entries, options, engine::AllAreSearchTargets(entries),
                                            op->host(), sink, &outcome.counts);
        // A store that opened well can still report a problem from the run. Its reason cannot
        // overwrite the note of openMemory, since that one is written only when there is no store.
        if (memory != nullptr)
            if (const std::string problem = memory->takeProblem(); !problem.empty())
                outcome.memoryNote = memoryNote(problem);
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = tr("Unexpected error.");
    }
    if (!failure.isEmpty()) {
        // When RunSearch throws, its result is never assigned and the count of the previous search
        // would still stand, to be shown by the status line and the summary.
        m_filesCompared = 0;
        m_services.messages.show(
            {failure, QString(), desktop::MsgIcon::Critical, desktop::MsgButtons::OK});
    }
    // Copied into the outcome so that the status text here and the summary shown after the
    // operation has ended agree on whether the search was cancelled.
    outcome.cancelled = m_progress.cancelRequested;

    m_progress.stop();
    if (outcome.cancelled)
        m_window.setStatusText(
            tr("Search cancelled after %1; the lists hold only what was found before.")
                .arg(m_progress.elapsedText()));
    else
        m_window.setStatusText(
            tr("Completed in %1, searched %2 files.")
                .arg(m_progress.elapsedText(), QString::number(m_filesCompared)));
    return outcome;
}

// A cancelled search says so, so that nobody takes its partial lists for all
// the duplicates there are; the counts of what was found stay.
void SearchCommand::showSummary(const Outcome &outcome)
{
    QString text = outcome.cancelled ? tr("Search was cancelled. The lists hold only what "
                                          "was found before the cancel.")
                                     : tr("Search is completed. %1 file(s) compared.")
                                           .arg(QString::number(m_filesCompared));
    // The text grows from the general to the particular: result line, counts, then the optional
    // lines on protected folders and remembered contents. Each optional line brings its own line
    // break, so leaving one out leaves no gap.
    text += QStringLiteral("\r\n\r\n")
            + desktop::TranslatedText(
                results::ReportCountMessage(m_window.resultLists(), outcome.counts));
    if (!outcome.protectedFolders.empty())
        text += protectedFoldersLine(outcome.protectedFolders);
    if (!outcome.memoryNote.isEmpty())
        text += outcome.memoryNote + QStringLiteral("\r\n");
    // The leading line break sets the hint apart from whatever line came before it.
    text += tr("\r\nINFO: Duplicate files are grouped by unique 'Duplicate #' and "
               "different colours (not unique).");
    const QString title = outcome.cancelled ? tr("Search cancelled") : tr("Search completed");
    m_services.messages.show({text, title, desktop::MsgIcon::Information, desktop::MsgButtons::OK});
}

} // namespace tessary::window
