// SPDX-License-Identifier: MIT
#include "results/marking.h"
#include "results/row_filter.h"
#include "results/smart_marker.h"
#include "tests/results/rows.h"
#include "tests/support/recording_host.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::results {
namespace {

using Names = std::vector<std::string>;

// Unix seconds of 1 January, 00:00 UTC, in each of the three years. The tests rely on the order
// alone: copy.jpg is older than keep.jpg, which is older than keep.png.
constexpr std::int64_t kYear2001 = 978307200;
constexpr std::int64_t kYear2003 = 1041379200;
constexpr std::int64_t kYear2005 = 1104537600;

// Gives every row the same size of 100, so that only name, folder, date and the two flags can
// decide a case.
ResultRow file(std::string name, std::int32_t groupNumber, std::string folder,
               std::int64_t modified, bool marked = false, bool selected = false)
{
    ResultRow row = testing::Row(std::move(name), groupNumber, 100, std::move(folder));
    row.modified = modified;
    row.marked = marked;
    row.selected = selected;
    return row;
}

// Two groups; the filter "jpg" hides keep.png of group 1 and all of group 2.
// copy.jpg and "doc copy.txt" are marked, keep.jpg and doc.txt selected.
ResultList twoGroups(const char *filter)
{
    // The filter is set last, on rows that already carry their marks and selection. Tests below
    // reach rows by index (2 is keep.png, 4 is "doc copy.txt"), so a change of the order here must
    // be followed there.
    ResultList list(ResultListId::Duplicates);
    list.rows = {file("keep.jpg", 1, "/photos/", kYear2003, false, true),
                 file("copy.jpg", 1, "/backup/", kYear2001, true),
                 file("keep.png", 1, "/photos/", kYear2005),
                 file("doc.txt", 2, "/photos/", kYear2001, false, true),
                 file("doc copy.txt", 2, "/backup/", kYear2003, true)};
    SetRowFilter(list, filter);
    return list;
}

Names markedNames(const ResultList &list)
{
    return testing::NamesWhere(list, [](const ResultRow &row) { return row.marked; });
}

TEST(FilteredMarking, MarkingCommandsActOnTheShownRowsOnly)
{
    using Command = std::function<std::size_t(ResultList &)>;
    // The scope argument makes the difference to markEveryRow: with MatchingRows the hidden rows
    // are left alone, without it SetAllMarks reaches them too. MarkSelected and InvertMarks take
    // no scope here and still skip hidden rows.
    const Command markAllShown
        = [](ResultList &l) { return SetAllMarks(l, true, RowScope::MatchingRows); };
    const Command markEveryRow = [](ResultList &l) { return SetAllMarks(l, true); };
    const Command clearEveryRow = [](ResultList &l) { return SetAllMarks(l, false); };
    const Command markSelected = [](ResultList &l) { return MarkSelected(l); };
    const Command invert = [](ResultList &l) { return InvertMarks(l); };
    struct Case
    {
        const char *what;
        const char *filter;
        Command command;
        Names marked;
        std::size_t changed;
    };
    // The last number counts rows whose mark changes, not rows that end up marked. With "jpg",
    // marking every row changes keep.jpg, keep.png and doc.txt, which makes 3, as the other two
    // were marked before. Inverting changes 2: keep.jpg gains its mark and copy.jpg loses it,
    // while the hidden "doc copy.txt" stays marked.
    const Case cases[] = {
        {"mark all shown", "jpg", markAllShown, {"keep.jpg", "copy.jpg", "doc copy.txt"}, 1},
        {"mark every row",
         "jpg",
         markEveryRow,
         {"keep.jpg", "copy.jpg", "keep.png", "doc.txt", "doc copy.txt"},
         3},
        {"clear every row", "jpg", clearEveryRow, {}, 2},
        {"mark selected: a hidden row is not selected",
         "jpg",
         markSelected,
         {"keep.jpg", "copy.jpg", "doc copy.txt"},
         1},
        {"invert: the hidden rows keep their marks",
         "jpg",
         invert,
         {"keep.jpg", "doc copy.txt"},
         2},
        {"mark all shown without a filter",
         "",
         markAllShown,
         {"keep.jpg", "copy.jpg", "keep.png", "doc.txt", "doc copy.txt"},
         3},
        {"mark selected without a filter",
         "",
         markSelected,
         {"keep.jpg", "copy.jpg", "doc.txt", "doc copy.txt"},
         2},
        {"invert without a filter", "", invert, {"keep.jpg", "keep.png", "doc.txt"}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because the commands change the marks in place.
        ResultList list = twoGroups(c.filter);
        EXPECT_EQ(c.command(list), c.changed);
        EXPECT_EQ(markedNames(list), c.marked);
    }
}

TEST(FilteredMarking, InvertingTwiceGivesTheMarksBack)
{
    ResultList list = twoGroups("jpg");
    // Taken before the first inversion. The comparison covers hidden rows too, so a mark changed
    // by only one of the two calls would show.
    const Marks before = CurrentMarks(list);
    InvertMarks(list);
    InvertMarks(list);
    EXPECT_EQ(CurrentMarks(list), before);
}

TEST(FilteredMarking, TheSmartMarkerMarksShownRowsButKeepsByWholeGroups)
{
    struct Case
    {
        const char *what;
        SmartMarkCriteria criteria;
        bool pngMarkedBefore;
        Names marked;
    };
    // The first three criteria switch keepAtLeastOne off, so that no row is unmarked afterwards
    // and each step shows its own effect.
    SmartMarkCriteria byFolder;
    byFolder.folders = {"/backup/"};
    byFolder.keepAtLeastOne = false;
    SmartMarkCriteria byPattern;
    byPattern.pattern = "*copy*";
    byPattern.keepAtLeastOne = false;
    SmartMarkCriteria newerFile;
    newerFile.keepAtLeastOne = false;
    newerFile.byDate = ByDate::NewerFile;
    // Leaves keepAtLeastOne at its default, which the last two cases need to be on.
    SmartMarkCriteria keepOne;
    keepOne.pattern = "*.jpg";
    // The newer-file case marks all but the oldest of each group, hidden or not: in group 1
    // copy.jpg of 2001 stays, in group 2 doc.txt of 2001. The last two cases expect the same names
    // for different reasons. With keep.png unmarked, group 1 already keeps a copy. With it marked,
    // the whole group is marked and keep.png of 2005 loses its mark; a look at the shown rows
    // alone would unmark keep.jpg of 2003 instead.
    const Case cases[] = {
        {"the folder step skips hidden rows", byFolder, false, {"copy.jpg"}},
        {"the pattern step skips hidden rows", byPattern, false, {"copy.jpg"}},
        {"a group criterion marks whole groups",
         newerFile,
         false,
         {"keep.jpg", "keep.png", "doc copy.txt"}},
        {"a hidden unmarked copy keeps its group: nothing is unmarked",
         keepOne,
         false,
         {"keep.jpg", "copy.jpg"}},
        {"keep at least one unmarks the newest of the whole group, though hidden",
         keepOne,
         true,
         {"keep.jpg", "copy.jpg"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list = twoGroups("jpg");
        // Clears hidden rows as well, or the mark of "doc copy.txt" would turn up among the
        // expected names. The mark of keep.png is set after this, since the clearing would remove
        // it.
        SetAllMarks(list, false);
        list.rows[2].marked = c.pngMarkedBefore;
        testing::RecordingHost host;
        EXPECT_EQ(SmartMark(list, c.criteria, host).status, SmartMarkStatus::Applied);
        EXPECT_EQ(markedNames(list), c.marked);
        EXPECT_EQ(HiddenRowCount(list), 3U) << "the rows stay as the filter left them";
    }
}

// With whole groups, "jpg" shows keep.png for its group: the marking
// commands leave it alone, "Mark Selected files" takes it when selected.
TEST(FilteredMarking, WithWholeGroupsTheCommandsActOnTheRowsThatMatchOnly)
{
    using Command = std::function<std::size_t(ResultList &)>;
    SmartMarkCriteria byFolder;
    byFolder.folders = {"/photos/"};
    byFolder.keepAtLeastOne = false;
    SmartMarkCriteria byPattern;
    byPattern.pattern = "keep*";
    byPattern.keepAtLeastOne = false;
    // Fits the smart marker to the Command signature. The criteria are copied into the returned
    // command, and the host lives only for the one call.
    const auto smartMark = [](const SmartMarkCriteria &criteria) {
        return Command([criteria](ResultList &l) {
            testing::RecordingHost host;
            return SmartMark(l, criteria, host).changed;
        });
    };
    struct Case
    {
        const char *what;
        Command command;
        Names marked;
    };
    // These commands add to the marks set by twoGroups or flip them, so copy.jpg and "doc
    // copy.txt" appear even where the folder or pattern does not fit them. keep.png lies in
    // /photos/ and fits "keep*", yet both steps pass it over because its name does not match the
    // filter.
    const Case cases[] = {
        {"mark all",
         [](ResultList &l) { return SetAllMarks(l, true, RowScope::MatchingRows); },
         {"keep.jpg", "copy.jpg", "doc copy.txt"}},
        {"invert", [](ResultList &l) { return InvertMarks(l); }, {"keep.jpg", "doc copy.txt"}},
        {"mark selected",
         [](ResultList &l) { return MarkSelected(l); },
         {"keep.jpg", "copy.jpg", "keep.png", "doc copy.txt"}},
        {"the folder step", smartMark(byFolder), {"keep.jpg", "copy.jpg", "doc copy.txt"}},
        {"the pattern step", smartMark(byPattern), {"keep.jpg", "copy.jpg", "doc copy.txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list = twoGroups("");
        // Set before the filter is applied, so that SetRowFilter can show keep.png for the sake of
        // its group; the assertion on byGroup stops the test if it did not.
        list.wholeGroups = true;
        SetRowFilter(list, "jpg");
        ASSERT_TRUE(list.rows[2].byGroup);
        list.rows[2].selected = true;
        c.command(list);
        EXPECT_EQ(markedNames(list), c.marked);
        // Only the two rows of group 2 are hidden: none of its names matches, so there is no match
        // to bring the group in.
        EXPECT_EQ(HiddenRowCount(list), 2U);
        EXPECT_EQ(HiddenMarkedCount(list), list.rows[4].marked ? 1U : 0U);
    }
}

} // namespace
} // namespace tessary::results
