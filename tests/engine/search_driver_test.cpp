// SPDX-License-Identifier: MIT
#include "engine/search_driver.h"
#include "tests/engine/deep_folder.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tessary::engine;
using tessary::testing::RecordingHost;
using tessary::testing::RecordingSink;
using tessary::testing::TempTree;

namespace {

// Runs whole searches over small temporary trees and checks the rows, the count and the status
// texts that come out. A typical test lays out files, makes entries with target or area, picks the
// lists with only, and calls run on a Search of its own. The rows then lie in the sink, where
// namesIn and groupsIn reduce them to file names, so that the temporary folder's path plays no
// part. What has to happen in the middle of a search, such as a deletion or a cancel, is hung on
// the host's onYield before run is called.
PathEntry target(const std::string &folder, const std::string &types = "*.*")
{
    IncludedEntryCriteria criteria;
    criteria.fileTypeText = types;
    return MakeIncludedEntry(folder, criteria);
}

// Makes an entry whose files are compared with the targets but are not reported for their own
// sake: a group of area files alone, or an empty file in an area, stays out of the lists.
PathEntry area(const std::string &folder)
{
    IncludedEntryCriteria criteria;
    criteria.searchTarget = false;
    return MakeIncludedEntry(folder, criteria);
}

// Switches on just the given lists. The four flags are all bool, so a swapped pair compiles
// without a word; the order is zero size, duplicates, same name, portions. System folders are
// protected in each of these searches.
SearchOptions only(bool zero, bool dup, bool name, bool portions)
{
    SearchOptions options;
    options.zeroSize = zero;
    options.duplicates = dup;
    options.sameName = name;
    options.portions = portions;
    options.protectSystemDirs = true;
    return options;
}

// Holds one search with the host and sink it reports to, so that a test can prepare the host
// before run and read both afterwards.
struct Search
{
    RecordingHost host;
    RecordingSink sink;
    std::int32_t count = 0;

    void run(const std::vector<PathEntry> &entries, const SearchOptions &options)
    {
        // The flag is worked out from the same entries, so the two cannot disagree.
        count = RunSearch(entries, options, AllAreSearchTargets(entries), host, sink);
    }
    [[nodiscard]] std::set<std::string> namesIn(Finding list) const
    {
        // Being a set, this merges equal names from different folders. Tests that look at names
        // therefore give their files different ones, if only by case.
        std::set<std::string> names;
        for (const auto &r : sink.in(list))
            names.insert(std::filesystem::path(r.path).filename().string());
        return names;
    }
    // Groups as sets of file names, keyed by group number.
    [[nodiscard]] std::set<std::set<std::string>> groupsIn(Finding list) const
    {
        // The numbers serve only to bring the members together and are then dropped, so a test
        // need not know them. Two groups with the same file names would become one in the result.
        std::map<std::int32_t, std::set<std::string>> byNumber;
        for (const auto &r : sink.in(list))
            byNumber[r.groupNumber].insert(std::filesystem::path(r.path).filename().string());
        std::set<std::set<std::string>> groups;
        for (const auto &[number, names] : byNumber)
            groups.insert(names);
        return groups;
    }
};

using Names = std::set<std::string>;

} // namespace

TEST(RunSearch, ReportsEachKindOfFindingInItsList)
{
    TempTree tree;
    tree.file("a/empty1", "");
    tree.file("a/same.txt", "one");
    // Differs from a/same.txt in case and in content, so it can only be found by a name comparison
    // that ignores case.
    tree.file("b/SAME.TXT", "other");
    tree.file("a/x1", "0123456789");
    tree.file("b/x2", "0123456789");
    // Has the size of x1 and x2 and differs in the last byte, so equal size alone must not make it
    // a duplicate.
    tree.file("b/x3", "012345678X");
    Search search;
    search.run({target(tree.root() + "/")}, only(true, true, true, false));

    // The count is that of the files looked at, not of the rows: x3 is counted although it is in
    // no list.
    EXPECT_EQ(search.count, 6);
    EXPECT_EQ(search.namesIn(Finding::ZeroSize), Names{"empty1"});
    EXPECT_EQ(search.groupsIn(Finding::Duplicate), (std::set<Names>{{"x1", "x2"}}));
    EXPECT_EQ(search.namesIn(Finding::SameName), (Names{"same.txt", "SAME.TXT"}));
    EXPECT_TRUE(search.sink.in(Finding::ReadError).empty());
    for (const auto &r : search.sink.in(Finding::SameName))
        EXPECT_EQ(r.groupNumber, kNoGroup);
    for (const auto &r : search.sink.in(Finding::ZeroSize))
        EXPECT_EQ(r.groupNumber, kNoGroup);
}

