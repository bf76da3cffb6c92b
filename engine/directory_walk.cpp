#include "engine/directory_walk_p.h"
#include "engine/file_table.h"
#include "engine/lib.h"
#include "engine/path_entry.h"
#include "engine/wildcard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::engine {
namespace {

int RealStatAt(int dirFd, const char *name, struct stat *info)
{
    return ::fstatat(dirFd, name, info, AT_SYMLINK_NOFOLLOW);
}

detail::StatAtFunction g_statAt = &RealStatAt;

bool IsExpectedStatFailure(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == EINVAL;
}

unsigned char TypeFromMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return DT_DIR;
    if (S_ISREG(mode))
        return DT_REG;
    return DT_LNK; // anything else is never walked nor taken
}

// Closes a listing when its level of the walk ends, also on cancel.
class DirCloser
{
public:
    explicit DirCloser(DIR *dir)
        : m_dir(dir)
    {
    }
    ~DirCloser() { ::closedir(m_dir); }
    DirCloser(const DirCloser &) = delete;
    DirCloser &operator=(const DirCloser &) = delete;

private:
    DIR *m_dir;
};

// The names of one folder, read once: the sub-folders to descend into and
// the entries that match the pattern, both in listing order. The name bytes
// share one buffer that is reused for every folder met at this depth.
struct Level
{
    struct Name
    {
        std::uint32_t offset;
        std::uint16_t length;
        unsigned char type;
    };
    std::string bytes;
    std::vector<Name> folders;
    std::vector<Name> entries;

    void clear()
    {
        bytes.clear();
        folders.clear();
        entries.clear();
    }
    [[nodiscard]] std::string_view name(const Name &n) const
    {
        return std::string_view(bytes).substr(n.offset, n.length);
    }
    // A pointer to the NUL-terminated name for the system calls.
    [[nodiscard]] const char *cName(const Name &n) const { return bytes.c_str() + n.offset; }
};

struct WalkCriteria
{
    std::string_view pattern;
    std::int64_t minSz = -1;
    std::int64_t maxSz = -1;
    std::optional<std::time_t> since;
    bool recursive = false;
    bool hidden = false;
    bool target = false;
};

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

    // Walks folder (ending with "/"); false when cancelled.
    bool walk(std::string_view folder)
    {
        m_path.assign(folder);
        // The entry's own folder may be a link: the user named it.
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd < 0 || walkOpened(fd, 0);
    }

private:
    bool walkOpened(int fd, std::size_t depth);
    void listFolder(DIR *dir, Level &level) const;
    bool walkSubFolders(int fd, const Level &level, std::size_t depth);
    bool addFiles(int fd, const Level &level);
    void considerFile(int fd, const char *name);
    void reportFailure(int error, const char *name);
    [[nodiscard]] bool passes(const struct stat &info) const;
    [[nodiscard]] bool isHidden(std::string_view name) const
    {
        return !m_criteria.hidden && name.front() == '.';
    }

    colFiles &m_files;
    const ProtectDirSet &m_protect;
    const WalkCriteria &m_criteria;
    WalkContext &m_ctx;
    std::string m_path; // the folder being walked, ending with "/"
    std::deque<Level> m_levels;
    std::vector<FileIdentity> m_openFolders; // the chain from the entry's folder down
};

bool Walker::walkOpened(int fd, std::size_t depth)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return true;
    }
    const FileIdentity id{static_cast<std::uint64_t>(info.st_dev),
                          static_cast<std::uint64_t>(info.st_ino)};
    // A folder that contains itself (a bind mount) would never end.
    if (std::find(m_openFolders.begin(), m_openFolders.end(), id) != m_openFolders.end()) {
        ::close(fd);
        return true;
    }
    DIR *dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return true;
    }
    const DirCloser closer(dir);
    m_ctx.host.progress().ProgressMsg = "Searching " + m_path + std::string(m_criteria.pattern);
    if (m_levels.size() <= depth)
        m_levels.emplace_back();
    Level &level = m_levels[depth];
    level.clear();
    listFolder(dir, level);
    m_openFolders.push_back(id);
    const bool finished = walkSubFolders(fd, level, depth) && addFiles(fd, level);
    m_openFolders.pop_back();
    return finished;
}

void Walker::listFolder(DIR *dir, Level &level) const
{
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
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
        const bool descend = m_criteria.recursive && type == DT_DIR && !isHidden(name);
        const bool listed = MatchesPattern(name, m_criteria.pattern);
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
}

bool Walker::walkSubFolders(int fd, const Level &level, std::size_t depth)
{
    const std::size_t folderLength = m_path.size();
    for (const Level::Name &sub : level.folders) {
        m_path.append(level.name(sub));
        m_path.push_back('/');
        bool finished = true;
        if (!m_protect.contains(m_path)) {
            const int subFd
                = ::openat(fd, level.cName(sub), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (subFd >= 0)
                finished = walkOpened(subFd, depth + 1);
        }
        m_path.resize(folderLength);
        if (!finished || m_ctx.host.cancelRequested())
            return false;
    }
    return true;
}

bool Walker::addFiles(int fd, const Level &level)
{
    for (const Level::Name &entry : level.entries) {
        const bool candidate = entry.type == DT_REG || entry.type == DT_UNKNOWN;
        if (candidate && !isHidden(level.name(entry)))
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
    if (g_statAt(fd, name, &info) != 0) {
        const int error = errno;
        // A file gone since the listing is skipped without a word.
        if (!IsExpectedStatFailure(error))
            reportFailure(error, name);
        return;
    }
    if (!S_ISREG(info.st_mode) || !passes(info))
        return;
    const std::size_t folderLength = m_path.size();
    m_path.append(name);
    m_files.Add(m_path,
                FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                             static_cast<std::uint64_t>(info.st_ino)},
                static_cast<std::int64_t>(info.st_size), m_criteria.target);
    m_path.resize(folderLength);
}

bool Walker::passes(const struct stat &info) const
{
    const std::int64_t kb = RoundedKb(static_cast<std::int64_t>(info.st_size));
    if (kb <= m_criteria.minSz || (m_criteria.maxSz != -1 && kb >= m_criteria.maxSz))
        return false;
    return !m_criteria.since || info.st_mtim.tv_sec >= *m_criteria.since;
}

// Only the first unexpected failure of a search is shown; the others are
// counted, so that a broken disk does not bury the user under boxes.
void Walker::reportFailure(int error, const char *name)
{
    ++m_ctx.filesSkipped;
    if (m_ctx.messageShown)
        return;
    m_ctx.messageShown = true;
    MsgRequest request;
    request.text = "Error " + std::to_string(error) + ": " + std::strerror(error) + "\r\n"
                   + "File: '" + m_path + name + "'" + "\r\n" + "Tessary will try to ignore this.";
    request.icon = MsgIcon::Critical;
    request.buttons = MsgButtons::OK;
    m_ctx.host.message(request);
}

} // namespace

namespace detail {

void SetWalkStatReader(StatAtFunction reader)
{
    g_statAt = reader ? reader : &RealStatAt;
}

} // namespace detail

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
    Walker walker(*this, ProtectDir, criteria, ctx);
    if (!walker.walk(FolderOf(sFileSpec)))
        return 0;
    return Count();
}

} // namespace tessary::engine
