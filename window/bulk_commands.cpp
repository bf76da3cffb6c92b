// SPDX-License-Identifier: MIT
#include "window/bulk_commands.h"

#include "engine/path_entry.h"
#include "fileactions/bulk_file_ops.h"
#include "fileactions/link_texts.h"
#include "shell/message_service.h"
#include "shell/shell_open.h"
#include "shell/translated_text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tessary::window {

namespace {

using fileactions::kBulkCopy;
using fileactions::kBulkDelete;
using fileactions::kBulkLink;
using fileactions::kBulkMove;

const char *pleaseMarkText(int mode)
{
    switch (mode) {
    case kBulkMove:
        return "Please mark files before moving files.";
    case kBulkCopy:
        return "Please mark files before copying files.";
    case kBulkLink:
        return "Please mark files before linking files.";
    default:
        return "Please mark files before deletion.";
    }
}

} // namespace

std::optional<FileOperationChoice> AskForFileOperation(int mode, FileOperationDialog &dialog,
                                                       shell::MessageService &messages,
                                                       const FileOperationTarget &target)
{
    const results::ResultList &list = target.list();
    if (mode == kBulkLink && !fileactions::CanLinkMarkedFiles(list, target.fuzzy))
        return std::nullopt;
    if (list.rows.empty())
        return std::nullopt;
    const bool anyMarked = std::any_of(list.rows.begin(), list.rows.end(),
                                       [](const results::ResultRow &row) { return row.marked; });
    if (!anyMarked) {
        messages.show({QString::fromLatin1(pleaseMarkText(mode)), QString(), shell::MsgIcon::None,
                       shell::MsgButtons::OK});
        return std::nullopt;
    }
    return dialog.ask(mode, target);
}

FileOperationOutcome RunFileOperation(const FileOperationUse &use,
                                      const FileOperationChoice &choice)
{
    const FileOperationTarget &target = use.target;
    const fileactions::BulkChoice &chosen = choice.bulk;
    const int mode = chosen.operation;
    FileOperationOutcome outcome;
    outcome.ran = true;
    fileactions::BulkReport report;
    std::vector<fileactions::SavedRow> saved;
    if (mode == kBulkDelete || mode == kBulkMove)
        saved = fileactions::SaveRowsOfMarkedFiles(target.lists, target.currentList);
    const auto contextOn = [&](engine::SearchHost &host) {
        return fileactions::BulkContext{host,
                                        use.files,
                                        target.lists,
                                        target.currentList,
                                        use.clearPreview,
                                        use.setListVisible,
                                        use.rowsChanged,
                                        target.fuzzy};
    };
    use.runOperation(OperationKind::BulkFileOperation, [&](engine::SearchHost &host) {
        fileactions::BulkContext context = contextOn(host);
        report = fileactions::ActOnMarkedFiles(context, chosen);
    });
    use.runOperation(OperationKind::RemoveVanishedRows, [&](engine::SearchHost &host) {
        fileactions::BulkContext context = contextOn(host);
        fileactions::EndBulkOperation(context, chosen, report);
    });
    outcome.listsChanged = report.listsChanged;
    if (mode == kBulkLink && !report.refused && !report.files.empty())
        outcome.statusText = shell::TranslatedText(fileactions::LinkedMessage(report));
    if (!report.refused)
        outcome.undo
            = fileactions::RecordBulkOperation(chosen, report, std::move(saved), target.lists);
    if ((mode == kBulkMove || mode == kBulkCopy) && report.result == 0 && !report.cancelled
        && choice.openDestination)
        shell::ShellOpenPath(
            use.launcher,
            engine::NormalizeFolderText(chosen.destinationFolder, engine::CurrentFolder()),
            use.owner);
    return outcome;
}

} // namespace tessary::window
