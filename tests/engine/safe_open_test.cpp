// SPDX-License-Identifier: MIT
#include "engine/fd.h"
#include "engine/safe_open.h"
#include "tests/support/temp_tree.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::engine {
namespace {

using testing::TempTree;

// Checks that a file is opened only if it is still the one recorded earlier, and that a read
// delivers the full length or fails. The identity is the device and inode taken with lstat, so a
// link yields its own numbers and not those of its target. The tests then change size, inode or
// kind of file one after the other, so that each refusal has a single cause.
FileIdentity IdentityOf(const std::string &path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

TEST(OpenVerified, OpensTheFileTheWalkSaw)
{
    TempTree tree;
    const std::string path = tree.file("a.bin", "hello");
    const int fd = OpenVerified(path, IdentityOf(path), 5);
    ASSERT_GE(fd, 0);
    const UniqueFd guard(fd);
    char buffer[5] = {};
    EXPECT_TRUE(ReadFully(fd, 0, buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, 5), "hello");
}

TEST(OpenVerified, RefusesAFileThatIsNoLongerTheOneTheWalkSaw)
{
    TempTree tree;
    const std::string path = tree.file("a.bin", "hello");
    // Taken before anything changes, in the role of what the walk saw.
    const FileIdentity id = IdentityOf(path);

    // Cleared so that the ESTALE below must come from this call.
    errno = 0;
    EXPECT_EQ(OpenVerified(path, id, 6), -1) << "size changed";
    EXPECT_EQ(errno, ESTALE);

    // Made before the old one goes, so that it cannot reuse its inode.
    const std::string other = tree.file("b.bin", "other");
    ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
    errno = 0;
    // The new file has five bytes like the old one, so only the inode tells them apart.
    EXPECT_EQ(OpenVerified(path, id, 5), -1) << "another file of the same size";
    EXPECT_EQ(errno, ESTALE);

    ::unlink(path.c_str());
    tree.fifo("a.bin");
    // Identity and size are those of the FIFO itself, so only its kind speaks against it. An
    // ordinary open for reading would wait for a writer.
    EXPECT_EQ(OpenVerified(path, IdentityOf(path), 0), -1) << "a FIFO must not block or open";

    ::unlink(path.c_str());
    const std::string target = tree.file("t.bin", "hello");
    tree.symlink(target, "a.bin");
    // The identity and size of the target would match, so it is the link itself that is refused.
    EXPECT_EQ(OpenVerified(path, IdentityOf(target), 5), -1) << "a link is not followed";

    ::unlink(path.c_str());
    EXPECT_EQ(OpenVerified(path, id, 5), -1) << "gone";
    EXPECT_EQ(errno, ENOENT);
}

TEST(OpenRegularFile, OpensOnlyRegularFiles)
{
    TempTree tree;
    const std::string file = tree.file("f", "abc");
    tree.fifo("p");
    tree.symlink(file, "l");
    struct stat st
    {
    };
    const int fd = OpenRegularFile(file, st);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(st.st_size, 3);
    EXPECT_EQ(OpenRegularFile(tree.path("p"), st), -1);
    EXPECT_EQ(OpenRegularFile(tree.path("l"), st), -1);
    EXPECT_EQ(OpenRegularFile(tree.path("d"), st), -1);
}

TEST(ReadFully, FailsOnAnEarlyEnd)
{
    TempTree tree;
    const std::string path = tree.file("f", "abcdef");
    struct stat st
    {
    };
    const int fd = OpenRegularFile(path, st);
    ASSERT_GE(fd, 0);
    const UniqueFd guard(fd);
    char buffer[8] = {};
    EXPECT_TRUE(ReadFully(fd, 2, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    // From offset 2 only four of the six bytes are left, so five fail, while zero bytes at the
    // very end succeed.
    EXPECT_FALSE(ReadFully(fd, 2, buffer, 5));
    EXPECT_TRUE(ReadFully(fd, 6, buffer, 0));
}

} // namespace
} // namespace tessary::engine
