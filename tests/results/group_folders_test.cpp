// SPDX-License-Identifier: MIT
#include "results/group_folders.h"
#include "tests/results/rows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::results {
namespace {

using testing::Row;

// The beginnings stand in the order of the rows, one number for each; 0 means that the folder is
// shown in full.
struct Case
{
    const char *what;
    ResultListId list;
    std::vector<ResultRow> rows;
    std::vector<std::size_t> beginnings; // of each row, in bytes
};

// A beginning ends just after a slash. The first case gives 8 for "/home/u/", although both
// folders also end in "2021-12 Garden/": only what is shared from the start counts.
TEST(GroupFolderBeginnings, AreTheWholeFoldersAGroupSharesWhereverItsRowsAre)
{
    const std::string backup = "/home/u/Backup/Photos 2021/2021-12 Garden/";
    const std::string original = "/home/u/Pictures/2021/2021-12 Garden/";
    // In the case of the last folder, both rows share "/home/u/", 8 bytes. For the first row that
    // is its whole folder, so it gets 6, the length of "/home/", and "u/" stays visible; the
    // longer folder gets 8.
    const Case cases[] = {
        {"a backup and its original share /home/u/",
         ResultListId::Duplicates,
         {Row("a.jpg", 1, 9, backup), Row("a.jpg", 1, 9, original)},
         {8, 8}},
        {"groups interleaved by the sort",
         ResultListId::Duplicates,
         {Row("a.jpg", 1, 9, backup), Row("b.jpg", 2, 9, "/srv/x/"), Row("a.jpg", 1, 9, original),
          Row("b.jpg", 2, 9, "/srv/y/")},
         {8, 5, 8, 5}},
        {"one folder for the whole group: nothing shared to leave out",
         ResultListId::Portions,
         {Row("a", 3, 9, backup), Row("b", 3, 9, backup)},
         {0, 0}},
        {"never the row's last folder",
         ResultListId::Duplicates,
         {Row("a", 4, 9, "/home/u/"), Row("a", 4, 9, "/home/u/Backup/")},
         {6, 8}},
        {"rows of no group",
         ResultListId::Duplicates,
         {Row("a", -1, 9, backup), Row("a", -1, 9, original)},
         {0, 0}},
        {"the zero-size list has no groups",
         ResultListId::ZeroSize,
         {Row("a", -1, 0, backup), Row("b", -1, 0, original)},
         {0, 0}},
        {"same names group in any letter case",
         ResultListId::SameName,
         {Row("Notes.TXT", -1, 1, backup), Row("other", -1, 1, original),
          Row("notes.txt", -1, 2, original)},
         {8, 0, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list(c.list);
        list.rows = c.rows;
        // Built after the rows are in place, because a row's result depends on the folders of its
        // whole group, wherever they stand in the list.
        const GroupFolderBeginnings beginnings(list);
        std::vector<std::size_t> found;
        for (const ResultRow &row : list.rows)
            found.push_back(beginnings.of(row));
        EXPECT_EQ(found, c.beginnings);
    }
}

} // namespace
} // namespace tessary::results
