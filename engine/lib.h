// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::engine {

// Path helpers. "/" is the separator; positions are of the last occurrence.
std::string AppendIfMissing(std::string_view text, std::string_view suffix);
// True for a non-empty text of the digits 0-9 alone.
bool IsAllDigits(std::string_view text);
// The text after the last "/" (the whole text when there is none).
std::string_view FileNameOf(std::string_view path);
// The text up to and including the last "/" ("" when there is none).
std::string_view FolderOf(std::string_view path);
// The text after the last "." of the name; "" when the name has no ".".
std::string FileExtension(std::string_view path);

// The system folders protected by "Protect System Folder": those of /bin/,
// /boot/, /dev/, /etc/, /lib/, /lib32/, /lib64/, /libx32/, /opt/, /proc/,
// /sbin/, /snap/, /sys/, /usr/, /var/ that exist, each ending with "/".
std::vector<std::string> GetSystemFolders();

// Size in KB as the walk compares it: bytes / 1024 rounded to the nearest
// integer, halves to the even neighbour.
std::int64_t RoundedKb(std::int64_t bytes);

// Divides and rounds to the nearest integer, halves to the even neighbour.
std::int64_t RoundHalfEven(double value);

} // namespace tessary::engine
