// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_stamp.h"

#include <climits>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace tessary::engine {

// Opens a file found by the walk for reading, without following a link and
// without blocking, and checks with fstat that it is still the same regular
// file: the walk's device and inode and the expected size. Returns the
// descriptor, or -1 (errno set; mismatches give ESTALE) when the file is
// gone, unreadable, or no longer the file the walk saw. st, when given,
// receives the descriptor's fstat. Paths longer than PATH_MAX are opened
// through their folders.
int OpenVerified(std::string_view path, const FileIdentity &id, std::int64_t expectedSize,
                 struct stat *st = nullptr);

// Opens any regular file (no link, no FIFO, no device) for reading without
// blocking. Returns the descriptor or -1. st receives its fstat.
int OpenRegularFile(std::string_view path, struct stat &st);

// The status of the entry at path, read through its folder without opening
// the file and without following a link (so a file without read permission
// has one). False (errno set) when it cannot be read.
bool StatEntry(std::string_view path, struct stat &st);

// StatEntry of a file the walk found: false (ESTALE) unless it is still the
// same regular file with the expected size.
bool StatVerified(std::string_view path, const FileIdentity &id, std::int64_t expectedSize,
                  struct stat &st);

// A modification time that could not be read.
inline constexpr std::int64_t kNoModifiedTime = INT64_MIN;

// The modification time, in seconds since the epoch, of a file the walk
// found (StatVerified); kNoModifiedTime when it is no longer that file.
std::int64_t ModifiedTimeOf(std::string_view path, const FileIdentity &id,
                            std::int64_t expectedSize);

// Reads exactly length bytes at offset (retrying short reads). False on an
// error or an early end of file.
bool ReadFully(int fd, std::int64_t offset, char *buffer, std::size_t length);

// What shows that a file's content changed: its size, its modification time
// and its change time (which any write, truncation or time reset moves).
struct FileStamp
{
    std::int64_t size = 0;
    timespec modified{};
    timespec changed{};
};
FileStamp StampOf(const struct stat &st);
bool operator==(const FileStamp &a, const FileStamp &b);
// The times of a stamp packed for records and rows; times outside the
// range of 64-bit nanoseconds give no stamp.
PackedStamp Pack(const FileStamp &stamp);
PackedStamp PackedStampOf(const struct stat &st);
// True when the open file still has the stamp.
bool HasStamp(int fd, const FileStamp &stamp);

} // namespace tessary::engine
