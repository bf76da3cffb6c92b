// SPDX-License-Identifier: MIT
#include "fileactions/session_file.h"

#include "engine/lib.h"
#include "fileactions/file_writer.h"
#include "fileactions/session_bounds.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::fileactions {

namespace {

using results::ResultList;
using results::ResultLists;
using results::ResultRow;

// Writes a search session as text and reads it back: CR LF lines whose fields are joined by "|-",
// in the order version, options, path entries, result lists. SessionWriter passes the text to a
// callback in large pieces, which serves both a string and a file. SessionReader walks the same
// order and needs the options and path entries before the first row, because they decide which
// rows are admitted. A malformed line raises Fault, which run turns into an outcome; what was read
// up to then stays in the caller's content and lists.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kSeparator = "|-";
constexpr std::string_view kVersionFlag = "Ver";
// Stands for a row without a date. Its length, 19 characters, is also the length LocalTimes::parse
// requires of a date cell.
constexpr std::string_view kNoDateText = "1899/12/30 00:00:00";
constexpr std::size_t kWrittenLists = 4; // "Report - read errors" is never stored
constexpr std::int64_t kMaxPathEntries = 32767;
constexpr std::int64_t kMaxCheckValue = 2; // unchecked, checked, greyed
constexpr std::size_t kFlushAt = std::size_t{1} << 20;

std::string_view BooleanText(bool value)
{
    return value ? "True" : "False";
}

// Puts one space on both sides, so 4 becomes " 4 "; ParseNumber trims them again.
std::string NumberText(std::int64_t value)
{
    return " " + std::to_string(value) + " ";
}

// ---- writing ---------------------------------------------------------------------

// Builds the file in a buffer that is handed to `flush` whenever it grows
// large, so that a million rows never sit in memory twice.
class SessionWriter
{
public:
    // The callback must empty the buffer it is given. SessionWriter does not clear it, so text
    // left there would be handed over a second time.
    explicit SessionWriter(std::function<void(std::string &)> flush)
        : m_flush(std::move(flush))
    {
    }

    void line(std::string_view text)
    {
        m_buffer.append(text);
        m_buffer.append(kLineEnd);
        // Tested after a whole line, so the buffer can pass the limit by the length of one line.
        // The rest goes out through the finish at the end of write.
        if (m_buffer.size() >= kFlushAt)
            finish();
    }
    void finish() { m_flush(m_buffer); }

    void write(const SessionContent &content, const ResultLists &lists, std::size_t &leftOut)
    {
        // The order of these lines is the file format: SessionReader::read consumes them one by
        // one without names, so a change here needs the same change there.
        line(kSessionVersion);
        const engine::SearchOptions &options = content.options;
        for (const bool selected :
             {options.zeroSize, options.duplicates, options.sameName, options.portions})
            line(BooleanText(selected));
        // Unlike the four switches before them, these three are stored as numbers, " 1 " or " 0 ".
        for (const bool checked : {options.fuzzy, options.hidden, options.protectSystemDirs})
            line(NumberText(checked ? 1 : 0));
        line(NumberText(static_cast<std::int64_t>(content.pathList.size())));
        for (const engine::PathEntry &entry : content.pathList)
            pathLine(entry);
        line(BooleanText(content.includeResults));
        line(NumberText(static_cast<std::int64_t>(kWrittenLists)));
        // The lists are announced and written even when results are not included; each then has a
        // count of 0 and its tag.
        for (std::size_t i = 0; i < kWrittenLists; ++i)
            listRecord(lists.lists[i], content.includeResults, leftOut);
        finish();
    }

private:
    void pathLine(const engine::PathEntry &entry)
    {
        std::string text = entry.text;
        for (const std::string &cell : entry.subItems) {
            text.append(kSeparator);
            text.append(cell);
        }
        // The closing field tells an included entry (True) from an excluded one (False). With five
        // cells the line has 7 fields, with the single cell of an exclusion 3.
        text.append(kSeparator);
        text.append(BooleanText(!entry.isExclusion()));
        line(text);
    }

