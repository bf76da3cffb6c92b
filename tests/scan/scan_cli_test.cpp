// SPDX-License-Identifier: MIT
#include "engine/search_driver.h"
#include "results/result_lists.h"
#include "tests/scan/scan_output.h"
#include "tests/scan/scan_process.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tessary::testing {
namespace {

using Args = std::vector<std::string>;

// Runs tessary-scan; its captures go to a folder of their own so that a
// search of the test tree never meets them.
class ScanCli : public ::testing::Test
{
protected:
    TempTree tree;
    TempTree work;

    ProcessResult scan(const Args &args, ProcessOptions options = {})
    {
        // The options are a copy, so the caller's object stays as it was. A workFolder set by the
        // caller is replaced, while its other settings are kept.
        options.workFolder = work.root();
        return runProcess(TESSARY_SCAN_BINARY, args, options);
    }
    // The same with the test-only build whose seams raise the signals.
    ProcessResult scanSignalled(const Args &args, long long yield, long long again = 0)
    {
        ProcessOptions options;
        options.workFolder = work.root();
        std::string yields = std::to_string(yield);
        // Yields are counted from 1, which leaves 0 free to mean no second signal. A call with 5
        // and 9 sets the variable to "5,9", and one with 5 alone sets it to "5".
        if (again != 0)
            yields += "," + std::to_string(again);
        options.env = {{"TESSARY_SCAN_TEST_SIGINT_AT_YIELD", yields}};
        return runProcess(TESSARY_SCAN_HOOKED_BINARY, args, options);
    }
    std::string at(const std::string &relative) const { return tree.path(relative); }