TEST(RunSearch, NumbersAGroupByTheTableIndexOfItsFirstMember)
{
    TempTree tree;
    // The shorter file takes index 0 and moves the others up, so that no group can start at 0.
    tree.file("d/small", "ab");
    tree.file("d/p", "0123456789");
    tree.file("d/q", "0123456789");
    tree.file("d/r", "abcdefghij");
    tree.file("d/s", "abcdefghij");
    Search search;
    search.run({target(tree.root() + "/d/")}, only(false, true, false, false));

    const auto rows = search.sink.in(Finding::Duplicate);
    ASSERT_EQ(rows.size(), 4u);
    std::set<std::int32_t> numbers;
    for (const auto &r : rows)
        numbers.insert(r.groupNumber);
    // The table sorted by size holds "small" at index 0 and the four
    // ten-byte files at 1 to 4: each group is numbered by its lowest index.
    EXPECT_EQ(numbers.size(), 2u);
    // A group of two cannot have index 4 as its lowest, since its other member would need a higher
    // one; this leaves 1 to 3.
    for (std::int32_t n : numbers)
        EXPECT_TRUE(n >= 1 && n <= 3) << n;
    EXPECT_EQ(search.groupsIn(Finding::Duplicate), (std::set<Names>{{"p", "q"}, {"r", "s"}}));
}

TEST(RunSearch, ReportsOnlyGroupsThatHoldASearchTarget)
{
    TempTree tree;
    tree.file("t/mine", "shared-content");
    tree.file("area/copy", "shared-content");
    // All four non-empty files have 14 bytes, so size does not separate the pairs. This pair is
    // equal but holds no target, and has to be left out.
    tree.file("area/u1", "area-only-pair");
    tree.file("area/u2", "area-only-pair");
    tree.file("area/e1", "");
    Search search;
    search.run({target(tree.root() + "/t/"), area(tree.root() + "/area/")},
               only(true, true, true, false));
    EXPECT_EQ(search.groupsIn(Finding::Duplicate), (std::set<Names>{{"mine", "copy"}}));
    EXPECT_TRUE(search.sink.in(Finding::ZeroSize).empty());
}

TEST(RunSearch, ListsAnUnreadableTargetAsAReadErrorEvenWithAnExclusion)
{
    TempTree tree;
    const std::string gone = tree.file("t/a", "same bytes");
    tree.file("t/b", "same bytes");
    tree.file("t/c", "same bytes");
    tree.folder("t/skip");
    Search search;
    // The file is deleted while the table is being loaded, so the search still knows it and fails
    // only when it reads it. Later yields call unlink again, which then simply fails. With three
    // equal files, b and c still make a group.
    search.host.onYield = [&gone](RecordingHost &host) {
        if (English(host.state.progressText).rfind("Loading", 0) == 0)
            ::unlink(gone.c_str());
    };
    // The excluded folder is empty and takes no file away; it only makes the list hold an entry
    // that is not a target.
    search.run({target(tree.root() + "/t/"), MakeExcludedEntry(tree.root() + "/t/skip/")},
               only(false, true, false, false));
    EXPECT_EQ(search.namesIn(Finding::ReadError), Names{"a"});
    EXPECT_EQ(search.groupsIn(Finding::Duplicate), (std::set<Names>{{"b", "c"}}));
}

