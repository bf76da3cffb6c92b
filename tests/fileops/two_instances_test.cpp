#include "engine/safe_open.h"
#include "tests/fileops/fileops_fixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace tessary::fileops {
namespace {

using testing::exists;
using testing::StatOf;

constexpr int kGroups = 300;

std::string member(const testing::TempTree &tree, char half, int group)
{
    return tree.path(std::string(1, half) + "/" + std::to_string(group) + ".bin");
}

// Two processes that step through their files together: each waits for the
// other after every file, so that both act on the same group at once.
class Lockstep
{
public:
    Lockstep()
    {
        EXPECT_EQ(::pipe(m_toA), 0);
        EXPECT_EQ(::pipe(m_toB), 0);
    }
    void meet(bool isA) const
    {
        const char byte = 'x';
        char got = 0;
        (void)!::write(isA ? m_toB[1] : m_toA[1], &byte, 1);
        (void)!::read(isA ? m_toA[0] : m_toB[0], &got, 1);
    }

private:
    int m_toA[2] = {-1, -1};
    int m_toB[2] = {-1, -1};
};

// One instance: removes its half of every group, counting on the other half.
[[noreturn]] void removeHalf(const testing::TempTree &tree, bool isA, bool toTrash,
                             const Lockstep &lockstep)
{
    const char mine = isA ? 'x' : 'y';
    const char theirs = isA ? 'y' : 'x';
    FileOpRequest request;
    request.operation = FileOpKind::Delete;
    request.flags = toTrash ? testing::kQuietToTrash : testing::kQuiet;
    std::vector<std::string> paths;
    for (int g = 0; g < kGroups; ++g) {
        paths.push_back(member(tree, mine, g));
        SourceCheck check = testing::CheckOf(paths.back());
        check.stamp = engine::PackedStampOf(StatOf(paths.back()));
        check.copyRule = CopyRule::SameBytes;
        const std::string copy = member(tree, theirs, g);
        ExpectedFile expected = testing::CheckOf(copy);
        expected.stamp = engine::PackedStampOf(StatOf(copy));
        check.copies = std::make_shared<const std::vector<KeptCopy>>(
            std::vector<KeptCopy>{{copy, "/", expected}});
        request.checks.push_back(std::move(check));
    }
    request.sources = paths;
    testing::RecordingHost host;
    host.onYield = [&](testing::RecordingHost &) { lockstep.meet(isA); };
    FileOpCommand command(host);
    LocalFileOperations service;
    lockstep.meet(isA);
    service.run(request, command);
    ::_exit(0);
}

using TwoInstances = testing::FileOpsTest;

TEST_F(TwoInstances, RemovingEachOthersCopiesNeverRemoveBoth)
{
    for (const bool toTrash : {false, true}) {
        SCOPED_TRACE(toTrash ? "to the trash" : "for good");
        testing::TempTree groups;
        for (int g = 0; g < kGroups; ++g) {
            const std::string bytes = "group " + std::to_string(g) + std::string(100, '.');
            groups.file("x/" + std::to_string(g) + ".bin", bytes);
            groups.file("y/" + std::to_string(g) + ".bin", bytes);
        }
        const Lockstep lockstep;
        const pid_t a = ::fork();
        if (a == 0)
            removeHalf(groups, true, toTrash, lockstep);
        const pid_t b = ::fork();
        if (b == 0)
            removeHalf(groups, false, toTrash, lockstep);
        int status = 0;
        ASSERT_EQ(::waitpid(a, &status, 0), a);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(::waitpid(b, &status, 0), b);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        int bothGone = 0;
        int removed = 0;
        for (int g = 0; g < kGroups; ++g) {
            const bool x = exists(member(groups, 'x', g));
            const bool y = exists(member(groups, 'y', g));
            bothGone += !x && !y ? 1 : 0;
            removed += (!x ? 1 : 0) + (!y ? 1 : 0);
        }
        EXPECT_EQ(bothGone, 0);
        EXPECT_GT(removed, 0) << "the instances removed nothing at all";
    }
}

} // namespace
} // namespace tessary::fileops
