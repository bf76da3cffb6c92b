// SPDX-License-Identifier: MIT
#include "shell/file_version.h"

#include "engine/file_version.h"

namespace tessary::shell {

// The engine does the reading; its text is passed on unchanged.
std::string FileVersionText(const std::string &path)
{
    return engine::ReadFileVersion(path);
}

} // namespace tessary::shell
