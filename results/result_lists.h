// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"
#include "engine/message_text.h"
#include "engine/path_entry.h"
#include "engine/safe_open.h"
#include "engine/search_driver.h"
#include "engine/search_host.h"
#include "results/row_filter.h"
#include "results/shared_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tessary::results {

// The five result lists, in tab order; session files store these indexes.
enum class ResultListId : int {
    ZeroSize = 0,
    Duplicates = 1,
    SameName = 2,
    Portions = 3,
    ReadErrors = 4
};

// The list that shows a finding of the search.
[[nodiscard]] constexpr ResultListId ListOf(engine::Finding finding)
{
    switch (finding) {
    case engine::Finding::ZeroSize:
        return ResultListId::ZeroSize;
    case engine::Finding::Duplicate:
        return ResultListId::Duplicates;
    case engine::Finding::SameName:
        return ResultListId::SameName;
    case engine::Finding::Portion:
        return ResultListId::Portions;
    case engine::Finding::ReadError:
        break;
    }
    return ResultListId::ReadErrors;
}

constexpr int kListCount = 5;
constexpr int kColumnCount = 6;
constexpr int kGroupColorCount = 6;

// Columns, numbered as the headers are (1-based). Cell k belongs to column k + 1.
enum Column : int {
    ColName = 1,
    ColFolder = 2,
    ColGroupNumber = 3,
    ColSize = 4,
    ColDate = 5,
    ColVersion = 6
};

// A modification time that could not be read; shown as 1899/12/30 00:00:00.
constexpr std::int64_t kNoDate = engine::kNoModifiedTime;

// One row of a result list. Texts are kept as the file system's bytes; the
// cells the list shows are formatted from the fields on demand.
struct ResultRow
{
    // The fields are ordered by size, so that a million rows waste no padding.
    std::string name;                // after the last "/"
    SharedText folder;               // up to and including the last "/"; one per folder
    SharedText version;              // cell 5; its key is verKey()
    std::int64_t size = 0;           // bytes
    std::int64_t modified = kNoDate; // seconds since the epoch
    engine::FileIdentity id;         // of the file found; {0, 0} when loaded from a session
    engine::PackedStamp stamp;       // under which its bytes were compared; none from a session
    std::int32_t groupNumber = -1;   // -1 no group, -3 read error
    std::int8_t color = -1;          // index into the group palette; -1 = the list's default
    // One bit each, so that the flags fit in the last word of the row.
    bool hasVersion : 1 = false; // cell 5 exists
    bool marked : 1 = false;
    bool selected : 1 = false;
    bool hidden : 1 = false; // by the list's filter (RowFilter); kept while sorted
    // Shown by the filter only because another row of its group matches
    // (ResultList::wholeGroups); kept while sorted.
    bool byGroup : 1 = false;

    [[nodiscard]] std::string path() const { return folder.str() + name; }
    // Whether the list's filter matches the row itself: the marking commands
    // act on these rows. Without a filter every row matches.
    [[nodiscard]] bool matchesFilter() const { return !hidden && !byGroup; }
    // VersionSortKey of the version cell ("" without one), made when asked: a
    // million rows need not hold a second text each.
    [[nodiscard]] std::string verKey() const;
    // The text of cell k (0 = row text, 1 folder, 2 "Duplicate #", 3 size,
    // 4 date, 5 version; "" when absent), as the list shows it.
    [[nodiscard]] std::string cell(int k) const;
};

// One of the five lists: rows, version flag, sort state, header captions.
class ResultList
{
public:
    explicit ResultList(ResultListId id);

    [[nodiscard]] ResultListId id() const { return m_id; }
    std::vector<ResultRow> rows;
    std::string tag; // "Ver" once a row with a version cell was added

    // Sort state: cell (0 = row text), order (0 ascending, 1 descending).
    int sortCell = 0;
    int sortOrder = 0;
    bool sorted = false;

    // Header captions, columns 1..6, with the order marker on the sorted one.
    std::array<std::string, kColumnCount> headers;
    std::string caption; // tab caption, e.g. "Duplicates(12/5)"
    // The filter of the shown rows (SetRowFilter); clearAll() empties it.
    RowFilter filter;
    // The filter shows every row of a group with a row that matches
    // (SetWholeGroups); clearAll() leaves it as it is.
    bool wholeGroups = false;

    void clear(); // rows only; the version flag stays
    // Sorts by column 1..6, order 0 ascending or 1 descending, and moves the
    // order marker ("^ " or "v ") to that column's header. Names and folders
    // compare case-folded; numbers, dates and version keys by value.
    void sortResultList(int column, int order);
    // The group key of row r: "Duplicate #" for lists 1 and 3, the name
    // otherwise. Equal keys compare exactly for numbers, case-folded for names.
    [[nodiscard]] bool sameGroup(std::size_t r1, std::size_t r2) const;

private:
    ResultListId m_id;
};

// Whether the rows of the list form groups of copies or of equal names:
// Duplicates and Portions by "Duplicate #", Same Name by the name with
// letter case ignored. The zero-size files and the read errors form none.
[[nodiscard]] bool ListHasGroups(ResultListId id);
[[nodiscard]] bool ListGroupsByNumber(ResultListId id);

// Removes the order marker from a header caption.
std::string StripOrderMarker(const std::string &header);

// The five lists of the window and their group counts. It is the engine's
// result sink: the search adds rows here.
class ResultLists final : public engine::ResultSink
{
public:
    ResultLists();

