#pragma once

#include "engine/file_table.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace tessary::engine {

// Opens a file found by the walk for reading, without following a link and
// without blocking, and checks with fstat that it is still the same regular
// file: the walk's device and inode and the expected size. Returns the
// descriptor, or -1 (errno set; EXDEV-like mismatches give ESTALE) when the
// file is gone, unreadable, or no longer the file the walk saw.
int OpenVerified(const std::string &path, const FileIdentity &id, std::int64_t expectedSize);

// Opens any regular file (no link, no FIFO, no device) for reading without
// blocking. Returns the descriptor or -1. st receives its fstat.
int OpenRegularFile(const std::string &path, struct stat &st);

// Reads exactly length bytes at offset (retrying short reads). False on an
// error or an early end of file.
bool ReadFully(int fd, std::int64_t offset, char *buffer, std::size_t length);

// Closes on scope exit.
class FdGuard
{
public:
    explicit FdGuard(int fd)
        : m_fd(fd)
    {
    }
    ~FdGuard();
    FdGuard(const FdGuard &) = delete;
    FdGuard &operator=(const FdGuard &) = delete;
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace tessary::engine
