// SPDX-License-Identifier: MIT
#include "engine/safe_open.h"
#include "engine/search_driver.h"
#include "tests/batch/bulk_fixture.h"
#include "tests/support/text_contains.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::batch {
namespace {

using results::ResultListId;
using testing::BulkTest;
using testing::contains;
using testing::contentOf;
using testing::exists;
using testing::StatOf;

// Checks that bulk commands look at the files again when they act, since a file may have changed
// after the search that listed it. The fixture fills the lists by a real search; a test then marks
// rows through rowOf, changes the disk, runs the command and reads the disk and the summary. The
// edit made here is hard to notice: the bytes are written over in place and the old access and
// modification times put back, which still moves the inode's change time. The times have to be
// read before the write, and a text shorter than the file would leave the old tail behind it.
void rewriteKeepingDate(const std::string &path, const std::string &bytes)
{
    const struct stat before = StatOf(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

// The lists of a real search of the tree, as the window fills them.
class ActTimeChecks : public BulkTest
{
protected:
    void search(bool portions = false)
    {
        const std::vector<engine::PathEntry> entries
            = {engine::MakeIncludedEntry(tree.folder("s"), {})};
        engine::SearchOptions options;
        options.portions = portions;
        // A test may search more than once, as the edit test does for each of its cases, so the
        // lists are cleared before they are filled.
        lists.clearAll();
        lists.rememberSearchedFolders(entries);
        engine::RunSearch(entries, options, engine::AllAreSearchTargets(entries), host, lists);
        lists.showResults();
    }
    // Gives a reference into the list, so setting marked on it marks the real row; it must not be
    // kept across another search. A path that is not listed fails the test and yields a shared
    // dummy row, which lets the test run on.
    results::ResultRow &rowOf(ResultListId list, const std::string &path)
    {
        for (results::ResultRow &row : listOf(list).rows)
            if (row.path() == path)
                return row;
        ADD_FAILURE() << path << " is not listed";
        static results::ResultRow none;
        return none;
    }
};

TEST_F(ActTimeChecks, RowsOfASearchKeepTheStampTheirBytesWereComparedUnder)
{
    const std::string a = tree.file("s/a.bin", "twins");
    const std::string b = tree.file("s/b.bin", "twins");
    search();
    for (const std::string &path : {a, b}) {
        const results::ResultRow &row = rowOf(ResultListId::Duplicates, path);
        EXPECT_EQ(row.stamp, engine::PackedStampOf(StatOf(path)));
        EXPECT_TRUE(row.stamp.known());
    }
}

TEST_F(ActTimeChecks, AnEditThatKeepsTheDateNeverLosesTheOnlyCopy)
{
    struct Case
    {
        const char *what;
        bool editKept; // else the marked copy is edited
        bool toTrash;
    };
    const Case cases[] = {
        {"the kept copy edited, for good", true, false},
        {"the kept copy edited, to the trash", true, true},
        {"the marked copy edited, for good", false, false},
        {"the marked copy edited, to the trash", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string kept = tree.file("s/kept.txt", "the very same text");
        const std::string marked = tree.file("s/marked.txt", "the very same text");
        search();
        rowOf(ResultListId::Duplicates, marked).marked = true;
        rewriteKeepingDate(c.editKept ? kept : marked, "an entirely new one");
        host.messages.clear();
        runCommand({kBulkDelete, c.toTrash, false, true, false, ""});
        // The marked file has to stay in both directions. With the kept copy edited it is the last
        // one with the old text, and with itself edited it is the only one with the new text.
        EXPECT_EQ(contentOf(marked), c.editKept ? "the very same text" : "an entirely new one");
        EXPECT_TRUE(exists(kept));
        EXPECT_TRUE(contains(summary(), c.editKept ? marked + ": its copy changed"
                                                   : marked + ": changed since the search"))
            << summary();
    }
}

TEST_F(ActTimeChecks, ABeginningStaysWhenTheLargerFileWasRewritten)
{
    const std::string lines(30000, 'l');
    const std::string beginning = tree.file("s/app.log.1", lines);
    const std::string larger = tree.file("s/app.log", lines + lines);
    search(true);
    rowOf(ResultListId::Portions, beginning).marked = true;
    // The marked row is in Portions, so that list has to be the one shown when the command runs.
    frame = static_cast<int>(ResultListId::Portions);
    // The larger file keeps its 60000 bytes and its date, and only its first byte differs. That is
    // enough: its first 30000 bytes no longer equal the smaller file.
    rewriteKeepingDate(larger, "L" + lines.substr(1) + lines);
    runCommand({kBulkDelete, false, false, true, false, ""});
    EXPECT_EQ(contentOf(beginning), lines);
    EXPECT_TRUE(contains(summary(), beginning + ": its copy changed")) << summary();
}

TEST_F(ActTimeChecks, EmptiedFoldersGoOnlyWhileTheyAreTheFoldersSeen)
{
    const std::string kept = tree.file("s/keep/a.txt", "same");
    const std::string marked = tree.file("s/sub/a.txt", "same");
    tree.folder("outside/sub");
    search();
    rowOf(ResultListId::Duplicates, marked).marked = true;
    // The folder is swapped for a link to an empty folder outside the search
    // between the search and the removal of emptied folders.
    BulkContext bulk = context(service);
    BulkChoice choice{kBulkDelete, true, false, true, true, ""};
    BulkReport report;
    // The folders are noted while s/sub is still the real one. RemoveEmptiedFolders gets this
    // record through the report, so it has to be filled before the swap below.
    report.foldersSeen = FoldersOfMarkedRows(bulk);
    ASSERT_EQ(report.foldersSeen.size(), 1U);
    ::unlink(marked.c_str());
    ::rmdir(tree.path("s/sub").c_str());
    // The link leads to outside/sub, which is empty as well, so a check for emptiness that follows
    // links would take it for the emptied folder.
    tree.symlink("../outside/sub", "s/sub");
    RemoveEmptiedFolders(bulk, choice.yesToAll, false, "", report);
    EXPECT_EQ(report.foldersRemoved, 0);
    EXPECT_TRUE(exists(tree.path("outside/sub")));
    EXPECT_TRUE(exists(kept));
}

TEST_F(ActTimeChecks, AReadErrorRowGoesOnlyAfterTheQuestionThatNamesIt)
{
    frame = static_cast<int>(ResultListId::ReadErrors);
    const std::string unread = tree.file("s/unread.bin", "x");
    visible().rows = {testing::RowOf(unread, engine::kReadError, true),
                      testing::RowOf(tree.file("s/other.bin", "y"), engine::kReadError, false)};
    // Only the marked row is named in the question, and a copy asks nothing because it leaves the
    // file in its place.
    const std::string question = LastCopiesQuestion(visible(), kBulkDelete, false);
    EXPECT_TRUE(contains(question, unread + ": not read during the search, no copy is known"))
        << question;
    EXPECT_FALSE(contains(question, "other.bin"));
    EXPECT_EQ(LastCopiesQuestion(visible(), kBulkCopy, false), "");
    // The command deletes the unread file without objecting, so the protection lies in the
    // question, which a caller has to put first.
    runCommand({kBulkDelete, false, false, true, false, ""});
    EXPECT_FALSE(exists(unread));
}

} // namespace
} // namespace tessary::batch
