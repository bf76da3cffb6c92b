// SPDX-License-Identifier: MIT
#include "engine/compare_progress.h"
#include "engine/search_host.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tessary::engine
