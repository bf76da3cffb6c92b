// SPDX-License-Identifier: MIT
#include "window/session_commands.h"

#include "desktop/file_dialogs.h"
#include "desktop/message_service.h"
#include "desktop/shell_open.h"
#include "desktop/translated_text.h"
#include "session/csv_export.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <filesystem>
#include <system_error>

namespace tessary::window {

namespace {

using session::LoadStatus;
using session::SaveStatus;

// Caption of the message boxes that have no title of their own: the load corrections, a refused
// path entry and the note on left-out rows. It is not passed through tr(), so it reads the same in
// each language.
const QString kSessionTitle = QStringLiteral("Tessary");

// Pairs of a display name and a pattern, as ShowFileDialog takes them.
QString filterPairs(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    // A QChar is used because a NUL written inside a C string literal would end the text there.
    // QString stores its length, so it can carry NULs in the middle.
    const QChar nul(u'\0');
    QString filter;
    for (const auto &[name, pattern] : pairs)
        filter += QCoreApplication::translate("SessionCommands", name) + nul
                  + QString::fromLatin1(pattern) + nul;
    // Each name and each pattern ends in a NUL, and one more closes the list: the single pair "All
    // Files" and "*.*" gives "All Files", NUL, "*.*", NUL, NUL. An empty list gives just the
    // closing NUL.
    return filter + nul;
}

QString sessionFilter()
{
    // QT_TRANSLATE_NOOP only marks the names for the translation tools. The lookup happens in
    // filterPairs on each call, so its context "SessionCommands" must stay the same in both
    // places.
    return filterPairs(
        {{QT_TRANSLATE_NOOP("SessionCommands", "Tessary Search Session (*.Tessary)"), "*.Tessary"},
         {QT_TRANSLATE_NOOP("SessionCommands", "All Files"), "*.*"}});
}

QString csvFilter()
{
    return filterPairs(
        {{QT_TRANSLATE_NOOP("SessionCommands", "Comma Separated Values (*.csv)"), "*.csv"},
         {QT_TRANSLATE_NOOP("SessionCommands", "All Files"), "*.*"}});
}

// File names keep their bytes; only what is shown is decoded.
QString nameText(const std::string &bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Inverse direction of nameText, for names that come back from a dialog. A cancelled dialog's
// empty text becomes an empty string, which callers test with empty().
std::string nameBytes(const QString &name)
{
    const QByteArray bytes = QFile::encodeName(name);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// "Loaded dupes.Tessary: 1111 rows, 307 marked.", over every list; counts
// as the status line writes them elsewhere.
QString loadedText(const std::string &fileName, const results::ResultLists &lists)
{
    // Counted afresh from the rows on each call, so the lists must already hold the loaded rows.
    std::size_t rows = 0;
    std::size_t marked = 0;
    for (const results::ResultList &list : lists.lists) {
        rows += list.rows.size();
        for (const results::ResultRow &row : list.rows)
            marked += row.marked ? 1 : 0;
    }
    // The three values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a file name containing "%2" would have the row count put into it.
    return QCoreApplication::translate("SessionCommands", "Loaded %1: %2 rows, %3 marked.")
        .arg(QFileInfo(nameText(fileName)).fileName(), QString::number(rows),
             QString::number(marked));
}

// Shows the wait cursor for the length of a scope. Qt keeps override cursors on a stack, so each
// object must pop exactly once; a copy would pop a second time, which is why copying is deleted.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

std::optional<std::string> SessionFileArgument(int argc, const char *const *argv)
{
    // argc counts the program name too, so 2 means exactly one argument.
    if (argc != 2 || argv[1] == nullptr || argv[1][0] == '\0')
        return std::nullopt;
    std::string name(argv[1]);
    if (name.front() == '/')
        return name;
    // A name relative to the folder the program was started in stays that
    // file for the Save commands and their dialogs.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // When the current folder can't be read, the relative name is still usable as it stands, so it
    // is returned instead of nothing.
    if (error)
        return name;
    std::string absolute = folder.native();
    // The slash is added only when missing: "/home/u" and "a.Tessary" give "/home/u/a.Tessary",
    // while the root folder "/" gives "/a.Tessary". Parts such as ".." are kept, not resolved.
    if (absolute.empty() || absolute.back() != '/')
        absolute += '/';
    return absolute + name;
}

// Only references are kept, so all four objects must outlive this one.
SessionCommands::SessionCommands(SessionWindow &window, desktop::MessageService &messages,
                                 desktop::ShellDialogs &dialogs, desktop::DesktopLauncher &launcher)
    : m_window(window)
    , m_messages(messages)
    , m_dialogs(dialogs)
    , m_launcher(launcher)
{
}

// The way to the message service for each message of this class. The result is the button chosen,
// to be compared with desktop::MsgYes and its like; calls with only an OK button ignore it.
int SessionCommands::show(const QString &text, const QString &title, desktop::MsgIcon icon,
                          desktop::MsgButtons buttons)
{
    return m_messages.show({text, title, icon, buttons});
}

void SessionCommands::init()
{
    // includeResults, the last export name and the folder memory of the dialogs are left alone,
    // since they outlast a single session.
    sessionFile.clear();
    m_savedMarks = {};
}

// ---- Load ------------------------------------------------------------------------------------

void SessionCommands::loadSession()
{
    // Asked before the file dialog, because loadSessionFile asks nothing itself and the load
    // replaces the lists whose marks are at stake.
    if (!confirmLoad())
        return;
    const QString chosen = desktop::ShowFileDialog(
        m_dialogs, sessionFilter(), m_window.dialogOwner(), true,
        tr("Tessary - load search session"), QStringLiteral("Untitled.Tessary"),
        QStringLiteral("Tessary"), sessionStartFolder());
    if (chosen.isEmpty())
        return;
    // Remembered before the load, so the next dialog starts here even when this file turns out to
    // be unreadable.
    m_lastSessionFile = chosen;
    loadSessionFile(nameBytes(chosen));
}

bool SessionCommands::loadSessionFile(const std::string &fileName)
{
    const WaitCursor hourglass;
    m_window.beginSessionLoad();
    init(); // a load that fails leaves no session file that a plain Save could overwrite
    // Starts from what the window shows now. LoadSession works on this same object, which
    // afterwards goes back to the window.
    session::SessionContent content = m_window.searchParameters();
    content.includeResults = includeResults;
    session::LoadOutcome outcome;
    // The lambda fills outcome and content by reference, and both are read right after this call,
    // so runSessionLoad has to finish the work before it returns.
    m_window.runSessionLoad([&](engine::TaskHost &host) {
        outcome = session::LoadSession(fileName, content, m_window.resultLists(), host);
    });
    // These steps run for each outcome, before the status is looked at, so a failed or cancelled
    // load also leaves the window with its parameters and lists presented.
    includeResults = content.includeResults;
    m_window.applySearchParameters(content);
    m_window.showResults();
    // Corrections are also reported for a cancelled load or an unsupported version. A failed load
    // shows only its failure message.
    const engine::MessageTexts corrections = session::LoadCorrectionsMessage(outcome);
    if (!corrections.empty() && outcome.status != LoadStatus::Failed)
        show(desktop::TranslatedText(corrections), kSessionTitle, desktop::MsgIcon::Exclamation,
             desktop::MsgButtons::OK);
    switch (outcome.status) {
    case LoadStatus::Loaded:
        sessionFile = fileName;
        // Taken from the lists just filled, so the marks that came from the file count as saved
        // and hasUnsavedMarks is false until they change.
        m_savedMarks = session::StoredMarksDigest(m_window.resultLists());
        m_window.setStatusText(loadedText(fileName, m_window.resultLists()));
        return true;
    case LoadStatus::UnsupportedVersion:
        show(desktop::TranslatedText(session::UnsupportedVersionMessage(outcome)),
             tr("Incorrect version"), desktop::MsgIcon::Critical, desktop::MsgButtons::OK);
        return false;
    case LoadStatus::Failed:
        show(desktop::TranslatedText(session::LoadFailureMessage(outcome)), tr("Failed"),
             desktop::MsgIcon::Critical, desktop::MsgButtons::OK);
        return false;
    case LoadStatus::Cancelled:
        // No message, since the user asked for the stop. sessionFile stays empty from init(), so a
        // later Save asks for a name.
        return false;
    }
    return false;
}

// ---- Save and Save As --------------------------------------------------------------------------

bool SessionCommands::saveSession()
{
    if (sessionFile.empty())
        return saveSessionAs();
    // includeResults keeps the value set by the last load, Save As answer or querySave; no
    // question is asked here.
    return saveTo(sessionFile);
}

std::string SessionCommands::chooseSaveName()
{
    const QString current = nameText(sessionFile);
    return nameBytes(desktop::ShowFileDialog(m_dialogs, sessionFilter(), m_window.dialogOwner(),
                                             false, tr("Tessary - Save search session as"), current,
                                             QStringLiteral("Tessary"), sessionStartFolder()));
}

QString SessionCommands::sessionStartFolder() const
{
    if (!m_lastSessionFile.isEmpty())
        return m_lastSessionFile;
    return desktop::StartFolder(nameText(sessionFile));
}

bool SessionCommands::saveSessionAs()
{
    const std::string name = chooseSaveName();
    // Leaving on a cancelled dialog comes before any member changes, so the current session file
    // and includeResults stay as they were.
    if (name.empty())
        return false;
    m_lastSessionFile = nameText(name);
    // Must be settled before saveTo, which reads includeResults both for what it writes and for
    // what it records as saved.
    includeResults
        = show(tr("Do you want to include your search result in addition to search parameters?"),
               tr("Include search result"), desktop::MsgIcon::Question, desktop::MsgButtons::YesNo)
          == desktop::MsgYes;
    const bool saved = saveTo(name);
    sessionFile = name;
    return saved;
}

bool SessionCommands::saveTo(const std::string &fileName)
{
    const QString shownName = nameText(fileName);
    m_window.setStatusText(tr("Saving search session to %1.").arg(shownName));
    session::SessionContent content = m_window.searchParameters();
    content.includeResults = includeResults;
    const results::ResultLists &lists = m_window.resultLists();
    const session::SaveOutcome outcome = session::SaveSession(fileName, content, lists);
    switch (outcome.status) {
    case SaveStatus::RefusedEntry:
        // refusedEntry is an index into the path list handed to SaveSession, so the text is taken
        // from this same content and not read from the window again.
        show(desktop::TranslatedText(
                 session::RefusedEntryMessage(content.pathList[outcome.refusedEntry])),
             kSessionTitle, desktop::MsgIcon::Exclamation, desktop::MsgButtons::OK);
        return false;
    case SaveStatus::Failed:
        show(desktop::TranslatedText(session::SaveFailureMessage(outcome.error)), tr("Failed"),
             desktop::MsgIcon::Critical, desktop::MsgButtons::OK);
        return false;
    case SaveStatus::Saved:
        break;
    }
    // A file without result rows holds no marks, so the empty digest is recorded and any marks in
    // the lists still count as unsaved. The early returns above skip this line, so a save that
    // didn't succeed doesn't make marks count as saved.
    m_savedMarks = includeResults ? session::StoredMarksDigest(lists) : session::MarksDigest{};
    m_window.setStatusText(tr("Search session - %1 is saved.").arg(shownName));
    // Left-out rows are only reported; the file was written, so the result is still true.
    if (outcome.leftOutRows > 0)
        show(desktop::TranslatedText(session::LeftOutRowsMessage(outcome.leftOutRows)),
             kSessionTitle, desktop::MsgIcon::Information, desktop::MsgButtons::OK);
    return true;
}

// ---- Export ------------------------------------------------------------------------------------

void SessionCommands::exportList()
{
    const QString chosen = desktop::ShowFileDialog(m_dialogs, csvFilter(), m_window.dialogOwner(),
                                                   false, tr("Tessary - Export search result list"),
                                                   nameText(lastExportFile), QStringLiteral("csv"),
                                                   desktop::StartFolder(nameText(sessionFile)));
    if (chosen.isEmpty())
        return;
    // Stored before the export runs, so after a failure the next dialog proposes the same name
    // again.
    lastExportFile = nameBytes(chosen);
    const int error
        = session::ExportCsv(lastExportFile, m_window.visibleList(), m_window.visibleColumns());
    if (error != 0) {
        show(desktop::TranslatedText(session::ExportFailureMessage(error)), tr("Failed"),
             desktop::MsgIcon::Critical, desktop::MsgButtons::OK);
        return;
    }
    const int answer
        = show(tr("Result list is successfully exported, open it now? \r\n%1").arg(chosen),
               tr("Open?"), desktop::MsgIcon::Question, desktop::MsgButtons::YesNo);
    if (answer == desktop::MsgYes)
        desktop::ShellOpenPath(m_launcher, lastExportFile, m_window.dialogOwner());
}

// ---- Before the marks go
// ----------------------------------------------------------------------------------

bool SessionCommands::hasUnsavedMarks() const
{
    const session::MarksDigest marks = session::StoredMarksDigest(m_window.resultLists());
    // With no marks there is nothing to lose, so clearing all 307 marks of a loaded session raises
    // no question, although the digest differs from the saved one.
    return marks.count > 0 && marks != m_savedMarks;
}

bool SessionCommands::confirmQuit()
{
    return querySave(tr("Save the search session before quitting?"), tr("Quit"));
}

bool SessionCommands::confirmNewSearch()
{
    return querySave(tr("Save the search session before starting a new search?"), tr("New Search"));
}

bool SessionCommands::confirmLoad()
{
    return querySave(tr("Save the search session before loading another?"),
                     tr("Load Search Session"));
}

// Yes saves with the results (to the current session file, or to one the
// save dialog names), No goes on without saving, Cancel stays.
bool SessionCommands::querySave(const QString &question, const QString &title)
{
    if (!hasUnsavedMarks())
        return true;
    const int answer
        = show(question, title, desktop::MsgIcon::Question, desktop::MsgButtons::YesNoCancel);
    if (answer == desktop::MsgNo)
        return true;
    // Any answer other than Yes or No counts as Cancel, so an unexpected result stops the command
    // instead of losing marks.
    if (answer != desktop::MsgYes)
        return false;
    // Marks belong to the result rows, so a save without them would not keep what the question is
    // about. Unlike Save As, the user isn't asked about this.
    includeResults = true;
    if (sessionFile.empty()) {
        const std::string name = chooseSaveName();
        if (name.empty())
            return false;
        sessionFile = name;
    }
    // A save that fails returns false, which stops the quit, search or load that asked, with the
    // lists still in place.
    return saveTo(sessionFile);
}

} // namespace tessary::window
