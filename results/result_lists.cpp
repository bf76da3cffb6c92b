// SPDX-License-Identifier: MIT
#include "results/result_lists.h"

#include "engine/case_fold.h"
#include "engine/file_version.h"
#include "engine/path_text.h"
#include "results/mark_totals.h"
#include "results/row_order.h"

#include <algorithm>
#include <ctime>
#include <numeric>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace tessary::results {

namespace {

// In column order, but counted from 0, while the column constants count from 1: column c has its
// text at index c - 1. Each ResultList copies these texts, because sorting writes a marker into
// its own copy.
constexpr std::array<const char *, kColumnCount> kHeaders
    = {"Name", "In Folder", "Duplicate #", "Size (Bytes)", "Date Modified", "File version"};

// The marker is exactly two characters, a sign and a space, because StripOrderMarker cuts two.
// Change both together.
std::string markedHeader(const std::string &header, bool descending)
{
    return (descending ? "v " : "^ ") + header;
}

} // namespace

// The order must follow the values of ResultListId, which index this array in the ResultList
// constructor and in TabCaptionMessage. The macro only marks the texts for translation; the
// strings stay English here. None may contain "(", since updateCount cuts a caption there.
const std::array<const char *, kListCount> kTabCaptions
    = {QT_TRANSLATE_NOOP("ResultList", "Zero Size"), QT_TRANSLATE_NOOP("ResultList", "Duplicates"),
       QT_TRANSLATE_NOOP("ResultList", "Same Name"), QT_TRANSLATE_NOOP("ResultList", "Portions"),
       QT_TRANSLATE_NOOP("ResultList", "Report - read errors")};

// A list number past the last caption throws std::out_of_range, as at() checks it.
engine::MessageText TabCaption(std::size_t list)
{
    return engine::Message("ResultList", kTabCaptions.at(list));
}

// Chooses the group key: the number for these two lists, the case-folded name for Same Name.
// sameGroup, the sort in updateCount and RemoveLoneGroups all follow this choice, so they agree on
// what a group is.
bool ListGroupsByNumber(ResultListId id)
{
    return id == ResultListId::Duplicates || id == ResultListId::Portions;
}

bool ListHasGroups(ResultListId id)
{
    return ListGroupsByNumber(id) || id == ResultListId::SameName;
}

// "^ Name" becomes "Name", and "Name" comes back unchanged. Only the first character is tested, so
// a header text must not itself begin with "^" or a small "v", or it would lose two characters.
std::string StripOrderMarker(const std::string &header)
{
    if (header.empty() || (header.front() != '^' && header.front() != 'v'))
        return header;
    // The minimum keeps substr in range: a header of one character gives "", where a start of 2
    // would throw.
    return header.substr(std::min<std::size_t>(2, header.size()));
}

ResultList::ResultList(ResultListId id)
    : caption(kTabCaptions[static_cast<std::size_t>(id)])
    , m_id(id)
{
    for (std::size_t c = 0; c < headers.size(); ++c)
        headers[c] = kHeaders[c];
    if (id == ResultListId::ZeroSize)
        headers[ColVersion - 1] = "File Version";
}

// Drops the rows only. Caption, headers, filter and the group count kept in ResultLists stay as
// they were; clearAll resets those as well.
void ResultList::clear()
{
    rows.clear();
}

// Takes a column counted from 1 and ignores one out of range. An order of 0 is ascending, any
// other value descending. sortCell keeps the column counted from 0, so column 3 is stored as 2.
void ResultList::sortResultList(int column, int order)
{
    if (column < ColName || column > ColVersion)
        return;
    const bool descending = order != 0;
    ReorderRows(rows, static_cast<Column>(column), descending);
    sortCell = column - 1;
    sortOrder = descending ? 1 : 0;
    sorted = true;
    // Every header is stripped before one is marked. Otherwise the previous column would keep its
    // marker, and sorting the same column twice would give "v ^ Name".
    for (std::string &header : headers)
        header = StripOrderMarker(header);
    std::string &sortedHeader = headers[static_cast<std::size_t>(column - 1)];
    sortedHeader = markedHeader(sortedHeader, descending);
}

// Both row numbers must be below the row count; they are not checked. Callers compare neighbours
// only, so their result depends on the list being sorted by its group key.
bool ResultList::sameGroup(std::size_t r1, std::size_t r2) const
{
    if (ListGroupsByNumber(m_id))
        return rows[r1].groupNumber == rows[r2].groupNumber;
    return engine::EqualFolded(rows[r1].name, rows[r2].name);
}

