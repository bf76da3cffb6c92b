// SPDX-License-Identifier: MIT
// The walk of deep trees, of folders that cannot be read and of folders that
// change under it.
#include "engine/directory_walk_p.h"
#include "engine/file_table.h"
#include "engine/path_entry.h"
#include "engine/search_driver.h"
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
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessary::engine {
namespace {

namespace fs = std::filesystem;

// "l1/l2/.../ln/" below the tree's root.
std::string Chain(int levels)
{
    std::string relative;
    for (int level = 1; level <= levels; ++level)
        relative += "l" + std::to_string(level) + "/";
    return relative;
}

// Records the folders the walk could not read.
class SkipRecordingHost final : public SearchHost
{
public:
    ProgressState state;
    std::function<void()> onYield;
    std::vector<std::pair<std::string, int>> skipped;

    ProgressState &progress() override { return state; }
    [[nodiscard]] bool cancelRequested() const override { return false; }
    void yieldToUi() override
    {
        if (onYield)
            onYield();
    }
    Answer ask(const Question &) override { return Answer::Ok; }
    void report(const WalkReport &report) override
    {
        if (report.kind == WalkReportKind::FolderUnreadable)
            skipped.emplace_back(report.path, report.error);
    }
};

// With no worker thread and with several. A pool's threads start with the
// walk, so a test may fork before it.
class DeepWalk : public ::testing::TestWithParam<unsigned>
{
protected:
    testing::TempTree tree;
    SkipRecordingHost host;
    WalkContext ctx{host};
    FileCollection files;
    ProtectDirSet protect;
    std::optional<WorkerPool> pool;

    void SetUp() override
    {
        if (GetParam() > 1)
            ctx.workers = &pool.emplace(GetParam());
    }

    void walk(const std::string &pattern = "*.*")
    {
        files.loadFiles(tree.root() + "/" + pattern, -1, -1, protect, true, "", false, true, ctx);
    }
    [[nodiscard]] std::set<std::string> collected() const
    {
        std::set<std::string> out;
        for (const FileRecord &item : files.items())
            out.insert(std::string(item.path.substr(tree.root().size() + 1)));
        return out;
    }
    [[nodiscard]] bool collectedFile(const struct stat &info) const
    {
        const FileIdentity id{static_cast<std::uint64_t>(info.st_dev),
                              static_cast<std::uint64_t>(info.st_ino)};
        const FileTable items = files.items();
        return std::any_of(items.begin(), items.end(),
                           [&id](const FileRecord &item) { return item.id == id; });
    }
};

// With one descriptor per level, a tree deeper than the limit of open files
// lost its lower part without a word.
TEST_P(DeepWalk, ATreeDeeperThanTheLimitOfOpenFilesIsWalkedToTheBottom)
{
    const std::string chain = Chain(150);
    tree.file(chain + "bottom.txt", "b");
    tree.file(Chain(75) + "middle.txt", "m");
    tree.file("top.txt", "t");
    const std::string seen = testing::InChild([&] {
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("cannot lower the limit");
        int mostOpen = 0;
        host.onYield
            = [&mostOpen] { mostOpen = std::max(mostOpen, testing::OpenDescriptorCount()); };
        const int before = testing::OpenDescriptorCount();
        walk();
        return std::to_string(files.Count()) + " files, " + std::to_string(ctx.foldersSkipped)
               + " skipped, at most " + std::to_string(mostOpen - before) + " more open";
    });
    EXPECT_EQ(seen.substr(0, seen.find(", at most")), "3 files, 0 skipped") << seen;
    const auto more = std::stoi(seen.substr(seen.rfind("most ") + 5));
    EXPECT_LE(more, 17) << seen; // the bounded levels, and the listing's own
}

// With only a few descriptors left, the walk closes folders above to make
// room and opens them again on the way back.
TEST_P(DeepWalk, AFewFreeDescriptorsAreEnoughForADeepTree)
{
    tree.file(Chain(40) + "bottom.txt", "b");
    tree.file(Chain(20) + "middle.txt", "m");
    tree.file(Chain(20) + "side/side.txt", "s");
    const std::string seen = testing::InChild([&] {
        // The open descriptors, the opendir of the count, and four more.
        const auto allowed = static_cast<rlim_t>(testing::OpenDescriptorCount() + 5);
        const rlimit limit{allowed, allowed};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("cannot lower the limit");
        walk();
        return std::to_string(files.Count()) + " files, " + std::to_string(ctx.foldersSkipped)
               + " skipped";
    });
    EXPECT_EQ(seen, "3 files, 0 skipped");
}

// A folder moved away while the walk is below it: its parent's own files and
// its other sub-folders are still taken.
TEST_P(DeepWalk, AFolderMovedWhileTheWalkIsBelowItKeepsItsParentsFiles)
{
    const std::string chain = Chain(25);
    tree.file(chain + "bottom.txt", "b");
    tree.file(Chain(5) + "five.txt", "5");
    tree.file(Chain(5) + "side/side.txt", "s");
    bool moved = false;
    host.onYield = [&] {
        if (!std::exchange(moved, true))
            fs::rename(tree.path(Chain(6)), tree.path("moved"));
    };
    walk();
    EXPECT_TRUE(moved);
    const std::set<std::string> got = collected();
    EXPECT_EQ(got.count(Chain(5) + "five.txt"), 1u);
    EXPECT_EQ(got.count(Chain(5) + "side/side.txt"), 1u);
    EXPECT_EQ(ctx.foldersSkipped, 0);
}

std::string g_root;
std::string g_decoy;
std::atomic<bool> g_swapped{false};

// When the files of l5 are read, before anything below l5 is opened, l3 is
// swapped for a link to a look-alike that has l4/l5/l6 of its own.
int StatSwappingAnAncestor(int dirFd, const char *name, struct stat *info)
{
    if (std::strcmp(name, "five.txt") == 0 && !g_swapped.exchange(true)) {
        fs::rename(g_root + "/" + Chain(3), g_root + "/l3-real");
        const std::string l3 = g_root + "/" + Chain(3);
        fs::create_directory_symlink(g_decoy, l3.substr(0, l3.size() - 1));
    }
    return ::fstatat(dirFd, name, info, AT_SYMLINK_NOFOLLOW);
}

// A folder on the way down swapped for a link to a look-alike.
class DeepWalkSwap : public DeepWalk
{
protected:
    testing::TempTree decoy;

    void SetUp() override
    {
        DeepWalk::SetUp();
        tree.file(Chain(25) + "bottom.txt", "b");
        tree.file(Chain(5) + "five.txt", "real");
        decoy.file("l4/l5/five.txt", "decoy");
        decoy.file("l4/l5/l6/six.txt", "decoy");
        g_root = tree.root();
        g_decoy = decoy.root();
        g_swapped = false;
        detail::SetWalkStatReader(&StatSwappingAnAncestor);
    }
    void TearDown() override { detail::SetWalkStatReader(nullptr); }
    [[nodiscard]] std::string walked()
    {
        walk();
        std::string text = g_swapped ? "swapped:" : "not swapped:";
        for (const std::string &path : collected())
            text += " " + path;
        return text + ", " + std::to_string(ctx.foldersSkipped) + " skipped";
    }
};

// The folders below are opened in their parents' descriptors: the walk goes
// on in the real folders, and the look-alike is never taken.
TEST_P(DeepWalkSwap, TheWalkGoesOnInTheFoldersItListed)
{
    const std::string seen = walked();
    EXPECT_EQ(seen, "swapped: " + Chain(5) + "five.txt " + Chain(25) + "bottom.txt, 0 skipped");
    struct stat bottom
    {
    };
    ASSERT_EQ(
        ::lstat(
            (tree.root() + "/l3-real/" + Chain(25).substr(Chain(3).size()) + "bottom.txt").c_str(),
            &bottom),
        0);
    EXPECT_TRUE(collectedFile(bottom));
}

// With too few descriptors to keep the listed folders open, a sub-folder is
// opened by its path: one reached through the link is not in the folder that
// was listed, and nothing below it is taken.
TEST_P(DeepWalkSwap, WithFewDescriptorsAFolderReachedThroughTheLinkIsNotWalked)
{
    const std::string seen = testing::InChild([&] {
        const auto allowed = static_cast<rlim_t>(testing::OpenDescriptorCount() + 5);
        const rlimit limit{allowed, allowed};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("cannot lower the limit");
        return walked();
    });
    EXPECT_EQ(seen, "swapped: " + Chain(5) + "five.txt, 0 skipped");
}

INSTANTIATE_TEST_SUITE_P(Walk, DeepWalk, ::testing::Values(1u, 4u),
                         [](const ::testing::TestParamInfo<unsigned> &tested) {
                             return std::to_string(tested.param) + "Threads";
                         });
INSTANTIATE_TEST_SUITE_P(Walk, DeepWalkSwap, ::testing::Values(1u, 4u),
                         [](const ::testing::TestParamInfo<unsigned> &tested) {
                             return std::to_string(tested.param) + "Threads";
                         });

// As a user without root: a folder without permissions is counted and told
// once, although two patterns walk the tree; the rest is searched.
TEST(DeepWalkPermissions, AFolderThatCannotBeReadIsCountedOnceAndTheRestSearched)
{
    testing::TempTree tree;
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    tree.file("open/a.txt", "same");
    tree.file("open/b.dat", "same");
    tree.file("locked/c.txt", "same");
    ASSERT_EQ(::chmod(tree.path("locked").c_str(), 0), 0);
    const std::string seen = testing::InChild([&tree] {
        if (!testing::DropRootPrivileges())
            return std::string(testing::kCannotDropRoot);
        SkipRecordingHost host;
        testing::RecordingSink sink;
        IncludedEntryCriteria criteria;
        criteria.fileTypeText = "*.txt;*.dat";
        const std::vector<PathEntry> entries = {MakeIncludedEntry(tree.root() + "/", criteria)};
        SearchOutcome outcome;
        RunSearch(entries, SearchOptions{}, true, host, sink, &outcome);
        std::string text = std::to_string(outcome.fileCount) + " files, "
                           + std::to_string(outcome.foldersSkipped) + " skipped:";
        for (const auto &[folder, error] : host.skipped)
            text += " " + folder + " " + std::strerror(error);
        return text;
    });
    if (seen == testing::kCannotDropRoot)
        GTEST_SKIP() << "this machine does not let the test give up root";
    ::chmod(tree.path("locked").c_str(), 0755);
    EXPECT_EQ(seen, "2 files, 1 skipped: " + tree.root() + "/locked/ Permission denied");
}

// As a user without root: a folder that can be listed but not entered (no
// search permission) was taken for a folder swapped for a link, and dropped
// without a word.
TEST(DeepWalkPermissions, AFolderThatCanBeListedButNotEnteredIsCountedAndTold)
{
    testing::TempTree tree;
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    tree.file("open/a.txt", "same");
    tree.file("listed/b.txt", "same");
    tree.file("listed/below/c.txt", "same");
    for (const char *folder : {"open", "listed/below", "listed"})
        ASSERT_EQ(::chmod(tree.path(folder).c_str(), 0755), 0);
    ASSERT_EQ(::chmod(tree.path("listed").c_str(), 0644), 0);
    const std::string seen = testing::InChild([&tree] {
        if (!testing::DropRootPrivileges())
            return std::string(testing::kCannotDropRoot);
        std::string text;
        for (const unsigned threads : {1u, 4u}) {
            SkipRecordingHost host;
            testing::RecordingSink sink;
            const std::vector<PathEntry> entries = {MakeIncludedEntry(tree.root() + "/", {})};
            SearchOptions options;
            options.threads = threads;
            SearchOutcome outcome;
            RunSearch(entries, options, true, host, sink, &outcome);
            text += std::to_string(outcome.fileCount) + " files, "
                    + std::to_string(outcome.foldersSkipped) + " skipped:";
            for (const auto &[folder, error] : host.skipped)
                text += " " + folder + " " + std::strerror(error);
            text += "\n";
        }
        return text;
    });
    if (seen == testing::kCannotDropRoot)
        GTEST_SKIP() << "this machine does not let the test give up root";
    ::chmod(tree.path("listed").c_str(), 0755);
    const std::string once = "1 files, 1 skipped: " + tree.root() + "/listed/ Permission denied\n";
    EXPECT_EQ(seen, once + once);
}

} // namespace
} // namespace tessary::engine
