// SPDX-License-Identifier: MIT
#include "scan/scan_options.h"
#include "scan/scan_run.h"
#include "session/session_file.h"
#include "tests/scan/scan_process.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::testing {
namespace {

using Args = std::vector<std::string>;

// The CSV the scanner writes for these lists.
std::string CsvOf(const results::ResultLists &lists, bool showVersions)
{
    char *buffer = nullptr;
    std::size_t size = 0;
    std::FILE *out = ::open_memstream(&buffer, &size);
    scan::WriteResultLists(lists, showVersions, out);
    // A stream from open_memstream sets buffer and size when it is flushed or closed, so the close
    // comes before they are read. The buffer is malloc'ed and belongs to this function, which
    // frees it after copying.
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

class ScanSession : public ::testing::Test
{
protected:
    TempTree tree;
    // Session files go here, outside the searched tree, so a search does not find the file it
    // writes.
    TempTree work;

    ProcessResult scan(const Args &args)
    {
        return runProcess(TESSARY_SCAN_BINARY, args, inFolder(work.root()));
    }
    std::string at(const std::string &relative) const { return tree.path(relative); }

    // Loads the file as the window does: the rows, then showResults.
    session::LoadStatus load(const std::string &file)
    {
        // The members content and lists are filled again by each call, so a test that loads twice
        // empties them first. showResults() runs whatever the status is; callers check the
        // returned status themselves.
        const session::LoadStatus status = session::LoadSession(file, content, lists, host).status;
        lists.showResults();
        return status;
    }

    session::SessionContent content;
    results::ResultLists lists;
    RecordingHost host;
};

TEST_F(ScanSession, LoadedSessionHoldsTheSameListsPathsAndOptions)
{
    tree.file("p/one.bin", "same content");
    // The byte 0xff is not valid UTF-8, yet the name must come back from the session file
    // unchanged, or the CSV comparison below fails.
    tree.file("p/\xff-two.bin", "same content");
    tree.file("p/skip/three.bin", "same content");
    tree.file("p/.hidden.bin", "same content");
    tree.file("p/name.txt", "short");
    tree.file("q/NAME.txt", "a longer text");
    tree.file("q/empty.txt", "");
    tree.file("p/whole.bin", std::string(30000, 'w'));
    // This is the same as the first 20480 bytes of whole.bin, which gives the two portion rows
    // checked below.
    tree.file("q/head.bin", std::string(20480, 'w'));
    const std::string file = work.path("scan.Tessary");

    for (const bool versions : {false, true}) {
        SCOPED_TRACE(versions ? "--versions" : "no versions");
        // Folder p is searched with q as an area. The folder p/skip lies inside p, so the
        // exclusion has to keep its equal file out of the duplicates.
        Args args = {at("p"),      "--area",    at("q"),    "--exclude",
                     at("p/skip"), "--hidden",  "--search", "zero,dup,name,portions",
                     "--fuzzy",    "--session", file};
        if (versions)
            args.push_back("--versions");
        const ProcessResult run = scan(args);
        ASSERT_EQ(run.status, 0) << run.err;

        content = {};
        lists = {};
        ASSERT_EQ(load(file), session::LoadStatus::Loaded);
        // The program's own CSV must equal the CSV written from the loaded lists, so whatever the
        // CSV shows has to survive the session file.
        EXPECT_EQ(CsvOf(lists, versions), run.out);
        EXPECT_EQ(lists.lists[1].rows.size(), 3U); // one.bin, two.bin, .hidden.bin
        EXPECT_EQ(lists.lists[3].rows.size(), 2U);
        EXPECT_EQ(lists.list(results::ResultListId::Duplicates).tag, versions ? "Ver" : "");
        for (const results::ResultList &list : lists.lists)
            for (const results::ResultRow &row : list.rows)
                EXPECT_FALSE(row.marked);

        EXPECT_TRUE(content.includeResults);
        const engine::SearchOptions &options = content.options;
        EXPECT_TRUE(options.zeroSize && options.duplicates && options.sameName && options.portions);
        EXPECT_TRUE(options.fuzzy && options.hidden && options.protectSystemDirs);
        ASSERT_EQ(content.pathList.size(), 3U);
        EXPECT_EQ(content.pathList[0].text, at("p") + "/*.*");
        EXPECT_EQ(content.pathList[0].subItems,
                  (std::vector<std::string>{"Yes", "", "", "", "Yes"}));
        EXPECT_EQ(content.pathList[1].text, at("q") + "/*.*");
        EXPECT_EQ(content.pathList[1].subItem(5), "No");
        EXPECT_EQ(content.pathList[2].text, at("p/skip") + "/");
        EXPECT_TRUE(content.pathList[2].isExclusion());
    }
}

TEST_F(ScanSession, QuietWritesOnlyTheFile)
{
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    const std::string file = work.path("quiet.Tessary");
    const ProcessResult run = scan({at("a"), "--session", file, "--quiet"});
    EXPECT_EQ(run.status, 0) << run.err;
    // With --session the lists go to the file, and --quiet leaves standard output empty too.
    // Without --session, --quiet still prints the results, as the ScanScript tests check.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(load(file), session::LoadStatus::Loaded);
    EXPECT_EQ(lists.lists[1].rows.size(), 2U);
}

TEST_F(ScanSession, OptionsAreCheckedAsUsage)
{
    const scan::ParseOutcome parsed = scan::ParseScanArgs({"a", "--session=x.Tessary", "--quiet"});
    EXPECT_EQ(parsed.action, scan::ParseAction::Run);
    EXPECT_EQ(parsed.request.sessionFile, "x.Tessary");
    EXPECT_TRUE(parsed.request.quiet);
    EXPECT_EQ(scan::ParseScanArgs({"a", "--quiet"}).action, scan::ParseAction::Run);
    // An empty name is refused while the arguments are parsed, before a search could start.
    EXPECT_EQ(scan::ParseScanArgs({"a", "--session", ""}).error,
              "--session '': a file name is needed");
    EXPECT_NE(scan::UsageText().find("--session FILE"), std::string::npos);
}

TEST_F(ScanSession, FileThatCannotBeWrittenGivesStatusThree)
{
    tree.file("a/1", "same");
    // The folder "gone" does not exist, so the file cannot be created; the system error ENOENT is
    // the #2 in the message.
    const ProcessResult run = scan({at("a"), "--session", work.path("gone/s.Tessary")});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("Saving Search session failed. Error : #2 No such file or directory"),
              std::string::npos)
        << run.err;
}

TEST_F(ScanSession, FolderThatCannotBeStoredIsRefusedBeforeTheSearch)
{
    tree.file("a|-b/1", "same");
    const std::string file = work.path("s.Tessary");
    // A file name that cannot be stored is left out with a note, but a search folder is part of
    // the session's path list, so here the run is refused with no results and no file.
    const ProcessResult run = scan({at("a|-b"), "--session", file});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("tessary-scan: --session: The search session is not saved: the path "
                           "entry '"
                           + at("a|-b") + "/*.*' holds \"|-\""),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(exists(file));
}

TEST_F(ScanSession, NamesThatCannotBeStoredAreLeftOutAndTold)
{
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    tree.file("a/x|-y", "same");
    tree.file("a/new\nline", "same");
    const std::string file = work.path("s.Tessary");
    const ProcessResult run = scan({at("a"), "--session", file, "--quiet"});
    EXPECT_EQ(run.status, 0);
    // Leaving names out keeps the status at 0, but the note appears in spite of --quiet. Of the
    // four equal files two can be stored, hence the 2 rows after loading.
    EXPECT_EQ(run.err, "tessary-scan: 2 file(s) are left out of the search session: their names "
                       "or folders hold \"|-\", a carriage return or a line feed, which a search "
                       "session file cannot store.\n");
    ASSERT_EQ(load(file), session::LoadStatus::Loaded);
    EXPECT_EQ(lists.lists[1].rows.size(), 2U);
}

} // namespace
} // namespace tessary::testing