// The lists must stand in the order of ResultListId: updateCount stores group counts by position,
// and ReportCountMessage reads them by id.
ResultLists::ResultLists()
    : lists{ResultList(ResultListId::ZeroSize), ResultList(ResultListId::Duplicates),
            ResultList(ResultListId::SameName), ResultList(ResultListId::Portions),
            ResultList(ResultListId::ReadErrors)}
{
    // Gives the empty lists their first counts, such as "Zero Size(0)" and "Duplicates(0/0)".
    updateCount(-1);
}

void ResultLists::addResultItem(engine::Finding finding, const engine::FileRecord &record,
                                std::int64_t modified, const engine::PackedStamp &stamp)
{
    addResultItem(ListOf(finding), record, modified, stamp);
}

void ResultLists::reserveRows(engine::Finding finding, std::size_t count)
{
    reserveRows(ListOf(finding), count);
}

void ResultLists::addResultItem(ResultListId id, const engine::FileRecord &record)
{
    addResultItem(id, record, FileDate(record.path, record.id, record.size));
}

void ResultLists::addResultItem(ResultListId id, const engine::FileRecord &record,
                                std::int64_t modified)
{
    addResultItem(id, record, modified, engine::PackedStamp{});
}

// The other overloads end here. The row is appended at the end, whatever the list's sort order,
// and captions, group counts and colours are not touched; updateCount and colorGroups bring them
// up to date.
void ResultLists::addResultItem(ResultListId id, const engine::FileRecord &record,
                                std::int64_t modified, const engine::PackedStamp &stamp)
{
    ResultList &target = list(id);
    ResultRow &row = target.rows.emplace_back();
    row.name = engine::FileNameOf(record.path);
    row.folder = folderTexts.get(engine::FolderOf(record.path));
    row.groupNumber = record.groupNumber;
    row.size = record.size;
    row.modified = modified;
    row.id = record.id;
    row.stamp = stamp;
    if (!showVersions)
        return;
    row.version = engine::ReadFileVersion(std::string(record.path));
    // Set even if the version text comes back empty, so a row that was looked up differs from one
    // added while versions were off.
    row.hasVersion = true;
    target.tag = "Ver";
}

void ResultLists::reserveRows(ResultListId id, std::size_t count)
{
    std::vector<ResultRow> &rows = list(id).rows;
    // reserve takes a total, not an increase: with 100 rows present and 50 expected it must ask
    // for 150.
    rows.reserve(rows.size() + count);
}

// Counts the places where the group changes between neighbours, so the rows must be sorted by
// group. Numbers 1, 1, 2, 2, 2 give 2 groups, but 1, 2, 1 would give 3. A list of one row counts
// as no group.
std::int32_t ResultLists::countGroups(const ResultList &target) const
{
    const std::size_t count = target.rows.size();
    std::int32_t groups = count > 1 ? 1 : 0;
    for (std::size_t r = 1; r < count; ++r)
        if (!target.sameGroup(r - 1, r))
            ++groups;
    return groups;
}

// Takes one list number, or -1 for all; other values are ignored. It does more than count: a list
// with groups is sorted again, ascending by its group key, because countGroups needs that order.
// Any other order the list had is lost.
void ResultLists::updateCount(int listIndex)
{
    if (listIndex < -1 || listIndex >= kListCount)
        return;
    const int first = listIndex == -1 ? 0 : listIndex;
    const int last = listIndex == -1 ? kListCount - 1 : listIndex;
    for (int i = first; i <= last; ++i) {
        ResultList &target = lists[static_cast<std::size_t>(i)];
        std::int32_t groups = 0;
        if (ListHasGroups(target.id())) {
            target.sortResultList(ListGroupsByNumber(target.id()) ? ColGroupNumber : ColName, 0);
            groups = countGroups(target);
        }
        // Cuts the old counts before adding new ones: "Duplicates(5/2)" becomes "Duplicates" and
        // then "Duplicates(7/3)". A caption without counts is kept whole, since find then returns
        // npos.
        std::string text = target.caption.substr(0, target.caption.find('('));
        text += "(" + std::to_string(target.rows.size());
        if (ListHasGroups(target.id()))
            text += "/" + std::to_string(groups);
        target.caption = text + ")";
        groupCounts[static_cast<std::size_t>(i)] = groups;
    }
}

// Moves to the next colour wherever the group changes and starts over after the last one, so
// groups far apart can share a colour. The rows must be sorted by group. Unlike updateCount it
// does not accept -1, and with fewer than two rows it leaves the colour as it is.
void ResultLists::colorGroups(int listIndex)
{
    if (listIndex < 0 || listIndex >= kListCount)
        return;
    ResultList &target = lists[static_cast<std::size_t>(listIndex)];
    if (target.rows.size() < 2)
        return;
    std::int8_t c = 0;
    target.rows[0].color = c;
    for (std::size_t r = 1; r < target.rows.size(); ++r) {
        if (!target.sameGroup(r - 1, r))
            c = static_cast<std::int8_t>((c + 1) % kGroupColorCount);
        target.rows[r].color = c;
    }
}

