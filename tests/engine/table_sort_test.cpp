// SPDX-License-Identifier: MIT
#include "engine/table_sort.h"
#include "tests/support/recording_host.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

using namespace tessary::engine;
using tessary::testing::RecordingHost;

namespace {

// The record views path: a literal, or a path kept in an arena.
FileRecord record(std::string_view path, std::int64_t size, std::int32_t groupNumber = kNoGroup,
                  bool target = true)
{
    return FileRecord{path, size, groupNumber, target, 0, {}};
}

// Copies each viewed path into a string of its own, so a test can compare the order of a table
// with a literal list of names.
std::vector<std::string> pathsOf(const FileTable &table)
{
    std::vector<std::string> paths;
    for (const FileRecord &r : table)
        paths.emplace_back(r.path);
    return paths;
}

} // namespace

// The rounding decides which record becomes the pivot, and with it how equal records end up, so
// each midpoint is pinned down here.
TEST(QuickSort, PivotIndexRoundsHalvesToTheEvenNeighbour)
{
    // The exact midpoints are 0.5, 1.5, 2.5, 3.5, 1 and 7.5. A half goes to the even neighbour, so
    // 0.5 gives 0 and 2.5 gives 2, while 1.5 gives 2, 3.5 gives 4 and 7.5 gives 8. Plain integer
    // division would give 1 for the range 1..2.
    const std::pair<std::pair<int, int>, int> cases[]
        = {{{0, 1}, 0}, {{1, 2}, 2}, {{2, 3}, 2}, {{3, 4}, 4}, {{0, 2}, 1}, {{5, 10}, 8}};
    for (const auto &[range, expected] : cases)
        EXPECT_EQ(PivotIndex(range.first, range.second), expected)
            << range.first << ".." << range.second;
}

TEST(QuickSort, LeavesEqualRecordsInThePartitionOrder)
{
    // Group numbers are table indexes, so the order of equal records is part
    // of the result: the partition swaps the outer pair of three equal records.
    FileTable table{record("/a", 5), record("/b", 5), record("/c", 5)};
    // Both bounds are inclusive, so 0 and 2 cover all three records.
    QuickSort(table, 0, 2, kBySize);
    EXPECT_EQ(pathsOf(table), (std::vector<std::string>{"/c", "/b", "/a"}));
}

TEST(QuickSort, SortsByNameIgnoringCaseAndBySize)
{
    // The folders run x, y, z while the file names run b, A, c. Sorting by the whole path would
    // leave the table as it is; sorting by file name has to move A.txt to the front.
    FileTable table{record("/x/b.txt", 3), record("/y/A.txt", 9), record("/z/c.txt", 1)};
    QuickSort(table, 0, 2, ByName);
    EXPECT_EQ(pathsOf(table), (std::vector<std::string>{"/y/A.txt", "/x/b.txt", "/z/c.txt"}));
    // This sort starts from the name order, where the sizes read 9, 3, 1, so the table has to be
    // reversed.
    QuickSort(table, 0, 2, kBySize);
    EXPECT_EQ(pathsOf(table), (std::vector<std::string>{"/z/c.txt", "/x/b.txt", "/y/A.txt"}));
}

