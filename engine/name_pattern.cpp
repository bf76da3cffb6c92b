// SPDX-License-Identifier: MIT
#include "engine/name_pattern.h"

#include "engine/case_fold.h"
#include "engine/glob_match_p.h"

namespace tessary::engine {

namespace {

// Compiles a pattern into tokens once and then tests names against them. The constructor folds the
// pattern and parse cuts it up; a list token holds no items itself but points at its span of
// m_items. Names go through the same folding, so matchesOne can compare single units while
// GlobMatch places the stars. Units from kInvalidByteUnit up are stray bytes and are kept out of
// ranges.
bool isRealCharacter(char32_t unit)
{
    return unit < kInvalidByteUnit;
}

std::string_view trimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

NamePattern::NamePattern(std::string_view pattern)
{
    m_empty = pattern.empty();
    // Tested on the raw pattern, since its tokens would demand a dot: parsed as usual, "*.*"
    // refuses "README".
    m_everyName = pattern == "*.*";
    std::u32string units;
    FoldedUnits(pattern, units);
    parse(units);
}

void NamePattern::parse(const std::u32string &units)
{
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit == U'*') {
            m_tokens.push_back({Kind::Star});
        } else if (unit == U'?') {
            m_tokens.push_back({Kind::AnyOne});
        } else if (unit == U'#') {
            m_tokens.push_back({Kind::Digit});
        } else if (unit == U'[' && units.find(U']', i + 1) != std::u32string::npos) {
            std::size_t p = i + 1;
            Token list{Kind::List};
            list.negated = units[p] == U'!';
            if (list.negated)
                ++p;
            list.firstItem = m_items.size();
            const std::size_t close = units.find(U']', p);
            for (; p < close; ++p) {
                // A range needs its end before the "]": "[a-f]" becomes one item from a to f,
                // while in "[a-]" p + 2 equals close and both characters become items of their
                // own.
                const bool range = p + 2 < close && units[p + 1] == U'-';
                m_items.push_back({units[p], range ? units[p + 2] : units[p]});
                if (range)
                    p += 2;
            }
            list.itemCount = m_items.size() - list.firstItem;
            m_tokens.push_back(list);
            i = close;
        } else {
            m_tokens.push_back({Kind::Literal, false, unit});
        }
    }
}

bool NamePattern::matchesOne(const Token &token, char32_t unit) const
{
    switch (token.kind) {
    // Stars are reported to GlobMatch by the other callback, so here one never stands for a single
    // unit.
    case Kind::Star:
        return false;
    case Kind::AnyOne:
        return true;
    case Kind::Digit:
        return unit >= U'0' && unit <= U'9';
    case Kind::Literal:
        return unit == token.unit;
    case Kind::List:
        break;
    }
    bool inList = false;
    for (std::size_t k = token.firstItem; k < token.firstItem + token.itemCount && !inList; ++k) {
        const ListItem &item = m_items[k];
        // Equality lets a stray byte in the list match itself, which the range test below would
        // refuse.
        if (item.low == item.high) {
            inList = unit == item.low;
            continue;
        }
        // A range holds real characters only; one with a stray byte at an
        // end holds nothing.
        inList = isRealCharacter(unit) && isRealCharacter(item.low) && isRealCharacter(item.high)
                 && item.low <= unit && unit <= item.high;
    }
    // Without items inList stays false, so "[]" matches nothing and "[!]" takes any one unit.
    return inList != token.negated;
}

bool NamePattern::matchesUnits(std::u32string_view name) const
{
    if (m_empty)
        return false;
    if (m_everyName)
        return true;
    return detail::GlobMatch(
        name.size(), m_tokens.size(),
        [this](std::size_t t) { return m_tokens[t].kind == Kind::Star; },
        [&](std::size_t t, std::size_t n) { return matchesOne(m_tokens[t], name[n]); });
}

bool NamePattern::matches(std::string_view name) const
{
    thread_local std::u32string units;
    FoldedUnits(name, units);
    return matchesUnits(units);
}

std::vector<NamePattern> ParseNamePatterns(std::string_view text)
{
    std::vector<NamePattern> parts;
    if (text.empty())
        return parts;
    // Ends only after a part with no ";" behind it, so "*.c;" yields "*.c" and then an empty part.
    for (;;) {
        const std::size_t end = text.find(';');
        parts.emplace_back(trimBlanks(text.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return parts;
}

bool MatchesAnyNamePattern(std::string_view name, const std::vector<NamePattern> &patterns)
{
    // The name is folded once for all the patterns. The buffer is one per thread, so concurrent
    // calls do not share it.
    thread_local std::u32string units;
    FoldedUnits(name, units);
    for (const NamePattern &pattern : patterns) {
        if (pattern.matchesUnits(units))
            return true;
    }
    return false;
}

} // namespace tessary::engine
