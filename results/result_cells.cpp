// SPDX-License-Identifier: MIT
#include "engine/numbers.h"
#include "engine/safe_open.h"
#include "results/result_lists.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace tessary::results {

namespace {

// Makes the text of a row's cells and the sort key of its version, and reads a file's modified
// time. ResultRow::cell picks the formatter by column number. Version parts are filled up with
// zeros to a fixed width, so that comparing the keys as plain text follows the order of the
// numbers.
constexpr std::size_t kNumberWidth = 10;
constexpr std::size_t kVersionPartWidth = 5;

// Version parts go up to 65535, so five digits make text order numeric order.
std::string versionPartKey(const std::string &part)
{
    // Without the size test, the unsigned subtraction below would wrap around for a part longer
    // than five characters.
    if (!engine::IsAllDigits(part) || part.size() >= kVersionPartWidth)
        return part;
    return std::string(kVersionPartWidth - part.size(), '0') + part;
}

} // namespace

std::string ResultRow::cell(int k) const
{
    switch (k) {
    case 0:
        return name;
    case 1:
        return folder;
    case 2:
        // The single blank of a row without a group becomes an empty field in the CSV export,
        // which trims blanks.
        return groupNumber == engine::kNoGroup ? std::string(" ") : PadNumber(groupNumber);
    case 3:
        return PadNumber(size);
    case 4:
        return FormatListDate(modified);
    case 5:
        return hasVersion ? version.str() : std::string();
    default:
        return {};
    }
}

std::string ResultRow::verKey() const
{
    return hasVersion ? VersionSortKey(version) : std::string();
}

// 512 becomes seven blanks and "512"; a number of ten or more characters is returned whole.
std::string PadNumber(std::int64_t value)
{
    std::string text = std::to_string(value);
    if (text.size() < kNumberWidth)
        text.insert(0, kNumberWidth - text.size(), ' ');
    return text;
}

std::string FormatListDate(std::int64_t modified)
{
    static const std::string kNoDateText = "1899/12/30 00:00:00";
    if (modified == kNoDate)
        return kNoDateText;
    const auto seconds = static_cast<std::time_t>(modified);
    std::tm local{};
    // A time that cannot be converted to a calendar date shows the same text as a missing one.
    if (localtime_r(&seconds, &local) == nullptr)
        return kNoDateText;
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// "1.10" becomes "0000100010" and "1.9" becomes "0000100009", so 1.10 sorts after 1.9, which the
// raw texts would reverse.
std::string VersionSortKey(const std::string &version)
{
    if (version.empty())
        return {};
    std::string key;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = version.find('.', start);
        key += versionPartKey(version.substr(start, dot - start));
        if (dot == std::string::npos)
            return key;
        start = dot + 1;
    }
}

// The date is read from the file's folder entry, so a file that may not be
// read still shows it.
std::int64_t FileDate(std::string_view path)
{
    struct stat st
    {
    };
    // Folders and other entries that are not regular files have no date here.
    if (!engine::StatEntry(path, st) || !S_ISREG(st.st_mode))
        return kNoDate;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

std::int64_t FileDate(std::string_view path, const engine::FileIdentity &id,
                      std::int64_t expectedSize)
{
    return engine::ModifiedTimeOf(path, id, expectedSize);
}

} // namespace tessary::results
