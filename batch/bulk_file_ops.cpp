// SPDX-License-Identifier: MIT
#include "batch/bulk_file_ops.h"

#include "engine/folders.h"
#include "engine/path_entry.h"
#include "engine/path_text.h"
#include "fileops/folder_access.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unordered_map>

namespace tessary::batch {

namespace {

// Turns a row's identity, size, date and stamp into what the file must still match. The same form
// serves for the files acted on (checkOf) and for the copies they count on (keptCopiesOf).
fileops::ExpectedFile expectedOf(const results::ResultRow &row)
{
    fileops::ExpectedFile expected;
    expected.id = row.id;
    expected.size = row.size;
    // The two sides mark a missing date with different constants, so the marker is translated;
    // copied as it stands, it would be compared as a real time.
    expected.modified
        = row.modified == results::kNoDate ? fileops::ExpectedFile::kUnknownTime : row.modified;
    expected.stamp = row.stamp;
    return expected;
}

fileops::SourceCheck checkOf(const results::ResultRow &row, std::string root)
{
    fileops::SourceCheck check;
    // Assigns only the ExpectedFile part of the check; the fields that SourceCheck adds are set
    // below it or, for the copy rule, by RunBulkFileOperation.
    static_cast<fileops::ExpectedFile &>(check) = expectedOf(row);
    check.kind = fileops::SourceCheck::SameFile;
    check.root = std::move(root);
    return check;
}

// What the removal of a member of the visible list counts on.
fileops::CopyRule copyRuleOf(const results::ResultList &list, bool fuzzy)
{
    switch (list.id()) {
    case results::ResultListId::Duplicates:
        return fuzzy ? fileops::CopyRule::Similar : fileops::CopyRule::SameBytes;
    case results::ResultListId::Portions:
        return fileops::CopyRule::BeginsWith;
    // Rows of the other lists are not removed on the strength of a copy with the same content, so
    // nothing is asked of their groups.
    default:
        return fileops::CopyRule::None;
    }
}

// The unmarked rows of each group that had some when the command began, as
// the copies its marked rows count on. A group without any was fully
// marked, and the user has agreed to let all of it go.
std::unordered_map<std::int32_t, fileops::KeptCopies>
keptCopiesOf(const results::ResultLists &lists, const results::ResultList &list)
{
    std::unordered_map<std::int32_t, std::vector<fileops::KeptCopy>> byGroup;
    for (const results::ResultRow &row : list.rows) {
        // A negative group number means the row is in no group; without this test such rows would
        // be taken for copies of one another.
        if (row.marked || row.groupNumber < 0)
            continue;
        std::string path = row.path();
        // Must come before the push_back below, which moves path away.
        std::string root = SearchedFolderOf(lists, path);
        byGroup[row.groupNumber].push_back({std::move(path), std::move(root), expectedOf(row)});
    }
    std::unordered_map<std::int32_t, fileops::KeptCopies> copies;
    // Each group's copies are put behind one shared pointer, so that a group with hundreds of
    // marked rows hands the same vector to each of their checks instead of duplicating it.
    for (auto &[group, rows] : byGroup)
        copies.emplace(group,
                       std::make_shared<const std::vector<fileops::KeptCopy>>(std::move(rows)));
    return copies;
}

// The progress text of a command on count files; the current path follows.
engine::MessageText progressTextOf(fileops::FileOpKind op, bool allowUndo, std::size_t count)
{
    // Holds the untranslated source text. QT_TRANSLATE_NOOP only marks the literals for the
    // translation tools, so each case needs its complete sentence as a literal. [value] stays in
    // the text, while the count is handed over for %1.
    const char *source = nullptr;
    switch (op) {
    case fileops::FileOpKind::Delete:
        source = allowUndo
                     ? QT_TRANSLATE_NOOP("Progress", "Moving to the trash [value] of %1 files: ")
                     : QT_TRANSLATE_NOOP("Progress", "Deleting [value] of %1 files: ");
        break;
    case fileops::FileOpKind::Move:
        source = QT_TRANSLATE_NOOP("Progress", "Moving [value] of %1 files: ");
        break;
    case fileops::FileOpKind::Link:
        source = QT_TRANSLATE_NOOP("Progress", "Linking [value] of %1 files: ");
        break;
    default:
        source = QT_TRANSLATE_NOOP("Progress", "Copying [value] of %1 files: ");
        break;
    }
    return engine::Message("Progress", source, {std::to_string(count)});
}

fileops::FileOpKind fileOpKindOf(int operation)
{
    switch (operation) {
    case kBulkDelete:
        return fileops::FileOpKind::Delete;
    case kBulkMove:
        return fileops::FileOpKind::Move;
    case kBulkLink:
        return fileops::FileOpKind::Link;
    // An unknown number falls to Copy, the operation that leaves the sources where they are.
    default:
        return fileops::FileOpKind::Copy;
    }
}

// currentList must be a valid index, as it is not checked here. The result refers to the context's
// own list, so row indices taken from it hold only until rows are added or removed.
results::ResultList &visibleList(BulkContext &context)
{
    return context.lists.lists[static_cast<std::size_t>(context.currentList)];
}

// The first folder of path, from the top, that is a file: "" when none is.
std::string fileInTheWay(const std::string &path)
{
    // Starts behind the leading "/" and tests each prefix that ends before a slash. For
    // /x/notes.txt/sub/ it tries /x, then /x/notes.txt, which gives ENOTDIR and is returned. The
    // last folder is tested too only because normal folder texts end with "/".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (engine::FolderError(path.substr(0, slash)) == ENOTDIR)
            return path.substr(0, slash);
    return {};
}

// Names the file that blocks the path where one can be found. If none is found, perhaps because
// the disk has changed since the error, the plain errno text is used.
engine::MessageText whyNotAFolder(int error, const std::string &folder)
{
    if (error == ENOTDIR || error == EEXIST) {
        const std::string file = fileInTheWay(folder);
        if (!file.empty())
            return engine::Message("BulkCommand",
                                   QT_TRANSLATE_NOOP("BulkCommand", "%1 is a file, not a folder"),
                                   {file});
    }
    return engine::Verbatim(std::strerror(error));
}

} // namespace

bool CanLinkMarkedFiles(const results::ResultList &list, bool fuzzy)
{
    // The same two conditions under which copyRuleOf answers SameBytes.
    return list.id() == results::ResultListId::Duplicates && !fuzzy;
}

// Searched folders may be nested: with /home/ann/ and /home/ann/Pictures/ both searched,
// /home/ann/Pictures/a.jpg belongs to the second. An entry counts only with its closing "/", since
// a bare /home/an would also match the beginning of /home/ann/a.jpg.
std::string SearchedFolderOf(const results::ResultLists &lists, const std::string &path)
{
    const std::string *best = nullptr;
    for (const std::string &folder : lists.searchedFolders)
        if (!folder.empty() && folder.back() == '/' && path.compare(0, folder.size(), folder) == 0
            && (best == nullptr || folder.size() > best->size()))
            best = &folder;
    return best != nullptr ? *best : std::string("/");
}

DestinationCheck CheckDestination(const std::string &typed)
{
    DestinationCheck check;
    // The state starts as Empty, so the untouched check is the answer.
    if (typed.empty())
        return check;
    // Tested on the text as typed, because normalizing against "/" would turn a relative path into
    // a full one and hide the mistake.
    if (typed.front() != '/') {
        check.state = DestinationCheck::Relative;
        return check;
    }
    check.folder = engine::NormalizeFolderText(typed, "/");
    check.error = engine::FolderError(check.folder);
    switch (check.error) {
    case 0:
        check.state = DestinationCheck::Folder;
        break;
    case ENOENT:
        check.state = DestinationCheck::Missing;
        break;
    case ENOTDIR:
        check.state = DestinationCheck::NotAFolder;
        break;
    default:
        check.state = DestinationCheck::Unusable;
        break;
    }
    return check;
}

std::string ShownFolder(const std::string &folder)
{
    // The length test keeps "/" from becoming an empty text.
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

engine::MessageTexts DestinationProblemMessage(const DestinationCheck &check)
{
    switch (check.state) {
    case DestinationCheck::Empty:
        return {engine::Message(
            "BulkCommand",
            QT_TRANSLATE_NOOP("BulkCommand", "Please choose a destination folder."))};
    case DestinationCheck::Relative:
        return {engine::Message(
            "BulkCommand", QT_TRANSLATE_NOOP("BulkCommand", "Please type a full folder path."))};
    case DestinationCheck::NotAFolder:
    case DestinationCheck::Unusable:
        // The three texts are read as one sentence: "Cannot use /x/notes.txt as the destination:
        // ", then "/x/notes.txt is a file, not a folder", then the full stop.
        return {
            engine::Message("BulkCommand",
                            QT_TRANSLATE_NOOP("BulkCommand", "Cannot use %1 as the destination: "),
                            {ShownFolder(check.folder)}),
            whyNotAFolder(check.error, check.folder), engine::Verbatim(".")};
    case DestinationCheck::Folder:
    case DestinationCheck::Missing:
        break;
    }
    return {};
}

std::string DestinationProblemText(const DestinationCheck &check)
{
    return English(DestinationProblemMessage(check));
}

std::string MakeDestinationFolder(const std::string &folder)
{
    // No message means success and becomes the empty string.
    const std::optional<engine::MessageText> why = MakeDestinationFolderMessage(folder);
    return why ? English(*why) : std::string();
}

std::optional<engine::MessageText> MakeDestinationFolderMessage(const std::string &folder)
{
    // The nearest folder above that is there, opened as typed; the rest is
    // made below it.
    std::string above = folder;
    fileops::UniqueFd base;
    while (!base.valid()) {
        // Even "/" could not be opened, or folder was "/" itself: there is no parent left to try,
        // and the loop must end here.
        if (above.size() <= 1)
            return engine::Verbatim(std::strerror(ENOENT));
        // Cuts the last folder and keeps the closing "/": the search starts at size - 2 to skip
        // that slash, so /a/b/ becomes /a/. The first folder tried is therefore the parent of the
        // one wanted.
        above.resize(above.rfind('/', above.size() - 2) + 1);
        base = fileops::OpenFolder(above);
        // Only a missing folder sends the search further up. Any other error, such as a denied
        // permission, would not be cured by making folders, so it is reported at once while errno
        // still belongs to the failed open.
        if (!base.valid() && errno != ENOENT)
            return whyNotAFolder(errno, folder);
    }
    // The part to make, without its closing "/": for /a/b/c/ with /a/ found, it is b/c.
    const std::string rest = folder.substr(above.size(), folder.size() - above.size() - 1);
    if (!fileops::OpenOrMakeBelow(base.get(), rest).valid())
        return whyNotAFolder(errno, folder);
    return std::nullopt;
}

std::string MarkedFilesPreview(const results::ResultList &list)
{
    return English(MarkedFilesPreviewMessage(list));
}

engine::MessageTexts MarkedFilesPreviewMessage(const results::ResultList &list)
{
    engine::MessageTexts text;
    int count = 0;
    for (const results::ResultRow &row : list.rows) {
        if (!row.marked)
            continue;
        // The eleventh marked row ends the walk, so a long list is not read to its end for a short
        // preview.
        if (++count > 10) {
            text.push_back(
                engine::Message("BulkCommand", QT_TRANSLATE_NOOP("BulkCommand", "and more ...")));
            text.push_back(engine::Verbatim("\r\n"));
            return text;
        }
        text.push_back(engine::Verbatim(row.path() + "\r\n"));
    }
    return text;
}

std::string MapToDestination(const std::string &destinationFolder,
                             const std::string &searchedFolder, const std::string &source)
{
    // The number of leading characters to drop. When SearchedFolderOf fell back to "/", it is 1,
    // and /mnt/a.jpg under /backup becomes /backup/mnt/a.jpg.
    std::size_t start = 0;
    if (!searchedFolder.empty() && searchedFolder.back() == '/'
        && source.size() > searchedFolder.size()
        && source.compare(0, searchedFolder.size(), searchedFolder) == 0)
        start = searchedFolder.size();
    else if (!source.empty() && source.front() == '/')
        start = 1;
    return engine::AppendIfMissing(destinationFolder, "/") + source.substr(start);
}

int RunFileOpRequest(fileops::FileOperations &service, fileops::FileOpCommand &command,
                     fileops::FileOpRequest &request)
{
    const int result = service.run(request, command);
    // ECANCELED stands for the user's own No or cancel, which needs no error message.
    if (result == 0 || result == ECANCELED)
        return result;
    engine::Question report;
    report.text = {
        engine::Message("BulkCommand",
                        QT_TRANSLATE_NOOP("BulkCommand", "File operations failed. Error Code: %1"),
                        {std::to_string(result)}),
        engine::Verbatim("\r\n\r\n"), engine::Verbatim(std::strerror(result))};
    command.host.ask(report);
    return result;
}

int RunBulkFileOperation(BulkContext &context, fileops::FileOpKind op, bool allowUndo,
                         bool keepStructure, bool yesToAll, const std::string &destinationFolder,
                         BulkReport &report, fileops::LinkKind link)
{
    results::ResultList &list = visibleList(context);
    // Delete and link have no destination: their targets stay unset, and keepStructure has no
    // effect on them.
    const bool inPlace = op == fileops::FileOpKind::Delete || op == fileops::FileOpKind::Link;
    const bool multiDest = keepStructure && !inPlace;
    const std::string destination
        = inPlace ? std::string()
                  : engine::NormalizeFolderText(destinationFolder, engine::CurrentFolder());
    // Called before the first request, so that the preview has let go of its file when the service
    // gets to it.
    if (context.clearPreview)
        context.clearPreview();

    // What the user confirmed is what is acted on, whatever changes meanwhile.
    std::vector<std::size_t> marked;
    for (std::size_t r = 0; r < list.rows.size(); ++r)
        if (list.rows[r].marked)
            marked.push_back(r);
    // The rule and the kept copies are fixed once, before the first batch, so that each batch
    // counts on the rows that were unmarked at the start.
    const fileops::CopyRule rule = copyRuleOf(list, context.fuzzy);
    const auto kept = keptCopiesOf(context.lists, list);

    // One command object serves all batches: a refusal and the relinked copies gathered in it are
    // read after the loop, and its total covers the whole command rather than one request.
    fileops::FileOpCommand command(context.host);
    command.total = static_cast<std::int64_t>(marked.size());
    command.progressText = progressTextOf(op, allowUndo, marked.size());
    engine::ProgressState &progress = context.host.progress();
    progress.itemCount = command.total;
    progress.position = 0;
    progress.progressText = {command.progressText};
    progress.ticking = true;

    int result = 0;
    std::size_t start = 0;
    for (; start < marked.size(); start += kFileOpBatch) {
        // With 4500 marked rows the requests cover 0 to 1999, 2000 to 3999 and 4000 to 4499.
        const std::size_t end = std::min(marked.size(), start + kFileOpBatch);
        std::vector<std::string> from;
        std::vector<std::string> to;
        fileops::FileOpRequest request;
        for (std::size_t i = start; i < end; ++i) {
            from.push_back(list.rows[marked[i]].path());
            std::string root = SearchedFolderOf(context.lists, from.back());
            if (multiDest)
                to.push_back(MapToDestination(destination, root, from.back()));
            fileops::SourceCheck check = checkOf(list.rows[marked[i]], std::move(root));
            // No entry means that the row has no group or that its whole group was marked; the
            // check then goes out without copies to count on.
            if (const auto found = kept.find(list.rows[marked[i]].groupNumber);
                found != kept.end()) {
                check.copyRule = rule;
                check.copies = found->second;
            }
            request.checks.push_back(std::move(check));
        }
        request.operation = op;
        request.sources = from;
        request.link = link;
        // With the structure kept there is one target per source, in the same order; otherwise the
        // single destination folder serves the whole request.
        if (!inPlace)
            request.targets = multiDest ? to : std::vector<std::string>{destinationFolder};
        request.flags.freeNameOnCollision = true;
        request.flags.toTrash = allowUndo;
        request.flags.keepStructure = multiDest;
        request.flags.noConfirmation = yesToAll;
        request.flags.leaveSystemFolders = context.lists.systemFoldersProtected;
        request.destRoot = destination;
        request.stampsTakenAfter = context.lists.searchStarted;
        result = RunFileOpRequest(context.service, command, request);
        report.foldersMade.insert(report.foldersMade.end(), request.foldersMade.begin(),
                                  request.foldersMade.end());
        // Relies on the service leaving one result per source, in the order of the sources. The
        // row index is kept with it so that later steps can find the row.
        for (std::size_t i = start; i < end; ++i)
            report.files.push_back({marked[i], from[i - start], request.results[i - start]});
        // Leaves start at the batch just run, which the loop below depends on.
        if (command.refused || context.host.cancelRequested())
            break;
    }
    // Rows of batches never requested are reported with a default result. If 4500 rows are marked
    // and the first batch is cancelled, these are 2000 to 4499; after a full run start has reached
    // the end and nothing is added.
    for (std::size_t i = std::min(marked.size(), start + kFileOpBatch); i < marked.size(); ++i)
        report.files.push_back({marked[i], list.rows[marked[i]].path(), {}});
    report.relinked = command.relinked;
    report.refused = command.refused;
    // A refusal takes precedence, so a report is never both refused and cancelled.
    report.cancelled = !command.refused && context.host.cancelRequested();
    progress.ticking = false;
    return result;
}

BulkReport ActOnMarkedFiles(BulkContext &context, const BulkChoice &choice)
{
    BulkReport report;
    const bool deleting = choice.operation == kBulkDelete;
    const fileops::FileOpKind op = fileOpKindOf(choice.operation);
    const bool allowUndo = deleting && choice.recycle;
    const bool removesFiles = choice.operation == kBulkDelete || choice.operation == kBulkMove;
    const bool removeEmptyDirs = choice.removeEmptyDirs && removesFiles;
    // Has to run before the operation: afterwards the folders could no longer be recorded as they
    // were, and RemoveEmptiedFolders compares against that record.
    if (removeEmptyDirs)
        report.foldersSeen = FoldersOfMarkedRows(context);
    report.result = RunBulkFileOperation(
        context, op, allowUndo, choice.operation != kBulkLink && !deleting && choice.keepStructure,
        choice.yesToAll, choice.destinationFolder, report, choice.link);
    // After a No or a cancel no folder is removed, even if some were emptied by then.
    if (removeEmptyDirs && !report.refused && !report.cancelled) {
        const std::string destination
            = deleting
                  ? std::string()
                  : engine::NormalizeFolderText(choice.destinationFolder, engine::CurrentFolder());
        RemoveEmptiedFolders(context, choice.yesToAll, deleting && !choice.recycle, destination,
                             report);
    }
    // Runs after a refusal or cancel as well, since files handled before it have already changed
    // on disk.
    UpdateRowsOfActedFiles(context, choice.operation, report);
    return report;
}

void EndBulkOperation(BulkContext &context, const BulkChoice &choice, BulkReport &report)
{
    // Comes before RemoveResolvedGroups, because dropping a vanished row can be what leaves a
    // group with a single row.
    RemoveVanishedRows(context, report);
    const bool anyDone
        = std::any_of(report.files.begin(), report.files.end(), [](const ActedFile &f) {
              return f.result.outcome == fileops::FileOutcome::Done;
          });
    // Groups are tidied only if at least one file was really deleted or moved; a command that
    // achieved nothing leaves them listed.
    if ((choice.operation == kBulkDelete || choice.operation == kBulkMove) && anyDone)
        RemoveResolvedGroups(context, report);
    if (report.refused || report.files.empty())
        return;
    engine::Question summary;
    summary.text = BulkSummaryMessage(choice, report);
    bool allDone = true;
    // One file with any other outcome is enough to turn the summary into a warning.
    for (const ActedFile &file : report.files)
        allDone = allDone && file.result.outcome == fileops::FileOutcome::Done;
    summary.kind = allDone ? engine::QuestionKind::Information : engine::QuestionKind::Warning;
    context.host.ask(summary);
}

} // namespace tessary::batch
