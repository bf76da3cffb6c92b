// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessary::fileops {

// One mount as /proc/self/mountinfo lists it.
struct MountPoint
{
    std::uint64_t id = 0;
    std::string path; // where it is mounted, without a trailing "/" ("/" for the root)
};

// The mount that holds name in dirFd (name "" for dirFd itself; a link is not
// followed): its mount id from statx, its mount point from mountinfo. Two
// mounts of one file system (bind mounts, sub-volumes) are told apart, which
// device numbers cannot do. Without statx mount ids the mount point is the
// longest one that is a prefix of the folder's path. Nothing when it cannot
// be told.
std::optional<MountPoint> MountOf(int dirFd, const std::string &name);
// The mount id alone (cheap: no mountinfo is read where statx gives it).
std::optional<std::uint64_t> MountIdOf(int dirFd, const std::string &name);

// The mount point of mount id in mountinfo text (one mount per line).
std::optional<MountPoint> FindMount(std::string_view mountInfo, std::uint64_t id);
// The mount whose point is the longest prefix of path (a later line wins over
// an earlier one at the same point, as it is mounted over it).
std::optional<MountPoint> FindMountOfPath(std::string_view mountInfo, const std::string &path);

// The source that mountinfo gives for the mount holding the open file fd
// (for a FUSE mount what its program names: a folder, a pool's branches);
// "" when it cannot be told.
std::string MountSourceOf(int fd);
// Whether a mount whose source is source shows path: path lies below the
// folder the source names, or below one of a pool's branches
// ("/disk1:/disk2=RW", each with its optional "=mode"). A source that is
// no local folder ("host:/folder", a name) shows nothing.
bool SourceShows(std::string_view source, const std::string &path);

} // namespace tessary::fileops
