// SPDX-License-Identifier: MIT
#include "batch/undo_operation.h"

#include "engine/case_fold.h"
#include "engine/path_entry.h"
#include "engine/path_text.h"
#include "fileops/folder_access.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tessary::batch {

namespace {

using results::ResultListId;
using IdentitySet = std::unordered_set<engine::FileIdentity, engine::FileIdentityHash>;

// Takes back the last bulk move or move to the trash, on the disk and in the result lists.
// SaveRowsOfMarkedFiles has to copy the rows while marks and positions are still those from before
// the command; RecordBulkOperation then joins them with the report into an UndoRecord, or into a
// reason why nothing can be undone. UndoLastOperation uses up that record in one UndoRun and shows
// a summary. In the run, folders come back first, because a folder that returns under another name
// redirects the paths handled after it. Files that came back are collected in m_back, from which
// the rows are rebuilt at the end.
constexpr std::int64_t kNsPerSecond = 1000000000;
// Limits the lines under one title of the summary, not the count in the title: of 13 lines ten are
// shown, followed by "and 3 more".
constexpr std::size_t kListedLines = 10;

// Only in these lists does saving take whole groups, and does restoring refuse a group of a single
// row.
bool hasGroups(const results::ResultList &list)
{
    return list.id() == ResultListId::Duplicates || list.id() == ResultListId::Portions
           || list.id() == ResultListId::SameName;
}

// The key that makes rows one group, as ResultList::sameGroup compares them.
std::string groupKey(const results::ResultList &list, const results::ResultRow &row)
{
    // Names that differ only in case give one key here. Keys mean something only within one list,
    // as the other lists use the group number written as text.
    return list.id() == ResultListId::SameName ? engine::FoldCase(row.name)
                                               : std::to_string(row.groupNumber);
}

// Files named by identity where a row knows it, else by path, as the rows
// of acted files are found after a command.
struct FileSet
{
    IdentitySet ids;
    std::unordered_set<std::string> paths;

    // A row with a known identity is judged by that alone and its path is not tried, so another
    // file that now sits at the path of an acted one is not mistaken for it.
    [[nodiscard]] bool holds(const results::ResultRow &row) const
    {
        return engine::IsKnown(row.id) ? ids.count(row.id) != 0 : paths.count(row.path()) != 0;
    }
};

std::int64_t secondsOf(std::int64_t ns)
{
    // Rounds down, also before 1970, to agree with the whole seconds of st_mtime. -1500000000 ns
    // becomes -(2499999999 / 1000000000) = -2, where plain division would give -1; 1500000000 ns
    // becomes 1.
    return ns >= 0 ? ns / kNsPerSecond : -((-ns + kNsPerSecond - 1) / kNsPerSecond);
}

using engine::CountedText;
using engine::Message;
using engine::MessageText;
using engine::MessageTexts;
using engine::Verbatim;

constexpr const char *kContext = "UndoOperation";

// An error of 0 is shown as EIO, so that a failure without a code does not read as a success. The
// reason, if there is one, follows in brackets.
MessageTexts errorText(int error, const MessageTexts &reason)
{
    MessageTexts text = {Verbatim(std::strerror(error != 0 ? error : EIO))};
    if (!reason.empty()) {
        text.push_back(Verbatim(" ("));
        text.insert(text.end(), reason.begin(), reason.end());
        text.push_back(Verbatim(")"));
    }
    return text;
}

// The caller has to wrap the literal in QT_TRANSLATE_NOOP, since Qt's lupdate collects the marked
// literals and cannot see a text that arrives in a variable.
MessageTexts reasonText(const char *source)
{
    return {Message(kContext, source)};
}

void append(MessageTexts &text, const MessageTexts &pieces)
{
    text.insert(text.end(), pieces.begin(), pieces.end());
}

MessageText filesText(std::size_t n)
{
    return CountedText(kContext, QT_TRANSLATE_N_NOOP("UndoOperation", "%n file"),
                       QT_TRANSLATE_N_NOOP("UndoOperation", "%n files"), static_cast<long long>(n));
}

MessageText foldersText(std::size_t n)
{
    return CountedText(kContext, QT_TRANSLATE_N_NOOP("UndoOperation", "%n folder"),
                       QT_TRANSLATE_N_NOOP("UndoOperation", "%n folders"),
                       static_cast<long long>(n));
}

// "path: why" for an item that did not come back.
MessageTexts pathAndWhy(const UndoneItem &item)
{
    MessageTexts line = {Verbatim(item.oldPath + ": ")};
    append(line, item.why);
    return line;
}

// The files and folders of one line of the summary, with up to ten of
// their lines.
struct SummaryLines
{
    std::vector<MessageTexts> lines;
    std::size_t files = 0;
    std::size_t folders = 0;