TEST(RunSearch, ListsAnUnreadableFileOnceWhenPortionsFollowTheDuplicates)
{
    TempTree tree;
    const std::string body(30000, 'p');
    const std::string gone = tree.file("t/a", body);
    tree.file("t/b", body);
    // Begins with the whole content of b and has four more bytes, so b is a portion of it.
    tree.file("t/big", body + "tail");
    Search search;
    search.host.onYield = [&gone](RecordingHost &host) {
        if (English(host.state.progressText).rfind("Loading", 0) == 0)
            ::unlink(gone.c_str());
    };
    search.run({target(tree.root() + "/t/")}, only(false, true, false, true));
    // The missing file fails for the duplicates already and must not be listed a second time when
    // the portions are searched.
    EXPECT_EQ(search.sink.in(Finding::ReadError).size(), 1u);
    EXPECT_EQ(search.namesIn(Finding::ReadError), Names{"a"});
    EXPECT_EQ(search.groupsIn(Finding::Portion), (std::set<Names>{{"b", "big"}}));
}

TEST(RunSearch, ComparesFilesWhosePathsAreLongerThanTheSystemLimit)
{
    TempTree tree;
    tessary::testing::DeepFolder deep(tree.root(), 25, 200);
    // With a shorter path the test would pass without showing anything, so the length is checked
    // first.
    ASSERT_GT(deep.path().size(), static_cast<std::size_t>(PATH_MAX));
    const std::string copy(30000, 'c');
    const std::string start(30000, 's');
    // Three of the files have 30000 bytes, so "start" has to be told from the two copies by its
    // content. The file "longer" is "start" with four bytes added.
    for (const auto &[name, bytes] :
         {std::pair{"one", copy}, {"two", copy}, {"start", start}, {"longer", start + "more"}})
        deep.file(name, bytes);
    Search search;
    search.run({target(tree.root() + "/")}, only(false, true, false, true));
    EXPECT_EQ(search.count, 4);
    EXPECT_TRUE(search.sink.in(Finding::ReadError).empty());
    EXPECT_EQ(search.groupsIn(Finding::Duplicate), (std::set<Names>{{"one", "two"}}));
    EXPECT_EQ(search.groupsIn(Finding::Portion), (std::set<Names>{{"start", "longer"}}));
}

TEST(RunSearch, NeverReportsAFileAsADuplicateOfItself)
{
    TempTree tree;
    const std::string original = tree.file("t/original", "only copy");
    // A second name for the same inode. Together with the folder being reached twice this gives
    // four ways to one file, which is counted once and not compared with itself.
    ASSERT_EQ(::link(original.c_str(), tree.path("t/hardlink").c_str()), 0);
    Search search;
    // The folder is reached twice: directly and through its parent.
    search.run({target(tree.root() + "/t/"), target(tree.root() + "/")},
               only(true, true, false, false));
    EXPECT_EQ(search.count, 1);
    EXPECT_TRUE(search.sink.rows.empty());
}

TEST(RunSearch, GroupsEveryFileOfARunOfMoreThan255IdenticalFiles)
{
    TempTree tree;
    // 300 members are more than an 8-bit counter can hold, so a run cut off at 255 would show.
    for (int i = 0; i < 300; ++i)
        tree.file("many/f" + std::to_string(i), "identical content of a large run");
    // Same length as the others, with only the last letter changed, so it lands among them by size
    // but must not join the group.
    tree.file("many/odd", "identical content of a large rux");
    Search search;
    search.run({target(tree.root() + "/many/")}, only(false, true, false, false));
    const auto groups = search.groupsIn(Finding::Duplicate);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.begin()->size(), 300u);
    EXPECT_EQ(groups.begin()->count("odd"), 0u);
}

