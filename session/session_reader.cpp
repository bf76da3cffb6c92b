// SPDX-License-Identifier: MIT
// Reads search session files.
#include "engine/fd.h"
#include "engine/path_entry.h"
#include "session/session_bounds.h"
#include "session/session_fields_p.h"
#include "session/session_file.h"

#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::session {

namespace {

using namespace session_fields;
using results::ResultList;
using results::ResultLists;
using results::ResultRow;

// Raised inside the loader for a file that is not in the session form.
struct Fault
{
    // What is wrong, without the line number; run puts "line N: " in front.
    std::string detail;
    std::int64_t line = 0; // 0: the line read last
};

// The longest row form, the one with a version. splitFields reports 9 for a longer line, which
// parseRow refuses.
constexpr std::size_t kMaxRowFields = 8;
using RowFields = std::array<std::string_view, kMaxRowFields>;

// Splits at every "|-" into at most fields.size() fields; returns the count,
// or fields.size() + 1 when the line has more.
template <std::size_t N>
std::size_t splitFields(std::string_view line, std::array<std::string_view, N> &fields)
{
    // The count is at least 1, since an empty line gives one empty field. The fields are views
    // into the line and copy nothing.
    std::size_t count = 0;
    for (;;) {
        const std::size_t at = line.find(kSeparator);
        // Reached with a full array only when a separator followed the last field, so there is at
        // least one field too many.
        if (count == N)
            return N + 1;
        fields[count++] = line.substr(0, at);
        if (at == std::string_view::npos)
            return count;
        line.remove_prefix(at + kSeparator.size());
    }
}

// Reads one session from front to back: version, options, path entries, the results flag, then the
// lists with their rows. Each step takes its lines through nextLine, which keeps the cursor, the
// line number and the count of remaining lines in step. A malformed line throws a Fault, which run
// turns into a failed outcome; what was stored in content and lists by then stays there. An object
// serves a single run, because nothing moves the cursor back.
class SessionReader
{
public:
    SessionReader(std::string_view text, SessionContent &content, ResultLists &lists,
                  engine::TaskHost &host)
        : m_text(text)
        , m_content(content)
        , m_lists(lists)
        , m_host(host)
    {
        // Counts the complete lines in advance, so that the entry and row counts stated in the
        // file can be checked before memory is reserved for them.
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
        // Copied after the catch, so that a failed or cancelled load also reports the rows and
        // marks it corrected.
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
        if (!old && outcome.versionLine != kSessionVersion)
            return LoadStatus::UnsupportedVersion;
        readOptions();
        readPathList(old);
        // Must come after the options and the path list, from which the bounds are built, and
        // before the first row, since admit uses them unchecked.
        m_bounds.emplace(m_content.pathList, m_content.options.hidden);
        // The old form has no line for this flag, so no line may be consumed for it here.
        m_content.includeResults = old ? true : boolean(nextLine());
        startProgress();
        // Kept as text as well as a number, because the progress message shows the count as the
        // file writes it.
        const std::string_view listCountLine = nextLine();
        // The limit keeps the list index within the result lists.
        const std::int64_t listCount = number(listCountLine, results::kListCount);
        for (std::int64_t j = 0; j < listCount; ++j)
            if (!readList(static_cast<std::size_t>(j), listCountLine))
                return LoadStatus::Cancelled;
        engine::ProgressState &progress = m_host.progress();
        progress.ticking = false;
        progress.percent = 0;
        progress.statusText
            = engine::Message("Progress", QT_TRANSLATE_NOOP("Progress", "Tessary is ready."));
        return LoadStatus::Loaded;
    }

    // A text line: no NUL, and no CR or LF of its own.
    std::string_view nextLine()
    {
        const std::optional<std::string_view> line = NextLine(m_text, m_cursor);
        // Advanced before the check, so that a missing line is reported under the number it would
        // have had.
        ++m_line;
        if (!line)
            throw Fault{"the file ends here (the line is missing or has no CR LF)"};
        --m_linesLeft;
        // NextLine stops at the CR LF pair, so a single CR or LF can still be inside the line. The
        // length 3 is needed because the literal starts with a NUL, which would otherwise end it
        // at once.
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
        // The order of the pointers is the order of the lines in the file.
        for (bool *selected :
             {&options.zeroSize, &options.duplicates, &options.sameName, &options.portions})
            *selected = boolean(nextLine());
        // These lines hold a check box state from 0 to 2, not a Boolean word; both 1 and 2 switch
        // the option on.
        for (bool *checked : {&options.fuzzy, &options.hidden, &options.protectSystemDirs})
            *checked = number(nextLine(), kMaxCheckValue) != 0;
    }

