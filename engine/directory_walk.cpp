#include "engine/directory_walk_p.h"
#include "engine/file_table.h"
#include "engine/lib.h"
#include "engine/path_entry.h"
#include "engine/walk_common_p.h"
#include "engine/wildcard.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace tessary::engine {

namespace detail {
namespace {

int RealStatAt(int dirFd, const char *name, struct stat *info)
{
    return ::fstatat(dirFd, name, info, AT_SYMLINK_NOFOLLOW);
}

std::atomic<StatAtFunction> g_statAt{&RealStatAt};

unsigned char TypeFromMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return DT_DIR;
    if (S_ISREG(mode))
        return DT_REG;
    return DT_LNK; // anything else is never walked nor taken
}

} // namespace

int StatAt(int dirFd, const char *name, struct stat *info)
{
    return g_statAt.load(std::memory_order_relaxed)(dirFd, name, info);
}

void SetWalkStatReader(StatAtFunction reader)
{
    g_statAt.store(reader ? reader : &RealStatAt, std::memory_order_relaxed);
}

bool IsExpectedStatFailure(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == EINVAL;
}

bool IsGoneFolder(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

FileIdentity IdentityOf(const struct stat &info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool WalkCriteria::passes(const struct stat &info) const
{
    const std::int64_t kb = RoundedKb(static_cast<std::int64_t>(info.st_size));
    if (kb <= minSz || (maxSz != -1 && kb >= maxSz))
        return false;
    return !since || info.st_mtim.tv_sec >= *since;
}

int ListFolder(int fd, int listFd, const WalkCriteria &criteria, Level &level)
{
    DIR *dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (dir == nullptr) {
        const int error = errno;
        if (listFd >= 0)
            ::close(listFd);
        return error;
    }
    int error = 0;
    while (true) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info
            {
            };
            if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                type = TypeFromMode(info.st_mode);
        }
        const bool descend = criteria.recursive && type == DT_DIR && !criteria.leavesOut(name);
        const bool listed = MatchesPattern(name, criteria.pattern);
        if (!descend && !listed)
            continue;
        const Level::Name stored{static_cast<std::uint32_t>(level.bytes.size()),
                                 static_cast<std::uint16_t>(name.size()), type};
        level.bytes.append(name);
        level.bytes.push_back('\0');
        if (descend)
            level.folders.push_back(stored);
        if (listed)
            level.entries.push_back(stored);
    }
    ::closedir(dir);
    return error;
}

void NoteUnreadableFolder(WalkContext &ctx, std::string_view folder, int error)
{
    std::string path(folder);
    if (!ctx.unreadableFolders.insert(path).second)
        return;
    ++ctx.foldersSkipped;
    ctx.host.folderSkipped(path, error);
}

void ReportStatFailure(WalkContext &ctx, const std::string &path, int error)
{
    ++ctx.filesSkipped;
    if (ctx.messageShown)
        return;
    ctx.messageShown = true;
    MsgRequest request;
    request.text = "Error " + std::to_string(error) + ": " + std::strerror(error) + "\r\n"
                   + "File: '" + path + "'" + "\r\n" + "Tessary will try to ignore this.";
    request.icon = MsgIcon::Critical;
    request.buttons = MsgButtons::OK;
    ctx.host.message(request);
}

} // namespace detail

namespace {

using detail::IdentityOf;
using detail::IsGoneFolder;
using detail::kFolderFlags;
using detail::Level;
using detail::WalkCriteria;

// One folder on the way from the entry's folder down to the folder being
// walked. Only the deepest few keep their descriptor open; the others are
// opened again when the walk comes back to them.
struct Frame
{
    Level level;
    std::size_t nextFolder = 0; // the next sub-folder to walk
    int fd = -1;                // -1 while closed to spare descriptors
    bool readable = true;       // false once it could not be opened again
    FileIdentity id;
    std::size_t pathLength = 0; // the length of its path (ending with "/") in the walker's path
};

// Folders open at once: the entry's folder and the deepest of the way down.
// A deeper tree closes the folders above and opens them again on the way
// back, so its depth is not bounded by the limit of open files.
constexpr std::size_t kOpenLevels = 16;

// The walk of one folder and one pattern, depth first: a folder's
// sub-folders, in listing order, before its own files. It keeps a stack of
// frames instead of recursing, so that no depth exhausts the stack.
class Walker
{
public:
    Walker(colFiles &files, const ProtectDirSet &protect, const WalkCriteria &criteria,
           WalkContext &ctx)
        : m_files(files)
        , m_protect(protect)
        , m_criteria(criteria)
        , m_ctx(ctx)
    {
    }
    ~Walker()
    {
        for (std::size_t i = 0; i < m_depth; ++i)
            closeFrame(m_frames[i]);
    }
    Walker(const Walker &) = delete;
    Walker &operator=(const Walker &) = delete;

