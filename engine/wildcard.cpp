// SPDX-License-Identifier: MIT
#include "engine/wildcard.h"

#include "engine/case_fold.h"
#include "engine/glob_match_p.h"

#include <string>

namespace tessary::engine {
namespace {

constexpr char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool MatchOne(std::string_view name, std::string_view pattern)
{
    if (IsAscii(name) && IsAscii(pattern))
        return detail::GlobMatch(
            name.size(), pattern.size(), [&](std::size_t p) { return pattern[p] == '*'; },
            [&](std::size_t p, std::size_t n) {
                return pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(name[n]);
            });
    // Reused between calls: the walk matches every name of a tree.
    thread_local std::u32string nameUnits;
    thread_local std::u32string patternUnits;
    FoldedUnits(name, nameUnits);
    FoldedUnits(pattern, patternUnits);
    return detail::GlobMatch(
        nameUnits.size(), patternUnits.size(),
        [&](std::size_t p) { return patternUnits[p] == U'*'; },
        [&](std::size_t p, std::size_t n) {
            return patternUnits[p] == U'?' || patternUnits[p] == nameUnits[n];
        });
}

} // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    if (pattern == "*.*" || pattern == "*")
        return true;
    // As in the listings this follows, a final ".*" may also stand for
    // nothing at all, so "report.*" takes "report" as well as "report.txt".
    if (pattern.ends_with(".*") && MatchOne(name, pattern.substr(0, pattern.size() - 2)))
        return true;
    return MatchOne(name, pattern);
}

} // namespace tessary::engine
