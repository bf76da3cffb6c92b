#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessary::engine {

// The one case-insensitive comparison of the program: Unicode simple case
// folding of valid UTF-8; the bytes of invalid sequences compare as they are.
char32_t FoldCodePoint(char32_t c);
std::string FoldCase(std::string_view text);
// -1, 0 or 1, comparing the folded texts code point by code point.
int CompareFolded(std::string_view a, std::string_view b);
bool EqualFolded(std::string_view a, std::string_view b);

// One unit of a text as the folded comparison sees it: a valid UTF-8 sequence
// gives its folded code point, any other byte gives kInvalidByteUnit + the byte.
// Returns the number of bytes read; pos must be inside the text.
constexpr char32_t kInvalidByteUnit = 0x110000;
std::size_t NextFoldedUnit(std::string_view text, std::size_t pos, char32_t &unit);

} // namespace tessary::engine
