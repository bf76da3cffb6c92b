// SPDX-License-Identifier: MIT
#include "engine/directory_walk_p.h"
#include "engine/file_table.h"
#include "engine/path_entry.h"
#include "engine/worker_pool.h"
#include "tests/engine/param_names.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessary::engine {
namespace {

namespace fs = std::filesystem;

// The arguments of loadFiles that differ between tests. The defaults take everything but hidden
// names: no size limits, no date, sub-folders included, files marked as search targets.
struct WalkOptions
{
    // A limit of -1 is off, while 0 is a real lower limit: with minSize 0 an empty file is
    // dropped, with -1 it is taken.
    std::int64_t minSize = -1;
    std::int64_t maxSize = -1;
    bool recursive = true;
    std::string date;
    bool hidden = false;
    bool target = true;
};

// Walks a temporary tree into files and gives the result back as paths relative to the tree. One
// fixture stands for one search: ctx and files keep what earlier walks of the same test left in
// them.
class DirectoryWalk : public ::testing::Test
{
protected:
    testing::TempTree tree;
    testing::RecordingHost host;
    // Bound to host, so it has to be declared after it.
    WalkContext ctx{host};
    FileCollection files;
    ProtectDirSet protect;
    // Declared last, so it is destroyed first: the pool that ctx.workers points to goes while the
    // members declared above it still exist.
    std::optional<WorkerPool> pool;

