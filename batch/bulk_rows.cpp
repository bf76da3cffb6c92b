// SPDX-License-Identifier: MIT
// The lists after a bulk operation: folders left empty, rows of files that
// went elsewhere or away.
#include "batch/bulk_file_ops.h"
#include "engine/path_text.h"
#include "fileops/folder_access.h"
#include "fileops/mount_table.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace tessary::batch {

namespace {

std::string parentOf(const std::string &folder)
{
    const std::size_t slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : folder.substr(0, slash);
}

std::string withoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

void addFolderAndAncestors(std::string folder, std::set<std::pair<dev_t, ino_t>> &identities)
{
    for (;;) {
        struct stat st
        {
        };
        if (::stat(folder.c_str(), &st) == 0)
            identities.insert({st.st_dev, st.st_ino});
        if (folder == "/")
            return;
        folder = parentOf(folder);
    }
}

// The folders no removal may touch: the home folder, and the destination
// with every folder above it (as typed and as resolved).
std::set<std::pair<dev_t, ino_t>> untouchableFolders(const std::string &destination)
{
    std::set<std::pair<dev_t, ino_t>> identities;
    std::string home;
    if (const char *variable = std::getenv("HOME"))
        home = variable;
    if (const passwd *entry = ::getpwuid(::getuid()); home.empty() && entry && entry->pw_dir)
        home = entry->pw_dir;
    struct stat st
    {
    };
    if (!home.empty() && ::stat(home.c_str(), &st) == 0)
        identities.insert({st.st_dev, st.st_ino});
    if (destination.empty())
        return identities;
    addFolderAndAncestors(withoutTrailingSlash(destination), identities);
    if (char *resolved = ::realpath(destination.c_str(), nullptr)) {
        addFolderAndAncestors(resolved, identities);
        std::free(resolved);
    }
    return identities;
}

// The folder name in parent is the root of a mount of its own.
bool isMountPoint(int parent, const std::string &name)
{
    const auto folder = fileops::MountIdOf(parent, name);
    const auto above = fileops::MountIdOf(parent, "");
    return !folder || !above || *folder != *above;
}

// Whether the folder may go: still the folder seen, a truly empty folder
// that is none of the untouchable ones and no mount point, reached below
// its searched folder without following a link.
bool mayRemove(const SeenFolder &folder, const std::set<std::pair<dev_t, ino_t>> &untouchable)
{
    if (folder.path.empty() || folder.path == "/")
        return false;
    std::string name;
    const fileops::UniqueFd parent = fileops::OpenParentBelow(folder.root, folder.path, name);
    struct stat st
    {
    };
    if (!parent.valid() || ::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISDIR(st.st_mode) || untouchable.count({st.st_dev, st.st_ino}) != 0)
        return false;
    return engine::IdentityOf(st) == folder.id && !isMountPoint(parent.get(), name)
           && fileops::FolderEmptiness(parent.get(), name) == 0;
}

// The file of a row whose name is missing is truly gone when the nearest
// folder above it that is left lies on the file's own device; a share that
// is no longer mounted leaves an empty folder of another device.
bool trulyGone(const results::ResultRow &row)
{
    struct stat st
    {
    };
    const int err = fileops::StatNoFollow(row.path(), st);
    if (err != ENOENT && err != ENOTDIR)
        return false;
    if (!engine::IsKnown(row.id))
        return true;
    std::string folder = withoutTrailingSlash(row.folder);
    while (fileops::StatNoFollow(folder, st) != 0 || !S_ISDIR(st.st_mode)) {
        if (folder == "/")
            return false;
        folder = parentOf(folder);
    }
    return static_cast<std::uint64_t>(st.st_dev) == row.id.device;
}

template <typename Predicate> bool eraseRows(std::vector<results::ResultRow> &rows, Predicate drop)
{
    std::size_t kept = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (drop(r))
            continue;
        if (kept != r)
            rows[kept] = std::move(rows[r]);
        ++kept;
    }
    const bool removed = kept != rows.size();
    rows.resize(kept);
    return removed;
}

