/*
 * Carries out one delete, move or copy request, source by source, and records an outcome for the
 * sources it reaches. The run opens the destination, asks its question, then for each source opens
 * the parent folder, looks at the name there, compares it with the caller's check and hands it to
 * the delete or the move and copy path. Later steps reuse that parent descriptor and name, so a
 * renamed folder higher up cannot redirect them. The answer to the question and the progress
 * position live in the command, so the requests of one command must share the same object.
 */
#include "shell/file_operation.h"

#include "engine/path_entry.h"
#include "shell/file_copy.h"
#include "shell/folder_access.h"
#include "shell/free_name.h"
#include "shell/trash.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::shell {

namespace {

// An inode number repeats across file systems, so the device has to be part of the identity.
engine::FileIdentity identityOf(const struct stat &st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// An error of 0 becomes EIO: run() returns the error of the last failed source, and a 0 there
// would read as success.
FileOpResult failed(int error, std::string reason = {})
{
    FileOpResult result;
    result.outcome = FileOutcome::Failed;
    result.error = error != 0 ? error : EIO;
    result.reason = std::move(reason);
    return result;
}

FileOpResult outcome(FileOutcome what, const engine::FileIdentity &id = {})
{
    FileOpResult result;
    result.outcome = what;
    result.id = id;
    return result;
}

// A move by rename and a trashed file pass the same identity twice, a copy passes that of the new
// file, and a permanent delete passes an empty path and identity.
FileOpResult done(const engine::FileIdentity &id, std::string newPath,
                  const engine::FileIdentity &newId)
{
    FileOpResult result = outcome(FileOutcome::Done, id);
    result.newPath = std::move(newPath);
    result.newId = newId;
    return result;
}

// The size must match in all cases; identity and time are skipped when the check does not know
// them. With a known time, a file checked as 100 bytes at second 1700 fails once it has 100 bytes
// at second 1701.
bool isSameFile(const SourceCheck &check, const struct stat &st)
{
    const bool identityKnown = check.id.device != 0 || check.id.inode != 0;
    return S_ISREG(st.st_mode) && (!identityKnown || identityOf(st) == check.id)
           && static_cast<std::int64_t>(st.st_size) == check.size
           && (check.modified == SourceCheck::kUnknownTime
               || static_cast<std::int64_t>(st.st_mtime) == check.modified);
}

// Gives "this file" for 1 and "these 3 files" for 3, to fit into the middle of the question.
std::string countText(std::int64_t count, bool folders)
{
    const char *one = folders ? "this folder" : "this file";
    if (count == 1)
        return one;
    return "these " + std::to_string(count) + (folders ? " folders" : " files");
}

// Drops the closing slash for display, "/data/" to "/data", but leaves the root "/" as it is.
std::string shownFolder(const std::string &folder)
{
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

// Keeps references to the request and the command, so both must outlive it. One object serves one
// run; its descriptors are closed when it goes.
class RequestRun
{
public:
    RequestRun(SHFILEOPSTRUCT &request, FileOpCommand &command)
        : m_request(request)
        , m_command(command)
        , m_host(command.host)
        , m_sources(SplitFileList(request.pFrom))
    {
    }

    int run();

private:
    [[nodiscard]] bool isMoveOrCopy() const
    {
        return m_request.wFunc == FO_MOVE || m_request.wFunc == FO_COPY;
    }
    [[nodiscard]] bool flag(unsigned bit) const { return (m_request.fFlags & bit) != 0; }
    int openDestination();
    bool confirm();
    void showProgress(const std::string &path);
    FileOpResult actOn(std::size_t index);
    [[nodiscard]] bool passesCheck(std::size_t index, int parent, const std::string &name,
                                   const struct stat &st) const;
    FileOpResult deleteFile(int parent, const std::string &name, const std::string &path,
                            const struct stat &st);
    FileOpResult moveOrCopy(std::size_t index, int parent, const std::string &name,
                            const struct stat &st);
    FileOpResult copyThenRemove(int parent, const std::string &name, const struct stat &st,
                                int folder, const std::string &folderPath,
                                const std::string &wanted);
    // The folder a source goes to, its path (ending with "/") and the name it asks for.
    bool targetOf(std::size_t index, const std::string &name, int &folder, std::string &folderPath,
                  std::string &wanted, FileOpResult &failure);

    SHFILEOPSTRUCT &m_request;
    FileOpCommand &m_command;
    engine::SearchHost &m_host;
    std::vector<std::string> m_sources;
    // Filled by openDestination(), so empty for a delete. With FOF_MULTIDESTFILES entry i belongs
    // to source i.
    std::vector<std::string> m_targets;
    // Stays open for the whole run, so files keep arriving in the same folder even if its path is
    // renamed meanwhile.
    UniqueFd m_destination;
    std::string m_destinationPath; // absolute and normal, ending with "/"
    // Means something only while m_lastFolderFd is valid; the two are used as a pair.
    std::string m_lastFolder;      // the last target folder below the destination
    UniqueFd m_lastFolderFd;
    TrashCans m_trash;
};

// Returns 0 or an errno. With FOF_MULTIDESTFILES the target count must equal the source count,
// which is what lets targetOf() index m_targets by source; without it exactly one folder is
// accepted, so an empty pTo gives EINVAL.
int RequestRun::openDestination()
{
    m_targets = SplitFileList(m_request.pTo);
    std::string typed;
    if (flag(FOF_MULTIDESTFILES)) {
        if (m_targets.size() != m_sources.size() || m_request.destRoot.empty())
            return EINVAL;
        typed = m_request.destRoot;
    } else {
        if (m_targets.size() != 1)
            return EINVAL;
        typed = m_targets.front();
    }
    m_destinationPath = engine::NormalizeFolderText(typed, engine::CurrentFolder());
    m_destination = OpenFolder(m_destinationPath);
    return m_destination.valid() ? 0 : errno;
}

// Returns true without asking when the request forbids questions or an earlier request of the
// command was already confirmed. Must run after openDestination(), because the move and copy texts
// show m_destinationPath.
bool RequestRun::confirm()
{
    if (flag(FOF_NOCONFIRMATION) || m_command.confirmed)
        return true;
    const std::int64_t count
        = m_command.total > 0 ? m_command.total : static_cast<std::int64_t>(m_sources.size());
    // The text says "folders" only if there are checks and all of them are for empty folders; a
    // single other kind, or no checks at all, gives "files".
    bool folders = !m_request.checks.empty();
    for (const SourceCheck &check : m_request.checks)
        folders = folders && check.kind == SourceCheck::EmptyFolder;
    const std::string what = countText(count, folders);
    engine::MsgRequest question;
    question.icon = engine::MsgIcon::Question;
    question.buttons = engine::MsgButtons::YesNo;
    switch (m_request.wFunc) {
    case FO_DELETE:
        question.text = flag(FOF_ALLOWUNDO)
                            ? "Are you sure you want to move " + what + " to the trash?"
                            : "Are you sure you want to delete " + what + " permanently?";
        break;
    case FO_MOVE:
        question.text = "Are you sure you want to move " + what + " to "
                        + shownFolder(m_destinationPath) + "?";
        break;
    // Only FO_COPY arrives here, since run() has already turned away unknown codes.
    default:
        question.text = "Are you sure you want to copy " + what + " to "
                        + shownFolder(m_destinationPath) + "?";
        break;
    }
    // Any answer but Yes counts as a refusal, and it is kept in the command so that later requests
    // stop before they touch anything.
    if (m_host.message(question) != engine::MsgYes) {
        m_command.refused = true;
        return false;
    }
    m_command.confirmed = true;
    return true;
}

// Called before the file is handled, so the first file shows position 1. Multiplying before
// dividing keeps the whole-number percentage useful: file 3 of 8 gives 300 / 8 = 37.
void RequestRun::showProgress(const std::string &path)
{
    engine::ProgressState &progress = m_host.progress();
    ++m_command.position;
    progress.position = m_command.position;
    const std::int64_t total
        = m_command.total > 0 ? m_command.total : static_cast<std::int64_t>(m_sources.size());
    progress.pbMain = total > 0 ? static_cast<int>(m_command.position * 100 / total) : 0;
    progress.ProgressMsg = m_command.progressText + path;
}

int RequestRun::run()
{
    // Sized before the first return, so the caller finds one entry per source even when the
    // request is turned down; untouched entries read NotReached.
    m_request.results.assign(m_sources.size(), FileOpResult{});
    m_request.fAnyOperationsAborted = false;
    if (m_request.wFunc != FO_MOVE && m_request.wFunc != FO_COPY && m_request.wFunc != FO_DELETE)
        return EINVAL;
    if (m_command.refused) {
        m_request.fAnyOperationsAborted = true;
        return ECANCELED;
    }
    // The destination comes before the question, so the user is not asked about a move or copy
    // that cannot start. Here the failure is written to all sources, because none of them can be
    // done.
    if (isMoveOrCopy()) {
        if (const int err = openDestination()) {
            for (FileOpResult &result : m_request.results)
                result = failed(err, "the destination cannot be opened as a folder");
            return err;
        }
    }
    if (m_sources.empty())
        return 0;
    if (!confirm()) {
        m_request.fAnyOperationsAborted = true;
        return ECANCELED;
    }
    // Holds the latest failure; a later success does not clear it. Changed and LastCopy leave it
    // alone, so a run with just those outcomes still returns 0.
    int lastError = 0;
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        // Between two files, never inside one.
        if (m_host.cancelRequested()) {
            // Sources already handled keep their results; this one and those after it stay
            // NotReached.
            m_request.fAnyOperationsAborted = true;
            return ECANCELED;
        }
        showProgress(m_sources[i]);
        m_request.results[i] = actOn(i);
        if (m_request.results[i].outcome == FileOutcome::Failed)
            lastError = m_request.results[i].error;
        m_host.yieldToUi();
    }
    return lastError;
}

// A source without an entry in checks is judged as AnyRegularFile. st must come from a lookup that
// does not follow links: a link then fails the regular-file test instead of passing as the file it
// leads to.
bool RequestRun::passesCheck(std::size_t index, int parent, const std::string &name,
                             const struct stat &st) const
{
    const SourceCheck check
        = index < m_request.checks.size() ? m_request.checks[index] : SourceCheck{};
    switch (check.kind) {
    case SourceCheck::SameFile:
        return isSameFile(check, st);
    case SourceCheck::EmptyFolder:
        // FolderEmptiness returns an errno when the folder cannot be read, so an unreadable folder
        // does not pass as empty.
        return S_ISDIR(st.st_mode) && FolderEmptiness(parent, name) == 0;
    case SourceCheck::AnyRegularFile:
        break;
    }
    return S_ISREG(st.st_mode);
}

// Takes one source through lookup, check and last-copy question before anything is altered. The
// order matters: the identity given to keepsAnotherCopy must be that of a file which has already
// passed its check.
FileOpResult RequestRun::actOn(std::size_t index)
{
    const std::string &path = m_sources[index];
    if (path.empty() || path.front() != '/')
        return failed(EINVAL, "its path is not absolute");
    std::string name;
    const UniqueFd parent = OpenParent(path, name);
    if (!parent.valid())
        return failed(errno);
    struct stat st
    {
    };
    // A link is examined itself, not its target. A missing name is reported as Changed rather than
    // Failed, because a file that is already gone is no error for the request.
    if (::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int err = errno;
        return err == ENOENT ? outcome(FileOutcome::Changed) : failed(err);
    }
    if (!passesCheck(index, parent.get(), name, st)) {
        // A source with a specific check that no longer fits has changed since the caller saw it.
        // Without such a check there is nothing to compare with, so a folder or link is simply
        // unsuitable input and gives EINVAL.
        const bool expected = index < m_request.checks.size()
                              && m_request.checks[index].kind != SourceCheck::AnyRegularFile;
        return expected ? outcome(FileOutcome::Changed)
                        : failed(EINVAL, "it is not a regular file");
    }
    const engine::FileIdentity id = identityOf(st);
    // A copy leaves its source in place, so the last-copy question is asked for a delete or move
    // alone. An unset callback lets the removal go ahead.
    const bool removes = m_request.wFunc == FO_DELETE || m_request.wFunc == FO_MOVE;
    if (removes && m_request.keepsAnotherCopy && !m_request.keepsAnotherCopy(index, id))
        return outcome(FileOutcome::LastCopy, id);
    if (m_request.wFunc == FO_DELETE)
        return deleteFile(parent.get(), name, path, st);
    return moveOrCopy(index, parent.get(), name, st);
}

// st must be the lookup actOn() has just checked; it supplies the reported identity and tells a
// folder from a file.
FileOpResult RequestRun::deleteFile(int parent, const std::string &name, const std::string &path,
                                    const struct stat &st)
{
    const engine::FileIdentity id = identityOf(st);
    if (flag(FOF_ALLOWUNDO)) {
        // Never deleted instead: a file that cannot go to the trash stays.
        const TrashResult trashed = m_trash.moveToTrash(parent, name, path, st);
        if (trashed.error == 0)
            return done(id, trashed.trashedPath, id);
        // A swapped source counts as Changed, so it does not turn the result of the whole run into
        // an error.
        if (trashed.swapped)
            return outcome(FileOutcome::Changed, id);
        FileOpResult failure = failed(trashed.error, "it cannot be moved to the trash");
        if (!trashed.reason.empty())
            failure.reason += ": " + trashed.reason;
        failure.id = id;
        return failure;
    }
    // unlinkat refuses a folder unless AT_REMOVEDIR is given. With it the system removes empty
    // folders alone, so a file put in after the check makes the call fail instead of being lost.
    if (::unlinkat(parent, name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0) {
        FileOpResult failure = failed(errno);
        failure.id = id;
        return failure;
    }
    return done(id, {}, {});
}

// Fills the outputs, or returns false with failure set. For destination "/d/" and target
// "/d/a/b/x.txt" the folder part is "a/b", wanted is "x.txt" and folderPath is "/d/a/b/". The
// descriptor in folder is borrowed: the caller must not close it, and a later call may replace it.
bool RequestRun::targetOf(std::size_t index, const std::string &name, int &folder,
                          std::string &folderPath, std::string &wanted, FileOpResult &failure)
{
    if (!flag(FOF_MULTIDESTFILES)) {
        folder = m_destination.get();
        folderPath = m_destinationPath;
        wanted = name;
        return true;
    }
    const std::string &target = m_targets[index];
    // The closing slash of m_destinationPath makes this a comparison of whole parts: "/d/" is no
    // prefix of "/data/x", as "/d" would be.
    if (target.compare(0, m_destinationPath.size(), m_destinationPath) != 0) {
        failure = failed(EINVAL, "its target lies outside the destination");
        return false;
    }
    const std::string relative = target.substr(m_destinationPath.size());
    const std::size_t slash = relative.rfind('/');
    const std::string relativeFolder = slash == std::string::npos ? "" : relative.substr(0, slash);
    wanted = slash == std::string::npos ? relative : relative.substr(slash + 1);
    // A target that ends with a slash leaves an empty name, and "." and ".." name folders, so none
    // of them can receive a file.
    if (wanted.empty() || wanted == "." || wanted == "..") {
        failure = failed(EINVAL, "its target has no file name");
        return false;
    }
    // Successive targets in the same folder reuse the open descriptor. Validity is tested first
    // because m_lastFolder starts empty, which is also the folder part of a target directly below
    // the destination.
    if (!m_lastFolderFd.valid() || relativeFolder != m_lastFolder) {
        m_lastFolderFd = OpenOrMakeBelow(m_destination.get(), relativeFolder);
        if (!m_lastFolderFd.valid()) {
            failure = failed(errno, "its target folder cannot be made");
            return false;
        }
        m_lastFolder = relativeFolder;
    }
    folder = m_lastFolderFd.get();
    // For an empty folder part nothing is added, since m_destinationPath already ends with a
    // slash.
    folderPath = m_destinationPath + relativeFolder + (relativeFolder.empty() ? "" : "/");
    return true;
}

// Moves by rename where the file system allows it and copies otherwise. Names are claimed by the
// rename itself rather than looked up first, so no file can slip in between a test and its use.
FileOpResult RequestRun::moveOrCopy(std::size_t index, int parent, const std::string &name,
                                    const struct stat &st)
{
    int folder = -1;
    std::string folderPath;
    std::string wanted;
    FileOpResult failure;
    if (!targetOf(index, name, folder, folderPath, wanted, failure))
        return failure;
    struct stat parentSt
    {
    };
    struct stat folderSt
    {
    };
    // Folders are compared by inode, so another spelling of the same path is caught too. Without
    // this, FOF_RENAMEONCOLLISION would treat the source as a collision with itself and give it a
    // new name. A different wanted name in the same folder is allowed.
    if (::fstat(parent, &parentSt) == 0 && ::fstat(folder, &folderSt) == 0
        && SameInode(parentSt, folderSt) && wanted == name)
        return failed(EINVAL, "the destination is the file's own folder");
    const engine::FileIdentity id = identityOf(st);
    const bool renameOnCollision = flag(FOF_RENAMEONCOLLISION);
    if (m_request.wFunc == FO_COPY) {
        const CopyResult copy = CopyFileInto(parent, name, st, folder, wanted, renameOnCollision,
                                             /*keepOwner*/ false);
        // A source that changed during the copy is left alone as Changed; other errors are real
        // failures.
        if (copy.error != 0)
            return copy.changed ? outcome(FileOutcome::Changed, id)
                                : failed(copy.error, copy.reason);
        return done(id, folderPath + copy.name, identityOf(copy.target));
    }
    // A taken name leads to the next candidate just when FOF_RENAMEONCOLLISION is set. Otherwise
    // the first EEXIST falls through to the general error return.
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const std::string candidate = CandidateName(wanted, n);
        const int err = RenameNoReplaceAt(parent, name, folder, candidate);
        if (err == EEXIST && renameOnCollision)
            continue;
        // A rename cannot cross file systems, whatever the name. The copy starts again from
        // wanted, not from candidate, because CopyFileInto gets the collision flag itself.
        if (err == EXDEV)
            return copyThenRemove(parent, name, st, folder, folderPath, wanted);
        if (err != 0)
            return failed(err);
        struct stat moved
        {
        };
        // The rename went by name, so what arrived is compared with the inode that was checked. A
        // failed lookup is treated like a mismatch.
        if (::fstatat(folder, candidate.c_str(), &moved, AT_SYMLINK_NOFOLLOW) == 0
            && SameInode(moved, st))
            return done(id, folderPath + candidate, id);
        // Another file took the name between the check and the rename: put it back.
        RenameNoReplaceAt(folder, candidate, parent, name);
        return outcome(FileOutcome::Changed, id);
    }
    return failed(EEXIST, "no free name is left at the destination");
}

// Replaces a rename across file systems: copy, look at the source again, then remove it. The
// source must go last, so that a failure at any earlier step leaves it in place.
FileOpResult RequestRun::copyThenRemove(int parent, const std::string &name, const struct stat &st,
                                        int folder, const std::string &folderPath,
                                        const std::string &wanted)
{
    const engine::FileIdentity id = identityOf(st);
    const CopyResult copy = CopyFileInto(parent, name, st, folder, wanted,
                                         flag(FOF_RENAMEONCOLLISION), /*keepOwner*/ true);
    if (copy.error != 0)
        return copy.changed ? outcome(FileOutcome::Changed, id) : failed(copy.error, copy.reason);
    // The name must still lead to the very file that was copied.
    struct stat now
    {
    };
    if (::fstatat(parent, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        // Removed by someone else meanwhile: the checked copy may be all that is left.
        FileOpResult failure = failed(errno, "it vanished while it was moved; its copy is kept at "
                                                 + folderPath + copy.name);
        failure.id = id;
        return failure;
    }
    // The source was altered or replaced after it was read, so the copy is out of date. The copy
    // is removed and the source stays.
    if (!UnchangedSince(copy.source, now)) {
        ::unlinkat(folder, copy.name.c_str(), 0);
        return outcome(FileOutcome::Changed, id);
    }
    if (::unlinkat(parent, name.c_str(), 0) != 0) {
        // Both stay: the copy is complete, the original could not be removed.
        FileOpResult failure = failed(errno, "it was copied to " + folderPath + copy.name
                                                 + ", but the original cannot be removed");
        failure.id = id;
        return failure;
    }
    return done(id, folderPath + copy.name, identityOf(copy.target));
}

} // namespace

// Gives "/a", NUL, "/b", NUL, NUL for two paths and a single NUL for none. Paths must not be
// empty: an empty one would read as the end of the list and hide those after it.
std::string FileList(const std::vector<std::string> &paths)
{
    std::string list;
    for (const std::string &path : paths) {
        list += path;
        list.push_back('\0');
    }
    list.push_back('\0');
    return list;
}

// Stops at the first empty entry or at the end of the text, so the closing NULs may be absent:
// "/a" without any NUL still gives one path, and an empty text gives none.
std::vector<std::string> SplitFileList(const std::string &list)
{
    std::vector<std::string> paths;
    std::size_t pos = 0;
    while (pos < list.size()) {
        const std::size_t end = list.find('\0', pos);
        const std::size_t stop = end == std::string::npos ? list.size() : end;
        if (stop == pos)
            break; // the closing NUL
        paths.push_back(list.substr(pos, stop - pos));
        pos = stop + 1;
    }
    return paths;
}

// Each request gets a fresh RequestRun, so nothing carries over to the next one except through the
// command and the request.
int LocalFileOperations::run(SHFILEOPSTRUCT &request, FileOpCommand &command)
{
    return RequestRun(request, command).run();
}

} // namespace tessary::shell
