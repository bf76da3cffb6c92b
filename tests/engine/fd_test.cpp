// SPDX-License-Identifier: MIT
#include "engine/fd.h"
#include "tests/engine/deep_folder.h"
#include "tests/support/temp_tree.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::engine {
namespace {

// Checks that a descriptor is closed by exactly one owner, that long paths open in pieces, and
// that file identities tell files apart. The first test asks the kernel about a raw number, so it
// sees whether the descriptor is open without going through its owner. The others each build their
// own temporary tree and hold the results in UniqueFd. Where a call should fail, errno is read
// straight after it, before another call can overwrite it.
TEST(UniqueFd, ClosesOnceAndKeepsTheErrnoOfTheFailureBefore)
{
    const int raw = ::open("/", kFolderToLookUp);
    ASSERT_GE(raw, 0);
    UniqueFd moved;
    {
        UniqueFd first(raw);
        moved = std::move(first);
        // Moved from on purpose.
        // NOLINTNEXTLINE(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
        EXPECT_FALSE(first.valid());
    }
    // F_GETFD returns the descriptor's flags, so this also requires that close-on-exec was set at
    // opening.
    EXPECT_EQ(::fcntl(raw, F_GETFD), FD_CLOEXEC); // still open
    // A known value is planted first, so any change made by reset() would show.
    errno = ENOENT;
    moved.reset();
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(::fcntl(raw, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
}

FileIdentity IdentityAt(const std::string &path)
{
    struct stat st
    {
    };
    ::lstat(path.c_str(), &st);
    return IdentityOf(st);
}

// A path of any length is opened, from the working folder or from an open
// folder; flags apply to its last name only.
TEST(OpenLongPath, OpensPathsLongerThanTheSystemLimitPieceByPiece)
{
    testing::TempTree tree;
    testing::DeepFolder deep(tree.root(), 60, 100);
    const std::string file = deep.file("end.txt", "e");
    // Without this a shorter tree could pass through a single plain open and prove nothing.
    ASSERT_GT(deep.path().size(), static_cast<std::size_t>(PATH_MAX));

    const UniqueFd folder(OpenLongPath(deep.path(), kFolderToList));
    ASSERT_TRUE(folder.valid()) << std::strerror(errno);
    const UniqueFd below(OpenLongPath("end.txt", O_RDONLY | O_CLOEXEC, folder.get()));
    ASSERT_TRUE(below.valid());
    const struct stat st = deep.statOf("end.txt");
    struct stat opened
    {
    };
    ASSERT_EQ(::fstat(below.get(), &opened), 0);
    // Device and inode must match, so opening some other file is not enough.
    EXPECT_EQ(IdentityOf(opened), IdentityOf(st));

    // The + 1 also drops the slash after the root, leaving a relative path.
    const std::string relative = deep.path().substr(tree.root().size() + 1) + "end.txt";
    const UniqueFd root(::open(tree.root().c_str(), kFolderToLookUp));
    EXPECT_TRUE(UniqueFd(OpenLongPath(relative, O_RDONLY | O_CLOEXEC, root.get())).valid());
    EXPECT_EQ(OpenLongPath(deep.path() + "missing", O_RDONLY), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(OpenLongPath, FollowsLinksOnTheWayButNotAtTheLastNameWhenAskedNotTo)
{
    testing::TempTree tree;
    tree.file("real/inner/f.txt", "f");
    tree.symlink(tree.path("real"), "way");
    tree.symlink(tree.path("real/inner"), "real/alias");
    EXPECT_TRUE(UniqueFd(OpenLongPath(tree.path("way/inner"), kFolderBelowToList)).valid());
    EXPECT_EQ(OpenLongPath(tree.path("way/alias"), kFolderBelowToList), -1);
    // Linux reports ENOTDIR when O_DIRECTORY and O_NOFOLLOW meet a link, and ELOOP for O_NOFOLLOW
    // alone.
    EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << std::strerror(errno);
    EXPECT_TRUE(UniqueFd(OpenLongPath(tree.path("way/alias"), kFolderToLookUp)).valid());
}

TEST(FileIdentity, IsKnownOnceReadFromAStat)
{
    testing::TempTree tree;
    const std::string a = tree.file("a", "1");
    const std::string b = tree.file("b", "1");
    EXPECT_TRUE(IsKnown(IdentityAt(a)));
    // Both files hold the same byte, so equal contents must not give equal identities.
    EXPECT_NE(IdentityAt(a), IdentityAt(b));
    EXPECT_FALSE(IsKnown(FileIdentity{}));
}

} // namespace
} // namespace tessary::engine
