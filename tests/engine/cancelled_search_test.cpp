// SPDX-License-Identifier: MIT
// A cancelled search lists every group it finished, complete and dated; a
// repeated cancel ends that listing once the groups it began are complete.
#include "engine/safe_open.h"
#include "engine/search_driver.h"
#include "tests/engine/param_names.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace tessary::engine {
namespace {

using testing::RecordingHost;
using testing::RecordingSink;
using testing::TempTree;

// Cancels real searches at chosen moments and checks that what is listed afterwards consists of
// complete groups. SetUp writes files whose groups are known in advance, cancelAsTheCaseSays
// installs a hook that sets the cancel flags while the search yields to the host, and RunSearch
// then fills the sink. The test counts the rows of each group and compares the number of groups
// with the bounds of its case. The hook must be in place before RunSearch starts.
constexpr int kPairs = 300;
// Fewer pairs than for the other lists, as each of these files is over 20 KB.
constexpr int kPortionPairs = 40;

enum class CancelAt {
    Comparison,   // once half the records are compared
    Listing,      // at the first yield of the list's display
    ListingTwice, // there, and again some yields later
};

// One search to cancel and the bounds for its result. Where fewest equals most, every group must
// be listed; a most of one below the number of pairs demands that the cancel cut something off.
struct CancelCase
{
    const char *name;
    unsigned threads;
    CancelAt at;
    Finding list;
    int fewest; // groups listed at least
    int most;
    int again = 200; // yields from the first cancel to the second (ListingTwice)
};

// GoogleTest finds this by argument type and prints the name instead of the bytes of the struct.
void PrintTo(const CancelCase &c, std::ostream *os)
{
    *os << c.name;
}

// Tells from the texts shown to the user whether the display of the given list has begun. Same
// names are recognised by the whole status text, including its two spaces, the other lists by how
// the progress text begins; changing those texts means changing them here, or the hook never
// cancels.
bool Listing(const RecordingHost &host, Finding list)
{
    const std::string text = English(host.state.progressText);
    if (list == Finding::SameName)
        return English(host.state.statusText) == "Searching same file name  ...";
    if (list == Finding::Portion)
        return text.rfind("Showing search result - file portions", 0) == 0;
    return text.rfind("Showing search result - duplicate files", 0) == 0;
}

class CancelledSearch : public ::testing::TestWithParam<CancelCase>
{
protected:
    // kPairs pairs of equal files, each pair of its own size and name; for
    // the portions kPortionPairs files, each with a longer one it begins.
    void SetUp() override
    {
        if (GetParam().list == Finding::Portion) {
            // The number near the start keeps the pairs apart: "pair 1" is followed by "p" and
            // "pair 10" by "0", so no start file begins a file of another pair. For i = 3 the
            // start has 6 + 20480 bytes and the whole file 12 more.
            for (int i = 0; i < kPortionPairs; ++i) {
                const std::string start
                    = "pair " + std::to_string(i) + std::string(std::size_t{20480}, 'p');
                tree.file("p/start" + std::to_string(i), start);
                tree.file("p/whole" + std::to_string(i), start + "and its tail");
            }
            return;
        }
        // Sizes run from 1 to 300 bytes, so files of different pairs can never be equal although
        // the letters repeat after 26. For i = 27 both files hold 28 times "b".
        for (int i = 0; i < kPairs; ++i) {
            const std::string content(static_cast<std::size_t>(i + 1),
                                      static_cast<char>('a' + i % 26));
            tree.file("a/n" + std::to_string(i), content);
            tree.file("b/n" + std::to_string(i), content);
        }
    }

    void cancelAsTheCaseSays()
    {
        const CancelCase c = GetParam();
        // The counter belongs to the lambda and keeps its value from one yield to the next.
        host.onYield = [c, since = 0LL](RecordingHost &h) mutable {
            // Tested before the first cancel is set below, so the yield that cancels is not
            // counted: with again at 200, the second cancel comes on the 200th yield after it.
            if (h.cancel && ++since == c.again && c.at == CancelAt::ListingTwice)
                h.cancelAgain = true;
            // The 300 pairs make 600 records, so position 300 is half way. Or-ing with the old
            // value keeps the cancel set once the search has moved on and the condition no longer
            // holds.
            if (c.at == CancelAt::Comparison)
                h.cancel = h.cancel || (h.state.compare.active() && h.state.position >= kPairs);
            else
                h.cancel = h.cancel || Listing(h, c.list);
        };
    }

