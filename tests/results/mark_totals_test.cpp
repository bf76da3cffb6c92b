// SPDX-License-Identifier: MIT
#include "results/mark_totals.h"
#include "tests/results/rows.h"

#include <cstdint>
#include <gtest/gtest.h>

using namespace tessary::results;
using tessary::testing::SizedRow;
using tessary::testing::TenRowList;

namespace {

// 64-bit from the first factor on: GiB * 1024 would not fit into 32 bits.
constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = KiB * 1024;
constexpr std::int64_t GiB = MiB * 1024;
constexpr std::int64_t TiB = GiB * 1024;

} // namespace

// A unit is left only when the value is strictly above 1024 of it. MiB is exactly 1024 KB and
// stays "1024.00 KB", while one byte more gives "1.00 MB". TB is the last unit, so 4096 TiB is not
// stepped up further, and a negative size is printed as plain bytes.
TEST(SizeText, StepsUpAUnitOnlyAbove1024)
{
    struct Case
    {
        std::int64_t bytes;
        const char *text;
    };
    const Case cases[] = {
        {0, "0 Bytes"},       {512, "512 Bytes"},
        {1024, "1024 Bytes"}, {1025, "1.00 KB"},
        {1536, "1.50 KB"},    {MiB, "1024.00 KB"},
        {MiB + 1, "1.00 MB"}, {GiB, "1024.00 MB"},
        {GiB + 1, "1.00 GB"}, {2 * GiB + GiB / 2, "2.50 GB"},
        {TiB, "1024.00 GB"},  {TiB + 1, "1.00 TB"},
        {5 * TiB, "5.00 TB"}, {4096 * TiB, "4096.00 TB"},
        {-1, "-1 Bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(SizeText(c.bytes), c.text);
    }
}

TEST(MarkStatusText, CountsMarkedAndSelectedRowsOfTheList)
{
    const ResultList list = TenRowList();
    MarkStats stats;
    // The two calls fill separate parts of stats, so both must run before the text is made from
    // it.
    CountMarkedRows(list, stats);
    CountSelectedRows(list, stats);

    EXPECT_EQ(MarkStatusText(stats, list.rows.size()),
              "2 files (1.50 KB) marked, 1 files (512 Bytes) selected, out of 10 files.");
}

// Three rows of 1.5 GiB sum to 4,831,838,208 bytes, past the range of a 32-bit number, signed or
// unsigned. The fourth row, of size -1, counts as a file but adds nothing to the bytes: the sums
// stay at 4.5 GiB while the text says 4 files.
TEST(MarkStatusText, SumsPast2GiBAndSkipsSizesOfGoneFiles)
{
    ResultList list(ResultListId::Duplicates);
    for (int i = 0; i < 3; ++i)
        list.rows.push_back(SizedRow(GiB + GiB / 2, true, true));
    list.rows.push_back(SizedRow(-1, true, true)); // gone before the search read it
    MarkStats stats;
    CountMarkedRows(list, stats);
    CountSelectedRows(list, stats);

    EXPECT_EQ(stats.markedBytes, 3 * (GiB + GiB / 2));
    EXPECT_EQ(stats.selectedBytes, 3 * (GiB + GiB / 2));
    EXPECT_EQ(MarkStatusText(stats, list.rows.size()),
              "4 files (4.50 GB) marked, 4 files (4.50 GB) selected, out of 4 files.");
}

namespace {

ResultRow groupRow(std::int32_t groupNumber, std::int64_t size, bool marked)
{
    ResultRow row = SizedRow(size, marked, false);
    row.groupNumber = groupNumber;
    return row;
}

// Reduces the result to the group numbers in the order returned, which the tests compare as well.
std::vector<std::int32_t> lostGroups(const ResultList &list)
{
    std::vector<std::int32_t> numbers;
    for (const FullyMarkedGroup &group : GroupsWithEveryCopyMarked(list))
        numbers.push_back(group.groupNumber);
    return numbers;
}

} // namespace

TEST(GroupsWithEveryCopyMarked, DuplicatesCountGroupsWhoseEveryRowIsMarkedInAnyOrder)
{
    ResultList list(ResultListId::Duplicates);
    // Sorted by something other than the group: rows of one group apart.
    list.rows = {groupRow(1, 10, true), groupRow(2, 20, true),  groupRow(1, 10, true),
                 groupRow(3, 30, true), groupRow(2, 20, false), groupRow(3, 30, true),
                 groupRow(3, 30, true)};
    // Group 2 drops out because its second row, at index 4, is unmarked.
    EXPECT_EQ(lostGroups(list), (std::vector<std::int32_t>{1, 3}));
    const auto groups = GroupsWithEveryCopyMarked(list);
    ASSERT_EQ(groups.size(), 2U);
    // The rows of a group are given as indices into list.rows. groups[1] is group 3, whose rows
    // lie at 3, 5 and 6 with a row of group 2 between them.
    EXPECT_EQ(groups[1].rows, (std::vector<std::size_t>{3, 5, 6}));
}

// Only the largest size of a group decides. Group 1 keeps its 90000 bytes although the smaller
// file is marked; group 2 loses them although the smaller one is not. In group 3 two files share
// the largest size of 900, and the unmarked one is enough to keep the content.
TEST(GroupsWithEveryCopyMarked, PortionsCountGroupsWhoseLargestFileIsMarked)
{
    ResultList list(ResultListId::Portions);
    list.rows = {groupRow(1, 30000, true),  groupRow(1, 90000, false), // largest kept
                 groupRow(2, 30000, false), groupRow(2, 90000, true),  // largest marked
                 groupRow(3, 500, false),   groupRow(3, 900, true),    groupRow(3, 900, false)};
    EXPECT_EQ(lostGroups(list), (std::vector<std::int32_t>{2}));
}

// The rows are all marked, so only the kind of list or the negative group number can be the reason
// for an empty result.
TEST(GroupsWithEveryCopyMarked, ListsWithoutCopiesAndRowsWithoutGroupsGiveNone)
{
    for (ResultListId id : {ResultListId::ZeroSize, ResultListId::SameName}) {
        ResultList list(id);
        list.rows = {groupRow(1, 10, true), groupRow(1, 10, true)};
        EXPECT_TRUE(lostGroups(list).empty()) << static_cast<int>(id);
    }
    ResultList duplicates(ResultListId::Duplicates);
    duplicates.rows = {groupRow(-1, 10, true), groupRow(-3, 10, true)};
    EXPECT_TRUE(lostGroups(duplicates).empty());
}

// A group of one row follows the same rule as a larger one: group 4 is lost because its only row
// is marked, group 6 is not. In Portions both rows of group 5 have the largest size, 20, so the
// unmarked one keeps it.
TEST(GroupsWithEveryCopyMarked, ARowLeftAloneInItsGroupIsTheLastCopyWhenMarked)
{
    // The other copies of groups 4 and 6 were deleted since the search.
    for (ResultListId id : {ResultListId::Duplicates, ResultListId::Portions}) {
        ResultList list(id);
        list.rows = {groupRow(4, 10, true), groupRow(5, 20, true), groupRow(5, 20, false),
                     groupRow(6, 30, false)};
        EXPECT_EQ(lostGroups(list), (std::vector<std::int32_t>{4})) << static_cast<int>(id);
    }
}

TEST(GroupsWithEveryCopyMarked, EachMarkedReadErrorRowIsAGroupOfItsOwn)
{
    // Every read-error row carries the same number; none is a copy of another.
    ResultList list(ResultListId::ReadErrors);
    list.rows = {groupRow(-3, 10, true), groupRow(-3, 20, false), groupRow(-3, 30, true),
                 groupRow(-3, 40, true)};
    const auto groups = GroupsWithEveryCopyMarked(list);
    // The number -3 cannot tell the groups apart, so the rows do: one index each, 0, 2 and 3,
    // leaving out the unmarked row 1.
    ASSERT_EQ(groups.size(), 3U);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].groupNumber, -3);
        EXPECT_EQ(groups[g].rows.size(), 1U);
    }
    EXPECT_EQ(groups[0].rows.front(), 0U);
    EXPECT_EQ(groups[1].rows.front(), 2U);
    EXPECT_EQ(groups[2].rows.front(), 3U);
    // The counting function must agree with the size of the list of groups.
    EXPECT_EQ(CountGroupsWithEveryCopyMarked(list), 3U);
}

