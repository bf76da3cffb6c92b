// SPDX-License-Identifier: MIT
// Searches with a pool of workers: the same outcome as with one thread, the
// host and the sink called from the calling thread only, changing files
// never grouped, bounded descriptors, and cancel.
#include "engine/directory_walk_p.h"
#include "engine/file_table.h"
#include "engine/portion_search_p.h"
#include "engine/search_driver.h"
#include "engine/search_workers_p.h"
#include "engine/worker_pool.h"
#include "tests/engine/child_process.h"
#include "tests/engine/file_run_fixture.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <map>
#include <sched.h>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace tessary::engine {
namespace {

namespace fs = std::filesystem;
using testing::RandomBytes;
using testing::RecordingHost;
using testing::RecordingSink;
using testing::TempTree;

PathEntry Target(const std::string &folder)
{
    return MakeIncludedEntry(folder, IncludedEntryCriteria{});
}

// Differs from Target only in searchTarget. A read error in such a folder is expected to give no
// row.
PathEntry Area(const std::string &folder)
{
    IncludedEntryCriteria criteria;
    criteria.searchTarget = false;
    return MakeIncludedEntry(folder, criteria);
}

SearchOptions Everything(unsigned threads, bool fuzzy = false)
{
    SearchOptions options;
    options.portions = true;
    options.hidden = true;
    options.fuzzy = fuzzy;
    options.threads = threads;
    return options;
}

// Copies, near copies, same names, empty files, a run of 300 files of one
// size, portions and files that are only alike, in nested folders.
void FillTree(TempTree &tree)
{
    std::vector<std::string> originals;
    for (std::uint32_t i = 0; i < 400; ++i) {
        const std::string folder = "p" + std::to_string(i % 7) + "/q" + std::to_string(i % 5) + "/";
        // Two numbers give the same path only if they are 420 apart, the least common multiple of
        // 7, 5 and 60, so none of the 400 files overwrites another. The same name does recur in
        // other folders: 1 and 61 give p1/q1/f1 and p5/q1/f1.
        const std::string name = folder + (i % 13 == 0 ? ".x" : "f") + std::to_string(i % 60);
        // Of every ten files three are copies, one is a near copy, one is empty and five are new.
        // File 0 finds no originals yet and falls through to the last branch, which supplies the
        // first one.
        if (i % 10 < 3 && !originals.empty())
            tree.file(name, originals[(i * 7) % originals.size()]);
        else if (i % 10 == 3 && !originals.empty())
            tree.file(name, testing::Changed(originals[(i * 3) % originals.size()], 0));
        else if (i % 10 == 4)
            tree.file(name, "");
        else {
            originals.push_back(RandomBytes(i, 1 + (i * 37) % 5000));
            tree.file(name, originals.back());
        }
    }
    // The seed i % 4 gives four contents with 75 copies each, all of 128 bytes, so size alone
    // separates none of them.
    for (std::uint32_t i = 0; i < 300; ++i)
        tree.file("run/r" + std::to_string(i), RandomBytes(i % 4, 128));
    // Both parts are cut from the start of the whole, so the shorter one is also contained in the
    // longer.
    const std::string whole = RandomBytes(1234, 250000);
    tree.file("portions/whole", whole);
    tree.file("portions/part", whole.substr(0, 90000));
    tree.file("portions/part2", whole.substr(0, 120000));
}

// One row as the sink saw it.
struct Row
{
    Finding list;
    std::string path;
    std::int32_t groupNumber;
    std::int64_t size;
    // Compares every field; through the vector's own comparison the order of the rows counts as
    // well.
    friend bool operator==(const Row &, const Row &) = default;
};

class RowSink final : public ResultSink
{
public:
    std::vector<Row> rows;
    std::vector<std::int64_t> dates;
    // Taken when the sink is built, so it must be built on the thread that runs the search.
    std::thread::id caller = std::this_thread::get_id();
    // Atomic because the calls it counts are the ones that come from other threads, perhaps
    // several at once.
    std::atomic<int> otherThreadCalls{0};