TEST(RunSearch, FindsAPortionThatIsTheBeginningOfALargerFile)
{
    TempTree tree;
    std::string body(90000, '\0');
    // Gives the letters a, h, o, v, f and so on, all from a to w, so the "#" used below occurs
    // nowhere in the body.
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + (i * 7) % 23);
    tree.file("p/whole", body);
    tree.file("p/part", body.substr(0, 30000));
    // As long as the part but wrong in its last byte: a comparison that stopped early would take
    // it for a portion.
    tree.file("p/other", body.substr(0, 29999) + "#");
    // Also a true beginning of the whole file, yet not expected in the list: 20000 bytes are too
    // few to count as a portion, 30000 are enough.
    tree.file("p/tiny", body.substr(0, 20000));
    Search search;
    search.run({target(tree.root() + "/p/")}, only(false, true, false, true));
    EXPECT_EQ(search.groupsIn(Finding::Portion), (std::set<Names>{{"part", "whole"}}));
    EXPECT_TRUE(search.sink.in(Finding::Duplicate).empty());
}

TEST(RunSearch, ReportsNoFilesFoundForAnEmptyScope)
{
    TempTree tree;
    tree.folder("empty");
    Search search;
    search.run({target(tree.root() + "/empty/")}, only(true, true, true, true));
    EXPECT_EQ(search.count, 0);
    EXPECT_EQ(English(search.host.state.statusText), "No Files found.");
}

TEST(RunSearch, ASingleFileIsInNoList)
{
    TempTree tree;
    tree.file("one/f", "x");
    Search search;
    // The file is not empty and has nothing to be compared with, so none of the four lists can
    // take it, though it is counted.
    search.run({target(tree.root() + "/one/")}, only(true, true, true, true));
    EXPECT_EQ(search.count, 1);
    EXPECT_TRUE(search.sink.rows.empty());
}

TEST(RunSearch, WalksNothingInsideAProtectedSystemFolder)
{
    Search search;
    // Uses the real folder, and relies on the protection that only() switches on. A count of 0
    // shows that the files were not even gathered.
    search.run({target("/usr/share/")}, only(false, false, true, false));
    EXPECT_EQ(search.count, 0);
}

TEST(RunSearch, ShowsTheStagesInOrder)
{
    TempTree tree;
    // Equal names and equal contents, so that every stage has a run to yield after.
    tree.file("s/a", "12");
    tree.file("t/a", "12");
    Search search;
    search.run({target(tree.root() + "/")}, only(true, true, true, true));
    // The texts are compared exactly, including the two spaces after "file name".
    const std::vector<std::string> expected{"Loading files ...", "Searching same file name  ...",
                                            "Searching duplicated files ...",
                                            "Searching file portions ..."};
    std::vector<std::string> seen;
    // Other status texts are passed over, but a stage shown twice or out of turn still makes the
    // lists differ.
    for (const std::string &text : search.host.statusTexts)
        if (std::find(expected.begin(), expected.end(), text) != expected.end())
            seen.push_back(text);
    EXPECT_EQ(seen, expected);
    // After the run the host has to be at rest again, with the ticking off and the position back
    // at -1.
    EXPECT_FALSE(search.host.state.ticking);
    EXPECT_EQ(search.host.state.position, -1);
}

TEST(RunSearch, StopsWhenCancelledDuringTheTableBuild)
{
    TempTree tree;
    tree.file("c/a", "same");
    tree.file("c/b", "same");
    Search search;
    // Waits for the loading text before it cancels, so the search is already under way. The two
    // equal files would give rows if it went on.
    search.host.onYield = [](RecordingHost &host) {
        if (English(host.state.progressText).rfind("Loading", 0) == 0)
            host.cancel = true;
    };
    search.run({target(tree.root() + "/c/")}, only(true, true, true, true));
    // A cancelled search returns 0, whatever it had found until then.
    EXPECT_EQ(search.count, 0);
    EXPECT_TRUE(search.sink.rows.empty());
}

TEST(RunSearch, StopsTheWalkWhenCancelled)
{
    TempTree tree;
    for (int i = 0; i < 50; ++i)
        tree.file("w/f" + std::to_string(i), "same");
    Search search;
    search.host.onYield = [](RecordingHost &host) { host.cancel = true; };
    search.run({target(tree.root() + "/w/")}, only(true, true, true, true));
    EXPECT_EQ(search.count, 0);
    // The cancel comes with the first yield, and at most one more may follow; a walk that went on
    // through the 50 files could yield more often.
    EXPECT_LE(search.host.yields, 2);
}