    void readPathList(bool old)
    {
        const std::int64_t count = number(nextLine(), kMaxPathEntries);
        // A count of 30000 in a file with ten lines left fails here, before the reserve.
        if (count > m_linesLeft)
            throw Fault{"more path entries than lines in the file"};
        m_content.pathList.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i)
            m_content.pathList.push_back(parsePathEntry(nextLine(), old));
    }

    static engine::PathEntry parsePathEntry(std::string_view line, bool old)
    {
        std::array<std::string_view, 7> fields{};
        const std::size_t count = splitFields(line, fields);
        const char *const fieldCounts
            = old ? "a path line of version 1.2.0 holds 6 fields"
                  : "a path line holds 7 fields for an included entry, 3 for an excluded one";
        // The upper bound keeps fields[count - 1] inside the array. The lower bound is for the
        // newer form: with one field, the path would double as the flag and cells would wrap below
        // 0.
        if (count > fields.size() || (!old && count < 2))
            throw Fault{fieldCounts};
        engine::PathEntry entry;
        entry.text = std::string(fields[0]);
        std::size_t cells = count - 1;
        // The newer form ends with a Boolean that tells included from excluded entries. It is not
        // a cell, hence the decrement: 7 fields leave 5 cells, 3 leave 1. An old line has no such
        // field, and its 6 fields give 5 cells.
        if (!old) {
            entry.icon = boolean(fields[count - 1]) ? engine::PathEntry::kIncludeIcon
                                                    : engine::PathEntry::kExcludeIcon;
            --cells;
        }
        // The icon must be set by now, because it decides how many cells are expected.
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
        // No row is done yet; the first one sets the position to 1.
        progress.position = -1;
        progress.ticking = true;
    }

    // False when cancelled.
    bool readList(std::size_t j, std::string_view listCountLine)
    {
        const std::int64_t rowCount = number(nextLine(), INT32_MAX);
        // Remembered because the tag line is read before the count is checked, and a wrong count
        // should be reported on its own line.
        const std::int64_t countLine = m_line;
        ResultList &list = m_lists.lists[j];
        list.tag = std::string(nextLine());
        // Checked after the tag, so that only lines which could still be rows are counted. Lines
        // of later lists are included, so this bounds the reserve below but does not prove that
        // the rows are there.
        if (rowCount > m_linesLeft)
            throw Fault{"more rows than lines in the file", countLine};
        engine::ProgressState &progress = m_host.progress();
        progress.progressText = {engine::Message(
            "Progress",
            QT_TRANSLATE_NOOP(
                "Progress", "Loading search session %1 of %2 - processing [value] of %3 files..."),
            {std::to_string(j + 1), std::string(listCountLine), std::to_string(rowCount)})};
        progress.itemCount = rowCount;
        list.rows.reserve(list.rows.size() + static_cast<std::size_t>(rowCount));
        for (std::int64_t r = 1; r <= rowCount; ++r) {
            ResultRow row = parseRow(nextLine());
            if (admit(row))
                list.rows.push_back(std::move(row));
            // Left-out rows count too, so the position reaches itemCount at the end.
            progress.position = r;
            m_host.yieldToUi();
            // Asked after the yield, during which the host can set the flag. The row just read is
            // already in the list.
            if (m_host.cancelRequested())
                return false;
        }
        return true;
    }

