// SPDX-License-Identifier: MIT
#include "engine/safe_open.h"
#include "tests/fileops/fileops_fixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace tessary::fileops {
namespace {

using testing::exists;
using testing::GroupMember;
using testing::StatOf;

constexpr int kGroups = 300;

// One instance: removes its half of every group, counting on the other half.
FileOpRequest removalOf(const testing::TempTree &tree, bool isA, bool toTrash)
{
    const char mine = isA ? 'x' : 'y';
    const char theirs = isA ? 'y' : 'x';
    FileOpRequest request;
    request.operation = FileOpKind::Delete;
    request.flags = toTrash ? testing::kQuietToTrash : testing::kQuiet;
    std::vector<std::string> paths;
    for (int g = 0; g < kGroups; ++g) {
        paths.push_back(GroupMember(tree, mine, g));
        SourceCheck check = testing::CheckOf(paths.back());
        check.stamp = engine::PackedStampOf(StatOf(paths.back()));
        check.copyRule = CopyRule::SameBytes;
        const std::string copy = GroupMember(tree, theirs, g);
        ExpectedFile expected = testing::CheckOf(copy);
        expected.stamp = engine::PackedStampOf(StatOf(copy));
        check.copies = std::make_shared<const std::vector<KeptCopy>>(
            std::vector<KeptCopy>{{copy, "/", expected}});
        request.checks.push_back(std::move(check));
    }
    request.sources = paths;
    return request;
}

using TwoInstances = testing::FileOpsTest;

TEST_F(TwoInstances, RemovingEachOthersCopiesNeverRemoveBoth)
{
    for (const bool toTrash : {false, true}) {
        SCOPED_TRACE(toTrash ? "to the trash" : "for good");
        testing::TempTree groups;
        testing::MakeHalves(groups, kGroups);
        testing::RunInLockstep(removalOf(groups, true, toTrash), removalOf(groups, false, toTrash));
        int bothGone = 0;
        int removed = 0;
        for (int g = 0; g < kGroups; ++g) {
            const bool x = exists(GroupMember(groups, 'x', g));
            const bool y = exists(GroupMember(groups, 'y', g));
            bothGone += !x && !y ? 1 : 0;
            removed += (!x ? 1 : 0) + (!y ? 1 : 0);
        }
        EXPECT_EQ(bothGone, 0);
        EXPECT_GT(removed, 0) << "the instances removed nothing at all";
    }
}

} // namespace
} // namespace tessary::fileops
