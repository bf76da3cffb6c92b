// SPDX-License-Identifier: MIT
#include "results/result_lists.h"
#include "results/shared_text.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace tessary::results {
namespace {

// The lists cut the row's folder and name out of the path at its last slash, so the path alone
// decides which rows can share a folder text.
engine::FileRecord Record(std::string_view path, std::int32_t groupNumber)
{
    engine::FileRecord record;
    record.path = path;
    record.size = 10;
    record.groupNumber = groupNumber;
    return record;
}

TEST(SharedText, ReadsAndComparesAsTheTextItHolds)
{
    const std::string folder = "/home/ann/pictures/";
    SharedText text(folder);
    const SharedText copy = text;
    // sharesWith asks whether both hold the same allocation, while == compares characters. Two
    // texts built separately from "/a/" are equal without sharing.
    EXPECT_TRUE(copy.sharesWith(text));
    EXPECT_EQ(copy, folder);
    EXPECT_EQ(copy, "/home/ann/pictures/");
    EXPECT_EQ(copy, std::string_view(folder));
    EXPECT_EQ(copy.str() + "a.jpg", "/home/ann/pictures/a.jpg");
    const std::string name = "a.jpg";
    EXPECT_EQ(copy + name, "/home/ann/pictures/a.jpg");
    EXPECT_EQ(copy + "b.jpg", "/home/ann/pictures/b.jpg");
    EXPECT_EQ(std::string("at ") + copy, "at /home/ann/pictures/");
    EXPECT_EQ(copy + SharedText("c/"), "/home/ann/pictures/c/");
    EXPECT_LT(SharedText("/a/"), SharedText("/b/"));
    EXPECT_NE(SharedText("/a/"), SharedText("/a/b/"));
    EXPECT_EQ(SharedText("/a/"), SharedText("/a/")); // equal texts, two allocations

    // Assigning gives this object another text and does not write into the shared one; otherwise
    // every copy would change with it.
    text = "/other/";
    EXPECT_EQ(text, "/other/");
    EXPECT_EQ(copy, folder) << "a copy keeps its text when the original changes";
    SharedText moved = std::move(text);
    EXPECT_EQ(moved, "/other/");

    const SharedText empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty, "");
    EXPECT_EQ(SharedText(std::string()).size(), 0u);
}

// The folders a and b alternate, so comparing each row only with the one before it would never
// find a text to share. The extra row in the Same Name list shows that sharing also crosses from
// one list to another.
TEST(SharedText, RowsOfOneFolderShareOneTextWhateverTheirOrder)
{
    ResultLists lists;
    const std::vector<std::string> paths
        = {"/data/a/x1", "/data/b/y1", "/data/a/x2", "/data/b/y2", "/data/a/x3"};
    for (const std::string &path : paths)
        lists.addResultItem(ResultListId::Duplicates, Record(path, 0), kNoDate);
    lists.addResultItem(ResultListId::SameName, Record("/data/a/x1", -1), kNoDate);
    const std::vector<ResultRow> &rows = lists.list(ResultListId::Duplicates).rows;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].folder.sharesWith(rows[2].folder));
    EXPECT_TRUE(rows[0].folder.sharesWith(rows[4].folder));
    EXPECT_TRUE(rows[1].folder.sharesWith(rows[3].folder));
    EXPECT_FALSE(rows[0].folder.sharesWith(rows[1].folder));
    EXPECT_TRUE(rows[0].folder.sharesWith(lists.list(ResultListId::SameName).rows[0].folder));
    // path() joins folder and name again, "/data/a/" and "x1" giving "/data/a/x1", so splitting
    // and sharing lose nothing.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].path(), paths[i]);

    // A row's folder changed by a file operation leaves the others as they are.
    std::vector<ResultRow> copies = rows;
    copies[0].folder = "/moved/";
    EXPECT_EQ(copies[2].folder, "/data/a/");
    EXPECT_EQ(copies[0].path(), "/moved/x1");

    // The copied rows hold their folder texts themselves, so they must stay readable after the
    // lists have dropped their rows.
    lists.clearAll();
    EXPECT_TRUE(lists.list(ResultListId::Duplicates).rows.empty());
    EXPECT_EQ(copies[4].folder, "/data/a/") << "rows outlive the lists' folder texts";
}

} // namespace
} // namespace tessary::results