    ResultRow parseRow(std::string_view line)
    {
        RowFields fields{};
        const std::size_t count = splitFields(line, fields);
        // splitFields returns 9 for a line with too many fields, so this test refuses those as
        // well.
        if (count != 7 && count != 8)
            throw Fault{"a row line holds 7 fields, or 8 with a version"};
        ResultRow row;
        if (!engine::IsPlainFileName(fields[0]))
            throw Fault{"the name is empty, \".\", \"..\" or holds \"/\""};
        if (!IsNormalFolder(fields[1]))
            throw Fault{"\"In Folder\" is not absolute, lexically normal and ending in \"/\""};
        row.name = std::string(fields[0]);
        row.folder = m_lists.folderTexts.get(fields[1]);
        const std::optional<std::int32_t> group = ParseGroupCell(fields[2]);
        const std::optional<std::int64_t> size = ParseSizeCell(fields[3]);
        const std::optional<std::int64_t> date = m_localTimes.parse(fields[4]);
        // The three cells are parsed before this test, and the message names the first bad one in
        // column order.
        if (!group || !size || !date)
            throw Fault{std::string(!group  ? "\"Duplicate #\""
                                    : !size ? "\"Size (Bytes)\""
                                            : "\"Date Modified\"")
                        + " is not in the form of its column"};
        row.groupNumber = *group;
        row.size = *size;
        row.modified = *date;
        // With 8 fields the sixth is the version and the seventh, the stored key, is passed over.
        // With 7 fields the sixth is not read.
        if (count == 8) {
            // The stored key is not trusted: files from elsewhere may use another form.
            row.hasVersion = true;
            row.version = std::string(fields[5]);
        }
        // The mark is the last field in both forms, at index 6 or 7.
        row.marked = boolean(fields[count - 1]);
        return row;
    }

    // A row that no search of the session's own path entries could have
    // found is left out. A row in a system folder, judged by the real folder
    // an entry reaches it in, keeps no mark, whatever the session's "Protect
    // System Folder" says: the file sets that switch itself, and system files
    // are often identical bytes.
    bool admit(ResultRow &row)
    {
        // Tested before the mark, so that a row left out is not also counted as a dropped mark.
        if (!m_bounds->admits(row.folder, row.name)) {
            ++m_leftOutRows;
            return false;
        }
        if (row.marked && m_bounds->liesInSystemFolder(row.folder, row.name)) {
            row.marked = false;
            ++m_droppedMarks;
        }
        return true;
    }

    // A view, as are the lines and fields cut from it, so the caller's text must outlive the
    // reader.
    std::string_view m_text;
    SessionContent &m_content;
    ResultLists &m_lists;
    engine::TaskHost &m_host;
    // The position of the CR LF that ended the line read last; -1 before the first line.
    std::int32_t m_cursor = -1;
    std::int64_t m_line = 0;      // the number of the line read last
    std::int64_t m_linesLeft = 0; // complete lines after the cursor
    // Shared by the rows of all lists, so that the offset found for one row can serve the next.
    LocalTimes m_localTimes;
    std::optional<SessionBounds> m_bounds; // from the path entries, once they are read
    std::size_t m_leftOutRows = 0;
    std::size_t m_droppedMarks = 0;
};

} // namespace

