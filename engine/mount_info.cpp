// SPDX-License-Identifier: MIT
#include "engine/mount_info.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tessary::engine {

namespace {

// Turns the text of the kernel's mount table into entries, one per line. The text is cut at
// newlines and each line is split at blanks. Only then are the octal escapes of its two paths
// decoded, since a decoded blank would otherwise split a path. A line that does not parse is
// dropped and the rest still count.
constexpr bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

std::string decodeField(std::string_view field)
{
    std::string decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The bound leaves an escape cut off at the end as it stands. "\040" gives 0 * 64 + 4 * 8
        // + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1])
            && isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3])) {
            decoded.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8
                                                + (field[i + 3] - '0')));
            i += 3;
        } else {
            decoded.push_back(field[i]);
        }
    }
    return decoded;
}

} // namespace

std::optional<MountInfoEntry> ParseMountInfoLine(std::string_view line)
{
    std::istringstream in{std::string(line)};
    std::string id, parent, device, root, point, options, field;
    if (!(in >> id >> parent >> device >> root >> point >> options))
        return std::nullopt;
    // The number of optional fields varies, so a lone "-" marks their end. Without one the stream
    // runs out and the line is refused.
    while (in >> field && field != "-") {
    }
    MountInfoEntry entry;
    if (field != "-" || !(in >> entry.fsType))
        return std::nullopt;
    in >> entry.source;
    unsigned long long number = 0;
    if (std::sscanf(id.c_str(), "%llu", &number) != 1
        || std::sscanf(device.c_str(), "%u:%u", &entry.major, &entry.minor) != 2)
        return std::nullopt;
    entry.id = number;
    entry.root = decodeField(root);
    entry.mountPoint = decodeField(point);
    return entry;
}

std::vector<MountInfoEntry> ParseMountInfo(std::string_view text)
{
    std::vector<MountInfoEntry> entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a final newline, end is npos and substr takes the rest.
        if (auto entry = ParseMountInfoLine(text.substr(0, end)))
            entries.push_back(std::move(*entry));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return entries;
}

std::string ReadMountInfo()
{
    std::ifstream in("/proc/self/mountinfo");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace tessary::engine