    void addResultItem(Finding id, const FileRecord &record, std::int64_t modified,
                       const PackedStamp &) override
    {
        note();
        rows.push_back({id, std::string(record.path), record.groupNumber, record.size});
        dates.push_back(modified);
    }
    void reserveRows(Finding, std::size_t) override { note(); }
    void setListVisible(Finding, bool) override { note(); }

private:
    void note()
    {
        if (std::this_thread::get_id() != caller)
            ++otherThreadCalls;
    }
};

// A host that counts every call made from another thread than its own.
class ThreadCheckingHost final : public SearchHost
{
public:
    ProgressState state;
    std::thread::id caller = std::this_thread::get_id();
    // Mutable because cancelRequested is const and has to count too.
    mutable std::atomic<int> otherThreadCalls{0};
    std::function<void()> onYield;
    int yields = 0;
    std::vector<std::string> skipped;

    ProgressState &progress() override
    {
        note();
        return state;
    }
    [[nodiscard]] bool cancelRequested() const override
    {
        note();
        return false;
    }
    void yieldToUi() override
    {
        note();
        ++yields;
        if (onYield)
            onYield();
    }
    Answer ask(const Question &) override
    {
        note();
        return Answer::Ok;
    }
    void pathRowSelected(int) override { note(); }
    void report(const WalkReport &report) override
    {
        note();
        if (report.kind == WalkReportKind::FolderUnreadable)
            skipped.push_back(report.path);
    }

private:
    void note() const
    {
        if (std::this_thread::get_id() != caller)
            ++otherThreadCalls;
    }
};

struct Outcome
{
    std::vector<Row> rows;
    std::vector<std::int64_t> dates;
    std::int32_t count = 0;
    int otherThreadCalls = 0;
};

// A file that grows while the table is built is read as changed by every
// comparison: a read error, whatever the number of threads.
Outcome Search(const std::vector<PathEntry> &entries, const SearchOptions &options,
               const std::string &growing)
{
    ThreadCheckingHost host;
    RowSink sink;
    bool grown = false;
    host.onYield = [&] {
        if (English(host.state.statusText) == "Loading files ..." && !std::exchange(grown, true)) {
            const int fd = ::open(growing.c_str(), O_WRONLY | O_APPEND);
            EXPECT_EQ(::write(fd, "+", 1), 1);
            ::close(fd);
        }
    };
    Outcome outcome;
    outcome.count = RunSearch(entries, options, AllAreSearchTargets(entries), host, sink);
    outcome.rows = sink.rows;
    outcome.dates = sink.dates;
    outcome.otherThreadCalls = host.otherThreadCalls + sink.otherThreadCalls;
    return outcome;
}

TEST(ParallelSearch, GivesTheRowsOfOneThreadInTheSameOrderWithTheHostOnTheCallingThread)
{
    for (const bool fuzzy : {false, true}) {
        for (const bool allTargets : {true, false}) {
            SCOPED_TRACE(std::string(fuzzy ? "fuzzy" : "exact") + (allTargets ? "" : ", areas"));
            TempTree tree;
            FillTree(tree);
            const std::string growing = tree.path("p1/q1/grows");
            tree.file("p1/q1/grows", RandomBytes(77, 128)); // the size of the run's files
            std::vector<PathEntry> entries = {Target(tree.path("p2/")), Target(tree.root() + "/")};
            if (!allTargets)
                entries = {Target(tree.path("p2/")), Area(tree.root() + "/"),
                           MakeExcludedEntry(tree.path("p4/"))};
            const Outcome one = Search(entries, Everything(1, fuzzy), growing);
            ASSERT_FALSE(one.rows.empty());
            const bool readError = std::any_of(one.rows.begin(), one.rows.end(), [](const Row &r) {
                return r.list == Finding::ReadError;
            });
            EXPECT_EQ(readError, allTargets); // an area file's error is not told
            for (const unsigned threads : {2u, 3u, 8u, 16u}) {
                SCOPED_TRACE(threads);
                ::truncate(growing.c_str(), 128);
                const Outcome many = Search(entries, Everything(threads, fuzzy), growing);
                EXPECT_EQ(many.count, one.count);
                EXPECT_TRUE(many.rows == one.rows);
                EXPECT_TRUE(many.dates == one.dates);
                EXPECT_EQ(many.otherThreadCalls, 0);
            }
            ::truncate(growing.c_str(), 128);
        }
    }
}

// The pieces of content a writer puts into a file: each starts with the
// file's own number, so that no two files ever hold the same bytes.
std::string Unique(std::size_t file, std::uint32_t round, std::size_t length)
{
    std::string bytes = RandomBytes(round, length);
    const std::string tag = "file " + std::to_string(file) + " ";
    // Replaces as many bytes as the tag has, so the length stays as asked, provided it is no
    // shorter than the tag. The space at the end keeps "file 1 " from being the start of "file 10
    // ".
    bytes.replace(0, tag.size(), tag);
    return bytes;
}

TEST(ParallelSearch, FilesRewrittenDuringTheSearchAreNeverGroupedWithOthers)
{
    TempTree tree;
    constexpr std::size_t kLength = 200000;
    const std::string same = RandomBytes(3, kLength);
    std::vector<std::string> changing;
    for (std::size_t i = 0; i < 40; ++i) {
        tree.file("steady/s" + std::to_string(i), i % 2 == 0 ? same : Unique(1000 + i, 0, kLength));
        changing.push_back(tree.file("moving/m" + std::to_string(i), Unique(i, 0, kLength)));
    }
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (std::uint32_t round = 1; !stop; ++round)
            for (std::size_t i = 0; i < changing.size() && !stop; ++i) {
                const std::string bytes = Unique(i, round, kLength);
                const int fd = ::open(changing[i].c_str(), O_WRONLY);
                ASSERT_GE(fd, 0);
                EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0),
                          static_cast<ssize_t>(bytes.size()));
                ::close(fd);
            }
    });
    for (int attempt = 0; attempt < 5; ++attempt) {
        RecordingHost host;
        RecordingSink sink;
        SearchOptions options;
        options.threads = 8;
        RunSearch({Target(tree.root() + "/")}, options, true, host, sink);
        std::map<std::int32_t, std::set<std::string>> groups;
        for (const auto &r : sink.in(Finding::Duplicate))
            groups[r.groupNumber].insert(fs::path(r.path).filename().string());
        ASSERT_EQ(groups.size(), 1u);
        std::set<std::string> evens;
        for (std::size_t i = 0; i < 40; i += 2)
            evens.insert("s" + std::to_string(i));
        EXPECT_EQ(groups.begin()->second, evens);
    }
    stop = true;
    writer.join();
}

