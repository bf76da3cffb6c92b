// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tessary::testing {

// An ext4 image of its own, mounted for one test in the test's private
// mount namespace (so that nothing stays mounted when the test ends).
// Needs root and mkfs.ext4; reason() says why it is not mounted.
class LoopFileSystem
{
public:
    // The image and the mount point are made in folder. With copyOf, the
    // image is a byte-for-byte copy of that one, given a UUID of its own.
    explicit LoopFileSystem(const std::string &folder, const LoopFileSystem *copyOf = nullptr);
    ~LoopFileSystem();
    LoopFileSystem(const LoopFileSystem &) = delete;
    LoopFileSystem &operator=(const LoopFileSystem &) = delete;

    [[nodiscard]] bool mounted() const { return m_mounted; }
    [[nodiscard]] const std::string &reason() const { return m_reason; }
    [[nodiscard]] const std::string &root() const { return m_mountPoint; }
    // Unmounts the file system (its image stays); true when it was mounted.
    bool unmount();

private:
    std::string m_image;
    std::string m_mountPoint;
    std::string m_reason;
    bool m_mounted = false;
};

} // namespace tessary::testing
