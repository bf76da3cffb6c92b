// SPDX-License-Identifier: MIT
#include "engine/folders.h"

#include "engine/mount_info.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tessary::engine {

namespace {

// ---- mounts ----------------------------------------------------------------

using MountEntry = MountInfoEntry;

// The topmost mount on the folder (the last one listed), if any.
std::optional<MountEntry> MountAt(const std::string &folder)
{
    // Later matches overwrite earlier ones, which leaves the last. Whole strings are compared, so
    // the folder must be spelled as in the mount table; IsLocalFolder resolves links first for
    // that reason.
    std::optional<MountEntry> found;
    for (MountEntry &entry : ParseMountInfo(ReadMountInfo()))
        if (entry.mountPoint == folder)
            found = std::move(entry);
    return found;
}

bool IsNetworkOrFuse(const std::string &fsType)
{
    static constexpr std::array<std::string_view, 12> kNetwork
        = {"nfs", "nfs4", "cifs",      "smb3", "smbfs",    "ncpfs",
           "afs", "ceph", "glusterfs", "9p",   "virtiofs", "davfs"};
    // The prefix covers subtypes such as "fuse.sshfs" as well as "fuseblk"; the names in the table
    // must match in full.
    if (fsType.starts_with("fuse"))
        return true;
    for (const std::string_view type : kNetwork)
        if (fsType == type)
            return true;
    return false;
}

std::string SysBlockPath(unsigned major, unsigned minor)
{
    return "/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
}

// The sysfs folder of the mount's block device, or "" when it has none. A
// file system on an anonymous device (a subvolume) is found by its source.
std::string BlockDeviceFolder(const MountEntry &mount)
{
    std::string folder = SysBlockPath(mount.major, mount.minor);
    if (::access(folder.c_str(), F_OK) == 0)
        return folder;
    struct stat source
    {
    };
    if (mount.source.starts_with("/dev/") && ::stat(mount.source.c_str(), &source) == 0
        && S_ISBLK(source.st_mode)) {
        // st_rdev is the device that the node stands for; st_dev would be the file system that
        // holds the node.
        folder = SysBlockPath(::major(source.st_rdev), ::minor(source.st_rdev));
        if (::access(folder.c_str(), F_OK) == 0)
            return folder;
    }
    return {};
}

// A partition has no flag of its own; its disk, one folder up, has it.
bool IsRemovableBlockDevice(const std::string &folder)
{
    // The kernel follows the link in /sys/dev/block before it applies "..", so for a partition
    // this reaches its disk. A disk's own flag is found first and ends the loop. If neither file
    // can be read, the device counts as not removable.
    for (const char *flag : {"/removable", "/../removable"}) {
        std::ifstream file(folder + flag);
        char value = 0;
        if (file >> value)
            return value == '1';
    }
    return false;
}

std::string RealFolder(const std::string &folder)
{
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr)
        return {};
    return resolved;
}

} // namespace

bool PathExists(const std::string &folder)
{
    return FolderError(folder) == 0;
}

int FolderError(const std::string &folder)
{
    if (folder.empty())
        return ENOENT;
    DIR *listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return errno;
    // readdir returns null both at the end and on failure, and leaves errno alone at the end, so
    // it must be cleared first to tell the two apart.
    errno = 0;
    const bool listed = ::readdir(listing) != nullptr || errno == 0;
    // Saved now because closedir may change errno.
    const int error = errno;
    ::closedir(listing);
    return listed ? 0 : error;
}

bool IsLocalFolder(const std::string &folder)
{
    const std::string real = RealFolder(folder);
    if (real == "/")
        return true;
    if (real.empty())
        return false;
    const std::optional<MountEntry> mount = MountAt(real);
    // A root other than "/" means that only a sub-folder of the file system is mounted here.
    if (!mount || mount->root != "/" || IsNetworkOrFuse(mount->fsType))
        return false;
    const std::string device = BlockDeviceFolder(*mount);
    // A file system in memory, such as tmpfs, has no block device and is turned away by the empty
    // path.
    return !device.empty() && !IsRemovableBlockDevice(device);
}

std::string HomeFolder()
{
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    // The entry lies in storage owned by the C library; the returned string is a copy of its
    // folder.
    const passwd *entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

} // namespace tessary::engine
