// SPDX-License-Identifier: MIT
#include "fileactions/rename_file.h"
#include "tests/support/temp_tree.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::fileactions {
namespace {

using testing::TempTree;

using testing::contentOf;
using testing::exists;

int unsupportedNoReplace(const char *, const char *)
{
    errno = EINVAL;
    return -1;
}

int missingNoReplace(const char *, const char *)
{
    errno = ENOSYS;
    return -1;
}

int linksNotKept(const char *, const char *)
{
    errno = EPERM;
    return -1;
}

// Fails for the first name it is asked to remove, removes the others.
int failFirstUnlink(const char *path)
{
    static int calls = 0;
    if (calls++ == 0) {
        errno = EACCES;
        return -1;
    }
    return ::unlink(path);
}

const RenameCalls kLinkRoad{unsupportedNoReplace, ::link, ::unlink};

TEST(IsPlainFileName, AcceptsOnlyNamesThatStayInTheirFolder)
{
    const struct
    {
        std::string name;
        bool plain;
    } cases[] = {
        {"a.txt", true},        {".hidden", true}, {"...", true},   {" spaced name ", true},
        {"\xff\xfe.bin", true}, {"", false},       {".", false},    {"..", false},
        {"a/b", false},         {"/", false},      {"../a", false}, {std::string("a\0b", 3), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(RenameFile, GivesTheFileItsNewNameInTheSameFolder)
{
    const struct
    {
        const char *what;
        std::string from;
        std::string to;
    } cases[] = {
        {"plain", "a.txt", "b.txt"},
        {"other extension", "a.txt", "a.md"},
        {"old name not UTF-8", "\xff\xfe.bin", "ok.bin"},
        {"new name not UTF-8", "ok.bin", "\xc3\x28.bin"},
        {"spaces kept", "a.txt", " a b "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree;
        const std::string folder = tree.folder("dir");
        tree.file("dir/" + c.from, "content");
        EXPECT_FALSE(RenameFile(folder, c.from, c.to));
        EXPECT_FALSE(exists(folder + c.from));
        EXPECT_EQ(contentOf(folder + c.to), "content");
    }
}

TEST(RenameFile, RefusesNamesThatWouldLeaveTheFolder)
{
    TempTree tree;
    const std::string folder = tree.folder("dir");
    tree.folder("dir/sub");
    tree.file("dir/a.txt", "content");
    for (const std::string name : {"sub/a.txt", "../a.txt", ".", "..", "", "/tmp/a.txt"}) {
        EXPECT_EQ(RenameFile(folder, "a.txt", name), std::errc::invalid_argument) << name;
        EXPECT_EQ(contentOf(folder + "a.txt"), "content") << name;
    }
    EXPECT_FALSE(exists(folder + "sub/a.txt"));
    EXPECT_FALSE(exists(tree.path("a.txt")));
}

TEST(RenameFile, NeverReplacesAFileOnEitherRoad)
{
    const struct
    {
        const char *road;
        const RenameCalls &calls;
    } roads[] = {{"no-replace rename", SystemRenameCalls()}, {"link and unlink", kLinkRoad}};
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        TempTree tree;
        const std::string folder = tree.folder("dir");
        tree.file("dir/a.txt", "first");
        tree.file("dir/b.txt", "second");
        EXPECT_EQ(RenameFile(folder, "a.txt", "b.txt", road.calls), std::errc::file_exists);
        EXPECT_EQ(contentOf(folder + "a.txt"), "first");
        EXPECT_EQ(contentOf(folder + "b.txt"), "second");
        // The unchanged name is taken by the file itself.
        EXPECT_EQ(RenameFile(folder, "a.txt", "a.txt", road.calls), std::errc::file_exists);
        EXPECT_EQ(contentOf(folder + "a.txt"), "first");
    }
}

TEST(RenameFile, ReportsAFileThatIsGone)
{
    TempTree tree;
    const std::string folder = tree.folder("dir");
    EXPECT_EQ(RenameFile(folder, "gone.txt", "new.txt"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(RenameFile(folder, "gone.txt", "new.txt", kLinkRoad),
              std::errc::no_such_file_or_directory);
    EXPECT_FALSE(exists(folder + "new.txt"));
}

TEST(RenameNoReplace, LinksAndUnlinksWhereTheFileSystemLacksTheCall)
{
    for (auto *noReplace : {unsupportedNoReplace, missingNoReplace}) {
        TempTree tree;
        const std::string from = tree.file("a.txt", "content");
        const std::string to = tree.path("b.txt");
        EXPECT_FALSE(RenameNoReplace(from, to, {noReplace, ::link, ::unlink}));
        EXPECT_FALSE(exists(from));
        EXPECT_EQ(contentOf(to), "content");
        struct stat info
        {
        };
        ASSERT_EQ(::stat(to.c_str(), &info), 0);
        EXPECT_EQ(info.st_nlink, 1U);
    }
}

TEST(RenameNoReplace, RefusesWhenNeitherRoadIsSafe)
{
    TempTree tree;
    const std::string from = tree.file("a.txt", "content");
    const std::string to = tree.path("b.txt");
    EXPECT_EQ(RenameNoReplace(from, to, {unsupportedNoReplace, linksNotKept, ::unlink}),
              std::errc::operation_not_supported);
    EXPECT_EQ(contentOf(from), "content");
    EXPECT_FALSE(exists(to));
}

TEST(RenameByLink, TakesBackTheNewNameWhenTheOldOneCannotBeRemoved)
{
    TempTree tree;
    const std::string from = tree.file("a.txt", "content");
    const std::string to = tree.path("b.txt");
    EXPECT_EQ(RenameByLink(from, to, {unsupportedNoReplace, ::link, failFirstUnlink}),
              std::errc::permission_denied);
    EXPECT_EQ(contentOf(from), "content");
    EXPECT_FALSE(exists(to));
}

} // namespace
} // namespace tessary::fileactions
