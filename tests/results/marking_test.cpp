// SPDX-License-Identifier: MIT
#include "results/marking.h"
#include "tests/results/rows.h"
#include "tests/support/recording_host.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::results {
namespace {

using testing::Row;

constexpr std::int64_t kYear2001 = 978307200; // 2001-01-01 00:00:00 UTC
constexpr std::int64_t kYear2003 = 1041379200;
constexpr std::int64_t kYear2005 = 1104537600;

// The size is always 100, so the date alone sets the rows of a group apart.
ResultRow dated(std::string name, std::int32_t groupNumber, std::int64_t modified,
                bool marked = false)
{
    ResultRow row = Row(std::move(name), groupNumber, 100);
    row.modified = modified;
    row.marked = marked;
    return row;
}

ResultRow sized(std::string name, std::int32_t groupNumber, std::int64_t size, bool marked = false)
{
    ResultRow row = Row(std::move(name), groupNumber, size);
    row.marked = marked;
    return row;
}

// An empty version given here still sets hasVersion. That differs from a plain Row without a
// version, and a case below needs both kinds.
ResultRow versioned(std::string name, std::int32_t groupNumber, std::string version)
{
    ResultRow row = Row(std::move(name), groupNumber, 100);
    row.hasVersion = true;
    row.version = std::move(version);
    return row;
}

// The names of the marked rows, in list order.
std::vector<std::string> markedNames(const ResultList &list)
{
    std::vector<std::string> names;
    for (const ResultRow &row : list.rows) {
        if (row.marked)
            names.push_back(row.name);
    }
    return names;
}

using Names = std::vector<std::string>;

// The first flag chooses the row to keep: false the highest value, true the lowest. The last flag
// turns on the at-least-one rule, which only takes a mark away from a group that would otherwise
// lose its content and never adds one.
constexpr GroupCriterion kKeepNewest{false, MarkCell::Date, false};
constexpr GroupCriterion kKeepNewestAtLeastOne{false, MarkCell::Date, true};

// Groups {A, B} and {C, D, E}; D and E share the newest date. The rows come
// in an order other than the groups', so the marking must sort first.
ResultList twoGroups(bool allMarked)
{
    ResultList list(ResultListId::Duplicates);
    list.rows = {dated("C", 2, kYear2001, allMarked), dated("A", 1, kYear2001, allMarked),
                 dated("D", 2, kYear2005, allMarked), dated("B", 1, kYear2003, allMarked),
                 dated("E", 2, kYear2005, allMarked)};
    return list;
}

TEST(MarkByCriterion, KeepsOneRowPerGroupAndMarksTheOthers)
{
    struct Case
    {
        const char *what;
        bool allMarkedBefore;
        GroupCriterion criterion;
        Names marked;
    };
    // In group 1, B of 2003 is kept over A of 2001. In group 2, D and E tie at 2005 and D is kept
    // as the first in list order, so E is marked with C. Without the at-least-one rule each mark
    // is set afresh, so B and D lose the marks they had.
    const Case cases[] = {
        {"newest kept, the others marked", false, kKeepNewest, {"A", "C", "E"}},
        {"marks before are overwritten", true, kKeepNewest, {"A", "C", "E"}},
        {"at least one, nothing marked: nothing changes", false, kKeepNewestAtLeastOne, {}},
        {"at least one, all marked: the newest unmarked",
         true,
         kKeepNewestAtLeastOne,
         {"A", "C", "E"}},
        {"oldest kept", false, {true, MarkCell::Date, false}, {"B", "D", "E"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list = twoGroups(c.allMarkedBefore);
        testing::RecordingHost host;
        const MarkOutcome outcome = MarkByCriterion(list, c.criterion, host);
        EXPECT_FALSE(outcome.cancelled);
        // Sorted by group, equal numbers in their earlier order.
        EXPECT_EQ(testing::Names(list), (Names{"A", "B", "C", "D", "E"}));
        EXPECT_EQ(markedNames(list), c.marked);
        EXPECT_EQ(host.yields, 2); // once after each group
    }
}

// Marking sorts by the column that forms the groups, even when no group has two rows: the keys 3,
// 1, 2 come out as y, z, x with nothing marked. Equal keys do not always make a group: -1 joins
// all rows of Zero Size, while -3 keeps the read errors apart. In Same Name "a.txt" and "A.TXT"
// are one group.
TEST(MarkByCriterion, FindsGroupsByTheKeyOfTheList)
{
    struct Case
    {
        const char *what;
        ResultListId id;
        std::vector<ResultRow> rows;
        Names sortedNames;
        Names marked;
    };
    const Case cases[] = {
        {"all keys different: nothing marked",
         ResultListId::Duplicates,
         {dated("x", 3, kYear2001), dated("y", 1, kYear2003), dated("z", 2, kYear2005)},
         {"y", "z", "x"},
         {}},
        {"Zero Size: every row in one group",
         ResultListId::ZeroSize,
         {dated("p", -1, kYear2003), dated("q", -1, kYear2005), dated("r", -1, kYear2001)},
         {"p", "q", "r"},
         {"p", "r"}},
        {"read errors: every row a group of its own, nothing marked",
         ResultListId::ReadErrors,
         {dated("p", -3, kYear2005), dated("q", -3, kYear2003)},
         {"p", "q"},
         {}},
        {"A, A, B: one group of the two A rows, B untouched",
         ResultListId::SameName,
         {dated("b.txt", -1, kYear2001), dated("a.txt", -1, kYear2001),
          dated("A.TXT", -1, kYear2003)},
         {"a.txt", "A.TXT", "b.txt"},
         {"a.txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list(c.id);
        list.rows = c.rows;
        testing::RecordingHost host;
        MarkByCriterion(list, kKeepNewest, host);
        EXPECT_EQ(testing::Names(list), c.sortedNames);
        EXPECT_EQ(markedNames(list), c.marked);
        // The column number starts at 1, the headers at index 0. The "^ " in front shows that the
        // list is sorted by this column.
        const int key = GroupKeyColumn(c.id);
        EXPECT_EQ(list.headers[static_cast<std::size_t>(key - 1)].substr(0, 2), "^ ");
    }
}

TEST(MarkByCriterion, ALoneRowAndEveryReadErrorRowAreGroupsOfTheirOwn)
{
    struct Case
    {
        const char *what;
        ResultListId id;
        std::vector<ResultRow> rows;
        GroupCriterion criterion;
        Names marked;
        int groups;
    };
    // Marks every portion and leaves the dates of the rows alike, so that the size decides which
    // one is kept.
    const auto portion = [](std::string name, std::int32_t groupNumber, std::int64_t size) {
        return sized(std::move(name), groupNumber, size, true);
    };
    // A lone row is the one its group keeps. It loses an earlier mark under the at-least-one rule
    // and also under a plain criterion: in the second case "lone" starts marked and ends unmarked.
    // For the read errors this holds for each row, so no criterion leaves a mark there.
    const Case cases[] = {
        {"Duplicates, at least one: the lone marked row is unmarked",
         ResultListId::Duplicates,
         {dated("lone", 2, kYear2001, true), dated("old", 1, kYear2001, true),
          dated("new", 1, kYear2003, true)},
         kKeepNewestAtLeastOne,
         {"old"},
         2},
        {"Duplicates, by date: the lone row is kept",
         ResultListId::Duplicates,
         {dated("lone", 2, kYear2001, true), dated("old", 1, kYear2001),
          dated("new", 1, kYear2003)},
         kKeepNewest,
         {"old"},
         2},
        {"Same Name, at least one: the lone name is unmarked",
         ResultListId::SameName,
         {dated("x", -1, kYear2001, true), dated("lone", -1, kYear2001, true),
          dated("X", -1, kYear2003, true)},
         kKeepNewestAtLeastOne,
         {"x"},
         2},
        {"Portions, at least one: a lone beginning or whole file is unmarked",
         ResultListId::Portions,
         {portion("lone", 2, 30000), portion("whole", 1, 90000), portion("part", 1, 30000)},
         kKeepNewestAtLeastOne,
         {"part"},
         2},
        {"Zero Size, at least one: a lone row is unmarked",
         ResultListId::ZeroSize,
         {dated("lone", -1, kYear2001, true)},
         kKeepNewestAtLeastOne,
         {},
         1},
        {"read errors, at least one: every row unmarked",
         ResultListId::ReadErrors,
         {dated("p", -3, kYear2005, true), dated("q", -3, kYear2003, true),
          dated("r", -3, kYear2001, true)},
         kKeepNewestAtLeastOne,
         {},
         3},
        {"read errors, by size: nothing marked",
         ResultListId::ReadErrors,
         {sized("big", -3, 900), sized("small", -3, 100)},
         {true, MarkCell::Size, false},
         {},
         2},
        {"read errors, by version: nothing marked",
         ResultListId::ReadErrors,
         {versioned("v1", -3, "1.0"), versioned("v2", -3, "2.0")},
         {false, MarkCell::Version, false},
         {},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list(c.id);
        list.rows = c.rows;
        testing::RecordingHost host;
        MarkByCriterion(list, c.criterion, host);
        EXPECT_EQ(markedNames(list), c.marked);
        // Lone rows count as well: a lone row and a pair give two yields, three read errors give
        // three.
        EXPECT_EQ(host.yields, c.groups); // once after each group
    }
}

// Each case would come out differently if the cells were compared as texts or if a missing value
// were not the lowest.
TEST(MarkByCriterion, ComparesSizesAsNumbersDatesAsTimesAndVersionsByTheirKey)
{
    struct Case
    {
        const char *what;
        GroupCriterion criterion;
        std::vector<ResultRow> rows;
        Names marked;
    };
    // As text, "10000000000" sorts before "9999999999" and "10.0" before "2.0", which would turn
    // the result around. The unreadable date ranks even below -86400, one day before 1970. "5.1"
    // and "5.01" are equal because the last part is the number 1 in both. An empty version and a
    // missing one also tie, so "none" is kept as the first and "no-cell" is marked.
    const Case cases[] = {
        {"11-digit size: the smallest file is kept",
         {true, MarkCell::Size, false},
         {sized("ten-billion", 1, 10'000'000'000), sized("just-under", 1, 9'999'999'999)},
         {"ten-billion"}},
        {"11-digit size: the largest file is kept",
         {false, MarkCell::Size, false},
         {sized("just-under", 1, 9'999'999'999), sized("ten-billion", 1, 10'000'000'000)},
         {"just-under"}},
        {"a date that could not be read is the oldest",
         {true, MarkCell::Date, false},
         {dated("new", 1, kYear2003), dated("unreadable", 1, kNoDate),
          dated("before-1970", 1, -86400)},
         {"new", "before-1970"}},
        {"versions compare by their parts' numbers, not as texts",
         {false, MarkCell::Version, false},
         {versioned("v2", 1, "2.0"), versioned("v10", 1, "10.0")},
         {"v2"}},
        {"an empty version is the lowest",
         {true, MarkCell::Version, false},
         {versioned("has", 1, "1.00.0000"), versioned("none", 1, ""), Row("no-cell", 1, 100)},
         {"has", "no-cell"}},
        {"equal versions: the first in list order is kept",
         {false, MarkCell::Version, false},
         {versioned("first", 1, "5.1"), versioned("second", 1, "5.01"), versioned("low", 1, "5")},
         {"second", "low"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list(ResultListId::Duplicates);
        // The rows all belong to group 1, so the sort leaves them in the order given here, on
        // which the ties depend.
        list.rows = c.rows;
        testing::RecordingHost host;
        MarkByCriterion(list, c.criterion, host);
        EXPECT_EQ(markedNames(list), c.marked);
    }
}

// The size goes before the date here: by date the newer beginnings would be kept, and the full
// content would be lost with the whole file.
TEST(MarkByCriterion, AtLeastOneInPortionsKeepsOneOfTheLargestFiles)
{
    const auto portion = [](std::string name, std::int32_t groupNumber, std::int64_t size,
                            std::int64_t modified, bool marked) {
        ResultRow row = dated(std::move(name), groupNumber, modified, marked);
        row.size = size;
        return row;
    };
    // Group 1: the whole file marked, its beginning not. Group 2: every row
    // marked. Group 3: the whole file unmarked. Each beginning is newer.
    ResultList list(ResultListId::Portions);
    list.rows = {
        portion("whole1", 1, 90000, kYear2001, true),  portion("part1", 1, 30000, kYear2005, false),
        portion("whole2", 2, 90000, kYear2001, true),  portion("part2", 2, 30000, kYear2005, true),
        portion("whole3", 3, 90000, kYear2001, false), portion("part3", 3, 30000, kYear2005, true)};
    testing::RecordingHost host;
    MarkByCriterion(list, kKeepNewestAtLeastOne, host);
    // whole1 loses its mark although part1 is unmarked, since the beginning alone does not hold
    // the content. In group 2 only whole2 is unmarked. In group 3 the largest file was unmarked
    // already, so part3 keeps its mark.
    EXPECT_EQ(markedNames(list), (Names{"part2", "part3"}));
}

// Marks may be written only once the groups are done and no cancel has come. A change made group
// by group would already have unmarked B here.
TEST(MarkByCriterion, ACancelLeavesEveryMarkAsItWas)
{
    ResultList list = twoGroups(true);
    testing::RecordingHost host;
    // Cancels at the yield after the second and last group, the latest point at which the host can
    // stop the run.
    host.onYield = [](testing::RecordingHost &h) { h.cancel = h.yields == 2; };
    const MarkOutcome outcome = MarkByCriterion(list, kKeepNewest, host);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.changed, 0U);
    // The marks are unchanged but the order is not: the rows started as C, A, D, B, E, so the sort
    // done before the marking stays after a cancel.
    EXPECT_EQ(markedNames(list), (Names{"A", "B", "C", "D", "E"}));

    ResultList once = twoGroups(true);
    host.onYield = [](testing::RecordingHost &h) { h.cancel = true; };
    // The host is used again, so its count starts from 0 for the check below.
    host.yields = 0;
    MarkByCriterion(once, kKeepNewest, host);
    EXPECT_EQ(host.yields, 1); // stopped after the first group
    EXPECT_EQ(markedNames(once), (Names{"A", "B", "C", "D", "E"}));
}

// With no rows the call returns before sorting, and that does not count as cancelled.
TEST(MarkByCriterion, AnEmptyListStaysUnsorted)
{
    ResultList list(ResultListId::Duplicates);
    testing::RecordingHost host;
    EXPECT_FALSE(MarkByCriterion(list, kKeepNewest, host).cancelled);
    EXPECT_FALSE(list.sorted);
}

// The steps share one list, and each count depends on the marks left by the step before. Only rows
// whose mark changes are counted: marking all gives 2 for c and d, as a and b are marked by then,
// and clearing gives 4.
TEST(MarkCommands, SetAllAndMarkSelectedCountTheRowsThatChange)
{
    ResultList list(ResultListId::Duplicates);
    list.rows = {sized("a", 1, 1, true), sized("b", 1, 1), sized("c", 2, 1), sized("d", 2, 1)};
    list.rows[1].selected = true;
    list.rows[0].selected = true;

    EXPECT_EQ(MarkSelected(list), 1U); // "a" was marked already
    EXPECT_EQ(markedNames(list), (Names{"a", "b"}));
    // Clears the selection but not the marks, so that the next call has nothing to act on and must
    // leave a and b marked.
    for (ResultRow &row : list.rows)
        row.selected = false;
    EXPECT_EQ(MarkSelected(list), 0U); // nothing selected: nothing changes, nothing cleared
    EXPECT_EQ(markedNames(list), (Names{"a", "b"}));

    EXPECT_EQ(SetAllMarks(list, true), 2U);
    EXPECT_EQ(markedNames(list), (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(SetAllMarks(list, false), 4U);
    EXPECT_TRUE(markedNames(list).empty());
}

} // namespace
} // namespace tessary::results