    // The item is counted even when its line is empty, so a title can count more items than there
    // are lines below it.
    void add(const UndoneItem &item, MessageTexts line)
    {
        (item.folder ? folders : files) += 1;
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    [[nodiscard]] MessageTexts text(const MessageText &title) const
    {
        // A section without items yields no text at all, not even its title, so the caller can
        // append all sections without checking them.
        if (files + folders == 0)
            return {};
        MessageTexts text = {title};
        if (files > 0)
            text.push_back(filesText(files));
        if (folders > 0) {
            if (files > 0)
                text.push_back(Verbatim(", "));
            text.push_back(foldersText(folders));
        }
        // The title brings its own closing space: "Skipped: " with two files and one folder gives
        // "Skipped: 2 files, 1 folder." before the listed lines.
        text.push_back(Verbatim(".\r\n"));
        for (std::size_t i = 0; i < lines.size() && i < kListedLines; ++i) {
            append(text, lines[i]);
            text.push_back(Verbatim("\r\n"));
        }
        if (lines.size() > kListedLines) {
            text.push_back(Message(kContext, QT_TRANSLATE_NOOP("UndoOperation", "and %1 more"),
                                   {std::to_string(lines.size() - kListedLines)}));
            text.push_back(Verbatim("\r\n"));
        }
        return text;
    }
};

// A file or folder back on the disk, and what its rows become.
struct BackFile
{
    // Points into UndoRun's m_record.files, so that vector must not grow, shrink or be sorted once
    // the first file has been noted as back.
    const UndoItem *item = nullptr;
    std::string path;
    engine::FileIdentity id;
    std::int64_t size = 0;
    std::int64_t modified = results::kNoDate;
};

// Gathers what the undo needs to find the file where it is now and to know it again. A trash entry
// that does not fit is kept with its problem instead of being left out, so that the undo can
// report the item as skipped, with the reason.
UndoItem itemOf(const ActedFile &file, bool trashed, const results::ResultLists &lists)
{
    UndoItem item;
    item.oldPath = file.path;
    item.root = SearchedFolderOf(lists, file.path);
    item.nowPath = file.result.newPath;
    item.id = file.result.id;
    item.nowId = file.result.newId;
    item.nowSize = file.result.newSize;
    item.nowStamp = file.result.newStamp;
    // What follows concerns the trash entry, which a file moved to a folder does not have.
    if (!trashed)
        return item;
    // The entry is accepted only if it can be read, has the identity that the command reported,
    // and its trash information names the old path. The first test that fails sets the problem.
    if (const int err = fileops::ReadTrashEntry(item.nowPath, item.entry)) {
        item.problem
            = reasonText(QT_TRANSLATE_NOOP("UndoOperation", "its trash entry cannot be read: "));
        append(item.problem, errorText(err, MessageTexts{}));
    } else if (item.entry.id != item.id) {
        item.problem
            = reasonText(QT_TRANSLATE_NOOP("UndoOperation", "its trash entry is another file"));
    } else if (!fileops::TrashInfoNames(item.entry.infoPath, item.oldPath)) {
        item.problem = reasonText(
            QT_TRANSLATE_NOOP("UndoOperation", "its trash information names another path"));
    }
    return item;
}

// lstat of path, reached below root without following a link.
bool statBelow(const std::string &root, const std::string &path, struct stat &st)
{
    std::string name;
    // The parent is held as a descriptor and the last part of the path is looked up in it, so the
    // answer belongs to the folder that was opened even if its path changes meanwhile. A parent
    // that cannot be opened and a missing file both give false.
    const fileops::UniqueFd parent = fileops::OpenParentBelow(root, path, name);
    return parent.valid() && ::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The moved file is what st describes: its identity, size and modification
// time (its change time moves with any rename, also one that put it back).
bool isMovedFile(const struct stat &st, const UndoItem &item)
{
    return engine::IdentityOf(st) == item.id && st.st_size == item.nowSize
           && engine::PackedStampOf(st).modifiedNs == item.nowStamp.modifiedNs;
}

// path with its longest folder among moved (old folder, where it is now;
// both without the closing "/") replaced by where that folder is now.
std::string placeOf(const std::vector<std::pair<std::string, std::string>> &moved,
                    const std::string &path)
{
    // The longest match wins because a folder and one inside it can both be listed. With "/a" now
    // at "/a (2)", the path "/a/b/c.txt" becomes "/a (2)/b/c.txt"; if "/a/b" has an entry of its
    // own, that one is used. A path below none of them is returned unchanged.
    const std::pair<std::string, std::string> *best = nullptr;
    for (const auto &folder : moved) {
        const std::string &old = folder.first;
        // The character after the prefix must be "/" or the end of the path, so that "/ab" does
        // not count as below "/a". The length is compared first, which keeps the index in range.
        const bool below = path.compare(0, old.size(), old) == 0
                           && (path.size() == old.size() || path[old.size()] == '/');
        if (below && (best == nullptr || old.size() > best->first.size()))
            best = &folder;
    }
    return best == nullptr ? path : best->second + path.substr(best->first.size());
}

// Carries out one undo. An object serves for a single run(): that call moves the report out, and
// the members keep the state of the files already handled.
class UndoRun
{
public:
    UndoRun(BulkContext &context, UndoRecord record)
        : m_context(context)
        , m_record(std::move(record))
    {
        m_report.kind = m_record.kind;
    }

    UndoReport run();

private:
    void showProgress(const std::string &path);
    void restoreTrashed(const UndoItem &item, bool folder);
    void notReached(const UndoItem &item)
    {
        m_report.items.push_back({item.oldPath, {}, false, UndoOutcome::NotReached, {}});
    }
    void moveBack();
    void removeMadeFolders();
    [[nodiscard]] std::string placeOf(const std::string &path) const
    {
        return batch::placeOf(m_movedFolders, path);
    }
    void moveBackBelow(fileops::FileOpCommand &command, const std::string &root,
                       const std::vector<const UndoItem *> &items);
    void restoreRows();
    void restoreRowsOf(int list);
    std::vector<SavedRow> returningRows(int list);
    void indexBackFiles();
    [[nodiscard]] const BackFile *backOf(const results::ResultRow &row) const;
    void takeBackPlace(results::ResultRow &row, const BackFile &back);
    void noteBack(const UndoItem &item, const std::string &path, const engine::FileIdentity &id,
                  std::int64_t size, std::int64_t modified);

    BulkContext &m_context;
    UndoRecord m_record;
    UndoReport m_report;
    std::vector<BackFile> m_back;
    // Both maps hold indexes into m_back. They are filled by indexBackFiles after the last file
    // was handled, and backOf finds nothing before that.
    std::unordered_map<engine::FileIdentity, std::size_t, engine::FileIdentityHash> m_backById;
    std::unordered_map<std::string, std::size_t> m_backByPath;
    FileSet m_acted; // every file the command moved, back or not
    // Folders that came back from the trash under another name: old path, new path.
    std::vector<std::pair<std::string, std::string>> m_movedFolders;
    std::int64_t m_position = 0;
};

void UndoRun::showProgress(const std::string &path)
{
    engine::ProgressState &progress = m_context.host.progress();
    progress.position = ++m_position;
    progress.progressText = {engine::Message(
        "Progress", QT_TRANSLATE_NOOP("Progress", "Bringing back [value]: %1"), {path})};
}

void UndoRun::noteBack(const UndoItem &item, const std::string &path,
                       const engine::FileIdentity &id, std::int64_t size, std::int64_t modified)
{
    m_back.push_back({&item, path, id, size, modified});
}

void UndoRun::restoreTrashed(const UndoItem &item, bool folder)
{
    // The reference stays valid because nothing else is added to the items until this method is
    // done with it.
    UndoneItem &done = m_report.items.emplace_back();
    done.oldPath = item.oldPath;
    done.folder = folder;
    // The problem was found when the command was recorded, so the trash is not touched for this
    // item.
    if (!item.problem.empty()) {
        done.outcome = UndoOutcome::Skipped;
        done.why = item.problem;
        return;
    }
    showProgress(item.oldPath);
    // The searched folder is mapped as well as the path, since it may itself be, or lie in, a
    // folder that came back under another name. Mapping only one of them could leave the path
    // outside its root.
    const fileops::RestoreResult restored
        = fileops::RestoreFromTrash(item.entry, placeOf(item.root), placeOf(item.oldPath));
    switch (restored.outcome) {
    case fileops::RestoreOutcome::Restored:
    case fileops::RestoreOutcome::AlreadyBack:
        done.outcome = restored.outcome == fileops::RestoreOutcome::Restored
                           ? UndoOutcome::Back
                           : UndoOutcome::AlreadyBack;
        done.path = restored.restoredPath;
        // A folder also gets here when only its parent has a new name: with "/a" at "/a (2)",
        // "/a/b" returns as "/a (2)/b" and is noted too. Paths inside it then resolve through the
        // longer entry.
        if (folder && done.path != item.oldPath)
            m_movedFolders.emplace_back(item.oldPath, done.path);
        // Size, time and identity come from the stat of the restored file, not from the record, so
        // the row shows what is on the disk now. Folders are left out, as m_back serves the rows
        // of files.
        if (!folder)
            noteBack(item, done.path, engine::IdentityOf(restored.st), restored.st.st_size,
                     restored.st.st_mtime);
        break;
    case fileops::RestoreOutcome::Gone:
        done.outcome = UndoOutcome::Skipped;
        done.why = reasonText(QT_TRANSLATE_NOOP("UndoOperation", "its trash entry is gone"));
        break;
    case fileops::RestoreOutcome::Changed:
        done.outcome = UndoOutcome::Skipped;
        done.why = reasonText(QT_TRANSLATE_NOOP("UndoOperation", "its trash entry changed"));
        break;
    case fileops::RestoreOutcome::Failed:
        done.outcome = UndoOutcome::Failed;
        done.why = errorText(restored.error, restored.reason);
        break;
    }
    // Gives the user interface a turn after the item, before run() asks about a cancel for the
    // next file.
    m_context.host.yieldToUi();
}

// Works in two passes. The first sorts out files that are at their old place already, or whose old
// place shows that they changed, and groups the others by root; the second moves each group back
// with one request.
void UndoRun::moveBack()
{
    // One request per searched folder: each old path is reached below its own.
    std::map<std::string, std::vector<const UndoItem *>> byRoot;
    std::int64_t total = 0;
    for (const UndoItem &item : m_record.files) {
        // A move can have sent emptied folders to the trash, and run() has restored these by now,
        // some perhaps under another name. Hence both paths are mapped before the disk is asked.
        const std::string root = placeOf(item.root);
        const std::string oldPlace = placeOf(item.oldPath);
        struct stat st
        {
        };
        // Only a known identity can prove that the file at the old place is the moved one. With an
        // unknown identity, a free old place or another file there, the item goes on to the move
        // below.
        if (engine::IsKnown(item.id) && statBelow(root, oldPlace, st)
            && engine::IdentityOf(st) == item.id) {
            if (!isMovedFile(st, item)) {
                // A move within one file system keeps the inode: it is the
                // moved file, written since. Otherwise a new file got the
                // inode number that the move freed.
                const char *why
                    = item.nowId == item.id
                          ? QT_TRANSLATE_NOOP("UndoOperation", "gone or changed since it was moved")
                          : QT_TRANSLATE_NOOP("UndoOperation", "its old place is taken");
                m_report.items.push_back(
                    {item.oldPath, {}, false, UndoOutcome::Skipped, reasonText(why)});
                continue;
            }
            m_report.items.push_back({item.oldPath, oldPlace, false, UndoOutcome::AlreadyBack, {}});
            // The recorded size and time can be used here, as isMovedFile has just found them
            // equal to those on the disk.
            noteBack(item, oldPlace, item.id, item.nowSize, secondsOf(item.nowStamp.modifiedNs));
            continue;
        }
        byRoot[root].push_back(&item);
        ++total;
    }
    fileops::FileOpCommand command(m_context.host);
    command.total = total;
    command.confirmed = true;
    command.progressText = engine::Message(
        "Progress", QT_TRANSLATE_NOOP("Progress", "Moving back [value] of %1 files: "),
        {std::to_string(total)});
    for (const auto &[root, items] : byRoot) {
        // A cancel is looked at here between searched folders. The files of each folder not yet
        // started are reported as not reached instead of being dropped from the report.
        if (!m_context.host.cancelRequested()) {
            moveBackBelow(command, root, items);
            continue;
        }
        for (const UndoItem *item : items)
            notReached(*item);
    }
}

void UndoRun::moveBackBelow(fileops::FileOpCommand &command, const std::string &root,
                            const std::vector<const UndoItem *> &items)
{
    // The sources, targets and checks are filled in step with items: index i means the same file
    // in all of them, and in the results read after the request.
    std::vector<std::string> from;
    std::vector<std::string> to;
    fileops::FileOpRequest request;
    for (const UndoItem *item : items) {
        from.push_back(item->nowPath);
        to.push_back(placeOf(item->oldPath));
        fileops::SourceCheck check;
        // Describes the file as the move left it at its destination. Identity, size and time are
        // all given so that a file written or replaced since then is told apart from the moved one
        // and is not carried back in its stead.
        check.kind = fileops::SourceCheck::SameFile;
        check.id = item->nowId;
        check.size = item->nowSize;
        // The check takes whole seconds here, rounded down, and the full nanoseconds in the stamp.
        check.modified = secondsOf(item->nowStamp.modifiedNs);
        check.stamp = item->nowStamp;
        check.root = m_record.moveDestination;
        request.checks.push_back(std::move(check));
    }
    request.operation = fileops::FileOpKind::Move;
    request.sources = from;
    request.targets = to;
    request.destRoot = root;
    request.flags.keepStructure = true;
    request.flags.freeNameOnCollision = true;
    request.flags.noConfirmation = true;
    RunFileOpRequest(m_context.service, command, request);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Should there be fewer results than items, the rest are judged by a default result, so
        // each item still gets an entry in the report and no index runs past the end.
        const fileops::FileOpResult result
            = i < request.results.size() ? request.results[i] : fileops::FileOpResult{};
        UndoneItem &done = m_report.items.emplace_back();
        done.oldPath = items[i]->oldPath;
        switch (result.outcome) {
        case fileops::FileOutcome::Done:
            done.outcome = UndoOutcome::Back;
            done.path = result.newPath;
            // Identity and size are taken from the result, since a move between file systems makes
            // a new file with another inode number. The path can differ from the old one too, if
            // that name was taken.
            noteBack(*items[i], result.newPath, result.newId, result.newSize,
                     secondsOf(result.newStamp.modifiedNs));
            break;
        // Nothing is set, so the item keeps the outcome that a new UndoneItem starts with.
        case fileops::FileOutcome::NotReached:
            break;
        case fileops::FileOutcome::Failed:
            done.outcome = UndoOutcome::Failed;
            done.why = errorText(result.error, result.reason);
            break;
        default:
            done.outcome = UndoOutcome::Skipped;
            done.why = reasonText(
                QT_TRANSLATE_NOOP("UndoOperation", "gone or changed since it was moved"));
            break;
        }
    }
}

// Children before their parents; a folder goes only while it is the one
// the move made and is empty (rmdir refuses any other).
void UndoRun::removeMadeFolders()
{
    // Walking backwards relies on foldersMade naming a parent before the folders inside it. For
    // "/d/a", "/d/a/b" it removes "b" first, which leaves "a" empty and removable in its turn.
    for (auto made = m_record.foldersMade.rbegin(); made != m_record.foldersMade.rend(); ++made) {
        std::string name;
        const fileops::UniqueFd parent
            = fileops::OpenParentBelow(m_record.moveDestination, made->path, name);
        struct stat st
        {
        };
        // The tests run from left to right and the removal comes last, so a link, a file or a
        // different folder of that name is left alone. A folder that stays is no error; it is just
        // not counted.
        if (parent.valid() && ::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(st.st_mode) && engine::IdentityOf(st) == made->id
            && ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR) == 0)
            ++m_report.foldersMadeRemoved;
    }
}

// A row names its file by identity where it knows one (a row that followed
// a move between file systems holds the identity at the destination), else
// by path: the old one, or the one it followed the file to.
void UndoRun::indexBackFiles()
{
    // emplace keeps an entry that exists, so for a move within one file system, where both
    // identities are equal, the second call does nothing. An unknown identity may land in the map
    // as well, but backOf does not look one up.
    for (std::size_t i = 0; i < m_back.size(); ++i) {
        const UndoItem &item = *m_back[i].item;
        m_backById.emplace(item.id, i);
        m_backById.emplace(item.nowId, i);
        m_backByPath.emplace(item.oldPath, i);
        m_backByPath.emplace(item.nowPath, i);
    }
    for (const UndoItem &item : m_record.files) {
        m_acted.ids.insert(item.id);
        m_acted.ids.insert(item.nowId);
        m_acted.paths.insert(item.oldPath);
        m_acted.paths.insert(item.nowPath);
    }
}

const BackFile *UndoRun::backOf(const results::ResultRow &row) const
{
    // As in FileSet, a known identity that is not found ends the search; the path is not tried as
    // a second chance.
    if (engine::IsKnown(row.id)) {
        const auto found = m_backById.find(row.id);
        return found == m_backById.end() ? nullptr : &m_back[found->second];
    }
    const auto found = m_backByPath.find(row.path());
    return found == m_backByPath.end() ? nullptr : &m_back[found->second];
}

void UndoRun::takeBackPlace(results::ResultRow &row, const BackFile &back)
{
    // Name and folder are taken from the path where the file really is, which differs from the old
    // one if it or a folder above it came back under another name.
    row.name = std::string(engine::FileNameOf(back.path));
    row.folder = m_context.lists.folderTexts.get(engine::FolderOf(back.path));
    row.id = back.id;
    row.size = back.size;
    row.modified = back.modified;
    // The file was renamed: its bytes are compared again before the next removal.
    row.stamp = {};
    // The mark is not touched: a returning row keeps the one it was saved with.
    row.selected = false;
}

void UndoRun::restoreRows()
{
    // Has to come first, as the lookups for rows of all lists use the maps and the set of acted
    // files that it fills.
    indexBackFiles();
    for (int list = 0; list < results::kListCount; ++list)
        restoreRowsOf(list);
}

// A row of a file that the command left alone but took off its list (its
// group was left with one row) comes back while the file is still there.
bool stillThere(const results::ResultRow &row)
{
    struct stat st
    {
    };
    // A row without a known identity is content with a regular file at its path; one with an
    // identity needs that very file.
    return fileops::StatNoFollow(row.path(), st) == 0 && S_ISREG(st.st_mode)
           && (!engine::IsKnown(row.id) || engine::IdentityOf(st) == row.id);
}

// Drops the returning rows whose path the list already shows. Only rows of
// a returning name make their path, so that a long list costs no texts.
void dropListed(const results::ResultList &list, std::vector<SavedRow> &returning)
{
    // The views point into the names held by returning, so this set is used only before erase_if
    // starts to move those rows about.
    std::unordered_set<std::string_view> names;
    for (const SavedRow &saved : returning)
        names.insert(saved.row.name);
    std::unordered_set<std::string> listed;
    for (const results::ResultRow &row : list.rows)
        if (names.count(row.name) != 0)
            listed.insert(row.path());
    // The test also enters the path into the set, so if two returning rows have the same path,
    // only one of them stays.
    std::erase_if(returning,
                  [&](const SavedRow &saved) { return !listed.insert(saved.row.path()).second; });
}

// A group comes back only with two rows or more, those still listed included.
void keepGroupsOfTwo(const results::ResultList &list, std::vector<SavedRow> &returning)
{
    // Counts the members of each returning group, first among the returning rows, then among the
    // listed ones. One returning row of group 7 with one listed row of group 7 makes two and
    // stays; without the listed row it is dropped.
    std::unordered_set<std::int32_t> numbers;
    std::unordered_map<std::string, std::size_t> members;
    for (const SavedRow &saved : returning) {
        numbers.insert(saved.row.groupNumber);
        ++members[groupKey(list, saved.row)];
    }
    const bool byName = list.id() == ResultListId::SameName;
    for (const results::ResultRow &row : list.rows) {
        // The number is compared before the key is made, which spares a text for each row of an
        // unrelated group. In the list by name the number does not tell the group, so there the
        // key is made for each row.
        if (!byName && numbers.count(row.groupNumber) == 0)
            continue;
        if (const auto found = members.find(groupKey(list, row)); found != members.end())
            ++found->second;
    }
    // The counts are not lowered while rows are dropped, so a group stays or goes as a whole.
    std::erase_if(returning,
                  [&](const SavedRow &saved) { return members[groupKey(list, saved.row)] < 2; });
}

// Puts each returning row back at its place of before, counted among the
// rows of then: the rows still listed are those rows, in their order.
void insertAtOldPlaces(std::vector<results::ResultRow> &rows, std::vector<SavedRow> &returning)
{
    // The merge below walks both sequences once and needs the returning rows in the order of their
    // positions.
    std::stable_sort(returning.begin(), returning.end(),
                     [](const SavedRow &a, const SavedRow &b) { return a.position < b.position; });
    std::vector<results::ResultRow> merged;
    merged.reserve(rows.size() + returning.size());
    std::size_t next = 0;
    for (results::ResultRow &row : rows) {
        // The size of merged is the position the next row will get. With A and C listed, B saved
        // at 1 and D at 3: A goes in, B is due at size 1, C follows, and D is added by the last
        // loop, giving A, B, C, D.
        for (; next < returning.size() && returning[next].position <= merged.size(); ++next)
            merged.push_back(std::move(returning[next].row));
        merged.push_back(std::move(row));
    }
    // Rows saved at a position beyond the present end go to the end, which also covers a list that
    // is shorter than it was.
    for (; next < returning.size(); ++next)
        merged.push_back(std::move(returning[next].row));
    rows = std::move(merged);
}

std::vector<SavedRow> UndoRun::returningRows(int listIndex)
{
    std::vector<SavedRow> returning;
    for (const SavedRow &saved : m_record.rows) {
        if (saved.list != listIndex)
            continue;
        results::ResultRow row = saved.row;
        // There are three cases. The row of a file that came back gets its present place; the row
        // of a file the command moved that is not back stays off the list; the row of a file the
        // command did not move returns if that file is still there.
        if (const BackFile *back = backOf(row))
            takeBackPlace(row, *back);
        else if (m_acted.holds(row) || !stillThere(row))
            continue;
        returning.push_back({listIndex, saved.position, std::move(row)});
    }
    return returning;
}

void UndoRun::restoreRowsOf(int listIndex)
{
    results::ResultList &list = m_context.lists.lists[static_cast<std::size_t>(listIndex)];
    bool changed = false;
    // Rows still listed that followed a moved file follow it back.
    for (results::ResultRow &row : list.rows)
        if (const BackFile *back = backOf(row)) {
            // Changed where it stands, so a listed row keeps its position and is not counted in
            // rowsBack.
            takeBackPlace(row, *back);
            changed = true;
        }
    std::vector<SavedRow> returning = returningRows(listIndex);
    // Rows already shown must be dropped before groups are counted. Otherwise such a row would
    // count twice, as returning and as listed, and could bring a group of one back.
    dropListed(list, returning);
    if (hasGroups(list))
        keepGroupsOfTwo(list, returning);
    if (!returning.empty()) {
        m_report.rowsBack += returning.size();
        insertAtOldPlaces(list.rows, returning);
        changed = true;
    }
    // A list without a change is neither flagged in the report nor announced through rowsChanged.
    if (!changed)
        return;
    m_report.listsChanged[static_cast<std::size_t>(listIndex)] = true;
    if (m_context.rowsChanged)
        m_context.rowsChanged(listIndex);
}

UndoReport UndoRun::run()
{
    engine::ProgressState &progress = m_context.host.progress();
    progress.itemCount = static_cast<std::int64_t>(m_record.folders.size() + m_record.files.size());
    progress.position = 0;
    progress.ticking = true;
    if (m_context.clearPreview)
        m_context.clearPreview();
    // Parents before the folders inside them, and folders before their files.
    std::sort(m_record.folders.begin(), m_record.folders.end(),
              [](const UndoItem &a, const UndoItem &b) { return a.oldPath < b.oldPath; });
    // The sort by text is enough to put parents first, as a path sorts before any longer path that
    // begins with it. This loop does not ask about a cancel, so the folders are gone through even
    // then.
    for (const UndoItem &folder : m_record.folders)
        restoreTrashed(folder, true);
    if (m_record.kind == UndoKind::Trash) {
        for (const UndoItem &file : m_record.files) {
            // After a cancel the loop still goes on to the end, so that the report names the files
            // that were left in the trash.
            if (m_context.host.cancelRequested())
                notReached(file);
            else
                restoreTrashed(file, false);
        }
    } else {
        moveBack();
        // Must follow moveBack: only once the files have left the destination can the folders made
        // for them be empty.
        removeMadeFolders();
    }
    m_report.cancelled = m_context.host.cancelRequested();
    // Runs after a cancel too, since the files that came back before it need their rows.
    restoreRows();
    progress.ticking = false;
    return std::move(m_report);
}

} // namespace

