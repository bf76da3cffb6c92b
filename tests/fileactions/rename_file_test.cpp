// SPDX-License-Identifier: MIT
#include "fileactions/rename_file.h"
#include "tests/support/temp_tree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace tessary::fileactions {
namespace {

using testing::contentOf;
using testing::exists;
using testing::TempTree;

TEST(IsPlainFileName, AcceptsOnlyNamesThatStayInTheirFolder)
{
    // A name of three dots is an ordinary one; "." and ".." are the entries with a special
    // meaning. Bytes that are not UTF-8 are accepted, but a slash or a zero byte anywhere is not.
    const struct
    {
        // A std::string with an explicit length keeps the zero byte in "a\0b". As a plain C string
        // the name would end after "a" and pass as valid.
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

class RenameFileTest : public ::testing::Test
{
protected:
    // Declared first because root and folder are initialised from it.
    TempTree tree;
    const std::string root = tree.root() + "/";
    const std::string folder = tree.folder("dir");
};

TEST_F(RenameFileTest, GivesTheFileItsNewNameInTheSameFolder)
{
    // "\xc3\x28" is not UTF-8, since \xc3 opens a two-byte sequence that \x28 cannot continue.
    // Such names have to pass through byte for byte in both directions.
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
        tree.file("dir/" + c.from, "content");
        // The result is an error code, which converts to false on success.
        EXPECT_FALSE(RenameFile(root, folder, c.from, c.to));
        EXPECT_FALSE(exists(folder + c.from));
        EXPECT_EQ(contentOf(folder + c.to), "content");
        // Leaves the folder empty for the next case, so that no new name is already taken.
        std::filesystem::remove(folder + c.to);
    }
}

TEST_F(RenameFileTest, RefusesNamesThatWouldLeaveTheFolder)
{
    // With dir/sub in place, "sub/a.txt" is a target that a bare rename could reach. The refusal
    // therefore has to come from the name, not from a missing folder.
    tree.folder("dir/sub");
    tree.file("dir/a.txt", "content");
    for (const std::string name : {"sub/a.txt", "../a.txt", ".", "..", "", "/tmp/a.txt"}) {
        EXPECT_EQ(RenameFile(root, folder, "a.txt", name), std::errc::invalid_argument) << name;
        EXPECT_EQ(contentOf(folder + "a.txt"), "content") << name;
    }
    EXPECT_FALSE(exists(folder + "sub/a.txt"));
    EXPECT_FALSE(exists(tree.path("a.txt")));
}

TEST_F(RenameFileTest, NeverReplacesAFile)
{
    tree.file("dir/a.txt", "first");
    tree.file("dir/b.txt", "second");
    // A bare POSIX rename would silently replace b.txt, so both contents are checked after the
    // refusal.
    EXPECT_EQ(RenameFile(root, folder, "a.txt", "b.txt"), std::errc::file_exists);
    EXPECT_EQ(contentOf(folder + "a.txt"), "first");
    EXPECT_EQ(contentOf(folder + "b.txt"), "second");
    // The unchanged name is taken by the file itself.
    EXPECT_EQ(RenameFile(root, folder, "a.txt", "a.txt"), std::errc::file_exists);
    EXPECT_EQ(contentOf(folder + "a.txt"), "first");
}

TEST_F(RenameFileTest, ReportsAFileThatIsGone)
{
    EXPECT_EQ(RenameFile(root, folder, "gone.txt", "new.txt"),
              std::errc::no_such_file_or_directory);
    EXPECT_FALSE(exists(folder + "new.txt"));
}

// The folder of the file was swapped for a link to another one since the
// search: the rename reaches nothing there.
TEST_F(RenameFileTest, DoesNotFollowAFolderSwappedForALink)
{
    // A file of the same name waits behind the link. Following the link would find it and rename
    // it, so the expected failure shows that the link was not followed.
    tree.file("elsewhere/a.txt", "other file");
    std::filesystem::remove_all(folder);
    tree.symlink(tree.path("elsewhere"), "dir");
    // Any error will do here; the test does not fix which one is reported.
    EXPECT_TRUE(RenameFile(root, folder, "a.txt", "b.txt"));
    EXPECT_EQ(contentOf(tree.path("elsewhere/a.txt")), "other file");
    EXPECT_FALSE(exists(tree.path("elsewhere/b.txt")));
}

} // namespace
} // namespace tessary::fileactions
