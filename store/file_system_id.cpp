// SPDX-License-Identifier: MIT
#include "store/file_system_id.h"

#include <algorithm>
#include <array>
#include <blkid/blkid.h>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/btrfs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace tessary::store {

namespace {

// Builds a key that names the file system a file is on, and tells whether a folder lies on a local
// one. FileSystemKey takes the type from statfs first: btrfs goes to its own ioctls, while ext,
// XFS and F2FS try three UUID sources in turn, the kernel, the links in /dev/disk/by-uuid and a
// libblkid probe. A source without an answer returns nullopt, which sends control to the next one,
// and after the last the key itself is nullopt. The helpers that open the folder compare its
// device with the caller's dev before asking anything. No state is kept between calls.
constexpr unsigned long kExtMagic = 0xEF53;
constexpr unsigned long kXfsMagic = 0x58465342;
constexpr unsigned long kBtrfsMagic = 0x9123683E;
constexpr unsigned long kF2fsMagic = 0xF2F52010;
// The first inode of a btrfs subvolume, its root folder.
constexpr __u64 kFirstFreeObjectId = 256;

// IsLocalFolder answers true for a type that is not listed here, so another network file system
// counts as local until its magic is added. The size of the array is written out and has to grow
// with the list.
constexpr std::array<unsigned long, 10> kRemoteMagics = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x65735546, // FUSE
    0x00C36400, // Ceph
    0x01021997, // 9P
    0x73757245, // Coda
    0x5346414F, // AFS
    0x47504653, // GPFS
};

// "/home/ann/a.jpg" gives "/home/ann", "/a.jpg" gives "/", and a bare "a.jpg" gives ".", so the
// result can be opened as a folder in each case.
std::string FolderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string Hex(const unsigned char *bytes, std::size_t length)
{
    std::string text;
    char pair[3];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

// The UUID of a btrfs file system and the subvolume the folder is in.
// The folder must be on the file's own device: a file mounted over a name
// in it belongs to another file system.
std::optional<std::string> BtrfsKey(const std::string &folder, dev_t dev)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || st.st_dev != dev) {
        ::close(fd);
        return std::nullopt;
    }
    btrfs_ioctl_fs_info_args info{};
    btrfs_ioctl_ino_lookup_args lookup{};
    // Tree 0 asks for the subvolume that holds the open folder, and the kernel writes its id back
    // into treeid. Together with the first free object id this is the form of the lookup that
    // needs no special rights.
    lookup.treeid = 0;
    lookup.objectid = kFirstFreeObjectId;
    const bool known = ::ioctl(fd, BTRFS_IOC_FS_INFO, &info) == 0
                       && ::ioctl(fd, BTRFS_IOC_INO_LOOKUP, &lookup) == 0;
    ::close(fd);
    if (!known)
        return std::nullopt;
    return "btrfs:" + Hex(info.fsid, sizeof info.fsid) + ":" + std::to_string(lookup.treeid);
}

// The UUID the file system itself tells (Linux 6.5 on); no rights to read
// its device are needed.
struct FsUuid
{
    __u8 length;
    __u8 uuid[16];
};
// The request number carries the size of FsUuid, 17 bytes, so a change to the struct's size would
// make a request the kernel does not know.
constexpr unsigned long kGetFsUuid = _IOR(0x15, 0, FsUuid);

std::optional<std::string> UuidFromFileSystem(const std::string &folder, dev_t dev)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st
    {
    };
    FsUuid answer{};
    const bool told = ::fstat(fd, &st) == 0 && st.st_dev == dev
                      && ::ioctl(fd, kGetFsUuid, &answer) == 0 && answer.length > 0
                      && answer.length <= sizeof answer.uuid;
    ::close(fd);
    // An image made without a UUID tells zeros, which name nothing.
    const bool nil = std::all_of(answer.uuid, answer.uuid + answer.length,
                                 [](__u8 byte) { return byte == 0; });
    if (!told || nil)
        return std::nullopt;
    return Hex(answer.uuid, answer.length);
}

// The name in /dev/disk/by-uuid of the block device dev.
std::optional<std::string> UuidFromLinks(dev_t dev)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir("/dev/disk/by-uuid"), ::closedir);
    if (!folder)
        return std::nullopt;
    while (const dirent *entry = ::readdir(folder.get())) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat st
        {
        };
        // The entries are links, and flag 0 makes fstatat follow them to the device node. There
        // st_rdev is the number of the device itself, while st_dev would name the file system that
        // holds /dev.
        if (::fstatat(::dirfd(folder.get()), entry->d_name, &st, 0) == 0 && S_ISBLK(st.st_mode)
            && st.st_rdev == dev)
            return std::string(entry->d_name);
    }
    return std::nullopt;
}

// The UUID that libblkid reads from the device's superblock.
std::optional<std::string> UuidFromProbe(dev_t dev)
{
    const std::unique_ptr<char, void (*)(void *)> name(blkid_devno_to_devname(dev), std::free);
    if (!name)
        return std::nullopt;
    blkid_probe probe = blkid_new_probe_from_filename(name.get());
    if (probe == nullptr)
        return std::nullopt;
    std::optional<std::string> uuid;
    blkid_probe_enable_superblocks(probe, 1);
    blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_UUID);
    const char *value = nullptr;
    // The safe probe returns 0 for one clear result; nothing found, an error or conflicting
    // signatures give other values and leave uuid empty.
    if (blkid_do_safeprobe(probe) == 0
        && blkid_probe_lookup_value(probe, "UUID", &value, nullptr) == 0 && value != nullptr
        && *value != '\0')
        uuid = value;
    // value points into memory the probe owns, so it is copied into uuid before this call.
    blkid_free_probe(probe);
    return uuid;
}

} // namespace

std::optional<std::string> FileSystemKey(std::string_view path, dev_t dev)
{
    const std::string folder = FolderOf(path);
    struct statfs fs
    {
    };
    if (::statfs(folder.c_str(), &fs) != 0)
        return std::nullopt;
    const auto type = static_cast<unsigned long>(fs.f_type);
    if (type == kBtrfsMagic)
        return BtrfsKey(folder, dev);
    const char *name = type == kExtMagic    ? "ext"
                       : type == kXfsMagic  ? "xfs"
                       : type == kF2fsMagic ? "f2fs"
                                            : nullptr;
    if (name == nullptr)
        return std::nullopt;
    // The kernel comes first because it needs no more than the folder. The probe comes last, as it
    // reads the device itself, which ordinary users often may not do.
    std::optional<std::string> uuid = UuidFromFileSystem(folder, dev);
    if (!uuid)
        uuid = UuidFromLinks(dev);
    if (!uuid)
        uuid = UuidFromProbe(dev);
    if (!uuid)
        return std::nullopt;
    return std::string(name) + ":" + *uuid;
}

bool IsLocalFolder(const std::string &folder)
{
    struct statfs fs
    {
    };
    // A folder that cannot be examined, such as a missing one, counts as not local.
    if (::statfs(folder.c_str(), &fs) != 0)
        return false;
    const auto type = static_cast<unsigned long>(fs.f_type);
    for (const unsigned long remote : kRemoteMagics)
        if (type == remote)
            return false;
    return true;
}

} // namespace tessary::store
