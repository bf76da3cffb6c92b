// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

namespace tessary::engine::detail {

// Reads the status of the entry name of the open folder dirFd without
// following a link, as fstatat(dirFd, name, info, AT_SYMLINK_NOFOLLOW) does:
// 0 on success, else -1 with errno set.
using StatAtFunction = int (*)(int dirFd, const char *name, struct stat *info);

// Replaces the status reader of the walk's file loop; nullptr restores the
// real one. Lets tests provoke failures that cannot be made on a real disk.
void SetWalkStatReader(StatAtFunction reader);

} // namespace tessary::engine::detail