std::string UndoRecord::tooltip() const
{
    return English(tooltipMessage());
}

MessageTexts UndoRecord::tooltipMessage() const
{
    // A record that cannot be undone shows its reason in place of the offer.
    if (!canUndo())
        return {whyNot};
    const auto n = static_cast<long long>(files.size());
    MessageTexts text = {
        kind == UndoKind::Trash
            ? CountedText(
                kContext,
                QT_TRANSLATE_N_NOOP("UndoOperation", "Brings back the %n file moved to the trash"),
                QT_TRANSLATE_N_NOOP("UndoOperation", "Brings back the %n files moved to the trash"),
                n)
            : CountedText(
                kContext,
                QT_TRANSLATE_N_NOOP("UndoOperation", "Moves the %n file back to where they were"),
                QT_TRANSLATE_N_NOOP("UndoOperation", "Moves the %n files back to where they were"),
                n)};
    // Adds to the sentence begun above, whose full stop comes last: "Brings back the 3 files moved
    // to the trash, and the 2 emptied folders from the trash."
    if (!folders.empty())
        text.push_back(CountedText(
            kContext,
            QT_TRANSLATE_N_NOOP("UndoOperation", ", and the %n emptied folder from the trash"),
            QT_TRANSLATE_N_NOOP("UndoOperation", ", and the %n emptied folders from the trash"),
            static_cast<long long>(folders.size())));
    text.push_back(Verbatim("."));
    return text;
}

