// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/desktop_launcher.h"
#include "desktop/message_service.h"
#include "desktop/shell_dialogs.h"
#include "results/result_lists.h"
#include "session/session_file.h"
#include "window/session_window.h"

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <string>

namespace tessary::window {

// The session file named on the window program's command line: its one
// argument once QApplication has taken its own options out of argv, as the
// argument's bytes (never decoded), a relative name put after the current
// folder. Nothing unless there is exactly one, not empty.
std::optional<std::string> SessionFileArgument(int argc, const char *const *argv);

// The three commands of "Search Sess&ion", the export of the visible list
// and the question before quitting, with their dialogs and messages.
class SessionCommands
{
    Q_DECLARE_TR_FUNCTIONS(SessionCommands)

public:
    SessionCommands(SessionWindow &window, desktop::MessageService &messages,
                    desktop::ShellDialogs &dialogs, desktop::DesktopLauncher &launcher);

    std::string sessionFile;     // the current session file (its name's bytes); "" when none
    bool includeResults = false; // whether saving writes the result rows
    std::string lastExportFile;  // the file of the last export in this run

    // The part of Init that concerns sessions: no current session file, and
    // no marks saved in one.
    void init();

    // "&Load Search Session": the open dialog, then LoadSessionFile.
    void loadSession();
    // Loads the file as the Load command does after its dialog, messages
    // included; the file becomes sessionFile only when it loaded completely.
    // Also serves `tessary FILE`. True when it loaded.
    bool loadSessionFile(const std::string &fileName);
    // "&Save Search Session": saves to sessionFile without a question, or
    // runs Save As when there is none. True when the file was written.
    bool saveSession();
    // "Save Search Session &As": the save dialog and the "Include search
    // result" question, then the save. True when the file was written.
    bool saveSessionAs();
    // "E&xport result list (CSV format)": the save dialog, the export of the
    // visible list and the "Open?" question.
    void exportList();

    // Asked before the window closes: when the lists hold marks that are not
    // in the current session file, "Save the search session before
    // quitting?" (Yes saves with the results, No quits, Cancel stays). True
    // when the window may close.
    bool confirmQuit();
    // The same question before the lists are emptied: "Save the search
    // session before starting a new search?" (a search, a new search) and
    // "Save the search session before loading another?" (a load). True when
    // the command may go on; Cancel, or a save that did not happen, stops it.
    bool confirmNewSearch();
    bool confirmLoad();
    // True when the lists hold marks that the current session file does not.
    [[nodiscard]] bool hasUnsavedMarks() const;

private:
    bool querySave(const QString &question, const QString &title);
    std::string chooseSaveName();
    // Where the open and save dialogs of session files start: the file last
    // chosen in one of them in this run, else the current session file's
    // folder, else the home folder.
    [[nodiscard]] QString sessionStartFolder() const;
    bool saveTo(const std::string &fileName);
    int show(const QString &text, const QString &title, desktop::MsgIcon icon,
             desktop::MsgButtons buttons);

    SessionWindow &m_window;
    desktop::MessageService &m_messages;
    desktop::ShellDialogs &m_dialogs;
    desktop::DesktopLauncher &m_launcher;
    session::MarksDigest m_savedMarks;
    QString m_lastSessionFile; // chosen in a session file dialog in this run
};

} // namespace tessary::window