    // More than one thread lists the folders on workers.
    void useThreads(unsigned threads)
    {
        // For one thread ctx.workers keeps its default and no pool is made. The pointer stays good
        // for the whole test because the pool lives inside the fixture.
        if (threads > 1)
            ctx.workers = &pool.emplace(threads);
    }
    // Walks folder (relative to the tree, "" for its root) with one pattern.
    std::int32_t walk(const std::string &folder, const std::string &pattern,
                      const WalkOptions &options = {})
    {
        const std::string spec = tree.root() + "/" + folder + pattern;
        // Adds to what files already holds. A test that wants the result of one walk alone calls
        // files.clear() before it.
        return files.loadFiles(spec, options.minSize, options.maxSize, protect, options.recursive,
                               options.date, options.hidden, options.target, ctx);
    }
    // The collected paths relative to the tree, in collection order.
    std::vector<std::string> collected() const
    {
        std::vector<std::string> out;
        // Cuts off the root and the "/" after it: with the root /tmp/t, /tmp/t/a/one.txt becomes
        // a/one.txt.
        for (const auto &item : files.items())
            out.push_back(std::string(item.path.substr(tree.root().size() + 1)));
        return out;
    }
    // For tests that must not depend on the order in which the system lists a folder. Tests of
    // order use collected() or position().
    std::set<std::string> collectedSet() const
    {
        const auto list = collected();
        return {list.begin(), list.end()};
    }
    // A path that was not collected gives the length of the list, which compares as later than
    // every real position. Check the number of files before comparing positions.
    std::size_t position(const std::string &relative) const
    {
        const auto list = collected();
        return static_cast<std::size_t>(std::find(list.begin(), list.end(), relative)
                                        - list.begin());
    }
};

// The walk with no worker thread and with several: the same files, notes
// and messages.
class DirectoryWalkThreads : public DirectoryWalk, public ::testing::WithParamInterface<unsigned>
{
protected:
    void SetUp() override { useThreads(GetParam()); }
};

// Names the instance by its parameter, so 4 becomes "4Threads"; test names may hold only letters,
// digits and underscores.
std::string ThreadsName(const ::testing::TestParamInfo<unsigned> &tested)
{
    return std::to_string(tested.param) + "Threads";
}

INSTANTIATE_TEST_SUITE_P(Walk, DirectoryWalkThreads, ::testing::Values(1u, 4u), ThreadsName);

// One pair of limits in KB, with file sizes in bytes and whether each size passes.
struct SizeRow
{
    std::int64_t minSize;
    std::int64_t maxSize;
    std::vector<std::pair<std::size_t, bool>> sizes; // bytes, taken
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SizeRow.
void PrintTo(const SizeRow &row, std::ostream *out)
{
    *out << "min " << row.minSize << " KB, max " << row.maxSize << " KB";
}

class DirectoryWalkSize : public DirectoryWalk, public ::testing::WithParamInterface<SizeRow>
{
};

TEST_P(DirectoryWalkSize, TakesFilesStrictlyInsideTheRoundedKbLimits)
{
    const SizeRow &row = GetParam();
    std::set<std::string> expected;
    for (const auto &[bytes, taken] : row.sizes) {
        // The name is the size, so a failed comparison of the sets shows at once which sizes were
        // wrongly taken or left out.
        const std::string name = std::to_string(bytes) + ".bin";
        tree.file(name, std::string(bytes, 'x'));
        if (taken)
            expected.insert(name);
    }
    WalkOptions options;
    options.minSize = row.minSize;
    options.maxSize = row.maxSize;
    walk("", "*.*", options);
    EXPECT_EQ(collectedSet(), expected) << "min " << row.minSize << " max " << row.maxSize;
}

// Sizes are rounded to whole KB before they are compared, and both limits are exclusive. With 10
// and 20, 10752 bytes are exactly 10.5 KB and count as 10, so they are out; 10753 count as 11 and
// are in; 20479 count as 20 and are out. With 10 and 10 no size can pass.
INSTANTIATE_TEST_SUITE_P(
    Table, DirectoryWalkSize,
    ::testing::Values(SizeRow{0, -1, {{0, false}, {512, false}, {513, true}, {1536, true}}},
                      SizeRow{10,
                              20,
                              {{10240, false},
                               {10752, false},
                               {10753, true},
                               {15000, true},
                               {20479, false},
                               {20480, false}}},
                      SizeRow{10, 10, {{10240, false}, {10753, false}, {9000, false}}},
                      SizeRow{-1, -1, {{0, true}, {1, true}, {512, true}, {70000, true}}}),
    [](const ::testing::TestParamInfo<SizeRow> &tested) {
        return testing::ParamName(tested.index, "min " + std::to_string(tested.param.minSize)
                                                    + " max "
                                                    + std::to_string(tested.param.maxSize));
    });

TEST_P(DirectoryWalkThreads, DateTakesFilesModifiedAtOrAfterTheMoment)
{
    // Local time, 6 May 2020 07:08:09: tm_year counts from 1900 and tm_mon from 0.
    std::tm parts{};
    parts.tm_year = 2020 - 1900;
    parts.tm_mon = 4;
    parts.tm_mday = 6;
    parts.tm_hour = 7;
    parts.tm_min = 8;
    parts.tm_sec = 9;
    // Lets mktime work out whether daylight saving time applies; a fixed 0 or 1 could shift the
    // moment by an hour.
    parts.tm_isdst = -1;
    const std::time_t moment = std::mktime(&parts);
    tree.file("same.txt", "a");
    tree.file("older.txt", "b");
    tree.file("newer.txt", "c");
    // Exactly the limit, so this file shows that the limit is inclusive; older.txt, one second
    // earlier, shows that it is exact to the second.
    tree.touch("same.txt", moment);
    tree.touch("older.txt", moment - 1);
    tree.touch("newer.txt", moment + 3600);
    WalkOptions options;
    options.date = FormatStoredDate(moment);
    walk("", "*.*", options);
    EXPECT_EQ(collectedSet(), (std::set<std::string>{"same.txt", "newer.txt"}));
    EXPECT_FALSE(ctx.dateInvalid);
}

TEST_P(DirectoryWalkThreads, DateThatDoesNotConvertStopsTheWalk)
{
    tree.file("a.txt", "a");
    WalkOptions options;
    options.date = "2 Jul 2003"; // not the stored form
    // a.txt would pass every other condition, so the empty result comes from the date alone.
    EXPECT_EQ(walk("", "*.*", options), 0);
    EXPECT_TRUE(ctx.dateInvalid);
    EXPECT_EQ(files.Count(), 0);
}

TEST_P(DirectoryWalkThreads, HiddenNamesNeedTheHiddenOptionExceptTheEntrysOwnFolder)
{
    tree.file("seen.txt", "1");
    tree.file(".dot.txt", "2");
    tree.file(".hid/inside.txt", "3");
    tree.file("v/.dot2.txt", "4");
    tree.file("v/inside.txt", "5");
    walk("", "*.*");
    EXPECT_EQ(collectedSet(), (std::set<std::string>{"seen.txt", "v/inside.txt"}));

    // Without this the files of the first walk would still be in the collection and hide a walk
    // that missed them.
    files.clear();
    WalkOptions withHidden;
    withHidden.hidden = true;
    walk("", "*.*", withHidden);
    EXPECT_EQ(collectedSet(), (std::set<std::string>{"seen.txt", ".dot.txt", ".hid/inside.txt",
                                                     "v/.dot2.txt", "v/inside.txt"}));

    files.clear();
    tree.file(".hid/.dot3.txt", "6");
    // The option is off again. The hidden folder is walked because the entry names it, but the
    // hidden file inside it is still left out.
    walk(".hid/", "*.*");
    EXPECT_EQ(collectedSet(), std::set<std::string>{".hid/inside.txt"});
}

struct PatternRow
{
    std::string pattern;
    std::set<std::string> expected;
};

void PrintTo(const PatternRow &row, std::ostream *out)
{
    *out << "pattern \"" << row.pattern << '"';
}

class DirectoryWalkPattern : public DirectoryWalk, public ::testing::WithParamInterface<PatternRow>
{
};

// The pattern is tested against file names only: "sub" does not fit *.JPG, yet sub/d.jpg is taken.
TEST_P(DirectoryWalkPattern, MatchesNamesAtEveryLevel)
{
    for (const char *name : {"a.jpg", "B.JPG", "c.gif", "README", "ab.jpg", "x.jpg.bak",
                             "sub/d.jpg", "sub/e", "sub/deeper/F.Jpg"})
        tree.file(name, "data");
    walk("", GetParam().pattern);
    EXPECT_EQ(collectedSet(), GetParam().expected) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DirectoryWalkPattern,
    ::testing::Values(PatternRow{"*.*",
                                 {"a.jpg", "B.JPG", "c.gif", "README", "ab.jpg", "x.jpg.bak",
                                  "sub/d.jpg", "sub/e", "sub/deeper/F.Jpg"}},
                      PatternRow{"*",
                                 {"a.jpg", "B.JPG", "c.gif", "README", "ab.jpg", "x.jpg.bak",
                                  "sub/d.jpg", "sub/e", "sub/deeper/F.Jpg"}},
                      PatternRow{"*.JPG",
                                 {"a.jpg", "B.JPG", "ab.jpg", "sub/d.jpg", "sub/deeper/F.Jpg"}},
                      PatternRow{"?.jpg", {"a.jpg", "B.JPG", "sub/d.jpg", "sub/deeper/F.Jpg"}},
                      PatternRow{"README.*", {"README"}}, PatternRow{"", {}}),
    [](const ::testing::TestParamInfo<PatternRow> &tested) {
        return testing::ParamName(tested.index, "pattern " + tested.param.pattern);
    });

TEST_P(DirectoryWalkThreads, ProtectedFolderIsSkippedWithEverythingBelowIt)
{
    tree.file("Temp/a.txt", "1");
    tree.file("Temp/deep/b.txt", "2");
    tree.file("other/Temp/c.txt", "3");
    tree.file("Temporary/d.txt", "4");
    tree.file("top.txt", "5");
    // The whole path is compared, folder by folder: other/Temp has the same name elsewhere, and
    // Temporary only begins with the same letters, so both are walked.
    protect.add(tree.root() + "/Temp/");
    walk("", "*.*");
    EXPECT_EQ(collectedSet(),
              (std::set<std::string>{"other/Temp/c.txt", "Temporary/d.txt", "top.txt"}));
}

TEST_P(DirectoryWalkThreads, TakesOnlyRegularFilesAndFollowsNoLinks)
{
    tree.file("real.txt", "r");
    // These bytes are not valid UTF-8; the name must come through the walk unchanged.
    tree.file("bad\xFF\xFEname.txt", "n");
    tree.file("outside/o.txt", "o");
    tree.symlink(tree.path("real.txt"), "link-to-file.txt");
    tree.symlink(tree.path("outside"), "in/link-to-folder");
    tree.symlink(tree.path("missing"), "dangling.txt");
    tree.fifo("pipe.txt");
    const std::string socketPath = tree.path("sock.txt");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a small fixed array. A long temporary path ends the test here, before the memcpy
    // below would write past it.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // Binding is what creates the socket's file in the tree.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);

    walk("in/", "*.*");
    EXPECT_EQ(files.Count(), 0);
    // The links, the pipe and the socket all have names that fit *.txt, so only their type can
    // keep them out.
    walk("", "*.txt");
    ::close(sock);
    EXPECT_EQ(collectedSet(),
              (std::set<std::string>{"real.txt", "bad\xFF\xFEname.txt", "outside/o.txt"}));
    EXPECT_TRUE(host.unreadableFiles().empty());
}

// Links are not followed below the entry, but the entry's own folder may be one. The collected
// paths keep the link's name, not the real folder's.
TEST_P(DirectoryWalkThreads, EntryFolderGivenAsALinkIsWalked)
{
    tree.file("real/f.txt", "f");
    tree.file("real/sub/g.txt", "g");
    tree.symlink(tree.path("real"), "alias");
    walk("alias/", "*.*");
    EXPECT_EQ(collectedSet(), (std::set<std::string>{"alias/f.txt", "alias/sub/g.txt"}));
}

TEST_P(DirectoryWalkThreads, OneFileReachedTwiceIsCollectedOnceUnderTheFirstPath)
{
    tree.file("a/one.txt", "1");
    tree.folder("b");
    // A hard link has the same device and inode as a/one.txt, so the two names are one file to the
    // collection.
    ASSERT_EQ(::link(tree.path("a/one.txt").c_str(), tree.path("b/hard.txt").c_str()), 0);
    tree.file("a/two.txt", "2");
    tree.symlink(tree.path("a"), "alias");

    WalkOptions target;
    walk("a/", "*.*", target);
    WalkOptions area;
    // The later walks meet the same files as non-targets. They must neither add a record nor take
    // the target mark from the first one.
    area.target = false;
    walk("alias/", "*.*", area);
    walk("b/", "*.*", area);
    walk("", "*.*", area);
    EXPECT_EQ(collectedSet(), (std::set<std::string>{"a/one.txt", "a/two.txt"}));
    for (const auto &item : files.items())
        EXPECT_TRUE(item.searchTarget) << item.path;
}

TEST_P(DirectoryWalkThreads, SubFoldersAreWalkedDepthFirstBeforeTheFoldersOwnFiles)
{
    tree.file("r1.txt", "r");
    tree.file("r2.txt", "r");
    tree.file("a/a1.txt", "a");
    tree.file("a/a2.txt", "a");
    tree.file("a/b/b1.txt", "b");
    tree.file("c/c1.txt", "c");
    tree.file("c/c2.txt", "c");
    walk("", "*.*");
    ASSERT_EQ(files.Count(), 7);
    EXPECT_LT(position("a/b/b1.txt"), position("a/a1.txt"));
    EXPECT_LT(position("a/b/b1.txt"), position("a/a2.txt"));
    // Five of the seven files lie in sub-folders, so the root's own two must be at positions 5 and
    // 6.
    EXPECT_GE(std::min(position("r1.txt"), position("r2.txt")), 5u);
    // One sub-tree is finished before the next sibling starts.
    const auto a = {position("a/a1.txt"), position("a/a2.txt"), position("a/b/b1.txt")};
    const auto c = {position("c/c1.txt"), position("c/c2.txt")};
    // The system may list a or c first, so either order passes; only a mixture of the two
    // sub-trees fails.
    EXPECT_TRUE(std::max(a) < std::min(c) || std::max(c) < std::min(a));
}

TEST_F(DirectoryWalk, CancelFromTheYieldStopsAtOnceAndKeepsTheFilesSoFar)
{
    for (int folder = 0; folder < 3; ++folder)
        for (int file = 0; file < 4; ++file)
            tree.file("d" + std::to_string(folder) + "/f" + std::to_string(file), "x");
    // Each file taken yields once here, and the host counts the yield before it calls this. The
    // file of the third yield is still kept, so 3 of the 12 remain.
    host.onYield = [](testing::RecordingHost &h) {
        if (h.yields == 3)
            h.cancel = true;
    };
    EXPECT_EQ(walk("", "*.*"), 0);
    EXPECT_EQ(host.yields, 3);
    EXPECT_EQ(files.Count(), 3);
}

TEST_F(DirectoryWalk, ProgressTextNamesTheFolderBeingWalked)
{
    tree.file("sub/a.jpg", "a");
    std::vector<std::string> seen;
    host.onYield
        = [&seen](testing::RecordingHost &h) { seen.push_back(English(h.state.progressText)); };
    walk("", "*.jpg");
    EXPECT_EQ(seen, std::vector<std::string>{"Searching " + tree.root() + "/sub/*.jpg"});
    // No file is found, so nothing yields; the text is read from the state afterwards and shows
    // that it is set even for a folder that does not exist.
    walk("missing/", "*.jpg");
    EXPECT_EQ(English(host.state.progressText), "Searching " + tree.root() + "/missing/*.jpg");
}

TEST_P(DirectoryWalkThreads, MissingFolderOrFileGivenAsFolderAddsNothingSilently)
{
    tree.file("plain", "p");
    tree.symlink(tree.path("nowhere"), "dangling");
    EXPECT_EQ(walk("nope/", "*.*"), 0);
    EXPECT_EQ(walk("plain/", "*.*"), 0);
    EXPECT_EQ(walk("dangling/", "*.*"), 0);
    EXPECT_TRUE(host.unreadableFiles().empty());
}

TEST_F(DirectoryWalk, FolderThatCannotBeListedIsSkippedAndTheWalkGoesOn)
{
    tree.file("s1/one.txt", "1");
    tree.file("s2/two.txt", "2");
    tree.file("top.txt", "t");
    // At the first file, both sub-folders are taken away: the one being
    // walked stays open, the other becomes a file and a dangling link.
    host.onYield = [this](testing::RecordingHost &h) {
        // Acts once only: a second run would rename the replacements made below.
        if (h.yields != 1)
            return;
        for (const char *name : {"s1", "s2"}) {
            fs::rename(tree.path(name), tree.path(std::string("moved-") + name));
        }
        tree.file("s1", "now a file");
        tree.symlink(tree.path("nowhere"), "s2");
    };
    walk("", "*.txt");
    const auto got = collected();
    // The root was listed before the renames, so the moved folders are not walked under their new
    // names. Which sub-folder came first is up to the system.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0] == "s1/one.txt" || got[0] == "s2/two.txt") << got[0];
    EXPECT_EQ(got[1], "top.txt");
    EXPECT_TRUE(host.unreadableFiles().empty());
}

// Each of the two files removes the other when its status is read: one is
// taken, and the one gone since the listing is skipped without a word.
int StatRemovingTheOther(int dirFd, const char *name, struct stat *info)
{
    // As a string_view, == compares the text; on plain char pointers it would compare addresses.
    const std::string_view own(name);
    if (own == "a.txt" || own == "b.txt")
        ::unlinkat(dirFd, own == "a.txt" ? "b.txt" : "a.txt", 0);
    return ::fstatat(dirFd, name, info, AT_SYMLINK_NOFOLLOW);
}

TEST_P(DirectoryWalkThreads, FileGoneBetweenListingAndStatIsSkippedSilently)
{
    tree.file("a.txt", "a");
    tree.file("b.txt", "b");
    detail::SetWalkStatReader(&StatRemovingTheOther);
    walk("", "*.*");
    // The reader is shared by all walks of the process, so it is put back before the checks.
    detail::SetWalkStatReader(nullptr);
    EXPECT_EQ(files.Count(), 1);
    EXPECT_TRUE(host.unreadableFiles().empty());
    // A file that has vanished is not counted as skipped, unlike one that fails with an unexpected
    // error.
    EXPECT_EQ(ctx.filesSkipped, 0);
}

// Fails with EIO for names that begin with "bad", ENOENT for "gone".
int FaultyStat(int dirFd, const char *name, struct stat *info)
{
    // Sets errno and returns -1 just as fstatat does, so the walk sees an ordinary failure without
    // needing a faulty disk.
    if (std::strncmp(name, "bad", 3) == 0) {
        errno = EIO;
        return -1;
    }
    if (std::strncmp(name, "gone", 4) == 0) {
        errno = ENOENT;
        return -1;
    }
    return ::fstatat(dirFd, name, info, AT_SYMLINK_NOFOLLOW);
}

class DirectoryWalkFaults : public DirectoryWalkThreads
{
protected:
    void SetUp() override
    {
        DirectoryWalkThreads::SetUp();
        detail::SetWalkStatReader(&FaultyStat);
    }
    // Runs even when an ASSERT ends the test early, so the faulty reader cannot reach later tests.
    void TearDown() override { detail::SetWalkStatReader(nullptr); }
};

// A derived fixture does not inherit the instantiation of its base; without this its tests would
// not run.
INSTANTIATE_TEST_SUITE_P(Walk, DirectoryWalkFaults, ::testing::Values(1u, 4u), ThreadsName);

TEST_P(DirectoryWalkFaults, FirstUnexpectedFailureOfTheSearchShowsOneMessage)
{
    tree.file("bad1", "1");
    tree.file("bad2", "2");
    tree.file("gone", "3");
    tree.file("good", "4");
    walk("", "*.*");
    EXPECT_EQ(collected(), std::vector<std::string>{"good"});
    ASSERT_EQ(host.unreadableFiles().size(), 1u);
    const WalkReport told = host.unreadableFiles().front();
    EXPECT_EQ(told.error, EIO);
    // Either bad1 or bad2 may be read first, so the path, and the text below, are checked only up
    // to the digit.
    EXPECT_TRUE(told.path.starts_with(tree.root() + "/bad")) << told.path;
    const std::string text = UnreadableFileText(told);
    const std::string head = "Error " + std::to_string(EIO) + ": " + std::strerror(EIO) + "\r\n"
                             + "File: '" + tree.root() + "/bad";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_TRUE(text.ends_with("'\r\nTessary will try to ignore this.")) << text;
    EXPECT_EQ(ctx.filesSkipped, 2);

    // ctx remembers that the message was shown, but goes on counting: the same two files fail
    // again, and 2 becomes 4.
    walk("", "*.*"); // a later walk of the same search shows nothing more
    EXPECT_EQ(host.unreadableFiles().size(), 1u);
    EXPECT_EQ(ctx.filesSkipped, 4);
}

} // namespace
} // namespace tessary::engine
