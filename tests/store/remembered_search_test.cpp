// SPDX-License-Identifier: MIT
// Searches that remember compared contents give the rows of searches that
// do not, whatever changed in between, and the store survives its faults.
#include "engine/search_driver.h"
#include "store/content_store.h"
#include "tests/engine/file_run_fixture.h"
#include "tests/store/loop_file_system.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::store {
namespace {

using engine::Finding;
using testing::LoopFileSystem;
using testing::RandomBytes;
using testing::TempTree;

// Runs the same searches with and without a ContentStore as their memory and requires equal rows.
// Search gathers what the engine reports, through a RowSink, into a Found; FillTree builds the
// tree, and ChangeTree then alters files that FillTree must have written first. The counts of
// known and read files show that the store was really used, since equal rows would also come from
// ignoring it. Other tests treat the store as a file: damaged, of another format, in an impossible
// place, at its limit or forgotten. Tests on a LoopFileSystem are skipped when it cannot be
// mounted.
struct Row
{
    Finding list;
    std::string path;
    std::int32_t groupNumber;
    std::int64_t size;
    friend bool operator==(const Row &, const Row &) = default;
};

// GoogleTest finds this by argument-dependent lookup. The size is compared but not printed, so
// rows that differ in size alone look the same in a failure message.
void PrintTo(const Row &row, std::ostream *out)
{
    *out << static_cast<int>(row.list) << " " << row.path << " #" << row.groupNumber;
}

class RowSink final : public engine::ResultSink
{
public:
    std::vector<Row> rows;
    void addResultItem(Finding id, const engine::FileRecord &record, std::int64_t,
                       const engine::PackedStamp &) override
    {
        // The path is copied into a string because the engine's record does not outlive the
        // search.
        rows.push_back({id, std::string(record.path), record.groupNumber, record.size});
    }
};

struct Found
{
    std::vector<Row> rows;
    engine::SearchOutcome outcome;
};

// The options are taken by value, so setting the memory here leaves the caller's copy alone. A
// null memory gives the plain search that the others are measured against.
Found Search(const std::string &folder, engine::SearchOptions options,
             engine::ContentMemory *memory)
{
    options.memory = memory;
    testing::RecordingHost host;
    RowSink sink;
    Found found;
    const std::vector<engine::PathEntry> entries
        = {engine::MakeIncludedEntry(folder + "/", engine::IncludedEntryCriteria{})};
    engine::RunSearch(entries, options, true, host, sink, &found.outcome);
    found.rows = sink.rows;
    return found;
}

// The store's clock runs ahead, so that files written just now already
// count as unchanged since their comparison.
std::int64_t AheadOfNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch() + std::chrono::seconds(10))
        .count();
}

void SetModified(const std::string &path, long long seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Overwrites from the start of the file without truncating it, so the inode stays, and the size
// too when the new bytes are as long as the old. With keepDate the old times are put back to the
// nanosecond, yet the kernel still moves the change time, which utimensat cannot set.
void Write(const std::string &path, const std::string &bytes, bool keepDate)
{
    struct stat before
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &before), 0) << path;
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    if (keepDate) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
}

// Copies in pairs and threes, files that differ only after their first
// chunk, unique files, a run of 300 of one size, empty files, same names
// and portions.
void FillTree(const std::string &root)
{
    // One fixed date for every file, so that no two can be told apart by their dates.
    const auto put = [&](const std::string &name, const std::string &bytes) {
        testing::writeFile(root + "/" + name, bytes);
        SetModified(root + "/" + name, 1500000000);
    };
    // Sizes run from 1 byte (i = 0) to 10968 bytes (i = 11). The file in u has the size of its
    // namesakes in d and e but another seed, so size alone cannot settle the comparison.
    for (std::uint32_t i = 0; i < 12; ++i) {
        const std::string bytes = RandomBytes(i, 1 + i * 997);
        put("d/" + std::to_string(i) + "a", bytes);
        put("e/" + std::to_string(i) + "a", bytes);
        // True for 0, 3, 6 and 9, which makes these four groups of three.
        if (i % 3 == 0)
            put("f/" + std::to_string(i) + "b", bytes);
        put("u/" + std::to_string(i), RandomBytes(100 + i, 1 + i * 997));
    }
    const std::string head = RandomBytes(7, 70000);
    put("tail/x", head);
    put("tail/y", testing::Changed(head, 69000));
    put("tail/z", head);
    // Seeds repeat after 290, so r290 to r299 are copies of r0 to r9: ten pairs among 300 files of
    // one size.
    for (std::uint32_t i = 0; i < 300; ++i)
        put("run/r" + std::to_string(i), RandomBytes(i % 290, 128));
    put("zero/a", "");
    put("zero/b", "");
    put("portions/part", head.substr(0, 60000));
}

