// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessary::testing {

// A folder tree for one test, under the system temp folder. Removed at the
// end unless TESSARY_KEEP_TESTDIR is set, so that a failure can be inspected.
class TempTree
{
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree &) = delete;
    TempTree &operator=(const TempTree &) = delete;

    // Creates the file (and its folders) with these bytes; returns its full path.
    std::string file(std::string_view relative, std::string_view bytes);
    // Creates the folder (and its parents); returns its full path with a trailing "/".
    std::string folder(std::string_view relative);
    void symlink(std::string_view target, std::string_view relative);
    void fifo(std::string_view relative);
    // Sets the modification time (seconds since the epoch).
    void touch(std::string_view relative, long long mtime);
    // The root, without a trailing "/".
    [[nodiscard]] const std::string &root() const { return m_root; }
    [[nodiscard]] std::string path(std::string_view relative) const;

private:
    std::string m_root;
};

// Creates the file at an absolute path (and its folders) with these bytes,
// for a test that builds files outside its tree (in a private mount).
void writeFile(const std::string &path, std::string_view bytes);
// The bytes of a file, or nothing when it cannot be read.
std::optional<std::string> contentOf(const std::string &path);
// True when something exists under the path (a link is not followed).
bool exists(const std::string &path);

} // namespace tessary::testing