class ParallelCompare : public testing::FileRunTest
{
protected:
    WorkerPool pool{4};
    OpenFileSlots slots{64};
    BufferBudget budget{kComparisonBufferBytes};
    ReaderGates gates;
    ReadingNow reading;
    SearchWorkers workers{pool, slots, budget, gates, 4, reading, slots.count()};
};

// A cancel the host gets reaches the workers as the pool's stop, and the
// calling thread waits until they have all stopped. The host cancels only
// once every worker holds an item, however late a loaded machine starts them.
TEST_F(ParallelCompare, TheHostsCancelStopsTheWorkers)
{
    std::atomic<int> stopped{0};
    std::latch started(4);
    host.onYield = [&started](RecordingHost &h) {
        started.wait();
        h.cancel = true;
    };
    std::size_t lastFinished = 0;
    const bool whole = ExamineInParallel(
        pool, 4, 100,
        [&](std::size_t, SearchHost &workerHost) {
            started.count_down();
            while (!workerHost.cancelRequested())
                std::this_thread::yield();
            ++stopped;
        },
        host, [&](std::size_t finished) { lastFinished = finished; });
    EXPECT_FALSE(whole);
    EXPECT_EQ(stopped, 4); // one item each, then no more
    // The calling thread yields while it waits; how often depends on how soon
    // a loaded machine lets the workers see the stop.
    EXPECT_GE(host.yields, 1);
    EXPECT_LE(lastFinished, 4u);
}

