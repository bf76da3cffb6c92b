// SPDX-License-Identifier: MIT
// The forms of the fields of search session files, shared by the writer and
// the reader, and what a session file can store.
#include "engine/numbers.h"
#include "engine/path_text.h"
#include "results/result_lists.h"
#include "session/session_fields_p.h"
#include "session/session_file.h"

#include <array>
#include <climits>
#include <cstring>

namespace tessary::session {

namespace session_fields {

// Turns the fields of a session file into values and back, and decides which texts such a file can
// hold. The parse functions give an empty optional for a malformed field instead of repairing it,
// and ParsePaddedNumber holds the strict number form that the group and size cells narrow further.
// EntryFault checks a whole path entry and returns a sentence for the first fault it meets.
// LocalTimes alone keeps state, the UTC offset of an earlier cell, so it pays to use one object
// for consecutive rows.
std::string_view BooleanText(bool value)
{
    return value ? "True" : "False";
}

std::string NumberText(std::int64_t value)
{
    return " " + std::to_string(value) + " ";
}

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The second text must already be in lower case, since only the first is folded. Just the ASCII
// letters change ('T' is 84, plus 32 gives 't', 116); other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

// "True" or "False" in any letter case, or a whole number (nonzero is true).
std::optional<bool> ParseBoolean(std::string_view text)
{
    if (EqualsIgnoringCase(text, "true"))
        return true;
    if (EqualsIgnoringCase(text, "false"))
        return false;
    // Spaces are trimmed only after the words were tried, so " 1 " is accepted but " True " is
    // not.
    text = TrimSpaces(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (!engine::IsAllDigits(text))
        return std::nullopt;
    // Looks for a nonzero digit without computing the value, so a long number cannot overflow:
    // "-1" is true, "000" is false.
    return text.find_first_not_of('0') != std::string_view::npos;
}

// A non-negative whole number with spaces around it, at most limit.
std::optional<std::int64_t> ParseNumber(std::string_view text, std::int64_t limit)
{
    text = TrimSpaces(text);
    if (!engine::IsAllDigits(text))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        // Testing the limit after each digit keeps value small before the next multiplication.
        // With limit 2, "15" stops at its second digit.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

// A number cell exactly as PadNumber writes it, with an optional minus sign.
std::optional<std::int64_t> ParsePaddedNumber(std::string_view cell)
{
    std::string_view digits = TrimSpaces(cell);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    // At most 18 digits always fit in 64 bits, so the loop below cannot overflow.
    if (!engine::IsAllDigits(digits) || digits.size() > 18
        || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    if (negative)
        value = -value;
    // Writing the value again and comparing it with the cell enforces the exact padding. It also
    // refuses "-0", whose value 0 is written without a sign.
    if (results::PadNumber(value) != cell)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseGroupCell(std::string_view cell)
{
    // A single space stands for a row without a group; it must be caught here because it holds no
    // digits to parse.
    if (cell == " ")
        return engine::kNoGroup;
    const std::optional<std::int64_t> value = ParsePaddedNumber(cell);
    // kReadError is the one negative value allowed. The range check makes the narrowing cast below
    // lossless.
    if (!value || *value > INT32_MAX || (*value < 0 && *value != engine::kReadError))
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int64_t> ParseSizeCell(std::string_view cell)
{
    const std::optional<std::int64_t> value = ParsePaddedNumber(cell);
    if (!value || *value < -1)
        return std::nullopt;
    return value;
}

namespace {

// Returns -1 if a character is not a digit. The caller must make sure that at + count lies within
// the text.
int digitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// month runs from 1 to 12 and is not checked here. By the leap rule February has 29 days in 2000
// but 28 in 1900.
int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    // Counts years from March, so that a leap day falls at the end of a year. 1970-01-01 thus
    // belongs to year 1969: era 4, year of era 369, day of year 306, day of era 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

std::optional<std::int64_t> LocalTimes::parse(std::string_view cell)
{
    if (cell == kNoDateText)
        return results::kNoDate;
    // The length is compared first, so the fixed positions below are within the cell.
    if (cell.size() != kNoDateText.size() || cell[4] != '/' || cell[7] != '/' || cell[10] != ' '
        || cell[13] != ':' || cell[16] != ':')
        return std::nullopt;
    std::tm parts{};
    parts.tm_year = digitsAt(cell, 0, 4) - 1900;
    parts.tm_mon = digitsAt(cell, 5, 2) - 1;
    parts.tm_mday = digitsAt(cell, 8, 2);
    parts.tm_hour = digitsAt(cell, 11, 2);
    parts.tm_min = digitsAt(cell, 14, 2);
    parts.tm_sec = digitsAt(cell, 17, 2);
    // A field with a non-digit came back as -1 and falls below its lower bound here. The month is
    // tested before daysInMonth uses it as an index.
    if (parts.tm_year < -1900 || parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1
        || parts.tm_mday > daysInMonth(parts.tm_year + 1900, parts.tm_mon + 1) || parts.tm_hour < 0
        || parts.tm_hour > 23 || parts.tm_min < 0 || parts.tm_min > 59 || parts.tm_sec < 0
        || parts.tm_sec > 59)
        return std::nullopt;
    // The wall-clock time read as if it were UTC. It is taken before mktime, which may change the
    // fields of parts.
    const std::int64_t asUtc
        = daysFromCivil(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday) * 86400
          + parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
    // Tries the remembered offset and keeps the result only if it shows as the same wall-clock
    // time. With an offset of 3600, "1970/01/01 01:00:00" gives 3600 - 3600 = 0. After a change to
    // or from summer time the check fails and mktime decides.
    if (m_haveOffset && showsAs(asUtc - m_offset, parts))
        return asUtc - m_offset;
    // A negative value lets mktime work out whether summer time applies.
    parts.tm_isdst = -1;
    parts.tm_wday = -1; // mktime sets it on success
    const std::time_t moment = std::mktime(&parts);
    // The return value -1 is also a valid moment, one second before 1970 UTC, so the untouched
    // weekday is what tells a failure.
    if (parts.tm_wday < 0)
        return std::nullopt;
    m_offset = asUtc - static_cast<std::int64_t>(moment);
    m_haveOffset = true;
    return static_cast<std::int64_t>(moment);
}

bool LocalTimes::showsAs(std::int64_t moment, const std::tm &wanted)
{
    const auto seconds = static_cast<std::time_t>(moment);
    std::tm local{};
    return ::localtime_r(&seconds, &local) != nullptr && local.tm_year == wanted.tm_year
           && local.tm_mon == wanted.tm_mon && local.tm_mday == wanted.tm_mday
           && local.tm_hour == wanted.tm_hour && local.tm_min == wanted.tm_min
           && local.tm_sec == wanted.tm_sec;
}

bool HasNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// Absolute, ending in "/", and without empty, "." or ".." parts.
bool IsNormalFolder(std::string_view folder)
{
    if (folder.empty() || folder.front() != '/' || folder.back() != '/' || HasNul(folder))
        return false;
    std::size_t start = 1;
    while (start < folder.size()) {
        // The text is known to end in "/", so a slash is always found. For "/" alone the loop does
        // not run and the root is accepted.
        const std::size_t slash = folder.find('/', start);
        const std::string_view part = folder.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

bool IsYesNo(std::string_view text)
{
    return text == "Yes" || text == "No";
}

// What Add would refuse in an entry; "" when it is sound.
std::string EntryFault(const engine::PathEntry &entry)
{
    if (entry.isExclusion()) {
        if (!IsNormalFolder(entry.text))
            return "the excluded folder is not absolute, lexically normal and ending in \"/\"";
        if (entry.subItems.size() != 1 || entry.subItems[0] != "Yes")
            return "an excluded entry has one cell, \"Yes\"";
        return {};
    }
    const std::string_view folder = engine::FolderOf(entry.text);
    if (!IsNormalFolder(folder))
        return "the folder is not absolute, lexically normal and ending in \"/\"";
    if (!engine::IsValidFileTypeText(std::string(engine::FileNameOf(entry.text))))
        return "the file type text is empty";
    if (entry.subItems.size() != 5)
        return "an included entry has five cells";
    if (!IsYesNo(entry.subItem(1)) || !IsYesNo(entry.subItem(5)))
        return "\"Sub-folder\" and \"Search Target\" read \"Yes\" or \"No\"";
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    const std::string &minText = entry.subItem(2);
    const std::string &maxText = entry.subItem(3);
    if ((!minText.empty() && !engine::ConvertSizeText(minText, minimum))
        || (!maxText.empty() && !engine::ConvertSizeText(maxText, maximum)))
        return "a size is not a whole number of KB";
    // Compared only when both are given: an empty maximum stays 0 and would look smaller than a
    // minimum of 10.
    if (!minText.empty() && !maxText.empty() && maximum < minimum)
        return "the maximum size is less than the minimum size";
    if (!entry.subItem(4).empty() && !engine::ParseStoredDate(entry.subItem(4)))
        return "the date is not in the form yyyy-MM-dd or yyyy-MM-dd hh:mm:ss";
    return {};
}

engine::MessageText ErrorNumberMessage(int error)
{
    return engine::Message("SessionFile", QT_TRANSLATE_NOOP("SessionFile", "Error : #%1 %2"),
                           {std::to_string(error), std::strerror(error)});
}

} // namespace session_fields

using session_fields::kSeparator;

// A separator inside a text would split it into two fields, and a CR or LF would break its line. A
// lone "|" is harmless: "a|" followed by the separator reads "a||-", which splits after "a|"
// again.
bool IsStorableText(std::string_view text)
{
    return text.find(kSeparator) == std::string_view::npos
           && text.find_first_of("\r\n") == std::string_view::npos;
}

bool IsStorableEntry(const engine::PathEntry &entry)
{
    if (!IsStorableText(entry.text))
        return false;
    for (const std::string &cell : entry.subItems)
        if (!IsStorableText(cell))
            return false;
    return true;
}

// The version counts only when the row has one, because an unused text must not keep the row out
// of the file.
bool IsStorableRow(const results::ResultRow &row)
{
    return IsStorableText(row.name) && IsStorableText(row.folder)
           && (!row.hasVersion || IsStorableText(row.version));
}

} // namespace tessary::session
