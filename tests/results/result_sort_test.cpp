// SPDX-License-Identifier: MIT
#include "engine/case_fold.h"
#include "results/result_lists.h"
#include "tests/results/rows.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::results {
namespace {

using testing::Names;
using testing::Row;
using testing::VersionRow;
using Strings = std::vector<std::string>;

// The rows are taken by value and moved in, so a test can pass a braced list or give up its own
// vector. The list has not been sorted yet when it is returned.
ResultList ListOf(std::vector<ResultRow> rows, ResultListId id = ResultListId::Duplicates)
{
    ResultList list(id);
    list.rows = std::move(rows);
    return list;
}

TEST(ResultSort, OrderMarkerMovesToTheSortedHeader)
{
    ResultList list = ListOf({Row("b", 1, 20), Row("a", 2, 10), Row("c", 3, 30)});
    list.sortResultList(ColName, 0);
    EXPECT_EQ(list.headers[0], "^ Name");

    list.sortResultList(ColSize, 1);
    EXPECT_EQ(list.headers[0], "Name");
    EXPECT_EQ(list.headers[3], "v Size (Bytes)");
    EXPECT_EQ(Names(list), (Strings{"c", "b", "a"}));
    // sortCell is the index of the header, counted from 0, and sortOrder is 1 for descending.
    EXPECT_EQ(list.sortCell, 3);
    EXPECT_EQ(list.sortOrder, 1);
    EXPECT_TRUE(list.sorted);

    list.sortResultList(ColSize, 0);
    EXPECT_EQ(list.headers[3], "^ Size (Bytes)");
    EXPECT_EQ(Names(list), (Strings{"a", "b", "c"}));
    // A marker is one character and a space, so a space in second place gives it away; none of the
    // plain headers has one there. Exactly one header may carry it after three sorts.
    const auto marked = std::count_if(list.headers.begin(), list.headers.end(),
                                      [](const std::string &h) { return h[1] == ' '; });
    EXPECT_EQ(marked, 1);
}

TEST(ResultSort, HeadersOfTheListsAndTheVersionCapital)
{
    const ResultList zero(ResultListId::ZeroSize);
    const ResultList errors(ResultListId::ReadErrors);
    // The zero-size list writes "File Version" with a capital V, where the read errors have a
    // small one. Code that looks for a header by its text has to allow for both.
    EXPECT_EQ(zero.headers,
              (std::array<std::string, 6>{"Name", "In Folder", "Duplicate #", "Size (Bytes)",
                                          "Date Modified", "File Version"}));
    EXPECT_EQ(errors.headers[5], "File version");
    EXPECT_EQ(StripOrderMarker("v Date Modified"), "Date Modified");
    // Text without a marker comes back whole, so stripping can be applied to any of the headers.
    EXPECT_EQ(StripOrderMarker("Size (Bytes)"), "Size (Bytes)");
}

TEST(ResultSort, NumbersSortByValueBeyondTenDigits)
{
    // The cells are only filled to ten characters, so compared as text 12345678901 would come
    // before 2147483648. The latter also lies just beyond 32 bits, and -1 has to sort below every
    // real size.
    ResultList list = ListOf({Row("big", 1, 12345678901), Row("small", 1, 999),
                              Row("mid", 1, 2147483648), Row("none", 1, -1)});
    list.sortResultList(ColSize, 0);
    EXPECT_EQ(Names(list), (Strings{"none", "small", "mid", "big"}));

    // As text g10 and g100 would come before g9; by value the error number -3 comes first.
    list.rows = {Row("g10", 10), Row("g9", 9), Row("err", -3), Row("g100", 100)};
    list.sortResultList(ColGroupNumber, 0);
    EXPECT_EQ(Names(list), (Strings{"err", "g9", "g10", "g100"}));
}

TEST(ResultSort, NamesAndFoldersCompareCaseFolded)
{
    ResultList list
        = ListOf({Row("b.txt", 1, 0, "/Zed/"), Row("\xC3\x89t\xC3\xA9.txt", 1, 0, "/a/"),
                  Row("A.txt", 1, 0, "/b/"), Row("\xC3\xA9T\xC3\x89.TXT", 1, 0, "/C/")});
    list.sortResultList(ColName, 0);
    // "Été" and "éTÉ" fold to the same name and keep their order.
    EXPECT_EQ(Names(list),
              (Strings{"A.txt", "b.txt", "\xC3\x89t\xC3\xA9.txt", "\xC3\xA9T\xC3\x89.TXT"}));
    list.sortResultList(ColFolder, 0);
    // The folders run /a/, /b/, /C/, /Zed/. By plain byte order the capitals would come first.
    EXPECT_EQ(Names(list),
              (Strings{"\xC3\x89t\xC3\xA9.txt", "A.txt", "\xC3\xA9T\xC3\x89.TXT", "b.txt"}));

    list.rows = {Row("1", 0, 0, "/Photos/"), Row("2", 0, 0, "/music/"), Row("3", 0, 0, "/photos/"),
                 Row("4", 0, 0, "/PHOTOS/"), Row("5", 0, 0, "/Music/")};
    list.sortResultList(ColFolder, 1);
    // Descending order puts the three spellings of photos before the two of music, and within each
    // the rows stay in the order they were added.
    EXPECT_EQ(Names(list), (Strings{"1", "3", "4", "2", "5"}));
}

TEST(ResultSort, EqualKeysKeepTheirOrderInBothDirections)
{
    ResultList list = ListOf({Row("x1", 2), Row("y1", 1), Row("x2", 2), Row("y2", 1)});
    list.sortResultList(ColGroupNumber, 0);
    EXPECT_EQ(Names(list), (Strings{"y1", "y2", "x1", "x2"}));
    list.sortResultList(ColGroupNumber, 1);
    // Descending is not the ascending result turned round, which would give x2, x1, y2, y1. The
    // comparison is reversed and the sort stays stable.
    EXPECT_EQ(Names(list), (Strings{"x1", "x2", "y1", "y2"}));
}

TEST(ResultSort, DatesSortByTimeWithTheUnreadableDateFirst)
{
    std::vector<ResultRow> rows = {Row("new"), Row("none"), Row("old")};
    rows[0].modified = 2000000000;
    rows[1].modified = kNoDate;
    // A time below zero is a real date before 1970, so it must sort after kNoDate and not be taken
    // for a missing one.
    rows[2].modified = -100;
    ResultList list = ListOf(std::move(rows));
    list.sortResultList(ColDate, 0);
    EXPECT_EQ(Names(list), (Strings{"none", "old", "new"}));
}

TEST(ResultSort, VersionColumnSortsByKeyAndToleratesRowsWithoutVersion)
{
    ResultList list = ListOf({VersionRow("win10", "10.00.19041.01"), Row("plain"),
                              VersionRow("win8", "10.00.9600.01"), VersionRow("empty", "")});
    list.sortResultList(ColVersion, 1);
    // The keys differ at 19041 against 09600, so win10 leads. The row without a version and the
    // one with an empty version compare as equal and keep their order at the end.
    EXPECT_EQ(Names(list), (Strings{"win10", "win8", "plain", "empty"}));
    EXPECT_EQ(list.headers[5], "v File version");
    EXPECT_EQ(list.sortCell, 5);
    EXPECT_EQ(list.rows[0].cell(5), "10.00.19041.01");
}

TEST(ResultSort, ColumnOutsideTheHeadersChangesNothing)
{
    ResultList list = ListOf({Row("b"), Row("a")});
    // 0 is refused as well as 7: the column constants do not start at 0, unlike the header index
    // in sortCell.
    list.sortResultList(7, 0);
    list.sortResultList(0, 0);
    EXPECT_EQ(Names(list), (Strings{"b", "a"}));
    EXPECT_FALSE(list.sorted);
}

// Not a timing: a list of a million rows sorts by name and by size and every
// row stays whole (measured by hand: well under a second per sort in a
// release build). Unoptimised and sanitizer builds check fewer rows.
TEST(ResultSort, AMillionRowsSortByNameAndSize)
{
#ifdef NDEBUG
    constexpr std::int64_t kRows = 1000000;
#else
    constexpr std::int64_t kRows = 100000;
#endif
    // The name can be worked out again from the size, which lets a row be checked after sorting.
    // Names repeat in another case: size 7 gives File7.JPG and size 99998 gives file7.JPG, which
    // fold to the same.
    const auto nameOf = [](std::int64_t size) {
        return (size % 2 ? "File" : "file") + std::to_string(size % 99991) + ".JPG";
    };
    ResultList list(ResultListId::Duplicates);
    list.rows.reserve(kRows);
    for (std::int64_t i = 0; i < kRows; ++i) {
        // 7919 shares no factor with a power of ten, so i * 7919 % kRows takes each value from 0
        // to kRows - 1 once. The product reaches about 7.9 billion and needs the 64-bit type.
        const std::int64_t size = i * 7919 % kRows; // every size once, shuffled
        list.rows.push_back(Row(nameOf(size), static_cast<std::int32_t>(i / 3), size));
    }
    // Finds rows whose name and size were parted by a sort, which checking the order alone would
    // miss.
    const auto intact = [&] {
        return std::all_of(list.rows.begin(), list.rows.end(),
                           [&](const ResultRow &row) { return row.name == nameOf(row.size); });
    };

    list.sortResultList(ColName, 0);
    // is_sorted accepts neighbours that compare equal, as the names that differ only in case do
    // here.
    EXPECT_TRUE(std::is_sorted(list.rows.begin(), list.rows.end(),
                               [](const ResultRow &a, const ResultRow &b) {
                                   return engine::CompareFolded(a.name, b.name) < 0;
                               }));
    EXPECT_TRUE(intact());

    list.sortResultList(ColSize, 1);
    // Since every size occurs once, the ends of the descending list are known exactly.
    EXPECT_EQ(list.rows.front().size, kRows - 1);
    EXPECT_EQ(list.rows.back().size, 0);
    EXPECT_TRUE(
        std::is_sorted(list.rows.begin(), list.rows.end(),
                       [](const ResultRow &a, const ResultRow &b) { return a.size > b.size; }));
    EXPECT_TRUE(intact());
}

} // namespace
} // namespace tessary::results