// Runs of same-size files that share a long beginning and pair up only in
// their tails, compared by several workers under one small budget: the
// workers keep taking and freeing budget while others are put off, and the
// groups are still the pairs one thread finds.
TEST_F(ParallelCompare, SharedBeginningsUnderASmallBudgetGiveThePairsOfOneThread)
{
    constexpr std::size_t kCommon = 12 << 10;
    constexpr std::size_t kTail = 8 << 10;
    constexpr int kRuns = 48;
    constexpr int kPairs = 4; // few enough to be compared byte by byte from the start
    const std::string common = RandomBytes(5, kCommon);
    std::vector<engine::Run> runs;
    for (int r = 0; r < kRuns; ++r) {
        const std::int32_t first = last() + 1;
        for (int i = 0; i < 2 * kPairs; ++i) {
            const auto seed = static_cast<std::uint32_t>(1000 * r + i % kPairs);
            add("r" + std::to_string(r) + "/" + std::to_string(i),
                common + RandomBytes(seed, kTail + static_cast<std::size_t>(r)));
        }
        runs.push_back({first, last()});
    }
    std::vector<std::int32_t> pairs;
    for (const engine::Run &run : runs)
        for (std::int32_t k = run.first; k <= run.last; ++k)
            pairs.push_back(run.first + (k - run.first) % kPairs);
    WorkerPool many(8);
    BufferBudget small(12 << 10); // less than the four tails of one run
    SearchWorkers tight{many, slots, small, gates, 8, reading, slots.count()};
    const CompareLimits limits = tight.limits();
    for (int attempt = 0; attempt < 10; ++attempt) {
        for (FileRecord &record : table)
            record.groupNumber = kNoGroup;
        ExamineInParallel(
            many, 8, runs.size(),
            [&](std::size_t item, SearchHost &workerHost) {
                CompareRunWithLimits(table, runs[item].first, runs[item].last, false, true,
                                     workerHost, limits);
            },
            host, [](std::size_t) {});
        ASSERT_EQ(groups(), pairs) << "attempt " << attempt;
    }
}

// A long run of one size whose heads are all equal is spread over the pool
// by the hashes of its next bytes: the groups are those of one thread, for
// files that differ inside the spread bytes, after them, or not at all.
TEST_F(ParallelCompare, ALongRunOfEqualHeadsSpreadOverThePoolGivesTheGroupsOfOneThread)
{
    constexpr std::int64_t kSize = 600 << 10;
    constexpr int kFiles = 80;
    for (int i = 0; i < kFiles; ++i) {
        const std::int32_t k = add("s" + std::to_string(i), "");
        const std::string path(table[static_cast<std::size_t>(k)].path);
        ASSERT_EQ(::truncate(path.c_str(), kSize), 0);
        table[static_cast<std::size_t>(k)].size = kSize;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        const std::string head = RandomBytes(9, 5000);
        ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        // Pairs that differ in the spread bytes, pairs that differ after them,
        // and one group that differs nowhere.
        const char mark = static_cast<char>(i < 40 ? 1 + i / 2 : (i < 60 ? 1 + (i - 40) / 2 : 99));
        const off_t at = i < 40 ? 100 << 10 : (500 << 10);
        ASSERT_EQ(::pwrite(fd, &mark, 1, at), 1);
        ::close(fd);
    }
    std::set<std::set<int>> expected;
    for (int i = 0; i < 60; i += 2)
        expected.insert({i, i + 1});
    std::set<int> same;
    for (int i = 60; i < kFiles; ++i)
        same.insert(i);
    expected.insert(same);
    std::vector<std::pair<std::string, std::int32_t>> oneThread;
    for (const bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "pool" : "one thread");
        FileTable sorted = table;
        SearchPortionsWith(sorted, 0, last(), kFiles, true, true, false, host, workers.limits(),
                           pooled ? &workers : nullptr);
        std::vector<std::pair<std::string, std::int32_t>> rows;
        std::map<std::int32_t, std::set<int>> groupsByNumber;
        for (const FileRecord &record : sorted) {
            const std::string path(record.path);
            rows.emplace_back(path, record.groupNumber);
            if (record.groupNumber >= 0)
                groupsByNumber[record.groupNumber].insert(
                    std::stoi(path.substr(path.rfind('s') + 1)));
        }
        std::set<std::set<int>> found;
        for (const auto &[number, files] : groupsByNumber)
            found.insert(files);
        EXPECT_EQ(found, expected);
        if (pooled) {
            EXPECT_EQ(rows, oneThread);
        }
        oneThread = rows;
    }
}