// The record returned holds a reason but no files, folders or rows.
UndoRecord NotUndoable(Irreversible what)
{
    UndoRecord record;
    switch (what) {
    case Irreversible::PermanentDelete:
        record.whyNot = Message(
            kContext, QT_TRANSLATE_NOOP("UndoOperation", "The last file operation deleted files "
                                                         "permanently: nothing brings them back."));
        break;
    case Irreversible::Copy:
        record.whyNot = Message(kContext, QT_TRANSLATE_NOOP("UndoOperation",
                                                            "The last file operation was a copy, "
                                                            "which cannot be undone: delete the "
                                                            "copies instead."));
        break;
    case Irreversible::Rename:
        record.whyNot = Message(kContext, QT_TRANSLATE_NOOP("UndoOperation",
                                                            "The last file operation was a rename, "
                                                            "which cannot be undone: rename the "
                                                            "file again instead."));
        break;
    case Irreversible::Link:
        record.whyNot = Message(kContext, QT_TRANSLATE_NOOP("UndoOperation",
                                                            "The last file operation replaced "
                                                            "files by links, which cannot be "
                                                            "undone."));
        break;
    }
    return record;
}

std::vector<SavedRow> SaveRowsOfMarkedFiles(const results::ResultLists &lists, int visibleList)
{
    std::vector<SavedRow> saved;
    // An index that names no list saves nothing.
    if (visibleList < 0 || visibleList >= results::kListCount)
        return saved;
    FileSet marked;
    for (const results::ResultRow &row : lists.lists[static_cast<std::size_t>(visibleList)].rows) {
        if (!row.marked)
            continue;
        // The path is kept even if the identity is known, because another list may show the same
        // file in a row without an identity, and such a row is looked up by its path.
        if (engine::IsKnown(row.id))
            marked.ids.insert(row.id);
        marked.paths.insert(row.path());
    }
    for (int l = 0; l < results::kListCount; ++l) {
        const results::ResultList &list = lists.lists[static_cast<std::size_t>(l)];
        // Whole groups are saved, not just the marked rows, since removing files can leave a group
        // with one row, which then goes off the list as well although its file was left alone.
        std::unordered_set<std::string> groups;
        if (hasGroups(list))
            for (const results::ResultRow &row : list.rows)
                if (marked.holds(row))
                    groups.insert(groupKey(list, row));
        for (std::size_t r = 0; r < list.rows.size(); ++r) {
            const results::ResultRow &row = list.rows[r];
            // The test for an empty set spares making a key for each row of a list without marked
            // groups. In lists without groups it is always empty, so there only the marked files
            // count.
            const bool inGroup = !groups.empty() && groups.count(groupKey(list, row)) != 0;
            if (inGroup || marked.holds(row))
                saved.push_back({l, r, row});
        }
    }
    return saved;
}

