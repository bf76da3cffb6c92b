// SPDX-License-Identifier: MIT
#include "fileops/mount_table.h"

#include "engine/mount_info.h"
#include "fileops/folder_access.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace tessary::fileops {

namespace {

// Answers which mount a descriptor or a name in a folder lies on, and whether a mount's source
// text covers a given local path. The mount id that statx reports is matched against the mount
// table; without one, MountOf falls back to the longest mount point that prefixes the folder's
// path. The table is read anew for each lookup that needs it, so nothing is kept between calls.
std::vector<MountPoint> parseMounts(std::string_view mountInfo)
{
    std::vector<MountPoint> mounts;
    for (const engine::MountInfoEntry &entry : engine::ParseMountInfo(mountInfo))
        mounts.push_back({entry.id, entry.mountPoint});
    return mounts;
}

bool isBelow(const std::string &path, const std::string &point)
{
    if (point == "/")
        return !path.empty() && path.front() == '/';
    // The character after the prefix must be a slash, so "/mnt/ab" is not below "/mnt/a", while
    // "/mnt/a" itself counts.
    return path.compare(0, point.size(), point) == 0
           && (path.size() == point.size() || path[point.size()] == '/');
}

// path lies in folder (an absolute path, "/" at its end or not) or below it.
bool isInside(const std::string &path, std::string_view folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    if (folder.empty() || folder.front() != '/')
        return false;
    const std::string point(folder);
    // The folder itself does not count: for "/data/", "/data/x" is inside but "/data" is not.
    return path != point && isBelow(path, point);
}

} // namespace

std::optional<MountPoint> FindMount(std::string_view mountInfo, std::uint64_t id)
{
    for (const MountPoint &mount : parseMounts(mountInfo))
        if (mount.id == id)
            return mount;
    return std::nullopt;
}

std::optional<MountPoint> FindMountOfPath(std::string_view mountInfo, const std::string &path)
{
    std::optional<MountPoint> best;
    // On equal length the later entry wins, since a mount stacked on the same point hides the
    // earlier one.
    for (const MountPoint &mount : parseMounts(mountInfo))
        if (isBelow(path, mount.path) && (!best || mount.path.size() >= best->path.size()))
            best = mount;
    return best;
}

std::optional<MountPoint> MountOf(int dirFd, const std::string &name)
{
    struct statx info
    {
    };
    // An empty name asks about dirFd itself; a symbolic link is judged where it lies, not by its
    // target.
    const int flags = AT_SYMLINK_NOFOLLOW | (name.empty() ? AT_EMPTY_PATH : 0);
    if (::statx(dirFd, name.c_str(), flags, STATX_MNT_ID, &info) != 0)
        return std::nullopt;
    const std::string mountInfo = engine::ReadMountInfo();
    if ((info.stx_mask & STATX_MNT_ID) != 0)
        return FindMount(mountInfo, info.stx_mnt_id);
    // Kernels before 5.8 give no mount id: go by the folder's path.
    std::string folderPath = PathOfFd(dirFd);
    if (folderPath.empty())
        return std::nullopt;
    // A folder may itself be a mount point, so its own path is looked up; anything else goes by
    // its parent's.
    if (!name.empty() && S_ISDIR(info.stx_mode))
        folderPath += (folderPath == "/" ? "" : "/") + name;
    return FindMountOfPath(mountInfo, folderPath);
}

std::optional<std::uint64_t> MountIdOf(int dirFd, const std::string &name)
{
    struct statx info
    {
    };
    const int flags = AT_SYMLINK_NOFOLLOW | (name.empty() ? AT_EMPTY_PATH : 0);
    if (::statx(dirFd, name.c_str(), flags, STATX_MNT_ID, &info) != 0)
        return std::nullopt;
    if ((info.stx_mask & STATX_MNT_ID) != 0)
        return info.stx_mnt_id;
    // Only without an id from statx is the mount table needed here.
    const std::optional<MountPoint> mount = MountOf(dirFd, name);
    if (!mount)
        return std::nullopt;
    return mount->id;
}

// Empty when statx gives no mount id, as there is no lookup by path here, or when no entry has
// that id.
std::string MountSourceOf(int fd)
{
    struct statx info
    {
    };
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &info) != 0
        || (info.stx_mask & STATX_MNT_ID) == 0)
        return {};
    for (const engine::MountInfoEntry &entry : engine::ParseMountInfo(engine::ReadMountInfo()))
        if (entry.id == info.stx_mnt_id)
            return entry.source;
    return {};
}

bool SourceShows(std::string_view source, const std::string &path)
{
    // Another machine's folder ("host:/folder") is not a local one.
    if (source.empty() || source.front() != '/')
        return false;
    // A folder whose name holds ":" or "=" is one folder, not branches.
    if (isInside(path, source))
        return true;
    // Tries each branch without its "=" suffix: with "/a=RW:/b=RO", "/b/x" fails on "/a" and
    // matches "/b".
    while (!source.empty()) {
        const std::size_t colon = source.find(':');
        std::string_view branch = source.substr(0, colon);
        branch = branch.substr(0, branch.find('='));
        if (isInside(path, branch))
            return true;
        source = colon == std::string_view::npos ? std::string_view() : source.substr(colon + 1);
    }
    return false;
}

} // namespace tessary::fileops
