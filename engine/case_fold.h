// SPDX-License-Identifier: MIT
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

// Decodes one strict UTF-8 sequence (no overlong form, no surrogate, nothing
// above U+10FFFF) at text[pos] into cp. Returns its length, or 0 when the
// bytes there do not start a valid sequence; pos must be inside the text.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t &cp);

// One unit of a text as the folded comparison sees it: a valid UTF-8 sequence
// gives its folded code point, any other byte gives kInvalidByteUnit + the byte.
// Returns the number of bytes read; pos must be inside the text.
constexpr char32_t kInvalidByteUnit = 0x110000;
std::size_t NextFoldedUnit(std::string_view text, std::size_t pos, char32_t &unit);
// The folded units of a whole text, into units (cleared first).
void FoldedUnits(std::string_view text, std::u32string &units);

} // namespace tessary::engine