// A stop while runs are compared: the run being compared is left ungrouped,
// a run compared to its end keeps its groups, a run not begun stays as it
// was; no group holds files that differ.
TEST_F(ParallelCompare, AStopLeavesNoGroupHalfCompared)
{
    const std::string big = RandomBytes(9, 4 << 20);
    std::vector<engine::Run> runs;
    for (int r = 0; r < 3; ++r) {
        const std::int32_t first = add("big" + std::to_string(r) + "/a", big);
        for (int i = 1; i < 5; ++i)
            add("big" + std::to_string(r) + "/" + std::to_string(i), big);
        add("big" + std::to_string(r) + "/odd", testing::Changed(big, big.size() - 1));
        runs.push_back({first, last()});
    }
    const CompareLimits limits = workers.limits();
    ExamineInParallel(
        pool, 3, runs.size(),
        [&](std::size_t item, SearchHost &workerHost) {
            if (item == 1)
                pool.requestStop(); // a cancel comes while this run is compared
            CompareRunWithLimits(table, runs[item].first, runs[item].last, false, true, workerHost,
                                 limits);
        },
        host, [](std::size_t) {});
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::vector<std::int32_t> numbers;
        for (std::int32_t k = runs[r].first; k <= runs[r].last; ++k)
            numbers.push_back(table[static_cast<std::size_t>(k)].groupNumber);
        const std::int32_t pivot = runs[r].first;
        const std::vector<std::int32_t> grouped = {pivot, pivot, pivot, pivot, pivot, kNoGroup};
        const std::vector<std::int32_t> none(6, kNoGroup);
        EXPECT_TRUE(numbers == none || (r != 1 && numbers == grouped))
            << r << ": " << ::testing::PrintToString(numbers);
    }
}

// ---- The walk on the pool

// The paths a walk of the whole tree collects, relative to the tree.
std::vector<std::string> Walked(const TempTree &tree, const ProtectDirSet &protect,
                                WalkContext &context)
{
    FileCollection collection;
    collection.loadFiles(tree.root() + "/*.*", -1, -1, protect, true, "", false, true, context);
    std::vector<std::string> out;
    for (const FileRecord &item : collection.items())
        out.push_back(std::string(item.path.substr(tree.root().size() + 1)));
    return out;
}

class ParallelWalk : public ::testing::Test
{
protected:
    TempTree tree;
    RecordingHost host;
    WorkerPool pool{8};
    // Built with the pool. A context without one, as the order test makes, gives the walk to
    // compare with.
    WalkContext ctx{host, &pool};
    ProtectDirSet protect;

    std::vector<std::string> walk(WalkContext &context) { return Walked(tree, protect, context); }
};

TEST_F(ParallelWalk, CollectsInTheOrderOfTheWalkOnOneThread)
{
    for (int i = 0; i < 300; ++i)
        tree.file("a" + std::to_string(i % 9) + "/b" + std::to_string(i % 4) + "/c"
                      + std::to_string(i % 3) + "/f" + std::to_string(i),
                  std::to_string(i));
    tree.file("top", "t");
    tree.file("a1/.hidden/skipped", "h");
    tree.folder("a2/empty");
    // The 8 files are those with i % 9 == 3 and i % 4 == 1: 21, 57, 93 and so on in steps of 36,
    // up to 273.
    protect.add(tree.path("a3/b1/"));
    RecordingHost serialHost;
    WalkContext serial{serialHost};
    const std::vector<std::string> one = walk(serial);
    // A fixed count for the serial walk, so that two walks with the same mistake do not pass as
    // equal.
    ASSERT_EQ(one.size(), 300u - 8 + 1); // a3/b1/ holds 8 files, "top" is one more
    EXPECT_EQ(walk(ctx), one);
}

