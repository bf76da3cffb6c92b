// SPDX-License-Identifier: MIT
#include "results/result_lists.h"
#include "tests/results/rows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::results {
namespace {

using testing::Names;
using testing::Row;
using Strings = std::vector<std::string>;

// Rows of groups with the given sizes in list 1, numbered from group 0.
std::vector<ResultRow> Groups(const std::vector<int> &sizes)
{
    // Names are numbered over the whole list, since each takes the row count before it is added.
    // Sizes {3, 2} give f0 to f2 in group 0 and f3, f4 in group 1. A row's size is left at the
    // default of Row.
    std::vector<ResultRow> rows;
    for (std::size_t g = 0; g < sizes.size(); ++g)
        for (int i = 0; i < sizes[g]; ++i)
            rows.push_back(Row("f" + std::to_string(rows.size()), static_cast<std::int32_t>(g)));
    return rows;
}

// Colours are read in the present row order, so after a sort they follow the sorted rows and not
// the order in which the rows were added.
std::vector<int> Colors(const ResultList &list)
{
    std::vector<int> colors;
    for (const auto &row : list.rows)
        colors.push_back(row.color);
    return colors;
}

TEST(ResultCounts, CaptionsShowRowsAndGroups)
{
    ResultLists lists;
    lists.list(ResultListId::ZeroSize).rows = {Row("a"), Row("b"), Row("c")};
    lists.list(ResultListId::Duplicates).rows = Groups({3, 2, 2, 3, 2});
    lists.list(ResultListId::ReadErrors).rows = {Row("bad", -3)};
    // The argument -1 brings the captions of all five lists up to date, where a list's index, as
    // in the next test, asks for that list.
    lists.updateCount(-1);
    EXPECT_EQ(lists.list(ResultListId::ZeroSize).caption, "Zero Size(3)");
    EXPECT_EQ(lists.list(ResultListId::Duplicates).caption, "Duplicates(12/5)");
    EXPECT_EQ(lists.list(ResultListId::SameName).caption, "Same Name(0/0)");
    EXPECT_EQ(lists.list(ResultListId::Portions).caption, "Portions(0/0)");
    EXPECT_EQ(lists.list(ResultListId::ReadErrors).caption, "Report - read errors(1)");
    // The zero-size list and the read errors show rows only, and their group counts stay 0 even
    // though the error row carries group number -3.
    EXPECT_EQ(lists.groupCounts, (std::array<std::int32_t, 5>{0, 5, 0, 0, 0}));
}

TEST(ResultCounts, RemovingAGroupCountsAnewWithoutAccumulating)
{
    ResultLists lists;
    ResultList &dups = lists.list(ResultListId::Duplicates);
    dups.rows = Groups({3, 2, 2, 3, 2});
    lists.updateCount(1);
    ASSERT_EQ(dups.caption, "Duplicates(12/5)");
    // Rows 0 to 2 belong to group 0, so rows 3 and 4 are the whole of group 1; the end iterator at
    // 5 is not erased. That leaves 12 - 2 = 10 rows in 5 - 1 = 4 groups.
    dups.rows.erase(dups.rows.begin() + 3, dups.rows.begin() + 5); // group 1
    lists.updateCount(1);
    EXPECT_EQ(dups.caption, "Duplicates(10/4)");
    // The new count replaces the old one. Added to the 5 from the first call it would give 9.
    EXPECT_EQ(lists.groupCounts[1], 4);
}

TEST(ResultCounts, OneRowIsNoGroupAndTwoDifferentRowsAreTwo)
{
    struct Case
    {
        ResultListId id;
        std::vector<ResultRow> rows;
        const char *caption;
    };
    // A list of one row has no group, but two rows with different numbers count as two groups,
    // although neither has a second member. Same-name rows are grouped by folded name, so Readme
    // and README form one group and x the other.
    const Case cases[] = {
        {ResultListId::Duplicates, {Row("a", 1)}, "Duplicates(1/0)"},
        {ResultListId::Duplicates, {Row("a", 1), Row("b", 2)}, "Duplicates(2/2)"},
        {ResultListId::SameName, {Row("Readme"), Row("README"), Row("x")}, "Same Name(3/2)"},
        {ResultListId::Portions, {Row("p", 4), Row("q", 4)}, "Portions(2/1)"},
    };
    for (const Case &c : cases) {
        ResultLists lists;
        lists.list(c.id).rows = c.rows;
        // The enum value of a list doubles as its index in updateCount.
        lists.updateCount(static_cast<int>(c.id));
        EXPECT_EQ(lists.list(c.id).caption, c.caption);
    }
}

TEST(ResultCounts, CountingSortsTheGroupedLists)
{
    ResultLists lists;
    // The two rows of group 7 are kept apart on purpose. Counting changes of number in this order
    // would find three groups, so the list has to be sorted by group number before its groups are
    // counted.
    lists.list(ResultListId::Duplicates).rows = {Row("x", 7), Row("y", 2), Row("z", 7)};
    lists.list(ResultListId::SameName).rows = {Row("b"), Row("A"), Row("a")};
    lists.list(ResultListId::ReadErrors).rows = {Row("n", -3), Row("m", -3)};
    lists.updateCount(-1);
    EXPECT_EQ(Names(lists.list(ResultListId::Duplicates)), (Strings{"y", "x", "z"}));
    EXPECT_EQ(lists.list(ResultListId::Duplicates).headers[2], "^ Duplicate #");
    // "A" and "a" fold to the same name and so keep the order they had; the sort must be stable.
    EXPECT_EQ(Names(lists.list(ResultListId::SameName)), (Strings{"A", "a", "b"}));
    // Counting leaves the read errors in the order they were added. Both rows have group -3, so a
    // stable sort by group would not show in the names; the sorted flag tells the difference.
    EXPECT_EQ(Names(lists.list(ResultListId::ReadErrors)), (Strings{"n", "m"}));
    EXPECT_FALSE(lists.list(ResultListId::ReadErrors).sorted);
}

TEST(ResultColors, SevenGroupsCycleThroughSixColours)
{
    ResultLists lists;
    // Groups 0 to 5 take colours 0 to 5, and the seventh group starts again at 0. The first and
    // the last two rows therefore share a colour without sharing a group.
    lists.list(ResultListId::Duplicates).rows = Groups({2, 1, 1, 1, 1, 1, 2});
    lists.colorGroups(1);
    EXPECT_EQ(Colors(lists.list(ResultListId::Duplicates)),
              (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 0, 0}));
}

