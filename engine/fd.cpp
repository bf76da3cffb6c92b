// SPDX-License-Identifier: MIT
#include "engine/fd.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace tessary::engine {

namespace {

// Bytes read per side and round: a comparison holds two such buffers, 2 MiB in all, however long
// the files are.
constexpr std::size_t kCompareChunk = std::size_t{1} << 20;

int OpenAt(int at, const std::string &path, int flags)
{
    int fd = -1;
    do {
        fd = ::openat(at, path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The end of the next piece of path from pos: whole names, shorter than
// PATH_MAX. A single name longer than that is the piece, so that the open
// itself reports ENAMETOOLONG.
std::size_t PieceEnd(std::string_view path, std::size_t pos)
{
    // The last index at which a separating slash may stand. With PATH_MAX 4096 and pos 0 it is
    // 4095, so a piece has at most 4095 bytes and its NUL still fits.
    const std::size_t limit = pos + PATH_MAX - 1;
    if (path.size() <= limit)
        return path.size();
    const std::size_t slash = path.rfind('/', limit);
    // The search runs backwards over the whole path, so it can also find the slash that ended the
    // previous piece. That one lies before pos and must not count.
    if (slash != std::string_view::npos && slash > pos)
        return slash;
    const std::size_t nameEnd = path.find('/', pos);
    return nameEnd == std::string_view::npos ? path.size() : nameEnd;
}

} // namespace

void UniqueFd::reset(int fd)
{
    if (m_fd >= 0) {
        const int error = errno;
        ::close(m_fd);
        errno = error;
    }
    m_fd = fd;
}

int OpenLongPath(std::string_view path, int flags, int at)
{
    // An empty path takes this way too, so front() below always has a character to read.
    if (path.size() < PATH_MAX)
        return OpenAt(at, std::string(path), flags);
    UniqueFd folder;
    std::size_t pos = 0;
    if (path.front() == '/') {
        folder.reset(OpenAt(AT_FDCWD, "/", kFolderToLookUp));
        if (!folder.valid())
            return -1;
        pos = path.find_first_not_of('/');
        if (pos == std::string_view::npos)
            return folder.release();
    }
    while (true) {
        const std::size_t end = PieceEnd(path, pos);
        // Skips a run of slashes. When only slashes follow the piece, next is npos and the piece
        // counts as the last one, opened with the caller's flags.
        const std::size_t next = path.find_first_not_of('/', end);
        const bool last = next == std::string_view::npos;
        const int fd
            = OpenAt(folder.valid() ? folder.get() : at, std::string(path.substr(pos, end - pos)),
                     last ? flags : kFolderToLookUp);
        if (fd < 0 || last)
            return fd;
        // The folder before it is closed only now, after the open that was relative to it.
        folder.reset(fd);
        pos = next;
    }
}

FileIdentity IdentityOf(const struct stat &st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

int ReadUpTo(int fd, char *buffer, std::size_t length, off_t offset, std::size_t &got)
{
    got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, buffer + got, length - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // The end of the file is no error: 0 is returned with got below length, which is how
        // CompareFileBytes notices it.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int CompareFileBytes(int a, int b, std::int64_t length)
{
    std::vector<char> left(kCompareChunk);
    std::vector<char> right(kCompareChunk);
    off_t offset = 0;
    for (;;) {
        std::size_t want = left.size();
        // What is left, at most one chunk: a length of 2500000 gives rounds of 1048576, 1048576
        // and 402848 bytes, then want is 0 and the files are equal.
        if (length >= 0)
            want = static_cast<std::size_t>(std::min<std::int64_t>(length - offset, kCompareChunk));
        if (want == 0)
            return 0;
        std::size_t gotLeft = 0;
        std::size_t gotRight = 0;
        if (const int err = ReadUpTo(a, left.data(), want, offset, gotLeft))
            return err;
        if (const int err = ReadUpTo(b, right.data(), want, offset, gotRight))
            return err;
        if (gotLeft != gotRight || std::memcmp(left.data(), right.data(), gotLeft) != 0)
            return EIO;
        // Both files ended at the same place with equal bytes. That is success when whole files
        // are compared, but a failure when length promised more.
        if (gotLeft < want)
            return length < 0 ? 0 : EIO;
        offset += static_cast<off_t>(gotLeft);
    }
}

std::string PathOfFd(int fd)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    // readlink cuts a long path without an error and adds no NUL, so a full buffer may hold only
    // part of the path and counts as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace tessary::engine
