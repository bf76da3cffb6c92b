// SPDX-License-Identifier: MIT
#pragma once

#include "batch/undo_operation.h"
#include "results/result_lists.h"
#include "window/file_operation_dialog.h"
#include "window/operation.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace tessary::engine {
class TaskHost;
} // namespace tessary::engine
namespace tessary::fileops {
class FileOperations;
} // namespace tessary::fileops
namespace tessary::desktop {
class DesktopLauncher;
class MessageService;
} // namespace tessary::desktop

namespace tessary::window {

// The commands "&Delete marked files", "&Move marked files", "&Copy marked files" and "&Link
// marked files" (mode kBulkDelete, kBulkMove, kBulkCopy or kBulkLink) ask here what to do with
// the marked files of target. Each asks nothing when that list has no rows; when no row is marked
// it says "Please mark files before deletion." ("... moving files.", "... copying files.",
// "... linking files.") with an OK button, no icon and the title "Tessary"; otherwise it opens the
// dialog in its mode. The link asks nothing unless the list is the Duplicates of an exact search
// (CanLinkMarkedFiles). Nothing is returned unless "&Yes" chose an operation.
std::optional<FileOperationChoice> AskForFileOperation(int mode, FileOperationDialog &dialog,
                                                       desktop::MessageService &messages,
                                                       const FileOperationTarget &target);

// What a chosen operation acts on and with, given by the window.
struct FileOperationUse
{
    FileOperationTarget target;
    // Runs body as an operation of the window of that kind (inputs and menus
    // off, progress shown, Cancel and Esc live when the kind is cancellable)
    // and hands it that operation's host.
    using Body = std::function<void(engine::TaskHost &)>;
    std::function<void(OperationKind kind, const Body &body)> runOperation;
    std::function<void()> clearPreview;        // releases the previewed file
    std::function<void(bool)> setListVisible;  // hides (false) and shows the visible list
    std::function<void(int list)> rowsChanged; // rows of that list were removed or changed
    fileops::FileOperations &files;
    desktop::DesktopLauncher &launcher;
    QWidget *owner = nullptr; // of the messages of opening the destination
};

// What a chosen operation did.
struct FileOperationOutcome
{
    bool ran = false; // an operation was chosen and started
    std::array<bool, results::kListCount> listsChanged{};
    // What the files acted on leave to undo; none when the operation refused
    // to start.
    std::optional<batch::UndoRecord> undo;
    QString statusText; // for the status line after the command ("" for none)
};

// Runs the chosen operation on the marked files of use's target as a
// BulkFileOperation, then drops the vanished rows as RemoveVanishedRows,
// keeps the rows of a trash or move for its undo and, after a move or copy
// that went through, opens the destination when the choice says so.
FileOperationOutcome RunFileOperation(const FileOperationUse &use,
                                      const FileOperationChoice &choice);

} // namespace tessary::window
