// SPDX-License-Identifier: MIT
#include "results/result_lists.h"
#include "results/row_filter.h"
#include "tests/results/rows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::results {
namespace {

using testing::Row;
using Names = std::vector<std::string>;

// A RowFilter is built from the text and occursIn looks for it anywhere in the subject, so a
// pattern need not cover the whole name. "r*t.t" is found in "a report.txt" because "*" takes
// "epor" and the match may start and end inside the subject. "t*r" fails in "report.txt" because
// no r follows the first t.
TEST(RowFilter, FindsTheTextAnywhereIgnoringCaseWithTheWildcardsOfTheFileTypes)
{
    struct Case
    {
        const char *text;
        const char *subject;
        bool occurs;
    };
    // An empty text occurs in every subject, even an empty one, which is what lets an empty filter
    // hide nothing. In the last cases "\xFF" matches only the same byte, and "?" takes such a byte
    // as one character. Those literals are split before the "b" because b is a hex digit and would
    // otherwise be read as part of the escape.
    const Case cases[] = {
        {"", "anything.txt", true},
        {"", "", true},
        {"port", "Report.TXT", true},
        {"REPORT", "my report.txt", true},
        {"report.txt", "report.txt", true},
        {"reports", "report.txt", false},
        {"r*t.t", "a report.txt", true},
        {"r*x", "report.txt", true},
        {"t*r", "report.txt", false},
        {"rep?rt", "Repört 2", true}, // "?" takes one character, not one byte
        {"rep??rt", "Repört 2", false},
        {"txt?", "report.txt", false}, // "?" needs a character to take
        {"***", "", true},
        {"*", "x", true},
        {"?", "", false},
        // A filter is a search for a part: "." finds only texts with a dot.
        {".", "README", false},
        {".", "a.b", true},
        {"*.*", "README", false},
        // Folding beyond ASCII, and texts that are not UTF-8.
        {"ÄRGER", "über ärger", true},
        {"ω", "ΩMEGA", true},
        {"k", "\xE2\x84\xAA", true}, // KELVIN SIGN folds to k
        {"\xFF",
         "a\xFF"
         "b",
         true},
        {"\xFF",
         "a\xFE"
         "b",
         false},
        {"a?b",
         "a\xFF"
         "b",
         true},
    };
    for (const Case &c : cases) {
        // The loop reports the same line for every case, so the trace is what tells which pair
        // failed.
        SCOPED_TRACE(std::string(c.text) + " in " + c.subject);
        EXPECT_EQ(RowFilter(c.text).occursIn(c.subject), c.occurs);
    }
}

// Five rows in three groups: 1 holds IMG_1.jpg and notes.txt, 2 holds img_2.JPG and plan.odt, 3
// holds song.ogg alone. The filter "img" thus hits one row in each of the first two groups and
// none in the third. Tests use the positions too: rows[1] is notes.txt, and 5 is the index of the
// first row added later.
ResultList photoList()
{
    ResultList list(ResultListId::Duplicates);
    list.rows = {Row("IMG_1.jpg", 1, 10, "/home/u/Pictures/"), Row("notes.txt", 1, 10, "/srv/"),
                 Row("img_2.JPG", 2, 10, "/backup/"), Row("plan.odt", 2, 10, "/home/u/pictures/"),
                 Row("song.ogg", 3, 10, "/music/")};
    return list;
}

// Reads the stored hidden flag and keeps list order, so comparing the result checks the order of
// the rows as well as which are shown.
Names shownNames(const ResultList &list)
{
    return testing::NamesWhere(list, [](const ResultRow &row) { return !row.hidden; });
}

TEST(SetRowFilter, ShowsTheRowsWhoseNameOrFolderContainsTheText)
{
    struct Case
    {
        const char *text;
        Names shown;
    };
    const Case cases[] = {
        {"", {"IMG_1.jpg", "notes.txt", "img_2.JPG", "plan.odt", "song.ogg"}},
        {"img", {"IMG_1.jpg", "img_2.JPG"}},
        {"pictures", {"IMG_1.jpg", "plan.odt"}}, // the folder, in either case
        {"*.jpg", {"IMG_1.jpg", "img_2.JPG"}},
        {"/home/*/", {"IMG_1.jpg", "plan.odt"}},
        {"u/plan", {}}, // name and folder are searched apart
        {"zzz", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from a fresh list, so no flag left by the case before can help it pass.
        ResultList list = photoList();
        // The return value is the number of rows hidden, not shown: "img" shows 2 of 5 rows and
        // returns 3. HiddenRowCount must give the same number afterwards, and the list keeps the
        // text exactly as it was given.
        const std::size_t hidden = SetRowFilter(list, c.text);
        EXPECT_EQ(shownNames(list), c.shown);
        EXPECT_EQ(hidden, list.rows.size() - c.shown.size());
        EXPECT_EQ(HiddenRowCount(list), hidden);
        EXPECT_EQ(list.filter.text(), c.text);
    }
}

// Selection and mark are treated differently: a row going out of sight is deselected, while its
// mark stays and HiddenMarkedCount reports it. All five rows start marked and "img" shows two,
// hence three hidden marks.
TEST(SetRowFilter, AHiddenRowLosesItsSelectionButKeepsItsMark)
{
    ResultList list = photoList();
    for (ResultRow &row : list.rows) {
        row.marked = true;
        row.selected = true;
    }
    SetRowFilter(list, "img");
    EXPECT_EQ(HiddenMarkedCount(list), 3U);
    for (const ResultRow &row : list.rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.marked);
        // Checks both directions: hidden rows lose the selection and the rows still shown keep
        // theirs.
        EXPECT_EQ(row.selected, !row.hidden);
    }
    SetRowFilter(list, "");
    EXPECT_EQ(HiddenRowCount(list), 0U);
    EXPECT_EQ(HiddenMarkedCount(list), 0U);
}

TEST(SetRowFilter, TheFilterStaysWithItsRowsThroughASortAndAppliesToNewRows)
{
    ResultList list = photoList();
    SetRowFilter(list, "img");
    list.sortResultList(ColName, 1);
    // The sort moves whole rows, flags included, so the same two rows are shown in their new order
    // without applying the filter again.
    EXPECT_EQ(shownNames(list), (Names{"img_2.JPG", "IMG_1.jpg"}));
    list.rows.push_back(Row("IMG_3.png", 4, 10, "/new/"));
    list.rows.push_back(Row("other.png", 4, 10, "/new/"));
    // The second argument is the index of the first new row. The list now has 7 rows, so it is 5,
    // and the result counts only hidden rows from there on: 1 for other.png, although 4 rows of
    // the list are hidden in all.
    EXPECT_EQ(ApplyRowFilter(list, list.rows.size() - 2), 1U);
    EXPECT_EQ(shownNames(list), (Names{"img_2.JPG", "IMG_1.jpg", "IMG_3.png"}));
    for (ResultRow &row : list.rows)
        if (row.name == "img_2.JPG")
            row.name = "renamed.JPG";
    // Changing a name does not touch the stored flag, so the filter has to be applied again after
    // a rename. Without an index it covers the whole list: 2 of 7 rows still match and 5 are
    // hidden.
    EXPECT_EQ(ApplyRowFilter(list), 5U);
    EXPECT_EQ(shownNames(list), (Names{"IMG_1.jpg", "IMG_3.png"}));
}

// Every list gets a filter first, so a list that clearAll passed over would still hold "x" and
// fail here.
TEST(SetRowFilter, ANewSearchEmptiesTheFilterOfEveryList)
{
    ResultLists lists;
    for (ResultList &list : lists.lists)
        SetRowFilter(list, "x");
    lists.clearAll();
    for (const ResultList &list : lists.lists)
        EXPECT_TRUE(list.filter.empty());
}

// Collects the rows flagged byGroup, those shown because another row of their group matches and
// not because they match themselves.
Names byGroupNames(const ResultList &list)
{
    return testing::NamesWhere(list, [](const ResultRow &row) { return row.byGroup; });
}

// Whole groups: a group with a row that matches is shown whole, the other
// rows flagged as shown for their group; lists without groups show the
// rows that match only.
TEST(WholeGroups, AGroupWithARowThatMatchesIsShownWhole)
{
    struct Case
    {
        const char *what;
        ResultListId id;
        const char *text;
        bool wholeGroups;
        Names shown;
        // A subset of shown: the rows there that do not match the text themselves.
        Names byGroup;
    };
    // The loop adds NOTES.TXT to group 3 and two rows numbered -1. "img" hits groups 1 and 2, so
    // notes.txt and plan.odt come along while group 3 stays hidden. "orphan" does not bring
    // stray.bin, as sharing -1 does not make a group. In the Same Name list "/srv/" brings
    // NOTES.TXT, not IMG_1.jpg, which only has the same number as notes.txt.
    const Case cases[] = {
        {"copies by number",
         ResultListId::Duplicates,
         "img",
         true,
         {"IMG_1.jpg", "notes.txt", "img_2.JPG", "plan.odt"},
         {"notes.txt", "plan.odt"}},
        {"a folder match shows its group",
         ResultListId::Portions,
         "/music/",
         true,
         {"song.ogg", "NOTES.TXT"},
         {"NOTES.TXT"}},
        {"box off", ResultListId::Duplicates, "img", false, {"IMG_1.jpg", "img_2.JPG"}, {}},
        {"no filter",
         ResultListId::Duplicates,
         "",
         true,
         {"IMG_1.jpg", "notes.txt", "img_2.JPG", "plan.odt", "song.ogg", "NOTES.TXT", "orphan.bin",
          "stray.bin"},
         {}},
        {"nothing matches", ResultListId::Duplicates, "zzz", true, {}, {}},
        {"a row without a number has no group",
         ResultListId::Duplicates,
         "orphan",
         true,
         {"orphan.bin"},
         {}},
        // Same Name groups by the name, letter case ignored, not by number.
        {"equal names",
         ResultListId::SameName,
         "/srv/",
         true,
         {"notes.txt", "NOTES.TXT"},
         {"NOTES.TXT"}},
        {"zero size: no groups",
         ResultListId::ZeroSize,
         "img",
         true,
         {"IMG_1.jpg", "img_2.JPG"},
         {}},
        {"read errors: no groups",
         ResultListId::ReadErrors,
         "img",
         true,
         {"IMG_1.jpg", "img_2.JPG"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list(c.id);
        list.rows = photoList().rows;
        list.rows.push_back(Row("NOTES.TXT", 3, 10, "/docs/"));
        list.rows.push_back(Row("orphan.bin", -1, 10, "/docs/"));
        list.rows.push_back(Row("stray.bin", -1, 10, "/docs/"));
        // Set before the filter is applied, because SetRowFilter takes the choice into account
        // when it sets the flags.
        list.wholeGroups = c.wholeGroups;
        const std::size_t hidden = SetRowFilter(list, c.text);
        EXPECT_EQ(shownNames(list), c.shown);
        EXPECT_EQ(byGroupNames(list), c.byGroup);
        EXPECT_EQ(hidden, list.rows.size() - c.shown.size());
        EXPECT_EQ(HiddenRowCount(list), hidden);
    }
}

TEST(WholeGroups, TurningItOffHidesTheGroupsRowsAgainAndTheirSelectionGoes)
{
    ResultList list = photoList();
    list.wholeGroups = true;
    SetRowFilter(list, "img");
    list.rows[1].selected = true; // notes.txt, shown for its group
    list.rows[1].marked = true;
    // Changing the choice applies the filter again and returns the new hidden count: 3 with only
    // the two matches shown, then 1 when it is turned back on, since song.ogg is alone in group 3
    // and does not match.
    EXPECT_EQ(SetWholeGroups(list, false), 3U);
    EXPECT_EQ(shownNames(list), (Names{"IMG_1.jpg", "img_2.JPG"}));
    EXPECT_TRUE(byGroupNames(list).empty());
    EXPECT_FALSE(list.rows[1].selected);
    EXPECT_TRUE(list.rows[1].marked);
    EXPECT_EQ(SetWholeGroups(list, true), 1U);
    EXPECT_EQ(byGroupNames(list), (Names{"notes.txt", "plan.odt"}));
}

TEST(WholeGroups, AnArrivingRowThatMatchesShowsTheEarlierRowsOfItsGroup)
{
    ResultList list = photoList();
    list.wholeGroups = true;
    SetRowFilter(list, "img");
    list.rows.push_back(Row("img_3.jpg", 3, 10, "/new/"));
    list.rows.push_back(Row("copy.ogg", 3, 10, "/new/"));
    EXPECT_EQ(ApplyRowFilter(list, 5), 0U);
    EXPECT_EQ(shownNames(list), (Names{"IMG_1.jpg", "notes.txt", "img_2.JPG", "plan.odt",
                                       "song.ogg", "img_3.jpg", "copy.ogg"}));
    EXPECT_EQ(byGroupNames(list), (Names{"notes.txt", "plan.odt", "song.ogg", "copy.ogg"}));
}

// clearAll drops the filter text but must leave wholeGroups alone, as it is a setting and not part
// of a search's results.
TEST(WholeGroups, ANewSearchKeepsTheChoiceOfEveryList)
{
    ResultLists lists;
    for (ResultList &list : lists.lists)
        list.wholeGroups = true;
    lists.clearAll();
    for (const ResultList &list : lists.lists)
        EXPECT_TRUE(list.wholeGroups);
}

// Zero gives an empty text, so there is no message when nothing is hidden. The number is written
// as plain digits, without separators for thousands.
TEST(HiddenRowsText, NamesTheRowsTheFilterHidesAndIsEmptyWithoutAny)
{
    EXPECT_EQ(HiddenRowsText(0), "");
    EXPECT_EQ(HiddenRowsText(1), "1 rows hidden by the filter");
    EXPECT_EQ(HiddenRowsText(1234567), "1234567 rows hidden by the filter");
}

// An upper limit, not an exact size, so smaller layouts pass too. With a std::string of 32 bytes
// it comes to 32 + 32 + 32 + 8 = 104 bytes; a new field that does not fit in the last word breaks
// it.
TEST(ResultRow, TheFilterFlagCostsTheRowNoSpace)
{
    // The name, two shared texts, the size and the date, the identity and
    // the stamp, and one word for the group number, the colour and the flags.
    EXPECT_LE(sizeof(ResultRow), sizeof(std::string) + 4 * 8 + 2 * 16 + 8);
}

} // namespace
} // namespace tessary::results
