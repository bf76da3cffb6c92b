// SPDX-License-Identifier: MIT
#include "batch/undo_operation.h"
#include "tests/batch/bulk_fixture.h"
#include "tests/support/text_contains.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace tessary::batch {
namespace {

using results::ResultListId;
using testing::BulkTest;
using testing::contains;
using testing::contentOf;
using testing::exists;
using testing::RowOf;
using testing::TmpfsMount;

// Truncates an existing file in place, so it keeps its inode number while its size and date may
// change. The temporary stream closes at the end of the statement, so the bytes are written before
// the caller goes on.
void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What a list shows of its rows: path, mark and group, in order.
std::vector<std::string> shown(const results::ResultList &list)
{
    // Identity, stamp and size are left out, so two equal results say nothing about them. Tests
    // that care check those fields on the row itself.
    std::vector<std::string> rows;
    for (const results::ResultRow &row : list.rows)
        rows.push_back(row.path() + (row.marked ? " [x] #" : " [ ] #")
                       + std::to_string(row.groupNumber));
    return rows;
}

// The values go by position: operation, to the trash, keep the folder structure, yes to all,
// remove emptied folders, destination. The other braced choices below use the same order.
const BulkChoice kTrash{kBulkDelete, true, false, true, false, ""};

// Fixture for one command and its undo. SetUp fills the tree and two lists and keeps their state
// in before and captions; act() runs a command and stores its record; undo() works from that
// record, so it belongs after act().
class Undo : public BulkTest
{
protected:
    // src/a.txt and src/b.txt hold the same bytes, other/b.txt has b's name;
    // b is marked in Duplicates, beside a group that the command leaves alone. Same Name holds b's
    // row from a session (no identity), so that it is found by its path.
    void SetUp() override
    {
        a = tree.file("src/a.txt", "same");
        b = tree.file("src/b.txt", "same");
        otherB = tree.file("other/b.txt", "other");
        const std::string c = tree.file("src/c.txt", "cc");
        const std::string d = tree.file("other/d.txt", "cc");
        // Group 1 is a and b, group 2 is c and d. Trashing b leaves group 1 with a alone, so that
        // group goes off the list while group 2 stays.
        listOf(ResultListId::Duplicates).rows
            = {RowOf(a, 1, false), RowOf(b, 1, true), RowOf(c, 2, false), RowOf(d, 2, false)};
        listOf(ResultListId::SameName).rows = {RowOf(otherB, 0, false), RowOf(b, 0, false)};
        // Has to come before the stamping loop, which skips rows without a known identity. This
        // row therefore has neither identity nor stamp.
        listOf(ResultListId::SameName).rows[1].id = {};
        for (const auto id : {ResultListId::Duplicates, ResultListId::SameName})
            for (results::ResultRow &row : listOf(id).rows)
                if (engine::IsKnown(row.id))
                    row.stamp = engine::PackedStampOf(testing::StatOf(row.path()));
        // Must run before the captions are read below, since the tests compare them with the
        // captions after an undo.
        lists.updateCount(-1);
        before = snapshot();
        captions
            = {listOf(ResultListId::Duplicates).caption, listOf(ResultListId::SameName).caption};
    }

    // Covers every list in row order, so a row that returns to the wrong list or the wrong
    // position makes the comparison with before fail.
    [[nodiscard]] std::vector<std::vector<std::string>> snapshot()
    {
        std::vector<std::vector<std::string>> all;
        for (const results::ResultList &list : lists.lists)
            all.push_back(shown(list));
        return all;
    }

    // Runs the command as the window does and keeps its record.
    BulkReport act(const BulkChoice &choice)
    {
        // The rows have to be saved before the command runs, because it takes them off the lists.
        // They are then moved into the record, which needs them to put rows back.
        std::vector<SavedRow> saved = SaveRowsOfMarkedFiles(lists, frame);
        const BulkReport report = runCommand(choice);
        // Built from the finished report and the lists as the command left them. It replaces the
        // record of any earlier act().
        record = RecordBulkOperation(choice, report, std::move(saved), lists);
        return report;
    }