// Sorting comes first because colorGroups compares neighbours. The closing updateCount sorts the
// grouped lists by the same columns again, so the colours still change at the group borders. The
// read errors are not sorted.
void ResultLists::showResults()
{
    list(ResultListId::Duplicates).sortResultList(ColGroupNumber, 0);
    list(ResultListId::SameName).sortResultList(ColName, 0);
    list(ResultListId::ZeroSize).sortResultList(ColName, 0);
    list(ResultListId::Portions).sortResultList(ColGroupNumber, 0);
    for (const ResultListId id :
         {ResultListId::Duplicates, ResultListId::SameName, ResultListId::Portions})
        colorGroups(static_cast<int>(id));
    updateCount(-1);
}

void ResultLists::clearAll()
{
    folderTexts.clear();
    searchedFolders.clear();
    searchStarted = static_cast<std::int64_t>(std::time(nullptr));
    systemFoldersProtected = true;
    for (ResultList &target : lists) {
        target.clear();
        target.filter = RowFilter();
        target.sorted = false;
        // An empty list that fills in arrival order must not show an order.
        for (std::string &header : target.headers)
            header = StripOrderMarker(header);
    }
    // Comes after the rows are gone, so that captions and group counts fall back to zero.
    updateCount(-1);
}

void ResultLists::rememberSearchedFolders(const std::vector<engine::PathEntry> &entries)
{
    searchedFolders.clear();
    for (const engine::PathEntry &entry : entries) {
        const std::size_t slash = entry.text.rfind('/');
        if (!entry.isExclusion() && slash != std::string::npos)
            searchedFolders.push_back(entry.text.substr(0, slash + 1));
    }
}

std::string ReportCountText(const ResultLists &lists, std::int64_t filesSkipped)
{
    engine::SearchOutcome outcome;
    outcome.filesSkipped = filesSkipped;
    return ReportCountText(lists, outcome);
}

namespace {

// 1204 as "1,204".
std::string GroupedDigits(std::int64_t n)
{
    // The sign is added only at the end, so that it is not counted as a digit.
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Works from the right, so an inserted comma does not shift the places still to come: 1234567
    // becomes "1234,567", then "1,234,567". The position is signed because it drops below zero;
    // for "204" it starts at 0 and no comma is set.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return (n < 0 ? "-" : "") + digits;
}

} // namespace

// Row counts are read from the lists at once, but group counts are those of the last updateCount.
// Call that after changing rows, or the two will not match.
engine::MessageTexts ReportCountMessage(const ResultLists &lists,
                                        const engine::SearchOutcome &outcome)
{
    engine::MessageTexts text;
    const auto line = [&text](const char *source, std::vector<std::string> args) {
        text.push_back(engine::Message("ResultList", source, std::move(args)));
        // The line break is a verbatim piece of its own, which keeps it out of the translatable
        // text.
        text.push_back(engine::Verbatim("\r\n"));
    };
    const auto rows = [&](ResultListId id) { return std::to_string(lists.list(id).rows.size()); };
    const auto groups = [&](ResultListId id) {
        return std::to_string(lists.groupCounts[static_cast<std::size_t>(id)]);
    };
    // Simple Fuzzy Match groups files that are only alike, by design.
    const bool fuzzy = outcome.fuzzy;
    line(QT_TRANSLATE_NOOP("ResultList", "No. of zero-size files: %1"),
         {rows(ResultListId::ZeroSize)});
    line(fuzzy ? QT_TRANSLATE_NOOP("ResultList",
                                   "No. of duplicate(similar-content) files: %1, %2 group(s)")
               : QT_TRANSLATE_NOOP("ResultList",
                                   "No. of duplicate(same-content) files: %1, %2 group(s)"),
         {rows(ResultListId::Duplicates), groups(ResultListId::Duplicates)});
    line(fuzzy ? QT_TRANSLATE_NOOP("ResultList", "Space taken by extra similar files: %1")
               : QT_TRANSLATE_NOOP("ResultList", "Space taken by extra copies: %1"),
         {SizeText(ExtraCopyBytes(lists.list(ResultListId::Duplicates)))});
    line(QT_TRANSLATE_NOOP("ResultList", "No. of same-name files: %1, %2 group(s)"),
         {rows(ResultListId::SameName), groups(ResultListId::SameName)});
    line(QT_TRANSLATE_NOOP("ResultList", "No. of truncated files(file portions): %1, %2 group(s)"),
         {rows(ResultListId::Portions), groups(ResultListId::Portions)});
    line(QT_TRANSLATE_NOOP("ResultList", "No. of files with reading error: %1"),
         {rows(ResultListId::ReadErrors)});
    if (outcome.filesSkipped > 0)
        line(QT_TRANSLATE_NOOP("ResultList",
                               "No. of files skipped (their length could not be read): %1"),
             {std::to_string(outcome.filesSkipped)});
    if (outcome.foldersSkipped > 0)
        line(QT_TRANSLATE_NOOP("ResultList", "No. of folders skipped (they could not be read): %1"),
             {std::to_string(outcome.foldersSkipped)});
    if (outcome.memoryUsed)
        line(QT_TRANSLATE_NOOP("ResultList",
                               "Read: %1 files (%2); known from earlier searches: %3 files"),
             {GroupedDigits(outcome.filesRead), SizeText(outcome.bytesRead),
              GroupedDigits(outcome.filesKnown)});
    return text;
}

