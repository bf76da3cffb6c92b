// SPDX-License-Identifier: MIT
#include "engine/path_entry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string_view>
#include <unistd.h>

namespace tessary::engine {
namespace {

// Converts between the texts of path list rows and the values behind them: folders are made
// absolute, sizes become 32-bit integers, and dates become local moments and texts again. Both
// date parsers move a DateReader forward over the text and fill a DateFields. The reading
// functions check only the shape of a text, and toLocalMoment then decides whether that date and
// time exist. FormatStoredDate and toLocalMoment share firstMomentOfDay, so a moment that begins
// its day is written without a time and is found again from the date alone.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A small left-to-right reader of date texts.
class DateReader
{
public:
    // Keeps only a view, as do the results of word(), so the text must outlive the reader.
    explicit DateReader(std::string_view text)
        : m_text(text)
    {
    }

    [[nodiscard]] bool atEnd() const { return m_pos == m_text.size(); }
    bool skip(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool skipBlanks()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
        return m_pos > start;
    }
    // Reads between minDigits and maxDigits decimal digits.
    bool number(int minDigits, int maxDigits, int &value)
    {
        int digits = 0;
        value = 0;
        // Stops at maxDigits even if more digits follow; the leftover digit then fails the
        // caller's next step. In "20031-07-02" the year reads as 2003 and skip('-') meets "1".
        // Digits read before a failure stay consumed. Callers ask for at most four digits, so
        // value can't overflow.
        while (digits < maxDigits && m_pos < m_text.size() && isDigit(m_text[m_pos])) {
            value = value * 10 + (m_text[m_pos++] - '0');
            ++digits;
        }
        return digits >= minDigits;
    }
    std::string_view word()
    {
        const std::size_t start = m_pos;
        // The cast matters: std::isalpha is undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        while (m_pos < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

struct DateFields
{
    // The zeros stand for parts a text leaves out. Without a time, hour, minute and second stay 0,
    // which toLocalMoment takes as the start of the day.
    int year = 0;
    int month = 0; // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "hh:mm:ss", or "hh:mm[:ss]" with one- or two-digit hours when loose.
bool readTime(DateReader &reader, DateFields &fields, bool loose)
{
    // Digit counts are checked here but ranges are not: "25:00" passes when loose and is refused
    // later by toLocalMoment.
    if (!reader.number(loose ? 1 : 2, 2, fields.hour) || !reader.skip(':')
        || !reader.number(2, 2, fields.minute))
        return false;
    if (reader.skip(':'))
        return reader.number(2, 2, fields.second);
    // Seconds are missing here, which only the loose form allows: "9:05" gives 9, 5 and the
    // default 0.
    return loose;
}

bool readStoredForm(DateReader &reader, DateFields &fields)
{
    if (!reader.number(4, 4, fields.year) || !reader.skip('-') || !reader.number(2, 2, fields.month)
        || !reader.skip('-') || !reader.number(2, 2, fields.day))
        return false;
    if (reader.atEnd())
        return true;
    // Exactly one separator is taken, so a second space makes the hour fail.
    if (!reader.skip('T') && !reader.skip(' '))
        return false;
    return readTime(reader, fields, false) && reader.atEnd();
}

int monthFromName(std::string_view name)
{
    static constexpr std::array<std::string_view, 12> kMonths
        = {"january", "february", "march",     "april",   "may",      "june",
           "july",    "august",   "september", "october", "november", "december"};
    std::string lower;
    for (char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // The length test keeps "" and "j" from matching by prefix, and three letters are enough to
    // tell all twelve names apart. "Sep" gives 9, "Sept" gives 0, and so does the empty word of a
    // text with no letters there.
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (lower == kMonths[i] || (lower.size() == 3 && kMonths[i].starts_with(lower)))
            return static_cast<int>(i) + 1;
    return 0;
}

// "2 Jul 2003" or "2 July 2003", optionally followed by a time.
bool readDayMonthYear(DateReader &reader, DateFields &fields)
{
    if (!reader.number(1, 2, fields.day) || !reader.skipBlanks())
        return false;
    fields.month = monthFromName(reader.word());
    if (fields.month == 0 || !reader.skipBlanks() || !reader.number(4, 4, fields.year))
        return false;
    if (reader.atEnd())
        return true;
    return reader.skipBlanks() && readTime(reader, fields, true) && reader.atEnd();
}

constexpr bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool isCalendarDate(const DateFields &fields)
{
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays.
    if (fields.year < 1 || fields.month < 1 || fields.month > 12 || fields.day < 1)
        return false;
    const int days = kDays[static_cast<std::size_t>(fields.month - 1)]
                     + (fields.month == 2 && isLeapYear(fields.year) ? 1 : 0);
    return fields.day <= days;
}

// The local calendar day of a moment as one comparable number.
std::optional<long long> localDayNumber(std::time_t moment)
{
    std::tm parts{};
    if (::localtime_r(&moment, &parts) == nullptr)
        return std::nullopt;
    // The factors exceed the largest month index (11) and day (31), so later dates always get
    // larger numbers: 31 January 2003 gives 42879 and 1 February 42881. The gaps mean that
    // differences are not day counts; only comparisons make sense.
    return (static_cast<long long>(parts.tm_year) * 13 + parts.tm_mon) * 32 + parts.tm_mday;
}

// The first moment whose local date is the given day or later. Usually its
// midnight; where a clock change skips midnight, the moment the day begins.
std::optional<std::time_t> firstMomentOfDay(int year, int month, int day)
{
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    const std::time_t utcMidnight = ::timegm(&utc);
    // Must use the same formula as localDayNumber, since the two are compared below.
    const long long wanted = (static_cast<long long>(year - 1900) * 13 + (month - 1)) * 32 + day;
    // No local time differs from UTC by two days, so the moment lies between.
    constexpr std::time_t kTwoDays = 2 * 24 * 3600;
    std::time_t before = utcMidnight - kTwoDays; // local date earlier than the day
    std::time_t atOrAfter = utcMidnight + kTwoDays;
    // Bisection: before stays on an earlier local date and atOrAfter on the wanted date or later,
    // until they are one second apart. Four days of seconds take at most 19 rounds.
    while (atOrAfter - before > 1) {
        const std::time_t middle = before + (atOrAfter - before) / 2;
        const std::optional<long long> dayNumber = localDayNumber(middle);
        if (!dayNumber)
            return std::nullopt;
        (*dayNumber >= wanted ? atOrAfter : before) = middle;
    }
    return atOrAfter;
}

// The local moment of the fields; nothing when the date does not exist
// (30 February, 25:00, a time of day skipped by a clock change). A date
// without a time means the first moment of that day, also when a clock
// change skips its midnight.
std::optional<std::time_t> toLocalMoment(const DateFields &fields)
{
    if (!isCalendarDate(fields))
        return std::nullopt;
    // An explicit "00:00:00" also lands here, since the fields can't tell it from a date without a
    // time.
    if (fields.hour == 0 && fields.minute == 0 && fields.second == 0)
        return firstMomentOfDay(fields.year, fields.month, fields.day);
    std::tm parts{};
    parts.tm_year = fields.year - 1900;
    parts.tm_mon = fields.month - 1;
    parts.tm_mday = fields.day;
    parts.tm_hour = fields.hour;
    parts.tm_min = fields.minute;
    parts.tm_sec = fields.second;
    // Lets mktime work out whether summer time applies at that moment.
    parts.tm_isdst = -1;
    const std::tm asked = parts;
    const std::time_t moment = std::mktime(&parts);
    // mktime shifts impossible times instead of refusing them: 25:00 becomes 01:00 of the next
    // day. Any field that changed therefore means that the asked time does not exist.
    if (parts.tm_year != asked.tm_year || parts.tm_mon != asked.tm_mon
        || parts.tm_mday != asked.tm_mday || parts.tm_hour != asked.tm_hour
        || parts.tm_min != asked.tm_min || parts.tm_sec != asked.tm_sec)
        return std::nullopt;
    return moment;
}

bool readSizeDigits(std::string_view &text, std::int64_t &whole, std::string_view &fraction)
{
    std::size_t pos = 0;
    whole = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        whole = whole * 10 + (text[pos] - '0');
        // Capping after each digit keeps the next multiplication by ten within 64 bits, however
        // long the text is, and the capped value still fails the range check in ConvertSizeText.
        if (whole > std::int64_t{1} << 33)
            whole = std::int64_t{1} << 33; // far outside 32 bits already
        ++pos;
    }
    const std::size_t wholeDigits = pos;
    std::size_t fractionDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t start = ++pos;
        while (pos < text.size() && isDigit(text[pos]))
            ++pos;
        fraction = text.substr(start, pos - start);
        fractionDigits = fraction.size();
    }
    // A digit on either side of the point is enough: "5." and ".5" pass, while "." and "" fail.
    const bool ok = pos == text.size() && wholeDigits + fractionDigits > 0;
    text.remove_prefix(pos);
    return ok;
}

// Rounds whole.fraction to the nearest integer, halves to the even neighbour.
std::int64_t roundDecimal(std::int64_t whole, std::string_view fraction)
{
    if (fraction.empty() || fraction[0] < '5')
        return whole;
    // Working on the digits avoids binary rounding: 2.51 gives 3, but 2.50 is an exact half and
    // gives 2, as 3.5 gives 4.
    if (fraction[0] > '5' || fraction.substr(1).find_first_not_of('0') != std::string_view::npos)
        return whole + 1;
    return whole % 2 == 0 ? whole : whole + 1;
}

} // namespace

std::vector<std::string> FileTypePatterns(std::string_view fileTypeText)
{
    std::vector<std::string> patterns;
    for (;;) {
        const std::size_t semicolon = fileTypeText.find(';');
        // "*.txt; *.c;" gives "*.txt", "*.c" and "". An empty text gives one empty pattern, so the
        // result is never an empty list.
        patterns.emplace_back(trimBlanks(fileTypeText.substr(0, semicolon)));
        if (semicolon == std::string_view::npos)
            return patterns;
        fileTypeText.remove_prefix(semicolon + 1);
    }
}

const std::string &PathEntry::subItem(int k) const
{
    // Static, because the function returns a reference that must stay valid after the call.
    static const std::string kEmpty;
    if (k < 1 || static_cast<std::size_t>(k) > subItems.size())
        return kEmpty;
    return subItems[static_cast<std::size_t>(k) - 1];
}

std::string NormalizeFolderText(const std::string &typed, const std::string &cwd)
{
    if (typed.empty())
        return {};
    const std::string full = typed.front() == '/' ? typed : cwd + "/" + typed;
    // The parts are views into full, which must stay unchanged until they are joined.
    std::vector<std::string_view> parts;
    std::string_view rest(full);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the root there is nothing to drop, so "/../x" gives "/x/". With cwd "/home/a",
            // "../b" gives "/home/b/".
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string normal = "/";
    for (const std::string_view part : parts) {
        normal.append(part);
        normal.push_back('/');
    }
    return normal;
}

std::string CurrentFolder()
{
    std::string buffer(PATH_MAX, '\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(buffer.find('\0'));
            return buffer.empty() || buffer.front() != '/' ? std::string("/") : buffer;
        }
        // ERANGE means that the buffer was too small, so it is doubled and tried again; other
        // errors would not go away with more room.
        if (errno != ERANGE)
            break;
        buffer.assign(buffer.size() * 2, '\0');
    }
    return "/";
}

bool IsPlainFileName(std::string_view name)
{
    // The explicit length 2 is needed: without it the view would end before the NUL and search for
    // "/" alone.
    return !name.empty() && name != "." && name != ".."
           && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool IsValidFileTypeText(const std::string &text)
{
    return !text.empty() && text.find('/') == std::string::npos;
}

PathEntry MakeIncludedEntry(const std::string &folder, const IncludedEntryCriteria &criteria)
{
    PathEntry entry;
    entry.text = folder + criteria.fileTypeText;
    // The order is fixed, because subItem() finds values by position and isSearchTarget() compares
    // the fifth with exactly "Yes".
    entry.subItems = {criteria.subFolders ? "Yes" : "No", criteria.minSize, criteria.maxSize,
                      criteria.date, criteria.searchTarget ? "Yes" : "No"};
    entry.icon = PathEntry::kIncludeIcon;
    return entry;
}

PathEntry MakeExcludedEntry(const std::string &folder)
{
    PathEntry entry;
    entry.text = folder;
    entry.subItems = {"Yes"};
    entry.icon = PathEntry::kExcludeIcon;
    return entry;
}

bool ConvertSizeText(const std::string &text, std::int32_t &value)
{
    std::string_view rest = trimBlanks(text);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::int64_t whole = 0;
    std::string_view fraction;
    // No blank may follow the sign: "- 5" fails here. On failure value is left untouched.
    if (!readSizeDigits(rest, whole, fraction))
        return false;
    // Rounds before the sign is applied, so -2.5 gives -2. The 64-bit type holds 2147483648, which
    // must be negated before it fits as the lowest 32-bit value.
    std::int64_t rounded = roundDecimal(whole, fraction);
    if (negative)
        rounded = -rounded;
    if (rounded < INT32_MIN || rounded > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(rounded);
    return true;
}

std::optional<std::time_t> ParseStoredDate(const std::string &text)
{
    DateReader reader(text);
    DateFields fields;
    if (!readStoredForm(reader, fields))
        return std::nullopt;
    return toLocalMoment(fields);
}

std::optional<std::time_t> ParseDateText(const std::string &text)
{
    const std::string trimmed(trimBlanks(text));
    // No text fits both forms: this one starts with four digits, the other with at most two and a
    // space. A stored date that does not exist therefore can't be misread below.
    if (auto stored = ParseStoredDate(trimmed))
        return stored;
    DateReader reader(trimmed);
    DateFields fields;
    if (!readDayMonthYear(reader, fields))
        return std::nullopt;
    return toLocalMoment(fields);
}

std::string FormatStoredDate(std::time_t moment)
{
    std::tm parts{};
    if (::localtime_r(&moment, &parts) == nullptr)
        return {};
    const int year = parts.tm_year + 1900;
    // Comparing with the day's first moment, not with 00:00, also drops the time on days whose
    // midnight is skipped.
    const bool dayStart = firstMomentOfDay(year, parts.tm_mon + 1, parts.tm_mday) == moment;
    // Four digits also before the year 1000, as the stored form is read back.
    std::array<char, 64> buffer{};
    const int length
        = dayStart ? std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d", year,
                                   parts.tm_mon + 1, parts.tm_mday)
                   : std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d %02d:%02d:%02d",
                                   year, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                   parts.tm_min, parts.tm_sec);
    // snprintf returns a negative number on failure, which would turn into a huge size without the
    // clamp.
    return std::string(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
}

} // namespace tessary::engine