    std::array<ResultList, kListCount> lists;
    std::array<std::int32_t, kListCount> groupCounts{};
    bool showVersions = false; // "Show File Version": rows get a version cell
    // The folder texts the rows share; emptied with the lists.
    FolderTexts folderTexts;
    // What the rows were found with: the folders of the included path
    // entries (a file command resolves a row's path below them without
    // following a link), and when the search began (its stamps were taken
    // later). clearAll() empties the folders and sets the moment to now.
    std::vector<std::string> searchedFolders;
    std::int64_t searchStarted = 0;
    // The search ran with "Protect System Folder": a file command leaves a
    // file in a protected system folder alone. Rows from a session count as
    // protected whatever the session says. clearAll() sets it.
    bool systemFoldersProtected = true;

    ResultList &list(ResultListId id) { return lists[static_cast<std::size_t>(id)]; }
    [[nodiscard]] const ResultList &list(ResultListId id) const
    {
        return lists[static_cast<std::size_t>(id)];
    }

    // A finding of the search, added to the list that shows it.
    void addResultItem(engine::Finding finding, const engine::FileRecord &record,
                       std::int64_t modified, const engine::PackedStamp &stamp) override;
    void reserveRows(engine::Finding finding, std::size_t count) override;
    // A row with the date the search read (kNoDate when none) and the stamp
    // of its comparison.
    void addResultItem(ResultListId id, const engine::FileRecord &record, std::int64_t modified,
                       const engine::PackedStamp &stamp);
    // The same without a stamp.
    void addResultItem(ResultListId id, const engine::FileRecord &record, std::int64_t modified);
    // A row whose date is read now.
    void addResultItem(ResultListId id, const engine::FileRecord &record);
    void reserveRows(ResultListId id, std::size_t count);

    // Re-sorts lists with groups, counts rows and groups, rewrites the tab
    // caption and groupCounts. listIndex: a list index, or -1 for all five.
    void updateCount(int listIndex);
    // Colours the rows of one list by group, cycling through the palette.
    void colorGroups(int list);
    // The sorting, colouring and counting steps that present a finished
    // search or a loaded session.
    void showResults();
    // Empties every list (enterSearchMode): rows removed, sorting off and order
    // markers removed, filters emptied, counts anew, the searched folders
    // forgotten. The version flags stay.
    void clearAll();
    // Remembers the folders of the included entries as the searched folders.
    void rememberSearchedFolders(const std::vector<engine::PathEntry> &entries);

private:
    std::int32_t countGroups(const ResultList &list) const;
};

// Tab captions without counts, in tab order.
extern const std::array<const char *, kListCount> kTabCaptions;
// The caption of a list as a message text, for the window to translate.
engine::MessageText TabCaption(std::size_t list);
// The list's tab caption with its counts ("Duplicates(12/5)"), for the
// window to translate.
engine::MessageTexts TabCaptionMessage(const ResultList &list);

// The report of the search summary, each line ending in CR LF: the counts of
// the five lists, with the space the extra copies take after the duplicates
// line, then the files and the folders that were skipped, when there were
// any. After a fuzzy search the Duplicates list holds similar files, and the
// report says so.
std::string ReportCountText(const ResultLists &lists, const engine::SearchOutcome &outcome);
// The same as message texts, for the window to translate.
engine::MessageTexts ReportCountMessage(const ResultLists &lists,
                                        const engine::SearchOutcome &outcome);
std::string ReportCountText(const ResultLists &lists, std::int64_t filesSkipped = 0);

// The bytes that the Duplicates groups would free if one file of each were
// kept: the sum over the groups of size × (members - 1), each file counted
// once, whatever the list's sort order.
std::int64_t ExtraCopyBytes(const ResultList &duplicates);

// Removes from a Duplicates, Portions or Same Name list every group left with
// a single row (its other files deleted, moved or linked away): that file is
// no longer a duplicate of anything listed. Groups are keyed as sameGroup
// keys them, whatever the list's sort order; the other rows keep their order.
// Returns how many groups were removed; other lists are left as they are.
// The caller refreshes the counts with ResultLists::updateCount.
std::size_t RemoveLoneGroups(ResultList &list);

// Version key: every part of the version text filled with leading zeros to
// five digits, joined without separator; parts that are not plain digits or
// already have five digits or more stay as they are. "" gives "".
std::string VersionSortKey(const std::string &version);

// The modification time of a regular file, in seconds since the epoch, read
// from its folder entry (the file need not be readable, its path may be
// longer than PATH_MAX); kNoDate when there is no such entry. Hidden files
// get their real date. Links, FIFOs, devices and folders give kNoDate; links
// are not followed. With an identity, the file must still be that file, of
// that size.
std::int64_t FileDate(std::string_view path);
std::int64_t FileDate(std::string_view path, const engine::FileIdentity &id,
                      std::int64_t expectedSize);
// "yyyy/mm/dd hh:mm:ss" in local time; kNoDate gives "1899/12/30 00:00:00".
std::string FormatListDate(std::int64_t modified);
// A number filled on the left with spaces to 10 characters (longer numbers as they are).
std::string PadNumber(std::int64_t value);

// CSV export lines, each ending in CR LF. visible[c - 1] tells whether column c
// is shown (width greater than zero); column 1 is always written. Name and
// folder are quoted with inner quotes doubled; a hidden "In Folder" column
// leaves the folder out of the rows too; other cells are trimmed of blanks
// and quoted only when they hold a comma, a quote or a line break. Every row
// has as many fields as the header: a row without a version has an empty
// version field. With CsvMarks::Included a last column "Marked" says True or
// False for each row.
using VisibleColumns = std::array<bool, kColumnCount>;
enum class CsvMarks { LeftOut, Included };
std::string CsvHeaderLine(const ResultList &list, const VisibleColumns &visible,
                          CsvMarks marks = CsvMarks::LeftOut);
std::string CsvRowLine(const ResultRow &row, const VisibleColumns &visible,
                       CsvMarks marks = CsvMarks::LeftOut);

} // namespace tessary::results
