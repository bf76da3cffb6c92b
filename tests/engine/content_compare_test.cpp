// SPDX-License-Identifier: MIT
#include "engine/content_compare.h"
#include "engine/content_compare_p.h"
#include "engine/run_files_p.h"
#include "tests/engine/child_process.h"
#include "tests/engine/file_run_fixture.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tessary::engine {
namespace {

using testing::Changed;
using testing::FileRunTest;
using testing::OpenDescriptorCount;
using testing::RandomBytes;
using Groups = std::vector<std::int32_t>;

constexpr std::int32_t N = kNoGroup;
constexpr std::int32_t E = kReadError;

// ---- Block length and fuzzy score

TEST(BlockLengthFor, WholeFileBelowAMillionBytesElseFiftyThousand)
{
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {1, 1}, {999999, 999999}, {1000000, 50000}, {1000001, 50000}, {5000000000LL, 50000},
    };
    for (const auto &[size, expected] : cases)
        EXPECT_EQ(BlockLengthFor(size), expected) << size;
}

struct FuzzyCase
{
    const char *what;
    std::string a;
    std::string b;
    float expected;
};

TEST(FuzzyMatch, ScoresTheShareOfEqualSlices)
{
    const std::string big = RandomBytes(1, 50000);
    const std::string text150 = RandomBytes(2, 150);
    std::string bytes200 = RandomBytes(3, 200);
    std::string first499Changed = big;
    for (std::size_t i = 0; i < 499; ++i)
        first499Changed = Changed(first499Changed, i);
    const std::vector<FuzzyCase> cases = {
        {"short blocks byte by byte", "abcdefghij", "abcdefgXYZ", 0.7F},
        {"identical", big, big, 1.0F},
        {"the first 499 bytes are never looked at", big, first499Changed, 1.0F},
        {"slice at 1-based 500", big, Changed(big, 499), 0.99F},
        {"the last slice is one byte", big, Changed(big, 49999), 0.99F},
        {"slices beyond the end are empty and equal", text150, RandomBytes(4, 150), 0.25F},
        {"200 bytes: slices of two", bytes200, Changed(Changed(bytes200, 1), 3), 0.98F},
    };
    for (const FuzzyCase &c : cases)
        EXPECT_FLOAT_EQ(FuzzyMatch(c.a, c.b), c.expected) << c.what;
}

// ---- Exact duplicates

class ExactCompare : public FileRunTest
{
protected:
    void compare(std::int32_t first, std::int32_t lastIndex)
    {
        CompareRun(table, first, lastIndex, false, true, host);
    }
};

TEST_F(ExactCompare, TwoEqualFilesAreNumberedByTheLowerIndex)
{
    add("outside", "not in the run");
    add("a", "0123456789");
    add("b", "0123456789");
    compare(1, 2);
    EXPECT_EQ(groups(), (Groups{N, 1, 1}));
}

TEST_F(ExactCompare, TheOddFileOfASizeStaysOutside)
{
    add("odd", "xxxxxxxxxx");
    add("a", "0123456789");
    add("b", "0123456789");
    add("c", "0123456789");
    compare(0, 3);
    EXPECT_EQ(groups(), (Groups{N, 1, 1, 1}));
}

TEST_F(ExactCompare, ADifferenceAnywhereKeepsFilesApart)
{
    constexpr std::size_t kSize = 3000001;
    const std::string base = RandomBytes(7, kSize);
    const std::vector<std::size_t> positions = {0, 4095, 4096, 1000000, kSize - 1};
    for (const std::size_t position : positions) {
        table.clear();
        add("a", base);
        add("b", Changed(base, position));
        add("c", base);
        compare(0, 2);
        EXPECT_EQ(groups(), (Groups{0, N, 0})) << "difference at " << position;
    }
}

TEST_F(ExactCompare, AGroupSplitInALaterChunkKeepsExactlyTheIdenticalSets)
{
    constexpr std::size_t kSize = 3000000;
    const std::string a = RandomBytes(11, kSize);
    const std::string b = Changed(a, 1500000);
    const std::string c = Changed(a, kSize - 1);
    add("a1", a);
    add("b1", b);
    add("a2", a);
    add("c", c);
    add("b2", b);
    compare(0, 4);
    EXPECT_EQ(groups(), (Groups{0, 1, 0, N, 1}));
}

