// SPDX-License-Identifier: MIT
#include "window/bulk_commands.h"

#include "batch/bulk_file_ops.h"
#include "batch/link_texts.h"
#include "desktop/message_service.h"
#include "desktop/shell_open.h"
#include "desktop/translated_text.h"
#include "engine/path_entry.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <vector>

namespace tessary::window {

namespace {

using batch::kBulkCopy;
using batch::kBulkDelete;
using batch::kBulkLink;
using batch::kBulkMove;

// Returns the untranslated literal: QT_TRANSLATE_NOOP only marks it for extraction, and
// AskForFileOperation looks the translation up. Both must use the context "FileOperationCommands",
// or the lookup finds nothing and the English text is shown. A mode other than move, copy or link
// gets the deletion text.
const char *pleaseMarkText(int mode)
{
    switch (mode) {
    case kBulkMove:
        return QT_TRANSLATE_NOOP("FileOperationCommands", "Please mark files before moving files.");
    case kBulkCopy:
        return QT_TRANSLATE_NOOP("FileOperationCommands",
                                 "Please mark files before copying files.");
    case kBulkLink:
        return QT_TRANSLATE_NOOP("FileOperationCommands",
                                 "Please mark files before linking files.");
    default:
        return QT_TRANSLATE_NOOP("FileOperationCommands", "Please mark files before deletion.");
    }
}

} // namespace

std::optional<FileOperationChoice> AskForFileOperation(int mode, FileOperationDialog &dialog,
                                                       desktop::MessageService &messages,
                                                       const FileOperationTarget &target)
{
    const results::ResultList &list = target.list();
    // Checked before the marks, so a list that cannot be linked ends the command silently instead
    // of asking for marks that would not help.
    if (mode == kBulkLink && !batch::CanLinkMarkedFiles(list, target.fuzzy))
        return std::nullopt;
    if (list.rows.empty())
        return std::nullopt;
    const bool anyMarked = std::any_of(list.rows.begin(), list.rows.end(),
                                       [](const results::ResultRow &row) { return row.marked; });
    if (!anyMarked) {
        messages.show({QCoreApplication::translate("FileOperationCommands", pleaseMarkText(mode)),
                       QString(), desktop::MsgIcon::None, desktop::MsgButtons::OK});
        return std::nullopt;
    }
    return dialog.ask(mode, target);
}

FileOperationOutcome RunFileOperation(const FileOperationUse &use,
                                      const FileOperationChoice &choice)
{
    const FileOperationTarget &target = use.target;
    const batch::BulkChoice &chosen = choice.bulk;
    const int mode = chosen.operation;
    FileOperationOutcome outcome;
    // Set before anything runs, so it stays true even when the operation refuses or is cancelled;
    // the other fields tell how it went.
    outcome.ran = true;
    batch::BulkReport report;
    std::vector<batch::SavedRow> saved;
    // The rows have to be saved before the two operations below, which can remove or change them.
    // For a copy or link, saved stays empty.
    if (mode == kBulkDelete || mode == kBulkMove)
        saved = batch::SaveRowsOfMarkedFiles(target.lists, target.currentList);
    // Each runOperation call hands over its own host, so the context is built anew for each one
    // and not shared.
    const auto contextOn = [&](engine::TaskHost &host) {
        return batch::BulkContext{host,
                                  use.files,
                                  target.lists,
                                  target.currentList,
                                  use.clearPreview,
                                  use.setListVisible,
                                  use.rowsChanged,
                                  target.fuzzy};
    };
    // The body fills report by reference and the code below reads it, so runOperation must have
    // finished the body before it returns.
    use.runOperation(OperationKind::BulkFileOperation, [&](engine::TaskHost &host) {
        batch::BulkContext context = contextOn(host);
        report = batch::ActOnMarkedFiles(context, chosen);
    });
    use.runOperation(OperationKind::RemoveVanishedRows, [&](engine::TaskHost &host) {
        batch::BulkContext context = contextOn(host);
        batch::EndBulkOperation(context, chosen, report);
    });
    outcome.listsChanged = report.listsChanged;
    if (mode == kBulkLink && !report.refused && !report.files.empty())
        outcome.statusText = desktop::TranslatedText(batch::LinkedMessage(report));
    // A cancelled run is recorded too, as only a refusal skips this. The saved rows are moved out
    // here and must not be used afterwards.
    if (!report.refused)
        outcome.undo = batch::RecordBulkOperation(chosen, report, std::move(saved), target.lists);
    // Opening the folder needs a zero result and no cancel, so a partly failed move or copy does
    // not open it.
    if ((mode == kBulkMove || mode == kBulkCopy) && report.result == 0 && !report.cancelled
        && choice.openDestination)
        desktop::ShellOpenPath(
            use.launcher,
            engine::NormalizeFolderText(chosen.destinationFolder, engine::CurrentFolder()),
            use.owner);
    return outcome;
}

} // namespace tessary::window