UndoRecord RecordBulkOperation(const BulkChoice &choice, const BulkReport &report,
                               std::vector<SavedRow> rows, const results::ResultLists &lists)
{
    if (choice.operation == kBulkCopy)
        return NotUndoable(Irreversible::Copy);
    if (choice.operation == kBulkLink)
        return NotUndoable(Irreversible::Link);
    // Copy and link are dealt with above, so whatever is not a delete is recorded as a move from
    // here on.
    const bool trashed = choice.operation == kBulkDelete;
    if (trashed && !choice.recycle)
        return NotUndoable(Irreversible::PermanentDelete);
    UndoRecord record;
    // Files that were skipped or failed are left out, as the undo has nothing to bring back for
    // them.
    for (const ActedFile &file : report.files)
        if (file.result.outcome == fileops::FileOutcome::Done)
            record.files.push_back(itemOf(file, trashed, lists));
    // Passed as trashed whatever the operation was: a move can also put the folders it emptied
    // into the trash, and these are restored from there.
    for (const ActedFile &folder : report.foldersTrashed)
        record.folders.push_back(itemOf(folder, true, lists));
    if (record.files.empty() && record.folders.empty()) {
        record.whyNot = Message(
            kContext, QT_TRANSLATE_NOOP("UndoOperation", "The last file operation moved no file."));
        return record;
    }
    record.kind = trashed ? UndoKind::Trash : UndoKind::Move;
    // Clears any reason that a new UndoRecord starts with, as this one can be undone.
    record.whyNot = {};
    if (!trashed) {
        // Resolved now, because the current folder may be another one by the time of the undo. The
        // result is the root below which the moved files and the made folders are looked for.
        record.moveDestination
            = engine::NormalizeFolderText(choice.destinationFolder, engine::CurrentFolder());
        record.foldersMade = report.foldersMade;
    }
    record.rows = std::move(rows);
    return record;
}