TEST_F(ExactCompare, EmptyFilesAndEarlierReadErrorsTakeNoPart)
{
    add("e1", "");
    add("e2", "");
    add("a", "same");
    add("b", "same");
    table[3].groupNumber = kReadError;
    add("c", "same");
    compare(0, 4);
    EXPECT_EQ(groups(), (Groups{N, N, 2, E, 2}));
}

using UnreadableFiles = ExactCompare;

// Each case makes the second of three equal files unreadable before the
// comparison; the other two are still a group.
TEST_F(UnreadableFiles, AreReadErrorsAndTheOthersStillGroup)
{
    const std::string content = RandomBytes(21, 10000);
    const std::vector<std::pair<const char *, std::function<void(const std::string &)>>> cases = {
        {"deleted", [](const std::string &path) { ::unlink(path.c_str()); }},
        {"replaced by a FIFO",
         [](const std::string &path) {
             ::unlink(path.c_str());
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         }},
        {"replaced by a link to an equal file",
         [this, &content](const std::string &path) {
             const std::string target = tree.file("link-target", content);
             ::unlink(path.c_str());
             ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
         }},
        {"size changed",
         [](const std::string &path) { ASSERT_EQ(::truncate(path.c_str(), 9999), 0); }},
        {"replaced by another file of the same size and content",
         [this, &content](const std::string &path) {
             const std::string fresh = tree.file("fresh", content);
             ASSERT_EQ(::rename(fresh.c_str(), path.c_str()), 0);
         }},
    };
    for (const auto &[what, spoil] : cases) {
        table.clear();
        add("a", content);
        add("b", content);
        add("c", content);
        spoil(std::string(table[1].path));
        compare(0, 2);
        EXPECT_EQ(groups(), (Groups{0, E, 0})) << what;
        ::unlink(table[1].path.data());
    }
}

TEST_F(UnreadableFiles, AFileThatShrinksWhileOpenIsAReadError)
{
    const std::string content = RandomBytes(22, 200000);
    add("a", content);
    add("b", content);
    add("c", content);
    host.onYield = [this](testing::RecordingHost &) { ::truncate(table[2].path.data(), 5000); };
    compare(0, 2);
    EXPECT_EQ(groups(), (Groups{0, 0, E}));
}

TEST_F(UnreadableFiles, AFileReplacedBetweenReadsIsFoundWhenItIsReopened)
{
    const std::string content = RandomBytes(23, 200000);
    add("a", content);
    add("b", content);
    add("c", content);
    bool replaced = false;
    host.onYield = [&](testing::RecordingHost &) {
        if (!replaced)
            replaceWith(0, content);
        replaced = true;
    };
    CompareLimits noneKeptOpen;
    noneKeptOpen.maxOpenFiles = 0;
    CompareRunWithLimits(table, 0, 2, false, true, host, noneKeptOpen);
    EXPECT_EQ(groups(), (Groups{E, 1, 1}));
}

// ---- Files written to while they are compared

// A writer on a thread of its own. Asked from the comparison's yield point,
// it changes a file in place and returns once the change is made; it waits a
// little first, so that the file's times move even where they are coarse.
class Writer
{
public:
    Writer()
        : m_thread([this] { run(); })
    {
    }
    ~Writer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Writes the pieces (offset, bytes) into the file and waits until done.
    void write(const std::string &path, std::vector<std::pair<off_t, std::string>> pieces)
    {
        std::unique_lock lock(m_mutex);
        m_path = path;
        m_pieces = std::move(pieces);
        m_pending = true;
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return !m_pending; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_pending || m_stop; });
            if (m_stop)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
            for (const auto &[offset, bytes] : m_pieces)
                EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset),
                          static_cast<ssize_t>(bytes.size()));
            ::close(fd);
            m_pending = false;
            m_wake.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_path;
    std::vector<std::pair<off_t, std::string>> m_pieces;
    bool m_pending = false;
    bool m_stop = false;
    std::thread m_thread;
};

