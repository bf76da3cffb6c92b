// SPDX-License-Identifier: MIT
#include "fileops/folder_access.h"

#include "fileops/fileops_seams_p.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tessary::fileops {

namespace {

int retryOpenAt(int dirFd, const char *path, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::openat(dirFd, path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool isPlainPart(const std::string &part)
{
    return !part.empty() && part != "." && part != "..";
}

bool renameFlagUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

thread_local HeldRoots *t_heldRoots = nullptr;

// Roots a request keeps open at most: the searched folders it works below.
constexpr std::size_t kMaxHeldRoots = 64;

int systemRenameNoReplace(int fromFd, const char *from, int toFd, const char *to)
{
    return ::renameat2(fromFd, from, toFd, to, RENAME_NOREPLACE);
}

int systemLink(int fromFd, const char *from, int toFd, const char *to)
{
    return ::linkat(fromFd, from, toFd, to, 0);
}

int systemUnlink(int fd, const char *name)
{
    return ::unlinkat(fd, name, 0);
}

int openNoSymlinks(int dirFd, const std::string &relative)
{
    open_how how{};
    how.flags = static_cast<std::uint64_t>(engine::kFolderBelowToList);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
    long fd = -1;
    do {
        fd = ::syscall(SYS_openat2, dirFd, relative.c_str(), &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    return static_cast<int>(fd);
}

bool openat2Unusable(int err)
{
    return err == ENOSYS || err == EPERM || err == E2BIG;
}

// How openEachPart treats a part: an empty one (from "//") is skipped or
// refused, and a missing one is made as a folder or fails.
struct PartRules
{
    bool skipEmpty = false;
    bool makeMissing = false;
    std::vector<std::string> *made = nullptr; // gets the folders made, relative, parents first
};

// Opens relative below dirFd part by part, none of them followed when it is
// a link (O_NOFOLLOW protects only the last part of one lookup). "." and ".."
// are refused with EINVAL.
UniqueFd openEachPart(int dirFd, const std::string &relative, PartRules rules)
{
    UniqueFd current(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    std::size_t pos = 0;
    while (current.valid() && pos < relative.size()) {
        std::size_t end = relative.find('/', pos);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() && rules.skipEmpty)
            continue;
        if (!isPlainPart(part)) {
            errno = EINVAL;
            return {};
        }
        int fd = retryOpenAt(current.get(), part.c_str(), engine::kFolderBelowToList);
        if (fd < 0 && errno == ENOENT && rules.makeMissing) {
            if (::mkdirat(current.get(), part.c_str(), 0777) == 0) {
                if (rules.made != nullptr)
                    rules.made->push_back(relative.substr(0, end));
            } else if (errno != EEXIST) {
                return {};
            }
            fd = retryOpenAt(current.get(), part.c_str(), engine::kFolderBelowToList);
        }
        current = UniqueFd(fd);
    }
    return current;
}

bool hasDotParts(const std::string &relative)
{
    std::size_t pos = 0;
    while (pos <= relative.size()) {
        std::size_t end = relative.find('/', pos);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(pos, end - pos);
        if (part == "." || part == "..")
            return true;
        pos = end + 1;
    }
    return false;
}

} // namespace

engine::TestSeam<bool()> partByPartOnly;
engine::TestSeam<const RenameAtCalls *()> renameAtCalls;

UniqueFd OpenFolderBelow(const std::string &root, const std::string &path)
{
    if (root.empty() || root.back() != '/' || path.compare(0, root.size(), root) != 0) {
        if (path + "/" == root)
            return OpenFolder(path);
        errno = EXDEV;
        return {};
    }
    std::string relative = path.substr(root.size());
    while (!relative.empty() && relative.back() == '/')
        relative.pop_back();
    UniqueFd opened;
    const int rootFd = t_heldRoots != nullptr ? t_heldRoots->fdOf(root, opened)
                                              : (opened = OpenFolder(root)).get();
    if (rootFd < 0 || relative.empty())
        return rootFd >= 0 ? UniqueFd(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0)) : UniqueFd();
    if (hasDotParts(relative)) {
        errno = EINVAL;
        return {};
    }
    if (!partByPartOnly() && relative.size() < PATH_MAX) {
        const int fd = openNoSymlinks(rootFd, relative);
        if (fd >= 0 || !openat2Unusable(errno))
            return UniqueFd(fd);
    }
    return openEachPart(rootFd, relative, {.skipEmpty = true});
}

HeldRoots::HeldRoots()
    : m_outer(t_heldRoots)
{
    t_heldRoots = this;
}

HeldRoots::~HeldRoots()
{
    t_heldRoots = m_outer;
}

int HeldRoots::fdOf(const std::string &root, UniqueFd &opened)
{
    for (const auto &[path, fd] : m_roots)
        if (path == root)
            return fd.get();
    opened = OpenFolder(root);
    if (!opened.valid() || m_roots.size() >= kMaxHeldRoots)
        return opened.get();
    m_roots.emplace_back(root, std::move(opened));
    return m_roots.back().second.get();
}

UniqueFd OpenParentBelow(const std::string &root, const std::string &path, std::string &name)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    if (slash == std::string::npos || name.empty() || name == "." || name == "..") {
        errno = EINVAL;
        return {};
    }
    return OpenFolderBelow(root, trimmed.substr(0, slash + 1));
}

UniqueFd OpenFolder(const std::string &path)
{
    if (path.empty()) {
        errno = ENOENT;
        return {};
    }
    return UniqueFd(engine::OpenLongPath(path, engine::kFolderToList));
}

UniqueFd OpenParent(const std::string &path, std::string &name)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        errno = EINVAL;
        return {};
    }
    if (slash == std::string::npos)
        return OpenFolder(".");
    return OpenFolder(slash == 0 ? std::string("/") : trimmed.substr(0, slash));
}

