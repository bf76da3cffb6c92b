// SPDX-License-Identifier: MIT
#include "engine/file_table.h"
#include "engine/path_entry.h"
#include "tests/engine/param_names.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>
#include <set>

namespace tessary::engine {
namespace {

// Loads path rows into a file collection and checks which files arrive, which rows the host is
// told of and how the progress bar moves. The fixture builds a temporary tree, include() appends
// rows for it, and load() gathers the rows of one role, targets or areas, into the shared
// collection. Files, rows and host records pile up between loads, so a test that loads twice
// clears what it wants to start afresh. Further tests cover the collection, the compared stamps
// and the protected folders on their own.
class LoadPathListTest : public ::testing::Test
{
protected:
    testing::TempTree tree;
    testing::RecordingHost host;
    WalkContext ctx{host};
    FileCollection files;
    ProtectDirSet protect;
    std::vector<PathEntry> rows;
    std::vector<int> barAtYields; // percent seen while walking, without repeats

    void SetUp() override
    {
        // Compares with the last recorded value only, so a run of yields at one percentage leaves
        // one entry. A percentage at which no walk yields is missing from the list, which is why
        // tests also look at the final state.
        host.onYield = [this](testing::RecordingHost &h) {
            if (barAtYields.empty() || barAtYields.back() != h.state.percent)
                barAtYields.push_back(h.state.percent);
        };
    }
    // Appends a row for a folder below the tree root. The folder is given with its closing slash;
    // an empty one names the root itself, as the slash after the root is added here.
    void include(const std::string &folder, const std::string &types, bool target,
                 const std::string &minSize = "", const std::string &date = "")
    {
        IncludedEntryCriteria criteria;
        criteria.fileTypeText = types;
        criteria.minSize = minSize;
        criteria.date = date;
        criteria.searchTarget = target;
        rows.push_back(MakeIncludedEntry(tree.root() + "/" + folder, criteria));
    }
    bool load(bool targets) { return LoadPathList(files, rows, protect, targets, false, ctx); }
    std::set<std::string> collected() const
    {
        // A set drops order and repeats, so tests that care about either look at Count() or
        // items() instead. The extra 1 in the cut removes the slash after the root.
        std::set<std::string> out;
        for (const auto &item : files.items())
            out.insert(std::string(item.path.substr(tree.root().size() + 1)));
        return out;
    }
};

TEST_F(LoadPathListTest, LoadsOnlyTheRowsOfTheAskedRole)
{
    tree.file("t1/a.txt", "1");
    tree.file("ar/b.txt", "2");
    tree.file("t2/c.txt", "3");
    include("t1/", "*.*", true);
    include("ar/", "*.*", false);
    rows.push_back(MakeExcludedEntry(tree.root() + "/ex/"));
    include("t2/", "*.*", true);
    include("ar/", "*.txt", false);

    EXPECT_TRUE(load(true));
    EXPECT_EQ(collected(), (std::set<std::string>{"t1/a.txt", "t2/c.txt"}));
    // Rows are told by their place in the whole list, counted from 1 and across both roles: the
    // targets stand at indexes 0 and 3, hence 1 and 4.
    EXPECT_EQ(host.selectedRows, (std::vector<int>{1, 4}));
    // Each of the five rows is worth 20 percent. The first target is walked at 0, the second still
    // at 20, since the rows of other kinds between them do not move the bar; finishing row 4 then
    // sets 80.
    EXPECT_EQ(barAtYields, (std::vector<int>{0, 20}));
    EXPECT_EQ(host.state.percent, 80); // the last area row does not move the bar
}

TEST_F(LoadPathListTest, RowInsideAProtectedFolderGathersNothingButMovesTheBar)
{
    tree.file("prot/sub/a.txt", "1");
    tree.file("Temporary/b.txt", "2");
    protect.add(tree.root() + "/prot/");
    // This key must not cover the second row: "Temp/" with its slash is no prefix of "Temporary/".
    protect.add(tree.root() + "/Temp/");
    include("prot/sub/", "*.*", true);
    include("Temporary/", "*.*", true);
    EXPECT_TRUE(load(true));
    EXPECT_EQ(collected(), std::set<std::string>{"Temporary/b.txt"});
    EXPECT_EQ(host.selectedRows, std::vector<int>{2});
    // The only walk is that of row 2, and it already sees 50: the protected row 1 counted as half
    // of the work without being selected or walked.
    EXPECT_EQ(barAtYields, std::vector<int>{50});
    EXPECT_EQ(host.state.percent, 100);
}

TEST_F(LoadPathListTest, SizeOrDateThatDoesNotConvertAbandonsTheRestOfTheRole)
{
    tree.file("a/x.txt", std::string(2000, 'x'));
    tree.file("b/y.txt", std::string(2000, 'y'));
    include("a/", "*.*", true, "many");
    // This row is valid and would gather b/y.txt, so a count of 0 shows that loading stopped at
    // the row before it. That row is still reported as selected.
    include("b/", "*.*", true);
    EXPECT_FALSE(load(true));
    EXPECT_EQ(files.Count(), 0);
    EXPECT_EQ(host.selectedRows, std::vector<int>{1});

    rows.clear();
    host.selectedRows.clear();
    include("a/", "*.*", true, "", "yesterday");
    include("b/", "*.*", true);
    EXPECT_FALSE(load(true));
    EXPECT_EQ(files.Count(), 0);
    EXPECT_EQ(host.selectedRows, std::vector<int>{1});
}

TEST_F(LoadPathListTest, SplitsTheFileTypeTextAtSemicolonsAndTrimsBlanks)
{
    for (const char *name : {"a.jpg", "b.gif", "c.png", "sub/d.GIF"})
        tree.file(name, "data");
    // Gives the patterns "*.jpg", "*.gif" and an empty one. Finding sub/d.GIF needs both the walk
    // into sub-folders and a match that ignores case.
    include("", "*.jpg; *.gif ;", true);
    EXPECT_TRUE(load(true));
    EXPECT_EQ(collected(), (std::set<std::string>{"a.jpg", "b.gif", "sub/d.GIF"}));
    // The empty pattern after the last ";" still walks, with the folder alone,
    // and visits the sub-folders.
    EXPECT_EQ(English(host.state.progressText), "Searching " + tree.root() + "/sub/");
}

TEST_F(LoadPathListTest, EmptySizeColumnsTakeEverySizeAndSizeTextsAreKb)
{
    tree.file("empty.txt", "");
    tree.file("big.txt", std::string(3000, 'b'));
    include("", "*.*", true);
    EXPECT_TRUE(load(true));
    EXPECT_EQ(collected(), (std::set<std::string>{"empty.txt", "big.txt"}));

    files.clear();
    rows.clear();
    include("", "*.*", true, " 2.5 "); // rounds to 2: 3000 bytes round to 3 KB
    EXPECT_TRUE(load(true));
    // The empty file is 0 KB, below the minimum of 2, and drops out.
    EXPECT_EQ(collected(), std::set<std::string>{"big.txt"});
}

TEST_F(LoadPathListTest, FileReachedAsTargetAndAreaIsRecordedOnceAsTarget)
{
    tree.file("both/f.txt", "f");
    tree.file("both/deep/g.txt", "g");
    // The order of the rows must not matter. Targets are loaded before areas in both rounds, so
    // g.txt is already recorded as a target when the area walk meets it again.
    for (const bool areaFirst : {true, false}) {
        files.clear();
        rows.clear();
        if (areaFirst)
            include("both/", "*.*", false);
        include("both/deep/", "*.*", true);
        if (!areaFirst)
            include("both/", "*.*", false);
        EXPECT_TRUE(load(true));
        EXPECT_TRUE(load(false));
        ASSERT_EQ(files.Count(), 2) << areaFirst;
        EXPECT_TRUE(files.item(tree.path("both/deep/g.txt"))) << areaFirst;
        // item() gives the target flag. It is false for an unknown path too, so the count of 2
        // above is what proves that f.txt was recorded, as an area file.
        EXPECT_FALSE(files.item(tree.path("both/f.txt"))) << areaFirst;
        EXPECT_EQ(files.items().front().path, tree.path("both/deep/g.txt"));
    }
}

TEST(ColFiles, AddKeepsTheFirstPathAndFlagOfAnIdentity)
{
    FileCollection files;
    EXPECT_TRUE(files.add("/a/one", {1, 10}, 5, true));
    // Identity decides, not the path: {1, 10} is taken, so the new path and its flag are both
    // dropped.
    EXPECT_FALSE(files.add("/b/other-name", {1, 10}, 5, false));
    EXPECT_TRUE(files.add("/a/two", {2, 10}, 7, false)); // same inode, other device
    EXPECT_EQ(files.Count(), 2);
    EXPECT_TRUE(files.item("/a/one"));
    EXPECT_FALSE(files.item("/b/other-name"));
    EXPECT_FALSE(files.item("/A/ONE")); // paths compare exactly
    PathArena paths;
    const auto items = files.takeItems(paths);
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].path, "/a/two"); // the paths came along
    // Taking the items also forgets the identities, or the add of {1, 10} below would be refused.
    EXPECT_EQ(files.Count(), 0);
    EXPECT_TRUE(files.add("/a/one", {1, 10}, 5, true)); // empty again
}

