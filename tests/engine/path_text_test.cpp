// SPDX-License-Identifier: MIT
#include "engine/path_text.h"

#include <gtest/gtest.h>

namespace tessary::engine {
namespace {

// Cuts are made at the last slash, which stays with the folder. An extension leaves out its dot,
// keeps its case and comes only from the file name, so "/a.d/b" has none.
TEST(PathText, CutAndJoinTexts)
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

} // namespace
} // namespace tessary::engine
