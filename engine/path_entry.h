// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::engine {

// One row of the path list. Every field is the text of a column; the kind of
// entry is its icon, never its texts.
struct PathEntry
{
    static constexpr int kIncludeIcon = 1;
    static constexpr int kExcludeIcon = 2;

    std::string text;                  // "Path": folder + file type text, or the folder alone
    std::vector<std::string> subItems; // sub-items 1..5 ("Sub-folder", "Min. Size", "Max. Size",
                                       // "Date", "Search Target"); an exclusion has only the first
    int icon = kIncludeIcon;

    [[nodiscard]] bool isExclusion() const { return icon == kExcludeIcon; }
    // Sub-item k (1-based); "" when absent.
    [[nodiscard]] const std::string &subItem(int k) const;
    [[nodiscard]] bool isSearchTarget() const { return subItem(5) == "Yes"; }
};

// The folder text as an entry holds it: made absolute (relative to cwd) and
// lexically normal (no "." or ".." parts, no doubled "/"), ending with "/".
// An empty text gives "".
std::string NormalizeFolderText(const std::string &typed, const std::string &cwd);
// The current working folder, "/" when it cannot be read.
std::string CurrentFolder();

// True for a name that stays in its folder: not empty, no "/" and no NUL
// byte, and neither "." nor "..".
[[nodiscard]] bool IsPlainFileName(std::string_view name);

// A file type text is refused when it is empty or contains "/".
bool IsValidFileTypeText(const std::string &text);

// The file types of an entry as the walk takes them: split at ";", each
// trimmed of blanks; an empty part is kept and matches no name.
std::vector<std::string> FileTypePatterns(std::string_view fileTypeText);

struct IncludedEntryCriteria
{
    std::string fileTypeText = "*.*";
    bool subFolders = true;
    std::string minSize; // raw size texts (KB); empty = no limit
    std::string maxSize;
    std::string date; // stored date form, or empty
    bool searchTarget = true;
};

// folder must already be normalized (ends with "/").
PathEntry MakeIncludedEntry(const std::string &folder, const IncludedEntryCriteria &criteria);
PathEntry MakeExcludedEntry(const std::string &folder);

// The 32-bit integer conversion of a size text: surrounding blanks allowed,
// an optional sign, digits, an optional decimal part (rounded, halves to the
// even neighbour). False on an empty text, garbage or a value outside 32 bits.
bool ConvertSizeText(const std::string &text, std::int32_t &value);

// Dates. The one stored form is "yyyy-MM-dd", or "yyyy-MM-dd hh:mm:ss" when
// the time is not midnight, in local time.
// ParseDateText accepts the stored form, the same with "T" before the time,
// and "2 Jul 2003" (English month names, optional time "hh:mm[:ss]").
// Returns the local moment as seconds since the epoch.
std::optional<std::time_t> ParseDateText(const std::string &text);
// Only the stored form (with or without "T"); this is what the walk reads.
std::optional<std::time_t> ParseStoredDate(const std::string &text);
std::string FormatStoredDate(std::time_t moment);

} // namespace tessary::engine