class ChangingFiles : public FileRunTest
{
protected:
    // At the first yield point, after the first chunk or block was compared,
    // the writer changes the file of record i.
    void changeAtFirstYield(std::int32_t i, std::vector<std::pair<off_t, std::string>> pieces)
    {
        host.onYield = [this, i, pieces, done = false](testing::RecordingHost &) mutable {
            if (!std::exchange(done, true))
                writer.write(std::string(table[static_cast<std::size_t>(i)].path), pieces);
        };
    }
    static std::string byteOf(const std::string &bytes, std::size_t at)
    {
        return bytes.substr(at, 1);
    }

    Writer writer;
};

// The file of record 1 differs first in its last byte, then, after the
// first chunk was compared, in its first byte: it never equals record 0,
// though each chunk did when it was read.
TEST_F(ChangingFiles, AFileThatChangesBetweenChunksIsAReadErrorNotACopy)
{
    const std::string base = RandomBytes(41, 8192);
    for (const std::size_t keptOpen : {kMaxOpenComparisonFiles, std::size_t{0}}) {
        SCOPED_TRACE(keptOpen);
        table.clear();
        add("a", base);
        add("c", Changed(base, 8191));
        changeAtFirstYield(1, {{0, byteOf(Changed(base, 0), 0)}, {8191, byteOf(base, 8191)}});
        CompareRun(table, 0, 1, false, true, host, keptOpen);
        EXPECT_EQ(groups(), (Groups{N, E}));
    }
}

// Rewriting a file with its own bytes is a change all the same; the other
// copies stay a group, numbered by the lowest of them.
TEST_F(ChangingFiles, AChangedCopyLeavesTheOthersGrouped)
{
    const std::string base = RandomBytes(42, 8192);
    add("a", base);
    add("b", base);
    add("c", base);
    changeAtFirstYield(0, {{100, byteOf(base, 100)}});
    CompareRun(table, 0, 2, false, true, host);
    EXPECT_EQ(groups(), (Groups{E, 1, 1}));
}

// A portion whose first block matched before it changed and whose second
// block matched after: it is a read error, and the larger files, of one
// size, are no portions of each other.
TEST_F(ChangingFiles, APortionPivotThatChangesDissolvesItsGroup)
{
    const std::string large = RandomBytes(43, 120000);
    std::string pivot = large.substr(0, 60000);
    for (std::size_t i = 50000; i < 60000; ++i)
        pivot[i] = static_cast<char>(~pivot[i]);
    add("p", pivot);
    add("m1", large);
    add("m2", large);
    changeAtFirstYield(0, {{0, byteOf(Changed(large, 0), 0)}, {50000, large.substr(50000, 10000)}});
    CompareRun(table, 0, 2, false, false, host);
    EXPECT_EQ(groups(), (Groups{E, N, N}));
}

// ---- Long runs: every file compared, open files and buffers bounded

class LongRuns : public ExactCompare
{
protected:
    // count files in three content classes (i % 3) that differ only in their
    // last byte, so that every class survives the first chunks together.
    void addClasses(int count, int classes, std::size_t size)
    {
        const std::string base = RandomBytes(31, size);
        for (int i = 0; i < count; ++i)
            add("f" + std::to_string(i),
                classes == 1 ? base : Changed(base, size - 1 - i % classes));
    }
    // count files in classes of unrelated content.
    void addDistinctClasses(int count, int classes, std::size_t size)
    {
        for (int i = 0; i < count; ++i)
            add("f" + std::to_string(i),
                RandomBytes(static_cast<std::uint32_t>(100 + i % classes), size));
    }
    void expectClasses(int classes)
    {
        for (std::int32_t i = 0; i <= last(); ++i)
            EXPECT_EQ(table[static_cast<std::size_t>(i)].groupNumber, i % classes) << i;
    }
    void watchDescriptors()
    {
        host.onYield = [this](testing::RecordingHost &) {
            mostOpen = std::max(mostOpen, OpenDescriptorCount());
        };
    }
    int mostOpen = 0;
};

TEST_F(LongRuns, ThreeHundredIdenticalFilesFormOneGroup)
{
    addClasses(300, 1, 10000);
    watchDescriptors();
    compare(0, last());
    expectClasses(1);
    EXPECT_GT(mostOpen, 0);
    EXPECT_LT(mostOpen, 300);
}

