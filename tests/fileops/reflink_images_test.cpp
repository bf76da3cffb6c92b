// SPDX-License-Identifier: MIT
#include "engine/safe_open.h"
#include "fileops/kept_copy.h"
#include "tests/fileops/fileops_fixture.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <memory>
#include <ostream>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

// Reflinks on file systems that share blocks: a btrfs and an XFS image of
// 300 MB (a sparse file), made and loop-mounted by the test. They need root,
// a free loop device and the mkfs tools, and skip without them.

namespace tessary::fileops {
namespace {

using testing::contentOf;
using testing::StatOf;

// Replaces duplicate files by reflinks through the file operation service on a freshly made image,
// then checks the result from the outside: outcome and freed bytes of each file, free space,
// content, and the extents that FIEMAP reports. A test makes its LoopImage, skips if why() has
// text, writes files from seeded bytes and calls reflink(), which fills the fixture's request and
// leaves one result per marked file in the same order. The TempTree is declared before the image,
// so the image is unmounted before the tree is destroyed.
constexpr std::int64_t kImageBytes = std::int64_t{300} * 1024 * 1024;
// More than one range of the kernel's sharing, and a tail that ends within a block.
constexpr std::size_t kFileBytes = std::size_t{40} * 1024 * 1024 + 1234;

// Runs the line through the shell, which is why a builtin such as "command -v" works here. Paths
// are pasted in unquoted, so they must hold no spaces or shell characters.
bool succeeds(const std::string &command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A file system image made with mkfs and mounted on a folder for one scope;
// why() says what was missing when it could not be.
class LoopImage
{
public:
    // Goes through the needs one by one and keeps the first that is missing. A constructor cannot
    // return a result, so callers must look at why() before they use any path on the mount.
    LoopImage(const testing::TempTree &tree, const std::string &tool, const std::string &options)
        : m_mountPoint(tree.path("mnt"))
    {
        const std::string image = tree.path("fs.img");
        if (::getuid() != 0)
            m_why = "mounting an image needs root";
        else if (!succeeds("command -v " + tool))
            m_why = tool + " is not installed";
        else if (!succeeds("losetup -f"))
            m_why = "no loop device is free";
        if (!m_why.empty())
            return;
        const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // ftruncate sets the size without writing data, so the image takes up real blocks only
        // where mkfs and the tests write.
        const bool sparse = fd >= 0 && ::ftruncate(fd, kImageBytes) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!sparse || !succeeds(tool + " " + options + " " + image))
            m_why = tool + " cannot make the image";
        else if (::mkdir(m_mountPoint.c_str(), 0755) != 0
                 || !succeeds("mount -o loop " + image + " " + m_mountPoint))
            m_why = "the image cannot be mounted";
        else
            m_mounted = true;
    }
    ~LoopImage()
    {
        // Without this flag a failed setup would try to unmount a folder on which nothing was
        // mounted.
        if (m_mounted)
            ::umount2(m_mountPoint.c_str(), 0); // the loop device clears itself
    }
    // A copy would unmount the same folder a second time.
    LoopImage(const LoopImage &) = delete;
    LoopImage &operator=(const LoopImage &) = delete;

    [[nodiscard]] const std::string &why() const { return m_why; }
    [[nodiscard]] std::string path(const std::string &name) const
    {
        return m_mountPoint + "/" + name;
    }
    // The bytes free for users, after the file system wrote everything out.
    [[nodiscard]] std::int64_t freeBytes() const
    {
        const int fd = ::open(m_mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct statvfs fs
        {
        };
        // The order matters: blocks given up by a reflink may be counted as free only after syncfs
        // has written the pending changes, so the numbers are read after it.
        const bool known = fd >= 0 && ::syncfs(fd) == 0 && ::fstatvfs(fd, &fs) == 0;
        if (fd >= 0)
            ::close(fd);
        // f_bavail counts in units of f_frsize, so their product is in bytes; -1 stands for a
        // failed open, sync or query.
        return known ? static_cast<std::int64_t>(fs.f_bavail * fs.f_frsize) : -1;
    }

private:
    std::string m_mountPoint;
    std::string m_why;
    bool m_mounted = false;
};

// A linear congruential generator modulo 2^32: equal seeds give equal files, which is how the
// tests make duplicates. The byte is taken from the top of the state because the low bits repeat
// after short periods. Seed 7 first becomes 7 * 1664525 + 1013904223 = 1025555898, and its top
// byte is 61.
std::string bytesOfSeed(std::uint32_t seed)
{
    std::string bytes(kFileBytes, '\0');
    for (char &byte : bytes) {
        seed = seed * 1664525U + 1013904223U;
        byte = static_cast<char>(seed >> 24U);
    }
    return bytes;
}

// A failed ASSERT leaves only this function, and the calling test goes on.
void writeFile(const std::string &path, const std::string &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // Both file systems put off choosing blocks until data is written out; fsync forces that, so
    // that the free space and extents read later belong to finished files.
    ASSERT_EQ(::fsync(fd), 0);
    ::close(fd);
}

struct Extent
{
    std::uint64_t logical = 0;
    std::uint64_t physical = 0;
    std::uint64_t length = 0;
    bool shared = false;
    // Leaves out the shared flag on purpose: equality means that the same places in two files lie
    // on the same physical blocks. The flag is checked on its own.
    friend bool operator==(const Extent &a, const Extent &b)
    {
        return a.logical == b.logical && a.physical == b.physical && a.length == b.length;
    }
};

// The file's extents as FIEMAP reports them.
std::vector<Extent> extentsOf(const std::string &path)
{
    constexpr std::size_t kMax = 256;
    // The kernel writes the extent records right behind the header, so both must be in one buffer:
    // 32 + 256 * 56 = 14368 bytes. make_unique zeroes it, which also clears the reserved fields.
    const std::size_t size = sizeof(fiemap) + kMax * sizeof(fiemap_extent);
    auto buffer = std::make_unique<std::byte[]>(size);
    auto *map = reinterpret_cast<fiemap *>(buffer.get());
    map->fm_start = 0;
    map->fm_length = FIEMAP_MAX_OFFSET;
    map->fm_flags = FIEMAP_FLAG_SYNC;
    // A count of 0 would make the kernel only count the extents and return none. A file with more
    // than kMax extents would yield just its first 256.
    map->fm_extent_count = kMax;
    // Stays empty if the open or the ioctl fails. Two failed reads would compare equal, so tests
    // must first assert that the kept file's list is not empty.
    std::vector<Extent> extents;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::ioctl(fd, FS_IOC_FIEMAP, map) == 0)
        for (std::uint32_t i = 0; i < map->fm_mapped_extents; ++i)
            extents.push_back({map->fm_extents[i].fe_logical, map->fm_extents[i].fe_physical,
                               map->fm_extents[i].fe_length,
                               (map->fm_extents[i].fe_flags & FIEMAP_EXTENT_SHARED) != 0});
    if (fd >= 0)
        ::close(fd);
    return extents;
}

class ReflinkImages : public testing::FileOpsTest
{
protected:
    // Replaces each marked file, all of one group, by a reflink to kept.
    void reflink(const std::vector<std::string> &marked, const std::string &kept,
                 std::int64_t stampsTakenAfter = 0)
    {
        // Starts from a fresh request, so no checks or results of an earlier run are left in it.
        request = FileOpRequest{};
        request.operation = FileOpKind::Link;
        request.link = LinkKind::Reflink;
        request.flags = testing::kQuiet;
        request.sources = marked;
        // All marked files point to this one list, with the kept file's stamp taken once, just
        // before the run.
        const auto copies = std::make_shared<const std::vector<KeptCopy>>(
            std::vector<KeptCopy>{{kept, "/", testing::StampedCheckOf(kept)}});
        for (const std::string &path : marked) {
            // Checks are pushed in the order of the sources, so the check at index i belongs to
            // the source at index i.
            SourceCheck check = testing::StampedCheckOf(path);
            check.copyRule = CopyRule::SameBytes;
            check.copies = copies;
            request.checks.push_back(std::move(check));
        }
        request.stampsTakenAfter = stampsTakenAfter;
        // The tests expect 0 even where a file ends as CopyChanged or CannotLink, so the outcome
        // of a file has to be read from its result.
        ASSERT_EQ(service.run(request, command), 0);
    }
};

struct SharingFileSystem
{
    const char *name;
    const char *tool;
    const char *options;
};

// googletest finds this overload by its name and argument type and prints the parameter with it;
// otherwise it would show the raw bytes of the struct.
void PrintTo(const SharingFileSystem &fs, std::ostream *os)
{
    *os << fs.name;
}

// Adds the parameter to the fixture by the interface class, so ReflinkImages itself stays usable
// with TEST_F for a test that takes no parameter.
class SharingImages : public ReflinkImages, public ::testing::WithParamInterface<SharingFileSystem>
{
};

TEST_P(SharingImages, MarkedCopiesShareTheKeptCopysBlocksAndFreeTheirSpace)
{
    {
        testing::TempTree images;
        const LoopImage fs(images, GetParam().tool, GetParam().options);
        if (!fs.why().empty())
            GTEST_SKIP() << fs.why();
        const std::string bytes = bytesOfSeed(7);
        const std::string kept = fs.path("kept.bin");
        const std::string a = fs.path("a.bin");
        const std::string b = fs.path("b.bin");
        for (const std::string &path : {kept, a, b})
            writeFile(path, bytes);
        // Mode 0600 and the attribute set a.bin apart from kept.bin, which has 0644 at most and no
        // tag. If the file were swapped for a clone of the kept one, the checks at the end would
        // notice.
        ASSERT_EQ(::chmod(a.c_str(), 0600), 0);
        ASSERT_EQ(::setxattr(a.c_str(), "user.tag", "mine", 4, 0), 0);
        const struct stat before = StatOf(a);
        const std::int64_t freeBefore = fs.freeBytes();

        reflink({a, b}, kept);

        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(request.results[i].outcome, FileOutcome::Done)
                << request.results[i].error << " " << English(request.results[i].reason);
            EXPECT_EQ(request.results[i].freed, static_cast<std::int64_t>(kFileBytes));
        }
        const std::int64_t grew = fs.freeBytes() - freeBefore;
        RecordProperty("free_space_grew_bytes", std::to_string(grew));
        // Two copies of 41944274 bytes give back about 83.9 million. The limit is one and a half
        // files, 62916411 bytes: one freed copy alone cannot reach it, while the file system has
        // room for its own metadata.
        EXPECT_GT(grew, static_cast<std::int64_t>(kFileBytes) * 3 / 2)
            << "free space grew by " << grew << " bytes only";
        const std::vector<Extent> keptExtents = extentsOf(kept);
        ASSERT_FALSE(keptExtents.empty());
        for (const std::string &path : {a, b}) {
            const std::vector<Extent> extents = extentsOf(path);
            EXPECT_EQ(extents, keptExtents) << path;
            // Every extent must carry the flag, also the last one, where the file ends 1234 bytes
            // into a block.
            for (const Extent &extent : extents)
                EXPECT_TRUE(extent.shared) << path << " at " << extent.logical;
            EXPECT_EQ(contentOf(path), bytes);
        }
        // The file stays itself: inode, mode, extended attributes and times.
        const struct stat after = StatOf(a);
        EXPECT_TRUE(SameInode(after, before));
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(engine::PackedStampOf(after).modifiedNs,
                  engine::PackedStampOf(before).modifiedNs);
        // getxattr adds no terminator; the zeroed array supplies it behind the 4 bytes, so the
        // string comparison ends there.
        char tag[8] = {};
        EXPECT_EQ(::getxattr(a.c_str(), "user.tag", tag, sizeof tag), 4);
        EXPECT_STREQ(tag, "mine");
        EXPECT_EQ(request.results[0].newId, engine::IdentityOf(after));
    }
}

TEST_P(SharingImages, ARangeThatDiffersIsNeverShared)
{
    testing::TempTree images;
    const LoopImage fs(images, GetParam().tool, GetParam().options);
    if (!fs.why().empty())
        GTEST_SKIP() << fs.why();
    const std::string keptBytes = bytesOfSeed(3);
    std::string markedBytes = keptBytes;
    constexpr std::size_t kFirstRange = std::size_t{16} * 1024 * 1024;
    // XOR with a nonzero value is certain to change the byte. It lies 4096 bytes into the second
    // 16 MiB, so the first range is still equal and can be shared.
    markedBytes[kFirstRange + 4096] ^= 0x5A;
    const std::string kept = fs.path("kept.bin");
    const std::string marked = fs.path("marked.bin");
    writeFile(kept, keptBytes);
    writeFile(marked, markedBytes);
    // Stamps taken long after the files were written prove them equal, so
    // nothing reads them before the kernel compares the ranges itself.
    reflink({marked}, kept, static_cast<std::int64_t>(std::time(nullptr)) + 60);

    EXPECT_EQ(request.results[0].outcome, FileOutcome::CopyChanged);
    // Only the 16777216 bytes before the range that differs count as freed. The data from 32 MiB
    // on is equal too, yet it is not in the sum.
    EXPECT_EQ(request.results[0].freed, static_cast<std::int64_t>(kFirstRange));
    EXPECT_EQ(contentOf(marked), markedBytes);
    EXPECT_EQ(contentOf(kept), keptBytes);
}

TEST_P(SharingImages, AGroupOfMoreFilesThanOneCallTakesSharesAllButTheOneThatDiffers)
{
    testing::TempTree images;
    const LoopImage fs(images, GetParam().tool, GetParam().options);
    if (!fs.why().empty())
        GTEST_SKIP() << fs.why();
    constexpr std::size_t kFiles = 130; // one kernel call takes 127
    // Taken in order, files 0 to 126 fill the first call and 127 to 129 are left for a second. The
    // odd one is in the middle of those three, so equal files before and after it must still be
    // shared.
    constexpr std::size_t kDiffers = 128;
    const std::string bytes = bytesOfSeed(5).substr(0, 64 * 1024);
    std::string otherBytes = bytes;
    otherBytes[40000] ^= 0x11;
    const std::string kept = fs.path("kept.bin");
    writeFile(kept, bytes);
    std::vector<std::string> marked;
    for (std::size_t i = 0; i < kFiles; ++i) {
        marked.push_back(fs.path("m" + std::to_string(i) + ".bin"));
        writeFile(marked.back(), i == kDiffers ? otherBytes : bytes);
    }
    // Stamps taken long after the files were written prove them equal, so
    // only the kernel compares the files.
    reflink(marked, kept, static_cast<std::int64_t>(std::time(nullptr)) + 60);

    const std::vector<Extent> keptExtents = extentsOf(kept);
    ASSERT_FALSE(keptExtents.empty());
    for (std::size_t i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(marked[i]);
        if (i == kDiffers) {
            EXPECT_EQ(request.results[i].outcome, FileOutcome::CopyChanged);
            EXPECT_EQ(request.results[i].freed, 0);
            EXPECT_NE(extentsOf(marked[i]), keptExtents);
            EXPECT_EQ(contentOf(marked[i]), otherBytes);
            continue;
        }
        EXPECT_EQ(request.results[i].outcome, FileOutcome::Done)
            << English(request.results[i].reason);
        EXPECT_EQ(request.results[i].freed, static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(extentsOf(marked[i]), keptExtents);
        EXPECT_EQ(contentOf(marked[i]), bytes);
    }
}

// The last argument builds the test names, for which googletest takes only letters, digits and
// underscores; "btrfs" and "xfs" fit as they are.
INSTANTIATE_TEST_SUITE_P(LoopMounted, SharingImages,
                         ::testing::Values(SharingFileSystem{"btrfs", "mkfs.btrfs", "-q -f"},
                                           SharingFileSystem{"xfs", "mkfs.xfs",
                                                             "-q -f -m reflink=1"}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST_F(ReflinkImages, XfsWithoutReflinksSaysSoAndKeepsTheFiles)
{
    testing::TempTree images;
    const LoopImage fs(images, "mkfs.xfs", "-q -f -m reflink=0");
    if (!fs.why().empty())
        GTEST_SKIP() << fs.why();
    const std::string bytes = bytesOfSeed(11);
    const std::string kept = fs.path("kept.bin");
    const std::string marked = fs.path("marked.bin");
    writeFile(kept, bytes);
    writeFile(marked, bytes);
    const struct stat before = StatOf(marked);

    reflink({marked}, kept);

    EXPECT_EQ(request.results[0].outcome, FileOutcome::CannotLink);
    // Either error is accepted as the kernel's way to say that the file system cannot share
    // blocks.
    EXPECT_TRUE(request.results[0].error == EOPNOTSUPP || request.results[0].error == EINVAL)
        << request.results[0].error;
    EXPECT_EQ(request.results[0].freed, 0);
    EXPECT_TRUE(SameState(StatOf(marked), before));
    EXPECT_EQ(contentOf(marked), bytes);
}

} // namespace
} // namespace tessary::fileops
