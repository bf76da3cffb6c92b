// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::engine {

// One line of /proc/self/mountinfo.
struct MountInfoEntry
{
    std::uint64_t id = 0;
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;       // the folder of the file system that is mounted
    std::string mountPoint; // where it is mounted, without a trailing "/" ("/" for the root)
    std::string fsType;
    std::string source;
};

// A line in the form the kernel writes; nothing when it is not. Blanks, tabs,
// newlines and backslashes in paths are decoded from their "\ooo" form.
std::optional<MountInfoEntry> ParseMountInfoLine(std::string_view line);
// Every well-formed line of a mountinfo text, in its order.
std::vector<MountInfoEntry> ParseMountInfo(std::string_view text);
// The text of /proc/self/mountinfo ("" when it cannot be read).
std::string ReadMountInfo();

} // namespace tessary::engine
