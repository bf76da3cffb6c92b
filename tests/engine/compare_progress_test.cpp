// SPDX-License-Identifier: MIT
#include "engine/compare_progress.h"
#include "engine/search_driver.h"
#include "engine/search_host.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace tessary::engine {
namespace {

using std::chrono::seconds;

TEST(CompareProgress, TextCountsBytesFilesAndTheTimeLeft)
{
    constexpr std::int64_t kGiB = std::int64_t{1} << 30;
    struct Case
    {
        std::int64_t bytesDone, bytesTotal, filesDone, filesTotal;
        std::optional<seconds> left;
        std::string text;
    };
    const Case cases[] = {
        {kGiB * 32 / 10, kGiB * 115 / 10, 41200, 144459, seconds(40),
         "Comparing 3.2 of 11.5 GB (27%), 41,200 of 144,459 files, about 40 s left"},
        {0, 1000, 0, 2, std::nullopt, "Comparing 0 of 1000 Bytes (0%), 0 of 2 files"},
        {1024, 2048, 1, 2, seconds(90),
         "Comparing 1.0 of 2.0 KB (50%), 1 of 2 files, about 2 min left"},
        {5 * kGiB * 1024, 5 * kGiB * 1024, 1234567, 1234567, seconds(3 * 3600 + 5 * 60),
         "Comparing 5.0 of 5.0 TB (100%), 1,234,567 of 1,234,567 files, about 3 h 5 min left"},
        {999, 1000, 1, 1, seconds(0),
         "Comparing 999 of 1000 Bytes (99%), 1 of 1 files, about 1 s left"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CompareProgressText(c.bytesDone, c.bytesTotal, c.filesDone, c.filesTotal, c.left),
                  c.text);
    }
}

TEST(CompareProgress, PositionCountsTheRunsBeforeIt)
{
    ProgressState state;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CompareProgressLine(state, start), ""); // not comparing: the stage's own text
    state.compare.addRun(3, 300, 3);                  // records 0..2, 100 bytes each
    state.compare.addRun(5, 400, 2);
    state.compare.start(start);
    state.position = 2;
    EXPECT_EQ(CompareProgressLine(state, start + seconds(5)),
              "Comparing 0 of 700 Bytes (0%), 0 of 5 files");
    state.position = 3;
    EXPECT_EQ(CompareProgressLine(state, start + seconds(3)),
              "Comparing 300 of 700 Bytes (42%), 3 of 5 files, about 4 s left");
    EXPECT_EQ(CompareProgressLine(state, start + std::chrono::milliseconds(500)),
              "Comparing 300 of 700 Bytes (42%), 3 of 5 files");
    EXPECT_EQ(CompareProgressPercent(state), 42);
    state.position = 5;
    EXPECT_EQ(CompareProgressPercent(state), 100);
}

// One run of two 8 GB files after a run of two tiny ones: the bytes read
// inside the large run count as they are read (never fewer than shown
// before), and the time left waits for 1% of the bytes and 3 s.
TEST(CompareProgress, ARunThatDominatesMovesTheProgressAndTheTimeLeftStaysSane)
{
    constexpr std::int64_t kGiB = std::int64_t{1} << 30;
    struct Tick
    {
        int at;            // seconds after the start
        std::int64_t read; // bytes the large run has read
        std::string text;
    };
    struct Sequence
    {
        std::vector<Tick> ticks;
        int percent; // of the bar after the last tick
    };
    const std::vector<Sequence> sequences = {
        {{{10, 0, "Comparing 0.0 of 16.0 GB (0%), 2 of 4 files"},
          {11, kGiB / 10, "Comparing 0.1 of 16.0 GB (0%), 2 of 4 files"}},
         0},
        {{{2, 8 * kGiB, "Comparing 8.0 of 16.0 GB (50%), 2 of 4 files"},
          {4, kGiB, "Comparing 8.0 of 16.0 GB (50%), 2 of 4 files, about 4 s left"}},
         50},
    };
    for (const Sequence &sequence : sequences) {
        ProgressState state;
        const auto start = std::chrono::steady_clock::now();
        std::atomic<std::int64_t> read{0};
        state.compare.addRun(2, 2, 2);
        state.compare.addRun(4, 16 * kGiB, 2);
        state.compare.countReadsIn(&read);
        state.compare.start(start);
        state.position = 2;
        for (const Tick &tick : sequence.ticks) {
            SCOPED_TRACE(tick.text);
            read = tick.read;
            EXPECT_EQ(CompareProgressLine(state, start + seconds(tick.at)), tick.text);
        }
        EXPECT_EQ(CompareProgressPercent(state), sequence.percent);
    }
}

TEST(CompareProgress, TheTimeLeftNeverGrowsFasterThanTimePasses)
{
    ProgressState state;
    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::int64_t> read{100};
    state.compare.addRun(2, 1000, 2);
    state.compare.countReadsIn(&read);
    state.compare.start(start);
    state.position = 0;
    // 10% in 4 s: 36 s left. A second later, with no byte more, the rate
    // says 45 s; the estimate moves by the second that passed.
    EXPECT_EQ(CompareProgressLine(state, start + seconds(4)),
              "Comparing 100 of 1000 Bytes (10%), 0 of 2 files, about 36 s left");
    EXPECT_EQ(CompareProgressLine(state, start + seconds(5)),
              "Comparing 100 of 1000 Bytes (10%), 0 of 2 files, about 37 s left");
    read = 500; // faster now: 5 s of 6 s for half, the estimate comes down at once
    EXPECT_EQ(CompareProgressLine(state, start + seconds(6)),
              "Comparing 500 of 1000 Bytes (50%), 0 of 2 files, about 6 s left");
}

// A search whose bytes are nearly all in one run of two large files: the
// bar moves while that run is compared, and is back at nothing left to
// count once the comparison ends.
TEST(CompareProgress, TheBarMovesWhileOneLargeRunIsCompared)
{
    testing::TempTree tree;
    const std::string large(std::size_t{8} << 20, 'L');
    tree.file("big/1", large);
    tree.file("big/2", large);
    tree.file("tiny/1", "t");
    tree.file("tiny/2", "t");
    SearchOptions options;
    options.zeroSize = options.sameName = options.portions = false;
    options.threads = 1;
    testing::RecordingHost host;
    std::vector<int> percents;
    host.onYield = [&percents](testing::RecordingHost &h) {
        if (h.state.compare.active())
            percents.push_back(CompareProgressPercent(h.state));
    };
    testing::RecordingSink sink;
    const std::vector<PathEntry> entries
        = {MakeIncludedEntry(tree.root() + "/", IncludedEntryCriteria{})};
    RunSearch(entries, options, true, host, sink);
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::any_of(percents.begin(), percents.end(),
                            [](int percent) { return percent > 0 && percent < 100; }));
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(sink.in(Finding::Duplicate).size(), 4U);
}

} // namespace
} // namespace tessary::engine
