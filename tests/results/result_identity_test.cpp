// SPDX-License-Identifier: MIT
#include "results/result_lists.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tessary::results {
namespace {

TEST(ResultRowIdentity, AddResultItemKeepsTheIdentityOfTheFileFound)
{
    testing::TempTree tree;
    const std::string path = tree.file("a/found.txt", "abc");
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    engine::FileRecord record;
    record.path = path;
    record.size = 3;
    record.groupNumber = 4;
    // Device and inode number together identify the file; they are read here with lstat, apart
    // from the code under test, and must arrive in the row unchanged.
    record.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    ResultLists lists;
    lists.addResultItem(ResultListId::Duplicates, record);
    const ResultRow &row = lists.list(ResultListId::Duplicates).rows.at(0);
    EXPECT_EQ(row.id, record.id);
    EXPECT_EQ(ResultRow{}.id, engine::FileIdentity{}) << "a row made otherwise has none";
}

// The identity takes the 16 bytes of two 64-bit numbers. With strings of 32 bytes the limit is 128
// + 16 + 16 + 8 = 168, so a new field in ResultRow may break this check. In a list of a million
// rows each added word costs 8 MB.
TEST(ResultRowIdentity, TheIdentityGrowsTheRowByNoMoreThanOneWord)
{
    // 4 strings, 2 times and sizes, the identity, the group number, colour and flags.
    EXPECT_LE(sizeof(ResultRow), 4 * sizeof(std::string) + 2 * 8 + 16 + 8);
}

} // namespace
} // namespace tessary::results