TEST_F(LongRuns, EveryCopyIsGroupedUnderALowOpenFileLimit)
{
    addClasses(150, 1, 5000);
    const std::string seen = testing::InChild([this] {
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("cannot lower the limit");
        compare(0, last());
        int unreadable = 0;
        int grouped = 0;
        for (const FileRecord &record : table) {
            unreadable += record.groupNumber == kReadError ? 1 : 0;
            grouped += record.groupNumber == 0 ? 1 : 0;
        }
        return std::to_string(grouped) + " grouped, " + std::to_string(unreadable) + " unreadable";
    });
    EXPECT_EQ(seen, "150 grouped, 0 unreadable");
}

TEST_F(LongRuns, SixHundredFilesOfThreeClassesAreGroupedByClass)
{
    addClasses(600, 3, 10000);
    watchDescriptors();
    compare(0, last());
    expectClasses(3);
    EXPECT_LT(mostOpen, 300);
}

TEST_F(LongRuns, ABufferBudgetSmallerThanTheRunGivesTheSameGroups)
{
    addClasses(600, 3, 10000);
    CompareLimits tight;
    tight.maxOpenFiles = 16;
    tight.bufferBudget = 4096;
    CompareRunWithLimits(table, 0, last(), false, true, host, tight);
    expectClasses(3);
}

TEST_F(LongRuns, EqualHashesAreNeverTakenForEqualContent)
{
    addClasses(30, 3, 10000);
    CompareLimits colliding;
    colliding.hash = [](const char *, std::size_t) -> std::uint64_t { return 42; };
    CompareRunWithLimits(table, 0, last(), false, true, host, colliding);
    expectClasses(3);
}

// The hash hook of a comparison sharing g_sharedBudget: every odd hash of the
// twins' bytes takes every free byte of the budget, the next one gives them
// back, as another comparison would between two reads. All hashes collide,
// so that the records are compared byte by byte together.
BufferBudget *g_sharedBudget = nullptr;
const std::string *g_twinBytes = nullptr;
int g_twinHashes = 0;

std::uint64_t HashThatMovesTheBudget(const char *data, std::size_t length)
{
    if (std::string_view(data, length) == *g_twinBytes) {
        ++g_twinHashes;
        if (g_twinHashes % 2 == 1)
            g_sharedBudget->hold(g_sharedBudget->total());
        else
            g_sharedBudget->release(g_sharedBudget->total());
    }
    return 42;
}

TEST_F(LongRuns, TwinsStayGroupedWhenBudgetComesFreeBetweenThem)
{
    // Enough files of one size for hashes to be used; the first is the
    // first representative, the twins follow it, the others differ.
    const std::string twin = RandomBytes(7, 4096);
    add("first", RandomBytes(8, 4096));
    add("twin-a", twin);
    add("twin-b", twin);
    for (std::uint32_t i = 0; i < 8; ++i)
        add("other" + std::to_string(i), RandomBytes(20 + i, 4096));
    BufferBudget budget(std::size_t{1} << 20);
    g_sharedBudget = &budget;
    g_twinBytes = &twin;
    g_twinHashes = 0;
    CompareLimits limits;
    limits.budget = &budget;
    limits.hash = HashThatMovesTheBudget;
    CompareRunWithLimits(table, 0, last(), false, true, host, limits);
    EXPECT_GE(g_twinHashes, 2);
    EXPECT_EQ(g_twinHashes % 2, 0); // the budget is whole again
    EXPECT_EQ(groups(), (Groups{N, 1, 1, N, N, N, N, N, N, N, N}));
}

// ---- Holes and one-pass comparison

// Files of one size built over a hole: each piece is written at its offset,
// the rest stays a hole.
struct Piece
{
    off_t offset;
    std::string bytes;
};

constexpr std::int64_t kSparseSize = std::int64_t{3} << 20;
constexpr std::size_t kMiB = std::size_t{1} << 20;

