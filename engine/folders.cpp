#include "engine/folders.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tessary::engine {

namespace {

// ---- mounts ----------------------------------------------------------------

struct MountEntry
{
    unsigned major = 0;
    unsigned minor = 0;
    std::string root; // the folder of the file system that is mounted
    std::string mountPoint;
    std::string fsType;
    std::string source;
};

constexpr bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// Mount info writes blanks, tabs, newlines and backslashes as "\ooo".
std::string DecodeMountField(std::string_view field)
{
    std::string decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1])
            && IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
            decoded.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8
                                                + (field[i + 3] - '0')));
            i += 3;
        } else {
            decoded.push_back(field[i]);
        }
    }
    return decoded;
}

std::optional<MountEntry> ParseMountInfoLine(const std::string &line)
{
    std::istringstream in(line);
    std::string id, parent, device, root, point, options, field;
    if (!(in >> id >> parent >> device >> root >> point >> options))
        return std::nullopt;
    while (in >> field && field != "-") {
    }
    MountEntry entry;
    if (field != "-" || !(in >> entry.fsType))
        return std::nullopt;
    in >> entry.source;
    if (std::sscanf(device.c_str(), "%u:%u", &entry.major, &entry.minor) != 2)
        return std::nullopt;
    entry.root = DecodeMountField(root);
    entry.mountPoint = DecodeMountField(point);
    return entry;
}

// The topmost mount on the folder (the last one listed), if any.
std::optional<MountEntry> MountAt(const std::string &folder)
{
    std::ifstream file("/proc/self/mountinfo");
    std::optional<MountEntry> found;
    for (std::string line; std::getline(file, line);) {
        auto entry = ParseMountInfoLine(line);
        if (entry && entry->mountPoint == folder)
            found = std::move(entry);
    }
    return found;
}

bool IsNetworkOrFuse(const std::string &fsType)
{
    static constexpr std::array<std::string_view, 12> kNetwork
        = {"nfs", "nfs4", "cifs",      "smb3", "smbfs",    "ncpfs",
           "afs", "ceph", "glusterfs", "9p",   "virtiofs", "davfs"};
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
        folder = SysBlockPath(::major(source.st_rdev), ::minor(source.st_rdev));
        if (::access(folder.c_str(), F_OK) == 0)
            return folder;
    }
    return {};
}

// A partition has no flag of its own; its disk, one folder up, has it.
bool IsRemovableBlockDevice(const std::string &folder)
{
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
    errno = 0;
    const bool listed = ::readdir(listing) != nullptr || errno == 0;
    const int error = errno;
    ::closedir(listing);
    return listed ? 0 : error;
}

bool IsFixedDrive(const std::string &folder)
{
    const std::string real = RealFolder(folder);
    if (real == "/")
        return true;
    if (real.empty())
        return false;
    const std::optional<MountEntry> mount = MountAt(real);
    if (!mount || mount->root != "/" || IsNetworkOrFuse(mount->fsType))
        return false;
    const std::string device = BlockDeviceFolder(*mount);
    return !device.empty() && !IsRemovableBlockDevice(device);
}

} // namespace tessary::engine
