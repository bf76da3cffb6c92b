// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tessary::engine {

// The system folder protected by "Protect System Folder" (one of
// GetSystemFolders(), ending with "/") that a folder lies in or is; "" when
// there is none. A path entry's text may be given too: it begins with its
// folder. Bytes are compared exactly, so "/usrlocal/" is not in "/usr/".
std::string ProtectedSystemFolderOf(const std::string &folder);

} // namespace tessary::engine
