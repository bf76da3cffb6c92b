// SPDX-License-Identifier: MIT
#include "engine/numbers.h"

#include <cmath>
#include <limits>

namespace tessary::engine {

// Checks for plain decimal digits and rounds to whole numbers with halves going to the even
// neighbour.
bool IsAllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::int64_t RoundedKb(std::int64_t bytes)
{
    if (bytes < 0)
        return -RoundedKb(-bytes);
    const std::int64_t whole = bytes / 1024;
    const std::int64_t rest = bytes % 1024;
    // 1536 bytes leave whole 1 and rest 512, and the odd 1 goes up to 2; 2560 bytes stay at 2.
    if (rest > 512 || (rest == 512 && whole % 2 != 0))
        return whole + 1;
    return whole;
}

std::int64_t RoundHalfEven(double value)
{
    constexpr double kLimit = 9.2233720368547748e18; // 2^63
    if (std::isnan(value))
        return 0;
    // Casting a double outside the range of int64 is undefined, so such values are clamped first.
    if (value >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    // Floor keeps the fraction non-negative: -2.5 gives -3 and 0.5, and the odd -3 goes up to -2.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto rounded = static_cast<std::int64_t>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0))
        ++rounded;
    return rounded;
}

} // namespace tessary::engine
