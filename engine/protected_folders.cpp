// SPDX-License-Identifier: MIT
#include "engine/protected_folders.h"

#include "engine/lib.h"

namespace tessary::engine {

std::string ProtectedSystemFolderOf(const std::string &folder)
{
    for (const std::string &systemFolder : GetSystemFolders())
        if (folder.compare(0, systemFolder.size(), systemFolder) == 0)
            return systemFolder;
    return {};
}

} // namespace tessary::engine
