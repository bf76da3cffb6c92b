// SPDX-License-Identifier: MIT
#include "fileops/folder_access.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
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

std::atomic<bool> g_useOpenat2{true};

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

// The calls tests put in place; nullptr for the system's.
std::atomic<const RenameAtCalls *> g_renameCalls{nullptr};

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

void UseOpenat2(bool use)
{
    g_useOpenat2 = use;
}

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
    const UniqueFd rootFd = OpenFolder(root);
    if (!rootFd.valid() || relative.empty())
        return rootFd.valid() ? UniqueFd(::fcntl(rootFd.get(), F_DUPFD_CLOEXEC, 0)) : UniqueFd();
    if (hasDotParts(relative)) {
        errno = EINVAL;
        return {};
    }
    if (g_useOpenat2 && relative.size() < PATH_MAX) {
        const int fd = openNoSymlinks(rootFd.get(), relative);
        if (fd >= 0 || !openat2Unusable(errno))
            return UniqueFd(fd);
    }
    return openEachPart(rootFd.get(), relative, {.skipEmpty = true});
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

void UseRenameAtCalls(const RenameAtCalls &calls)
{
    g_renameCalls = &calls;
}

int RenameNoReplaceAt(int fromFd, const std::string &from, int toFd, const std::string &to)
{
    const RenameAtCalls *inPlace = g_renameCalls.load();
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
    if (::fstatat(toFd, to.c_str(), &linked, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (::fstatat(fromFd, from.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!SameInode(linked, old))
        return 0;
    if (calls.unlink(fromFd, from.c_str()) != 0) {
        const int unlinkError = errno;
        // Both names hold the file; dropping the new one leaves it as it was.
        (void)calls.unlink(toFd, to.c_str());
        return unlinkError;
    }
    return 0;
}

} // namespace tessary::fileops
