// SPDX-License-Identifier: MIT
#pragma once

// The forms of a search session file's fields, shared by its writer and its
// reader.
#include "engine/message_text.h"
#include "engine/path_entry.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tessary::session::session_fields {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kSeparator = "|-";
inline constexpr std::string_view kVersionFlag = "Ver";
inline constexpr std::string_view kNoDateText = "1899/12/30 00:00:00";
inline constexpr std::size_t kWrittenLists = 4; // "Report - read errors" is never stored
inline constexpr std::int64_t kMaxPathEntries = 32767;
inline constexpr std::int64_t kMaxCheckValue = 2; // unchecked, checked, greyed

std::string_view BooleanText(bool value);
std::string NumberText(std::int64_t value);
std::string_view TrimSpaces(std::string_view text);
bool EqualsIgnoringCase(std::string_view text, std::string_view lower);
// "True" or "False" in any letter case, or a whole number (nonzero is true).
std::optional<bool> ParseBoolean(std::string_view text);
// A non-negative whole number with spaces around it, at most limit.
std::optional<std::int64_t> ParseNumber(std::string_view text, std::int64_t limit);
// A number cell exactly as PadNumber writes it, with an optional minus sign.
std::optional<std::int64_t> ParsePaddedNumber(std::string_view cell);
std::optional<std::int32_t> ParseGroupCell(std::string_view cell);
std::optional<std::int64_t> ParseSizeCell(std::string_view cell);

// Turns the local times of the "Date Modified" cells into moments. mktime
// reads the zone anew at every call; rows mostly share the offset of the
// row before, which localtime_r confirms cheaply.
class LocalTimes
{
public:
    // "yyyy/mm/dd hh:mm:ss" in local time, as FormatListDate writes it.
    std::optional<std::int64_t> parse(std::string_view cell);

private:
    static bool showsAs(std::int64_t moment, const std::tm &wanted);

    std::int64_t m_offset = 0; // local time minus UTC, in seconds
    bool m_haveOffset = false;
};

bool HasNul(std::string_view text);
// Absolute, ending in "/", and without empty, "." or ".." parts.
bool IsNormalFolder(std::string_view folder);
bool IsYesNo(std::string_view text);
// What Add would refuse in an entry; "" when it is sound.
std::string EntryFault(const engine::PathEntry &entry);
engine::MessageText ErrorNumberMessage(int error);

} // namespace tessary::session::session_fields