TEST(MarkStatusText, CountsTheGroupsWithEveryCopyMarked)
{
    struct Case
    {
        const char *what;
        ResultListId id;
        std::vector<ResultRow> rows;
        const char *text;
    };
    // The part in brackets appears only when at least one group loses every copy. In the first
    // case the marked rows sum to 4 * 512 + 3 * 256 = 2816 bytes, or 2.75 KB, and group 4 is not
    // counted because one row is unmarked. A sum of exactly 1024 stays in bytes.
    const Case cases[] = {
        {"three groups of Duplicates lose every copy",
         ResultListId::Duplicates,
         {groupRow(1, 512, true), groupRow(2, 512, true), groupRow(1, 512, true),
          groupRow(2, 512, true), groupRow(3, 256, true), groupRow(3, 256, true),
          groupRow(4, 256, true), groupRow(4, 256, false)},
         "7 files (2.75 KB) marked (3 groups with every copy marked), 0 files (0 Bytes) "
         "selected, out of 8 files."},
        {"Portions: the largest file marked loses the content",
         ResultListId::Portions,
         {groupRow(1, 30000, false), groupRow(1, 90000, true)},
         "1 files (87.89 KB) marked (1 groups with every copy marked), 0 files (0 Bytes) "
         "selected, out of 2 files."},
        {"no group loses every copy",
         ResultListId::Duplicates,
         {groupRow(1, 512, true), groupRow(1, 512, false)},
         "1 files (512 Bytes) marked, 0 files (0 Bytes) selected, out of 2 files."},
        {"read errors: each marked row is its own group",
         ResultListId::ReadErrors,
         {groupRow(-3, 512, true), groupRow(-3, 512, true), groupRow(-3, 512, false)},
         "2 files (1024 Bytes) marked (2 groups with every copy marked), 0 files (0 Bytes) "
         "selected, out of 3 files."},
        {"Same Name holds no copies",
         ResultListId::SameName,
         {groupRow(1, 512, true), groupRow(1, 512, true)},
         "2 files (1024 Bytes) marked, 0 files (0 Bytes) selected, out of 2 files."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list(c.id);
        list.rows = c.rows;
        MarkStats stats;
        CountMarkedRows(list, stats);
        CountSelectedRows(list, stats);
        EXPECT_EQ(MarkStatusText(stats, list.rows.size()), c.text);
        // The number behind the text is compared with the groups themselves, also in the cases
        // where the text leaves it out.
        EXPECT_EQ(stats.groupsWithEveryCopyMarked,
                  static_cast<std::int64_t>(GroupsWithEveryCopyMarked(list).size()));
    }
}
