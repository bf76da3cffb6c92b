// SPDX-License-Identifier: MIT
#include "engine/test_seam.h"
#include "fileops/fileops_seams_p.h"
#include "session/session_file.h"
#include "tests/engine/child_process.h"
#include "tests/scan/scan_in_process.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tessary::testing {
namespace {

using Args = std::vector<std::string>;
using Plan = std::set<std::pair<std::string, std::string>>;

// Checks linking: which file of a duplicate group is kept, the form of the --dry-run plan, what is
// told about failed links, the session file and the exit status. The tests build a TempTree, call
// scanWithInput and look at the file system: two paths with the same inode have been linked.
// planOf reads a plan into a set of pairs, the file to be replaced first and the kept one second,
// so line order does not matter. Because the scanner runs in this process, a test can hook
// fileops::beforeSwap and change a file in the middle of a link.
ino_t inodeOf(const std::string &path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

void setModified(const std::string &path, long long seconds, long nanoseconds)
{
    // UTIME_OMIT leaves the access time as it is. The nanoseconds count, because some tests order
    // files within one second.
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The entries of a --dry-run plan: FILE, a tab and COPY a line; with nul,
// FILE NUL COPY NUL. Empty when the form is broken.
Plan planOf(const std::string &text, bool nul)
{
    const char between = nul ? '\0' : '\t';
    const char end = nul ? '\0' : '\n';
    Plan plan;
    // For "b\ta\n" the tab is found at 1 and the newline at 3. That gives the pair b and a, and
    // the next entry starts at 4, the end of the text.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t middle = text.find(between, at);
        // A missing separator is passed on as npos. Adding 1 to npos would wrap to 0 and search
        // from the start again.
        const std::size_t stop = middle == std::string::npos ? middle : text.find(end, middle + 1);
        if (stop == std::string::npos)
            return {};
        plan.emplace(text.substr(at, middle - at), text.substr(middle + 1, stop - middle - 1));
        at = stop + 1;
    }
    return plan;
}

// Hard links need equal owners and modes: a copy of another mode is left
// alone and told as a file whose link failed.
struct LinkTree
{
    // Must stay the first member: the initialisers below run in order of declaration and create
    // their files in it.
    TempTree tree;
    std::string refusedKept = tree.file("a/x", "refused");
    std::string refused = tree.file("b/x", "refused");
    std::string changedKept = tree.file("c/1", "changed");
    std::string changed = tree.file("c/2", "changed");
    std::string linkedKept = tree.file("d/1", "linked");
    std::string linked = tree.file("d/2", "linked");

    // The constructor body runs after the members are initialised, so the file exists by now.
    LinkTree() { ::chmod(refused.c_str(), 0600); }
};

TEST(ScanLink, KeepChoosesTheFileKeptAndTheDryRunFollowsIt)
{
    TempTree tree;
    const std::string first = tree.file("x/1", "group x");
    const std::string oldest = tree.file("x/2", "group x");
    const std::string newest = tree.file("x/3", "group x");
    // The three times share one second and differ by nanoseconds. A comparison of whole seconds
    // would see a tie and choose x/1 for every rule.
    setModified(first, 1700000000, 500);
    setModified(oldest, 1700000000, 100);
    setModified(newest, 1700000000, 900);
    // Equal times to the nanosecond: the first in path order is kept.
    const std::string tieA = tree.file("y/1", "group y, longer");
    const std::string tieB = tree.file("y/2", "group y, longer");
    const std::string late = tree.file("y/3", "group y, longer");
    setModified(tieB, 1600000000, 7);
    setModified(tieA, 1600000000, 7);
    // One second later than the tied pair, so newest has a clear answer here while oldest must
    // settle the tie.
    setModified(late, 1600000001, 0);
    struct Case
    {
        Args keep;
        std::string keptX;
        std::string keptY;
    };
    const Case cases[] = {
        {{}, first, tieA},
        {{"--keep=first"}, first, tieA},
        {{"--keep", "oldest"}, oldest, tieA},
        {{"--keep=newest"}, newest, late},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keep));
        // A dry run changes no file, so the four cases can share one tree. The real link comes
        // last.
        Args args = {"--link=hard", "--dry-run", "--search=dup", tree.root()};
        args.insert(args.end(), c.keep.begin(), c.keep.end());
        const InProcessRun run = scanWithInput(args);
        ASSERT_EQ(run.status, 0) << run.err;
        // Each group of three gives two entries, one for each file that is not kept, so four in
        // all.
        Plan expected;
        for (const std::string &file : {first, oldest, newest})
            if (file != c.keptX)
                expected.emplace(file, c.keptX);
        for (const std::string &file : {tieA, tieB, late})
            if (file != c.keptY)
                expected.emplace(file, c.keptY);
        EXPECT_EQ(planOf(run.out, false), expected) << run.out;
    }

