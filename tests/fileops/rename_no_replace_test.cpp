// SPDX-License-Identifier: MIT
#include "engine/test_seam.h"
#include "fileops/fileops_seams_p.h"
#include "fileops/folder_access.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/support/temp_tree.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::fileops {
namespace {

using testing::contentOf;
using testing::exists;
using testing::TempTree;

int unsupportedNoReplace(int, const char *, int, const char *)
{
    errno = EINVAL;
    return -1;
}

int missingNoReplace(int, const char *, int, const char *)
{
    errno = ENOSYS;
    return -1;
}

int linksNotKept(int, const char *, int, const char *)
{
    errno = EPERM;
    return -1;
}

// Fails for the first name it is asked to remove, removes the others.
int failFirstUnlink(int fd, const char *name)
{
    static int calls = 0;
    if (calls++ == 0) {
        errno = EACCES;
        return -1;
    }
    return SystemRenameAtCalls().unlink(fd, name);
}

// Links, then acts as an editor's safe save under the old name: the new
// bytes go to a temporary file that is renamed over the old name.
int linkThenSaveOverOld(int fromFd, const char *from, int toFd, const char *to)
{
    if (SystemRenameAtCalls().link(fromFd, from, toFd, to) != 0)
        return -1;
    const int fd = ::openat(fromFd, "save.tmp", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, "saved", 5) != 5 || ::close(fd) != 0)
        return -1;
    return ::renameat(fromFd, "save.tmp", fromFd, from);
}

const RenameAtCalls kNoFlag{unsupportedNoReplace, SystemRenameAtCalls().link,
                            SystemRenameAtCalls().unlink};
const RenameAtCalls kNoCall{missingNoReplace, SystemRenameAtCalls().link,
                            SystemRenameAtCalls().unlink};

struct Road
{
    const char *what;
    const RenameAtCalls &calls;
};
const Road kRoads[] = {{"no-replace rename", SystemRenameAtCalls()},
                       {"link and unlink, flag refused", kNoFlag},
                       {"link and unlink, call missing", kNoCall}};

class RenameNoReplace : public ::testing::Test
{
protected:
    int rename(const std::string &from, const std::string &to) const
    {
        return RenameNoReplaceAt(folder.get(), from, folder.get(), to);
    }

    TempTree tree;
    const std::string path = tree.folder("dir");
    const UniqueFd folder = OpenFolder(path);
};

TEST_F(RenameNoReplace, GivesTheFileItsNewNameOnEveryRoad)
{
    for (const Road &road : kRoads) {
        SCOPED_TRACE(road.what);
        const engine::SeamScope<const RenameAtCalls *()> inPlace(renameAtCalls,
                                                                 [&road] { return &road.calls; });
        tree.file("dir/a.txt", "content");
        EXPECT_EQ(rename("a.txt", "b.txt"), 0);
        EXPECT_FALSE(exists(path + "a.txt"));
        EXPECT_EQ(contentOf(path + "b.txt"), "content");
        struct stat info
        {
        };
        ASSERT_EQ(::stat((path + "b.txt").c_str(), &info), 0);
        EXPECT_EQ(info.st_nlink, 1U);
        ASSERT_EQ(::unlink((path + "b.txt").c_str()), 0);
    }
}

TEST_F(RenameNoReplace, NeverReplacesAFileOnEveryRoad)
{
    tree.file("dir/a.txt", "first");
    tree.file("dir/b.txt", "second");
    for (const Road &road : kRoads) {
        SCOPED_TRACE(road.what);
        const engine::SeamScope<const RenameAtCalls *()> inPlace(renameAtCalls,
                                                                 [&road] { return &road.calls; });
        EXPECT_EQ(rename("a.txt", "b.txt"), EEXIST);
        EXPECT_EQ(contentOf(path + "a.txt"), "first");
        EXPECT_EQ(contentOf(path + "b.txt"), "second");
        // The unchanged name is taken by the file itself.
        EXPECT_EQ(rename("a.txt", "a.txt"), EEXIST);
        EXPECT_EQ(contentOf(path + "a.txt"), "first");
    }
}

TEST_F(RenameNoReplace, ReportsAFileThatIsGoneOnEveryRoad)
{
    for (const Road &road : kRoads) {
        SCOPED_TRACE(road.what);
        const engine::SeamScope<const RenameAtCalls *()> inPlace(renameAtCalls,
                                                                 [&road] { return &road.calls; });
        EXPECT_EQ(rename("gone.txt", "new.txt"), ENOENT);
        EXPECT_FALSE(exists(path + "new.txt"));
    }
}

TEST_F(RenameNoReplace, RefusesWhenNeitherRoadIsSafe)
{
    tree.file("dir/a.txt", "content");
    const RenameAtCalls noLinks{unsupportedNoReplace, linksNotKept, SystemRenameAtCalls().unlink};
    const engine::SeamScope<const RenameAtCalls *()> inPlace(renameAtCalls,
                                                             [&noLinks] { return &noLinks; });
    EXPECT_EQ(rename("a.txt", "b.txt"), EPERM);
    EXPECT_EQ(contentOf(path + "a.txt"), "content");
    EXPECT_FALSE(exists(path + "b.txt"));
}

TEST_F(RenameNoReplace, TakesBackTheNewNameWhenTheOldOneCannotBeRemoved)
{
    tree.file("dir/a.txt", "content");
    const RenameAtCalls calls{unsupportedNoReplace, SystemRenameAtCalls().link, failFirstUnlink};
    const engine::SeamScope<const RenameAtCalls *()> inPlace(renameAtCalls,
                                                             [&calls] { return &calls; });
    EXPECT_EQ(rename("a.txt", "b.txt"), EACCES);
    EXPECT_EQ(contentOf(path + "a.txt"), "content");
    EXPECT_FALSE(exists(path + "b.txt"));
}

// A file saved under the old name between the link and the removal of that
// name is another file: it stays, and the renamed one is under the new name.
TEST_F(RenameNoReplace, AFileSavedUnderTheOldNameMeanwhileStays)
{
    tree.file("dir/a.txt", "content");
    const RenameAtCalls calls{unsupportedNoReplace, linkThenSaveOverOld,
                              SystemRenameAtCalls().unlink};
    const engine::SeamScope<const RenameAtCalls *()> inPlace(renameAtCalls,
                                                             [&calls] { return &calls; });
    EXPECT_EQ(rename("a.txt", "b.txt"), 0);
    EXPECT_EQ(contentOf(path + "a.txt"), "saved");
    EXPECT_EQ(contentOf(path + "b.txt"), "content");
}

// A pool that has no no-replace rename and numbers each name of a file on
// its own cannot show that the old name still holds the linked file: the
// rename is refused and leaves the one name it found, never a second one.
TEST(RenameNoReplaceOnAPool, LeavesTheFileUnderItsOneNameWhereNamesHaveTheirOwnNumbers)
{
    TempTree t;
    const std::string branch = t.folder("branch");
    const std::string pool = t.folder("pool");
    t.file("branch/a.txt", "content");
    const testing::FuseMount mount({"mergerfs", branch, pool}, pool);
    if (!mount.missing().empty())
        GTEST_SKIP() << mount.missing();
    const UniqueFd folder = OpenFolder(pool);
    EXPECT_NE(RenameNoReplaceAt(folder.get(), "a.txt", folder.get(), ".aside"), 0);
    EXPECT_EQ(contentOf(branch + "a.txt"), "content");
    EXPECT_FALSE(exists(branch + ".aside"));
}

} // namespace
} // namespace tessary::fileops
