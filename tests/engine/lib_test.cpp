// SPDX-License-Identifier: MIT
#include "engine/lib.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace tessary::engine {
namespace {

// Checks free helper functions for path texts, rounding and system folders by comparing their
// results with fixed expected values. The tests share no state and can run in any order. The path
// cases are plain texts and need no such files on disk, while the folder test reads the machine it
// runs on and expects /etc/ and /usr/ there.
TEST(LibPathHelpers, CutAndJoinTexts)
{
    EXPECT_EQ(AppendIfMissing("", "/"), "/");
    EXPECT_EQ(AppendIfMissing("/a", "/"), "/a/");
    EXPECT_EQ(AppendIfMissing("/a/", "/"), "/a/");
    EXPECT_EQ(FileNameOf("/a/b.txt"), "b.txt");
    EXPECT_EQ(FileNameOf("b.txt"), "b.txt");
    EXPECT_EQ(FileNameOf("/a/"), "");
    EXPECT_EQ(FolderOf("/a/b.txt"), "/a/");
    EXPECT_EQ(FolderOf("b.txt"), "");
    EXPECT_EQ(FileExtension("/a/b.JPG"), "JPG");
    EXPECT_EQ(FileExtension("/a.d/b"), "");
    EXPECT_EQ(FileExtension("/a/b."), "");
}

TEST(LibRounding, RoundsKbHalvesToEven)
{
    // Only a remainder of exactly 512 bytes is a tie: 1536 is 1.5 KB and gives 2, 2560 is 2.5 KB
    // and also gives 2, while 513 is past the half and gives 1. The last row is a tie beyond 32
    // bits.
    const std::pair<std::int64_t, std::int64_t> rows[]
        = {{0, 0},
           {511, 0},
           {512, 0},
           {513, 1},
           {1536, 2},
           {2560, 2},
           {10752, 10},
           {10753, 11},
           {11776, 12},
           {20480, 20},
           {(std::int64_t{1} << 40) + 512, std::int64_t{1} << 30}};
    for (const auto &[bytes, kb] : rows)
        EXPECT_EQ(RoundedKb(bytes), kb) << bytes;
}

TEST(LibRounding, RoundsDoublesHalvesToEven)
{
    // Ties below zero go to the even neighbour as well: -0.5 gives 0 and -1.5 gives -2.
    const std::pair<double, std::int64_t> rows[]
        = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.51, 3}, {-0.5, 0}, {-1.5, -2}, {-2.4, -2}, {7.0, 7}};
    for (const auto &[value, rounded] : rows)
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST(LibSystemFolders, ListsExistingFoldersWithTrailingSlash)
{
    const auto folders = GetSystemFolders();
    EXPECT_NE(std::find(folders.begin(), folders.end(), "/etc/"), folders.end());
    EXPECT_NE(std::find(folders.begin(), folders.end(), "/usr/"), folders.end());
    EXPECT_EQ(std::find(folders.begin(), folders.end(), "/run/"), folders.end());
    for (const auto &folder : folders)
        EXPECT_TRUE(folder.ends_with('/')) << folder;
}

} // namespace
} // namespace tessary::engine
