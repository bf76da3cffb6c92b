// SPDX-License-Identifier: MIT
#pragma once

#include "window/bulk_commands.h"

#include <memory>

namespace tessary::fileops {
class FileOperations;
} // namespace tessary::fileops
namespace tessary::batch {
struct UndoRecord;
} // namespace tessary::batch
namespace tessary::desktop {
class DesktopLauncher;
class MessageService;
class ShellDialogs;
} // namespace tessary::desktop

namespace tessary::window {

struct MainWindowControls;
class WindowState;

// The commands of the "&Result Files" menu that delete, move, copy and link
// the marked files of the visible list, through the one file-operation
// dialog, and "Undo last file operation", which brings back the files and
// rows of the last trash or move. The undo lasts until the next search,
// load or file operation; its item is off, its tooltip says why, when there
// is nothing to undo.
class MarkedFileCommands
{
public:
    struct Services
    {
        desktop::MessageService &messages;
        desktop::ShellDialogs &dialogs;
        desktop::DesktopLauncher &launcher;
    };

    MarkedFileCommands(WindowState &window, MainWindowControls &controls, const Services &services);
    ~MarkedFileCommands();
    MarkedFileCommands(const MarkedFileCommands &) = delete;
    MarkedFileCommands &operator=(const MarkedFileCommands &) = delete;

    void deleteMarkedFiles();
    void moveMarkedFiles();
    void copyMarkedFiles();
    void linkMarkedFiles();
    void undoLastFileOperation();

    void setUndoRecord(batch::UndoRecord record);
    // The undo item on when there is something to undo and no operation runs.
    void updateUndoItem();

private:
    void run(int mode);
    [[nodiscard]] FileOperationUse useOn(const FileOperationTarget &target);
    void showListsAfter(int list, const FileOperationOutcome &outcome);

    WindowState &m_window;
    MainWindowControls &m_controls;
    Services m_services;
    std::unique_ptr<fileops::FileOperations> m_fileOps;
    // Built at its first use, a child of the window, and hidden after each
    // use with its values kept.
    FileOperationDialog *m_dialog = nullptr;
    std::unique_ptr<batch::UndoRecord> m_undo; // never null
};

} // namespace tessary::window
