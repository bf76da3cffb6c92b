// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tessary::store {

// A name of the file system of the file at path (on device dev) that
// stays the same across mounts and reboots: its type and UUID, with the
// subvolume on btrfs. Nothing on a file system whose stamps are not
// trusted to tell a changed file (anything but ext2/3/4, XFS, btrfs and
// f2fs) or that has no UUID.
std::optional<std::string> FileSystemKey(std::string_view path, dev_t dev);

// True when the folder lies on a file system of this machine (not NFS,
// SMB, a FUSE mount and the like), where SQLite's locks hold.
bool IsLocalFolder(const std::string &folder);

} // namespace tessary::store
