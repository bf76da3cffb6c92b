// SPDX-License-Identifier: MIT
#include "scan/scan_run.h"
#include "tests/engine/child_process.h"
#include "tests/support/temp_tree.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tessary::scan {
namespace {

using testing::TempTree;
using namespace std::chrono_literals;

ScanRequest requestFor(std::vector<std::string> targets)
{
    ScanRequest request;
    request.targets = std::move(targets);
    return request;
}

// True when at least one note contains part, so a test can check the facts in a note without
// fixing its whole wording.
bool hasNoteWith(const PathListBuild &build, const std::string &part)
{
    for (const std::string &note : build.notes)
        if (note.find(part) != std::string::npos)
            return true;
    return false;
}

// Entries come out as targets, areas, exclusions, each group in the order given. Relative folders
// are resolved against the second argument of BuildPathList, and spellings such as "a/../b", "./c"
// and "d//" are reduced to one plain form.
TEST(ScanPathList, BuildsTargetsThenAreasThenExclusionsAsAddDoes)
{
    TempTree tree;
    for (const char *name : {"a", "b", "c", "d"})
        tree.folder(name);
    ScanRequest request = requestFor({"a/../b", tree.root() + "/a"});
    request.areas = {"./c"};
    request.exclusions = {"d//"};
    request.criteria.fileTypeText = "*.jpg;*.gif";
    request.criteria.subFolders = false;
    request.criteria.minSize = "1";
    request.criteria.maxSize = "9";
    request.criteria.date = "2024-03-01";

    const PathListBuild build = BuildPathList(request, tree.root());

    ASSERT_EQ(build.error, "");
    ASSERT_EQ(build.entries.size(), 4u);
    const std::string root = tree.root() + "/";
    EXPECT_EQ(build.entries[0].text, root + "b/*.jpg;*.gif");
    EXPECT_EQ(build.entries[1].text, root + "a/*.jpg;*.gif");
    EXPECT_EQ(build.entries[2].text, root + "c/*.jpg;*.gif");
    // The file types are appended to targets and areas only; an exclusion stays a bare folder with
    // its closing slash.
    EXPECT_EQ(build.entries[3].text, root + "d/");
    // Targets and areas carry the same criteria and differ only in the last column, "Yes" for a
    // target and "No" for an area.
    const std::vector<std::string> target = {"No", "1", "9", "2024-03-01", "Yes"};
    const std::vector<std::string> area = {"No", "1", "9", "2024-03-01", "No"};
    EXPECT_EQ(build.entries[0].subItems, target);
    EXPECT_EQ(build.entries[1].subItems, target);
    EXPECT_EQ(build.entries[2].subItems, area);
    EXPECT_EQ(build.entries[3].subItems, std::vector<std::string>{"Yes"});
    EXPECT_TRUE(build.entries[3].isExclusion());
    EXPECT_FALSE(build.entries[2].isExclusion());
    EXPECT_TRUE(build.notes.empty());
}

// The message quotes the folder as the user typed it, not the resolved path, and a single bad
// entry among good ones is enough to set the error.
TEST(ScanPathList, RefusesAFolderThatCannotBeListed)
{
    TempTree tree;
    tree.folder("here");
    tree.file("file.txt", "x");
    struct Case
    {
        const char *what;
        ScanRequest request;
        std::string error;
    };
    // The target is valid here, so the error can only come from the area; the exclusion case below
    // works the same way.
    ScanRequest badArea = requestFor({"here"});
    badArea.areas = {"gone/x"};
    ScanRequest badExclusion = requestFor({"here"});
    badExclusion.exclusions = {"nowhere"};
    const Case cases[] = {
        {"missing target", requestFor({"here", "missing"}),
         "Path 'missing' does not exist and is not added."},
        {"a file, not a folder", requestFor({"file.txt"}),
         "Path 'file.txt' is not a folder and is not added."},
        {"empty text", requestFor({""}), "Path '' does not exist and is not added."},
        {"missing area", badArea, "Path 'gone/x' does not exist and is not added."},
        {"missing exclusion", badExclusion, "Path 'nowhere' does not exist and is not added."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildPathList(c.request, tree.root()).error, c.error);
    }
}

TEST(ScanPathList, RefusesAFolderThatCannotBeReadWithTheReason)
{
    TempTree tree;
    // The child gives up root before it looks, so other users must be able to pass through the
    // tree's root to reach the locked folder.
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    const std::string locked = tree.folder("locked");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    // Root ignores permission bits, so the check runs without root. It happens in a child because
    // the parent still needs its own rights afterwards to open the folder again.
    const std::string error = testing::InChild([&tree] {
        if (!testing::DropRootPrivileges())
            return std::string(testing::kCannotDropRoot);
        return BuildPathList(requestFor({"locked"}), tree.root()).error;
    });
    if (error == testing::kCannotDropRoot)
        GTEST_SKIP() << "this machine does not let the test give up root";
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(error, "Path 'locked' cannot be read: Permission denied");
}

TEST(ScanRun, NotesEachFolderThatCannotBeReadAndCountsThemInTheSummary)
{
    TempTree tree;
    TempTree work;
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    // The child creates the two captures after it has given up root, so the work folder must be
    // writable for everyone.
    ASSERT_EQ(::chmod(work.root().c_str(), 0777), 0);
    tree.file("open/a", "same");
    tree.file("open/b", "same");
    tree.file("locked/c", "same");
    tree.file("shut/d", "same");
    // The folders are closed only after their files exist, since mode 0 would keep an ordinary
    // user from creating them.
    for (const char *folder : {"locked", "shut"})
        ASSERT_EQ(::chmod(tree.path(folder).c_str(), 0), 0);
    const std::string errPath = work.path("err");
    // The child returns the exit status of RunScan as text, or a message saying why it could not
    // run, so the parent can tell the outcomes apart from one string.
    const std::string seen = testing::InChild([&] {
        if (!testing::DropRootPrivileges())
            return std::string(testing::kCannotDropRoot);
        std::FILE *out = std::fopen(work.path("out").c_str(), "w");
        std::FILE *err = std::fopen(errPath.c_str(), "w");
        if (out == nullptr || err == nullptr)
            return std::string("cannot write the captures");
        const int status = RunScan({"--search=dup", "--type=*.*;*", tree.root()}, out, err);
        // Closing flushes the captures, so the parent finds the whole text once the child is done.
        std::fclose(out);
        std::fclose(err);
        return std::to_string(status);
    });
    if (seen == testing::kCannotDropRoot)
        GTEST_SKIP() << "this machine does not let the test give up root";
    for (const char *folder : {"locked", "shut"})
        ::chmod(tree.path(folder).c_str(), 0755);
    ASSERT_EQ(seen, "1"); // the results are written, but the search was not complete
    std::string err;
    if (std::FILE *in = std::fopen(errPath.c_str(), "r")) {
        // c is an int so that EOF stays distinct from every byte value.
        for (int c; (c = std::fgetc(in)) != EOF;)
            err.push_back(static_cast<char>(c));
        std::fclose(in);
    }
    for (const char *folder : {"locked", "shut"}) {
        const std::string note = "tessary-scan: cannot read the folder '" + tree.path(folder)
                                 + "/' (skipped): Permission denied\n";
        const std::size_t at = err.find(note);
        EXPECT_NE(at, std::string::npos) << err;
        // Searching on from at + 1 finds a second copy of the note. If the note is missing, npos +
        // 1 wraps to 0 and this search finds nothing either, so only the check above fails.
        EXPECT_EQ(err.find(note, at + 1), std::string::npos) << "told twice: " << err;
    }
    EXPECT_NE(err.find("No. of folders skipped (they could not be read): 2\n"), std::string::npos)
        << err;
}

// A folder that can be listed but not entered is not a folder swapped for a
// link: it is named, counted, and the search is not complete.
TEST(ScanRun, NotesAFolderThatCanBeListedButNotEntered)
{
    TempTree tree;
    TempTree work;
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(work.root().c_str(), 0777), 0);
    tree.file("open/a", "same");
    tree.file("open/b", "same");
    tree.file("listed/c", "same");
    // Mode 0644 gives read without execute: the names in the folder can be listed, but nothing
    // inside can be reached.
    ASSERT_EQ(::chmod(tree.path("listed").c_str(), 0644), 0);
    const std::string errPath = work.path("err");
    const std::string seen = testing::InChild([&] {
        if (!testing::DropRootPrivileges())
            return std::string(testing::kCannotDropRoot);
        std::FILE *out = std::fopen(work.path("out").c_str(), "w");
        std::FILE *err = std::fopen(errPath.c_str(), "w");
        if (out == nullptr || err == nullptr)
            return std::string("cannot write the captures");
        const int status = RunScan({"--search=dup", tree.root()}, out, err);
        std::fclose(out);
        std::fclose(err);
        return std::to_string(status);
    });
    if (seen == testing::kCannotDropRoot)
        GTEST_SKIP() << "this machine does not let the test give up root";
    ::chmod(tree.path("listed").c_str(), 0755);
    EXPECT_EQ(seen, "1");
    // A capture that cannot be read becomes an empty text, which makes the checks below fail
    // instead of ending the test early.
    const std::string err = testing::contentOf(errPath).value_or("");
    EXPECT_NE(err.find("tessary-scan: cannot read the folder '" + tree.path("listed")
                       + "/' (skipped): Permission denied\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("No. of folders skipped (they could not be read): 1\n"), std::string::npos)
        << err;
}

// Entries are compared after their paths are resolved, so three spellings of one folder give one
// target. The area for that folder is dropped as well, because a target already covers it, but an
// exclusion of the same folder is kept as an entry of its own.
TEST(ScanPathList, LeavesOutAnEntryGivenTwice)
{
    TempTree tree;
    tree.folder("a");
    ScanRequest request = requestFor({"a", "a/", tree.root() + "/a"});
    request.areas = {"a"};
    request.exclusions = {"a", "./a"};
    const PathListBuild build = BuildPathList(request, tree.root());
    ASSERT_EQ(build.entries.size(), 2u);
    EXPECT_TRUE(build.entries[0].isSearchTarget());
    EXPECT_TRUE(build.entries[1].isExclusion());
}

// The folder is given in two spellings but noted once. The note names the folder, the protected
// folder around it and the option that turns the protection off.
TEST(ScanPathList, NotesAFolderInsideAProtectedSystemFolder)
{
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat st
    {
    };
    if (::stat("/usr/share", &st) != 0)
        GTEST_SKIP() << "no /usr/share on this machine";
    ScanRequest request = requestFor({"/usr/share", "/usr/share/"});
    PathListBuild build = BuildPathList(request, "/");
    ASSERT_EQ(build.error, "");
    ASSERT_EQ(build.notes.size(), 1u);
    EXPECT_TRUE(hasNoteWith(build, "'/usr/share/'"));
    EXPECT_TRUE(hasNoteWith(build, "'/usr/'"));
    EXPECT_TRUE(hasNoteWith(build, "--no-protect"));

    // The same request without the protection must give no note, which shows that the note depends
    // on this option alone.
    request.options.protectSystemDirs = false;
    build = BuildPathList(request, "/");
    EXPECT_TRUE(build.notes.empty());
}

// "/", "/." and "//" all mean the root, and the advice is given once even though they are spread
// over targets and areas.
TEST(ScanPathList, AdvisesOnceAgainstSearchingAWholeDrive)
{
    ScanRequest request = requestFor({"/", "/."});
    request.areas = {"//"};
    const PathListBuild build = BuildPathList(request, "/");
    ASSERT_EQ(build.error, "");
    ASSERT_EQ(build.notes.size(), 1u);
    // The whole text is compared, including the space at its end.
    EXPECT_EQ(build.notes[0],
              "note: Searching the whole hard drive is only recommended for advanced user. It is "
              "recommended to search personal data for duplicate files as you know what the "
              "files are. You can select 'My documents' in the path list or add path containing "
              "your personal data. ");
}

// Lying on a local disk is not enough: the folder must itself be the root or a mount point, so a
// plain subfolder gives false, and so does a missing folder.
TEST(ScanPathList, FixedDriveRootIsTheRootOrALocalDiskMount)
{
    TempTree tree;
    tree.folder("sub");
    EXPECT_TRUE(IsLocalFolder("/"));
    EXPECT_FALSE(IsLocalFolder(tree.root() + "/sub/"));
    EXPECT_FALSE(IsLocalFolder("/proc/")); // a mount point, but of no disk
    EXPECT_FALSE(IsLocalFolder(tree.root() + "/missing/"));
}

TEST(ScanProgress, RendersTheTickerText)
{
    engine::ProgressState state;
    const auto now = std::chrono::steady_clock::now();
    // 3725 s is 1 h, 2 min and 5 s, hence 01:02:05 below. The same now is passed to
    // ProgressLineText, so the result does not depend on how fast the test runs.
    state.startTime = now - 3725s;
    state.statusText = engine::Verbatim("Loading files ...");
    // Without a progress text the status text is shown as it is, with no elapsed time.
    EXPECT_EQ(ProgressLineText(state, now), "Loading files ...");

    state.progressText = {engine::Verbatim("Loading [value] of 10 files...")};
    state.position = 5;
    // [value] is replaced in place by the position and the elapsed time, so the rest of the
    // template follows after "elapsed.".
    EXPECT_EQ(ProgressLineText(state, now), "Loading 5 - 01:02:05 elapsed. of 10 files...");

    // A position of -1 leaves the number out but keeps the elapsed time, and each [value] in the
    // template is filled in.
    state.position = -1;
    state.progressText = {engine::Verbatim("[value]|[value]")};
    EXPECT_EQ(ProgressLineText(state, now), " - 01:02:05 elapsed.| - 01:02:05 elapsed.");
}

// Fractions of a second are cut off, not rounded, and the hours wrap after a day: 25 h shows as
// 01:00:00.
TEST(ScanProgress, ElapsedTimeIsATimeOfDay)
{
    EXPECT_EQ(FormatElapsed(0s), "00:00:00");
    EXPECT_EQ(FormatElapsed(59s + 999ms), "00:00:59");
    EXPECT_EQ(FormatElapsed(23h + 59min + 59s), "23:59:59");
    EXPECT_EQ(FormatElapsed(25h), "01:00:00");
}

// Reads a stream back from its start, so it must be open for reading too, as one from tmpfile is.
// The flush comes first so that buffered output is in the file, and the position is left at the
// end.
std::string textOf(std::FILE *stream)
{
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
        text.append(buffer, n);
    return text;
}

// Questions are answered without waiting for anyone: Ok for a request with its default answers,
// Yes for YesNo. CR LF in a message becomes a plain line feed, and the program name stands only
// before the first line of each message.
TEST(ScanHostTest, PrintsEngineMessagesAndAnswersThemPositively)
{
    std::FILE *err = std::tmpfile();
    ScanHost host(err, false);
    engine::Question request;
    request.text = {engine::Verbatim("Cannot read /x:\r\nPermission denied")};
    EXPECT_EQ(host.ask(request), engine::Answer::Ok);
    request.answers = engine::Answers::YesNo;
    request.text = {engine::Verbatim("Go on?")};
    EXPECT_EQ(host.ask(request), engine::Answer::Yes);
    EXPECT_EQ(textOf(err), "tessary-scan: Cannot read /x:\nPermission denied\n"
                           "tessary-scan: Go on?\n");
    std::fclose(err);
}

// The handlers must be installed before raise, since the default action of both signals would end
// the test program.
TEST(ScanHostTest, InterruptSignalsRequestTheCancel)
{
    InstallCancelHandlers();
    ScanHost host(stderr, false);
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        // The flag is global and outlives each host, so it is cleared before each signal;
        // otherwise SIGTERM would arrive as a repeat of SIGINT.
        interruptRequested = 0;
        EXPECT_FALSE(host.cancelRequested());
        std::raise(signalNumber);
        EXPECT_TRUE(host.cancelRequested());
    }
    interruptRequested = 0;
}

// The first signal cancels the search, the second ends the listing of what
// it found; neither ends the program.
TEST(ScanHostTest, ASecondSignalRepeatsTheCancel)
{
    InstallCancelHandlers();
    ScanHost host(stderr, false);
    std::raise(SIGINT);
    EXPECT_TRUE(host.cancelRequested());
    EXPECT_FALSE(host.cancelRepeated());
    std::raise(SIGTERM);
    EXPECT_TRUE(host.cancelRepeated());
    // The second signal does not overwrite the first, so the number kept is the one that started
    // the cancel.
    EXPECT_EQ(interruptRequested, SIGINT);
    // Both flags are cleared so that later tests in this process do not start out cancelled.
    interruptRequested = 0;
    interruptRepeated = 0;
}

// Builds a record from the real file, so that size and identity match what is on disk. If stat
// fails, the test is marked as failed but goes on with zeroed values.
engine::FileRecord recordOf(const std::string &path, std::int32_t groupNumber)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    engine::FileRecord record;
    record.path = path;
    record.size = st.st_size;
    record.groupNumber = groupNumber;
    record.searchTarget = true;
    // Device and inode together identify a file, since inode numbers repeat between file systems.
    record.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return record;
}