    // Walks folder (ending with "/"); false when cancelled.
    bool walk(std::string_view folder)
    {
        m_path.assign(folder);
        // The entry's own folder may be a link: the user named it.
        const int fd = ::open(m_path.c_str(), kFolderFlags);
        if (fd < 0) {
            // A missing folder adds nothing and says nothing.
            if (!IsGoneFolder(errno))
                noteUnreadable(errno);
            return true;
        }
        enter(fd);
        while (m_depth > 0) {
            Frame &top = m_frames[m_depth - 1];
            if (top.readable && top.nextFolder < top.level.folders.size()) {
                const Level::Name sub = top.level.folders[top.nextFolder++];
                descend(top, sub);
                if (m_ctx.host.cancelRequested())
                    return false;
                continue;
            }
            m_path.resize(top.pathLength);
            const bool finished = !top.readable || addFiles(top.fd, top.level);
            leave();
            if (!finished)
                return false;
        }
        return true;
    }

private:
    void enter(int fd);
    void descend(Frame &parent, const Level::Name &sub);
    void leave();
    void reopenParent(Frame &parent, const Frame &child);
    int reopenFromAncestor(std::size_t index);
    int openRoomFor(const std::function<int()> &open, int keep = -1);
    bool closeShallowFrame(int keep);
    void closeFrame(Frame &frame);
    int listFolder(int fd, Level &level);
    void noteUnreadable(int error);
    void noteUnreadable(std::string_view folder, int error);
    bool addFiles(int fd, const Level &level);
    void considerFile(int fd, const char *name);

    colFiles &m_files;
    const ProtectDirSet &m_protect;
    const WalkCriteria &m_criteria;
    WalkContext &m_ctx;
    std::string m_path;         // the folder being walked, ending with "/"
    std::deque<Frame> m_frames; // kept beyond m_depth, so that their buffers are reused
    std::size_t m_depth = 0;    // frames in use: the way down from the entry's folder
    std::unordered_set<FileIdentity, FileIdentityHash> m_chain; // their folders
};

// Takes the folder of m_path, open as fd, onto the way down: lists it and
// keeps its descriptor while it is among the deepest folders.
void Walker::enter(int fd)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        noteUnreadable(error);
        return;
    }
    const FileIdentity id = IdentityOf(info);
    // A folder that contains itself (a bind mount) would never end.
    if (m_chain.count(id) != 0) {
        ::close(fd);
        return;
    }
    if (m_depth == m_frames.size())
        m_frames.emplace_back();
    Frame &frame = m_frames[m_depth];
    frame.level.clear();
    frame.nextFolder = 0;
    frame.fd = fd;
    frame.readable = true;
    frame.id = id;
    frame.pathLength = m_path.size();
    ++m_depth;
    m_chain.insert(id);
    m_ctx.host.progress().ProgressMsg = "Searching " + m_path + std::string(m_criteria.pattern);
    if (const int error = listFolder(fd, frame.level); error != 0)
        noteUnreadable(error); // what was listed before the failure is still walked
    if (m_depth > kOpenLevels)
        closeFrame(m_frames[m_depth - kOpenLevels]);
}

void Walker::descend(Frame &parent, const Level::Name &sub)
{
    m_path.resize(parent.pathLength);
    m_path.append(parent.level.name(sub));
    m_path.push_back('/');
    if (m_protect.contains(m_path))
        return;
    const int fd = openRoomFor(
        [&] { return ::openat(parent.fd, parent.level.cName(sub), kFolderFlags | O_NOFOLLOW); });
    if (fd < 0) {
        if (!IsGoneFolder(errno))
            noteUnreadable(errno);
        return;
    }
    enter(fd);
}

// Takes the deepest folder off the way down, after opening its parent again
// when the parent's descriptor was closed meanwhile.
void Walker::leave()
{
    Frame &child = m_frames[m_depth - 1];
    if (m_depth >= 2) {
        Frame &parent = m_frames[m_depth - 2];
        if (parent.fd < 0 && parent.readable)
            reopenParent(parent, child);
    }
    m_chain.erase(child.id);
    closeFrame(child);
    --m_depth;
}

// The parent is opened through the child's "..", or else by its path from
// the nearest open folder above. Either way it must be the folder that was
// listed (same device and inode): a folder moved, or swapped for a link,
// while the walk was below it is not walked further.
void Walker::reopenParent(Frame &parent, const Frame &child)
{
    const std::size_t index = m_depth - 2;
    int fd = -1;
    if (child.fd >= 0)
        fd = openRoomFor([&] { return ::openat(child.fd, "..", kFolderFlags); });
    struct stat info
    {
    };
    if (fd >= 0 && (::fstat(fd, &info) != 0 || IdentityOf(info) != parent.id)) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0)
        fd = reopenFromAncestor(index);
    int error = errno;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || IdentityOf(info) != parent.id)) {
        error = ESTALE;
        ::close(fd);
        fd = -1;
    }
    parent.fd = fd;
    if (fd >= 0)
        return;
    parent.readable = false;
    noteUnreadable(std::string_view(m_path).substr(0, parent.pathLength), error);
}