// A folder swapped for a link after its parent was listed is not followed:
// its sub-folder is opened in the folder that was listed, and the look-alike
// elsewhere is not taken for it.
TEST_F(ParallelWalk, AFolderSwappedForALinkIsNotFollowed)
{
    tree.file("a/f.txt", "real");
    tree.file("a/b/g.txt", "real");
    TempTree decoy;
    decoy.file("b/g.txt", "decoy");
    static std::atomic<bool> swapped;
    static std::string s_root;
    static std::string s_decoy;
    swapped = false;
    s_root = tree.root();
    s_decoy = decoy.root();
    // Runs on the worker that reads the files of a/, before a/b/ is opened.
    detail::SetWalkStatReader([](int fd, const char *name, struct stat *info) {
        if (std::strcmp(name, "f.txt") == 0 && !swapped.exchange(true)) {
            fs::rename(s_root + "/a", s_root + "/a-real");
            fs::create_directory_symlink(s_decoy, s_root + "/a");
        }
        return ::fstatat(fd, name, info, AT_SYMLINK_NOFOLLOW);
    });
    FileCollection collection;
    collection.loadFiles(tree.root() + "/*.*", -1, -1, protect, true, "", false, true, ctx);
    detail::SetWalkStatReader(nullptr);
    EXPECT_TRUE(swapped);
    struct stat real
    {
    };
    ASSERT_EQ(::lstat(tree.path("a-real/b/g.txt").c_str(), &real), 0);
    const FileTable items = collection.items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].path, tree.path("a/b/g.txt"));
    EXPECT_EQ(items[0].id, (FileIdentity{static_cast<std::uint64_t>(real.st_dev),
                                         static_cast<std::uint64_t>(real.st_ino)}));
    EXPECT_EQ(ctx.foldersSkipped, 0);
}

// Without a pool of its own: the test forks before any thread is started.
TEST(ParallelWalkLimits, KeepsFewDescriptorsOpenUnderALowLimit)
{
    TempTree tree;
    const ProtectDirSet protect;
    std::string deep;
    // One file on each of 120 nested levels: holding every parent open would go past the limit of
    // 64.
    for (int level = 0; level < 120; ++level) {
        deep += "d" + std::to_string(level) + "/";
        tree.file(deep + "f", std::to_string(level));
    }
    // The opposite shape, 400 folders side by side, which catches a walk that opens folders when
    // it meets them rather than when it reads them. With the deep chain this makes 520 files.
    for (int i = 0; i < 400; ++i)
        tree.file("wide/w" + std::to_string(i) + "/f", std::to_string(i));
    const std::string seen = testing::InChild([&] {
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("cannot lower the limit");
        // Created inside the child, because threads do not survive a fork.
        WorkerPool workers(16);
        RecordingHost limited;
        int mostOpen = 0;
        // Counts at each yield, so the maximum is a sample of the walk and not an exact peak.
        limited.onYield = [&mostOpen](RecordingHost &) {
            mostOpen = std::max(mostOpen, testing::OpenDescriptorCount());
        };
        WalkContext context{limited, &workers};
        // Taken after the pool exists, so that only what the walk itself opens is counted.
        const int before = testing::OpenDescriptorCount();
        const std::size_t found = Walked(tree, protect, context).size();
        return std::to_string(found) + " files, " + std::to_string(context.foldersSkipped)
               + " skipped, at most " + std::to_string(mostOpen - before) + " more open";
    });
    // Compares only the part before ", at most", as the number after it varies from run to run.
    EXPECT_EQ(seen.substr(0, seen.find(", at most")), "520 files, 0 skipped") << seen;
    const auto more = std::stoi(seen.substr(seen.rfind("most ") + 5));
    EXPECT_LE(more, 40) << seen; // a few per worker, not one per folder met
}

// ---- The pool

