/*
 * Carries out a bulk delete, move or copy: it collects the marked rows, sends them to the file
 * service in batches and records one ActedFile per marked row in a BulkReport. Each source travels
 * with a check built from its row, and for the Duplicates list also with a callback that looks for
 * a surviving copy on disk. The row indexes in the report refer to the visible list as it stood at
 * the start, so rows may be dropped only after the operation and the folder clean-up have used
 * them. ActOnMarkedFiles must therefore run before EndBulkOperation.
 */
#include "fileactions/bulk_file_ops.h"

#include "engine/lib.h"
#include "engine/path_entry.h"
#include "shell/folder_access.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unordered_map>

namespace tessary::fileactions {

namespace {

// Device 0 together with inode 0 means that the row has no identity; its file is then compared by
// size and time alone.
bool identityKnown(const engine::FileIdentity &id)
{
    return id.device != 0 || id.inode != 0;
}

engine::FileIdentity identityOf(const struct stat &st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The service gets these values to compare with the disk. A row without a date passes
// kUnknownTime, which stillACopy() takes as "do not compare the time".
shell::SourceCheck checkOf(const results::ResultRow &row)
{
    shell::SourceCheck check;
    check.kind = shell::SourceCheck::SameFile;
    check.id = row.id;
    check.size = row.size;
    check.modified
        = row.modified == results::kNoDate ? shell::SourceCheck::kUnknownTime : row.modified;
    return check;
}

// The row's file is still there as the search saw it, and is not the file
// about to go (two names of one file are not two copies).
bool stillACopy(const results::ResultRow &row, const engine::FileIdentity &leaving)
{
    struct stat st
    {
    };
    if (shell::StatNoFollow(row.path(), st) != 0)
        return false;
    const shell::SourceCheck check = checkOf(row);
    const engine::FileIdentity now = identityOf(st);
    // A path that now leads to a symbolic link fails the S_ISREG test, because the stat does not
    // follow links. Times are compared in whole seconds, and not at all when the row has no date.
    return S_ISREG(st.st_mode) && now != leaving && (!identityKnown(check.id) || now == check.id)
           && static_cast<std::int64_t>(st.st_size) == check.size
           && (check.modified == shell::SourceCheck::kUnknownTime
               || static_cast<std::int64_t>(st.st_mtime) == check.modified);
}

// The unmarked rows of each "Duplicates" group that had some when the
// command began. A group without any was fully marked, and the user has
// agreed to let all of it go.
class KeptCopies
{
public:
    // Reads the marks once, here, so later changes to them do not alter which rows count as kept.
    // Rows with a negative dupNo belong to no group and are left out.
    explicit KeptCopies(const results::ResultList &list)
        : m_list(list)
    {
        for (std::size_t r = 0; r < list.rows.size(); ++r)
            if (!list.rows[r].marked && list.rows[r].dupNo >= 0)
                m_unmarked[list.rows[r].dupNo].push_back(r);
    }

    [[nodiscard]] bool keepsAnotherCopy(std::size_t row, const engine::FileIdentity &leaving) const
    {
        const auto found = m_unmarked.find(m_list.rows[row].dupNo);
        // No entry means that the group had no unmarked row at the start, or that the row has no
        // group; nothing is held back then.
        if (found == m_unmarked.end())
            return true;
        // The disk is asked again on each call, so a kept copy that was changed or deleted during
        // the command no longer counts. One intact copy is enough.
        for (const std::size_t kept : found->second)
            if (stillACopy(m_list.rows[kept], leaving))
                return true;
        return false;
    }

private:
    // Held by reference, with row indexes beside it: the list must outlive this object, and its
    // rows must keep their places until the last request is done.
    const results::ResultList &m_list;
    std::unordered_map<std::int32_t, std::vector<std::size_t>> m_unmarked;
};

const char *progressVerb(int op, bool allowUndo)
{
    switch (op) {
    case shell::FO_DELETE:
        return allowUndo ? "Moving to the trash" : "Deleting";
    case shell::FO_MOVE:
        return "Moving";
    default:
        return "Copying";
    }
}

results::ResultList &visibleList(BulkContext &context)
{
    return context.lists.lstResult[static_cast<std::size_t>(context.mIntCurFrame)];
}

} // namespace

std::string GetPrevList(const results::ResultList &list)
{
    std::string text;
    int count = 0;
    for (const results::ResultRow &row : list.rows) {
        if (!row.marked)
            continue;
        // The eleventh marked row ends the text, so exactly ten marked rows give ten paths and no
        // "and more ..." line.
        if (++count > 10)
            return text + "and more ...\r\n";
        text += row.path() + "\r\n";
    }
    return text;
}

std::string MapToDestination(const std::string &DestPath, const std::string &source)
{
    const std::string below = !source.empty() && source.front() == '/' ? source.substr(1) : source;
    return engine::AppendIfMissing(DestPath, "/") + below;
}

int ShellFileOp(shell::FileOperations &service, shell::FileOpCommand &command,
                shell::SHFILEOPSTRUCT &request)
{
    const int result = service.run(request, command);
    // ECANCELED is the user's own choice and gets no error message; other nonzero results are
    // treated as errno values.
    if (result == 0 || result == ECANCELED)
        return result;
    engine::MsgRequest report;
    report.text = "File operations failed. Error Code: " + std::to_string(result) + "\r\n\r\n"
                  + std::strerror(result);
    command.host.message(report);
    return result;
}

int RunFileOp(BulkContext &context, int op, bool allowUndo, bool keepStructure, bool yesToAll,
              const std::string &DestPath, BulkReport &report)
{
    results::ResultList &list = visibleList(context);
    const bool multiDest = keepStructure && op != shell::FO_DELETE;
    const std::string destination
        = op == shell::FO_DELETE ? std::string()
                                 : engine::NormalizeFolderText(DestPath, engine::CurrentFolder());
    if (context.ClrPreview)
        context.ClrPreview();

    // What the user confirmed is what is acted on, whatever changes meanwhile.
    std::vector<std::size_t> marked;
    for (std::size_t r = 0; r < list.rows.size(); ++r)
        if (list.rows[r].marked)
            marked.push_back(r);
    // Built before the first request, while the marks are still those the command began with.
    const KeptCopies kept(list);
    const bool guardCopies = list.id() == results::ResultListId::Duplicates;

    shell::FileOpCommand command(context.host);
    command.total = static_cast<std::int64_t>(marked.size());
    command.progressText = std::string(progressVerb(op, allowUndo)) + " [value] of "
                           + std::to_string(marked.size()) + " files: ";
    engine::ProgressState &progress = context.host.progress();
    progress.pbItemsCnt = command.total;
    progress.position = 0;
    progress.ProgressMsg = command.progressText;
    progress.tmrProgress = true;

    int result = 0;
    std::size_t start = 0;
    // 4500 marked rows make requests of 2000, 2000 and 500 files. After a break, start still
    // points at the batch that was sent last, which the loop after this one relies on.
    for (; start < marked.size(); start += kFileOpBatch) {
        const std::size_t end = std::min(marked.size(), start + kFileOpBatch);
        std::vector<std::string> from;
        std::vector<std::string> to;
        shell::SHFILEOPSTRUCT request;
        for (std::size_t i = start; i < end; ++i) {
            from.push_back(list.rows[marked[i]].path());
            if (multiDest)
                to.push_back(MapToDestination(destination, from.back()));
            // The sources, the checks, the separate targets and the results are matched by
            // position, so each source needs exactly one check, pushed in the same order.
            request.checks.push_back(checkOf(list.rows[marked[i]]));
        }
        request.wFunc = op;
        request.pFrom = shell::FileList(from);
        if (op != shell::FO_DELETE)
            request.pTo = shell::FileList(multiDest ? to : std::vector<std::string>{DestPath});
        request.fFlags = shell::FOF_RENAMEONCOLLISION | (allowUndo ? shell::FOF_ALLOWUNDO : 0U)
                         | (multiDest ? shell::FOF_MULTIDESTFILES : 0U)
                         | (yesToAll ? shell::FOF_NOCONFIRMATION : 0U);
        request.destRoot = destination;
        if (guardCopies)
            request.keepsAnotherCopy = [&](std::size_t source, const engine::FileIdentity &file) {
                // The service counts sources within one request; adding start turns that into a
                // place in marked. Source 5 of the second request is marked[2005].
                return kept.keepsAnotherCopy(marked[start + source], file);
            };
        result = ShellFileOp(context.service, command, request);
        // Files are reported whatever the outcome of the request, so the service has to leave one
        // result per source, even after a refusal.
        for (std::size_t i = start; i < end; ++i)
            report.files.push_back({marked[i], from[i - start], request.results[i - start]});
        if (command.refused || context.host.cancelRequested())
            break;
    }
    // Rows that were never sent still get an entry, with a default result. If the user cancels
    // during the first of 4500 files' batches, start is 0 and the entries for 2000 to 4499 are
    // added here; after a full run start has reached the end and none are added.
    for (std::size_t i = std::min(marked.size(), start + kFileOpBatch); i < marked.size(); ++i)
        report.files.push_back({marked[i], list.rows[marked[i]].path(), {}});
    report.refused = command.refused;
    // A refusal takes precedence, so a report is never both refused and cancelled.
    report.cancelled = !command.refused && context.host.cancelRequested();
    progress.tmrProgress = false;
    return result;
}

BulkReport ActOnMarkedFiles(BulkContext &context, const BulkChoice &choice)
{
    BulkReport report;
    const bool deleting = choice.OperType == kOperDelete;
    const int op = deleting                       ? shell::FO_DELETE
                   : choice.OperType == kOperMove ? shell::FO_MOVE
                                                  : shell::FO_COPY;
    const bool allowUndo = deleting && choice.recycle;
    report.result = RunFileOp(context, op, allowUndo, !deleting && choice.keepStructure,
                              choice.yesToAll, choice.DestPath, report);
    // Runs before the rows are updated, because RemoveEmptyDirs finds the folders through the
    // marked rows, which the update below takes out. Failed files do not prevent it; a refusal or
    // a cancel does.
    if (choice.removeEmptyDirs && choice.OperType != kOperCopy && !report.refused
        && !report.cancelled) {
        const std::string destination
            = deleting ? std::string()
                       : engine::NormalizeFolderText(choice.DestPath, engine::CurrentFolder());
        RemoveEmptyDirs(context, choice.yesToAll, destination, report);
    }
    UpdateRowsOfActedFiles(context, choice.OperType, report);
    return report;
}

void EndBulkOperation(BulkContext &context, const BulkChoice &choice, BulkReport &report)
{
    // The vanished rows are dropped even after a refusal; only the summary is left out then, or
    // when no file was marked.
    RemoveVanishedRows(context, report);
    if (report.refused || report.files.empty())
        return;
    engine::MsgRequest summary;
    summary.text = BulkSummary(choice, report);
    // A single file that was skipped, failed or not reached is enough to turn the icon into an
    // exclamation mark.
    bool allDone = true;
    for (const ActedFile &file : report.files)
        allDone = allDone && file.result.outcome == shell::FileOutcome::Done;
    summary.icon = allDone ? engine::MsgIcon::Information : engine::MsgIcon::Exclamation;
    context.host.message(summary);
}

BulkReport DoBulkOperation(BulkContext &context, const BulkChoice &choice)
{
    BulkReport report = ActOnMarkedFiles(context, choice);
    EndBulkOperation(context, choice, report);
    return report;
}

} // namespace tessary::fileactions