    void listRecord(const ResultList &list, bool withRows, std::size_t &leftOut)
    {
        // The count stands before the rows, so the list is walked twice. Both passes must use the
        // same test: with a different count the reader would take a row for the next list's
        // header, or the reverse.
        std::int64_t stored = 0;
        if (withRows)
            for (const ResultRow &row : list.rows)
                stored += IsStorableRow(row) ? 1 : 0;
        line(NumberText(stored));
        line(list.tag);
        if (!withRows)
            return;
        // Reached only when rows are written, so a session saved without results reports no rows
        // as left out.
        leftOut += list.rows.size() - static_cast<std::size_t>(stored);
        const bool keyed = list.tag == kVersionFlag;
        // Reused for every row, which lets the string keep its capacity.
        std::string text;
        for (const ResultRow &row : list.rows) {
            if (!IsStorableRow(row))
                continue;
            rowLine(row, keyed, text);
            line(text);
        }
    }

    // Name, the cells as the list shows them, the version key, the mark.
    static void rowLine(const ResultRow &row, bool keyed, std::string &text)
    {
        text = row.name;
        // Name, four cells, key and mark make 7 fields; a version adds an eighth. parseRow tells
        // the two forms apart by this count alone.
        const int lastCell = row.hasVersion ? 5 : 4;
        for (int k = 1; k <= lastCell; ++k) {
            text.append(kSeparator);
            if (k == 1)
                text.append(row.folder.str());
            else if (k == 5)
                text.append(row.version.str());
            else
                text.append(row.cell(k));
        }
        // The separator is written even when the key is empty, so the number of fields does not
        // depend on the list.
        text.append(kSeparator);
        if (keyed && row.hasVersion)
            text.append(row.verKey());
        text.append(kSeparator);
        text.append(BooleanText(row.marked));
    }

