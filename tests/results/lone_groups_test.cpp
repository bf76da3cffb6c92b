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

// The key of a group depends on the list: the group number in Duplicates and Portions, the name in
// Same Name. Zero Size and the read errors are not touched, even when a number occurs once.
TEST(RemoveLoneGroups, RemovesEveryGroupLeftWithOneRowWhateverTheOrder)
{
    struct Case
    {
        const char *what;
        ResultListId id;
        std::vector<ResultRow> rows;
        Strings kept;
        std::size_t removed;
    };
    // In the Same Name case the bytes C3 A9 and C3 89 are the UTF-8 forms of a small and a capital
    // e with acute, so those two names make a pair. The single byte E9 is not valid UTF-8 and
    // matches neither; that row goes along with x.txt, which makes 2.
    const Case cases[] = {
        {"Duplicates: groups 2 and 4 lost their other rows",
         ResultListId::Duplicates,
         {Row("a", 1), Row("lone2", 2), Row("b", 1), Row("c", 3), Row("lone4", 4), Row("d", 3)},
         {"a", "b", "c", "d"},
         2},
        {"Duplicates sorted by name: the members of a group lie apart",
         ResultListId::Duplicates,
         {Row("a", 7), Row("b", 8), Row("c", 9), Row("d", 7), Row("e", 8)},
         {"a", "b", "d", "e"},
         1},
        {"Portions: a beginning left alone goes",
         ResultListId::Portions,
         {Row("whole", 1, 90000), Row("part", 1, 30000), Row("alone", 2, 30000)},
         {"whole", "part"},
         1},
        {"Same Name: names compare with letter case ignored",
         ResultListId::SameName,
         {Row("Readme", -1, 1, "/a/"), Row("x.txt", -1, 1, "/a/"), Row("README", -1, 1, "/b/"),
          Row("caf\xC3\xA9", -1, 1, "/a/"), Row("CAF\xC3\x89", -1, 1, "/b/"),
          Row("caf\xE9", -1, 1, "/c/")},
         {"Readme", "README", "caf\xC3\xA9", "CAF\xC3\x89"},
         2},
        {"every group alone: the list empties",
         ResultListId::Duplicates,
         {Row("a", 1), Row("b", 2)},
         {},
         2},
        {"no group alone: nothing changes",
         ResultListId::Duplicates,
         {Row("a", 1), Row("b", 1), Row("c", 1)},
         {"a", "b", "c"},
         0},
        {"an empty list", ResultListId::SameName, {}, {}, 0},
        {"Zero Size is left as it is",
         ResultListId::ZeroSize,
         {Row("a"), Row("b", 5)},
         {"a", "b"},
         0},
        {"the read errors are left as they are",
         ResultListId::ReadErrors,
         {Row("bad", -3)},
         {"bad"},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list(c.id);
        list.rows = c.rows;
        // The result counts removed rows, which equals the number of lone groups. The names are
        // compared in order, so the kept rows must also hold their places relative to each other.
        EXPECT_EQ(RemoveLoneGroups(list), c.removed);
        EXPECT_EQ(Names(list), c.kept);
    }
}

TEST(RemoveLoneGroups, KeptRowsKeepTheirFieldsAndTheCountsFollow)
{
    ResultLists lists;
    // A reference into lists, so that updateCount sees the rows removed through it.
    ResultList &dups = lists.list(ResultListId::Duplicates);
    dups.rows = {Row("a", 1, 10, "/x/"), Row("lone", 2, 20), Row("b", 1, 10, "/y/")};
    // The flags sit on the rows before and after the lone one. "b" moves from index 2 to 1, and
    // its selection must move with it.
    dups.rows[0].marked = true;
    dups.rows[2].selected = true;
    lists.updateCount(-1);
    ASSERT_EQ(dups.caption, "Duplicates(3/2)");

    EXPECT_EQ(RemoveLoneGroups(dups), 1U);
    // The caption is checked only after this call: from three rows in two groups it goes to two
    // rows in one.
    lists.updateCount(static_cast<int>(ResultListId::Duplicates));
    EXPECT_EQ(dups.caption, "Duplicates(2/1)");
    EXPECT_EQ(lists.groupCounts[static_cast<std::size_t>(ResultListId::Duplicates)], 1);
    // Stops the test here if the size is wrong, as the checks below index both rows.
    ASSERT_EQ(dups.rows.size(), 2U);
    EXPECT_EQ(dups.rows[0].path(), "/x/a");
    EXPECT_TRUE(dups.rows[0].marked);
    EXPECT_EQ(dups.rows[1].path(), "/y/b");
    EXPECT_TRUE(dups.rows[1].selected);
    EXPECT_EQ(RemoveLoneGroups(dups), 0U); // a second call finds nothing
}

} // namespace
} // namespace tessary::results
