// SPDX-License-Identifier: MIT
#include "window/bulk_commands.h"

#include "shell/message_service.h"

#include <algorithm>

namespace tessary::window {

namespace {

using OpenDialog = FileOperationOutcome (FileOperationDialog::*)(const FileOperationUse &);

FileOperationOutcome runCommand(FileOperationDialog &dialog, shell::MessageService &messages,
                                const FileOperationUse &use, OpenDialog open,
                                const char *pleaseMark)
{
    const results::ResultList &list = use.lists.lists[static_cast<std::size_t>(use.currentList)];
    if (list.rows.empty())
        return {};
    const bool anyMarked = std::any_of(list.rows.begin(), list.rows.end(),
                                       [](const results::ResultRow &row) { return row.marked; });
    if (!anyMarked) {
        messages.show({QString::fromLatin1(pleaseMark), QString(), shell::MsgIcon::None,
                       shell::MsgButtons::OK});
        return {};
    }
    return (dialog.*open)(use);
}

} // namespace

FileOperationOutcome DeleteMarkedFiles(FileOperationDialog &dialog, shell::MessageService &messages,
                                       const FileOperationUse &use)
{
    return runCommand(dialog, messages, use, &FileOperationDialog::deleteFiles,
                      "Please mark files before deletion.");
}

FileOperationOutcome MoveMarkedFiles(FileOperationDialog &dialog, shell::MessageService &messages,
                                     const FileOperationUse &use)
{
    return runCommand(dialog, messages, use, &FileOperationDialog::moveFiles,
                      "Please mark files before moving files.");
}

FileOperationOutcome CopyMarkedFiles(FileOperationDialog &dialog, shell::MessageService &messages,
                                     const FileOperationUse &use)
{
    return runCommand(dialog, messages, use, &FileOperationDialog::copyFiles,
                      "Please mark files before copying files.");
}

FileOperationOutcome LinkMarkedFiles(FileOperationDialog &dialog, shell::MessageService &messages,
                                     const FileOperationUse &use)
{
    if (!fileactions::CanLinkMarkedFiles(use.lists.lists[static_cast<std::size_t>(use.currentList)],
                                         use.fuzzy))
        return {};
    return runCommand(dialog, messages, use, &FileOperationDialog::linkFiles,
                      "Please mark files before linking files.");
}

} // namespace tessary::window
