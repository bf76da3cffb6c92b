// SPDX-License-Identifier: MIT
#include "engine/file_version.h"

#include "engine/fd.h"
#include "engine/pe_version.h"
#include "engine/safe_open.h"

#include <exception>

namespace tessary::engine {

std::string ReadFileVersion(const std::string &path)
{
    struct stat st
    {
    };
    const UniqueFd file(OpenRegularFile(path, st));
    if (file.get() < 0 || st.st_size <= 0)
        return {};
    const int fd = file.get();
    const auto readAt = [fd](std::uint64_t offset, unsigned char *buffer, std::size_t length) {
        return ReadFully(fd, static_cast<std::int64_t>(offset), reinterpret_cast<char *>(buffer),
                         length);
    };
    try {
        return pe::ParseFileVersion(static_cast<std::uint64_t>(st.st_size), readAt);
    } catch (const std::exception &) {
        return {}; // out of memory for a buffer of a few KiB: no version
    }
}

} // namespace tessary::engine