int StatNoFollow(const std::string &path, struct stat &st)
{
    if (path.size() < PATH_MAX)
        return ::lstat(path.c_str(), &st) == 0 ? 0 : errno;
    std::string name;
    const UniqueFd parent = OpenParent(path, name);
    if (!parent.valid())
        return errno;
    return ::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

UniqueFd OpenOrMakeBelow(int rootFd, const std::string &relative, std::vector<std::string> *made)
{
    return openEachPart(rootFd, relative, {.makeMissing = true, .made = made});
}

int FolderEmptiness(int parentFd, const std::string &name)
{
    const int fd = retryOpenAt(parentFd, name.c_str(), engine::kFolderBelowToList);
    if (fd < 0)
        return errno;
    DIR *folder = ::fdopendir(fd);
    if (folder == nullptr) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    int result = 0;
    errno = 0;
    while (const dirent *entry = ::readdir(folder)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") {
            result = ENOTEMPTY;
            break;
        }
    }
    if (result == 0 && errno != 0)
        result = errno;
    ::closedir(folder);
    return result;
}

const RenameAtCalls &SystemRenameAtCalls()
{
    static const RenameAtCalls calls{systemRenameNoReplace, systemLink, systemUnlink};
    return calls;
}

bool StatAnsweredNow(int fd, struct stat &st, const char *name)
{
    struct statx now
    {
    };
    const int flags = (*name == '\0' ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW) | AT_STATX_FORCE_SYNC;
    if (::statx(fd, name, flags, STATX_BASIC_STATS, &now) != 0)
        return errno == ENOSYS && ::fstatat(fd, name, &st, flags & ~AT_STATX_FORCE_SYNC) == 0;
    st = {};
    st.st_dev = makedev(now.stx_dev_major, now.stx_dev_minor);
    st.st_ino = now.stx_ino;
    st.st_mode = now.stx_mode;
    st.st_nlink = now.stx_nlink;
    st.st_uid = now.stx_uid;
    st.st_gid = now.stx_gid;
    st.st_rdev = makedev(now.stx_rdev_major, now.stx_rdev_minor);
    st.st_size = static_cast<off_t>(now.stx_size);
    st.st_blksize = static_cast<blksize_t>(now.stx_blksize);
    st.st_blocks = static_cast<blkcnt_t>(now.stx_blocks);
    st.st_atim = {static_cast<time_t>(now.stx_atime.tv_sec), now.stx_atime.tv_nsec};
    st.st_mtim = {static_cast<time_t>(now.stx_mtime.tv_sec), now.stx_mtime.tv_nsec};
    st.st_ctim = {static_cast<time_t>(now.stx_ctime.tv_sec), now.stx_ctime.tv_nsec};
    return true;
}

namespace {

// Two names whose states agree in every field but the inode number, link
// count above one included: one file that the file system numbers per name.
// A file saved under the old name meanwhile has its own change time and a
// single link.
bool OneFileUnderTwoNumbers(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_nlink > 1 && a.st_nlink == b.st_nlink
           && a.st_size == b.st_size && a.st_mode == b.st_mode
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
           && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

int RenameNoReplaceAt(int fromFd, const std::string &from, int toFd, const std::string &to)
{
    const RenameAtCalls *inPlace = renameAtCalls();
    const RenameAtCalls &calls = inPlace != nullptr ? *inPlace : SystemRenameAtCalls();
    if (calls.renameNoReplace(fromFd, from.c_str(), toFd, to.c_str()) == 0)
        return 0;
    const int err = errno;
    if (!renameFlagUnsupported(err))
        return err;
    // link fails with EEXIST when the new name is taken, so nothing is replaced.
    if (calls.link(fromFd, from.c_str(), toFd, to.c_str()) != 0)
        return errno;
    // The old name goes only while it still holds the file just linked. A
    // file saved under it meanwhile is another one and stays: the file is
    // then under the new name alone, as after a rename.
    struct stat linked
    {
    };
    struct stat old
    {
    };
    if (!StatAnsweredNow(toFd, linked, to.c_str()))
        return errno;
    if (!StatAnsweredNow(fromFd, old, from.c_str()))
        return errno == ENOENT ? 0 : errno;
    if (!SameInode(linked, old)) {
        if (!OneFileUnderTwoNumbers(linked, old))
            return 0;
        // A file system that makes up an inode number per name (a FUSE pool)
        // cannot tell whether the old name still holds the file: take the new
        // name back and leave the file as it was.
        (void)calls.unlink(toFd, to.c_str());
        return ENOTSUP;
    }
    if (calls.unlink(fromFd, from.c_str()) != 0) {
        const int unlinkError = errno;
        // Both names hold the file; dropping the new one leaves it as it was.
        (void)calls.unlink(toFd, to.c_str());
        return unlinkError;
    }
    return 0;
}

} // namespace tessary::fileops
