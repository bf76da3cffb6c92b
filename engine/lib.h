#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::engine {

// Path helpers. "/" is the separator; positions are of the last occurrence.
enum SplitPathPart : int { kBaseName = 1, kExtension = 2, kFolder = 4 };

// Builds folder (4), base name (1), then "." + extension (2) from the parts
// asked for. 3 gives the file name unchanged, 4 the folder with its "/".
std::string SplitPath(std::string_view path, int parts);
std::string AppendIfMissing(std::string_view text, std::string_view suffix);
std::string TrimNull(std::string_view text);
// The text after the last "/" (the whole text when there is none).
std::string_view FileNameOf(std::string_view path);
// The text up to and including the last "/" ("" when there is none).
std::string_view FolderOf(std::string_view path);
// The text after the last "." of the name; "" when the name has no ".".
std::string GetFileExt(std::string_view path);

// The system folders protected by "Protect System Folder": those of /bin/,
// /boot/, /dev/, /etc/, /lib/, /lib32/, /lib64/, /libx32/, /opt/, /proc/,
// /sbin/, /snap/, /sys/, /usr/, /var/ that exist, each ending with "/".
std::vector<std::string> GetSystemFolders();

// The length of a file in bytes; -1 when it cannot be read. errorNumber is 0
// for an expected failure (the file does not exist, the name is not valid)
// and the errno of any other failure.
std::int64_t SafeFileLen(const std::string &path, int &errorNumber);

// Size in KB as the walk compares it: bytes / 1024 rounded to the nearest
// integer, halves to the even neighbour.
std::int64_t RoundedKb(std::int64_t bytes);

// Divides and rounds to the nearest integer, halves to the even neighbour.
std::int64_t RoundHalfEven(double value);

} // namespace tessary::engine
