#include "engine/file_version.h"

namespace tessary::engine {

std::string ReadFileVersion(const std::string &path)
{
    (void)path;
    return {};
}

} // namespace tessary::engine