class SparseFiles : public FileRunTest
{
protected:
    std::int32_t addSparse(const std::string &name, const std::vector<Piece> &pieces,
                           std::int64_t size = kSparseSize)
    {
        const std::int32_t k = add(name, "");
        const std::string path(table[static_cast<std::size_t>(k)].path);
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        for (const Piece &piece : pieces)
            EXPECT_EQ(::pwrite(fd, piece.bytes.data(), piece.bytes.size(), piece.offset),
                      static_cast<ssize_t>(piece.bytes.size()));
        ::close(fd);
        table[static_cast<std::size_t>(k)].size = size;
        return k;
    }
    // True when the folder's file system reports the holes of a sparse file.
    bool reportsHoles()
    {
        const std::string path = tree.file("probe", "");
        EXPECT_EQ(::truncate(path.c_str(), kSparseSize), 0);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool holes = ::lseek(fd, 0, SEEK_DATA) < 0 && errno == ENXIO;
        ::close(fd);
        return holes;
    }
};

std::atomic<int> g_holesReported{0};

bool CountedHoleOver(int fd, std::int64_t offset, std::size_t length)
{
    const bool hole = HoleOver(fd, offset, length);
    g_holesReported += hole ? 1 : 0;
    return hole;
}

bool NeverAHole(int, std::int64_t, std::size_t)
{
    return false;
}

struct SparseCase
{
    const char *name;
    std::vector<Piece> first;
    std::vector<Piece> second;
    bool equal;
};

// Two files are equal exactly when their bytes are, holes read as zeros,
// whether the file system reports holes or not, and however many of them
// are compared at once.
TEST_F(SparseFiles, HolesAreZerosAndNeverMakeDifferentBytesEqual)
{
    const std::string zeros(kMiB, '\0');
    const std::string data = RandomBytes(61, 65536);
    const std::vector<SparseCase> cases = {
        {"holes over the same ranges", {}, {}, true},
        {"the same data after the same holes", {{3000000, "x"}}, {{3000000, "x"}}, true},
        {"other data after the same holes", {{3000000, "x"}}, {{3000000, "y"}}, false},
        {"holes at different ranges, zeros elsewhere", {{0, zeros}}, {{2 << 20, zeros}}, true},
        {"a hole against written zeros",
         {},
         {{0, zeros}, {1 << 20, zeros}, {2 << 20, zeros}},
         true},
        {"a hole against a non-zero byte", {}, {{(3 << 19) + 1, "\1"}}, false},
        {"the same data at other offsets", {{1 << 20, data}}, {{(1 << 20) + 4096, data}}, false},
        {"a non-zero last byte against a hole", {{kSparseSize - 1, "\1"}}, {}, false},
    };
    const std::vector<std::pair<const char *, HoleQuery>> queries
        = {{"holes reported", HoleOver}, {"no holes reported", NeverAHole}, {"no query", nullptr}};
    for (const SparseCase &c : cases) {
        for (const auto &[queryName, query] : queries) {
            for (const int copies : {1, 6}) { // a pair, or a class hashed in one pass
                SCOPED_TRACE(std::string(c.name) + ", " + queryName + ", "
                             + std::to_string(copies));
                table.clear();
                for (int i = 0; i < copies; ++i) {
                    addSparse("a" + std::to_string(i), c.first);
                    addSparse("b" + std::to_string(i), c.second);
                }
                CompareLimits limits;
                limits.holeOver = query;
                CompareRunWithLimits(table, 0, last(), false, true, host, limits);
                for (std::int32_t k = 0; k <= last(); ++k) {
                    const std::int32_t pivot = c.equal ? 0 : k % 2;
                    EXPECT_EQ(table[static_cast<std::size_t>(k)].groupNumber,
                              copies == 1 && !c.equal ? N : pivot)
                        << k;
                }
            }
        }
    }
}

// Two holes match without a read: the comparison asks, and is told holes.
TEST_F(SparseFiles, TwoHolesAreComparedWithoutARead)
{
    if (!reportsHoles())
        GTEST_SKIP() << "the file system of the test folder reports no holes";
    addSparse("a", {});
    addSparse("b", {});
    g_holesReported = 0;
    CompareLimits limits;
    limits.holeOver = CountedHoleOver;
    CompareRunWithLimits(table, 0, last(), false, true, host, limits);
    EXPECT_EQ(groups(), (Groups{0, 0}));
    EXPECT_GT(g_holesReported.load(), 4);
}