int ReadWholeFile(const std::string &fileName, std::string &text)
{
    text.clear();
    int fd = -1;
    do {
        // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; its type is refused after
        // fstat. A signal may interrupt the open, which is then repeated.
        fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    struct stat st
    {
    };
    // Asks the open descriptor and not the name, so the type and size belong to the file that is
    // read.
    int error = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (error == 0 && !S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (error == 0 && st.st_size > kMaxSessionFileBytes)
        error = EFBIG;
    if (error == 0) {
        // One byte more than the size tells a file that grew meanwhile.
        text.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t done = 0;
        error = engine::ReadUpTo(fd, text.data(), text.size(), 0, done);
        // Cuts the buffer to the bytes that arrived. For a size of 100 the buffer holds 101: 60
        // bytes read give a shorter text without an error, 101 give EFBIG.
        text.resize(done);
        if (error == 0 && done > static_cast<std::size_t>(st.st_size))
            error = EFBIG; // it grows while being read: no end to wait for
    }
    ::close(fd);
    // Part of a file is not handed out together with an error.
    if (error != 0)
        text.clear();
    return error;
}

std::optional<std::string_view> NextLine(std::string_view text, std::int32_t &cursor)
{
    // Steps over the two bytes of the CR LF. For "ab", CR LF, "cd", CR LF the cursor goes from -1
    // to 2 and then 6; the next start is 8, the end of the text, where no further line is found.
    const std::size_t start = cursor < 0 ? 0 : static_cast<std::size_t>(cursor) + 2;
    if (start > text.size())
        return std::nullopt;
    const std::size_t end = text.find(kLineEnd, start);
    // The cursor is left as it was when no line follows. The second test keeps the cast to 32 bits
    // lossless.
    if (end == std::string_view::npos || end > static_cast<std::size_t>(INT32_MAX))
        return std::nullopt;
    cursor = static_cast<std::int32_t>(end);
    return text.substr(start, end - start);
}

LoadOutcome LoadSessionText(std::string_view text, SessionContent &content, ResultLists &lists,
                            engine::TaskHost &host)
{
    if (text.size() > static_cast<std::size_t>(kMaxSessionFileBytes)) {
        LoadOutcome outcome;
        outcome.status = LoadStatus::Failed;
        outcome.error = EFBIG;
        return outcome;
    }
    LoadOutcome outcome = SessionReader(text, content, lists, host).run();
    // Done after a failed or cancelled load too, since the lists keep the rows read so far. The
    // protection is switched on whatever the option in the file says.
    lists.rememberSearchedFolders(content.pathList);
    lists.systemFoldersProtected = true;
    return outcome;
}

LoadOutcome LoadSession(const std::string &fileName, SessionContent &content, ResultLists &lists,
                        engine::TaskHost &host)
{
    std::string text;
    // On a read error content and lists are left untouched, and the outcome's line stays 0.
    if (const int error = ReadWholeFile(fileName, text)) {
        LoadOutcome outcome;
        outcome.status = LoadStatus::Failed;
        outcome.error = error;
        return outcome;
    }
    return LoadSessionText(text, content, lists, host);
}

engine::MessageText UnsupportedVersionMessage(const LoadOutcome &outcome)
{
    // A damaged file can hold a first line of any length; a box shows its start.
    constexpr std::size_t kShown = 64;
    std::string version = outcome.versionLine.substr(0, kShown);
    // Exactly 64 bytes are shown whole; 65 become the first 64 and the dots.
    if (outcome.versionLine.size() > kShown)
        version += "...";
    return engine::Message(
        "SessionFile",
        QT_TRANSLATE_NOOP("SessionFile",
                          "File version %1 not supported. Search session can't be read."),
        {version});
}

std::string UnsupportedVersionText(const LoadOutcome &outcome)
{
    return English(UnsupportedVersionMessage(outcome));
}

engine::MessageTexts LoadFailureMessage(const LoadOutcome &outcome)
{
    engine::MessageTexts text
        = {engine::Message("SessionFile",
                           QT_TRANSLATE_NOOP("SessionFile", "Loading search session failed. ")),
           engine::Verbatim("\r\n"), ErrorNumberMessage(outcome.error)};
    // The detail is empty when the file could not be read or was too large, as no line is at fault
    // then.
    if (!outcome.detail.empty())
        text.push_back(engine::Verbatim(" (" + outcome.detail + ")"));
    return text;
}

std::string LoadFailureText(const LoadOutcome &outcome)
{
    return English(LoadFailureMessage(outcome));
}

// Builds up to two sentences, one for rows and one for marks, and returns an empty list when both
// counts are 0.
engine::MessageTexts LoadCorrectionsMessage(const LoadOutcome &outcome)
{
    engine::MessageTexts text;
    if (outcome.leftOutRows > 0)
        text.push_back(engine::CountedText(
            "SessionFile",
            QT_TRANSLATE_N_NOOP("SessionFile", "%n row was left out: its file lies outside what "
                                               "the session's path list searches."),
            QT_TRANSLATE_N_NOOP("SessionFile", "%n rows were left out: their files lie outside "
                                               "what the session's path list searches."),
            static_cast<long long>(outcome.leftOutRows)));
    if (outcome.droppedMarks == 0)
        return text;
    // The line break belongs between the two sentences, so it is added only when the first one is
    // there.
    if (!text.empty())
        text.push_back(engine::Verbatim("\r\n"));
    text.push_back(engine::CountedText(
        "SessionFile",
        QT_TRANSLATE_N_NOOP("SessionFile",
                            "%n mark was dropped: its file lies in a protected system folder."),
        QT_TRANSLATE_N_NOOP("SessionFile",
                            "%n marks were dropped: their files lie in protected system folders."),
        static_cast<long long>(outcome.droppedMarks)));
    return text;
}

std::string LoadCorrectionsText(const LoadOutcome &outcome)
{
    return English(LoadCorrectionsMessage(outcome));
}

} // namespace tessary::session
