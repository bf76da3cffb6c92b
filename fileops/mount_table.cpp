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
    return path.compare(0, point.size(), point) == 0
           && (path.size() == point.size() || path[point.size()] == '/');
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
    const std::optional<MountPoint> mount = MountOf(dirFd, name);
    if (!mount)
        return std::nullopt;
    return mount->id;
}

} // namespace tessary::fileops
