// SPDX-License-Identifier: MIT
#pragma once

#include "engine/case_fold.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessary::engine {

// A file-name pattern of the marking criteria, matched against the whole
// name with letter case ignored (the one case folding of the program):
//   ?       one character
//   *       any run of characters, none included
//   #       one digit 0-9
//   [...]   one character of the list; ranges such as a-f are allowed, and a
//           "-" first or last in the list stands for itself
//   [!...]  one character not in the list
// Every other character stands for itself; a "[" without a closing "]" too.
// A list "[]" matches no character. Names are bytes: a byte that is not part
// of valid UTF-8 is one character of its own, equal only to the same byte,
// and never inside a range of real characters. The empty pattern matches no
// name. The pattern "*.*" of the file type presets takes every name, with or
// without a dot, as it does in the search.
class NamePattern
{
public:
    explicit NamePattern(std::string_view pattern);

    [[nodiscard]] bool matches(std::string_view name) const;
    // The same on a name already turned into folded units (FoldedUnits).
    [[nodiscard]] bool matchesUnits(std::u32string_view name) const;

private:
    enum class Kind : unsigned char { Star, AnyOne, Digit, Literal, List };
    struct Token
    {
        Kind kind;
        bool negated = false;
        char32_t unit = 0;         // Literal
        std::size_t firstItem = 0; // List: m_items[firstItem, firstItem + itemCount)
        std::size_t itemCount = 0;
    };
    struct ListItem
    {
        char32_t low;
        char32_t high;
    };

    void parse(const std::u32string &units);
    [[nodiscard]] bool matchesOne(const Token &token, char32_t unit) const;

    std::vector<Token> m_tokens;
    std::vector<ListItem> m_items;
    bool m_empty = false;
    bool m_everyName = false;
};

// The parts of a pattern text: split at ";", each part trimmed of blanks. An
// empty text gives no part; an empty part (as after a trailing ";") is kept
// and matches no name.
std::vector<NamePattern> ParseNamePatterns(std::string_view text);
bool MatchesAnyNamePattern(std::string_view name, const std::vector<NamePattern> &patterns);

} // namespace tessary::engine
