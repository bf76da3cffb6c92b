// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace tessary::session {

// Buffered writes to a descriptor that keep the errno of the first failure;
// nothing is written after a failure.
class BufferedFdWriter
{
public:
    explicit BufferedFdWriter(int fd);
    BufferedFdWriter(const BufferedFdWriter &) = delete;
    BufferedFdWriter &operator=(const BufferedFdWriter &) = delete;

    void append(std::string_view bytes);
    // Writes what is buffered. Returns 0, or the errno of the first failure.
    [[nodiscard]] int flush();
    [[nodiscard]] int error() const { return m_error; }

private:
    void writeBuffer();

    int m_fd;
    int m_error = 0;
    std::string m_buffer;
};

// Writes every byte, retrying short writes and interruptions. Returns 0 or errno.
[[nodiscard]] int WriteAll(int fd, std::string_view bytes);

// Why fileName cannot be written, found by doing what writing it takes: the
// missing folders up to it are made, the file is opened for writing when it
// is there, and a new file is made beside it and given a block of bytes (a
// full disk refuses them), then removed. 0 when every step works, else the
// errno of the first that fails.
[[nodiscard]] int FileWriteError(const std::string &fileName);

// A file that replaces its target only once it is complete: begin() creates a
// temporary file beside the target (a link is followed to the file it names),
// commit() flushes it to the disk and renames it over the target. The target
// keeps its mode; a new one gets 0666 less the umask. Until commit() succeeds
// the target is untouched, and the destructor removes the temporary file.
class AtomicFileReplace
{
public:
    AtomicFileReplace() = default;
    ~AtomicFileReplace();
    AtomicFileReplace(const AtomicFileReplace &) = delete;
    AtomicFileReplace &operator=(const AtomicFileReplace &) = delete;

    // Returns 0 or errno.
    [[nodiscard]] int begin(const std::string &fileName);
    // The descriptor of the temporary file (valid after begin() returned 0).
    [[nodiscard]] int fd() const { return m_fd; }
    // Returns 0 or errno; on failure the target is as it was.
    [[nodiscard]] int commit();
    // The file that is replaced: the given name with its links followed.
    [[nodiscard]] const std::string &target() const { return m_target; }

private:
    void discard();

    int m_fd = -1;
    std::string m_target;
    std::string m_temporary;
};

} // namespace tessary::session