    static ProcessOptions runIn(const std::string &cwd)
    {
        ProcessOptions options;
        options.cwd = cwd;
        return options;
    }
    static ProcessOptions stdoutTo(const std::string &path)
    {
        ProcessOptions options;
        options.stdoutPath = path;
        return options;
    }
};

// The search moves on by one character after each hit, so overlapping hits count: "aa" occurs
// twice in "aaa".
std::size_t countOf(const std::string &text, const std::string &part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(ScanCli, WritesCaptionHeaderAndRowsOfEveryListWithRows)
{
    tree.file("p/one.bin", "same content");
    // The byte 0xff is not valid UTF-8, and the row must still give back the exact path.
    tree.file("p/\xff-two.bin", "same content");
    tree.file("x/name.txt", "short");
    // The two names differ only in case and the files differ in size, so they can meet in the Same
    // Name list but not among the duplicates.
    tree.file("y/NAME.txt", "a longer text");
    tree.file("empty.txt", "");
    // It equals the two files in p, so a search that entered the hidden folder would show
    // Duplicates(3/1).
    tree.file(".hidden/not-seen.bin", "same content");

    for (const bool versions : {false, true}) {
        SCOPED_TRACE(versions ? "--versions" : "no versions");
        Args args = {tree.root()};
        if (versions)
            args.push_back("--versions");
        const ProcessResult run = scan(args);
        ASSERT_EQ(run.status, 0) << run.err;
        // Equal counts mean that every newline in the output is the second half of a \r\n.
        EXPECT_EQ(countOf(run.out, "\n"), countOf(run.out, "\r\n"));
        const std::vector<OutputSection> sections = parseScanOutput(run.out);
        ASSERT_EQ(sections.size(), 3u) << run.out;
        EXPECT_EQ(sections[0].caption, "Zero Size(1)");
        // Two files in one group. The Zero Size caption has no groups and gives only the number of
        // files.
        EXPECT_EQ(sections[1].caption, "Duplicates(2/1)");
        EXPECT_EQ(sections[2].caption, "Same Name(2/1)");
        const std::size_t columns = versions ? 6 : 5;
        for (const OutputSection &section : sections) {
            ASSERT_EQ(section.header.size(), columns) << section.caption;
            EXPECT_EQ(section.header[0], "Name");
            EXPECT_EQ(section.header[4], "Date Modified");
            for (const std::vector<std::string> &row : section.rows)
                EXPECT_EQ(row.size(), columns) << section.caption;
        }
        // Without the option the header has five cells, so index 5 would lie past its end.
        if (versions) {
            EXPECT_EQ(sections[1].header[5], "File version");
        }
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(groupsOf(&sections[1]), (PathGroups{{at("p/one.bin"), at("p/\xff-two.bin")}}));
        EXPECT_NE(run.err.find("No. of duplicate(same-content) files: 2, 1 group(s)\n"),
                  std::string::npos)
            << run.err;
    }
}

TEST_F(ScanCli, SummaryTellsTheSpaceOfExtraCopiesAndSaysSimilarWhenFuzzy)
{
    const std::string body(3000, 'c');
    for (const char *name : {"a/1", "a/2", "a/3"})
        tree.file(name, body);
    // Dropping the first byte and adding an x keeps the length at 3000.
    tree.file("a/near", body.substr(1) + "x"); // only its last slices differ
    const ProcessResult exact = scan({"--search=dup", at("a")});
    ASSERT_EQ(exact.status, 0) << exact.err;
    // One of the three copies is not extra, so the space is 2 * 3000 = 6000 bytes, and 6000 / 1024
    // gives 5.86 KB.
    EXPECT_NE(exact.err.find("No. of duplicate(same-content) files: 3, 1 group(s)\n"
                             "Space taken by extra copies: 5.86 KB\n"),
              std::string::npos)
        << exact.err;

    const ProcessResult fuzzy = scan({"--search=dup", "--fuzzy", at("a")});
    ASSERT_EQ(fuzzy.status, 0) << fuzzy.err;
    // The near copy joins the group, so three files are extra: 9000 / 1024 gives 8.79 KB.
    EXPECT_NE(fuzzy.err.find("No. of duplicate(similar-content) files: 4, 1 group(s)\n"
                             "Space taken by extra similar files: 8.79 KB\n"),
              std::string::npos)
        << fuzzy.err;
}

TEST_F(ScanCli, FindsEveryCopyUnderALowLimitOfOpenFiles)
{
    const std::string body(5000, 'q');
    std::set<std::string> copies;
    // All 150 files have one size and one content, so they are all candidates for the same group,
    // more than twice as many as a limit of 64 lets a process hold open.
    for (int i = 0; i < 150; ++i)
        copies.insert(tree.file("a/" + std::to_string(i), body));
    // "-n": soft and hard limit, so nothing can be raised; "-S -n": the soft
    // limit only, which the scanner raises.
    for (const char *ulimit : {"ulimit -n 64", "ulimit -S -n 64"}) {
        SCOPED_TRACE(ulimit);
        ProcessOptions options;
        options.workFolder = work.root();
        // The words after the script become $0 and $@, so the paths need no quoting inside it.
        // exec replaces the shell, which hands the lowered limit to the scanner and makes the
        // status that of the scanner.
        const ProcessResult run = runProcess("/bin/sh",
                                             {"-c", std::string(ulimit) + " && exec \"$0\" \"$@\"",
                                              TESSARY_SCAN_BINARY, "--search=dup", at("a")},
                                             options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(groupsOf(findSection(parseScanOutput(run.out), "Duplicates")),
                  PathGroups{copies});
        // A file that failed to open could drop out of its group, so the count of reading errors
        // is checked as well.
        EXPECT_NE(run.err.find("No. of files with reading error: 0\n"), std::string::npos)
            << run.err;
    }
}

TEST_F(ScanCli, ReportsNothingFoundAndStillSucceeds)
{
    tree.folder("empty");
    const ProcessResult run = scan({at("empty")});
    EXPECT_EQ(run.status, 0);
    // Without results not even a caption is written to standard output; the notice goes to
    // standard error.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("No Files found."), std::string::npos) << run.err;
}

TEST_F(ScanCli, BadUsageGivesOneLineTheHintAndStatusTwo)
{
    tree.file("a/file", "x");
    struct Case
    {
        Args args;
        std::string err;
    };
    // Option values are given both as a separate word and after an equals sign. The -1 after
    // --max-kb must be taken as its value, so the complaint is about the size and not about an
    // unknown option.
    const Case cases[] = {
        {{"--bogus", at("a")}, "tessary-scan: unknown option '--bogus'\n"},
        {{at("a"), "--min-kb", "x"}, "tessary-scan: --min-kb 'x': Invalid file size.\n"},
        {{at("a"), "--min-kb=5", "--max-kb=4"},
         "tessary-scan: Max File Size(4) must be greater than Min File Size(5).\n"},
        {{at("a"), "--search="},
         "tessary-scan: --search '': empty search type (use zero, dup, name, portions)\n"},
        {{at("a"), "--type", "a/b"},
         "tessary-scan: --type 'a/b': a file type text must not contain '/'\n"},
        {{at("a"), "--since", "soon"},
         "tessary-scan: --since 'soon': not a valid date (use yyyy-MM-dd or yyyy-MM-dd "
         "hh:mm:ss)\n"},
        {{at("a"), "missing"}, "tessary-scan: Path 'missing' does not exist and is not added.\n"},
        {{at("a"), "--max-kb", "-1"},
         "tessary-scan: --max-kb '-1': Invalid file size. A size cannot be negative.\n"},
        {{at("a"), at("a/file")},
         "tessary-scan: Path '" + at("a/file") + "' is not a folder and is not added.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // The relative path 'missing' is looked up from the fresh tree, where nothing of that name
        // was made.
        const ProcessResult run = scan(c.args, runIn(tree.root()));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The whole text is compared, so a second complaint or a stray note would fail the case
        // too.
        EXPECT_EQ(run.err, c.err + "Try 'tessary-scan --help'.\n");
    }
}

TEST_F(ScanCli, HelpVersionAndNoFolder)
{
    const ProcessResult help = scan({"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: tessary-scan [OPTIONS] FOLDER...\n", 0), 0u);
    EXPECT_EQ(help.err, "");

    const ProcessResult version = scan({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tessary-scan ", 0), 0u);
    EXPECT_EQ(countOf(version.out, "\n"), 1u);

    const ProcessResult none = scan({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    // A call without arguments prints the same help, but on standard error and with the status of
    // bad usage.
    EXPECT_EQ(none.err, help.out);

    // The folder is taken as the value of --area, which leaves no folder to search.
    const ProcessResult areaOnly = scan({"--area", tree.root()});
    EXPECT_EQ(areaOnly.status, 2);
    EXPECT_EQ(areaOnly.out, "");
    EXPECT_EQ(areaOnly.err, "tessary-scan: no FOLDER to search: --area and --exclude need at "
                            "least one FOLDER\nTry 'tessary-scan --help'.\n");
}

TEST_F(ScanCli, SinceReachesBackBeforeTheYearOneThousand)
{
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    // Both dates lie before 1970, so their time in seconds is negative. The files were made just
    // now and must pass either limit.
    for (const char *since : {"0999-12-31", "0001-01-01"}) {
        SCOPED_TRACE(since);
        const ProcessResult run = scan({"--search=dup", "--since", since, at("a")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(groupsOf(findSection(parseScanOutput(run.out), "Duplicates")),
                  (PathGroups{{at("a/1"), at("a/2")}}));
    }
}

TEST_F(ScanCli, SinceADayWhoseMidnightIsSkippedStartsWhenThatDayStarts)
{
    // Chile's rule: on 8 September 2024 the clocks went from 00:00 (UTC-4)
    // straight to 01:00 (UTC-3), at 04:00 UTC.
    const long long dayStart = 1725768000; // 2024-09-08 04:00:00 UTC
    // The first four characters of the path are the content: "a/on" for one pair and "a/be" for
    // the other. Each pair is therefore a group of its own if the date lets it through.
    for (const char *name : {"a/on1", "a/on2", "a/before1", "a/before2"})
        tree.file(name, std::string(name).substr(0, 4));
    // A file changed exactly at the first second of the day counts as since that day, and one
    // changed a second earlier does not. A limit taken an hour too late would lose the first pair,
    // and one an hour too early would add the second.
    tree.touch("a/on1", dayStart);
    tree.touch("a/on2", dayStart + 60);
    tree.touch("a/before1", dayStart - 1);
    tree.touch("a/before2", dayStart - 60);
    ProcessOptions chile;
    // A POSIX rule needs no time zone files. M9.1.6/24 means 24:00 on the first Saturday of
    // September, which in 2024 is the 7th, so the clocks change just as Sunday the 8th begins.
    chile.env = {{"TZ", "<-04>4<-03>,M9.1.6/24,M4.1.6/24"}};
    const ProcessResult run = scan({"--search=dup", "--since", "2024-09-08", at("a")}, chile);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(groupsOf(findSection(parseScanOutput(run.out), "Duplicates")),
              (PathGroups{{at("a/on1"), at("a/on2")}}));
}

TEST_F(ScanCli, OutputThatCannotBeWrittenGivesStatusThree)
{
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    // Every write to /dev/full fails as if the disk were full. The two equal files make sure there
    // are rows to write.
    const ProcessResult run = scan({tree.root()}, stdoutTo("/dev/full"));
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("tessary-scan: cannot write the results: "), std::string::npos)
        << run.err;

    // The help text goes to standard output as well, so losing it must not look like success.
    EXPECT_EQ(scan({"--help"}, stdoutTo("/dev/full")).status, 3);
}

TEST_F(ScanCli, CriteriaApplyToEveryFolder)
{
    const std::string big(3 * 1024, 'b');
    // Each file has an equal one in the other folder, so without criteria every name gives one
    // group, and a criterion keeps or drops whole pairs.
    for (const char *folder : {"one/", "two/"}) {
        tree.file(std::string(folder) + "big.jpg", big);
        tree.file(std::string(folder) + "small.jpg", "s");
        tree.file(std::string(folder) + "old.txt", "old content");
        tree.touch(std::string(folder) + "old.txt", 946684800); // 2000-01-01
        tree.file(std::string(folder) + "sub/deep.txt", "deep content");
    }
    const auto pair = [&](const std::string &name) {
        return std::set<std::string>{at("one/" + name), at("two/" + name)};
    };
    struct Case
    {
        Args options;
        PathGroups groups;
    };
    // The row without options is the baseline. big.jpg has 3072 bytes, so it passes a minimum of 1
    // KB and fails a maximum of 1 KB; the other files have at most 12 bytes and do the opposite.
    // *.JPG finds the .jpg files, so case does not matter.
    const Case cases[] = {
        {{}, {pair("big.jpg"), pair("small.jpg"), pair("old.txt"), pair("sub/deep.txt")}},
        {{"--type=*.JPG"}, {pair("big.jpg"), pair("small.jpg")}},
        {{"--min-kb", "1"}, {pair("big.jpg")}},
        {{"--max-kb=1"}, {pair("small.jpg"), pair("old.txt"), pair("sub/deep.txt")}},
        {{"--no-subfolders", "--type", "*.txt"}, {pair("old.txt")}},
        {{"--since", "2010-01-01"}, {pair("big.jpg"), pair("small.jpg"), pair("sub/deep.txt")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        Args args = c.options;
        args.insert(args.end(), {"--search=dup", at("one"), at("two")});
        const ProcessResult run = scan(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(groupsOf(findSection(parseScanOutput(run.out), "Duplicates")), c.groups);
    }
}

TEST_F(ScanCli, ExcludedFolderIsNotSearched)
{
    tree.file("a/x.bin", "payload");
    tree.file("a/skip/y.bin", "payload");
    tree.file("a/keep/z.bin", "payload");
    // The excluded folder lies inside the one searched. Only its file may go missing, while the
    // folder beside it is still entered.
    const ProcessResult run = scan({"--search=dup", at("a"), "--exclude", at("a/skip")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto sections = parseScanOutput(run.out);
    EXPECT_EQ(groupsOf(findSection(sections, "Duplicates")),
              (PathGroups{{at("a/x.bin"), at("a/keep/z.bin")}}));
}

TEST_F(ScanCli, AreaFilesAreReportedOnlyBesideTargetFiles)
{
    tree.file("target/t.bin", "shared by target and area");
    tree.file("area/t-copy.bin", "shared by target and area");
    tree.file("area/u1.bin", "only in the area");
    tree.file("area/u2.bin", "only in the area");
    // u1.bin and u2.bin equal each other but no file of the target, so they must not form a group.
    const ProcessResult run = scan({"--search=dup", at("target"), "--area", at("area")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto sections = parseScanOutput(run.out);
    EXPECT_EQ(groupsOf(findSection(sections, "Duplicates")),
              (PathGroups{{at("target/t.bin"), at("area/t-copy.bin")}}));

    // With both folders as targets the second group appears, which shows that the area files
    // really are duplicates and that --area was what held them back.
    const ProcessResult both = scan({"--search=dup", at("target"), at("area")});
    EXPECT_EQ(groupsOf(findSection(parseScanOutput(both.out), "Duplicates")).size(), 2u);
}

TEST_F(ScanCli, NotesProtectedFoldersAndTheWholeDriveWithoutStopping)
{
    // The type matches no file and subfolders are left out, so the runs on real system folders
    // stay short and find nothing.
    const ProcessResult inUsr = scan({"--no-subfolders", "--type=no-such-name", "/usr/share"});
    EXPECT_EQ(inUsr.status, 0);
    // The note names both the folder asked for and the protected folder above it, and the run
    // still ends with status 0.
    EXPECT_NE(
        inUsr.err.find("tessary-scan: note: '/usr/share/' lies in the protected system "
                       "folder '/usr/' and is not searched; use --no-protect to search it.\n"),
        std::string::npos)
        << inUsr.err;

    const ProcessResult root = scan({"--no-subfolders", "--type=no-such-name", "/"});
    EXPECT_EQ(root.status, 0);
    EXPECT_NE(root.err.find("tessary-scan: note: Searching the whole hard drive is only "
                            "recommended for advanced user."),
              std::string::npos)
        << root.err;
    EXPECT_NE(root.err.find("No Files found."), std::string::npos) << root.err;
}

TEST_F(ScanCli, InterruptAtTheFirstYieldGivesStatus130)
{
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    const ProcessResult run = scanSignalled({tree.root()}, 1);
    // 130 is the shell's convention for a program ended by an interrupt: 128 plus 2, the number of
    // SIGINT.
    EXPECT_EQ(run.status, 130);
    EXPECT_NE(run.err.find("tessary-scan: interrupted"), std::string::npos) << run.err;
    // Standard output may be empty this early, but if there is any text it must parse into at
    // least one section.
    EXPECT_FALSE(parseScanOutput(run.out).empty() && !run.out.empty()) << run.out;
}

// The installed program has no test switch: the variable that makes the
// test-only build raise a signal changes nothing in it.
TEST_F(ScanCli, TheProgramReadsNoTestVariable)
{
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    ProcessOptions options;
    // The same variable that scanSignalled sets; in the test-only build the value 1 would
    // interrupt at the first yield.
    options.env = {{"TESSARY_SCAN_TEST_SIGINT_AT_YIELD", "1"}};
    const ProcessResult run = scan({"--search=dup", tree.root()}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(groupsOf(findSection(parseScanOutput(run.out), "Duplicates")),
              (PathGroups{{at("a/1"), at("a/2")}}));
}

// The number of yield points a search of the tree passes, counted in process
// with the same engine the binary runs.
long long yieldsOfSearch(const std::string &folder, const engine::SearchOptions &options)
{
    std::vector<engine::PathEntry> entries
        = {engine::MakeIncludedEntry(folder + "/", engine::IncludedEntryCriteria{})};
    RecordingHost host;
    results::ResultLists lists;
    // The count is used to aim a signal in another process, so the options here must ask for the
    // same search as that process's command line.
    engine::RunSearch(entries, options, true, host, lists);
    return host.yields;
}

TEST_F(ScanCli, InterruptLateShowsThePartialResultsAndGivesStatus130)
{
    const int pairs = 10;
    for (int i = 0; i < pairs; ++i) {
        // Pair i has i + 1 bytes, so the ten pairs have ten sizes and can only form ten groups.
        const std::string content(static_cast<std::size_t>(i + 1), static_cast<char>('a' + i));
        tree.file("d/" + std::to_string(i) + "-a", content);
        tree.file("d/" + std::to_string(i) + "-b", content);
    }
    engine::SearchOptions options;
    // This leaves only the search for duplicates, to match --search=dup on the command line.
    options.zeroSize = options.sameName = false;
    const long long yields = yieldsOfSearch(at("d"), options);
    // The signal is aimed at yields - 3, which has to be a real yield; with 5 yields it would be
    // the second.
    ASSERT_GT(yields, 4);

    const ProcessResult full = scan({"--search=dup", at("d")});
    ASSERT_EQ(full.status, 0);
    // findSection returns a pointer, so the sections stay in a named variable for as long as it is
    // used.
    const std::vector<OutputSection> fullSections = parseScanOutput(full.out);
    const OutputSection *all = findSection(fullSections, "Duplicates");
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->rows.size(), 2u * pairs);

    // The last yields are those of the display of the duplicate rows: every
    // group was compared by then, and every one is written.
    const ProcessResult run = scanSignalled({"--search=dup", at("d")}, yields - 3);
    EXPECT_EQ(run.status, 130) << run.err;
    const std::vector<OutputSection> sections = parseScanOutput(run.out);
    const OutputSection *partial = findSection(sections, "Duplicates");
    ASSERT_NE(partial, nullptr) << run.out;
    // An interrupt during the display must not cost any group, so the interrupted run is held
    // against the full one.
    EXPECT_EQ(groupsOf(partial), groupsOf(all));
    EXPECT_NE(run.err.find("interrupted"), std::string::npos);
}

// Where a search of the folder on one thread yields: the first and last
// yield of the comparison and the first of the display of the duplicates.
struct SearchYields
{
    // In all three fields 0 means that the stage has not been seen.
    long long comparisonFirst = 0;
    long long comparisonLast = 0;
    long long displayFirst = 0;
};

SearchYields yieldsOfStages(const std::string &folder)
{
    std::vector<engine::PathEntry> entries
        = {engine::MakeIncludedEntry(folder + "/", engine::IncludedEntryCriteria{})};
    engine::SearchOptions options;
    options.zeroSize = options.sameName = false;
    // With one thread the yields come in an order that can be repeated, so numbers measured here
    // hold for a run with --threads=1.
    options.threads = 1;
    RecordingHost host;
    SearchYields seen;
    // Called during the search at its yields. It writes to seen by reference, which outlives the
    // call of RunSearch.
    host.onYield = [&seen](RecordingHost &h) {
        if (h.state.compare.active()) {
            // The first number is set once, while the last is overwritten at each yield of the
            // comparison and so ends at the final one.
            seen.comparisonFirst = seen.comparisonFirst == 0 ? h.yields : seen.comparisonFirst;
            seen.comparisonLast = h.yields;
        }
        // The display has no flag to ask here, so it is known by how the progress text begins.
        // Only the first such yield is kept.
        if (seen.displayFirst == 0
            && English(h.state.progressText).rfind("Showing search result", 0) == 0)
            seen.displayFirst = h.yields;
    };
    results::ResultLists lists;
    engine::RunSearch(entries, options, true, host, lists);
    return seen;
}

// pairs pairs of equal files below folder, each pair of its own size.
void MakePairs(TempTree &tree, const std::string &folder, int pairs)
{
    for (int i = 0; i < pairs; ++i) {
        // The letter repeats after 26 pairs, but the length does not: pairs 0 and 26 are both made
        // of 'a', with 1 and 27 bytes. No two pairs can therefore merge into one group.
        const std::string content(static_cast<std::size_t>(i + 1), static_cast<char>('a' + i % 26));
        tree.file(folder + "/a/" + std::to_string(i), content);
        tree.file(folder + "/b/" + std::to_string(i), content);
    }
}

// How many groups the output's Duplicates section holds; -1 when one of
// them is not a whole pair.
int wholePairs(const std::string &out)
{
    // Callers expect more than one group, so the -1 for a torn group fails their first check.
    const PathGroups groups = groupsOf(findSection(parseScanOutput(out), "Duplicates"));
    for (const std::set<std::string> &group : groups)
        if (group.size() != 2)
            return -1;
    return static_cast<int>(groups.size());
}

// Interrupted halfway through the comparison, the scanner writes every
// group compared so far, each whole; a second signal while they are listed
// ends the listing after the groups it began.
TEST_F(ScanCli, InterruptedComparisonWritesEveryGroupItFinishedWhole)
{
    const int pairs = 3000;
    MakePairs(tree, "d", pairs);
    const SearchYields yields = yieldsOfStages(at("d"));
    // The comparison must span more than one yield, or there would be no halfway point to aim at.
    ASSERT_LT(yields.comparisonFirst, yields.comparisonLast);
    // The first signal of the second run is aimed at the display, which must begin only after the
    // last yield of the comparison.
    ASSERT_GT(yields.displayFirst, yields.comparisonLast);
    const Args args = {"--search=dup", "--threads=1", at("d")};

    // With a first yield of 100 and a last of 500 the signal comes at 300, when some pairs are
    // compared and others are not.
    const long long halfway = (yields.comparisonFirst + yields.comparisonLast) / 2;
    const ProcessResult half = scanSignalled(args, halfway);
    EXPECT_EQ(half.status, 130) << half.err;
    const int halfGroups = wholePairs(half.out);
    // More than one group shows that finished work is written, and fewer than all shows that the
    // signal did stop the comparison.
    EXPECT_GT(halfGroups, 1) << half.out.substr(0, 200);
    EXPECT_LT(halfGroups, pairs);

    // By the first signal all pairs are compared, and that signal alone would still let every
    // group be listed. The second, 1000 yields later, is what cuts the list short, so fewer groups
    // than pairs must come out.
    const ProcessResult twice
        = scanSignalled(args, yields.displayFirst, yields.displayFirst + 1000);
    EXPECT_EQ(twice.status, 130) << twice.err;
    const int twiceGroups = wholePairs(twice.out);
    EXPECT_GT(twiceGroups, 1) << twice.out.substr(0, 200);
    EXPECT_LT(twiceGroups, pairs);
}

TEST_F(ScanCli, HiddenFilesOnlyWithHiddenOption)
{
    tree.file("a/seen.bin", "content");
    tree.file("a/.dot.bin", "content");
    tree.file("a/.dir/inner.bin", "content");
    const auto groups = [&](const Args &args) {
        return groupsOf(findSection(parseScanOutput(scan(args).out), "Duplicates"));
    };
    // Only seen.bin is visible, and one file alone has no duplicate.
    EXPECT_TRUE(groups({"--search=dup", at("a")}).empty());
    // The option has to cover both kinds: a file whose own name starts with a dot, and an ordinary
    // name inside a hidden folder.
    EXPECT_EQ(groups({"--search=dup", "--hidden", at("a")}),
              (PathGroups{{at("a/seen.bin"), at("a/.dot.bin"), at("a/.dir/inner.bin")}}));
}

} // namespace
} // namespace tessary::testing
