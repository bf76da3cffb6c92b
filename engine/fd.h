// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_stamp.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace tessary::engine {

// How a folder is opened, one name per purpose.
// To list its names, and to open or read the status of the entries in it.
inline constexpr int kFolderToList = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// Only to reach the entries in it (openat, fstatat): it is never listed, and
// needs no read permission.
inline constexpr int kFolderToLookUp = O_PATH | O_DIRECTORY | O_CLOEXEC;
// A folder named in one already open, to list it: never through a link at
// its own name.
inline constexpr int kFolderBelowToList = kFolderToList | O_NOFOLLOW;

// Owns one descriptor and closes it; movable, not copyable. Closing keeps
// errno, so that the failure that made the caller give up is still the one
// it reports.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : m_fd(fd)
    {
    }
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd &&other) noexcept
        : m_fd(other.release())
    {
    }
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes the descriptor held (errno unchanged) and takes fd.
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// Opens path, relative to the folder at (AT_FDCWD: the working folder) unless
// it is absolute, with flags applying to its last name. A path of PATH_MAX
// bytes or more is opened piece by piece, each piece of whole names shorter
// than PATH_MAX in the folder opened before it; the folders on the way are
// opened as kFolderToLookUp, following links as a whole path would, and a
// trailing "/" is left out. An open
// that a signal interrupts is repeated. Returns the descriptor, or -1 with
// errno set.
int OpenLongPath(std::string_view path, int flags, int at = AT_FDCWD);

// Reads up to length bytes of fd from offset into buffer, repeating short
// reads and reads a signal interrupts, until length or the end of the file.
// got is what was read. 0, or the errno of a failed read.
int ReadUpTo(int fd, char *buffer, std::size_t length, off_t offset, std::size_t &got);

// Compares the bytes of two open files: the first length bytes of each, or
// with a negative length every byte of both. 0 when they are the same, EIO
// when they differ or one ends early, else the errno of a failed read.
int CompareFileBytes(int a, int b, std::int64_t length);

// The path of an open file or folder, as the kernel names it (every link on
// the way resolved); "" when unknown (no /proc, or PATH_MAX bytes or more).
std::string PathOfFd(int fd);

// The identity (device and inode) of what a stat described.
FileIdentity IdentityOf(const struct stat &st);

// False for the empty identity of a file whose identity was never read.
inline bool IsKnown(const FileIdentity &id)
{
    return id.device != 0 || id.inode != 0;
}

} // namespace tessary::engine