    // Undoes what the record holds and refreshes the counts of just those lists the report names
    // as changed. A list missing from listsChanged would keep its old caption and fail the caption
    // checks.
    UndoReport undo()
    {
        BulkContext bulk = context(service);
        UndoReport report = UndoLastOperation(bulk, record);
        for (int list = 0; list < results::kListCount; ++list)
            if (report.listsChanged[static_cast<std::size_t>(list)])
                lists.updateCount(list);
        return report;
    }

    // Gives the first row with this path, or null if there is none. The pointer leads into the
    // list's vector, so it must not be used after rows are added or removed.
    [[nodiscard]] const results::ResultRow *rowOf(ResultListId id, const std::string &path)
    {
        for (const results::ResultRow &row : listOf(id).rows)
            if (row.path() == path)
                return &row;
        return nullptr;
    }

    std::string a;
    std::string b;
    std::string otherB;
    std::vector<std::vector<std::string>> before;
    // Duplicates first, then Same Name.
    std::vector<std::string> captions;
    UndoRecord record;
};

TEST_F(Undo, ATrashComesBackWithItsRowsMarksGroupsAndCounts)
{
    // Taken while b is still at its path. Finding the same identity after the undo shows that the
    // file itself was moved back and not written anew.
    const engine::FileIdentity id = testing::IdentityOf(b);
    act(kTrash);
    ASSERT_FALSE(exists(b));
    ASSERT_EQ(listOf(ResultListId::Duplicates).rows.size(), 2U) << "its group was resolved";
    ASSERT_TRUE(listOf(ResultListId::SameName).rows.empty());
    ASSERT_TRUE(record.canUndo());
    EXPECT_EQ(record.tooltip(), "Brings back the 1 file moved to the trash.");

    const UndoReport report = undo();
    EXPECT_EQ(contentOf(b), "same");
    EXPECT_EQ(testing::IdentityOf(b), id);
    EXPECT_FALSE(exists(trash() + "/files/b.txt"));
    EXPECT_FALSE(exists(trash() + "/info/b.txt.trashinfo")) << "its .trashinfo goes";
    // Compares path, mark, group and order in all lists. The identity needs its own check below,
    // as b's row in Same Name had none before the command and has one now.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(listOf(ResultListId::Duplicates).caption, captions[0]);
    EXPECT_EQ(listOf(ResultListId::SameName).caption, captions[1]);
    // The four are b in both lists, a in Duplicates and the row of other/b.txt in Same Name. The
    // last two had gone because their groups were left with one file.
    EXPECT_EQ(report.rowsBack, 4U) << "b twice and the two rows of groups left alone";
    for (const auto list : {ResultListId::Duplicates, ResultListId::SameName}) {
        const results::ResultRow *row = rowOf(list, b);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->id, id);
        EXPECT_FALSE(row->stamp.known()) << "the next removal compares its bytes";
    }
    EXPECT_TRUE(report.listsChanged[static_cast<std::size_t>(ResultListId::Duplicates)]);
    EXPECT_EQ(English(host.messages.back().text),
              "Back: 1 of 1 file.\r\nFiles back: 1 (4 rows in the lists).\r\n");
    EXPECT_FALSE(record.canUndo()) << "an undo is used up";
    EXPECT_EQ(record.tooltip(), "There is no file operation to undo.");
}

