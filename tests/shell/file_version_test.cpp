// SPDX-License-Identifier: MIT
#include "shell/file_version.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>

namespace tessary::shell {
namespace {

TEST(FileVersionText, FilesWithoutAVersionResourceGiveNothing)
{
    testing::TempTree tree;
    const std::string cases[] = {
        tree.file("notes.txt", "just text\n"),
        tree.file("empty.exe", ""),
        tree.file("fake.exe", "MZ but nothing more"),
        tree.path("missing.dll"),
        tree.folder("folder.exe"),
    };
    for (const std::string &path : cases)
        EXPECT_EQ(FileVersionText(path), "") << path;
}

} // namespace
} // namespace tessary::shell
