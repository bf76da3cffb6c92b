// SPDX-License-Identifier: MIT
#include "engine/open_file_limit.h"
#include "tests/engine/child_process.h"
#include "tests/engine/file_run_fixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace tessary::engine {
namespace {

// Checks how the process raises its limit of open files, lends the original limit to programs it
// starts, and derives from the limit how many files to compare at once. Each test changes limits
// inside a child process and gets back a text describing what was seen, because a lowered hard
// limit cannot be raised again without privilege and would stay with the test program. The helpers
// read the limits and the descriptor table from the system itself, not from the code under test.
std::string SoftLimitText()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return std::to_string(limit.rlim_cur);
}

// Lowers the limits of the calling (child) process.
bool LowerLimit(rlim_t soft, rlim_t hard)
{
    const rlimit limit{soft, hard};
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// The soft limit a program started now sees, as the shell reports it.
std::string SoftLimitOfAStartedProgram()
{
    // The shell inherits the limits in force at this moment, so its answer shows what any started
    // program would get.
    std::FILE *shell = ::popen("ulimit -Sn", "r");
    if (shell == nullptr)
        return "no shell";
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, shell) != nullptr;
    ::pclose(shell);
    std::string text = read ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The size of the process's table of descriptors, as the kernel reports it.
std::size_t DescriptorTableSize()
{
    std::FILE *status = std::fopen("/proc/self/status", "re");
    // A size of 0 means that it is not reported; the test that needs it is skipped then.
    if (status == nullptr)
        return 0;
    char line[256];
    std::size_t size = 0;
    // Lines are read until the one that fits the format; sscanf returns 1 only there.
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "FDSize: %zu", &size) == 1)
            break;
    std::fclose(status);
    return size;
}

rlim_t HardLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_max;
}

TEST(OpenFileLimit, RaisesTheSoftLimitAndGivesTheOriginalBackToStartedPrograms)
{
    // The bound of 4096 keeps the numbers small where the hard limit is huge or unlimited. At 64
    // or less there would be no room above the soft limit set below.
    const rlim_t hard = std::min<rlim_t>(HardLimit(), 4096);
    if (hard <= 64)
        GTEST_SKIP() << "the hard limit of open files is too low to raise anything";
    const std::string seen = testing::InChild([hard] {
        if (!LowerLimit(64, hard))
            return std::string("cannot lower the limit");
        RaiseOpenFileLimit();
        std::string text
            = "raised " + SoftLimitText() + ", original " + std::to_string(OriginalOpenFileLimit());
        {
            // The original limit holds only while this object lives. The block ends before the
            // last reading, which must show the raised limit again.
            const OriginalOpenFileLimitScope scope;
            text += ", inside " + SoftLimitText() + ", program " + SoftLimitOfAStartedProgram();
        }
        return text + ", after " + SoftLimitText();
    });
    const std::string h = std::to_string(hard);
    EXPECT_EQ(seen, "raised " + h + ", original 64, inside 64, program 64, after " + h);
}

TEST(OpenFileLimit, WithoutRaisingTheScopeChangesNothing)
{
    const std::string seen = testing::InChild([] {
        // Soft and hard limit are equal, so raising has nothing to gain and all four readings must
        // be 100.
        if (!LowerLimit(100, 100))
            return std::string("cannot lower the limit");
        RaiseOpenFileLimit(); // the hard limit leaves no room
        std::string text = SoftLimitText() + " " + std::to_string(OriginalOpenFileLimit());
        {
            const OriginalOpenFileLimitScope scope;
            text += " " + SoftLimitText();
        }
        return text + " " + SoftLimitText();
    });
    EXPECT_EQ(seen, "100 100 100 100");
}

TEST(OpenFileLimit, TheComparisonCapLeavesAMarginBesideTheOpenDescriptors)
{
    struct Case
    {
        rlim_t limit;
        bool roomLeft;
    };
    // The limit of 20 leaves 4 descriptors beside the margin of 16, too few for any comparison
    // file, so the cap must be 0.
    for (const Case c : {Case{64, true}, Case{1024, true}, Case{20, false}}) {
        SCOPED_TRACE(c.limit);
        const std::string seen = testing::InChild([c] {
            if (!LowerLimit(c.limit, c.limit))
                return std::string("cannot lower the limit");
            const std::size_t cap = ComparisonOpenFileCap();
            const auto open = static_cast<std::size_t>(testing::OpenDescriptorCount());
            // A cap of 0 is within any limit. Otherwise cap, open descriptors and the margin must
            // fit together: with 5 open under a limit of 64, at most 43.
            const bool withinLimit = cap == 0 || cap + open + 16 <= c.limit;
            return std::string(withinLimit ? "within" : "over") + (cap > 0 ? " room" : " none")
                   + (cap <= kMaxOpenComparisonFiles ? "" : " above the maximum");
        });
        EXPECT_EQ(seen, std::string("within") + (c.roomLeft ? " room" : " none"));
    }
}

TEST(OpenFileLimit, ReservingGrowsTheTableWithinTheSoftLimitAndLeavesNothingOpen)
{
    if (DescriptorTableSize() == 0)
        GTEST_SKIP() << "the kernel does not report the size of the table of descriptors";
    struct Case
    {
        std::size_t limitTimes; // the soft limit, in tables of now; 0 leaves it alone
        std::size_t countTimes; // the descriptors asked for, in tables of now
    };
    // The first case asks for two tables more under the present limit. The second allows two
    // tables but asks for eight, so growth has to end at the limit: a table of 64 gives a limit of
    // 128 and a request for 512.
    for (const Case c : {Case{0, 2}, Case{2, 8}}) {
        SCOPED_TRACE(c.limitTimes);
        const std::string seen = testing::InChild([c] {
            const std::size_t before = DescriptorTableSize();
            const rlim_t limit = c.limitTimes * before;
            if (c.limitTimes != 0 && (limit > HardLimit() || !LowerLimit(limit, limit)))
                return std::string("cannot set the limit");
            // Counted before the call, so that the same count afterwards proves that reserving
            // left no descriptor open.
            const int open = testing::OpenDescriptorCount();
            const std::size_t count = c.countTimes * before;
            ReserveDescriptors(count);
            const std::size_t after = DescriptorTableSize();
            // Under a lowered limit the table must reach that limit; otherwise it must hold the
            // open descriptors plus those asked for.
            const std::size_t wanted = c.limitTimes != 0 ? static_cast<std::size_t>(limit)
                                                         : static_cast<std::size_t>(open) + count;
            return std::string(after >= wanted ? "grown" : "small")
                   + (c.limitTimes == 0 || after <= limit ? "" : " beyond the limit")
                   + (testing::OpenDescriptorCount() == open ? "" : " with a descriptor left");
        });
        EXPECT_EQ(seen, "grown");
    }
}

} // namespace
} // namespace tessary::engine
