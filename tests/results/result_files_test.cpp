// SPDX-License-Identifier: MIT
#include "results/result_lists.h"
#include "tests/engine/child_process.h"
#include "tests/engine/deep_folder.h"
#include "tests/support/temp_tree.h"

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tessary::results {
namespace {

using testing::TempTree;

// Takes size and identity as they are at the time of the call, so a test can change the file
// afterwards and have the record play the part of the earlier walk. lstat describes a link itself,
// not its target. The check is an EXPECT because an ASSERT cannot be used in a function that
// returns a value.
engine::FileRecord RecordOf(const std::string &path, std::int32_t groupNumber)
{
    struct stat st
    {
    };
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    engine::FileRecord record;
    record.path = path;
    record.size = static_cast<std::int64_t>(st.st_size);
    record.groupNumber = groupNumber;
    record.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return record;
}

TEST(FileDate, ReadsTheModificationTimeOfPlainAndHiddenFiles)
{
    TempTree tree;
    const std::string plain = tree.file("plain.txt", "abc");
    const std::string hidden = tree.file(".hidden", "abc");
    tree.touch("plain.txt", 1500000000);
    tree.touch(".hidden", 1600000000);
    EXPECT_EQ(FileDate(plain), 1500000000);
    EXPECT_EQ(FileDate(hidden), 1600000000);
    const engine::FileRecord record = RecordOf(hidden, 1);
    // The longer call also compares identity and size; with both unchanged it must give the same
    // date as the path alone.
    EXPECT_EQ(FileDate(hidden, record.id, record.size), 1600000000);
}

TEST(FileDate, NoDateForWhatIsNotTheReadableRegularFile)
{
    TempTree tree;
    tree.file("target.txt", "abc");
    tree.symlink(tree.path("target.txt"), "link.txt");
    tree.fifo("pipe");
    tree.folder("folder");
    // The link points to a regular file and still gets no date, so links are not followed. For the
    // pipe the call must also return at once: a plain open for reading would wait for a writer.
    for (const char *name : {"link.txt", "pipe", "folder", "missing"})
        EXPECT_EQ(FileDate(tree.path(name)), kNoDate) << name;
}

TEST(FileDate, NoDateWhenTheFileWasReplacedOrChangedAfterTheWalk)
{
    TempTree tree;
    const std::string path = tree.file("a.txt", "first");
    const engine::FileRecord walked = RecordOf(path, 1);
    EXPECT_NE(FileDate(path, walked.id, walked.size), kNoDate);
    // The file is the same but one byte longer in the record, which is enough to refuse the date.
    EXPECT_EQ(FileDate(path, walked.id, walked.size + 1), kNoDate);

    const std::string other = tree.file("b.txt", "other");
    // The rename puts another file at the same path. "first" and "other" are both 5 bytes long, so
    // the size still agrees and only the identity shows the change.
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    EXPECT_EQ(FileDate(path, walked.id, walked.size), kNoDate);
    // With no identity to compare, whatever regular file is now at the path gives its date.
    EXPECT_NE(FileDate(path), kNoDate);
}

TEST(FileDate, ReadsTheDateOfAFileThatMayNotBeRead)
{
    TempTree tree;
    // The child below may run as another user, who must be able to pass through this folder to
    // reach the file. Otherwise the date would be missing for the wrong reason.
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    const std::string path = tree.file("secret.txt", "private");
    tree.touch("secret.txt", 1500000000);
    const engine::FileRecord walked = RecordOf(path, 1);
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // Root can read a file whatever its mode, so the check means something only without those
    // rights. They are given up in a child so that the test program keeps its own, and the result
    // comes back as text.
    const std::string seen = testing::InChild([&] {
        if (!testing::DropRootPrivileges())
            return std::string(testing::kCannotDropRoot);
        // If the file still opens, the child answers with other words and the comparison at the
        // end fails, so the test cannot pass without its precondition.
        if (::open(path.c_str(), O_RDONLY) >= 0)
            return std::string("still readable");
        return std::to_string(FileDate(path, walked.id, walked.size)) + " "
               + std::to_string(FileDate(path));
    });
    if (seen == testing::kCannotDropRoot)
        GTEST_SKIP() << "this machine does not let the test give up root";
    EXPECT_EQ(seen, "1500000000 1500000000");
}

TEST(FileDate, ReadsTheDateOfAFileWhosePathIsLongerThanTheSystemLimit)
{
    TempTree tree;
    testing::DeepFolder deep(tree.root(), 25, 200);
    const std::string path = deep.file("deep.txt", "deep");
    deep.touch("deep.txt", 1400000000);
    // Makes sure the path really exceeds the limit; a shorter one would pass without trying the
    // case. Such a path cannot be handed to the system in one piece, so the file's details come
    // from the helper and not from RecordOf.
    ASSERT_GT(path.size(), static_cast<std::size_t>(PATH_MAX));
    const struct stat info = deep.statOf("deep.txt");
    const engine::FileIdentity id{static_cast<std::uint64_t>(info.st_dev),
                                  static_cast<std::uint64_t>(info.st_ino)};
    // The content "deep" has 4 bytes. Size 5 on the next line shows that the size is compared for
    // long paths too.
    EXPECT_EQ(FileDate(path, id, 4), 1400000000);
    EXPECT_EQ(FileDate(path, id, 5), kNoDate);
    EXPECT_EQ(FileDate(path), 1400000000);
}

TEST(addResultItem, BuildsAnUnmarkedRowFromTheRecord)
{
    TempTree tree;
    // The byte \xE9 makes a name that is not valid UTF-8, and the space is part of the name. Both
    // must come through unchanged, or the row's path would no longer lead to the file.
    const std::string path = tree.file("sub/caf\xE9 1.jpg", "12345");
    tree.touch("sub/caf\xE9 1.jpg", 1400000000);
    ResultLists lists;
    lists.addResultItem(ResultListId::Duplicates, RecordOf(path, 4));

    const ResultList &dups = lists.list(ResultListId::Duplicates);
    ASSERT_EQ(dups.rows.size(), 1u);
    const ResultRow &row = dups.rows[0];
    EXPECT_EQ(row.name, "caf\xE9 1.jpg");
    // The folder keeps its closing slash, so folder and name joined give the full path again.
    EXPECT_EQ(row.folder, tree.root() + "/sub/");
    EXPECT_EQ(row.path(), path);
    EXPECT_EQ(row.cell(2), "         4");
    EXPECT_EQ(row.cell(3), "         5");
    EXPECT_EQ(row.modified, 1400000000);
    EXPECT_FALSE(row.hasVersion);
    EXPECT_FALSE(row.marked);
    EXPECT_FALSE(row.selected);
    EXPECT_EQ(row.color, -1);
    EXPECT_EQ(dups.tag, "");
}

TEST(addResultItem, VersionCellAndFlagWhenVersionsAreShown)
{
    TempTree tree;
    const std::string path = tree.file("notes.txt", "not a program");
    ResultLists lists;
    // The setting is read at each call: the first row is added with versions shown, the second
    // without.
    lists.showVersions = true;
    lists.addResultItem(ResultListId::SameName, RecordOf(path, -1));
    lists.showVersions = false;
    lists.addResultItem(ResultListId::SameName, RecordOf(path, -1));

    const ResultList &same = lists.list(ResultListId::SameName);
    EXPECT_TRUE(same.rows[0].hasVersion);
    // A text file has no version, so the cell is empty, yet hasVersion is true. The flag tells
    // "looked for and not found" from "not looked for".
    EXPECT_EQ(same.rows[0].version, "");
    EXPECT_EQ(same.rows[0].verKey(), "");
    EXPECT_FALSE(same.rows[1].hasVersion);
    EXPECT_EQ(same.rows[1].cell(2), " ");
    // The tag set by the first row survives the second row, which has no version, and below it
    // survives clearAll.
    EXPECT_EQ(same.tag, "Ver");
    lists.clearAll();
    EXPECT_EQ(same.tag, "Ver");
}

TEST(addResultItem, FileGoneSinceTheWalkGetsNoDate)
{
    TempTree tree;
    const std::string path = tree.file("gone.txt", "");
    engine::FileRecord record = RecordOf(path, -1);
    // The record is made while the file exists and the row after it is gone. The row is still
    // added, with the size from the record and the text that stands for no date.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    record.size = -1;
    ResultLists lists;
    lists.addResultItem(ResultListId::ZeroSize, record);
    const ResultRow &row = lists.list(ResultListId::ZeroSize).rows.at(0);
    EXPECT_EQ(row.cell(3), "        -1");
    EXPECT_EQ(row.cell(4), "1899/12/30 00:00:00");
}

} // namespace
} // namespace tessary::results