// Writes to a temporary file because WriteResultLists takes a stdio stream, then reads the text
// back for the comparison.
std::string writtenText(const results::ResultLists &lists, bool showVersions)
{
    std::FILE *out = std::tmpfile();
    WriteResultLists(lists, showVersions, out);
    const std::string text = textOf(out);
    std::fclose(out);
    return text;
}

// Zero Size comes first although its item is added last, so the order of sections is that of the
// lists, while rows keep the order in which they were added: b before a.
TEST(ScanOutput, WritesEachListWithRowsAsCaptionHeaderRowsAndEmptyLine)
{
    TempTree tree;
    const std::string b = tree.file("d/b.txt", "abc");
    const std::string a = tree.file("d/a.txt", "abc");
    const std::string z = tree.file("z", "");
    // Fixed times make the two dates differ by one second, so a row with the other file's date
    // would show. The file z is not touched, so its expected date is read from the disk.
    tree.touch("d/a.txt", 1700000000);
    tree.touch("d/b.txt", 1700000001);
    for (const bool showVersions : {false, true}) {
        SCOPED_TRACE(showVersions ? "with versions" : "without versions");
        results::ResultLists lists;
        lists.showVersions = showVersions;
        lists.addResultItem(results::ResultListId::Duplicates, recordOf(b, 0));
        lists.addResultItem(results::ResultListId::Duplicates, recordOf(a, 0));
        // Group number -1 stands for no group and leaves the "Duplicate #" field empty, whereas
        // group 0 is written as 0.
        lists.addResultItem(results::ResultListId::ZeroSize, recordOf(z, -1));
        lists.showResults();

        const std::string folder = tree.root() + "/d/";
        // These files have no version, so the extra column adds just a comma and an empty field to
        // each row.
        const std::string version = showVersions ? "," : "";
        // Name and folder are quoted while numbers and dates are not. The two lists spell the last
        // header differently, "File Version" and "File version", and the comparison is exact. In
        // "Duplicates(2/1)" there are two files in one group.
        const std::string expected
            = "[Zero Size(1)]\r\n"
              "Name,In Folder,Duplicate #,Size (Bytes),Date Modified"
              + std::string(showVersions ? ",File Version" : "") + "\r\n\"z\",\"" + tree.root()
              + "/\",,0," + results::FormatListDate(results::FileDate(z)) + version
              + "\r\n"
                "\r\n"
                "[Duplicates(2/1)]\r\n"
                "Name,In Folder,Duplicate #,Size (Bytes),Date Modified"
              + (showVersions ? ",File version" : "") + "\r\n\"b.txt\",\"" + folder + "\",0,3,"
              + results::FormatListDate(1700000001) + version + "\r\n\"a.txt\",\"" + folder
              + "\",0,3," + results::FormatListDate(1700000000) + version + "\r\n\r\n";
        EXPECT_EQ(writtenText(lists, showVersions), expected);
    }
}

// An empty list writes neither caption nor header, so a search without results leaves the output
// empty.
TEST(ScanOutput, WritesNothingWhenEveryListIsEmpty)
{
    results::ResultLists lists;
    lists.showResults();
    EXPECT_EQ(writtenText(lists, false), "");
}

} // namespace
} // namespace tessary::scan