// A row of a file that moved, or that was put back under its own or a free
// name, takes its new place and its stamp of after the rename.
void followFile(results::ResultLists &lists, results::ResultRow &row,
                const fileops::FileOpResult &result)
{
    if (!result.newPath.empty()) {
        row.name = std::string(engine::FileNameOf(result.newPath));
        row.folder = lists.folderTexts.get(engine::FolderOf(result.newPath));
    }
    row.id = result.newId;
    row.stamp = result.newStamp;
    if (result.newStamp.known())
        row.size = result.newSize;
}

// The rows of the copies that the command's own hard links touched take
// their stamp of after the link, so that only a change by someone else
// shows as one; a row whose modification time is another is left alone.
void restampRelinkedCopies(results::ResultLists &lists, const fileops::RelinkedCopies &relinked)
{
    if (relinked.empty())
        return;
    for (results::ResultList &list : lists.lists)
        for (results::ResultRow &row : list.rows) {
            const auto found = relinked.find(row.id);
            if (engine::IsKnown(row.id) && found != relinked.end() && row.stamp.known()
                && row.stamp.modifiedNs == found->second.modifiedNs)
                row.stamp = found->second;
        }
}

void noteChanged(BulkContext &context, BulkReport &report, int list)
{
    report.listsChanged[static_cast<std::size_t>(list)] = true;
    if (context.rowsChanged)
        context.rowsChanged(list);
}

} // namespace

std::vector<SeenFolder> FoldersOfMarkedRows(const BulkContext &context)
{
    const results::ResultList &list
        = context.lists.lists[static_cast<std::size_t>(context.currentList)];
    std::set<std::string> seen;
    std::vector<SeenFolder> folders;
    for (const results::ResultRow &row : list.rows) {
        std::string folder = withoutTrailingSlash(row.folder);
        if (!row.marked || folder.empty() || folder == "/" || !seen.insert(folder).second)
            continue;
        std::string root = SearchedFolderOf(context.lists, row.folder);
        std::string name;
        const fileops::UniqueFd parent = fileops::OpenParentBelow(root, folder, name);
        struct stat st
        {
        };
        if (parent.valid() && ::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(st.st_mode))
            folders.push_back(
                {std::move(folder),
                 std::move(root),
                 {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}});
    }
    return folders;
}

void RemoveEmptiedFolders(BulkContext &context, bool yesToAll, bool filesDeletedPermanently,
                          const std::string &destination, BulkReport &report)
{
    const auto untouchable = untouchableFolders(destination);
    std::vector<std::string> folders;
    std::vector<fileops::SourceCheck> checks;
    for (const SeenFolder &folder : report.foldersSeen) {
        if (!mayRemove(folder, untouchable))
            continue;
        folders.push_back(folder.path);
        fileops::SourceCheck emptyFolder;
        emptyFolder.kind = fileops::SourceCheck::EmptyFolder;
        emptyFolder.id = folder.id;
        emptyFolder.root = folder.root;
        checks.push_back(std::move(emptyFolder));
    }
    if (folders.empty())
        return;
    if (!yesToAll) {
        engine::Question question;
        question.text = EmptiedFoldersMessage(folders, filesDeletedPermanently);
        question.kind = engine::QuestionKind::Question;
        question.answers = engine::Answers::YesNo;
        if (context.host.ask(question) != engine::Answer::Yes)
            return;
    }
    fileops::FileOpCommand command(context.host);
    command.total = static_cast<std::int64_t>(folders.size());
    command.progressText = engine::Message(
        "Progress",
        QT_TRANSLATE_NOOP("Progress", "Moving empty folders to the trash [value] of %1: "),
        {std::to_string(folders.size())});
    fileops::FileOpRequest request;
    request.operation = fileops::FileOpKind::Delete;
    request.sources = folders;
    request.flags.freeNameOnCollision = true;
    request.flags.toTrash = true;
    request.flags.noConfirmation = true;
    request.flags.leaveSystemFolders = context.lists.systemFoldersProtected;
    request.checks = std::move(checks);
    RunFileOpRequest(context.service, command, request);
    for (std::size_t i = 0; i < request.results.size(); ++i) {
        if (request.results[i].outcome != fileops::FileOutcome::Done)
            continue;
        ++report.foldersRemoved;
        report.foldersTrashed.push_back({0, folders[i], request.results[i]});
    }
}