TEST(ColFiles, IdentitySetHoldsManyFilesInInsertionOrder)
{
    FileCollection files;
    constexpr std::uint64_t kCount = 200000;
    // Remainder and quotient by 7 give each i a pair of its own, with inode numbers shared by
    // seven devices: 12345 becomes {4, 1763}.
    for (std::uint64_t i = 0; i < kCount; ++i)
        ASSERT_TRUE(files.add("/f" + std::to_string(i), {i % 7, i / 7}, 0, false));
    for (std::uint64_t i = 0; i < kCount; i += 997)
        EXPECT_FALSE(files.add("/again", {i % 7, i / 7}, 0, true));
    ASSERT_EQ(files.Count(), static_cast<std::int32_t>(kCount));
    EXPECT_EQ(files.items()[12345].path, "/f12345");
    files.clear();
    EXPECT_EQ(files.Count(), 0);
}

TEST(ColFiles, TakeItemsOfSeveralBlocksKeepsTheInsertionOrder)
{
    FileCollection files;
    constexpr std::uint64_t kCount = (std::uint64_t{1} << 20) + 1000; // two blocks
    // Size and flag are derived from the index, so an item that is lost, repeated or moved at the
    // block border shows up at its exact place.
    for (std::uint64_t i = 0; i < kCount; ++i)
        ASSERT_TRUE(
            files.add("/f" + std::to_string(i), {1, i}, static_cast<std::int64_t>(i), i % 2 == 0));
    PathArena paths;
    const FileTable table = files.takeItems(paths);
    ASSERT_EQ(table.size(), kCount);
    for (std::uint64_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(table[i].path, "/f" + std::to_string(i));
        ASSERT_EQ(table[i].size, static_cast<std::int64_t>(i));
        ASSERT_EQ(table[i].searchTarget, i % 2 == 0);
    }
}

