#pragma once

#include "engine/search_host.h"
#include "results/result_lists.h"

#include <functional>
#include <string>

class QWidget;

namespace tessary::shell {
class MessageService;
}

namespace tessary::fileactions {

// What the commands on the selected file of the visible result list need
// from the main window.
struct FileActionContext
{
    QWidget *owner;                  // the main window
    shell::MessageService &messages; // every box and the input box
    results::ResultList &list;       // the visible list
    int currentRow;                  // 0-based index into list.rows; -1 when none is selected
    std::string defaultEditor;       // the DefaultEditor setting (a program path)
    engine::ProgressState &progress; // for Show file versions
    std::function<void()> yieldToUi; // processes pending window events; may be empty
    std::function<void(bool)> setListUpdates; // false stops screen updates of the list,
                                              // true resumes them; may be empty
    bool *bCancelSrch = nullptr;              // cleared by Show file versions when given
};

// The commands below that act on one file first check the selection: without
// a selected row they show "Please select a file." (title "Select file", OK,
// no icon) and do nothing else. None of them waits for what it starts, and a
// failure of the desktop to open something is silent.

// Opens the selected file with the program the desktop associates with it.
void OpenFile(FileActionContext &context);
// Starts the default editor with the file's full path as its one argument.
void OpenEditor(FileActionContext &context);
// Opens the folder of the selected file in the desktop's file browser.
void OpenFolder(FileActionContext &context);
// Shows the modeless properties window of the selected file.
void ShowFileProperties(FileActionContext &context);

// Asks for a new name in the input box and renames the selected file in its
// folder, never replacing another file. An empty answer or Cancel changes
// nothing. A name that would leave the folder ("a/b", ".", ".."), a name that
// is taken and any refusal of the file system show "File can't be renamed."
// (title "Can't rename", OK, no icon) and change nothing. On success only the
// row's name changes; the caller repaints the list. Returns true when the
// file was renamed.
bool RenFile(FileActionContext &context);

// Fills the version cell and its key for every row of the list, with the
// progress display running and a yield after each row, then sets the list's
// version flag "Ver" and leaves the status "Tessary is ready.". Rows removed
// or added while it yields are taken as they are found.
void ShowFileVersions(FileActionContext &context);

} // namespace tessary::fileactions
