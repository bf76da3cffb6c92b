// SPDX-License-Identifier: MIT
#include "results/smart_marker.h"
#include "tests/results/rows.h"
#include "tests/support/recording_host.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::results {
namespace {

using Texts = std::vector<std::string>;

// Two file times in seconds, 730 days apart. The date criteria below depend only on the first
// being the older one.
constexpr std::int64_t kYear2001 = 978307200;
constexpr std::int64_t kYear2003 = 1041379200;

// The folder must end with a slash, as the folder lookups compare it exactly. Rows fall into group
// 1 and get the older date unless a test says otherwise, so files made with the defaults are
// copies of each other.
ResultRow fileIn(std::string folder, std::string name, std::int32_t groupNumber = 1,
                 std::int64_t modified = kYear2001, bool marked = false)
{
    ResultRow row = testing::Row(std::move(name), groupNumber, 100, std::move(folder));
    row.modified = modified;
    row.marked = marked;
    return row;
}

// Lists the folders by index, which makes the order in which MarkerFolders stores them part of
// each comparison.
Texts folderTexts(const MarkerFolders &folders)
{
    Texts texts;
    for (std::size_t i = 0; i < folders.size(); ++i)
        texts.push_back(folders.folder(i));
    return texts;
}

// Names come in the list's current order, which is the order after SmartMark's own sort when a
// group criterion was used.
Texts markedNames(const ResultList &list)
{
    Texts names;
    for (const ResultRow &row : list.rows) {
        if (row.marked)
            names.push_back(row.name);
    }
    return names;
}

TEST(MarkerFolders, ClimbsToTheRootAndStopsAtAFolderAlreadyPresent)
{
    struct Case
    {
        const char *what;
        Texts rowFolders;
        Texts collected;
    };
    // CollectFolders adds each row's folder with all its parents once and sorts them by bytes. A
    // parent is a prefix of its children and so comes first, whatever order the rows had. "/home/a
    // b/" precedes "/home/a/" because a space (0x20) is less than a slash (0x2F).
    const Case cases[] = {
        {"a folder and every folder above it, up to /, sorted by path",
         {"/home/a/b/", "/home/a/c/"},
         {"/", "/home/", "/home/a/", "/home/a/b/", "/home/a/c/"}},
        {"rows all in / give / alone", {"/", "/"}, {"/"}},
        {"parents met after their children still come first",
         {"/z/", "/a/b/", "/a/"},
         {"/", "/a/", "/a/b/", "/z/"}},
        {"letter case makes two folders, capitals first",
         {"/d/pics/", "/d/Pics/"},
         {"/", "/d/", "/d/Pics/", "/d/pics/"}},
        {"bytes compare unsigned: a space before the slash",
         {"/home/a/x/", "/home/a b/"},
         {"/", "/home/", "/home/a b/", "/home/a/", "/home/a/x/"}},
        {"a name that is not UTF-8 is kept as its bytes, ordered by them",
         {"/d/caf\xE9/", "/d/caf\xC3\xA9/"},
         {"/", "/d/", "/d/caf\xC3\xA9/", "/d/caf\xE9/"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list(ResultListId::Duplicates);
        for (const std::string &folder : c.rowFolders)
            list.rows.push_back(fileIn(folder, "f"));
        const MarkerFolders folders = CollectFolders(list);
        EXPECT_EQ(folderTexts(folders), c.collected);
        // Finding a folder and reading it back must give the same text, so the lookup has to agree
        // with the positions after sorting.
        for (const std::string &folder : c.collected)
            EXPECT_EQ(folders.folder(folders.find(folder)), folder);
    }
    MarkerFolders folders;
    folders.addParentFolders("/d/Pics/");
    // Lookup is exact: another letter case or a missing final slash finds nothing and gives npos.
    EXPECT_EQ(folders.find("/d/PICS/"), MarkerFolders::npos);
    EXPECT_EQ(folders.find("/d/Pics"), MarkerFolders::npos);
}

// Without CollectFolders there is no sorting: a folder is appended first and its parents after it.
// "/home/a/b/" fills indexes 0 to 3, then "/home/a/c/" becomes 4 and the climb stops at the known
// "/home/a/". The result is the index of the folder asked for, so "/home/" gives 2. A text without
// a slash adds nothing and gives npos.
TEST(MarkerFolders, AddParentFoldersAppendsUntilAFolderAlreadyPresent)
{
    MarkerFolders folders;
    EXPECT_EQ(folders.addParentFolders("/home/a/b/"), 0U);
    EXPECT_EQ(folders.addParentFolders("/home/a/c/"), 4U);
    EXPECT_EQ(folders.addParentFolders("/home/"), 2U);
    EXPECT_EQ(folders.addParentFolders("no-slash"), MarkerFolders::npos);
    EXPECT_EQ(folderTexts(folders), (Texts{"/home/a/b/", "/home/a/", "/home/", "/", "/home/a/c/"}));
}

TEST(MarkerFolders, CountsTheRowsInEachFolderAndBelowIt)
{
    ResultList list(ResultListId::Duplicates);
    list.rows = {fileIn("/a/b/", "1"), fileIn("/a/", "2"), fileIn("/a/b/", "3"),
                 fileIn("/a/c/d/", "4"), fileIn("/e/", "5")};
    const MarkerFolders folders = CollectFolders(list);
    struct Count
    {
        const char *folder;
        std::int64_t in;
        std::int64_t inOrBelow;
    };
    // "/a/" holds one row itself, two in "/a/b/" and one in "/a/c/d/", which makes 4 in or below.
    // "/a/c/" has no row of its own and is present only as a parent, hence 0 and 1.
    for (const Count &c : {Count{"/", 0, 5}, Count{"/a/", 1, 4}, Count{"/a/b/", 2, 2},
                           Count{"/a/c/", 0, 1}, Count{"/a/c/d/", 1, 1}, Count{"/e/", 1, 1}}) {
        SCOPED_TRACE(c.folder);
        const std::size_t i = folders.find(c.folder);
        // Must stop the test here, since npos would otherwise be used as an index in the next two
        // lines.
        ASSERT_NE(i, MarkerFolders::npos);
        EXPECT_EQ(folders.rowsIn(i), c.in);
        EXPECT_EQ(folders.rowsInOrBelow(i), c.inOrBelow);
    }
}

// Three selected rows lie in two folders, and each folder is reported once, in the order of the
// folders and not of the rows. "/x/pics/" must stay out, as it differs from "/x/Pics/" in letter
// case.
TEST(MarkerFolders, GetSelectionsFindsTheFoldersOfTheSelectedRowsExactly)
{
    ResultList list(ResultListId::Duplicates);
    list.rows = {fileIn("/x/Pics/", "1"), fileIn("/x/pics/", "2"), fileIn("/x/Pics/", "3"),
                 fileIn("/y/", "4"), fileIn("/x/caf\xE9/", "5")};
    const MarkerFolders folders = CollectFolders(list);
    for (std::size_t r : {4U, 2U, 0U})
        list.rows[r].selected = true;
    // Added after the folders were collected, so its folder cannot be found; such a row is
    // skipped.
    list.rows.push_back(fileIn("/not/collected/", "6")); // must not fail
    list.rows.back().selected = true;

    Texts found;
    for (const std::size_t i : FoldersOfSelectedRows(list, folders))
        found.push_back(folders.folder(i));
    EXPECT_EQ(found, (Texts{"/x/Pics/", "/x/caf\xE9/"}));
}

// One group of two files below /A/ (one of them in /A/B/) and one group of
// two files elsewhere; rows outside groups in /A/ and /Z/.
ResultList folderList()
{
    ResultList list(ResultListId::Duplicates);
    list.rows
        = {fileIn("/A/", "a-old.jpg", 1, kYear2001), fileIn("/A/B/", "a-new.jpg", 1, kYear2003),
           fileIn("/a/", "lower.jpg", 2, kYear2001), fileIn("/Z/", "z.gif", 2, kYear2003),
           fileIn("/A/", "lone.txt", 3)};
    return list;
}

// The tests rely on these defaults: subfolders are included, one file per group is kept, and the
// newest is the one kept. With no folder and no pattern set they mark nothing by themselves.
SmartMarkCriteria defaults()
{
    return {};
}

// Marking comes first and keeping second. "/A/" with its subfolders marks a-old.jpg, a-new.jpg and
// lone.txt; the keep pass then unmarks the newest of group 1, a-new.jpg, and lone.txt as the only
// file of group 3, leaving a-old.jpg. The criteria are built from one another, so each case
// differs from its neighbour in one setting.
TEST(SmartMark, MarksByFolderAndPatternThenKeepsOnePerGroup)
{
    struct Case
    {
        const char *what;
        SmartMarkCriteria criteria;
        Texts marked;
    };
    SmartMarkCriteria subFolder = defaults();
    subFolder.folders = {"/A/"};
    SmartMarkCriteria noKeep = subFolder;
    noKeep.keepAtLeastOne = false;
    SmartMarkCriteria exact = noKeep;
    exact.subFolder = false;
    SmartMarkCriteria pattern = defaults();
    pattern.keepAtLeastOne = false;
    // Several patterns are separated by semicolons, and the space after one is not part of the
    // next.
    pattern.pattern = "*.JPG; z*.gif";
    SmartMarkCriteria keepOldest = subFolder;
    keepOldest.leaveDate = KeepDate::KeepOldestFiles;
    const Case cases[] = {
        {"below /A/: both files of group 1 marked, the newer kept, the lone row kept",
         subFolder,
         {"a-old.jpg"}},
        {"exactly /A/: only rows whose folder is /A/, not /A/B/ or /a/",
         exact,
         {"a-old.jpg", "lone.txt"}},
        {"keep the oldest instead", keepOldest, {"a-new.jpg"}},
        {"without keep at least one both stay marked",
         noKeep,
         {"a-old.jpg", "a-new.jpg", "lone.txt"}},
        {"patterns ignore letter case", pattern, {"a-old.jpg", "a-new.jpg", "lower.jpg", "z.gif"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // SmartMark changes marks and may reorder the rows, so every case needs its own list.
        ResultList list = folderList();
        testing::RecordingHost host;
        const SmartMarkOutcome outcome = SmartMark(list, c.criteria, host);
        EXPECT_EQ(outcome.status, SmartMarkStatus::Applied);
        EXPECT_EQ(markedNames(list), c.marked);
    }
}

TEST(SmartMark, GroupCriteriaRewriteTheMarksOfGroupsOnly)
{
    struct Case
    {
        const char *what;
        ResultListId id;
        std::vector<ResultRow> rows;
        SmartMarkCriteria criteria;
        Texts marked;
    };
    // The folder "/" marks every row, and the date criterion then decides again within each group.
    // That is why the 2001 file ends up unmarked although it was marked at the start and lies
    // below "/".
    SmartMarkCriteria newerFile = defaults();
    newerFile.keepAtLeastOne = false;
    newerFile.byDate = ByDate::NewerFile;
    newerFile.folders = {"/"};
    SmartMarkCriteria keepNewestVersion = defaults();
    // The keep date is switched off so that the version alone decides which file of the group is
    // kept.
    keepNewestVersion.leaveDate = KeepDate::Unspecified;
    keepNewestVersion.keepVersion = KeepVersion::KeepNewestVersion;
    SmartMarkCriteria keepOldestVersion = keepNewestVersion;
    keepOldestVersion.keepVersion = KeepVersion::KeepOldestVersion;
    // By date alone, the 30 byte file from 2001 would stay and the other two be marked. The size
    // criterion runs later and overrides this: it marks the files of 30 and 20 bytes and leaves
    // the smallest, X.
    SmartMarkCriteria dateThenSize = newerFile;
    dateThenSize.bySize = BySize::LargestFile;
    // These rows start out marked, because the version criteria here only take marks away: the
    // kept version loses its mark and the other keeps it.
    const auto v = [](std::string name, std::string version) {
        ResultRow row = fileIn("/v/", std::move(name), 1, kYear2001, true);
        row.hasVersion = true;
        row.version = std::move(version);
        return row;
    };
    // The number -1 leaves the name as the only thing to group by, so x and X must be joined
    // regardless of letter case.
    const auto sizedName = [](std::string name, std::int64_t size, std::int64_t modified) {
        ResultRow row = fileIn("/s/", std::move(name), -1, modified);
        row.size = size;
        return row;
    };
    const Case cases[] = {
        {"Newer File: the 2001 file stays, both 2003 files are marked, the lone row is a group "
         "and stays unmarked",
         ResultListId::Duplicates,
         {fileIn("/d/", "2003a", 1, kYear2003, false), fileIn("/d/", "2001", 1, kYear2001, true),
          fileIn("/d/", "2003b", 1, kYear2003, false), fileIn("/d/", "lone", 2)},
         newerFile,
         {"2003a", "2003b"}},
        {"Keep Newest Version keeps the highest version",
         ResultListId::Duplicates,
         {v("one", "1.00.0000"), v("two", "2.00.0000")},
         keepNewestVersion,
         {"one"}},
        {"Keep Oldest Version keeps the lowest version",
         ResultListId::Duplicates,
         {v("one", "1.00.0000"), v("two", "2.00.0000")},
         keepOldestVersion,
         {"two"}},
        {"of several criteria the last decides: by size after by date",
         ResultListId::SameName,
         {sizedName("x", 30, kYear2001), sizedName("X", 10, kYear2003),
          sizedName("x", 20, kYear2003)},
         dateThenSize,
         {"x", "x"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResultList list(c.id);
        list.rows = c.rows;
        testing::RecordingHost host;
        const SmartMarkOutcome outcome = SmartMark(list, c.criteria, host);
        EXPECT_EQ(outcome.status, SmartMarkStatus::Applied);
        // Criteria that work on groups sort the list, and the outcome reports this so that a
        // caller knows row positions have changed.
        EXPECT_TRUE(outcome.reordered);
        EXPECT_EQ(markedNames(list), c.marked);
    }
}

// Marks set beforehand are the starting point and are not cleared. The keep pass takes one from
// each group: a-new.jpg, z.gif and the lone lone.txt.
TEST(SmartMark, AfterMarkAllTheDefaultsUnmarkTheNewestFileOfEveryGroup)
{
    ResultList list = folderList();
    SetAllMarks(list, true);
    testing::RecordingHost host;
    SmartMark(list, defaults(), host);
    EXPECT_EQ(markedNames(list), (Texts{"a-old.jpg", "lower.jpg"}));
}

// last.jpg is the only row of group 2, so the keep pass unmarks it although the pattern matches.
// In group 1 the newer two.jpg is unmarked, which leaves one.jpg.
TEST(SmartMark, APatternNeverMarksTheLastCopyOfAGroupWithTheDefaults)
{
    // Group 2 lost its other files to a delete; group 1 still has two.
    for (const ResultListId id : {ResultListId::Duplicates, ResultListId::Portions}) {
        SCOPED_TRACE(static_cast<int>(id));
        ResultList list(id);
        list.rows = {fileIn("/p/", "last.jpg", 2), fileIn("/p/", "one.jpg", 1, kYear2001),
                     fileIn("/q/", "two.jpg", 1, kYear2003)};
        SmartMarkCriteria pattern = defaults();
        pattern.pattern = "*.jpg";
        testing::RecordingHost host;
        SmartMark(list, pattern, host);
        EXPECT_EQ(markedNames(list), (Texts{"one.jpg"}));
    }
}

// The folder "/" takes in both rows, yet neither may end up marked: this list has no groups, so
// each row counts as the last of its kind even though both carry the number -3.
TEST(SmartMark, KeepAtLeastOneLeavesEveryReadErrorRowUnmarked)
{
    ResultList list(ResultListId::ReadErrors);
    list.rows = {fileIn("/r/", "a.jpg", -3, kYear2001), fileIn("/r/", "b.jpg", -3, kYear2003)};
    SmartMarkCriteria all = defaults();
    all.folders = {"/"};
    all.byDate = ByDate::NewerFile;
    testing::RecordingHost host;
    SmartMark(list, all, host);
    EXPECT_TRUE(markedNames(list).empty());
}

// Keep at least one needs to know which file to keep. With neither a date nor a version to decide,
// SmartMark returns before it marks or sorts anything.
TEST(SmartMark, NothingChangesWithoutAKeepCriterionOrAfterACancel)
{
    SmartMarkCriteria missing = defaults();
    missing.folders = {"/"};
    missing.leaveDate = KeepDate::Unspecified;
    ResultList list = folderList();
    testing::RecordingHost host;
    SmartMarkOutcome outcome = SmartMark(list, missing, host);
    EXPECT_EQ(outcome.status, SmartMarkStatus::KeepCriterionMissing);
    EXPECT_TRUE(markedNames(list).empty());
    EXPECT_EQ(testing::Names(list), testing::Names(folderList())); // not even sorted

    // A cancel at the last group of the keep pass, after every row was
    // marked by folder: a half-applied pass would leave group 1 all marked.
    SmartMarkCriteria all = defaults();
    all.folders = {"/"};
    // The list has three groups, so the third yield falls on the last one. The host is the one
    // from the call above, and its yield count carries over, so this also relies on that call
    // having returned without yielding.
    host.onYield = [](testing::RecordingHost &h) { h.cancel = h.yields == 3; };
    outcome = SmartMark(list, all, host);
    EXPECT_EQ(outcome.status, SmartMarkStatus::Cancelled);
    EXPECT_TRUE(markedNames(list).empty());
}

TEST(SmartMark, WithoutGroupCriteriaTheListKeepsItsOrder)
{
    SmartMarkCriteria pattern = defaults();
    pattern.keepAtLeastOne = false;
    pattern.pattern = "lone.txt";
    ResultList list = folderList();
    // Sorting by name gives an order in which the groups are not together, so a sort by SmartMark
    // would show. The names must be recorded after this step.
    list.sortResultList(ColName, 1);
    const Texts before = testing::Names(list);
    testing::RecordingHost host;
    const SmartMarkOutcome outcome = SmartMark(list, pattern, host);
    EXPECT_FALSE(outcome.reordered);
    EXPECT_EQ(testing::Names(list), before);
    EXPECT_EQ(markedNames(list), (Texts{"lone.txt"}));
}

} // namespace
} // namespace tessary::results