// Opens the folder of frame index by its path relative to the deepest open
// folder above it, without following a link at its last name.
int Walker::reopenFromAncestor(std::size_t index)
{
    std::size_t above = index;
    while (above > 0 && m_frames[above - 1].fd < 0)
        --above;
    if (above == 0) {
        errno = EBADF;
        return -1;
    }
    const Frame &ancestor = m_frames[above - 1];
    const Frame &target = m_frames[index];
    std::string_view relative = std::string_view(m_path).substr(
        ancestor.pathLength, target.pathLength - ancestor.pathLength - 1);
    // A relative path longer than one system path is opened piece by piece.
    int fd = ancestor.fd;
    while (true) {
        std::size_t cut = relative.size();
        if (cut >= PATH_MAX) {
            cut = relative.rfind('/', PATH_MAX - 1);
            if (cut == std::string_view::npos)
                cut = relative.find('/');
        }
        const bool last = cut >= relative.size();
        const std::string piece(relative.substr(0, cut));
        const int next = openRoomFor(
            [&] { return ::openat(fd, piece.c_str(), kFolderFlags | (last ? O_NOFOLLOW : 0)); },
            fd);
        const int error = errno;
        if (fd != ancestor.fd)
            ::close(fd);
        errno = error;
        if (next < 0 || last)
            return next;
        fd = next;
        relative.remove_prefix(cut + 1);
    }
}

// Runs open; when the limit of open files stops it, closes the shallowest
// folder that may be opened again (never keep, which open uses) and tries
// once more.
int Walker::openRoomFor(const std::function<int()> &open, int keep)
{
    int fd = open();
    while (fd < 0 && (errno == EMFILE || errno == ENFILE) && closeShallowFrame(keep))
        fd = open();
    return fd;
}

// The entry's folder and the deepest one stay open.
bool Walker::closeShallowFrame(int keep)
{
    for (std::size_t i = 1; i + 1 < m_depth; ++i) {
        if (m_frames[i].fd >= 0 && m_frames[i].fd != keep) {
            closeFrame(m_frames[i]);
            return true;
        }
    }
    return false;
}

void Walker::closeFrame(Frame &frame)
{
    if (frame.fd >= 0)
        ::close(frame.fd);
    frame.fd = -1;
}

// Lists the folder open as fd into level; returns 0, or the error that
// stopped the listing.
int Walker::listFolder(int fd, Level &level)
{
    const int listFd = openRoomFor([fd] { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }, fd);
    if (listFd < 0)
        return errno;
    return detail::ListFolder(fd, listFd, m_criteria, level);
}

void Walker::noteUnreadable(int error)
{
    noteUnreadable(m_path, error);
}

void Walker::noteUnreadable(std::string_view folder, int error)
{
    detail::NoteUnreadableFolder(m_ctx, folder, error);
}

bool Walker::addFiles(int fd, const Level &level)
{
    for (const Level::Name &entry : level.entries) {
        const bool candidate = entry.type == DT_REG || entry.type == DT_UNKNOWN;
        if (candidate && !m_criteria.leavesOut(level.name(entry)))
            considerFile(fd, level.cName(entry));
        m_ctx.host.yieldToUi();
        if (m_ctx.host.cancelRequested())
            return false;
    }
    return true;
}

void Walker::considerFile(int fd, const char *name)
{
    struct stat info
    {
    };
    if (detail::StatAt(fd, name, &info) != 0) {
        const int error = errno;
        if (!detail::IsExpectedStatFailure(error))
            detail::ReportStatFailure(m_ctx, m_path + name, error);
        return;
    }
    if (!S_ISREG(info.st_mode) || !m_criteria.passes(info))
        return;
    const std::size_t folderLength = m_path.size();
    m_path.append(name);
    m_files.Add(m_path,
                FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                             static_cast<std::uint64_t>(info.st_ino)},
                static_cast<std::int64_t>(info.st_size), m_criteria.target);
    m_path.resize(folderLength);
}

} // namespace

std::int32_t colFiles::LoadFiles(const std::string &sFileSpec, std::int64_t minSz,
                                 std::int64_t maxSz, const ProtectDirSet &ProtectDir,
                                 bool bRecursive, const std::string &ModDate, bool bHidden,
                                 bool bSrchTarget, WalkContext &ctx)
{
    ctx.host.progress().ProgressMsg = "Searching " + sFileSpec;
    WalkCriteria criteria;
    if (!ModDate.empty()) {
        criteria.since = ParseStoredDate(ModDate);
        if (!criteria.since) {
            ctx.dateInvalid = true;
            return 0;
        }
    }
    criteria.pattern = FileNameOf(sFileSpec);
    criteria.minSz = minSz;
    criteria.maxSz = maxSz;
    criteria.recursive = bRecursive;
    criteria.hidden = bHidden;
    criteria.target = bSrchTarget;
    if (ctx.workers != nullptr) {
        if (!detail::WalkInParallel(*this, ProtectDir, criteria, ctx, FolderOf(sFileSpec)))
            return 0;
        return Count();
    }
    Walker walker(*this, ProtectDir, criteria, ctx);
    if (!walker.walk(FolderOf(sFileSpec)))
        return 0;
    return Count();
}

} // namespace tessary::engine