// One lookup: the stamps to add, in that order, the index asked for and the stamp expected. An
// expected {} is the unknown stamp.
struct StampCase
{
    const char *what;
    std::vector<std::pair<std::int32_t, PackedStamp>> added;
    std::int32_t asked;
    PackedStamp expected;
};

class ComparedStampsTest : public ::testing::TestWithParam<StampCase>
{
};

TEST_P(ComparedStampsTest, KeepsTheKnownStampOfEachIndex)
{
    ComparedStamps stamps;
    for (const auto &[index, stamp] : GetParam().added)
        stamps.add(index, stamp);
    // Stamps may be added in any index order; the lookups come after this sort.
    stamps.sort();
    EXPECT_EQ(stamps.of(GetParam().asked), GetParam().expected) << GetParam().what;
    stamps.clear();
    EXPECT_FALSE(stamps.of(GetParam().asked).known());
}

// A stamp such as {7, 0} counts as unknown although its first value is set. When an index is added
// twice, the stamp added last is the one given back.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComparedStampsTest,
    ::testing::Values(StampCase{"none taken", {}, 3, {}},
                      StampCase{
                          "added out of order", {{9, {1, 2}}, {3, {5, 6}}, {7, {3, 4}}}, 3, {5, 6}},
                      StampCase{"another index only", {{2, {1, 2}}, {4, {3, 4}}}, 3, {}},
                      StampCase{"an unknown stamp is not kept", {{3, {7, 0}}}, 3, {}},
                      StampCase{"the later of two", {{3, {1, 2}}, {3, {3, 4}}}, 3, {3, 4}}),
    [](const ::testing::TestParamInfo<StampCase> &tested) {
        return testing::ParamName(tested.index, tested.param.what);
    });

TEST(protectedFolders, KeysCompareExactlyAndPrefixesEndAtTheSlash)
{
    ProtectDirSet protect;
    protect.add("/t/Temp/");
    // Adding a folder again must not make a second key.
    protect.add("/t/Temp/");
    protect.add("/usr/");
    EXPECT_EQ(protect.keys().size(), 2u);
    EXPECT_TRUE(protect.contains("/t/Temp/"));
    EXPECT_FALSE(protect.contains("/t/temp/"));
    EXPECT_TRUE(protect.protectsPrefixOf("/t/Temp/Old/*.*"));
    EXPECT_TRUE(protect.protectsPrefixOf("/t/Temp/"));
    EXPECT_FALSE(protect.protectsPrefixOf("/t/Temporary/*.*"));
    EXPECT_FALSE(protect.protectsPrefixOf("/t/temp/Old/*.*"));
    // Without the closing slash the text does not reach the end of the key "/t/Temp/", so it is
    // not covered.
    EXPECT_FALSE(protect.protectsPrefixOf("/t/Temp"));
}

} // namespace
} // namespace tessary::engine
