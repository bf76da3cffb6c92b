// SPDX-License-Identifier: MIT
#include "engine/folders.h"
#include "engine/test_seam.h"
#include "fileops/fileops_seams_p.h"
#include "tests/batch/bulk_fixture.h"
#include "tests/support/text_contains.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tessary::batch {
namespace {

using results::ResultListId;
using testing::BulkTest;
using testing::contains;
using testing::contentOf;
using testing::CountingService;
using testing::exists;
using testing::RowOf;
using testing::TmpfsMount;

// Checks the bulk commands, delete, move, copy and link, from the questions before them to the
// rows, lists and disk they leave. The plain tests call one helper, often with a table of inputs.
// The Bulk tests fill the rows by hand, mark some, let a command run and compare the disk, the
// rows and the summary, which have to stay in step. The host records the messages shown and gives
// the answers a test prepared. A counting service replaces the real file operations where the size
// of requests or a failure matters.
TEST(MarkedFilesPreview, TenPathsThenAndMore)
{
    for (const int marked : {0, 1, 10, 11, 25}) {
        SCOPED_TRACE(marked);
        results::ResultList list(ResultListId::Duplicates);
        std::string expected;
        for (int i = 0; i < 30; ++i) {
            results::ResultRow row;
            row.folder = "/data/";
            row.name = "f" + std::to_string(i);
            // The marks fall on odd rows, and i / 2 numbers them from 0. For 11 marks these are
            // f1, f3 and so on up to f21; f21 has number 10, so it is left out of the text and
            // "and more ..." takes its place. Exactly 10 marks end without that line.
            row.marked = i % 2 == 1 && i / 2 < marked;
            if (row.marked && i / 2 < 10)
                expected += "/data/f" + std::to_string(i) + "\r\n";
            list.rows.push_back(row);
        }
        if (marked > 10)
            expected += "and more ...\r\n";
        EXPECT_EQ(MarkedFilesPreview(list), expected);
    }
}

// The folders below the searched folder a file was found under are rebuilt
// under the destination; a source below no searched folder keeps its whole path.
TEST(MapToDestination, PutsThePartBelowTheSearchedFolderBelowTheDestination)
{
    struct Case
    {
        const char *dest;
        const char *searched;
        const char *source;
        const char *target;
    };
    // A searched folder counts when it is given with its closing slash: "/home/ann/" would cut
    // "/home/ann/a.jpg" down to "a.jpg", while "/home/ann" leaves the whole path, as the last row
    // shows. The destination may end in a slash or not. The byte 0xff, which is not valid UTF-8,
    // has to come through unchanged.
    const Case cases[] = {
        {"/backup", "/", "/home/ann/a.jpg", "/backup/home/ann/a.jpg"},
        {"/backup/", "/", "/home/ann/a.jpg", "/backup/home/ann/a.jpg"},
        {"/", "/", "/e/a/b.txt", "/e/a/b.txt"},
        {"/media/usb stick", "/", "/\xff/x", "/media/usb stick/\xff/x"},
        {"/home/ann/Sorted/Phone dupes", "/home/ann/", "/home/ann/Pictures/Phone dump/a.jpg",
         "/home/ann/Sorted/Phone dupes/Pictures/Phone dump/a.jpg"},
        {"/backup/", "/home/ann/Pictures/", "/home/ann/Pictures/a.jpg", "/backup/a.jpg"},
        // Not below it (a name that only begins like it): the whole path.
        {"/backup", "/home/ann/", "/home/anna/a.jpg", "/backup/home/anna/a.jpg"},
        {"/backup", "/home/ann", "/home/ann/a.jpg", "/backup/home/ann/a.jpg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapToDestination(c.dest, c.searched, c.source), c.target)
            << c.dest << " " << c.searched << " " << c.source;
}

TEST(CheckDestination, TellsWhatTheTypedFolderIs)
{
    testing::TempTree t;
    const std::string folder = t.folder("dest");
    const std::string file = t.file("notes.txt", "x");
    struct Case
    {
        std::string typed;
        DestinationCheck::State state;
        std::string folder;
        std::string problem;
    };
    // An empty or relative path gives no folder, and "~" is not expanded, so it counts as
    // relative. Otherwise the folder comes back normalised and with a closing slash. A missing
    // folder has no problem text, as it can still be made. When a file is in the way, the text
    // names that file, even if the typed path goes on below it.
    const Case cases[] = {
        {"", DestinationCheck::Empty, "", "Please choose a destination folder."},
        {"Sorted/Phone dupes", DestinationCheck::Relative, "", "Please type a full folder path."},
        {"~/Sorted", DestinationCheck::Relative, "", "Please type a full folder path."},
        {folder, DestinationCheck::Folder, folder, ""},
        {t.path("dest/../dest"), DestinationCheck::Folder, folder, ""},
        {t.path("new/deeper"), DestinationCheck::Missing, t.path("new/deeper/"), ""},
        {file, DestinationCheck::NotAFolder, file + "/",
         "Cannot use " + file + " as the destination: " + file + " is a file, not a folder."},
        {file + "/sub", DestinationCheck::NotAFolder, file + "/sub/",
         "Cannot use " + file + "/sub as the destination: " + file + " is a file, not a folder."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const DestinationCheck check = CheckDestination(c.typed);
        EXPECT_EQ(check.state, c.state);
        EXPECT_EQ(check.folder, c.folder);
        EXPECT_EQ(DestinationProblemText(check), c.problem);
    }
}

TEST(MakeDestinationFolder, MakesTheMissingFoldersOrSaysWhyNot)
{
    testing::TempTree t;
    const std::string file = t.file("notes.txt", "x");
    EXPECT_EQ(MakeDestinationFolder(t.path("Sorted/Phone dupes/")), "");
    EXPECT_TRUE(engine::PathExists(t.path("Sorted/Phone dupes")));
    // An existing folder counts as success, so callers need not check for it first.
    EXPECT_EQ(MakeDestinationFolder(t.path("Sorted/")), "") << "already there";
    EXPECT_EQ(MakeDestinationFolder(file + "/sub/deeper/"), file + " is a file, not a folder");
    EXPECT_EQ(contentOf(file), "x");
    // The link points to a folder that does not exist. Making folders through it must fail and
    // must not create the link's target somewhere else.
    t.symlink(t.path("nowhere"), "dangling");
    EXPECT_NE(MakeDestinationFolder(t.path("dangling/sub/")), "");
    EXPECT_FALSE(exists(t.path("nowhere")));
}

TEST(MakeDestinationFolder, AFolderThatRefusesNewFoldersSaysWhy)
{
    testing::TempTree t;
    const std::string locked = t.folder("locked");
    // Root ignores mode bits, so a read-only tmpfs makes the refusal real for root, and a mode of
    // 0555 does for other users. The two give different errors, which is why the expected text
    // below depends on the mount.
    TmpfsMount mount(locked, "size=1m");
    if (mount.mounted())
        ASSERT_TRUE(mount.makeReadOnly());
    else if (::geteuid() == 0)
        GTEST_SKIP() << "a read-only folder needs a tmpfs mount (root that cannot mount)";
    else
        ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    EXPECT_EQ(MakeDestinationFolder(locked + "new/"),
              mount.mounted() ? "Read-only file system" : "Permission denied");
    EXPECT_FALSE(exists(locked + "new"));
}

// The empty subclass gives the tests here a suite name of their own; their helpers and state come
// from BulkTest.
class Bulk : public BulkTest
{
};

TEST_F(Bulk, EachModeActsOnTheMarkedFilesAndTheRowsFollowTheDisk)
{
    struct Case
    {
        const char *what;
        BulkChoice choice;
        const char *arrives; // below the destination, "" for a delete
        bool toTrash;
        bool rowsStay;
    };
    // The values of a choice stand in the order operation, to the trash, keep the folder
    // structure, yes to all, remove emptied folders, destination. The moves and copies have the
    // trash flag on and still expect nothing in the trash, so the flag matters to a delete alone.
    const Case cases[] = {
        {"delete to the trash", {kBulkDelete, true, false, true, false, ""}, "", true, false},
        {"delete permanently", {kBulkDelete, false, false, true, false, ""}, "", false, false},
        {"move", {kBulkMove, true, false, true, false, ""}, "b.txt", false, false},
        {"move with structure",
         {kBulkMove, true, true, true, false, ""},
         "src/b.txt",
         false,
         false},
        {"copy", {kBulkCopy, true, false, true, false, ""}, "b.txt", false, true},
        {"copy with structure", {kBulkCopy, true, true, true, false, ""}, "src/b.txt", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempTree t;
        // The home trash lies under XDG_DATA_HOME. Pointing it into the temporary tree keeps the
        // test out of the user's own trash and lets it look for the deleted file there.
        testing::ScopedEnv data("XDG_DATA_HOME", t.path("data"));
        const std::string kept = t.file("src/a.txt", "same");
        const std::string marked = t.file("src/b.txt", "same");
        const std::string dest = t.folder("dest");
        lists.clearAll();
        // With the tree's root as the searched folder, src/b.txt is the part below it, which is
        // what the structure modes rebuild under dest.
        lists.searchedFolders = {t.root() + "/"};
        visible().rows = {RowOf(kept, 1, false), RowOf(marked, 1, true)};
        BulkChoice choice = c.choice;
        choice.destinationFolder = dest;
        const std::string relative = c.arrives;
        runCommand(choice);
        EXPECT_EQ(contentOf(kept), "same");
        EXPECT_EQ(exists(marked), c.rowsStay);
        if (!relative.empty()) {
            EXPECT_EQ(contentOf(dest + relative), "same");
        }
        EXPECT_EQ(exists(t.path("data/Trash/files/b.txt")), c.toTrash);
        // Left with one file, the group is resolved and leaves the list.
        ASSERT_EQ(visible().rows.size(), c.rowsStay ? 2U : 0U);
        if (c.rowsStay) {
            EXPECT_TRUE(visible().rows.back().marked) << "copied rows stay marked";
        }
        EXPECT_EQ(contains(summary(), "Groups resolved"), !c.rowsStay) << summary();
        EXPECT_TRUE(contains(summary(), ": 1 of 1 file.")) << summary();
    }
    EXPECT_GT(previewCleared, 0);
}

// A hard link: the marked file's rows stay in every list, unmarked, as the
// kept copy's inode; the group stays, and the summary says what was freed.
TEST_F(Bulk, LinkedFilesKeepTheirRowsUnmarkedWithTheCopysIdentity)
{
    testing::TempTree t;
    const std::string kept = t.file("src/a.txt", "same bytes");
    const std::string marked = t.file("src/b.txt", "same bytes");
    visible().rows = {RowOf(kept, 1, false), RowOf(marked, 1, true)};
    // The same file is listed a second time under another group number, to show that rows are
    // updated by file and not by list or group.
    listOf(ResultListId::SameName).rows = {RowOf(marked, 2, true)};
    BulkChoice choice;
    choice.operation = kBulkLink;
    choice.yesToAll = true;
    choice.link = fileops::LinkKind::Hard;
    const BulkReport report = runCommand(choice);
    ASSERT_EQ(report.files.size(), 1U);
    EXPECT_EQ(report.files[0].result.outcome, fileops::FileOutcome::Done) << summary();
    const struct stat a = testing::StatOf(kept);
    const struct stat b = testing::StatOf(marked);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(contentOf(marked), "same bytes");
    ASSERT_EQ(visible().rows.size(), 2U) << "a linked group stays";
    for (const results::ResultRow *row :
         {&visible().rows[1], &listOf(ResultListId::SameName).rows[0]}) {
        EXPECT_FALSE(row->marked);
        // The marked name now leads to the kept copy's inode. A row with the old inode would look
        // like a changed file to the next command.
        EXPECT_EQ(row->id.inode, static_cast<std::uint64_t>(a.st_ino));
    }
    EXPECT_TRUE(report.listsChanged[static_cast<std::size_t>(ResultListId::SameName)]);
    // The text "same bytes" is 10 bytes long, the space that one replaced file gives back.
    EXPECT_TRUE(contains(summary(), "Linked: 1 of 1 file, up to 10 Bytes freed.")) << summary();
    EXPECT_FALSE(CanLinkMarkedFiles(listOf(ResultListId::SameName), false));
    EXPECT_FALSE(CanLinkMarkedFiles(visible(), true)) << "fuzzy";
    // No row is marked any more, yet the answer is true, so a caller that needs a marked file has
    // to check for one itself. With the same list, the fuzzy flag alone turns the answer to false.
    EXPECT_TRUE(CanLinkMarkedFiles(visible(), false));
}

// After Tessary's own hard links the kept copy's rows carry the stamp the
// links left, so that the copy can go later while another copy stays; a
// change by someone else since then still counts as one.
TEST_F(Bulk, TheKeptCopyOfAHardLinkCanGoLaterUnlessSomeoneElseChangedIt)
{
    for (const bool changedSince : {false, true}) {
        SCOPED_TRACE(changedSince ? "its mode changed since the link" : "untouched since");
        testing::TempTree t;
        testing::ScopedEnv data("XDG_DATA_HOME", t.path("data"));
        const std::string kept = t.file("src/a.txt", "same bytes");
        const std::string other = t.file("src/c.txt", "same bytes");
        lists.clearAll();
        visible().rows
            = {RowOf(kept, 1, false), RowOf(t.file("src/b.txt", "same bytes"), 1, true),
               RowOf(t.file("src/d.txt", "same bytes"), 1, true), RowOf(other, 1, false)};
        listOf(ResultListId::SameName).rows = {RowOf(kept, 0, false)};
        // The rows get the stamps the files have before the links are made, as a search would
        // leave them.
        for (results::ResultList *list : {&visible(), &listOf(ResultListId::SameName)})
            for (results::ResultRow &row : list->rows)
                row.stamp = engine::PackedStampOf(testing::StatOf(row.path()));
        BulkChoice link;
        link.operation = kBulkLink;
        link.yesToAll = true;
        link.link = fileops::LinkKind::Hard;
        runCommand(link);
        // The three names are a.txt, b.txt and d.txt. c.txt was not marked, so it stays a separate
        // file and is the copy that lets a.txt go later.
        ASSERT_EQ(testing::StatOf(kept).st_nlink, 3U) << summary();
        // Making a hard link changes the inode's link count and change time, so the stamps taken
        // above no longer fit. The first three rows now share one inode and must all have the new
        // stamp, in the other list too.
        const engine::PackedStamp now = engine::PackedStampOf(testing::StatOf(kept));
        for (std::size_t r = 0; r < 3; ++r)
            EXPECT_EQ(visible().rows[r].stamp, now) << visible().rows[r].path();
        EXPECT_EQ(listOf(ResultListId::SameName).rows[0].stamp, now);

        if (changedSince) {
            // A new mode leaves bytes, size and date alone, but it moves the change time, and that
            // must be enough to keep the file.
            ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
        }
        for (results::ResultRow &row : visible().rows)
            row.marked = row.path() == kept;
        runCommand({kBulkDelete, true, false, true, false, ""});
        EXPECT_EQ(exists(kept), changedSince);
        EXPECT_EQ(contains(summary(), kept + ": changed since the search"), changedSince)
            << summary();
    }
}

// Another program takes the name of a marked file while the file is out of
// it, and changes the copy the file counts on: the file comes back under a
// free name, its row follows it there, and the summary says where it is.
TEST_F(Bulk, AFilePutBackUnderAFreeNameIsReportedAtItsNewPlace)
{
    struct Case
    {
        const char *what;
        int operation;
        bool recycle;
    };
    const Case cases[] = {
        {"delete permanently", kBulkDelete, false},
        {"delete to the trash", kBulkDelete, true},
        {"move", kBulkMove, false},
        {"hard link", kBulkLink, false},
    };
    // A hard link then takes the file out of its name first, as a delete does.
    const engine::SeamScope<bool()> asideFirst(fileops::renameAsideOnly, [] { return true; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempTree t;
        testing::ScopedEnv data("XDG_DATA_HOME", t.path("data"));
        const std::string kept = t.file("kept/a.txt", "same");
        const std::string marked = t.file("src/b.txt", "same");
        lists.clearAll();
        visible().rows = {RowOf(kept, 1, false), RowOf(marked, 1, true)};
        // Acts when the copy's folder is opened to check the copy again,
        // once the marked file has left its name.
        const testing::ActOnFolderOpen other(t.path("kept"), [&] {
            // The folder may be opened while the marked file still has its name. Acting then would
            // test an ordinary change before the command, so the callback waits until the name is
            // free.
            if (exists(marked))
                return false;
            t.file("src/b.txt", "newcomer");
            // One more byte makes the kept copy differ from the marked file, so the command has to
            // give up and put the file back.
            std::ofstream(kept, std::ios::binary | std::ios::app) << "!";
            return true;
        });
        if (!other.watching())
            GTEST_SKIP() << "watching the opens of a folder (fanotify) needs root";
        BulkChoice choice{c.operation, c.recycle, false, true, false, t.folder("dest")};
        choice.link = fileops::LinkKind::Hard;
        runCommand(choice);

        // The newcomer holds b.txt and must not be overwritten, so the file returns as "b (2).txt"
        // in the same folder.
        const std::string now = t.path("src/b (2).txt");
        EXPECT_EQ(contentOf(now), "same");
        EXPECT_EQ(contentOf(marked), "newcomer");
        ASSERT_EQ(visible().rows.size(), 2U);
        EXPECT_EQ(visible().rows[1].path(), now) << "its row follows it";
        EXPECT_EQ(visible().rows[1].id, testing::IdentityOf(now));
        EXPECT_TRUE(contains(summary(), marked + ": its copy changed; it is now " + now
                                            + ", as another file took its name meanwhile\r\n"))
            << summary();
    }
}

TEST(BulkSummary, NamesEachListWithTheGroupsItResolved)
{
    struct Case
    {
        // One count for each list, at the position of the list's number: here 298 at position 1 is
        // Duplicates and 243 at position 2 is Same Name. Lists with 0 are left out, and if all are
        // 0 the line is missing.
        std::array<std::size_t, results::kListCount> resolved;
        const char *line; // "" for none
    };
    const Case cases[] = {
        {{0, 298, 243, 0, 0},
         "Groups resolved (left with one file, so taken off the lists): 298 in Duplicates, 243 "
         "in Same Name.\r\n"},
        {{0, 0, 0, 1, 0},
         "Groups resolved (left with one file, so taken off the lists): 1 in Portions.\r\n"},
        {{0, 0, 0, 0, 0}, ""},
    };
    for (const Case &c : cases) {
        BulkReport report;
        // One finished file keeps the first line of the summary the same in all cases, so that the
        // comparison turns on the line about groups.
        report.files.resize(1);
        report.files[0].result.outcome = fileops::FileOutcome::Done;
        report.groupsResolved = c.resolved;
        const std::string text = BulkSummary({kBulkDelete, true, false, true, false, ""}, report);
        EXPECT_EQ(text, "Moved to the trash: 1 of 1 file.\r\n" + std::string(c.line));
    }
}

TEST_F(Bulk, TwoThousandFilesAreOneRequestAndOneMoreMakesTwo)
{
    for (const std::size_t count : {std::size_t{2000}, std::size_t{2001}}) {
        SCOPED_TRACE(count);
        // This service does no real file work, so the rows can name files in a folder that does
        // not exist.
        CountingService counting;
        visible().rows.clear();
        for (std::size_t i = 0; i < count; ++i) {
            results::ResultRow row;
            row.folder = "/nowhere/";
            row.name = std::to_string(i);
            row.marked = true;
            visible().rows.push_back(row);
        }
        BulkContext bulk = context(counting);
        BulkReport report;
        EXPECT_EQ(
            RunBulkFileOperation(bulk, fileops::FileOpKind::Delete, true, false, true, "", report),
            0);
        // One request takes up to 2000 files, so 2001 are split into 2000 and 1. The report still
        // gets an entry for each file across both requests.
        const std::vector<std::size_t> expected
            = count == 2000 ? std::vector<std::size_t>{2000} : std::vector<std::size_t>{2000, 1};
        EXPECT_EQ(counting.requestSizes, expected);
        EXPECT_EQ(report.files.size(), count);
    }
}

TEST_F(Bulk, WithoutYesToAllOneConfirmationCoversEveryRequest)
{
    for (int i = 0; i < 2001; ++i)
        visible().rows.push_back(RowOf(tree.file("many/" + std::to_string(i), "x"), 1, true));
    // One answer is prepared although 2001 files need two requests. A question for each request
    // would show up as a third message.
    host.answers = {engine::Answer::Yes};
    const BulkReport report = runCommand({kBulkDelete, true, false, false, false, ""});
    ASSERT_EQ(host.messages.size(), 2U) << "the question and the summary";
    EXPECT_EQ(English(host.messages[0].text),
              "Are you sure you want to move these 2001 files to the trash?");
    EXPECT_TRUE(contains(summary(), "Moved to the trash: 2001 of 2001 files.")) << summary();
    EXPECT_TRUE(visible().rows.empty());
    EXPECT_EQ(report.result, 0);
}

TEST_F(Bulk, NoToTheConfirmationChangesNothing)
{
    const std::string file = tree.file("a.txt", "a");
    visible().rows = {RowOf(file, 1, true)};
    host.answers = {engine::Answer::No};
    // The removal of emptied folders is switched on as well, but after No there is neither a
    // question about folders nor a summary, which leaves one message.
    const BulkReport report = runCommand({kBulkDelete, false, false, false, true, ""});
    EXPECT_TRUE(report.refused);
    EXPECT_EQ(host.messages.size(), 1U) << "no summary after No";
    EXPECT_TRUE(exists(file));
    EXPECT_EQ(visible().rows.size(), 1U);
}

TEST_F(Bulk, AFileChangedAfterTheSearchIsSkippedAndReported)
{
    const std::string changed = tree.file("a.txt", "searched");
    const std::string fine = tree.file("b.txt", "searched");
    const std::string third = tree.file("c.txt", "searched");
    visible().rows = {RowOf(changed, 1, true), RowOf(fine, 1, true), RowOf(third, 1, false)};
    // The rows were made before this write, so the first one still describes the old file.
    tree.file("a.txt", "written after the search");
    runCommand({kBulkDelete, true, false, true, false, ""});
    EXPECT_EQ(contentOf(changed), "written after the search");
    EXPECT_FALSE(exists(fine));
    EXPECT_TRUE(contains(summary(), "Moved to the trash: 1 of 2 files.\r\nSkipped: 1 file.\r\n"
                                        + changed + ": changed since the search\r\n"))
        << summary();
    // Only b.txt went. a.txt and c.txt are two files of the same group, so the group is not
    // resolved and both rows stay.
    ASSERT_EQ(visible().rows.size(), 2U);
    EXPECT_TRUE(visible().rows[0].marked) << "its row stays, still marked";
    // One skipped file is enough to show the summary as a warning, although the other file went
    // through.
    EXPECT_EQ(host.messages.back().kind, engine::QuestionKind::Warning);
}

TEST_F(Bulk, AKeptCopyDeletedByHandKeepsItsMarkedTwin)
{
    const std::string keptA = tree.file("a/1.txt", "one");
    const std::string twinA = tree.file("b/1.txt", "one");
    const std::string keptB = tree.file("a/2.txt", "two");
    const std::string twinB = tree.file("b/2.txt", "two");
    visible().rows = {RowOf(keptA, 1, false), RowOf(twinA, 1, true), RowOf(keptB, 2, false),
                      RowOf(twinB, 2, true)};
    ASSERT_EQ(::unlink(keptA.c_str()), 0);
    // In the first round 2.txt is moved, as its kept copy is still there, while the twin of the
    // deleted file is refused. It stays marked, so the delete in the second round meets it again
    // and has to refuse it too. Yes to all does not override this.
    for (const int oper : {kBulkMove, kBulkDelete}) {
        SCOPED_TRACE(oper);
        runCommand({oper, false, false, true, false, tree.folder("dest")});
        EXPECT_EQ(contentOf(twinA), "one");
        EXPECT_TRUE(contains(summary(), twinA + ": its last copy")) << summary();
    }
    EXPECT_FALSE(exists(twinB));
    EXPECT_EQ(contentOf(tree.path("dest/2.txt")), "two");
}

TEST_F(Bulk, AHardLinkOfTheMarkedFileIsNoKeptCopy)
{
    const std::string marked = tree.file("a/1.txt", "one");
    const std::string link = tree.path("b/1.txt");
    tree.folder("b");
    // Deleting the marked name is refused even though its bytes would live on under the other
    // name: a copy has to be a file of its own.
    ASSERT_EQ(::link(marked.c_str(), link.c_str()), 0);
    // Rows loaded from a session carry no identity, so both names can be listed.
    results::ResultRow keptRow = RowOf(link, 1, false);
    results::ResultRow markedRow = RowOf(marked, 1, true);
    keptRow.id = {};
    markedRow.id = {};
    visible().rows = {keptRow, markedRow};
    // With both identities emptied, the rows look like two separate files. The command has to find
    // out from the disk that the names share one inode.
    runCommand({kBulkDelete, false, false, true, false, ""});
    EXPECT_TRUE(exists(marked));
    EXPECT_TRUE(contains(summary(), marked + ": its last copy")) << summary();
}

TEST_F(Bulk, AFullyMarkedGroupIsAskedAboutAndThenGoesWhole)
{
    const std::string a = tree.file("a.txt", "same");
    const std::string b = tree.file("b.txt", "same");
    visible().rows = {RowOf(a, 7, true), RowOf(b, 7, true)};
    // The question names the group by its number and one of its files. Its words follow the
    // command: a move leaves no copy in its place, and the fuzzy flag adds that the files are
    // similar, not identical. A copy has no question, since nothing leaves.
    const std::string question = LastCopiesQuestion(visible(), kBulkDelete, false);
    EXPECT_EQ(question, "The marks leave no copy of 1 group: all their files are marked.\r\n\r\n"
                        "Duplicate # 7: "
                            + a + "\r\n\r\nDelete the marked files anyway?");
    EXPECT_TRUE(contains(LastCopiesQuestion(visible(), kBulkMove, false),
                         "no copy of 1 group in its place"));
    EXPECT_TRUE(
        contains(LastCopiesQuestion(visible(), kBulkDelete, true), "similar, not identical"));
    EXPECT_EQ(LastCopiesQuestion(visible(), kBulkCopy, false), "");
    // A group without an unmarked row goes whole and is not refused. This differs from a group
    // whose unmarked file has vanished, so LastCopiesQuestion has to be asked before the command.
    runCommand({kBulkDelete, true, false, true, false, ""});
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(b));
}

TEST_F(Bulk, RowsOfAFileThatWentAwayLeaveEveryListAndMovedOnesFollowIt)
{
    const std::string deleted = tree.file("x/photo.jpg", "p");
    const std::string moved = tree.file("x/song.mp3", "s");
    const std::string other = tree.file("y/photo.jpg", "p");
    const std::string otherSong = tree.file("y/song.mp3", "s");
    for (const auto id : {ResultListId::Duplicates, ResultListId::SameName, ResultListId::Portions})
        listOf(id).rows
            = {RowOf(deleted, 1, id == ResultListId::Duplicates), RowOf(moved, 2, false),
               RowOf(other, 1, false), RowOf(otherSong, 2, false)};
    // A row loaded from a session is found by its path.
    listOf(ResultListId::SameName).rows[0].id = {};
    runCommand({kBulkDelete, true, false, true, false, ""});
    for (const auto id :
         {ResultListId::Duplicates, ResultListId::SameName, ResultListId::Portions}) {
        SCOPED_TRACE(static_cast<int>(id));
        // Without photo.jpg, group 1 is down to one file and goes from each list. The two rows
        // left are the songs of group 2.
        ASSERT_EQ(listOf(id).rows.size(), 2U);
        EXPECT_EQ(listOf(id).rows[0].path(), moved);
    }
    listOf(ResultListId::Duplicates).rows[0].marked = true;
    const std::string dest = tree.folder("dest");
    runCommand({kBulkMove, true, false, true, false, dest});
    // For the list the command ran on, a moved file has left its group, so the one song still in
    // place is no group any more. The other lists keep both songs, with the moved one at its new
    // path.
    EXPECT_EQ(listOf(ResultListId::Duplicates).rows.size(), 0U) << "its group is resolved";
    for (const auto id : {ResultListId::SameName, ResultListId::Portions}) {
        ASSERT_EQ(listOf(id).rows.size(), 2U);
        EXPECT_EQ(listOf(id).rows[0].path(), dest + "song.mp3");
        EXPECT_EQ(listOf(id).rows[0].id, testing::IdentityOf(dest + "song.mp3"));
    }
    EXPECT_EQ(changedLists.size(), 10U);
}

TEST_F(Bulk, RemoveEmptyDirsTakesOnlyTrulyEmptyFoldersOnce)
{
    const std::string empty1 = tree.file("empty/1.txt", "1");
    const std::string empty2 = tree.file("empty/2.txt", "2");
    const std::string hidden = tree.file("hidden/x.txt", "x");
    tree.file("hidden/.keep", "");
    const std::string sub = tree.file("sub/x.txt", "x");
    tree.folder("sub/inner");
    const std::string atHome = tree.file("home/x.txt", "x");
    // Each folder tests one rule: empty loses two files, hidden keeps a dot file, sub keeps an
    // inner folder that is itself empty, and home is the home folder.
    visible().rows = {RowOf(empty1, 1, true), RowOf(empty2, 2, true), RowOf(hidden, 3, true),
                      RowOf(sub, 4, true), RowOf(atHome, 5, true)};
    const BulkReport report = runCommand({kBulkDelete, false, false, true, true, ""});
    // Both rows of the folder empty lead to it, but it is removed and counted once.
    EXPECT_EQ(report.foldersRemoved, 1);
    EXPECT_FALSE(exists(tree.path("empty")));
    // The files were deleted for good, yet the folder goes to the trash, whatever was chosen for
    // the files.
    EXPECT_TRUE(exists(trash() + "/files/empty"));
    EXPECT_TRUE(exists(tree.path("hidden/.keep")));
    EXPECT_TRUE(exists(tree.path("sub/inner")));
    EXPECT_TRUE(exists(tree.path("home"))) << "the home folder stays, even empty";
    EXPECT_TRUE(contains(summary(), "Empty folders moved to the trash: 1.")) << summary();
}

TEST(EmptiedFoldersQuestion, NamesTheFoldersAndSaysWhereTheyGo)
{
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back("/home/ann/f" + std::to_string(i));
    EXPECT_EQ(EmptiedFoldersQuestion({"/home/ann/old"}, false),
              "Move this emptied folder to the trash?\r\n\r\n/home/ann/old\r\n");
    // The flag tells that the files were deleted permanently, which adds the opening sentences,
    // since the folders are treated differently. Up to ten folders are named, so of twelve the
    // last line sums up 2.
    const std::string many = EmptiedFoldersQuestion(twelve, true);
    EXPECT_EQ(many.rfind("The marked files were deleted permanently. The folders they left empty "
                         "go to the trash, not deleted permanently.\r\n\r\nMove these 12 "
                         "emptied folders to the trash?\r\n\r\n/home/ann/f1\r\n",
                         0),
              0U)
        << many;
    EXPECT_TRUE(contains(many, "/home/ann/f10\r\nand 2 more folders\r\n")) << many;
    EXPECT_FALSE(contains(many, "/home/ann/f11"));
}

TEST_F(Bulk, TheEmptiedFoldersAreNamedBeforeTheyGo)
{
    const std::string file = tree.file("gone/a.txt", "a");
    visible().rows = {RowOf(file, 1, true)};
    host.answers = {engine::Answer::Yes, engine::Answer::No}; // the files, then the folders
    // Yes to all is off, so the files and the folders are asked about separately, and the Yes to
    // the first question does not cover the second.
    runCommand({kBulkDelete, false, false, false, true, ""});
    ASSERT_GE(host.messages.size(), 2U);
    EXPECT_EQ(host.messages[0].defaultAnswer, engine::Answer::No) << "a permanent delete";
    EXPECT_TRUE(contains(English(host.messages[1].text), tree.path("gone")))
        << English(host.messages[1].text);
    EXPECT_TRUE(exists(tree.path("gone"))) << "No keeps the folder";
}

TEST_F(Bulk, RemoveEmptyDirsNeverTakesAMountPoint)
{
    const std::string point = tree.folder("usb");
    TmpfsMount usb(point, "size=1m");
    if (!usb.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    // The file is made after the mount, so it lies on the tmpfs. Deleting it leaves the top folder
    // of the mount empty, which must not be taken for an emptied folder.
    const std::string file = tree.file("usb/x.txt", "x");
    visible().rows = {RowOf(file, 1, true)};
    runCommand({kBulkDelete, false, false, true, true, ""});
    EXPECT_FALSE(exists(file));
    EXPECT_TRUE(exists(point));
}

TEST_F(Bulk, RemoveVanishedRowsDropsOnlyRowsWhoseFilesAreTrulyGone)
{
    const std::string present = tree.file("a/present.txt", "p");
    const std::string file = tree.file("a/file.txt", "f");
    // The rows start as copies of a real row, so they carry a true device number, and each then
    // differs in one way.
    results::ResultRow gone = RowOf(present, 1, true);
    gone.name = "gone.txt";
    results::ResultRow underAFile = RowOf(present, 1, true);
    // The folder of this row is a regular file, so the path cannot exist, and the row counts as
    // gone like one with a missing name.
    underAFile.folder = file + "/";
    results::ResultRow unmounted = RowOf(present, 1, true);
    unmounted.name = "on-a-share.txt";
    // A different device suggests that the file's own file system is not mounted now. The file may
    // still be there, so its row has to stay.
    unmounted.id.device += 1; // its folder is now on another device than the file was
    results::ResultRow notMarked = RowOf(present, 1, false);
    notMarked.name = "also-gone-but-unmarked.txt";
    results::ResultRow sessionRow = gone;
    // Without an identity there is no device to compare, and the missing path alone decides, so
    // this row goes.
    sessionRow.id = {};
    visible().rows = {RowOf(present, 1, true), gone, underAFile, unmounted, notMarked, sessionRow};
    BulkContext bulk = context(service);
    BulkReport report;
    RemoveVanishedRows(bulk, report);
    ASSERT_EQ(visible().rows.size(), 3U);
    EXPECT_EQ(visible().rows[0].name, "present.txt");
    EXPECT_EQ(visible().rows[1].name, "on-a-share.txt");
    EXPECT_EQ(visible().rows[2].name, "also-gone-but-unmarked.txt");
    // The list is hidden while its rows are taken out and shown again afterwards.
    EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
    // Of the six rows five are marked, and the host gets one yield for each; the unmarked row is
    // passed over.
    EXPECT_EQ(host.yields, 5);
    EXPECT_EQ(changedLists, std::vector<int>{frame});
}

TEST_F(Bulk, AFailedRequestShowsItsErrorAndTheSummaryCountsTheFailures)
{
    CountingService failing;
    // EACCES is error 13 on Linux. The service returns it for the request, and it has to appear as
    // the number in the message, as the text in the summary and as the result of the command.
    failing.result = EACCES;
    visible().rows = {RowOf(tree.file("a.txt", "a"), 1, true)};
    const BulkReport report = runCommand({kBulkDelete, true, false, true, false, ""}, failing);
    EXPECT_EQ(report.result, EACCES);
    ASSERT_EQ(host.messages.size(), 2U);
    EXPECT_EQ(English(host.messages[0].text),
              "File operations failed. Error Code: 13\r\n\r\nPermission denied");
    EXPECT_EQ(host.messages[0].kind, engine::QuestionKind::Plain);
    // The error message offers Ok alone, as there is nothing to choose; the summary follows as the
    // second message.
    EXPECT_EQ(host.messages[0].answers, engine::Answers::Ok);
    EXPECT_TRUE(contains(summary(), "Moved to the trash: 0 of 1 file.\r\nFailed: 1 file.\r\n"
                                        + tree.path("a.txt") + ": Permission denied\r\n"))
        << summary();
}

TEST_F(Bulk, AReadOnlyDestinationFailsWithItsErrnoTextAndKeepsTheRows)
{
    const std::string source = tree.file("src/a.txt", "a");
    const std::string dest = tree.folder("dest");
    TmpfsMount mount(dest, "size=1m");
    if (mount.mounted())
        ASSERT_TRUE(mount.makeReadOnly());
    else
        ::chmod(dest.c_str(), 0555);
    visible().rows = {RowOf(source, 1, true)};
    // The removal of emptied folders is on too, but src still holds the file after the failed
    // move, and the row stays marked so that the move can be tried again.
    runCommand({kBulkMove, true, false, true, true, dest});
    EXPECT_EQ(contentOf(source), "a");
    ASSERT_EQ(visible().rows.size(), 1U);
    EXPECT_TRUE(visible().rows[0].marked);
    EXPECT_TRUE(
        contains(summary(), mount.mounted() ? "Read-only file system" : "Permission denied"))
        << summary();
}

TEST_F(Bulk, ACancelStopsBetweenFilesAndWhatWasDoneIsShown)
{
    for (int i = 0; i < 5; ++i)
        visible().rows.push_back(RowOf(tree.file("m/" + std::to_string(i), "x"), 1, true));
    // The cancel is set from the second yield on, which lets two of the five files go. The three
    // others keep their rows and are counted as not done, not as failed.
    host.onYield = [](testing::RecordingHost &h) { h.cancel = h.yields >= 2; };
    const BulkReport report = runCommand({kBulkDelete, false, false, true, false, ""});
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(visible().rows.size(), 3U);
    EXPECT_TRUE(contains(summary(), "Deleted: 2 of 5 files.\r\nNot done (cancelled): 3 files."))
        << summary();
}

// The status bar shows the file being done, once a second, until the last.
TEST_F(Bulk, TheProgressTickerRunsWhileTheFilesGo)
{
    for (int i = 0; i < 3; ++i)
        visible().rows.push_back(RowOf(tree.file("m/" + std::to_string(i), "x"), 1, true));
    std::vector<bool> ticking;
    // The ticker is off again when the operation returns, so its state has to be noted during the
    // yields, of which there is one for each file.
    host.onYield = [&ticking](testing::RecordingHost &h) { ticking.push_back(h.state.ticking); };
    BulkContext bulk = context(service);
    BulkReport report;
    RunBulkFileOperation(bulk, fileops::FileOpKind::Delete, true, false, true, "", report);
    ASSERT_EQ(ticking.size(), 3U);
    EXPECT_EQ(ticking, std::vector<bool>(3, true));
    EXPECT_EQ(host.state.itemCount, 3);
    // The text keeps a [value] place for the running number, while the total of 3 is already
    // written in. The rest of the line changes from file to file, so only its start is compared.
    EXPECT_EQ(English(host.state.progressText).rfind("Moving to the trash [value] of 3 files: ", 0),
              0U);
    EXPECT_FALSE(host.state.ticking) << "off at its end";
}

} // namespace
} // namespace tessary::batch