TEST(QuickSort, SortingAPermutationGivesTheSameOrderAsSortingTheRecords)
{
    // The fixed seed gives the same sizes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The records hold views into this arena, and so do their copies in sorted. It is declared
    // before both tables and therefore outlives them.
    PathArena paths;
    FileTable table;
    // 2000 records share at most 40 sizes, so each size has about 50 records on average. With that
    // many ties, the two sorts agree only if they treat equal records alike.
    for (int i = 0; i < 2000; ++i)
        table.push_back(record(paths.add("/f" + std::to_string(i)), random() % 40));
    FileTable sorted = table;
    QuickSort(sorted, 0, static_cast<std::int32_t>(sorted.size()) - 1, kBySize);

    std::vector<std::int32_t> order(table.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::int32_t>(i);
    // What is sorted is a list of indexes into table, which itself stays unmoved. The comparison
    // gets two such indexes and looks up their records, so its answers match those of the direct
    // sort.
    QuickSortBy(order, 0, static_cast<std::int32_t>(order.size()) - 1,
                [&table](std::int32_t a, std::int32_t b) {
                    return CompareFileRecords(table[static_cast<std::size_t>(a)],
                                              table[static_cast<std::size_t>(b)], kBySize);
                });
    // Comparing paths rather than sizes makes the order within each group of equal sizes count
    // too.
    for (std::size_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(table[static_cast<std::size_t>(order[i])].path, sorted[i].path) << i;
    // The loop above would also pass if both sorts went wrong in the same way, so the sizes are
    // checked on their own. The strict comparison accepts equal neighbours.
    EXPECT_TRUE(
        std::is_sorted(sorted.begin(), sorted.end(),
                       [](const FileRecord &a, const FileRecord &b) { return a.size < b.size; }));
}

TEST(QuickSort, YieldsWhileItSortsALargeTableAndSortsItAsWithoutAHost)
{
    std::vector<std::string> names;
    // 7919 shares no factor with 20000, so the remainders take each value from 0 to 19999 once, in
    // scattered order: i = 1 gives "/f/7919a" and i = 3 gives "/f/3757A". The mixed case of the
    // last letter gives the name comparison something to fold.
    for (int i = 0; i < 20000; ++i)
        names.push_back("/f/" + std::to_string((i * 7919) % 20000) + (i % 3 == 0 ? "A" : "a"));
    FileTable quiet;
    // The views are taken once names is complete. Growing the vector later could move its strings
    // and leave the views dangling.
    for (const std::string &name : names)
        quiet.push_back(record(name, static_cast<std::int64_t>(name.size() % 7)));
    FileTable yielding = quiet;
    RecordingHost host;
    // The second round starts from the order the first one left, which has to be the same in both
    // tables.
    for (const int key : {ByName, kBySize}) {
        QuickSort(quiet, 0, static_cast<std::int32_t>(quiet.size()) - 1, key);
        // The host keeps counting over both rounds, so each round is measured against the count at
        // its own start.
        const long long before = host.yields;
        QuickSort(yielding, 0, static_cast<std::int32_t>(yielding.size()) - 1, key, &host);
        EXPECT_EQ(pathsOf(yielding), pathsOf(quiet));
        EXPECT_GT(host.yields, before);
    }
}

TEST(ScanRuns, HandsOnMaximalRunsOfEqualKeys)
{
    struct Case
    {
        const char *what;
        std::vector<int> keys;
        std::vector<std::pair<int, int>> runs;
    };
    // Runs are pairs of first and last index, both inclusive. In {4, 4, 4, 5, 6, 6} the fours give
    // 0..2 and the sixes 4..5; the single 5 is not reported, as a run needs at least two records.
    const Case cases[] = {
        {"one record", {1}, {}},
        {"no equal neighbours", {1, 2, 3}, {}},
        {"run at the end", {1, 2, 2}, {{1, 2}}},
        {"last record differs", {1, 1, 2}, {{0, 1}}},
        {"two runs", {4, 4, 4, 5, 6, 6}, {{0, 2}, {4, 5}}},
        {"whole range", {7, 7, 7, 7}, {{0, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingHost host;
        std::vector<std::pair<int, int>> found;
        // The scan passes indexes, not keys, so the comparison has to look the keys up itself.
        const auto equal = [&](std::int32_t i, std::int32_t j) {
            return c.keys[static_cast<std::size_t>(i)] == c.keys[static_cast<std::size_t>(j)];
        };
        const std::int32_t last = static_cast<std::int32_t>(c.keys.size()) - 1;
        ScanRuns(
            0, last, equal, [&](std::int32_t s, std::int32_t e) { found.emplace_back(s, e); },
            host);
        EXPECT_EQ(found, c.runs);
        // The runs the parallel passes collect are the same.
        std::vector<std::pair<int, int>> collected;
        for (const auto &run : CollectRuns(0, last, equal))
            collected.emplace_back(run.first, run.last);
        EXPECT_EQ(collected, c.runs);
    }
}

TEST(ScanRuns, ExaminesNoRunOnceCancelIsRequested)
{
    RecordingHost host;
    // Cancel is set before the scan starts. The keys hold two runs, 0..1 and 2..3, and neither may
    // reach the handler.
    host.cancel = true;
    int handled = 0;
    const std::vector<int> keys{1, 1, 2, 2};
    ScanRuns(
        0, 3,
        [&](std::int32_t i, std::int32_t j) {
            return keys[static_cast<std::size_t>(i)] == keys[static_cast<std::size_t>(j)];
        },
        [&](std::int32_t, std::int32_t) { ++handled; }, host);
    EXPECT_EQ(handled, 0);
    // The reported position is the last index of the range even though the scan was cancelled.
    EXPECT_EQ(host.state.position, 3);
}

TEST(RunHoldsSearchTarget, NeedsATargetUnlessEveryEntryIsOne)
{
    // The range 0..1 holds no target, while 1..2 takes in the target at index 2. With the last
    // argument true, the run counts as holding one whatever its records say.
    const FileTable table{record("/a", 1, kNoGroup, false), record("/b", 1, kNoGroup, false),
                          record("/c", 1, kNoGroup, true)};
    EXPECT_TRUE(RunHoldsSearchTarget(table, 0, 1, true));
    EXPECT_FALSE(RunHoldsSearchTarget(table, 0, 1, false));
    EXPECT_TRUE(RunHoldsSearchTarget(table, 1, 2, false));
}

TEST(DissolveGroupsWithoutTarget, KeepsOnlyGroupsThatHoldATarget)
{
    struct Case
    {
        const char *what;
        FileTable before;
        // The expected group numbers, in table order.
        std::vector<std::int32_t> after;
    };
    const Case cases[] = {
        {"group with a target keeps its area files",
         {record("/t", 1, 0, true), record("/a", 1, 0, false)},
         {0, 0}},
        {"group numbered 0 whose only target is its pivot",
         {record("/t", 1, 0, true), record("/a", 1, 0, false), record("/b", 1, 0, false)},
         {0, 0, 0}},
        {"target outside every group, group of area files dissolved",
         {record("/t", 1, kNoGroup, true), record("/a", 1, 1, false), record("/b", 1, 1, false)},
         {kNoGroup, kNoGroup, kNoGroup}},
        {"an unreadable target stays a read error, an unreadable area file does not",
         {record("/t", 1, kReadError, true), record("/a", 1, kReadError, false)},
         {kReadError, kNoGroup}},
        {"two groups, one kept",
         {record("/a", 1, 0, false), record("/b", 1, 0, false), record("/t", 1, 2, true),
          record("/c", 1, 2, false)},
         {kNoGroup, kNoGroup, 2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The function changes group numbers in place, so it works on a copy of the constant case.
        FileTable table = c.before;
        DissolveGroupsWithoutTarget(table, 0, static_cast<std::int32_t>(table.size()) - 1);
        std::vector<std::int32_t> after;
        for (const FileRecord &r : table)
            after.push_back(r.groupNumber);
        EXPECT_EQ(after, c.after);
    }
}
