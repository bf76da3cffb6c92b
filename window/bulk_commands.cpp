#include "window/bulk_commands.h"

#include "shell/message_service.h"

#include <algorithm>

namespace tessary::window {

namespace {

using OpenDialog = FileOperOutcome (frmFileOper::*)(const FileOperUse &);

FileOperOutcome runCommand(frmFileOper &dialog, shell::MessageService &messages,
                           const FileOperUse &use, OpenDialog open, const char *pleaseMark)
{
    const results::ResultList &list
        = use.lists.lstResult[static_cast<std::size_t>(use.mIntCurFrame)];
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

FileOperOutcome DelFile(frmFileOper &dialog, shell::MessageService &messages,
                        const FileOperUse &use)
{
    return runCommand(dialog, messages, use, &frmFileOper::DelFiles,
                      "Please mark files before deletion.");
}

FileOperOutcome MoveFile(frmFileOper &dialog, shell::MessageService &messages,
                         const FileOperUse &use)
{
    return runCommand(dialog, messages, use, &frmFileOper::MoveFiles,
                      "Please mark files before moving files.");
}

FileOperOutcome CopyFile(frmFileOper &dialog, shell::MessageService &messages,
                         const FileOperUse &use)
{
    return runCommand(dialog, messages, use, &frmFileOper::CopyFiles,
                      "Please mark files before copying files.");
}

} // namespace tessary::window