    // Read before linking. Afterwards all three names must have this inode, which shows that the
    // newest file itself survived and not one of the copies.
    const ino_t keptInode = inodeOf(newest);
    const InProcessRun linked = scanWithInput({"--link=hard", "--keep=newest", tree.root()});
    ASSERT_EQ(linked.status, 0) << linked.err;
    for (const std::string &file : {first, oldest, newest})
        EXPECT_EQ(inodeOf(file), keptInode) << file;
}

TEST(ScanLink, DryRunWithNulEndsFileAndCopyEachWithNul)
{
    TempTree tree;
    // The names contain the very characters that separate the tab form. A NUL cannot occur in a
    // path, so the -0 form stays unambiguous.
    const std::string kept = tree.file("t/a\tb", "same");
    const std::string copy = tree.file("t/c\nd", "same");
    for (const Args &format : {Args{}, Args{"--format=paths"}}) {
        SCOPED_TRACE(::testing::PrintToString(format));
        Args args = {"-0", "--link=hard", "--dry-run", tree.root()};
        args.insert(args.end(), format.begin(), format.end());
        const InProcessRun run = scanWithInput(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, copy + '\0' + kept + '\0');
    }
    // Without -0 the names are still written raw. Splitting at tabs would go wrong here, so the
    // whole text is compared.
    const InProcessRun tabs = scanWithInput({"--link=hard", "--dry-run", tree.root()});
    EXPECT_EQ(tabs.out, copy + '\t' + kept + '\n');
}

TEST(ScanLink, QuietTellsOnlyTheFilesWhoseLinkFailed)
{
    for (const bool quiet : {true, false}) {
        SCOPED_TRACE(quiet ? "-q" : "not quiet");
        // Made anew for each pass, because the scan links files in it.
        LinkTree files;
        // The copy changes after its link is made: the file is left alone.
        Args args = {"--link=hard", files.tree.root()};
        if (quiet)
            args.insert(args.begin(), "-q");
        const InProcessRun run = [&] {
            // The hook lives as long as this lambda, so it covers the scan and nothing after it.
            // However often it is called, it appends to changedKept alone and leaves the other two
            // pairs as they were.
            const engine::SeamScope<void()> meanwhile(fileops::beforeSwap, [&files] {
                std::ofstream(files.changedKept, std::ios::app) << "!";
            });
            return scanWithInput(args);
        }();
        // One link was made, but the refused file is enough for status 1.
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(inodeOf(files.linked), inodeOf(files.linkedKept));
        EXPECT_NE(inodeOf(files.changed), inodeOf(files.changedKept));
        const std::string failure
            = "tessary-scan: cannot link '" + files.refused + "': owner or permissions differ\n";
        if (quiet) {
            // An exact match: with -q neither the link that was made nor the file that changed is
            // mentioned.
            EXPECT_EQ(run.err, failure);
        } else {
            EXPECT_NE(run.err.find("tessary-scan: linked '" + files.linked + "'\n"),
                      std::string::npos)
                << run.err;
            // Each of the three groups has one file to replace. d/2 is linked, b/x is refused for
            // its mode and c/2 is left alone.
            EXPECT_NE(run.err.find("Linked: 1 of 3 files"), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(files.changed + ": "), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(files.refused + ": owner or permissions differ"),
                      std::string::npos)
                << run.err;
        }
    }
}