// What happens between two searches: changes in place with the date kept
// or moved, files replaced by others under their names (their inodes
// reused when the file system gives them out again), files moved.
void ChangeTree(const std::string &root)
{
    const auto at = [&](const std::string &name) { return root + "/" + name; };
    // The group of d/3a, e/3a and f/3b loses its first member while size and modification time
    // stay the same. A store that trusted only those two would still report three copies.
    Write(at("d/3a"), RandomBytes(55, 1 + 3 * 997), true);
    Write(at("u/4"), RandomBytes(4, 1 + 4 * 997), true); // now a copy of d/4a
    Write(at("u/5"), RandomBytes(5, 1 + 5 * 997), false);
    Write(at("tail/y"), RandomBytes(7, 70000), true); // now a copy of tail/x
    Write(at("tail/z"), testing::Changed(RandomBytes(7, 70000), 69999), true);
    // r7 takes the seed of r8 and r298 and leaves r297 without a copy. Below, r295 takes the seed
    // of r1 and r291 and leaves r5 alone.
    Write(at("run/r7"), RandomBytes(8, 128), true);
    Write(at("run/r295"), RandomBytes(1, 128), false);
    for (const char *name : {"e/6a", "u/7", "run/r9"}) {
        struct stat st
        {
        };
        ASSERT_EQ(::stat(at(name).c_str(), &st), 0);
        // The new file keeps the name, size and date of the old one, so only its bytes and what
        // the file system assigns can differ. The size must be read before the unlink.
        const std::string other = RandomBytes(900 + static_cast<std::uint32_t>(st.st_ino),
                                              static_cast<std::size_t>(st.st_size));
        ASSERT_EQ(::unlink(at(name).c_str()), 0);
        testing::writeFile(at(name), other);
        SetModified(at(name), 1500000000);
    }
    std::filesystem::create_directories(at("moved"));
    // A rename within one file system keeps the inode and the contents; only the path is new.
    std::filesystem::rename(at("d/8a"), at("moved/8a"));
    std::filesystem::rename(at("u/9"), at("moved/9"));
}

engine::SearchOptions Kind(bool duplicates, bool sameName, bool portions, bool fuzzy,
                           unsigned threads)
{
    engine::SearchOptions options;
    options.duplicates = duplicates;
    options.sameName = sameName;
    options.portions = portions;
    options.fuzzy = fuzzy;
    options.threads = threads;
    return options;
}

const std::vector<std::pair<const char *, engine::SearchOptions>> &Kinds()
{
    // The first entry must stay an exact search for duplicates alone, since the tests take it
    // through front().
    static const std::vector<std::pair<const char *, engine::SearchOptions>> kinds = {
        {"duplicates, one thread", Kind(true, false, false, false, 1)},
        {"duplicates, threads", Kind(true, false, false, false, 4)},
        {"every list", Kind(true, true, true, false, 0)},
        {"portions only", Kind(false, false, true, false, 0)},
        {"fuzzy", Kind(true, true, false, true, 0)},
    };
    return kinds;
}

class RememberedSearch : public ::testing::Test
{
protected:
    // Must be declared before storePath, whose initialiser asks it for a path.
    TempTree tree;
    std::string storePath = tree.path("cache/contents.sqlite");

    std::unique_ptr<ContentStore> open()
    {
        std::string reason;
        auto store = OpenStore(storePath, reason, kStoreLimitBytes, AheadOfNow);
        EXPECT_NE(store, nullptr) << reason;
        return store;
    }
};

TEST_F(RememberedSearch, GivesTheRowsOfASearchWithoutItAfterAnyChange)
{
    LoopFileSystem disk(tree.root());
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    FillTree(disk.root());
    const auto store = open();
    ASSERT_NE(store, nullptr);
    const engine::SearchOptions exact = Kinds().front().second;
    const Found first = Search(disk.root(), exact, store.get());
    EXPECT_EQ(first.rows, Search(disk.root(), exact, nullptr).rows);
    // The store is still empty, so nothing can be known yet.
    EXPECT_EQ(first.outcome.filesKnown, 0);

    const Found again = Search(disk.root(), exact, store.get());
    EXPECT_EQ(again.rows, first.rows);
    // FillTree writes 346 files. More than 300 must now be answered from the store and fewer than
    // ten read again.
    EXPECT_GT(again.outcome.filesKnown, 300);
    EXPECT_LT(again.outcome.filesRead, 10);

    ChangeTree(disk.root());
    // The kinds share one store, so each also meets the entries left by the searches before it.
    for (const auto &[name, options] : Kinds()) {
        SCOPED_TRACE(name);
        const Found with = Search(disk.root(), options, store.get());
        EXPECT_EQ(with.rows, Search(disk.root(), options, nullptr).rows);
        EXPECT_EQ(with.outcome.memoryUsed, true);
        // Fuzzy searches and the one for portions alone take no file as known, though the store
        // counts as used in them too.
        if (!options.fuzzy && options.duplicates)
            EXPECT_GT(with.outcome.filesKnown, 300);
        else
            EXPECT_EQ(with.outcome.filesKnown, 0);
    }
}