TEST(ResultColors, SingleRowKeepsTheDefaultAndNamesFoldCase)
{
    ResultLists lists;
    // A list with one row has no group to set apart, so its colour stays at the default -1.
    lists.list(ResultListId::Duplicates).rows = {Row("a", 1)};
    // The first two names differ only in case, so they count as one group and share colour 0; z
    // gets the next colour.
    lists.list(ResultListId::SameName).rows = {Row("Photo.JPG"), Row("photo.jpg"), Row("z")};
    lists.colorGroups(1);
    lists.colorGroups(2);
    EXPECT_EQ(Colors(lists.list(ResultListId::Duplicates)), (std::vector<int>{-1}));
    EXPECT_EQ(Colors(lists.list(ResultListId::SameName)), (std::vector<int>{0, 0, 1}));
}

TEST(ResultPresentation, ShowResultsSortsColoursAndCounts)
{
    ResultLists lists;
    lists.list(ResultListId::ZeroSize).rows = {Row("z"), Row("B"), Row("a")};
    lists.list(ResultListId::Duplicates).rows = {Row("d1", 9), Row("d2", 3), Row("d3", 9)};
    lists.list(ResultListId::SameName).rows = {Row("n"), Row("M"), Row("m")};
    lists.list(ResultListId::ReadErrors).rows = {Row("e2", -3), Row("e1", -3)};
    // One call sorts the lists, colours the groups and sets the captions. Sorting has to come
    // before colouring, because colours are handed out in row order: group 3 is moved to the front
    // and gets 0, then both rows of group 9 get 1.
    lists.showResults();

    EXPECT_EQ(Names(lists.list(ResultListId::ZeroSize)), (Strings{"a", "B", "z"}));
    // The zero-size list is sorted by name without regard to case, but it has no groups, so its
    // rows keep the default colour.
    EXPECT_EQ(Colors(lists.list(ResultListId::ZeroSize)), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(Names(lists.list(ResultListId::Duplicates)), (Strings{"d2", "d1", "d3"}));
    EXPECT_EQ(Colors(lists.list(ResultListId::Duplicates)), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Colors(lists.list(ResultListId::SameName)), (std::vector<int>{0, 0, 1}));
    // The read errors are the exception to the sorting: e2 stays before e1, in the order added.
    EXPECT_EQ(Names(lists.list(ResultListId::ReadErrors)), (Strings{"e2", "e1"}));
    EXPECT_EQ(lists.list(ResultListId::SameName).caption, "Same Name(3/2)");
    EXPECT_EQ(lists.list(ResultListId::ReadErrors).caption, "Report - read errors(2)");
}

TEST(ResultPresentation, ClearAllEmptiesAndKeepsTheVersionFlag)
{
    ResultLists lists;
    ResultList &errors = lists.list(ResultListId::ReadErrors);
    errors.rows = {Row("e", -3)};
    errors.tag = "Ver";
    // Sorting first gives clearAll something to undo: the header reads "v Size (Bytes)" here and
    // must be back to plain text afterwards, with the sorted flag off.
    errors.sortResultList(ColSize, 1);
    lists.updateCount(-1);
    lists.clearAll();
    EXPECT_TRUE(errors.rows.empty());
    EXPECT_FALSE(errors.sorted);
    EXPECT_EQ(errors.headers[3], "Size (Bytes)");
    // The tag is not part of what is cleared, unlike the rows, the order marker and the counts in
    // the caption.
    EXPECT_EQ(errors.tag, "Ver");
    EXPECT_EQ(errors.caption, "Report - read errors(0)");
    EXPECT_EQ(lists.list(ResultListId::Duplicates).caption, "Duplicates(0/0)");
}

TEST(SearchReport, FiveLinesAndTheSkippedFiles)
{
    ResultLists lists;
    lists.list(ResultListId::ZeroSize).rows = {Row("a")};
    lists.list(ResultListId::Duplicates).rows = Groups({2, 3});
    lists.list(ResultListId::SameName).rows = {Row("x"), Row("X")};
    lists.list(ResultListId::ReadErrors).rows = {Row("e", -3), Row("f", -3)};
    lists.updateCount(-1);
    // Every line ends in CR LF, the last one too. The 0 bytes depend on the default size of Row,
    // which Groups does not change.
    const std::string report = "No. of zero-size files: 1\r\n"
                               "No. of duplicate(same-content) files: 5, 2 group(s)\r\n"
                               "Space taken by extra copies: 0 Bytes\r\n"
                               "No. of same-name files: 2, 1 group(s)\r\n"
                               "No. of truncated files(file portions): 0, 0 group(s)\r\n"
                               "No. of files with reading error: 2\r\n";
    EXPECT_EQ(ReportCountText(lists), report);
    // A skipped count of 0 adds no line, so the report equals the one made without the argument.
    // Any line for skipped files goes after the fixed ones.
    EXPECT_EQ(ReportCountText(lists, 0), report);
    EXPECT_EQ(ReportCountText(lists, 7),
              report + "No. of files skipped (their length could not be read): 7\r\n");
}

TEST(SearchReport, TellsTheSpaceOfTheExtraCopiesAndTheSkippedFolders)
{
    ResultLists lists;
    ResultList &duplicates = lists.list(ResultListId::Duplicates);
    // Two copies of 1000 bytes, three of a million, in no particular order.
    duplicates.rows = {Row("m1", 7, 1000000), Row("k1", 2, 1000), Row("m2", 7, 1000000),
                       Row("k2", 2, 1000), Row("m3", 7, 1000000)};
    lists.updateCount(-1);
    // One copy in each group is not extra: group 2 gives 1 x 1000 and group 7 gives 2 x 1000000,
    // together 2001000.
    EXPECT_EQ(ExtraCopyBytes(duplicates), 2001000);

    engine::SearchOutcome outcome;
    outcome.filesSkipped = 1;
    outcome.foldersSkipped = 3;
    // Given the whole outcome, the report can name skipped folders as well as files. 2001000 bytes
    // divided by 1048576 are 1.908, shown as 1.91 MB.
    EXPECT_EQ(ReportCountText(lists, outcome),
              "No. of zero-size files: 0\r\n"
              "No. of duplicate(same-content) files: 5, 2 group(s)\r\n"
              "Space taken by extra copies: 1.91 MB\r\n"
              "No. of same-name files: 0, 0 group(s)\r\n"
              "No. of truncated files(file portions): 0, 0 group(s)\r\n"
              "No. of files with reading error: 0\r\n"
              "No. of files skipped (their length could not be read): 1\r\n"
              "No. of folders skipped (they could not be read): 3\r\n");
}

TEST(SearchReport, SaysSimilarWhenTheSearchWasFuzzy)
{
    ResultLists lists;
    // Of two files one is extra, and 1536 / 1024 gives the 1.50 KB expected below.
    lists.list(ResultListId::Duplicates).rows = {Row("a", 0, 1536), Row("b", 0, 1536)};
    lists.updateCount(-1);
    engine::SearchOutcome outcome;
    outcome.fuzzy = true;
    const std::string report = ReportCountText(lists, outcome);
    EXPECT_NE(report.find("No. of duplicate(similar-content) files: 2, 1 group(s)\r\n"
                          "Space taken by extra similar files: 1.50 KB\r\n"),
              std::string::npos)
        << report;
    // The fuzzy wording takes the place of the exact one and is not added next to it. The skipped
    // counts were left at their defaults, so there must be no line for folders either.
    EXPECT_EQ(report.find("same-content"), std::string::npos) << report;
    EXPECT_EQ(report.find("folders skipped"), std::string::npos) << report;
}

TEST(ExtraCopyBytes, CountsEachFileOnceAndKeepsOneCopyPerGroup)
{
    ResultList duplicates(ResultListId::Duplicates);
    // An empty list takes no extra space, and the sum must not start below zero by taking off a
    // kept copy that does not exist.
    EXPECT_EQ(ExtraCopyBytes(duplicates), 0);
    // A file is told apart by its folder and name, so group 4 holds two files in three rows. The
    // group with the lone row adds nothing, whatever its size.
    duplicates.rows = {Row("a", 4, 10, "/x/"), Row("a", 4, 10, "/x/"), Row("a", 4, 10, "/y/"),
                       Row("lone", 9, 500)};
    // The same file listed twice is one file: one extra copy of 10 bytes.
    EXPECT_EQ(ExtraCopyBytes(duplicates), 10);
    // The new row of group 4 comes after group 9, so the group is no longer in one piece. It must
    // still count as one: three files less the kept one, times 10 bytes, is 20. Counted piece by
    // piece, the last row would be a lone file and the sum would stay at 10.
    duplicates.rows.push_back(Row("b", 4, 10, "/z/"));
    EXPECT_EQ(ExtraCopyBytes(duplicates), 20);
}

} // namespace
} // namespace tessary::results
