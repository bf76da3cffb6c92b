// SPDX-License-Identifier: MIT
#include "engine/search_driver.h"
#include "results/result_lists.h"
#include "scan/scan_run.h"
#include "tests/engine/child_process.h"
#include "tests/scan/scan_in_process.h"
#include "tests/scan/scan_output.h"
#include "tests/scan/scan_process.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tessary::testing {
namespace {

using Args = std::vector<std::string>;

// The groups of --format paths output, each ended by an empty entry; empty
// when the form is broken (a group without its end, or an empty group).
std::vector<std::set<std::string>> pathGroups(const std::string &text, char end)
{
    // Groups keep the order of the output, while the paths inside one form a set, so a comparison
    // checks group order but not path order. Empty text gives the same empty result as a broken
    // form.
    std::vector<std::set<std::string>> groups;
    std::set<std::string> group;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t stop = text.find(end, start);
        // A last path without its end character rejects the whole text, so cut-off output cannot
        // pass as a shorter list.
        if (stop == std::string::npos)
            return {};
        const std::string path = text.substr(start, stop - start);
        start = stop + 1;
        if (!path.empty()) {
            group.insert(path);
            continue;
        }
        // Two end marks too close together land here: "x\n\n\n" stores {x} at the first empty
        // entry and is refused at the next.
        if (group.empty())
            return {};
        groups.push_back(std::exchange(group, {}));
    }
    // Paths still held here had no closing empty entry: "a\nb\n" is refused, "a\nb\n\n" gives one
    // group.
    return group.empty() ? groups : std::vector<std::set<std::string>>{};
}

class ScanScript : public ::testing::Test
{
protected:
    TempTree tree;
    std::string at(const std::string &relative) const { return tree.path(relative); }

    [[nodiscard]] std::vector<std::set<std::string>> twoGroups() const
    {
        return {{at("a/1"), at("a/2")}, {at("b/3"), at("b/4")}};
    }
    // The two contents differ in length, 5 and 7 bytes, so size alone separates the groups. The
    // empty file must not turn up in a paths listing, and twoGroups() leaves it out.
    void twoGroupsAndAZeroSizeFile()
    {
        tree.file("a/1", "first");
        tree.file("a/2", "first");
        tree.file("b/3", "second!");
        tree.file("b/4", "second!");
        tree.file("b/empty", "");
    }
};

