// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tessary::engine {

// True for any existing folder that can be listed, empty or not.
bool PathExists(const std::string &folder);

// Why a folder cannot be searched: 0 when it can be listed, ENOENT when
// nothing is there, ENOTDIR when it is not a folder, else the error of
// opening or listing it.
int FolderError(const std::string &folder);

// True when the folder is "/" or the root of a local, non-removable file
// system: a mount of a whole block device that is not removable, not a
// network, FUSE or memory file system, and not a bind mount of a sub-folder.
bool IsLocalFolder(const std::string &folder);

// The user's home folder as the environment names it: $HOME when it is an
// absolute path, else the user's entry in the password database; "" when
// neither gives one.
std::string HomeFolder();

} // namespace tessary::engine
