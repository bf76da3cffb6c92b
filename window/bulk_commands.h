// SPDX-License-Identifier: MIT
#pragma once

#include "window/file_operation_dialog.h"

namespace tessary::shell {
class MessageService;
}

namespace tessary::window {

// The commands "&Delete marked files", "&Move marked files", "&Copy
// marked files" and "&Link marked files" on the visible list of use. Each does nothing when that
// list has no rows; when no row is marked it says "Please mark files before deletion." ("... moving
// files.", "... copying files.") with an OK button, no icon and the title "Tessary"; otherwise it
// opens the dialog in its mode. Whatever happened, the caller runs updateCount for the visible list
// afterwards, and refreshes every list whose listsChanged flag is set.
FileOperationOutcome DeleteMarkedFiles(FileOperationDialog &dialog, shell::MessageService &messages,
                                       const FileOperationUse &use);
FileOperationOutcome MoveMarkedFiles(FileOperationDialog &dialog, shell::MessageService &messages,
                                     const FileOperationUse &use);
FileOperationOutcome CopyMarkedFiles(FileOperationDialog &dialog, shell::MessageService &messages,
                                     const FileOperationUse &use);
// "&Link marked files" does nothing unless the visible list is the
// Duplicates of an exact search (CanLinkMarkedFiles); then as the others,
// with "Please mark files before linking files.".
FileOperationOutcome LinkMarkedFiles(FileOperationDialog &dialog, shell::MessageService &messages,
                                     const FileOperationUse &use);

} // namespace tessary::window
