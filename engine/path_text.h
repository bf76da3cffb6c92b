// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace tessary::engine {

// Path helpers. "/" is the separator; positions are of the last occurrence.
std::string AppendIfMissing(std::string_view text, std::string_view suffix);
// The text after the last "/" (the whole text when there is none).
std::string_view FileNameOf(std::string_view path);
// The text up to and including the last "/" ("" when there is none).
std::string_view FolderOf(std::string_view path);
// The text after the last "." of the name; "" when the name has no ".".
std::string FileExtension(std::string_view path);

} // namespace tessary::engine
