#pragma once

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

} // namespace tessary::engine