TEST_F(Undo, WhatBecameOfATrashEntryDecidesWhetherItComesBack)
{
    struct Case
    {
        const char *what;
        std::function<void(const std::string &trash, const std::string &b)> meanwhile;
        // A part of the summary that must appear; the paths in it are cut to their end, as the
        // tree's own folder differs from run to run.
        const char *line; // of the summary
        bool back;
        const char *backAt; // below src/
    };
    const Case cases[] = {
        {"its name is taken",
         [](const std::string &, const std::string &path) { writeFile(path, "new"); },
         "src/b.txt: came back as ", true, "b (2).txt"},
        {"its entry is gone",
         [](const std::string &t, const std::string &) {
             ::unlink((t + "/files/b.txt").c_str());
             ::unlink((t + "/info/b.txt.trashinfo").c_str());
         },
         "src/b.txt: its trash entry is gone", false, ""},
        {"its entry was rewritten",
         [](const std::string &t, const std::string &) { writeFile(t + "/files/b.txt", "more"); },
         "src/b.txt: its trash entry changed", false, ""},
        {"its entry is another file of the same name",
         [](const std::string &t, const std::string &) {
             ::unlink((t + "/files/b.txt").c_str());
             // The new entry has the name, size and bytes of the trashed file, so comparing
             // contents would not tell them apart. It must still count as changed.
             writeFile(t + "/files/b.txt", "same");
         },
         "src/b.txt: its trash entry changed", false, ""},
        {"its .trashinfo tells another date",
         [](const std::string &t, const std::string &path) {
             // The path in the new .trashinfo is the right one and only its date differs, which is
             // enough to treat the entry as another one.
             writeFile(t + "/info/b.txt.trashinfo",
                       fileops::TrashInfoText(fileops::PercentEncodePath(path), 0));
         },
         "src/b.txt: its trash entry changed", false, ""},
        {"another program put it back",
         [](const std::string &t, const std::string &path) {
             ::rename((t + "/files/b.txt").c_str(), path.c_str());
             ::unlink((t + "/info/b.txt.trashinfo").c_str());
         },
         "Already back (put back by another program): 1 file.\r\n", true, "b.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once; running it again gives each case fresh files,
        // rows, counts and captions. It assigns the rows and does not append, so nothing piles up.
        SetUp();
        act(kTrash);
        c.meanwhile(trash(), b);
        const UndoReport report = undo();
        const std::string text = English(host.messages.back().text);
        EXPECT_TRUE(contains(text, c.line)) << text;
        // A file that another program put back also counts in the "Back" line, so the last case
        // expects this line together with its own.
        EXPECT_EQ(contains(text, "Back: 1 of 1 file."), c.back) << text;
        ASSERT_EQ(report.items.size(), 1U);
        if (c.back) {
            const std::string at = tree.path("src/") + c.backAt;
            // The report names the place where the file ended up, which is "b (2).txt" when the
            // old name was taken.
            EXPECT_EQ(report.items[0].path, at);
            EXPECT_EQ(contentOf(at), "same");
            ASSERT_NE(rowOf(ResultListId::Duplicates, at), nullptr) << "its row follows it";
            EXPECT_TRUE(rowOf(ResultListId::Duplicates, at)->marked);
            // With b back, group 1 has two files again, so a's row returns with its old group
            // number.
            EXPECT_EQ(rowOf(ResultListId::Duplicates, a)->groupNumber, 1);
        } else {
            // b did not come back, so a would stand alone in group 1.
            EXPECT_EQ(rowOf(ResultListId::Duplicates, a), nullptr)
                << "a group with one file stays off the list";
        }
        // Clean up for the next case.
        ::unlink(b.c_str());
        ::unlink(tree.path("src/b (2).txt").c_str());
        ::unlink((trash() + "/files/b.txt").c_str());
        ::unlink((trash() + "/info/b.txt.trashinfo").c_str());
        writeFile(b, "same");
        host.messages.clear();
    }
}

TEST_F(Undo, AMoveGoesBackAndTheRowsThatFollowedItFollowItBack)
{
    // folder() gives a path that ends in a slash, so file names are appended to it directly.
    const std::string dest = tree.folder("dest");
    BulkChoice move{kBulkMove, true, false, true, false, dest};
    act(move);
    ASSERT_TRUE(exists(dest + "b.txt"));
    ASSERT_TRUE(record.canUndo());
    EXPECT_EQ(record.tooltip(), "Moves the 1 file back to where they were.");
    undo();
    EXPECT_EQ(contentOf(b), "same");
    EXPECT_FALSE(exists(dest + "b.txt"));
    EXPECT_EQ(snapshot(), before);
    // The snapshot does not show stamps, so this checks apart from it that the row came back
    // without one.
    EXPECT_FALSE(rowOf(ResultListId::Duplicates, b)->stamp.known());
}

TEST_F(Undo, AMovedFileChangedSinceIsLeftWhereItIs)
{
    const std::string dest = tree.folder("dest");
    act({kBulkMove, true, false, true, false, dest});
    // Written in place, so the file at the destination still has the inode number it was moved
    // with. Its size goes from 4 to 7 bytes, and the undo must notice that.
    writeFile(dest + "b.txt", "changed");
    undo();
    EXPECT_EQ(contentOf(dest + "b.txt"), "changed");
    EXPECT_FALSE(exists(b));
    EXPECT_TRUE(contains(English(host.messages.back().text),
                         "Skipped: 1 file.\r\n" + b + ": gone or changed since it was moved"))
        << English(host.messages.back().text);
    // Nothing came back, so group 1 is not rebuilt and a's row stays off the list.
    EXPECT_EQ(rowOf(ResultListId::Duplicates, a), nullptr);
}

TEST_F(Undo, AMoveToAnotherFileSystemIsUndoneByACheckedCopy)
{
    const std::string point = tree.folder("usb");
    TmpfsMount usb(point, "size=1m");
    if (!usb.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    act({kBulkMove, true, false, true, false, point});
    // Makes sure that the destination really is another file system; otherwise the undo could be a
    // plain rename and the copy would go untested.
    ASSERT_NE(testing::IdentityOf(point + "b.txt").device, testing::IdentityOf(a).device);
    undo();
    EXPECT_EQ(contentOf(b), "same");
    EXPECT_FALSE(exists(point + "b.txt"));
    EXPECT_EQ(snapshot(), before);
    // A copy between file systems makes a new file, so the row has to carry the identity b has now
    // and not the one it had before the move.
    EXPECT_EQ(rowOf(ResultListId::Duplicates, b)->id, testing::IdentityOf(b));
}

// What stands at a moved file's old path when the move is undone, with the
// identity the moved file had there.
TEST_F(Undo, AFileAtTheOldPathIsTheMovedOneOnlyWithItsSizeAndDate)
{
    struct Case
    {
        const char *what;
        bool otherFileSystem;
        std::function<void(const std::string &moved, const std::string &old)> meanwhile;
        const char *line; // of the summary
        const char *atOld;
        const char *atMoved; // "" for nothing there
    };
    const Case cases[] = {
        {"another program moved it back", false,
         [](const std::string &moved, const std::string &old) {
             // A failed ASSERT here leaves the lambda and not the test, so the checks after the
             // call still run.
             ASSERT_EQ(::rename(moved.c_str(), old.c_str()), 0);
         },
         "Already back (put back by another program): 1 file.\r\n", "same", ""},
        {"another program moved it back and wrote to it", false,
         [](const std::string &moved, const std::string &old) {
             ASSERT_EQ(::rename(moved.c_str(), old.c_str()), 0);
             // The file at the old path is the moved one by inode number, but it has grown from 4
             // to 14 bytes. It counts as changed and must keep its new bytes.
             writeFile(old, "same, and more");
         },
         ": gone or changed since it was moved\r\n", "same, and more", ""},
        {"a new file got the inode number the move to another file system freed", true,
         [](const std::string &, const std::string &old) { writeFile(old, "new"); },
         ": its old place is taken\r\n", "new", "same"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::string dest = tree.folder(c.otherFileSystem ? "usb" : "dest");
        // Mounted just for the case that asks for it. The optional lives inside the loop body, so
        // the mount object is gone before the next case.
        std::optional<TmpfsMount> usb;
        if (c.otherFileSystem && !usb.emplace(dest, "size=1m").mounted())
            GTEST_SKIP() << "mounting a tmpfs needs root";
        // The destination is emptied after each case, so b.txt is free there and the move keeps
        // the name.
        act({kBulkMove, true, false, true, false, dest});
        ASSERT_FALSE(exists(b));
        c.meanwhile(dest + "b.txt", b);
        if (c.otherFileSystem) // as the file system may hand out a freed inode number again
            record.files.at(0).id = testing::IdentityOf(b);
        undo();
        EXPECT_TRUE(contains(summary(), c.line)) << summary();
        EXPECT_EQ(contentOf(b), c.atOld);
        // contentOf gives no value for a missing file, which value_or turns into the "" of the
        // table.
        EXPECT_EQ(contentOf(dest + "b.txt").value_or(""), c.atMoved);
        // True for the first case alone: its expected line begins with "Already back", the others
        // begin with a colon.
        const bool back = std::string(c.line).find("Already back") == 0;
        EXPECT_EQ(rowOf(ResultListId::Duplicates, b) != nullptr, back)
            << "rows come back only for the file they stand for";
        ::unlink(b.c_str());
        ::unlink((dest + "b.txt").c_str());
        writeFile(b, "same");
        host.messages.clear();
    }
}

// "Remove empty directories" trashed a folder, and a link took its name
// since: the folder comes back under a free name, and its file into it.
TEST_F(Undo, AFileComesBackIntoItsFolderWhereverTheFolderCameBack)
{
    // The third file of group 1 and the only one in its folder, so trashing it leaves lone/deep
    // empty.
    const std::string lone = tree.file("lone/deep/c.txt", "same");
    listOf(ResultListId::Duplicates).rows.push_back(RowOf(lone, 1, true));
    act({kBulkDelete, true, false, true, true, ""});
    ASSERT_FALSE(exists(tree.path("lone/deep")));
    tree.folder("elsewhere");
    // The old path of c.txt now leads through the link. An undo that simply used that path would
    // put the file into elsewhere, which is checked below.
    tree.symlink(tree.path("elsewhere"), "lone/deep");
    undo();
    // The folder gets the free name and the file keeps its own, because it returns into the
    // renamed folder.
    const std::string now = tree.path("lone/deep (2)/c.txt");
    EXPECT_EQ(contentOf(now), "same");
    EXPECT_FALSE(exists(tree.path("elsewhere/c.txt")));
    EXPECT_FALSE(exists(trash() + "/files/c.txt"));
    EXPECT_TRUE(contains(summary(), "Back: 2 of 2 files, 1 of 1 emptied folder.")) << summary();
    EXPECT_TRUE(contains(summary(),
                         lone + ": came back as " + now + ", as its folder's name was taken\r\n"))
        << summary();
    const results::ResultRow *row = rowOf(ResultListId::Duplicates, now);
    ASSERT_NE(row, nullptr) << "its row follows it";
    EXPECT_TRUE(row->marked);
}

// The folders a move with the folder structure made at its destination go
// again when its undo leaves them empty; a folder that was there before, or
// that holds something else by then, stays.
TEST_F(Undo, TheFoldersAMoveMadeGoWhenItsUndoLeavesThemEmpty)
{
    for (const bool somethingElse : {false, true}) {
        SCOPED_TRACE(somethingElse ? "another file arrived in one" : "all empty again");
        SetUp();
        const std::string dest = tree.folder("dest");
        // Asks the mapping itself for the target, so the test does not depend on how many folders
        // it makes below dest.
        const std::string target = MapToDestination(dest, SearchedFolderOf(lists, b), b);
        // The first two folders below dest, without a closing slash. With dest "/t/dest/" and
        // target "/t/dest/x/src/b.txt" they are "/t/dest/x" and "/t/dest/x/src". The target needs
        // at least two folders below dest, or second would be the file itself.
        const std::string first = target.substr(0, target.find('/', dest.size()));
        const std::string second = target.substr(0, target.find('/', first.size() + 1));
        ASSERT_EQ(::mkdir(first.c_str(), 0755), 0) << "there before the move";
        act({kBulkMove, true, true, true, false, dest});
        ASSERT_TRUE(exists(target));
        // Lies in the deepest folder, so that folder and the ones above it cannot be removed.
        const std::string arrived = std::string(engine::FolderOf(target)) + "arrived.txt";
        if (somethingElse)
            writeFile(arrived, "not the move's");
        undo();
        EXPECT_EQ(contentOf(b), "same");
        EXPECT_TRUE(exists(first));
        // Gone if nothing else arrived, kept if the other file is in it.
        EXPECT_EQ(exists(std::string(engine::FolderOf(target))), somethingElse);
        EXPECT_EQ(exists(second), somethingElse);
        EXPECT_EQ(contains(summary(), "Empty folders the move had made, removed: "), !somethingElse)
            << summary();
        ::unlink(arrived.c_str());
        // first was made by the test, so the undo leaves it. It has to go before the next pass,
        // where mkdir would fail on an existing folder.
        std::filesystem::remove_all(first);
        host.messages.clear();
    }
}

// Below two searched folders the same folders meet at one target: the
// second file gets a free name, nothing is replaced, and the undo brings
// both back and removes the folders the move made for them.
TEST_F(Undo, FilesOfTwoSearchedFoldersMeetBelowTheDestinationAndComeBack)
{
    const std::string first = tree.file("one/Pictures/x.jpg", "first");
    const std::string second = tree.file("two/Pictures/x.jpg", "second");
    // Each file is placed by its path below its own searched folder, so both map to Pictures/x.jpg
    // under dest.
    lists.searchedFolders = {tree.path("one/"), tree.path("two/")};
    listOf(ResultListId::Duplicates).rows = {RowOf(first, -1, true), RowOf(second, -1, true)};
    // Drops the rows from SetUp, so that the two pictures are the only files in the lists.
    listOf(ResultListId::SameName).rows.clear();
    const std::string dest = tree.folder("dest");
    act({kBulkMove, true, true, true, false, dest});
    EXPECT_EQ(contentOf(dest + "Pictures/x.jpg"), "first");
    EXPECT_EQ(contentOf(dest + "Pictures/x (2).jpg"), "second");
    // The searched folder's own name is not repeated at the destination.
    EXPECT_FALSE(exists(dest + "one"));
    EXPECT_FALSE(exists(dest + "two"));
    EXPECT_FALSE(exists(first));
    undo();
    EXPECT_EQ(contentOf(first), "first");
    EXPECT_EQ(contentOf(second), "second");
    EXPECT_FALSE(exists(dest + "Pictures")) << summary();
    EXPECT_TRUE(exists(dest));
    // Both files shared one Pictures folder, so it is counted once.
    EXPECT_TRUE(contains(summary(), "Empty folders the move had made, removed: 1")) << summary();
}

TEST_F(Undo, TheEmptiedFoldersComeBackBeforeTheirFiles)
{
    const std::string lone = tree.file("lone/deep/c.txt", "same");
    // Read before the command, so that a folder made anew under the same name can be told from the
    // trashed one.
    const engine::FileIdentity folderId = testing::IdentityOf(tree.path("lone/deep"));
    listOf(ResultListId::Duplicates).rows.push_back(RowOf(lone, 1, true));
    lists.updateCount(-1);
    // Takes the place of the snapshot from SetUp, which lacks the row just added.
    before = snapshot();
    act({kBulkDelete, true, false, true, true, ""});
    ASSERT_FALSE(exists(tree.path("lone/deep")));
    // src is not among them, as it still holds a.txt and c.txt.
    ASSERT_EQ(record.folders.size(), 1U);
    EXPECT_EQ(record.tooltip(),
              "Brings back the 2 files moved to the trash, and the 1 emptied folder from the "
              "trash.");
    undo();
    // The folder itself came back from the trash. It has to be in place before c.txt can return to
    // its old path.
    EXPECT_EQ(testing::IdentityOf(tree.path("lone/deep")), folderId);
    EXPECT_EQ(contentOf(lone), "same");
    EXPECT_EQ(contentOf(b), "same");
    EXPECT_FALSE(exists(trash() + "/files/deep"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(
        contains(English(host.messages.back().text), "Back: 2 of 2 files, 1 of 1 emptied folder."))
        << English(host.messages.back().text);
}

TEST_F(Undo, AFileBroughtBackHasItsBytesComparedBeforeItCountsAsACopy)
{
    act(kTrash);
    undo();
    // b is rewritten in place with the same size, its date put back.
    const struct stat st = testing::StatOf(b);
    // Same inode number, same size of 4 bytes, and the date is put back next, so only the bytes
    // show that b is no longer a copy of a.
    writeFile(b, "SAME");
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, b.c_str(), times, 0), 0);
    // Swaps the roles: a is now the file to remove and b the copy that would be left.
    for (results::ResultRow &row : listOf(ResultListId::Duplicates).rows)
        row.marked = row.path() == a;
    // Must leave a alone. The row of b came back without a stamp, so its bytes are compared and
    // found to differ.
    act(kTrash);
    EXPECT_EQ(contentOf(a), "same") << "its only copy changed";
    EXPECT_TRUE(contains(summary(), a + ": its copy changed")) << summary();
}

TEST_F(Undo, AFileFromTheTrashAtTheTopOfItsMountComesBack)
{
    const std::string point = tree.folder("usb");
    TmpfsMount usb(point, "size=1m");
    if (!usb.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string x = tree.file("usb/in/x.txt", "on the stick");
    const std::string y = tree.file("usb/in/y.txt", "on the stick");
    listOf(ResultListId::Duplicates).rows = {RowOf(x, 7, true), RowOf(y, 7, false)};
    act(kTrash);
    // The trash of a mounted volume is a folder at its top that ends in the user's number, here
    // the effective one.
    const std::string entry = point + ".Trash-" + std::to_string(::geteuid()) + "/files/x.txt";
    ASSERT_TRUE(exists(entry));
    ASSERT_EQ(record.files.size(), 1U);
    EXPECT_EQ(record.files[0].entry.infoPath, "in/x.txt") << "relative to the mount";
    EXPECT_TRUE(record.files[0].problem.empty()) << English(record.files[0].problem);
    undo();
    EXPECT_EQ(contentOf(x), "on the stick");
    EXPECT_FALSE(exists(entry));
    // Both rows of group 7 are back: x from the trash, and y, which had been left alone in the
    // group.
    EXPECT_EQ(listOf(ResultListId::Duplicates).rows.size(), 2U);
}

TEST_F(Undo, ACancelLeavesTheRestInTheTrashAndSaysSo)
{
    const std::string c = tree.file("src/c2.txt", "same");
    listOf(ResultListId::Duplicates).rows.push_back(RowOf(c, 1, true));
    act(kTrash);
    // Set after act(), so the command runs to its end and the cancel comes at the undo's first
    // yield.
    host.onYield = [](testing::RecordingHost &h) { h.cancel = true; };
    const UndoReport report = undo();
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(contains(summary(), "Back: 1 of 2 files.\r\n")) << summary();
    EXPECT_TRUE(contains(summary(), "Not done (cancelled): 1 file.\r\n")) << summary();
    // Exactly one of the two exists. The test does not fix which, so the order of the undo may
    // change.
    EXPECT_NE(exists(b), exists(c)) << "one came back, one is still in the trash";
    // Here "a, the one back" are two rows and group 2 gives the other two. The row of the file
    // still in the trash must not be among them.
    EXPECT_EQ(listOf(ResultListId::Duplicates).rows.size(), 4U) << "a, the one back, and group 2";
}

TEST(UndoRecord, SaysWhyACommandCannotBeUndone)
{
    // A record that no command has filled has nothing to undo.
    EXPECT_FALSE(UndoRecord{}.canUndo());
    struct Case
    {
        Irreversible what;
        const char *text;
    };
    const Case cases[] = {
        {Irreversible::PermanentDelete, "deleted files permanently"},
        {Irreversible::Copy, "a copy, which cannot be undone"},
        {Irreversible::Rename, "a rename, which cannot be undone"},
        {Irreversible::Link, "replaced files by links, which cannot be undone"},
    };
    for (const Case &c : cases) {
        const UndoRecord record = NotUndoable(c.what);
        EXPECT_FALSE(record.canUndo());
        EXPECT_TRUE(contains(record.tooltip(), c.text)) << record.tooltip();
    }
}

// Runs three commands one after the other on the same files. Each replaces the record, so the
// tooltip has to speak of the latest. The copy and the refusal leave b in place for the permanent
// delete at the end.
TEST_F(Undo, APermanentDeleteACopyAndARefusalLeaveNothingToUndo)
{
    const std::string dest = tree.folder("dest");
    act({kBulkCopy, true, false, true, false, dest});
    EXPECT_FALSE(record.canUndo());
    EXPECT_TRUE(contains(record.tooltip(), "a copy")) << record.tooltip();
    // Answers the question that the next command asks because its yes to all is off.
    host.answers = {engine::Answer::No};
    act({kBulkDelete, true, false, false, false, ""});
    EXPECT_FALSE(record.canUndo());
    EXPECT_EQ(record.tooltip(), "The last file operation moved no file.");
    // The second value is false, so b is deleted without going to the trash.
    act({kBulkDelete, false, false, true, false, ""});
    EXPECT_FALSE(record.canUndo());
    EXPECT_TRUE(contains(record.tooltip(), "permanently")) << record.tooltip();
    // Undoing such a record must do no harm: it reports no items and b stays deleted.
    const UndoReport report = undo();
    EXPECT_TRUE(report.items.empty());
    EXPECT_FALSE(exists(b));
}

TEST(TrashInfoNames, TheWholePathOrItsPartBelowAMount)
{
    struct Case
    {
        const char *info;
        const char *path;
        bool names;
    };
    // The info text is percent-encoded, so a plain space does not match. A text without a leading
    // slash must match the end of the path from the start of a name: "ann/a%20b.txt" fits
    // "/media/usb/ann/a b.txt", but "nn/a%20b.txt" starts inside a name. With a leading slash it
    // must be the whole path, and an empty text names nothing.
    const Case cases[] = {
        {"/home/ann/a%20b.txt", "/home/ann/a b.txt", true},
        {"ann/a%20b.txt", "/media/usb/ann/a b.txt", true},
        {"nn/a%20b.txt", "/media/usb/ann/a b.txt", false},
        {"/ann/a%20b.txt", "/media/usb/ann/a b.txt", false},
        {"/home/ann/a b.txt", "/home/ann/a b.txt", false},
        {"", "/home/ann/x", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileops::TrashInfoNames(c.info, c.path), c.names) << c.info << " " << c.path;
}

} // namespace
} // namespace tessary::batch

namespace tessary::batch {
namespace {

// Files and folders are counted separately, each with its own plural form, and the folder part is
// left out when there are none.
TEST(UndoTexts, TheTooltipCountsFilesAndFoldersForThePluralForms)
{
    struct Case
    {
        UndoKind kind;
        std::size_t files;
        std::size_t folders;
        const char *english;
    };
    const Case cases[] = {
        {UndoKind::Trash, 1, 0, "Brings back the 1 file moved to the trash."},
        {UndoKind::Trash, 3, 2,
         "Brings back the 3 files moved to the trash, and the 2 emptied folders from the trash."},
        {UndoKind::Move, 2, 1,
         "Moves the 2 files back to where they were, and the 1 emptied folder from the trash."},
    };
    for (const Case &c : cases) {
        UndoRecord record;
        record.kind = c.kind;
        // Empty entries are enough, as the tooltip depends on the kind and on how many there are.
        record.files.resize(c.files);
        record.folders.resize(c.folders);
        const engine::MessageTexts text = record.tooltipMessage();
        EXPECT_EQ(English(text), c.english);
        EXPECT_EQ(record.tooltip(), c.english);
        ASSERT_FALSE(text.empty());
        // The first piece carries the number of files, which picks its plural form; for 3 files
        // and 2 folders that is 3.
        EXPECT_EQ(text.front().count, static_cast<long long>(c.files));
        EXPECT_STREQ(text.front().context, "UndoOperation");
    }
}

} // namespace
} // namespace tessary::batch