UndoReport UndoLastOperation(BulkContext &context, UndoRecord &record)
{
    // The caller's record is emptied before anything is done, so one record leads to one undo at
    // most, even if the interface gets a turn during the run or the undo is cancelled halfway.
    UndoRecord taken = std::exchange(record, UndoRecord{});
    if (!taken.canUndo())
        return {};
    UndoReport report = UndoRun(context, std::move(taken)).run();
    engine::Question summary;
    summary.text = UndoSummaryMessage(report);
    // A single item that was skipped, failed or not reached turns the summary into a warning. A
    // file that another program had put back counts as back.
    const bool allBack
        = std::all_of(report.items.begin(), report.items.end(), [](const UndoneItem &item) {
              return item.outcome == UndoOutcome::Back || item.outcome == UndoOutcome::AlreadyBack;
          });
    summary.kind = allBack ? engine::QuestionKind::Information : engine::QuestionKind::Warning;
    context.host.ask(summary);
    return report;
}

std::string UndoSummary(const UndoReport &report)
{
    return English(UndoSummaryMessage(report));
}

MessageTexts UndoSummaryMessage(const UndoReport &report)
{
    SummaryLines all;
    SummaryLines back;
    SummaryLines renamed;
    SummaryLines already;
    SummaryLines skipped;
    SummaryLines failed;
    SummaryLines notReached;
    // An item can count in several sections. One that came back under a new name is in all, back
    // and renamed; one that was back already is in all, back and already. The first line therefore
    // gives the full number of items back.
    for (const UndoneItem &item : report.items) {
        all.add(item, {});
        switch (item.outcome) {
        case UndoOutcome::Back:
            back.add(item, {});
            // The folder tells the two reasons apart. "/a/x.txt" back as "/a/x (2).txt" had its
            // own name taken; back as "/a (2)/x.txt" it followed a folder whose name was taken.
            if (item.path != item.oldPath)
                renamed.add(
                    item,
                    {Message(kContext,
                             engine::FolderOf(item.path) == engine::FolderOf(item.oldPath)
                                 ? QT_TRANSLATE_NOOP("UndoOperation",
                                                     "%1: came back as %2, as its name was taken")
                                 : QT_TRANSLATE_NOOP(
                                     "UndoOperation",
                                     "%1: came back as %2, as its folder's name was taken"),
                             {item.oldPath, item.path})});
            break;
        case UndoOutcome::AlreadyBack:
            back.add(item, {});
            already.add(item, {Verbatim(item.oldPath)});
            break;
        case UndoOutcome::Skipped:
            skipped.add(item, pathAndWhy(item));
            break;
        case UndoOutcome::Failed:
            failed.add(item, pathAndWhy(item));
            break;
        case UndoOutcome::NotReached:
            // Files not reached are only counted; no paths are listed for them.
            notReached.add(item, {});
            break;
        }
    }
    // The plural follows the total, not the number that came back: "Back: 1 of 12 files". The
    // folder part is added only if the undo dealt with folders.
    MessageTexts text
        = {CountedText(kContext, QT_TRANSLATE_N_NOOP("UndoOperation", "Back: %1 of %n file"),
                       QT_TRANSLATE_N_NOOP("UndoOperation", "Back: %1 of %n files"),
                       static_cast<long long>(all.files), {std::to_string(back.files)})};
    if (all.folders > 0)
        text.push_back(
            CountedText(kContext, QT_TRANSLATE_N_NOOP("UndoOperation", ", %1 of %n emptied folder"),
                        QT_TRANSLATE_N_NOOP("UndoOperation", ", %1 of %n emptied folders"),
                        static_cast<long long>(all.folders), {std::to_string(back.folders)}));
    text.push_back(Verbatim(".\r\n"));
    append(text, renamed.text(
                     Message(kContext, QT_TRANSLATE_NOOP("UndoOperation", "Under a new name: "))));
    append(text, already.text(Message(
                     kContext, QT_TRANSLATE_NOOP("UndoOperation",
                                                 "Already back (put back by another program): "))));
    append(text, skipped.text(Message(kContext, QT_TRANSLATE_NOOP("UndoOperation", "Skipped: "))));
    append(text, failed.text(Message(kContext, QT_TRANSLATE_NOOP("UndoOperation", "Failed: "))));
    append(text,
           notReached.text(
               report.cancelled
                   ? Message(kContext, QT_TRANSLATE_NOOP("UndoOperation", "Not done (cancelled): "))
                   : Message(kContext, QT_TRANSLATE_NOOP("UndoOperation", "Not done: "))));
    // The plural follows the rows here, as one file can have rows in several lists. The rows of
    // files that were left alone but returned with their group are counted as well, so rows can
    // outnumber files.
    if (report.rowsBack > 0) {
        text.push_back(CountedText(
            kContext, QT_TRANSLATE_N_NOOP("UndoOperation", "Files back: %1 (%n row in the lists)."),
            QT_TRANSLATE_N_NOOP("UndoOperation", "Files back: %1 (%n rows in the lists)."),
            static_cast<long long>(report.rowsBack), {std::to_string(back.files)}));
        text.push_back(Verbatim("\r\n"));
    }
    if (report.foldersMadeRemoved > 0) {
        text.push_back(Message(
            kContext,
            QT_TRANSLATE_NOOP("UndoOperation", "Empty folders the move had made, removed: %1."),
            {std::to_string(report.foldersMadeRemoved)}));
        text.push_back(Verbatim("\r\n"));
    }
    return text;
}

} // namespace tessary::batch
