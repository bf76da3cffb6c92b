// SPDX-License-Identifier: MIT
#include "engine/numbers.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <utility>

namespace tessary::engine {
namespace {

// Checks two rounding functions, bytes to KB and double to integer, with tables in which ties must
// go to the even neighbour.
TEST(Numbers, RoundsKbHalvesToEven)
{
    // For example, 10752 bytes are 10.5 KB and give 10, one byte more gives 11, and 11776 bytes,
    // 11.5 KB, give 12.
    const std::pair<std::int64_t, std::int64_t> rows[]
        = {{0, 0},
           {511, 0},
           {512, 0},
           {513, 1},
           {1536, 2},
           {2560, 2},
           {10752, 10},
           {10753, 11},
           {11776, 12},
           {20480, 20},
           {(std::int64_t{1} << 40) + 512, std::int64_t{1} << 30}};
    for (const auto &[bytes, kb] : rows)
        EXPECT_EQ(RoundedKb(bytes), kb) << bytes;
}

TEST(Numbers, RoundsDoublesHalvesToEven)
{
    const std::pair<double, std::int64_t> rows[]
        = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.51, 3}, {-0.5, 0}, {-1.5, -2}, {-2.4, -2}, {7.0, 7}};
    for (const auto &[value, rounded] : rows)
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

} // namespace
} // namespace tessary::engine