    std::function<void(std::string &)> m_flush;
    std::string m_buffer;
};

// ---- reading: field forms ------------------------------------------------------------

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The second text must already be in lower case. Only A to Z are folded, by adding 32, so the
// result does not depend on the locale.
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
    // Spaces are removed only for the number form: " -1 " is true, while " True " is refused.
    text = TrimSpaces(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (!engine::IsAllDigits(text))
        return std::nullopt;
    // The digits are searched for a nonzero one rather than converted, so a number of any length
    // cannot overflow: "000" is false, "+10" is true.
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
        // Testing after every digit keeps value at or below limit before the next multiplication,
        // so a long run of digits stops early instead of overflowing. With limit 2, "12" gives 1,
        // then 12, and is refused.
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
    // Eighteen digits always fit in 64 bits, so the loop below needs no overflow test. A leading
    // zero is accepted only for "0" itself.
    if (!engine::IsAllDigits(digits) || digits.size() > 18
        || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    if (negative)
        value = -value;
    // Writing the value again and comparing it with the cell enforces the exact padding, which the
    // trimming above had hidden.
    if (results::PadNumber(value) != cell)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseGroupCell(std::string_view cell)
{
    // A single space is the cell of a row without a group. Otherwise the number must fit in 32
    // bits, and the one negative value accepted is kReadError.
    if (cell == " ")
        return engine::kNoGroup;
    const std::optional<std::int64_t> value = ParsePaddedNumber(cell);
    if (!value || *value > INT32_MAX || (*value < 0 && *value != engine::kReadError))
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int64_t> ParseSizeCell(std::string_view cell)
{
    const std::optional<std::int64_t> value = ParsePaddedNumber(cell);
    // -1 is the one negative size accepted.
    if (!value || *value < -1)
        return std::nullopt;
    return value;
}

// The caller must make sure that at + count lies within the text. A character that is no digit
// gives -1, which no valid run of digits can give.
int DigitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The month must be from 1 to 12, since it indexes the table. 2000 is a leap year by the rule of
// 400, 1900 is not by the rule of 100.
int DaysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    // Counts years from March, which puts the leap day at the end of the year; January and
    // February belong to the year before. For 1970-01-01 this gives year 1969, era 4, year 369 of
    // the era and day 306, so 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    // Integer division rounds toward zero, so a negative year is shifted by 399 to round down.
    // January of year 0 becomes year -1, which gives era -1 and year 399 of the era.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Gives the days before a month counted from March: 0 for March, 155 / 5 = 31 for April, 308 /
    // 5 = 61 for May.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Turns the local times of the "Date Modified" cells into moments. mktime
// reads the zone anew at every call; rows mostly share the offset of the
// row before, which localtime_r confirms cheaply.
class LocalTimes
{
public:
    // "yyyy/mm/dd hh:mm:ss" in local time, as FormatListDate writes it.
    std::optional<std::int64_t> parse(std::string_view cell)
    {
        // Must come before the general parsing, which would accept this text as a real moment in
        // 1899.
        if (cell == kNoDateText)
            return results::kNoDate;
        // The length is tested first, so the fixed positions read here and by DigitsAt lie inside
        // the cell.
        if (cell.size() != kNoDateText.size() || cell[4] != '/' || cell[7] != '/' || cell[10] != ' '
            || cell[13] != ':' || cell[16] != ':')
            return std::nullopt;
        std::tm parts{};
        parts.tm_year = DigitsAt(cell, 0, 4) - 1900;
        parts.tm_mon = DigitsAt(cell, 5, 2) - 1;
        parts.tm_mday = DigitsAt(cell, 8, 2);
        parts.tm_hour = DigitsAt(cell, 11, 2);
        parts.tm_min = DigitsAt(cell, 14, 2);
        parts.tm_sec = DigitsAt(cell, 17, 2);
        // The -1 of DigitsAt fails here in every field: the year becomes -1901, the month -2, the
        // others stay -1. The month is tested before DaysInMonth uses it as an index.
        if (parts.tm_year < -1900 || parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1
            || parts.tm_mday > DaysInMonth(parts.tm_year + 1900, parts.tm_mon + 1)
            || parts.tm_hour < 0 || parts.tm_hour > 23 || parts.tm_min < 0 || parts.tm_min > 59
            || parts.tm_sec < 0 || parts.tm_sec > 59)
            return std::nullopt;
        // Reads the local fields as if they were UTC. Subtracting the zone's offset gives the
        // moment: 12:00 at an offset of 3600 seconds is 11:00 UTC.
        const std::int64_t asUtc
            = DaysFromCivil(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday) * 86400
              + parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
        // The offset of an earlier row is a guess until the moment it gives shows the same fields
        // again. After a change to or from summer time the fields differ and mktime decides. In an
        // hour that the clock repeats both offsets pass, so the one in use is kept.
        if (m_haveOffset && showsAs(asUtc - m_offset, parts))
            return asUtc - m_offset;
        // A negative value makes mktime find out itself whether summer time applies.
        parts.tm_isdst = -1;
        parts.tm_wday = -1; // mktime sets it on success
        const std::time_t moment = std::mktime(&parts);
        // The result of mktime cannot tell failure, because -1 is also the valid moment one second
        // before 1970 in UTC. The weekday can, as a success replaces the -1 with 0 to 6.
        if (parts.tm_wday < 0)
            return std::nullopt;
        m_offset = asUtc - static_cast<std::int64_t>(moment);
        m_haveOffset = true;
        return static_cast<std::int64_t>(moment);
    }

private:
    static bool showsAs(std::int64_t moment, const std::tm &wanted)
    {
        const auto seconds = static_cast<std::time_t>(moment);
        std::tm local{};
        // A null result means the moment cannot be shown as a local time; it counts as no match,
        // so parse goes on to mktime.
        return ::localtime_r(&seconds, &local) != nullptr && local.tm_year == wanted.tm_year
               && local.tm_mon == wanted.tm_mon && local.tm_mday == wanted.tm_mday
               && local.tm_hour == wanted.tm_hour && local.tm_min == wanted.tm_min
               && local.tm_sec == wanted.tm_sec;
    }

    std::int64_t m_offset = 0; // local time minus UTC, in seconds
    bool m_haveOffset = false;
};

// ---- reading: names, folders, path entries --------------------------------------------

bool HasNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
           && !HasNul(name);
}

// Absolute, ending in "/", and without empty, "." or ".." parts.
bool IsNormalFolder(std::string_view folder)
{
    if (folder.empty() || folder.front() != '/' || folder.back() != '/' || HasNul(folder))
        return false;
    // Starts behind the leading "/", and the closing "/" makes every find succeed. "/" passes
    // without any part; "/a//b/" fails at the empty part between the two slashes.
    std::size_t start = 1;
    while (start < folder.size()) {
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
    // An exclusion has its own, shorter form and returns from this block; the checks that follow
    // are for included entries.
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
    // Must come before the cells are read by number below: 1 and 5 hold "Yes" or "No", 2 and 3 the
    // sizes, 4 the date.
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
    // The sizes are compared only when both are given, because an empty cell leaves its 0 in place
    // and would make any minimum look too large. Equal sizes pass.
    if (!minText.empty() && !maxText.empty() && maximum < minimum)
        return "the maximum size is less than the minimum size";
    if (!entry.subItem(4).empty() && !engine::ParseStoredDate(entry.subItem(4)))
        return "the date is not in the form yyyy-MM-dd or yyyy-MM-dd hh:mm:ss";
    return {};
}

// ---- reading: lines and fields ------------------------------------------------------------

// Raised inside the loader for a file that is not in the session form.
struct Fault
{
    std::string detail;
    std::int64_t line = 0; // 0: the line read last
};

constexpr std::size_t kMaxRowFields = 8;
using RowFields = std::array<std::string_view, kMaxRowFields>;

// Splits at every "|-" into at most fields.size() fields; returns the count,
// or fields.size() + 1 when the line has more.
template <std::size_t N>
std::size_t SplitFields(std::string_view line, std::array<std::string_view, N> &fields)
{
    std::size_t count = 0;
    for (;;) {
        const std::size_t at = line.find(kSeparator);
        // Tested before the write, so a surplus field never goes past the array. An empty line
        // still gives one empty field, hence the count is at least 1.
        if (count == N)
            return N + 1;
        // The fields are views into the line, not copies, and stay valid only as long as the text
        // being read.
        fields[count++] = line.substr(0, at);
        if (at == std::string_view::npos)
            return count;
        line.remove_prefix(at + kSeparator.size());
    }
}

// Reads one session text from front to back, filling the caller's content and lists in place. The
// text must outlive the reader. An object serves for one run, since the cursor and the counters
// are never reset.
class SessionReader
{
public:
    SessionReader(std::string_view text, SessionContent &content, ResultLists &lists,
                  engine::SearchHost &host)
        : m_text(text)
        , m_content(content)
        , m_lists(lists)
        , m_host(host)
    {
        // Counts the complete lines in advance, so that a stated number of entries or rows can be
        // compared with what the text can hold. A last line without CR LF is not counted, just as
        // nextLine does not return it.
        for (std::size_t at = text.find(kLineEnd); at != std::string_view::npos;
             at = text.find(kLineEnd, at + kLineEnd.size()))
            ++m_linesLeft;
    }

    LoadOutcome run()
    {
        LoadOutcome outcome;
        try {
            outcome.status = read(outcome);
        } catch (const Fault &fault) {
            outcome.status = LoadStatus::Failed;
            outcome.error = EINVAL;
            // A fault without a line of its own belongs to the line read last.
            outcome.line = fault.line != 0 ? fault.line : m_line;
            outcome.detail = "line " + std::to_string(outcome.line) + ": " + fault.detail;
        }
        // Set after success, cancellation and failure alike, so the counts also describe a load
        // that stopped halfway. The ticking ends here too when read did not reach its end.
        outcome.leftOutRows = m_leftOutRows;
        outcome.droppedMarks = m_droppedMarks;
        m_host.progress().ticking = false;
        return outcome;
    }

private:
    LoadStatus read(LoadOutcome &outcome)
    {
        outcome.versionLine = std::string(nextLine());
        const bool old = outcome.versionLine == kOldSessionVersion;
        // Returns before anything is stored in the content or the lists.
        if (!old && outcome.versionLine != kSessionVersion)
            return LoadStatus::UnsupportedVersion;
        readOptions();
        readPathList(old);
        // Needs both the hidden switch and the complete path list. admit uses m_bounds without
        // testing it, so this must stay ahead of the first readList.
        m_bounds.emplace(m_content.pathList, m_content.options.hidden);
        // The old form has no line for this; its rows are always expected.
        m_content.includeResults = old ? true : boolean(nextLine());
        startProgress();
        const std::string_view listCountLine = nextLine();
        // The limit keeps j within the known lists. The text of the line is kept as well, because
        // the progress text shows it.
        const std::int64_t listCount = number(listCountLine, results::kListCount);
        for (std::int64_t j = 0; j < listCount; ++j)
            if (!readList(static_cast<std::size_t>(j), listCountLine))
                return LoadStatus::Cancelled;
        engine::ProgressState &progress = m_host.progress();
        // Only a complete load resets the percentage and the status text; a cancelled one returns
        // before this point.
        progress.ticking = false;
        progress.percent = 0;
        progress.statusText = "Tessary is ready.";
        return LoadStatus::Loaded;
    }

    // A text line: no NUL, and no CR or LF of its own.
    std::string_view nextLine()
    {
        const std::optional<std::string_view> line = NextLine(m_text, m_cursor);
        // Counted before the test, so a missing line is reported under the number it would have
        // had.
        ++m_line;
        if (!line)
            throw Fault{"the file ends here (the line is missing or has no CR LF)"};
        --m_linesLeft;
        // The length 3 is given explicitly, because the leading NUL would otherwise end the set at
        // once and nothing would be searched for.
        if (line->find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos)
            throw Fault{"the line holds a NUL byte, or a CR or LF of its own"};
        return *line;
    }

    static bool boolean(std::string_view text)
    {
        const std::optional<bool> value = ParseBoolean(text);
        if (!value)
            throw Fault{"not a Boolean (True or False)"};
        return *value;
    }

    static std::int64_t number(std::string_view text, std::int64_t limit)
    {
        const std::optional<std::int64_t> value = ParseNumber(text, limit);
        if (!value)
            throw Fault{"not a whole number from 0 to " + std::to_string(limit)};
        return *value;
    }

    void readOptions()
    {
        engine::SearchOptions &options = m_content.options;
        // The fields are listed in file order, which must match SessionWriter::write.
        for (bool *selected :
             {&options.zeroSize, &options.duplicates, &options.sameName, &options.portions})
            *selected = boolean(nextLine());
        // Both 1 and 2 are read as true, so a stored 2 is written back as 1 by the next save.
        for (bool *checked : {&options.fuzzy, &options.hidden, &options.protectSystemDirs})
            *checked = number(nextLine(), kMaxCheckValue) != 0;
    }

    void readPathList(bool old)
    {
        const std::int64_t count = number(nextLine(), kMaxPathEntries);
        // Each entry takes one line, so a larger count is wrong. Testing it before the reserve
        // keeps a damaged number from asking for needless memory.
        if (count > m_linesLeft)
            throw Fault{"more path entries than lines in the file"};
        m_content.pathList.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i)
            m_content.pathList.push_back(parsePathEntry(nextLine(), old));
    }

    static engine::PathEntry parsePathEntry(std::string_view line, bool old)
    {
        std::array<std::string_view, 7> fields{};
        const std::size_t count = SplitFields(line, fields);
        const char *const fieldCounts
            = old ? "a path line of version 1.2.0 holds 6 fields"
                  : "a path line holds 7 fields for an included entry, 3 for an excluded one";
        // More than 7 fields would put count - 1 outside the array. In the newer form at least two
        // are needed, or the entry's text would also be read as its closing Boolean.
        if (count > fields.size() || (!old && count < 2))
            throw Fault{fieldCounts};
        engine::PathEntry entry;
        entry.text = std::string(fields[0]);
        // The text is no cell, and in the newer form neither is the closing Boolean.
        // "/a/|-Yes|-False" has 3 fields: 2 after the text, then 1 cell, as an exclusion requires.
        // The old form has no such Boolean, so the icon keeps its initial value.
        std::size_t cells = count - 1;
        if (!old) {
            entry.icon = boolean(fields[count - 1]) ? engine::PathEntry::kIncludeIcon
                                                    : engine::PathEntry::kExcludeIcon;
            --cells;
        }
        if (cells != (entry.isExclusion() ? 1U : 5U))
            throw Fault{fieldCounts};
        for (std::size_t k = 1; k <= cells; ++k)
            entry.subItems.emplace_back(fields[k]);
        if (const std::string fault = EntryFault(entry); !fault.empty())
            throw Fault{fault};
        return entry;
    }

    void startProgress()
    {
        engine::ProgressState &progress = m_host.progress();
        progress.startTime = std::chrono::steady_clock::now();
        progress.position = -1;
        progress.ticking = true;
    }

    // False when cancelled.
    bool readList(std::size_t j, std::string_view listCountLine)
    {
        const std::int64_t rowCount = number(nextLine(), INT32_MAX);
        // Remembered because reading the tag moves m_line on, while a count that is too large
        // should be reported at its own line.
        const std::int64_t countLine = m_line;
        ResultList &list = m_lists.lists[j];
        list.tag = std::string(nextLine());
        // Checked after the tag is read, when m_linesLeft covers just the lines that can still be
        // rows, and before the reserve relies on the number.
        if (rowCount > m_linesLeft)
            throw Fault{"more rows than lines in the file", countLine};
        engine::ProgressState &progress = m_host.progress();
        progress.progressText = "Loading search session " + std::to_string(j + 1) + " of "
                                + std::string(listCountLine) + " - processing [value] of "
                                + std::to_string(rowCount) + " files...";
        progress.itemCount = rowCount;
        // Rows are appended, so the space for those already in the list is counted in.
        list.rows.reserve(list.rows.size() + static_cast<std::size_t>(rowCount));
        for (std::int64_t r = 1; r <= rowCount; ++r) {
            ResultRow row = parseRow(nextLine());
            if (admit(row))
                list.rows.push_back(std::move(row));
            // Counts the rows read, including those left out, so it ends at itemCount.
            progress.position = r;
            m_host.yieldToUi();
            // Asked after the row is stored: cancelling keeps this row and those before it in the
            // list.
            if (m_host.cancelRequested())
                return false;
        }
        return true;
    }

    ResultRow parseRow(std::string_view line)
    {
        RowFields fields{};
        const std::size_t count = SplitFields(line, fields);
        // The version is the only optional field. Without it the key is field 5 and the mark field
        // 6; with it they are fields 6 and 7.
        if (count != 7 && count != 8)
            throw Fault{"a row line holds 7 fields, or 8 with a version"};
        ResultRow row;
        if (!IsPlainName(fields[0]))
            throw Fault{"the name is empty, \".\", \"..\" or holds \"/\""};
        if (!IsNormalFolder(fields[1]))
            throw Fault{"\"In Folder\" is not absolute, lexically normal and ending in \"/\""};
        row.name = std::string(fields[0]);
        row.folder = m_lists.folderTexts.get(fields[1]);
        // The three cells are parsed before any is judged; the message then names the first bad
        // one in column order.
        const std::optional<std::int32_t> group = ParseGroupCell(fields[2]);
        const std::optional<std::int64_t> size = ParseSizeCell(fields[3]);
        const std::optional<std::int64_t> date = m_localTimes.parse(fields[4]);
        if (!group || !size || !date)
            throw Fault{std::string(!group  ? "\"Duplicate #\""
                                    : !size ? "\"Size (Bytes)\""
                                            : "\"Date Modified\"")
                        + " is not in the form of its column"};
        row.groupNumber = *group;
        row.size = *size;
        row.modified = *date;
        if (count == 8) {
            // The stored key is not trusted: files from elsewhere may use another form.
            row.hasVersion = true;
            row.version = std::string(fields[5]);
        }
        // The mark is the last field in both forms, so it is found from the count.
        row.marked = boolean(fields[count - 1]);
        return row;
    }

    // A row that no search of the session's own path entries could have
    // found is left out. A row in a system folder keeps no mark, whatever
    // the session's "Protect System Folder" says: the file sets that switch
    // itself, and system files are often identical bytes.
    bool admit(ResultRow &row)
    {
        if (!m_bounds->admits(row.folder, row.name)) {
            ++m_leftOutRows;
            return false;
        }
        // Comes after the bounds test, so a marked row that is left out counts once, as a row, and
        // not also as a dropped mark.
        if (row.marked && m_systemFolders.holds(row.folder)) {
            row.marked = false;
            ++m_droppedMarks;
        }
        return true;
    }

    // Lines and fields are views into this text until they are copied into the content or a row.
    std::string_view m_text;
    SessionContent &m_content;
    ResultLists &m_lists;
    engine::SearchHost &m_host;
    // -1 makes NextLine start at the beginning of the text; later it is the position of the CR
    // that ended the line read last.
    std::int32_t m_cursor = -1;
    std::int64_t m_line = 0;      // the number of the line read last
    std::int64_t m_linesLeft = 0; // complete lines after the cursor
    // Lives as long as the reader, so the offset found for one row is tried on the next, across
    // lists as well.
    LocalTimes m_localTimes;
    std::optional<SessionBounds> m_bounds; // from the path entries, once they are read
    SystemFolderSet m_systemFolders;
    std::size_t m_leftOutRows = 0;
    std::size_t m_droppedMarks = 0;
};

std::string ErrorNumberText(int error)
{
    return "Error : #" + std::to_string(error) + " " + std::strerror(error);
}

} // namespace

// The format has no escape for its separators: "a|-b" would come back as two fields. A lone "|" at
// the end is no problem, as "a||-" splits at the second bar and gives "a|" again.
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

bool IsStorableRow(const ResultRow &row)
{
    // The version is tested only when the row has one, because rowLine writes it only then.
    return IsStorableText(row.name) && IsStorableText(row.folder)
           && (!row.hasVersion || IsStorableText(row.version));
}

std::string SessionText(const SessionContent &content, const ResultLists &lists,
                        std::size_t *leftOutRows)
{
    std::string text;
    // Clearing the buffer is part of what SessionWriter expects of its callback; here the pieces
    // are gathered into one string.
    SessionWriter writer([&text](std::string &buffer) {
        text += buffer;
        buffer.clear();
    });
    std::size_t leftOut = 0;
    writer.write(content, lists, leftOut);
    // The count is optional: a caller that does not need it passes null.
    if (leftOutRows != nullptr)
        *leftOutRows = leftOut;
    return text;
}

SaveOutcome SaveSession(const std::string &fileName, const SessionContent &content,
                        const ResultLists &lists)
{
    SaveOutcome outcome;
    // Runs before the file is begun, so a refused entry leaves nothing to undo. The first one
    // found is reported by its index. Rows that cannot be stored do not stop the save; write
    // counts them in leftOutRows.
    for (std::size_t i = 0; i < content.pathList.size(); ++i) {
        if (!IsStorableEntry(content.pathList[i])) {
            outcome.status = SaveStatus::RefusedEntry;
            outcome.refusedEntry = i;
            return outcome;
        }
    }
    AtomicFileReplace file;
    outcome.error = file.begin(fileName);
    if (outcome.error == 0) {
        BufferedFdWriter out(file.fd());
        SessionWriter writer([&out](std::string &buffer) {
            out.append(buffer);
            buffer.clear();
        });
        writer.write(content, lists, outcome.leftOutRows);
        // SessionWriter returns no result, so a failed write becomes known here. The flush also
        // has to come before the commit below, or the end of the text would be missing.
        outcome.error = out.flush();
    }
    // Reached with 0 only if both begin and flush succeeded, so incomplete text is never
    // committed.
    if (outcome.error == 0)
        outcome.error = file.commit();
    if (outcome.error != 0)
        outcome.status = SaveStatus::Failed;
    return outcome;
}

int ReadWholeFile(const std::string &fileName, std::string &text)
{
    text.clear();
    int fd = -1;
    do {
        // O_NONBLOCK keeps the open from waiting for a writer when the name belongs to a FIFO; the
        // test for a regular file then refuses it. A call interrupted by a signal is repeated.
        fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    struct stat st
    {
    };
    // From here on errors are kept in a variable instead of returned, so every path reaches the
    // close, which could itself change errno.
    int error = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (error == 0 && !S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (error == 0 && st.st_size > kMaxSessionFileBytes)
        error = EFBIG;
    if (error == 0) {
        // One byte more than the size tells a file that grew meanwhile.
        text.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t done = 0;
        while (done < text.size()) {
            // A read may deliver less than asked, so it is repeated until the buffer is full or
            // the file ends. For a size of 10 the buffer holds 11: a full buffer means that the
            // file grew, while fewer bytes than 10 are accepted as they are.
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                error = errno;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        text.resize(done);
        if (error == 0 && done > static_cast<std::size_t>(st.st_size))
            error = EFBIG; // it grows while being read: no end to wait for
    }
    ::close(fd);
    // A failure never leaves a partly read text with the caller.
    if (error != 0)
        text.clear();
    return error;
}

std::optional<std::string_view> NextLine(std::string_view text, std::int32_t &cursor)
{
    // The cursor is the position of the last CR, so 2 skips CR LF. In "ab\r\ncd\r\n" the cursor
    // goes from -1 to 2 and gives "ab", then starts at 4, goes to 6 and gives "cd"; the next
    // start, 8, finds no line end.
    const std::size_t start = cursor < 0 ? 0 : static_cast<std::size_t>(cursor) + 2;
    if (start > text.size())
        return std::nullopt;
    const std::size_t end = text.find(kLineEnd, start);
    // Text without a closing CR LF is no line. A line end beyond INT32_MAX is refused because the
    // cursor could not hold it. In both cases the cursor stays where it was.
    if (end == std::string_view::npos || end > static_cast<std::size_t>(INT32_MAX))
        return std::nullopt;
    cursor = static_cast<std::int32_t>(end);
    return text.substr(start, end - start);
}

LoadOutcome LoadSessionText(std::string_view text, SessionContent &content, ResultLists &lists,
                            engine::SearchHost &host)
{
    // ReadWholeFile applies the same limit to files; this covers text that comes from elsewhere.
    if (text.size() > static_cast<std::size_t>(kMaxSessionFileBytes)) {
        LoadOutcome outcome;
        outcome.status = LoadStatus::Failed;
        outcome.error = EFBIG;
        return outcome;
    }
    LoadOutcome outcome = SessionReader(text, content, lists, host).run();
    // Done whatever the outcome, since a cancelled or failed load can leave rows in the lists too.
    // It works with the path entries read up to then.
    lists.rememberSearchedFolders(content.pathList);
    return outcome;
}

LoadOutcome LoadSession(const std::string &fileName, SessionContent &content, ResultLists &lists,
                        engine::SearchHost &host)
{
    std::string text;
    // On a read error the content and the lists are not touched.
    if (const int error = ReadWholeFile(fileName, text)) {
        LoadOutcome outcome;
        outcome.status = LoadStatus::Failed;
        outcome.error = error;
        return outcome;
    }
    return LoadSessionText(text, content, lists, host);
}

std::string UnsupportedVersionText(const LoadOutcome &outcome)
{
    // A damaged file can hold a first line of any length; a box shows its start.
    constexpr std::size_t kShown = 64;
    std::string version = outcome.versionLine.substr(0, kShown);
    if (outcome.versionLine.size() > kShown)
        version += "...";
    return "File version " + version + " not supported. Search session can't be read.";
}

std::string LoadFailureText(const LoadOutcome &outcome)
{
    std::string text = "Loading search session failed. \r\n" + ErrorNumberText(outcome.error);
    if (!outcome.detail.empty())
        text += " (" + outcome.detail + ")";
    return text;
}

std::string SaveFailureText(int error)
{
    return "Saving Search session failed.\r\n" + ErrorNumberText(error);
}

std::string RefusedEntryText(const engine::PathEntry &entry)
{
    return "The search session is not saved: the path entry '" + entry.text
           + "' holds \"|-\", a carriage return or a line feed, which a search session file "
             "cannot store.";
}

std::string LeftOutRowsText(std::size_t count)
{
    return std::to_string(count)
           + " file(s) are left out of the search session: their names or folders hold \"|-\", "
             "a carriage return or a line feed, which a search session file cannot store.";
}

std::string LoadCorrectionsText(const LoadOutcome &outcome)
{
    // Stays empty when nothing was corrected. With both kinds the rows come first and the marks
    // follow on a line of their own.
    std::string text;
    if (outcome.leftOutRows == 1)
        text = "1 row was left out: its file lies outside what the session's path list searches.";
    else if (outcome.leftOutRows > 1)
        text = std::to_string(outcome.leftOutRows)
               + " rows were left out: their files lie outside what the session's path list "
                 "searches.";
    if (outcome.droppedMarks == 0)
        return text;
    if (!text.empty())
        text += "\r\n";
    if (outcome.droppedMarks == 1)
        return text + "1 mark was dropped: its file lies in a protected system folder.";
    return text + std::to_string(outcome.droppedMarks)
           + " marks were dropped: their files lie in protected system folders.";
}

MarksDigest StoredMarksDigest(const ResultLists &lists)
{
    MarksDigest digest;
    // The standard promises equal hashes only within one run of a program, so digests can be
    // compared in the same run but not stored.
    const std::hash<std::string> hash;
    for (std::size_t i = 0; i < kWrittenLists; ++i) {
        for (const ResultRow &row : lists.lists[i].rows) {
            // Skips what a save would not keep, so the digest describes the marks as the file
            // holds them.
            if (!row.marked || !IsStorableRow(row))
                continue;
            ++digest.count;
            // Adding makes the result independent of the order of the rows, so sorting a list does
            // not change it. The index i separates the same file marked in different lists, and
            // the factor 31 keeps folder and name from being interchangeable.
            digest.sum += engine::Mix64(hash(row.folder) * 31 + hash(row.name) + i);
        }
    }
    return digest;
}

} // namespace tessary::fileactions