// A sparse file whose size changes while it is compared is a read error,
// though the rest of it is holes that are never read.
TEST_F(SparseFiles, AFileThatChangesSizeWhileComparedIsAReadError)
{
    for (const std::int64_t newSize : {kSparseSize / 2, kSparseSize + 4096}) {
        for (const std::size_t keptOpen : {kMaxOpenComparisonFiles, std::size_t{0}}) {
            SCOPED_TRACE(std::to_string(newSize) + ", " + std::to_string(keptOpen));
            table.clear();
            addSparse("a", {});
            addSparse("b", {});
            const std::string path(table[1].path);
            host.onYield = [path, newSize, done = false](testing::RecordingHost &) mutable {
                if (!std::exchange(done, true)) {
                    EXPECT_EQ(::truncate(path.c_str(), newSize), 0);
                }
            };
            CompareLimits limits;
            limits.maxOpenFiles = keptOpen;
            CompareRunWithLimits(table, 0, last(), false, true, host, limits);
            EXPECT_EQ(groups(), (Groups{N, E}));
            host.onYield = nullptr;
        }
    }
}

std::atomic<std::size_t> g_bytesHashed{0};
std::atomic<int> g_mostOpen{0};

std::uint64_t CountingHash(const char *data, std::size_t length)
{
    g_bytesHashed += length;
    g_mostOpen = std::max(g_mostOpen.load(), OpenDescriptorCount());
    return ContentHash(data, length);
}

// A class whose members may all keep their file open is compared in one
// pass, each byte hashed once; a class too large for the open files is
// hashed first and compared again, never above its open files.
TEST_F(LongRuns, AClassThatFitsItsOpenFilesIsReadInOnePass)
{
    constexpr int kMembers = 12;
    constexpr std::size_t kSize = 300 << 10;
    addClasses(kMembers, 1, kSize);
    const int before = OpenDescriptorCount();
    for (const std::size_t openFiles : {std::size_t{64}, std::size_t{4}}) {
        SCOPED_TRACE(openFiles);
        for (FileRecord &record : table)
            record.groupNumber = kNoGroup;
        g_bytesHashed = 0;
        g_mostOpen = 0;
        CompareLimits limits;
        limits.maxOpenFiles = openFiles;
        limits.hash = CountingHash;
        CompareRunWithLimits(table, 0, last(), false, true, host, limits);
        expectClasses(1);
        const std::size_t onePass = kMembers * kSize;
        const bool fits = openFiles > kMembers;
        EXPECT_EQ(g_bytesHashed.load() == onePass, fits) << g_bytesHashed.load();
        EXPECT_LE(g_mostOpen.load() - before, static_cast<int>(openFiles));
    }
}

TEST(ContentHash, DependsOnEveryByte)
{
    const std::string bytes = RandomBytes(5, 1000);
    const std::uint64_t hash = ContentHash(bytes.data(), bytes.size());
    for (const std::size_t position : {0, 31, 32, 500, 995, 999})
        EXPECT_NE(ContentHash(Changed(bytes, position).data(), bytes.size()), hash) << position;
    EXPECT_NE(ContentHash(bytes.data(), 999), hash);
}

TEST_F(LongRuns, FuzzyComparisonOfALongRunWithinASmallBudget)
{
    addDistinctClasses(120, 3, 5000);
    CompareLimits tight;
    tight.maxOpenFiles = 8;
    tight.bufferBudget = 6000; // one block of 5000 bytes held at a time
    CompareRunWithLimits(table, 0, last(), true, true, host, tight);
    expectClasses(3);
}

TEST_F(LongRuns, FilesThatDifferInOneSliceAreOneFuzzyGroup)
{
    addClasses(60, 3, 5000);
    CompareRun(table, 0, last(), true, true, host);
    expectClasses(1);
}

// ---- Cancel

TEST_F(ExactCompare, ACancelDuringTheComparisonUngroupsTheWholeRun)
{
    const std::string content = RandomBytes(41, 3000000);
    add("a", content);
    add("b", content);
    add("gone", content);
    table[2].groupNumber = kReadError;
    host.onYield = [](testing::RecordingHost &h) { h.cancel = true; };
    for (const bool tolerant : {false, true}) {
        table[0].groupNumber = table[1].groupNumber = 0;
        CompareRun(table, 0, 2, tolerant, true, host);
        EXPECT_EQ(groups(), (Groups{N, N, E})) << "tolerant " << tolerant;
    }
}