TEST_F(RememberedSearch, DoesNotTakeTheEntriesOfAnotherFileSystemWithTheSameInodes)
{
    auto original = std::make_unique<LoopFileSystem>(tree.root());
    if (!original->mounted())
        GTEST_SKIP() << original->reason();
    FillTree(original->root());
    const auto store = open();
    ASSERT_NE(store, nullptr);
    const engine::SearchOptions exact = Kinds().front().second;
    Search(original->root(), exact, store.get());
    // Proves that the store holds usable entries; without this the zero expected for the copy
    // would mean nothing.
    ASSERT_GT(Search(original->root(), exact, store.get()).outcome.filesKnown, 300);
    ASSERT_TRUE(original->unmount());

    // The copy has every inode and stamp of the original, and a UUID of its own.
    LoopFileSystem copy(tree.root(), original.get());
    if (!copy.mounted())
        GTEST_SKIP() << copy.reason();
    // Changes contents under kept dates, so an entry wrongly taken from the original would also
    // show up as a wrong row.
    ChangeTree(copy.root());
    const Found found = Search(copy.root(), exact, store.get());
    EXPECT_EQ(found.outcome.filesKnown, 0);
    EXPECT_EQ(found.rows, Search(copy.root(), exact, nullptr).rows);
}

TEST_F(RememberedSearch, ADamagedStoreIsSetAsideAndStartedAnew)
{
    // 8192 bytes of x do not begin with the SQLite header, so this cannot be opened as a database.
    testing::writeFile(storePath, std::string(8192, 'x'));
    std::string reason;
    const auto store = OpenStore(storePath, reason);
    ASSERT_NE(store, nullptr) << reason;
    EXPECT_TRUE(testing::exists(storePath + ".damaged"));
    tree.file("t/a", "same");
    tree.file("t/b", "same");
    const Found found = Search(tree.path("t"), Kinds().front().second, store.get());
    EXPECT_EQ(found.rows, Search(tree.path("t"), Kinds().front().second, nullptr).rows);
    // Guards against two empty results passing as equal.
    EXPECT_EQ(found.rows.size(), 2U);
}

TEST_F(RememberedSearch, ADamagedStoreIsNeverSetAsideOverAnotherFile)
{
    testing::writeFile(storePath + ".damaged", "set aside before");
    testing::writeFile(storePath, std::string(8192, 'x'));
    std::string reason;
    ASSERT_NE(OpenStore(storePath, reason), nullptr) << reason;
    EXPECT_EQ(testing::contentOf(storePath + ".damaged"), "set aside before");
    // The plain name is taken, so the damaged store goes to the next numbered one and the earlier
    // file keeps its bytes.
    EXPECT_EQ(testing::contentOf(storePath + ".damaged.2"), std::string(8192, 'x'));
}

TEST_F(RememberedSearch, IsNotUsedWhenItCannotBe)
{
    {
        // The block makes a valid store and closes it before SQLite opens the same file directly
        // below.
        const auto store = open();
        ASSERT_NE(store, nullptr);
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "UPDATE meta SET value=99 WHERE key='format'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    struct Case
    {
        std::string path;
        std::string reason;
    };
    // A path that runs through a regular file cannot be created even by root, so this case holds
    // whoever runs the test.
    tree.file("plain", "a file, not a folder");
    for (const Case &c :
         {Case{storePath, "the store was written by a newer version of Tessary"},
          Case{tree.path("plain/contents.sqlite"), "the cache folder cannot be written"}}) {
        std::string reason;
        EXPECT_EQ(OpenStore(c.path, reason), nullptr) << c.path;
        EXPECT_EQ(NotUsedNote(reason), "Remembered contents are not used: " + c.reason + ".");
    }
}

TEST_F(RememberedSearch, KeepsNoMoreEntriesThanItsLimitAndForgetsOnRequest)
{
    LoopFileSystem disk(tree.root());
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    FillTree(disk.root());
    std::string reason;
    // The limit is in bytes, at 150 for an entry: 7500 bytes leave room for 50, far fewer than the
    // files searched.
    const std::int64_t limit = 50 * 150; // fifty entries
    {
        const auto store = OpenStore(storePath, reason, limit, AheadOfNow);
        ASSERT_NE(store, nullptr) << reason;
        Search(disk.root(), Kinds().front().second, store.get());
    }
    // The store went out of scope above, so this reads what it left on disk.
    const StoreUsage usage = UsageOf(storePath);
    EXPECT_EQ(usage.entries, 50);
    EXPECT_GT(usage.bytes, 0);
    EXPECT_TRUE(ForgetStore(storePath));
    EXPECT_EQ(UsageOf(storePath).entries, 0);
    // Checked after UsageOf, so it also shows that asking for the usage does not bring the file
    // back.
    EXPECT_FALSE(testing::exists(storePath));
}

} // namespace
} // namespace tessary::store