void UpdateRowsOfActedFiles(BulkContext &context, int operation, BulkReport &report)
{
    if (operation == kBulkCopy)
        return;
    std::unordered_map<engine::FileIdentity, std::size_t, engine::FileIdentityHash> byIdentity;
    std::unordered_map<std::string, std::size_t> byPath;
    for (std::size_t i = 0; i < report.files.size(); ++i) {
        const ActedFile &file = report.files[i];
        const bool moved = file.result.outcome == fileops::FileOutcome::Done;
        if (!moved && !file.result.putBack)
            continue;
        byIdentity.emplace(file.result.id, i);
        byPath.emplace(file.path, i);
    }
    for (int l = 0; l < results::kListCount && !byPath.empty(); ++l) {
        std::vector<results::ResultRow> &rows
            = context.lists.lists[static_cast<std::size_t>(l)].rows;
        bool changed = false;
        const bool removed = eraseRows(rows, [&](std::size_t r) {
            results::ResultRow &row = rows[r];
            std::size_t index = 0;
            if (engine::IsKnown(row.id)) {
                const auto found = byIdentity.find(row.id);
                if (found == byIdentity.end())
                    return false;
                index = found->second;
            } else {
                const auto found = byPath.find(row.path());
                if (found == byPath.end())
                    return false;
                index = found->second;
            }
            const ActedFile &file = report.files[index];
            const bool putBack = file.result.outcome != fileops::FileOutcome::Done;
            if (!putBack && operation != kBulkLink
                && ((l == context.currentList && r == file.row) || operation == kBulkDelete))
                return true;
            followFile(context.lists, row, file.result);
            if (operation == kBulkLink && !putBack)
                row.marked = false;
            changed = true;
            return false;
        });
        if (removed || changed)
            noteChanged(context, report, l);
    }
    // After the rows of the linked files took their own stamps: a later link
    // to the same copy moved its change time again.
    if (operation == kBulkLink)
        restampRelinkedCopies(context.lists, report.relinked);
}

void RemoveResolvedGroups(BulkContext &context, BulkReport &report)
{
    for (const auto id : {results::ResultListId::Duplicates, results::ResultListId::Portions,
                          results::ResultListId::SameName}) {
        const std::size_t resolved = results::RemoveLoneGroups(context.lists.list(id));
        if (resolved == 0)
            continue;
        report.groupsResolved[static_cast<std::size_t>(id)] += resolved;
        noteChanged(context, report, static_cast<int>(id));
    }
}

void RemoveVanishedRows(BulkContext &context, BulkReport &report)
{
    results::ResultList &list = context.lists.lists[static_cast<std::size_t>(context.currentList)];
    if (context.setListVisible)
        context.setListVisible(false);
    std::vector<bool> gone(list.rows.size(), false);
    std::int64_t position = 0;
    engine::ProgressState &progress = context.host.progress();
    progress.progressText = {engine::Message(
        "Progress", QT_TRANSLATE_NOOP("Progress", "Checking [value] of the marked files..."))};
    // The rows stay in place while the host yields; they are dropped in one go.
    for (std::size_t r = 0; r < list.rows.size(); ++r) {
        if (!list.rows[r].marked)
            continue;
        gone[r] = trulyGone(list.rows[r]);
        progress.position = ++position;
        context.host.yieldToUi();
    }
    if (eraseRows(list.rows, [&](std::size_t r) { return gone[r]; }))
        noteChanged(context, report, context.currentList);
    if (context.setListVisible)
        context.setListVisible(true);
}

} // namespace tessary::batch