// ---- Simple Fuzzy Match

class FuzzyCompare : public FileRunTest
{
protected:
    void compare() { CompareRun(table, 0, last(), true, true, host); }
    // A large file of 50000-byte blocks; the blocks listed are replaced by
    // other bytes, so that they do not match the original fuzzily.
    static std::string WithBlocksReplaced(const std::string &base, const std::vector<int> &blocks,
                                          std::uint32_t seed)
    {
        std::string bytes = base;
        for (const int block : blocks)
            bytes.replace(static_cast<std::size_t>(block) * 50000, 50000,
                          RandomBytes(seed + static_cast<std::uint32_t>(block), 50000));
        return bytes;
    }
    static std::vector<int> Blocks(int from, int count)
    {
        std::vector<int> blocks;
        for (int i = 0; i < count; ++i)
            blocks.push_back(from + i);
        return blocks;
    }
};

TEST_F(FuzzyCompare, SeventyOneEqualSlicesOfOneHundredMatchSeventyDoNot)
{
    const std::string base = RandomBytes(51, 200);
    for (const int differing : {29, 30}) {
        table.clear();
        std::string other = base;
        for (int slice = 0; slice < differing; ++slice)
            other = Changed(other, static_cast<std::size_t>(slice) * 2 + 1);
        add("a", base);
        add("b", other);
        compare();
        const Groups expected = differing == 29 ? Groups{0, 0} : Groups{N, N};
        EXPECT_EQ(groups(), expected) << differing << " differing slices";
    }
}

TEST_F(FuzzyCompare, MismatchesAreForgivenWhileToleranceLasts)
{
    constexpr std::size_t kSize = 2000000; // 40 blocks, tolerance 12
    const std::string base = RandomBytes(52, kSize);
    for (const int mismatches : {12, 13}) {
        table.clear();
        add("a", base);
        add("b", WithBlocksReplaced(base, Blocks(1, mismatches), 900));
        compare();
        const Groups expected = mismatches == 12 ? Groups{0, 0} : Groups{N, N};
        EXPECT_EQ(groups(), expected) << mismatches << " mismatching blocks";
    }
}

TEST_F(FuzzyCompare, IdenticalFilesStayGroupedWhenTheToleranceIsUsedUp)
{
    constexpr std::size_t kSize = 2000000;
    const std::string base = RandomBytes(53, kSize);
    const std::string copy = RandomBytes(54, kSize);
    add("a", base);
    add("b", WithBlocksReplaced(base, Blocks(1, 30), 700));
    add("c1", copy);
    add("c2", copy);
    compare();
    EXPECT_EQ(groups(), (Groups{N, N, 2, 2}));
}

TEST_F(FuzzyCompare, ARecordThatLeftOneGroupDoesNotJoinAnother)
{
    // 20 blocks of 50000 bytes, tolerance 6. c joins a's group in block 0 and
    // mismatches it in blocks 1 to 7: the seventh mismatch makes it leave. Its
    // block 7 is that of p2, whose group it never belonged to.
    constexpr std::size_t kSize = 1000000;
    const std::string p1 = RandomBytes(61, kSize);
    const std::string p2 = RandomBytes(62, kSize);
    std::string c = WithBlocksReplaced(p1, Blocks(1, 7), 500);
    c.replace(7 * 50000, 50000, p2.substr(7 * 50000, 50000));
    add("p1", p1);
    add("p2", p2);
    add("c", c);
    add("d", p2);
    compare();
    EXPECT_EQ(groups(), (Groups{N, 1, N, 1}));
}

TEST_F(FuzzyCompare, AGroupSplitInALaterBlockRegroupsOnlyItsOwnLeavers)
{
    constexpr std::size_t kSize = 1000000;
    const std::string a = RandomBytes(63, kSize);
    const std::string b = WithBlocksReplaced(a, Blocks(1, 7), 300);
    add("a1", a);
    add("b1", b);
    add("a2", a);
    add("b2", b);
    compare();
    // b1 and b2 use up the tolerance of 6 together and leave in block 4;
    // they left the same group and are identical, so they regroup.
    EXPECT_EQ(groups(), (Groups{0, 1, 0, 1}));
}

} // namespace
} // namespace tessary::engine