    // The rows of every group of the list, by group.
    [[nodiscard]] std::map<std::string, int> rowsByGroup(Finding list) const
    {
        std::map<std::string, int> rows;
        for (const testing::RecordedRow &row : sink.in(list)) {
            // Rows of the same-name list are grouped by file name, the others by group number.
            // "a/n5" and "b/n5" both count under "n5".
            const std::string key = list == Finding::SameName
                                        ? std::filesystem::path(row.path).filename().string()
                                        : std::to_string(row.groupNumber);
            ++rows[key];
        }
        return rows;
    }

    TempTree tree;
    RecordingHost host;
    RecordingSink sink;
};

TEST_P(CancelledSearch, ListsOnlyCompleteDatedGroups)
{
    const CancelCase c = GetParam();
    SearchOptions options;
    options.zeroSize = false;
    // Exactly one of the three kinds of search is switched on, the one whose list the case
    // examines.
    options.portions = c.list == Finding::Portion;
    options.duplicates = c.list == Finding::Duplicate;
    options.sameName = c.list == Finding::SameName;
    options.threads = c.threads;
    cancelAsTheCaseSays();
    const std::vector<PathEntry> entries
        = {MakeIncludedEntry(tree.root() + "/", IncludedEntryCriteria{})};
    RunSearch(entries, options, true, host, sink);

    // If the hook never saw its moment, the search ran to its end and the checks below would say
    // nothing about cancelling.
    ASSERT_TRUE(host.cancel);
    const std::map<std::string, int> groups = rowsByGroup(c.list);
    // Every group was made of two files, so a single row means that a group was cut in half.
    for (const auto &[group, rows] : groups)
        EXPECT_EQ(rows, 2) << "group " << group;
    EXPECT_GE(static_cast<int>(groups.size()), c.fewest);
    EXPECT_LE(static_cast<int>(groups.size()), c.most);
    // A row without its modification time would show that the cancel skipped the step that dates
    // the files.
    for (const testing::RecordedRow &row : sink.in(c.list))
        EXPECT_NE(row.modified, kNoModifiedTime) << row.path;
}

// A single cancel during the listing must still give all groups, with one thread as with four. The
// last case waits only 40 yields for the second cancel instead of 200, because its list has just
// 40 groups.
INSTANTIATE_TEST_SUITE_P(
    Cases, CancelledSearch,
    ::testing::Values(CancelCase{"comparison one thread", 1, CancelAt::Comparison,
                                 Finding::Duplicate, 2, kPairs - 1},
                      CancelCase{"listing one thread", 1, CancelAt::Listing, Finding::Duplicate,
                                 kPairs, kPairs},
                      CancelCase{"listing four threads", 4, CancelAt::Listing, Finding::Duplicate,
                                 kPairs, kPairs},
                      CancelCase{"listing twice one thread", 1, CancelAt::ListingTwice,
                                 Finding::Duplicate, 1, kPairs - 1},
                      CancelCase{"listing twice four threads", 4, CancelAt::ListingTwice,
                                 Finding::Duplicate, 1, kPairs - 1},
                      CancelCase{"same names one thread", 1, CancelAt::Listing, Finding::SameName,
                                 kPairs, kPairs},
                      CancelCase{"same names four threads", 4, CancelAt::Listing, Finding::SameName,
                                 kPairs, kPairs},
                      CancelCase{"same names twice four threads", 4, CancelAt::ListingTwice,
                                 Finding::SameName, 1, kPairs - 1},
                      CancelCase{"portions four threads", 4, CancelAt::Listing, Finding::Portion,
                                 kPortionPairs, kPortionPairs},
                      CancelCase{"portions twice one thread", 1, CancelAt::ListingTwice,
                                 Finding::Portion, 1, kPortionPairs - 1, kPortionPairs}),
    [](const ::testing::TestParamInfo<CancelCase> &tested) {
        return testing::ParamName(tested.index, tested.param.name);
    });

} // namespace
} // namespace tessary::engine
