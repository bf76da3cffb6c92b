// SPDX-License-Identifier: MIT
#include "session/csv_export.h"
#include "tests/results/rows.h"
#include "tests/support/temp_tree.h"
#include "tests/support/utc_time_zone.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessary::session {
namespace {

using results::ResultList;
using results::VisibleColumns;
using testing::contentOf;
using testing::TempTree;

// Exports small result lists as CSV, compares the file byte for byte and checks the errno value
// returned when it cannot be written. TwoRows supplies the input, and the tests then vary the
// hidden columns, the sort, the row filter or the target path before the export. A temporary tree
// holds the files, and the time zone is fixed because the date cells depend on it. The write into
// a folder without permission runs in a forked child, which hands the error back as its exit
// status.
constexpr VisibleColumns kAllShown = {true, true, true, true, true, true};

class CsvExport : public ::testing::Test
{
protected:
    testing::UtcTimeZone utc;

    static ResultList TwoRows(results::ResultListId id)
    {
        ResultList list(id);
        // The comma in the first name would split its cell if names were not quoted. Group -1 in
        // the second row is exported as an empty cell, while its size 0 is written out.
        list.rows = {testing::VersionRow("a,b.txt", "1.00"), testing::Row("e", -1, 0, "/d/")};
        list.rows[0].groupNumber = 7;
        list.rows[0].size = 20;
        list.rows[0].modified = 86400;
        list.rows[0].marked = true;
        return list;
    }

    TempTree tree;
};

TEST_F(CsvExport, WritesEachListWithAHiddenAndASortedColumn)
{
    VisibleColumns visible = kAllShown;
    // The flags cover the columns after Name, so the flag of column n sits at index n - 1. Name
    // has no flag and stays in the output.
    visible[results::ColDate - 1] = false;
    for (int id = 0; id < results::kListCount; ++id) {
        SCOPED_TRACE("list " + std::to_string(id));
        ResultList list = TwoRows(static_cast<results::ResultListId>(id));
        list.sortResultList(results::ColSize, 1);
        const std::string file = tree.path("list" + std::to_string(id) + ".csv");
        ASSERT_EQ(ExportCsv(file, list, visible), 0);
        const std::string version = id == 0 ? "File Version" : "File version";
        EXPECT_EQ(contentOf(file), "Name,In Folder,Duplicate #,Size (Bytes)," + version
                                       + ",Marked\r\n" + "\"a,b.txt\",\"/data/\",7,20,1.00,True\r\n"
                                       + "\"e\",\"/d/\",,0,,False\r\n");
    }
}

TEST_F(CsvExport, SortedFirstColumnLeavesTheMarkerOutAndAnOldFileIsReplaced)
{
    // The old content is longer than the export, so bytes left over from it would show up behind
    // the last row.
    const std::string file = tree.file("list.csv", std::string(10000, 'x'));
    ResultList list = TwoRows(results::ResultListId::Duplicates);
    list.sortResultList(results::ColName, 0);
    ASSERT_EQ(list.headers[0], "^ Name");
    ASSERT_EQ(ExportCsv(file, list, kAllShown), 0);
    EXPECT_EQ(contentOf(file),
              "Name,In Folder,Duplicate #,Size (Bytes),Date Modified,File version,Marked\r\n"
              "\"a,b.txt\",\"/data/\",7,20,1970/01/02 00:00:00,1.00,True\r\n"
              "\"e\",\"/d/\",,0,1970/01/01 00:00:00,,False\r\n");
}

TEST_F(CsvExport, WritesOnlyTheRowsTheFilterShows)
{
    const std::string file = tree.path("shown.csv");
    ResultList list = TwoRows(results::ResultListId::Duplicates);
    // The returned number counts the hidden rows: "A,B" matches a,b.txt in another letter case and
    // hides e.
    ASSERT_EQ(results::SetRowFilter(list, "A,B"), 1U);
    ASSERT_EQ(ExportCsv(file, list, kAllShown), 0);
    EXPECT_EQ(contentOf(file),
              "Name,In Folder,Duplicate #,Size (Bytes),Date Modified,File version,Marked\r\n"
              "\"a,b.txt\",\"/data/\",7,20,1970/01/02 00:00:00,1.00,True\r\n");
}

TEST_F(CsvExport, WritesTheRowsShownForTheirGroupToo)
{
    const std::string file = tree.path("group.csv");
    ResultList list = TwoRows(results::ResultListId::Duplicates);
    list.rows[1].groupNumber = list.rows[0].groupNumber;
    list.wholeGroups = true;
    // Row e does not match but shares group 7 with a match, so with wholeGroups set nothing is
    // hidden and the result is 0.
    ASSERT_EQ(results::SetRowFilter(list, "A,B"), 0U);
    ASSERT_TRUE(list.rows[1].byGroup);
    ASSERT_EQ(ExportCsv(file, list, kAllShown), 0);
    EXPECT_EQ(contentOf(file),
              "Name,In Folder,Duplicate #,Size (Bytes),Date Modified,File version,Marked\r\n"
              "\"a,b.txt\",\"/data/\",7,20,1970/01/02 00:00:00,1.00,True\r\n"
              "\"e\",\"/d/\",7,0,1970/01/01 00:00:00,,False\r\n");
}

TEST_F(CsvExport, AFullDiskIsNeverAWrittenFile)
{
    const ResultList list = TwoRows(results::ResultListId::Duplicates);
    // /dev/full opens normally and fails on writing, so the error has to be picked up after the
    // open.
    EXPECT_EQ(ExportCsv("/dev/full", list, kAllShown), ENOSPC);
    EXPECT_EQ(ExportCsv(tree.path("gone/list.csv"), list, kAllShown), ENOENT);
}

// Root may write anywhere, so the export runs as an ordinary user in a child.
int ExportAsOrdinaryUser(const std::string &file, const ResultList &list)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since setgid is refused once the user is no longer root.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(255);
        ::_exit(ExportCsv(file, list, kAllShown));
    }
    // An exit status keeps 8 bits, enough for EACCES, which is 13; -1 marks a child that did not
    // end normally.
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(CsvExport, FailsInAReadOnlyFolder)
{
    // The other user must be able to pass through the root of the tree, or EACCES would come from
    // there and not from the read-only folder.
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    const std::string folder = tree.folder("read-only");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const int error
        = ExportAsOrdinaryUser(folder + "list.csv", TwoRows(results::ResultListId::ZeroSize));
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(
        ExportFailureText(EACCES),
        "Result list export failed. File may already be opened by other programs. If so, close "
        "it.\r\nError : #13 Permission denied");
}

} // namespace
} // namespace tessary::session
