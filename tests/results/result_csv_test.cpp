// SPDX-License-Identifier: MIT
#include "results/result_lists.h"
#include "tests/results/rows.h"
#include "tests/support/utc_time_zone.h"

#include <gtest/gtest.h>

namespace tessary::results {
namespace {

using testing::Row;
using testing::VersionRow;

// The flags stand in column order: name, folder, duplicate number, size, date, version.
constexpr VisibleColumns kAllShown = {true, true, true, true, true, true};

// Dates are written in local time, so the fixture holds the zone at UTC while each test runs.
// Without it the expected 1970/01/01 00:00:00 would depend on the machine.
class CsvLines : public ::testing::Test
{
protected:
    testing::UtcTimeZone utc;
};

TEST_F(CsvLines, HeaderDropsTheOrderMarkerAndHiddenColumns)
{
    ResultList list(ResultListId::Duplicates);
    // Sorting puts "^ " before the header shown on screen, which must not reach the file. The
    // second sort moves the marker to the size column to check that it is dropped there too.
    list.sortResultList(ColName, 0);
    EXPECT_EQ(CsvHeaderLine(list, kAllShown),
              "Name,In Folder,Duplicate #,Size (Bytes),Date Modified,File version\r\n");
    list.sortResultList(ColSize, 1);
    EXPECT_EQ(CsvHeaderLine(list, {true, true, false, true, true, false}),
              "Name,In Folder,Size (Bytes),Date Modified\r\n");
}

TEST_F(CsvLines, RowsQuoteNameAndFolderAndTrimTheNumbers)
{
    struct Case
    {
        ResultRow row;
        VisibleColumns visible;
        const char *line;
    };
    ResultRow withVersion = VersionRow("setup.exe", "5.01.2600.2180");
    withVersion.groupNumber = 12;
    withVersion.size = 4096;
    ResultRow oddVersion = VersionRow("odd.exe", "1.0, \"beta\"");
    // The blanks that fill the number cells are cut off, so the single space of group -1 becomes
    // an empty field, while -3 is written out. Name and folder are always in quotes, with a quote
    // inside them doubled. An absent version still leaves its empty field, hence the comma at the
    // end. The byte \xE9 passes through unchanged although it is not valid UTF-8.
    const Case cases[] = {
        {Row("a,b.txt", 3, 1234, "/home/ann/"), kAllShown,
         "\"a,b.txt\",\"/home/ann/\",3,1234,1970/01/01 00:00:00,\r\n"},
        {Row("say \"hi\".txt", 1, 5), kAllShown,
         "\"say \"\"hi\"\".txt\",\"/data/\",1,5,1970/01/01 00:00:00,\r\n"},
        {Row("empty.txt", -1, 0), kAllShown,
         "\"empty.txt\",\"/data/\",,0,1970/01/01 00:00:00,\r\n"},
        {Row("bad.bin", -3, 99),
         {true, true, true, false, false, true},
         "\"bad.bin\",\"/data/\",-3,\r\n"},
        {Row("no-folder", 2, 7), {true, false, true, true, false, true}, "\"no-folder\",2,7,\r\n"},
        {Row("caf\xE9.txt", 1, 12345678901),
         {true, true, false, true, false, false},
         "\"caf\xE9.txt\",\"/data/\",12345678901\r\n"},
        {withVersion, kAllShown,
         "\"setup.exe\",\"/data/\",12,4096,1970/01/01 00:00:00,5.01.2600.2180\r\n"},
        {withVersion,
         {true, true, true, true, true, false},
         "\"setup.exe\",\"/data/\",12,4096,1970/01/01 00:00:00\r\n"},
        {oddVersion,
         {true, false, false, false, false, true},
         "\"odd.exe\",\"1.0, \"\"beta\"\"\"\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvRowLine(c.row, c.visible), c.line) << c.row.name;
}

// A CSV reader splits every row into as many fields as the header, with or
// without versions and whichever columns are shown.
TEST_F(CsvLines, EveryRowHasAsManyFieldsAsTheHeader)
{
    // The count starts at 1 because a line with n separators has n + 1 fields. A doubled quote
    // flips the flag twice and so leaves it as it was, which is enough to count fields without
    // undoing the quoting.
    const auto fields = [](const std::string &line) {
        std::size_t count = 1;
        bool inQuotes = false;
        for (const char c : line) {
            if (c == '"')
                inQuotes = !inQuotes;
            else if (c == ',' && !inQuotes)
                ++count;
        }
        return count;
    };
    ResultList list(ResultListId::Duplicates);
    // Both rows hold a comma inside a cell, one in the name and one in the version. Without quotes
    // either would add a field and shift the columns after it.
    list.rows = {Row("plain, \"named\".txt", 1, 5), VersionRow("setup.exe", "1.0, beta")};
    list.rows[0].marked = true;
    const VisibleColumns shownSets[] = {kAllShown,
                                        {true, false, true, true, true, true},
                                        {true, true, true, true, true, false},
                                        {true, false, false, false, false, true}};
    // The marked column has to appear in header and rows together, so each set of columns is tried
    // with and without it.
    for (const CsvMarks marks : {CsvMarks::LeftOut, CsvMarks::Included}) {
        for (const VisibleColumns &visible : shownSets) {
            const std::size_t header = fields(CsvHeaderLine(list, visible, marks));
            for (const ResultRow &row : list.rows)
                EXPECT_EQ(fields(CsvRowLine(row, visible, marks)), header) << row.name;
        }
    }
}

TEST_F(CsvLines, TheMarkedColumnComesLastWhenAsked)
{
    ResultList list(ResultListId::SameName);
    ResultRow marked = Row("a.txt", 2, 10);
    marked.marked = true;
    const VisibleColumns noDate = {true, true, true, true, false, false};
    EXPECT_EQ(CsvHeaderLine(list, noDate, CsvMarks::Included),
              "Name,In Folder,Duplicate #,Size (Bytes),Marked\r\n");
    EXPECT_EQ(CsvRowLine(marked, noDate, CsvMarks::Included), "\"a.txt\",\"/data/\",2,10,True\r\n");
    // An unmarked row says False and does not leave the field empty.
    EXPECT_EQ(CsvRowLine(Row("b.txt", 2, 10), noDate, CsvMarks::Included),
              "\"b.txt\",\"/data/\",2,10,False\r\n");
    // Without the last argument the marks are left out, even for a row that is marked.
    EXPECT_EQ(CsvHeaderLine(list, noDate), "Name,In Folder,Duplicate #,Size (Bytes)\r\n");
    EXPECT_EQ(CsvRowLine(marked, noDate), "\"a.txt\",\"/data/\",2,10\r\n");
}

} // namespace
} // namespace tessary::results
