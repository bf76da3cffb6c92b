// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace tessary::engine::detail {

// Matches a name of nameLength units against a pattern of patternLength
// items where every item but "*" takes exactly one unit, so that one
// back-tracking point is enough: after a mismatch the last "*" swallows one
// more unit. isStar(p) tells a "*" at item p; matches(p, n) whether item p
// takes unit n.
template <typename IsStar, typename Matches>
bool GlobMatch(std::size_t nameLength, std::size_t patternLength, IsStar isStar, Matches matches)
{
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = kNone;
    std::size_t starN = 0;
    while (n < nameLength) {
        if (p < patternLength && isStar(p)) {
            starP = p++;
            starN = n;
        } else if (p < patternLength && matches(p, n)) {
            ++p;
            ++n;
        } else if (starP != kNone) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < patternLength && isStar(p))
        ++p;
    return p == patternLength;
}

} // namespace tessary::engine::detail
