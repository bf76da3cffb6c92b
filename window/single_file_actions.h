// SPDX-License-Identifier: MIT
#pragma once

#include "engine/task_host.h"
#include "results/result_lists.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace tessary::desktop {
class DesktopLauncher;
class MessageService;
} // namespace tessary::desktop

namespace tessary::window {

// What the commands on the selected file of the visible result list need
// from the main window.
struct FileActionContext
{
    QWidget *owner;                     // the main window
    desktop::MessageService &messages;  // every box and the input box
    desktop::DesktopLauncher &launcher; // opens files and folders, starts the editor
    results::ResultLists &lists;        // all five lists: a rename changes the file's rows in each
    results::ResultList &list;          // the visible list, one of lists
    int currentRow;                     // 0-based index into list.rows; -1 when none is selected
    std::string defaultEditor; // the defaultEditor setting: a program path, "" for the desktop's
};

// The commands below that act on one file first check the selection: without
// a selected row they show "Please select a file." (title "Select file", OK,
// no icon) and do nothing else. None of them waits for what it starts. When
// the desktop has no program to take the request, they say what could not be
// opened (ReportNotOpened).

// Opens the selected file with the program the desktop associates with it.
void OpenFile(FileActionContext &context);
// Starts the default editor with the file's full path as its one argument.
// Without one set, the desktop's default application for plain text opens
// the file (DesktopEditorStart); when there is none, or it does not start,
// FallbackEditorPath.
void OpenEditor(FileActionContext &context);
// Opens the folder of the selected file in the desktop's file browser.
void OpenFolder(FileActionContext &context);
// Shows the modeless properties window of the selected file.
void ShowFileProperties(FileActionContext &context);

// Asks for a new name in the input box and renames the selected file in its
// folder, reached below its searched folder without following a link, never
// replacing another file. The box shows the name as ShowName does; for a
// name with bytes it cannot show, the prompt says that the unchanged parts
// keep them, and the new name is EditName of the answer. An empty answer,
// Cancel or the unchanged name changes nothing and says nothing. An answer
// whose changed part still holds a replacement character shows "The new name
// still holds a character that stands for a byte Tessary cannot show. Type
// that part of the name again." (title "Rename") and changes nothing. A name
// that would leave the folder ("a/b", ".", ".."), a name that is taken and
// any refusal of the file system show "File can't be renamed." (title "Can't
// rename", OK, no icon) and change nothing. On success the name changes in
// every row of that file in the five lists, and nothing else; the caller
// repaints the lists. Returns true when the file was renamed.
bool RenameSelectedFile(FileActionContext &context);

// Gives every row of the five lists that shows the file folder + oldName the
// name newName. Rows carry no file identity; a search lists one file under
// one path only (the first met of its links), so the same folder and name
// are the same file in every list.
void RenameRowsOfFile(results::ResultLists &lists, const std::string &folder,
                      const std::string &oldName, const std::string &newName);

// Fills the version cell and its key for every row of the list, with the
// progress display of host running and a yield after each row, then sets the
// list's version flag "Ver" and leaves the status "Tessary is ready.". It
// always runs to the end (the cancel flag is not polled). setListUpdates,
// when given, stops the screen updates of the list for the duration (false)
// and resumes them (true), also when the loop throws.
void ShowFileVersions(engine::TaskHost &host, results::ResultList &list,
                      const std::function<void(bool)> &setListUpdates = {});

// "Tessary could not open " + what + ". " + why (title "Can't open", OK, no
// icon); why is by default "No program is set to open it.".
void ReportNotOpened(desktop::MessageService &messages, const QString &what, const QString &why);
void ReportNotOpened(desktop::MessageService &messages, const QString &what);

} // namespace tessary::window
