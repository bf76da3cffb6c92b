// SPDX-License-Identifier: MIT
#include "engine/safe_open.h"
#include "tests/fileops/fileops_fixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace tessary::fileops {
namespace {

using testing::exists;
using testing::StatOf;

constexpr int kGroups = 300;
// Through FUSE every file costs a few dozen round trips to its server: the
// twenty runs over two views take fewer groups each.
constexpr int kViewGroups = 30;

// The member of a group in one half of the groups below folder (a tree's
// root, or a view of it).
std::string memberIn(const std::string &folder, char half, int group)
{
    return folder + "/" + std::string(1, half) + "/" + std::to_string(group) + ".bin";
}

// One instance: removes its half of every group below folder, counting on
// the other half, as its own search through that folder saw them.
FileOpRequest removalOf(const std::string &folder, bool isA, bool toTrash, int groups = kGroups)
{
    const char mine = isA ? 'x' : 'y';
    const char theirs = isA ? 'y' : 'x';
    FileOpRequest request;
    request.operation = FileOpKind::Delete;
    request.flags = toTrash ? testing::kQuietToTrash : testing::kQuiet;
    std::vector<std::string> paths;
    for (int g = 0; g < groups; ++g) {
        paths.push_back(memberIn(folder, mine, g));
        SourceCheck check = testing::CheckOf(paths.back());
        check.stamp = engine::PackedStampOf(StatOf(paths.back()));
        check.copyRule = CopyRule::SameBytes;
        const std::string copy = memberIn(folder, theirs, g);
        ExpectedFile expected = testing::CheckOf(copy);
        expected.stamp = engine::PackedStampOf(StatOf(copy));
        check.copies = std::make_shared<const std::vector<KeptCopy>>(
            std::vector<KeptCopy>{{copy, "/", expected}});
        request.checks.push_back(std::move(check));
    }
    request.sources = paths;
    return request;
}

// How many groups lost both of their files.
int groupsLost(const std::string &folder, int &removed, int groups = kGroups)
{
    int bothGone = 0;
    removed = 0;
    for (int g = 0; g < groups; ++g) {
        const bool x = exists(memberIn(folder, 'x', g));
        const bool y = exists(memberIn(folder, 'y', g));
        bothGone += !x && !y ? 1 : 0;
        removed += (!x ? 1 : 0) + (!y ? 1 : 0);
    }
    return bothGone;
}

using TwoInstances = testing::FileOpsTest;

TEST_F(TwoInstances, RemovingEachOthersCopiesNeverRemoveBoth)
{
    for (const bool toTrash : {false, true}) {
        SCOPED_TRACE(toTrash ? "to the trash" : "for good");
        testing::TempTree groups;
        testing::MakeHalves(groups, kGroups);
        testing::RunInLockstep(removalOf(groups.root(), true, toTrash),
                               removalOf(groups.root(), false, toTrash));
        int removed = 0;
        EXPECT_EQ(groupsLost(groups.root(), removed), 0);
        EXPECT_GT(removed, 0) << "the instances removed nothing at all";
    }
}

// Two machines on one network share, each looking through its own mount with
// its own cache of names and attributes: two bindfs views of one folder.
class TwoViews : public TwoInstances, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TwoViews, OfOneShareNeverRemoveBoth)
{
    const bool toTrash = GetParam();
    const std::string share = tree.folder("share");
    const std::string first = tree.folder("first");
    const std::string second = tree.folder("second");
    const testing::FuseMount firstView({"bindfs", share, first}, first);
    if (!firstView.missing().empty())
        GTEST_SKIP() << firstView.missing();
    const testing::FuseMount secondView({"bindfs", share, second}, second);
    ASSERT_TRUE(secondView.missing().empty()) << secondView.missing();
    int removedInAll = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string folder = std::to_string(run);
        for (int g = 0; g < kViewGroups; ++g) {
            const std::string name = std::to_string(g) + ".bin";
            tree.file("share/" + folder + "/x/" + name, testing::GroupBytes(g));
            tree.file("share/" + folder + "/y/" + name, testing::GroupBytes(g));
            // Two real copies, made at different times.
            tree.touch("share/" + folder + "/x/" + name, 1000000000);
        }
        testing::RunInLockstep(removalOf(first + folder, true, toTrash, kViewGroups),
                               removalOf(second + folder, false, toTrash, kViewGroups));
        int removed = 0;
        ASSERT_EQ(groupsLost(share + folder, removed, kViewGroups), 0);
        removedInAll += removed;
    }
    EXPECT_GT(removedInAll, 0) << "the instances removed nothing at all";
}

INSTANTIATE_TEST_SUITE_P(Removal, TwoViews, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &param) {
                             return param.param ? "ToTheTrash" : "ForGood";
                         });

} // namespace
} // namespace tessary::fileops