std::string ReportCountText(const ResultLists &lists, const engine::SearchOutcome &outcome)
{
    return English(ReportCountMessage(lists, outcome));
}

// Replaces the English name in the caption by its translatable message and keeps the counts as
// they are: "Duplicates(7/3)" gives the message for "Duplicates" followed by "(7/3)".
engine::MessageTexts TabCaptionMessage(const ResultList &list)
{
    const std::size_t counts = list.caption.find('(');
    return {TabCaption(static_cast<std::size_t>(list.id())),
            engine::Verbatim(counts == std::string::npos ? std::string()
                                                         : list.caption.substr(counts))};
}

// Accepts the rows in any order and leaves them there, since only row numbers are sorted. If a
// group holds /a/x, /a/x again and /b/x, 100 bytes each, the result is 100: the repeated path is
// the same file and takes no extra space. A negative size adds nothing.
std::int64_t ExtraCopyBytes(const ResultList &duplicates)
{
    const std::vector<ResultRow> &rows = duplicates.rows;
    // Row numbers ordered by group, then by path, so that each group and each
    // file listed twice lie side by side.
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&rows](std::size_t a, std::size_t b) {
        const ResultRow &x = rows[a];
        const ResultRow &y = rows[b];
        if (x.groupNumber != y.groupNumber)
            return x.groupNumber < y.groupNumber;
        return x.folder != y.folder ? x.folder < y.folder : x.name < y.name;
    });
    std::int64_t extra = 0;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const ResultRow &previous = rows[order[i - 1]];
        const ResultRow &row = rows[order[i]];
        const bool sameFile = row.folder == previous.folder && row.name == previous.name;
        // Every member after a group's first one is an extra copy.
        if (row.groupNumber == previous.groupNumber && !sameFile)
            extra += std::max<std::int64_t>(row.size, 0);
    }
    return extra;
}

namespace {

// Marks the rows whose key no other row of the list shares. The counts look
// at the keys where they lie, so a text key is not copied again.
template <typename KeyOf>
std::vector<char> rowsAlone(const std::vector<ResultRow> &rows, KeyOf keyOf)
{
    using Key = std::decay_t<decltype(keyOf(rows.front()))>;
    using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;
    // For text keys the map below holds views into these strings, so the vector must be complete
    // before counting starts and stay unchanged until the function returns.
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const ResultRow &row : rows)
        keys.push_back(keyOf(row));
    std::unordered_map<KeyView, std::size_t> members;
    members.reserve(rows.size());
    for (const Key &key : keys)
        ++members[KeyView(key)];
    std::vector<char> alone(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        alone[r] = members.find(KeyView(keys[r]))->second == 1 ? 1 : 0;
    return alone;
}

} // namespace

// Counts keys over the whole list, so the rows need not be sorted, and those kept stay in their
// order. Groups 1, 2, 2, 3 leave 2, 2 and return 2. Captions and group counts are not updated
// here.
std::size_t RemoveLoneGroups(ResultList &list)
{
    std::vector<ResultRow> &rows = list.rows;
    if (!ListHasGroups(list.id()) || rows.empty())
        return 0;
    // The same keys as sameGroup: the number, or the name case-folded
    // (equal folded texts are exactly the names EqualFolded calls equal).
    const std::vector<char> alone
        = ListGroupsByNumber(list.id())
              ? rowsAlone(rows, [](const ResultRow &row) { return row.groupNumber; })
              : rowsAlone(rows, [](const ResultRow &row) { return engine::FoldCase(row.name); });
    std::size_t kept = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (alone[r] != 0)
            continue;
        // Until the first row is dropped, kept equals r, and the test avoids moving a row onto
        // itself, which could lose its texts.
        if (kept != r)
            rows[kept] = std::move(rows[r]);
        ++kept;
    }
    const std::size_t removed = rows.size() - kept;
    // The rows from kept onward are leftovers, either dropped or already moved forward.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end());
    return removed;
}

} // namespace tessary::results