// Readers read alone in the largest chunks, many together in small ones;
// while the page cache serves the reads a few readers read, and all of them
// once reads wait for the device (too few reads counted judge nothing).
TEST(ReadingNow, ChunksFollowTheReadersAndReadersFollowTheCache)
{
    ReadingNow reading(16);
    const auto never = [] { return false; };
    EXPECT_EQ(reading.chunk(), kLargestChunk);
    reading.enter(0, never);
    EXPECT_EQ(reading.chunk(), kLargestChunk);
    for (unsigned worker = 1; worker < 16; ++worker)
        reading.enter(worker, never);
    EXPECT_EQ(reading.chunk(), kSmallestLargeChunk);
    for (int i = 0; i < 16; ++i)
        reading.leave();
    EXPECT_EQ(reading.chunk(), kLargestChunk);

    struct Case
    {
        int cached;
        int waited;
        unsigned allowed;
        bool waits;
    };
    for (const Case &c : {Case{10, 0, 15, false}, Case{200, 0, 4, false}, Case{150, 10, 15, true},
                          Case{5000, 0, 4, false}, Case{5000, 400, 15, true}}) {
        SCOPED_TRACE(std::to_string(c.cached) + " cached, " + std::to_string(c.waited) + " waited");
        ReadingNow judged(15);
        for (int i = 0; i < c.cached; ++i)
            judged.noteRead(true);
        for (int i = 0; i < c.waited; ++i)
            judged.noteRead(false);
        EXPECT_EQ(judged.allowed(), c.allowed);
        EXPECT_EQ(judged.waitsForDevice(), c.waits);
    }
}

// While reads come from the cache, the fifth worker waits for its turn
// until reads wait for the device, or until it gives up.
TEST(ReadingNow, AWorkerBeyondTheAllowedWaitsUntilReadsWaitOrItGivesUp)
{
    ReadingNow reading(8);
    for (int i = 0; i < 100; ++i)
        reading.noteRead(true);
    ASSERT_EQ(reading.allowed(), 4u);
    std::atomic<bool> entered{false};
    std::thread fifth([&] {
        reading.enter(4, [] { return false; });
        entered = true;
    });
    for (int i = 0; i < 100; ++i)
        reading.noteRead(false);
    fifth.join();
    EXPECT_TRUE(entered.load());

    ReadingNow cached(8);
    for (int i = 0; i < 100; ++i)
        cached.noteRead(true);
    std::atomic<bool> giveUp{false};
    std::thread waiting([&] { cached.enter(6, [&] { return giveUp.load(); }); });
    giveUp = true;
    cached.wakeAll();
    waiting.join();
    reading.leave();
    cached.leave();
}

TEST(WorkerPool, TheDefaultIsOneThreadPerCoreTheProcessMayUse)
{
    const std::string seen = testing::InChild([] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(0, &one);
        // Done in a child because the binding would otherwise stay with the test process. It fails
        // where core 0 is not open to the process, and the message then shows up in the
        // comparison.
        if (::sched_setaffinity(0, sizeof one, &one) != 0)
            return std::string("cannot bind to one core");
        return std::to_string(DefaultThreadCount());
    });
    EXPECT_EQ(seen, "1");
    EXPECT_GE(DefaultThreadCount(), 1u);
}

TEST(WorkerPool, RunsABatchOnTheWorkersAskedForAndPassesOnAFailure)
{
    WorkerPool pool(4);
    std::atomic<int> ran{0};
    std::atomic<unsigned> highest{0};
    pool.start(3, [&](unsigned worker) {
        ++ran;
        unsigned seen = highest;
        // Keeps the maximum without a lock: a failed exchange loads the current value into seen,
        // and the loop then checks whether this worker is still higher.
        while (worker > seen && !highest.compare_exchange_weak(seen, worker)) {
        }
    });
    // Each wait gives up after 10 ms and returns false while workers are still running, hence the
    // loop.
    while (!pool.wait(std::chrono::milliseconds(10))) {
    }
    EXPECT_EQ(ran, 3);
    // Three workers are numbered 0 to 2, so the fourth thread of the pool took no part.
    EXPECT_EQ(highest, 2u);

    pool.start(4, [&](unsigned worker) {
        if (worker == 1)
            throw std::runtime_error("worker failed");
        // The other three wait for a stop that nobody here requests, so the batch ends only if the
        // failure itself brings the stop about.
        while (!pool.stopRequested())
            std::this_thread::yield();
    });
    bool thrown = false;
    // The worker's exception comes out of wait, on the calling thread.
    try {
        while (!pool.wait(std::chrono::milliseconds(10))) {
        }
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    pool.start(2, [&](unsigned) { ++ran; });
    while (!pool.wait(std::chrono::milliseconds(10))) {
    }
    // Three from the first batch and two from this one; the failed batch does not count.
    EXPECT_EQ(ran, 5); // the stop ended with the batch
}

} // namespace
} // namespace tessary::engine
