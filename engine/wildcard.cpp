#include "engine/wildcard.h"

#include "engine/case_fold.h"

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

// Glob match with one back-tracking point: after a mismatch the last "*"
// swallows one more unit. Units are already folded where that is needed.
template <typename Unit, typename Equal>
bool GlobMatch(const Unit *name, std::size_t nameLen, const Unit *pattern, std::size_t patternLen,
               Equal equal)
{
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = kNone;
    std::size_t starN = 0;
    while (n < nameLen) {
        if (p < patternLen && pattern[p] == Unit('*')) {
            starP = p++;
            starN = n;
        } else if (p < patternLen && (pattern[p] == Unit('?') || equal(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != kNone) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < patternLen && pattern[p] == Unit('*'))
        ++p;
    return p == patternLen;
}

void ToFoldedUnits(std::string_view text, std::u32string &units)
{
    units.clear();
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t unit = 0;
        pos += NextFoldedUnit(text, pos, unit);
        units.push_back(unit);
    }
}

bool MatchOne(std::string_view name, std::string_view pattern)
{
    if (IsAscii(name) && IsAscii(pattern))
        return GlobMatch(name.data(), name.size(), pattern.data(), pattern.size(),
                         [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    // Reused between calls: the walk matches every name of a tree.
    thread_local std::u32string nameUnits;
    thread_local std::u32string patternUnits;
    ToFoldedUnits(name, nameUnits);
    ToFoldedUnits(pattern, patternUnits);
    return GlobMatch(nameUnits.data(), nameUnits.size(), patternUnits.data(), patternUnits.size(),
                     [](char32_t a, char32_t b) { return a == b; });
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
