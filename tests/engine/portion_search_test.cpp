// SPDX-License-Identifier: MIT
#include "engine/content_compare.h"
#include "engine/content_compare_p.h"
#include "engine/portion_search.h"
#include "engine/portion_search_p.h"
#include "tests/engine/file_run_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace tessary::engine {
namespace {

using testing::Changed;
using testing::FileRunTest;
using testing::RandomBytes;
using Groups = std::vector<std::int32_t>;

// Short forms for the tables of expected groups. Any other number there is the table index of the
// group's first file, so {N, 1, 1} is a group that starts at row 1.
constexpr std::int32_t N = kNoGroup;
constexpr std::int32_t E = kReadError;

// ---- The comparison in portion mode (a run sorted by size)

class PortionCompare : public FileRunTest
{
protected:
    // The table is passed in the order of the add calls, so each test has to add its files by
    // ascending size.
    void compare() { CompareRun(table, 0, last(), false, false, host); }
};

struct PortionCase
{
    const char *what;
    std::vector<std::string> files; // ascending size
    Groups expected;
};

TEST_F(PortionCompare, ASmallerFileIsAPortionWhenALargerBeginsWithAllOfIt)
{
    const std::string big = RandomBytes(1, 300000);
    const std::string other = RandomBytes(2, 300000);
    // A group's smallest file is its pivot, and a member must match over the pivot's whole length.
    // In the row on each pivot's own length, the last file shares 150,000 bytes with big: more
    // than the first file's 60,000, but short of the 200,000 of the second, so nothing matches. Of
    // two equal pivots only the first takes the larger file; the second stays without a group.
    const std::vector<PortionCase> cases = {
        {"80,000 and 300,000", {big.substr(0, 80000), big}, {0, 0}},
        {"the last byte of the smaller differs",
         {Changed(big.substr(0, 80000), 79999), big},
         {N, N}},
        {"a byte past the first block differs",
         {Changed(big.substr(0, 80000), 60000), big},
         {N, N}},
        {"a pivot under 50,000 bytes", {big.substr(0, 30000), big.substr(0, 90000)}, {0, 0}},
        {"equal sizes are not portions", {big.substr(0, 120000), big.substr(0, 120000)}, {N, N}},
        {"two equal pivots and a larger file",
         {big.substr(0, 120000), big.substr(0, 120000), big.substr(0, 200000)},
         {0, N, 0}},
        {"each group over its own pivot's length",
         {Changed(big.substr(0, 60000), 1000), big.substr(0, 200000),
          big.substr(0, 150000) + other.substr(0, 150000)},
         {N, N, N}},
        {"a short first file does not stop a longer group",
         {Changed(big.substr(0, 60000), 1000), big.substr(0, 100000), big.substr(0, 200000)},
         {N, 1, 1}},
    };
    for (const PortionCase &c : cases) {
        // Group numbers are table indices, so each case must start from an empty table for its
        // expected numbers to hold.
        table.clear();
        for (std::size_t i = 0; i < c.files.size(); ++i)
            add("f" + std::to_string(i), c.files[i]);
        compare();
        EXPECT_EQ(groups(), c.expected) << c.what;
    }
}

TEST_F(PortionCompare, MembersThatLeaveAGroupRegroupOnlyAmongThemselves)
{
    const std::string x = RandomBytes(11, 120000);
    const std::string p2 = RandomBytes(12, 130000);
    // c begins like p1 but its second block is p2's: once out of p1's group it
    // must not join p2's, whose first block it does not share.
    const std::string c = x.substr(0, 50000) + p2.substr(50000, 50000) + RandomBytes(13, 100000);
    add("p1", x);
    add("p2", p2);
    add("c", c);
    add("d", p2 + RandomBytes(14, 80000));
    compare();
    // p1 and c agree on the first 50,000 bytes and part in the next block, which leaves both
    // alone. p2 and d agree on all 130,000 bytes of p2 and take the index of p2.
    EXPECT_EQ(groups(), (Groups{N, 1, N, 1}));
}

TEST_F(PortionCompare, AGroupThatSplitsInALaterBlockKeepsOnlyTrueBeginnings)
{
    const std::string p = RandomBytes(21, 160000);
    const std::string r = RandomBytes(22, 200000);
    // All six files share their first 100,000 bytes and part only after that. p, m1 and m2 go on
    // together, m3 and m4 form a group under index 3, and m5 matches neither.
    const std::string m3 = p.substr(0, 100000) + r.substr(0, 130000);
    add("p", p);
    add("m1", p + RandomBytes(23, 40000));
    add("m2", p + RandomBytes(24, 60000));
    add("m3", m3);
    add("m4", m3 + RandomBytes(25, 10000));
    add("m5", p.substr(0, 100000) + RandomBytes(26, 150000));
    compare();
    EXPECT_EQ(groups(), (Groups{0, 0, 0, 3, 3, N}));
}

TEST_F(PortionCompare, EarlierReadErrorsTakeNoPartAndStay)
{
    const std::string big = RandomBytes(31, 100000);
    add("a", big.substr(0, 40000));
    add("gone", big.substr(0, 60000));
    // The bytes of this file would fit the group, as they also begin big; only the mark set
    // beforehand keeps it out, and the comparison must not overwrite it.
    table[1].groupNumber = kReadError;
    add("b", big);
    compare();
    EXPECT_EQ(groups(), (Groups{0, E, 0}));
}

// ---- SearchPortions: heads, sort, runs

class PortionSearch : public FileRunTest
{
protected:
    void search(bool sameSizeOnly, bool allAreTargets = true)
    {
        // The two flags go to SearchPortions in the opposite order to this helper's parameters.
        // The 99 is the total number of files that the progress text shows.
        SearchPortions(table, 0, last(), 99, allAreTargets, sameSizeOnly, false, host);
    }
    // The search sorts the table, so after it a record has to be found by its path and no longer
    // by the order in which it was added.
    [[nodiscard]] const FileRecord &byName(const std::string &name) const
    {
        const auto found = std::find_if(table.begin(), table.end(), [&](const FileRecord &r) {
            return r.path == tree.path(name);
        });
        EXPECT_NE(found, table.end()) << name;
        return *found;
    }
    // Gives the position after sorting, which is what group numbers refer to.
    [[nodiscard]] std::int32_t indexOf(const std::string &name) const
    {
        return static_cast<std::int32_t>(&byName(name) - table.data());
    }
};

TEST_F(PortionSearch, SortsByHeadThenSizeAndNumbersGroupsByTheSmallerFile)
{
    std::string lowHead = RandomBytes(41, 100000);
    lowHead[0] = '\x01';
    std::string highHead = RandomBytes(42, 50000);
    highHead[0] = '\x7f';
    std::string sameHeadOtherTail = lowHead.substr(0, 400) + RandomBytes(43, 40000);
    add("big", lowHead);
    add("high", highHead);
    add("small", lowHead.substr(0, 30000));
    add("other", sameHeadOtherTail);
    search(false);
    std::vector<std::string> order;
    for (const FileRecord &r : table)
        order.push_back(std::string(r.path.substr(tree.root().size() + 1)));
    // The head decides first, so "high" comes last although it is smaller than "big". The other
    // three share a head of 400 bytes and follow by size: 30,000, 40,400 and 100,000. "other"
    // matches only in that head and so gets no group.
    EXPECT_EQ(order, (std::vector<std::string>{"small", "other", "big", "high"}));
    EXPECT_EQ(groups(), (Groups{0, N, 0, N}));
    EXPECT_EQ(English(host.state.progressText), "Search file portions in [value] of 99 files...");
}

TEST_F(PortionSearch, AFileWhoseHeadCannotBeReadIsAReadError)
{
    const std::string big = RandomBytes(51, 90000);
    // The middle file is deleted once it is in the table, so reading its head fails. The error
    // must stay with that record, while the files around it still form their group.
    add("small", big.substr(0, 30000));
    add("gone", RandomBytes(52, 50000));
    add("big", big);
    ::unlink(table[1].path.data());
    search(false);
    EXPECT_EQ(byName("gone").groupNumber, E);
    EXPECT_EQ(byName("small").groupNumber, indexOf("small"));
    EXPECT_EQ(byName("big").groupNumber, indexOf("small"));
}

TEST_F(PortionSearch, SplitsALargeRunOfOneSizeByHeadAndComparesEveryFile)
{
    const std::string x = RandomBytes(61, 1000);
    const std::string y = RandomBytes(62, 1000);
    // Every third file gets y, which makes 100 files of y and 200 of x.
    for (int i = 0; i < 300; ++i)
        add("f" + std::to_string(i), i % 3 == 0 ? y : x);
    // A search for equal sizes only must leave the progress text of its caller alone; this marker
    // shows whether it did.
    host.state.progressText = {Verbatim("duplicate pass")};
    search(true);
    std::map<std::int32_t, int> members;
    for (const FileRecord &r : table)
        ++members[r.groupNumber];
    EXPECT_EQ(members.size(), 2U);
    // A group number is an index and so not negative; a file left without a group or with a read
    // error would fail here.
    for (const auto &[group, count] : members)
        EXPECT_TRUE(group >= 0 && (count == 100 || count == 200)) << group << ": " << count;
    EXPECT_EQ(English(host.state.progressText), "duplicate pass");
}

TEST_F(PortionSearch, ARunOfFewDistinctHeadsIsOrderedByTheirBytes)
{
    // 300 files of one size and five heads, which differ in their first or
    // only in their last byte; each file is one of two contents per head.
    const std::string base = RandomBytes(64, 2000);
    const auto withByte = [&](std::size_t position, char value) {
        std::string bytes = base;
        bytes[position] = value;
        return bytes;
    };
    std::vector<std::string> heads;
    // Position 399 is the last byte of the head. The value 0xff must sort after 0x05, which a
    // comparison of signed chars would get wrong.
    for (const char last : {'\x05', '\x01', '\xff', '\x03'})
        heads.push_back(withByte(399, last));
    heads.push_back(withByte(0, '\x00'));
    for (int i = 0; i < 300; ++i) {
        // Since 7 and 5 have no common factor, the heads come in the order 0, 2, 4, 1, 3 and
        // repeat. Together with the change on odd numbers this gives ten contents, each used 30
        // times. Byte 1999 lies behind the head, so both contents of a head sort as equal.
        const std::string &head = heads[static_cast<std::size_t>(i * 7 % 5)];
        add("f" + std::to_string(i), i % 2 == 0 ? head : Changed(head, 1999));
    }
    search(true);
    for (std::size_t i = 1; i < table.size(); ++i) {
        const std::string before = testing::contentOf(std::string(table[i - 1].path)).value();
        const std::string now = testing::contentOf(std::string(table[i].path)).value();
        // std::string compares its chars as unsigned bytes, which is the order expected of the
        // heads. Neighbours may be equal, as 60 files share each head.
        EXPECT_LE(before.compare(0, 400, now, 0, 400), 0) << i;
    }
    std::map<std::int32_t, int> members;
    for (const FileRecord &r : table)
        ++members[r.groupNumber];
    EXPECT_EQ(members.size(), 10U);
    for (const auto &[group, count] : members)
        EXPECT_TRUE(group >= 0 && count == 30) << group << ": " << count;
}

TEST_F(PortionSearch, FirstChunksHashedWithTheHeadsAreStillComparedByteByByte)
{
    // Equal heads; the classes differ after the head inside the first chunk,
    // or only beyond it. Every hash collides.
    const std::string base = RandomBytes(63, 10000);
    const std::vector<std::string> classes
        = {base, Changed(base, 1000), Changed(base, 4095), Changed(base, 9999)};
    for (int i = 0; i < 300; ++i)
        add("f" + std::to_string(i), classes[static_cast<std::size_t>(i % 4)]);
    CompareLimits colliding;
    // With one hash for everything, equal hashes say nothing, and only the bytes themselves can
    // tell the four classes apart.
    colliding.hash = [](const char *, std::size_t) -> std::uint64_t { return 42; };
    SearchPortionsWith(table, 0, last(), 99, true, true, false, host, colliding, nullptr);
    std::map<std::int32_t, std::vector<std::string>> members;
    for (const FileRecord &r : table)
        members[r.groupNumber].push_back(std::string(r.path));
    ASSERT_EQ(members.size(), 4U);
    for (const auto &[group, files] : members) {
        ASSERT_GE(group, 0);
        EXPECT_EQ(files.size(), 75U);
        // The count of 75 could also come from a mixed group, so each member's content is compared
        // with that of the first.
        const std::optional<std::string> first = testing::contentOf(files.front());
        for (const std::string &path : files)
            EXPECT_EQ(testing::contentOf(path), first) << path;
    }
}

TEST_F(PortionSearch, ShortFilesHaveHeadsPaddedWithZeros)
{
    add("a", std::string("abc"));
    // The length 4 keeps the zero byte in the content. Padded with zeros, the head of "abc" equals
    // this one, so only the file size keeps b apart from a and c.
    add("b", std::string("abc\0", 4));
    add("c", std::string("abc"));
    search(true);
    EXPECT_EQ(byName("a").groupNumber, byName("c").groupNumber);
    EXPECT_GE(byName("a").groupNumber, 0);
    EXPECT_EQ(byName("b").groupNumber, N);
}

TEST_F(PortionSearch, GroupsWithoutATargetAreNotReported)
{
    const std::string big = RandomBytes(71, 90000);
    add("small", big.substr(0, 30000), false);
    add("big", big, false);
    search(false, false);
    EXPECT_EQ(groups(), (Groups{N, N}));
    // The first search has left "small" before "big", so this marks "big". One target among the
    // members is enough to report the whole group, including the file that is not a target.
    table[1].searchTarget = true;
    search(false, false);
    EXPECT_EQ(groups(), (Groups{0, 0}));
}

TEST_F(PortionSearch, ACancelStopsReadingHeadsAndNoRunIsCompared)
{
    const std::string big = RandomBytes(81, 90000);
    // All files are beginnings of big, so without the cancel they would form a group.
    for (int i = 0; i < 20; ++i)
        add("f" + std::to_string(i), big.substr(0, 30000 + static_cast<std::size_t>(i) * 1000));
    // Heads read after the cancel would find the files gone.
    host.onYield = [this](testing::RecordingHost &h) {
        h.cancel = true;
        for (const FileRecord &r : table)
            ::unlink(r.path.data());
    };
    search(false);
    // A head read after the cancel would show up as a read error and a compared run as a group
    // number. The parentheses make 20 entries of N; braces would make a list of two numbers.
    EXPECT_EQ(groups(), Groups(20, N));
}

} // namespace
} // namespace tessary::engine