TEST(ScanLink, SessionHoldsTheSearchAndNothingIsLinkedWhenItCannotBeWritten)
{
    TempTree tree;
    TempTree work;
    const std::string kept = tree.file("a/1", "same");
    const std::string copy = tree.file("a/2", "same");
    const std::string missing = work.path("no/such/folder/s.Tessary");
    const InProcessRun refused = scanWithInput({"--link=hard", "--session", missing, tree.root()});
    EXPECT_EQ(refused.status, 3) << refused.err;
    EXPECT_NE(refused.err.find(missing), std::string::npos) << refused.err;
    // The inodes still differ, so the session has to be written before the first link is made.
    // Otherwise a failure here would leave files already replaced.
    EXPECT_NE(inodeOf(copy), inodeOf(kept));

    const std::string session = work.path("s.Tessary");
    const InProcessRun run
        = scanWithInput({"-q", "--link=hard", "--session", session, tree.root()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(inodeOf(copy), inodeOf(kept));
    // The session holds the two rows as the search found them, unmarked.
    session::SessionContent content;
    results::ResultLists lists;
    RecordingHost host;
    ASSERT_EQ(session::LoadSession(session, content, lists, host).status,
              session::LoadStatus::Loaded);
    const results::ResultList &duplicates = lists.list(results::ResultListId::Duplicates);
    std::set<std::string> rows;
    for (const results::ResultRow &row : duplicates.rows) {
        rows.insert(row.path());
        EXPECT_FALSE(row.marked) << row.path();
    }
    // Both paths are in the session although they are one file on disk by now.
    EXPECT_EQ(rows, (std::set<std::string>{kept, copy}));
}

TEST(ScanLink, ASearchThatSkippedAFolderGivesStatusOne)
{
    TempTree tree;
    // The child gives up root and must still be able to enter the top folder.
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    const std::string kept = tree.file("open/1", "same");
    const std::string copy = tree.file("open/2", "same");
    constexpr uid_t kNobody = 65534;
    // Giving files to another user needs root. The folder is handed over too, since replacing a
    // file needs write permission on its folder.
    for (const std::string &path : {tree.path("open"), kept, copy})
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    tree.file("shut/3", "same");
    // Mode 0 does not stop root, which is why the scans run in a child without those rights.
    ASSERT_EQ(::chmod(tree.path("shut").c_str(), 0), 0);
    const std::string seen = InChild([&] {
        if (!DropRootPrivileges())
            return std::string(kCannotDropRoot);
        // The dry run comes first, while the two files are still separate.
        const InProcessRun plan = scanWithInput({"--link=hard", "--dry-run", tree.root()});
        const InProcessRun linked = scanWithInput({"-q", "--link=hard", tree.root()});
        return std::to_string(plan.status) + " " + plan.out + std::to_string(linked.status) + " "
               + linked.err;
    });
    ::chmod(tree.path("shut").c_str(), 0755);
    if (seen == kCannotDropRoot)
        GTEST_SKIP() << "this machine does not let the test give up root";
    // Both runs end with 1 because of the skipped folder, though the plan is complete for what
    // could be read and the link was made. With -q the skipped folder is still told.
    EXPECT_EQ(seen, "1 " + copy + "\t" + kept + "\n1 tessary-scan: cannot read the folder '"
                        + tree.path("shut") + "/' (skipped): Permission denied\n");
    EXPECT_EQ(inodeOf(copy), inodeOf(kept));
}

} // namespace
} // namespace tessary::testing