TEST_F(ScanScript, PathsFormatListsEachDuplicateGroupOnly)
{
    twoGroupsAndAZeroSizeFile();
    const InProcessRun plain = scanWithInput({"-q", "--format=paths", tree.root()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(pathGroups(plain.out, '\n'), twoGroups()) << plain.out;
    // With -0 a NUL ends both the paths and the groups, so no newline may remain in the output.
    const InProcessRun nul = scanWithInput({"-q0", "--format=paths", tree.root()});
    EXPECT_EQ(pathGroups(nul.out, '\0'), twoGroups());
    EXPECT_EQ(nul.out.find('\n'), std::string::npos);
}

TEST_F(ScanScript, PathsFormatAddsPortionsOnlyWhenSearchedAndKeepsNewlinesRaw)
{
    // Both files share their first 20480 bytes and the longer has 8 more, so they are no
    // duplicates, but the short one is the start of the long one.
    const std::string start(20480, 'h');
    tree.file("p/short", start);
    tree.file("p/long", start + "and more");
    tree.file("n/line\nbreak", "same");
    tree.file("n/other", "same");
    const InProcessRun dup = scanWithInput({"-q", "--format=paths", tree.root()});
    const std::string newline = at("n/line\nbreak");
    // pathGroups() cannot be used here, since the raw newline would split the name into two
    // entries. Both orders of the two paths are accepted.
    EXPECT_TRUE(dup.out == newline + "\n" + at("n/other") + "\n\n"
                || dup.out == at("n/other") + "\n" + newline + "\n\n")
        << dup.out;
    const InProcessRun portions
        = scanWithInput({"-q", "--format=paths", "--search=dup,portions", at("p")});
    EXPECT_EQ(pathGroups(portions.out, '\n'),
              (std::vector<std::set<std::string>>{{at("p/long"), at("p/short")}}))
        << portions.out;
}

TEST_F(ScanScript, StdinAddsFoldersByLineOrByNul)
{
    twoGroupsAndAZeroSizeFile();
    struct Case
    {
        Args args;
        std::string input;
    };
    // The cases cover ended lines, a blank line between folders with no newline after the last,
    // NUL-ended entries, and a folder argument joined with one from standard input.
    const Case cases[] = {
        {{"-q", "--format=paths", "--stdin"}, at("a") + "\n" + at("b") + "\n"},
        {{"-q", "--format=paths", "--stdin"}, at("a") + "\n\n" + at("b")},
        {{"-q0", "--format=paths", "--stdin"}, at("a") + '\0' + at("b") + '\0'},
        {{"-q", "--format=paths", "--stdin", at("a")}, at("b") + "\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const InProcessRun run = scanWithInput(c.args, c.input);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(pathGroups(run.out, c.args[0] == "-q0" ? '\0' : '\n'), twoGroups()) << run.out;
    }
    // A lone newline is an empty entry and adds no folder, and no folder argument is given either,
    // so the run ends with status 2 and a hint to the help.
    const InProcessRun none = scanWithInput({"--stdin"}, "\n");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "tessary-scan: no FOLDER to search: standard input held none\n"
                        "Try 'tessary-scan --help'.\n");
}

TEST_F(ScanScript, NulAppliesOnlyToTheInputOfCsvAndJson)
{
    twoGroupsAndAZeroSizeFile();
    // The NUL after the folder is input syntax. Finding a/1 in the output shows that the folder
    // was read correctly, while the JSON itself must hold no NUL.
    const InProcessRun json
        = scanWithInput({"-q0", "--stdin", "--format=json", "--search=dup"}, at("a") + '\0');
    EXPECT_EQ(json.out.find('\0'), std::string::npos);
    EXPECT_NE(json.out.find("\"path\":\"" + at("a/1") + "\""), std::string::npos) << json.out;
    const InProcessRun csv = scanWithInput({"-0", "--stdin", "--search=dup"}, at("a") + '\0');
    EXPECT_EQ(csv.out.find('\0'), std::string::npos);
    // No --format is given, so this is the default output, CSV. An rfind from position 0 that
    // gives 0 means that the text starts with the list title.
    EXPECT_EQ(csv.out.rfind("[Duplicates", 0), 0u) << csv.out;
}

TEST_F(ScanScript, QuietWritesTheResultsButNoSummary)
{
    twoGroupsAndAZeroSizeFile();
    const InProcessRun quiet = scanWithInput({"--quiet", "--search=dup", tree.root()});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, scanWithInput({"--search=dup", tree.root()}).out);
    EXPECT_NE(quiet.out.find("[Duplicates"), std::string::npos);
}

TEST_F(ScanScript, JsonRowsCarryTheExactModificationTimeAndTheListId)
{
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    tree.file("a/zero", "");
    // The first entry is the access time, which UTIME_OMIT leaves as it is; the second is the
    // modification time, set after the file is written because writing would change it. Its
    // nanoseconds have nine different digits, so rounding or cutting them would show.
    const timespec times[2] = {{0, UTIME_OMIT}, {1720000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("a/1").c_str(), times, 0), 0);
    const InProcessRun run = scanWithInput({"-q", "--format=json", "--search=zero,dup", at("a")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("{\"list\":\"Duplicates\",\"id\":\"dup\",\"group\":"), std::string::npos)
        << run.out;
    const std::size_t row = run.out.find("\"path\":\"" + at("a/1") + "\",\"size\":4,\"date\":\"");
    ASSERT_NE(row, std::string::npos) << run.out;
    // The 42 is the length of the expected text: 8 for the first key with its colon, 10 digits, a
    // comma, 13 for the second key, 9 digits and a comma. The search starts at the row of a/1, so
    // an earlier row cannot match.
    EXPECT_EQ(run.out.substr(run.out.find("\"mtime\"", row), 42),
              "\"mtime\":1720000000,\"mtime_nsec\":123456789,");
    EXPECT_NE(run.out.find("{\"list\":\"Zero Size\",\"id\":\"zero\",\"group\":null"),
              std::string::npos);
    EXPECT_NE(run.out.find("\"mtime_nsec\":0,"), std::string::npos); // zero size: not compared
    // Two equal files of 4 bytes hold one copy too many: (2 - 1) * 4 = 4.
    EXPECT_NE(run.out.find("\"folders_skipped\":0,\"read_errors\":0,\"extra_copies_bytes\":4,"),
              std::string::npos);
    // The ids name and portions were not searched for, yet the output must still give their row
    // counts.
    for (const char *id : {"zero", "dup", "name", "portions", "errors"})
        EXPECT_NE(run.out.find(std::string(",\"id\":\"") + id + "\",\"rows\":"), std::string::npos)
            << id;
}

// A file that cannot be read is a read error with its reason, whether the
// content comparison or the portion search read it, and the search ends
// with status 1; as root every file can be read.
TEST_F(ScanScript, ReadErrorGivesItsReasonAndStatusOne)
{
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    tree.file("a/locked", "same");
    tree.file("p/head", std::string(20480, 'p'));
    // One byte longer than p/head, this file cannot be its duplicate but could contain it as a
    // portion, so the search has to open it.
    tree.file("p/locked", std::string(20481, 'p'));
    // The child may run as another user once root is given up. That user must be able to enter the
    // folders, or the failure would come from the folder and not from the file.
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    for (const char *folder : {"a", "p"})
        ASSERT_EQ(::chmod(at(folder).c_str(), 0755), 0);
    for (const char *file : {"a/locked", "p/locked"})
        ASSERT_EQ(::chmod(at(file).c_str(), 0), 0);
    for (const auto &[search, folder] : {std::pair{"dup", "a"}, std::pair{"portions", "p"}}) {
        SCOPED_TRACE(search);
        // The init captures copy the two structured bindings, which a C++17 lambda cannot capture
        // by name. Privileges are dropped in the child, so the test process keeps its own for the
        // next round.
        const std::string seen = InChild([&, search = search, folder = folder] {
            if (!DropRootPrivileges())
                return std::string(kCannotDropRoot);
            const InProcessRun run = scanWithInput(
                {"-q", "--format=json", std::string("--search=") + search, at(folder)});
            const std::string row = "{\"list\":\"Report - read errors\",\"id\":\"errors\"";
            const std::size_t start = run.out.find(row);
            if (start == std::string::npos)
                return "no read-error row: " + run.out;
            // A JSON row takes one line. Its part from "reason" to the line end is joined to the
            // exit status, so one string comparison covers both.
            const std::string line = run.out.substr(start, run.out.find('\n', start) - start);
            return std::to_string(run.status) + " " + line.substr(line.find("\"reason\""));
        });
        if (seen == kCannotDropRoot)
            GTEST_SKIP() << "this machine does not let the test give up root";
        EXPECT_EQ(seen, "1 \"reason\":\"Permission denied\"}");
    }
}

TEST(ScanScriptSignals, TerminationGivesStatus143AndInterruption130)
{
    TempTree tree;
    TempTree work;
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    // The expected status is 128 plus the signal number: 128 + 15 = 143 and 128 + 2 = 130. The
    // number is text because it goes into the environment.
    for (const auto &[signal, status] : {std::pair{"15", 143}, std::pair{"2", 130}}) {
        SCOPED_TRACE(signal);
        ProcessOptions options = inFolder(work.root());
        options.env
            = {{"TESSARY_SCAN_TEST_SIGINT_AT_YIELD", "1"}, {"TESSARY_SCAN_TEST_SIGNAL", signal}};
        EXPECT_EQ(runProcess(TESSARY_SCAN_HOOKED_BINARY, {"-q", tree.root()}, options).status,
                  status);
    }
}

// Status 141 is the shell's report of the default action of SIGPIPE: the
// program must not ignore the signal or turn it into an error status.
TEST(ScanScriptSignals, OutputWithoutReaderEndsBySigpipe)
{
    TempTree tree;
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]); // no reader, before the first write
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The write end of the pipe becomes standard output before exec, as open descriptors pass to
    // the new program. If exec fails, _exit(127) ends the child without running the remaining
    // tests, and the parent sees a normal exit instead of a signal.
    if (child == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::execl(TESSARY_SCAN_BINARY, TESSARY_SCAN_BINARY, "-q", tree.root().c_str(),
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The raw wait status tells a death by signal from an exit with a number: a program that
    // returned 141 itself would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

TEST(ScanLink, KeepsTheFirstFileInPathOrderAndLinksTheOthers)
{
    TempTree tree;
    const std::string kept = tree.file("a/x.txt", "same bytes");
    const std::string second = tree.file("b/x.txt", "same bytes");
    const std::string third = tree.file("b/y.txt", "same bytes");
    tree.file("b/z.txt", "other bytes");
    // The dry run prints one line per planned link: the copy, a tab and the kept file. The first
    // path in order, a/x.txt, is the one kept.
    const InProcessRun plan = scanWithInput({"--link", "hard", "--dry-run", tree.root()});
    EXPECT_EQ(plan.status, 0) << plan.err;
    EXPECT_EQ(plan.out, second + "\t" + kept + "\n" + third + "\t" + kept + "\n");
    struct stat before
    {
    };
    ASSERT_EQ(::lstat(second.c_str(), &before), 0);
    const InProcessRun linked = scanWithInput({"--link", "hard", tree.root()});
    EXPECT_EQ(linked.status, 0) << linked.err;
    // Three files are equal and one of them is kept, so 2 remain to be linked.
    EXPECT_NE(linked.err.find("Linked: 2 of 2 files"), std::string::npos) << linked.err;
    for (const std::string &path : {second, third}) {
        struct stat st
        {
        };
        struct stat keptSt
        {
        };
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        ASSERT_EQ(::lstat(kept.c_str(), &keptSt), 0);
        // Equal inode numbers within the tree mean one file under two names. The kept file is
        // looked up after the links were made, so its present inode is compared.
        EXPECT_EQ(st.st_ino, keptSt.st_ino) << path;
        EXPECT_EQ(contentOf(path), "same bytes");
    }
    EXPECT_EQ(contentOf(tree.path("b/z.txt")), "other bytes");
}

// Interrupted while its groups are listed, the search holds whole groups;
// the links are still not made.
TEST(ScanLink, AnInterruptedSearchLinksNothing)
{
    TempTree tree;
    TempTree work;
    const std::string kept = tree.file("a/x.txt", "same bytes");
    const std::string copy = tree.file("b/x.txt", "same bytes");
    // An in-process run of the same search counts its yields, and the program is then signalled at
    // that number. The options must match the command line below, duplicates alone and one thread,
    // or the count would point to another moment.
    RecordingHost counting;
    engine::SearchOptions options;
    options.zeroSize = options.sameName = false;
    options.threads = 1;
    results::ResultLists lists;
    engine::RunSearch({engine::MakeIncludedEntry(tree.root() + "/", {})}, options, true, counting,
                      lists);
    ProcessOptions signalled = inFolder(work.root());
    signalled.env = {{"TESSARY_SCAN_TEST_SIGINT_AT_YIELD", std::to_string(counting.yields)}};
    const ProcessResult run
        = runProcess(TESSARY_SCAN_HOOKED_BINARY,
                     {"--search=dup", "--threads=1", "--link", "hard", tree.root()}, signalled);
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_NE(run.err.find("tessary-scan: interrupted; nothing was linked."), std::string::npos)
        << run.err;
    struct stat keptSt
    {
    };
    struct stat copySt
    {
    };
    ASSERT_EQ(::lstat(kept.c_str(), &keptSt), 0);
    ASSERT_EQ(::lstat(copy.c_str(), &copySt), 0);
    EXPECT_NE(keptSt.st_ino, copySt.st_ino);
}

TEST(ScanLink, AReplacementThatCannotBeMadeEndsWithStatusOne)
{
    TempTree tree;
    tree.file("a/x.txt", "same bytes");
    const std::string copy = tree.file("b/x.txt", "same bytes");
    ASSERT_EQ(::chmod(copy.c_str(), 0600), 0); // hard links need equal permissions
    const InProcessRun run = scanWithInput({"--link", "hard", tree.root()});
    // The search succeeds and finds the pair; the link that could not be made turns the status to
    // 1, and the copy has to keep its content.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("owner or permissions differ"), std::string::npos) << run.err;
    EXPECT_EQ(contentOf(copy), "same bytes");
}

} // namespace
} // namespace tessary::testing
