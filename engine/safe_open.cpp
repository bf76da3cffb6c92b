#include "engine/safe_open.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tessary::engine {

namespace {

constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Closes fd keeping the errno of the failure that made the caller give up.
int CloseWithError(int fd, int error)
{
    ::close(fd);
    errno = error;
    return -1;
}

// Opens without following a link or blocking on a FIFO, and fstats the result.
int OpenAndStat(const std::string &path, struct stat &st)
{
    int fd = -1;
    do {
        fd = ::open(path.c_str(), kOpenFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0)
        return CloseWithError(fd, errno);
    return fd;
}

} // namespace

int OpenVerified(const std::string &path, const FileIdentity &id, std::int64_t expectedSize)
{
    struct stat st
    {
    };
    const int fd = OpenAndStat(path, st);
    if (fd < 0)
        return -1;
    if (!S_ISREG(st.st_mode))
        return CloseWithError(fd, ESTALE);
    const bool sameFile = static_cast<std::uint64_t>(st.st_dev) == id.device
                          && static_cast<std::uint64_t>(st.st_ino) == id.inode;
    if (!sameFile || static_cast<std::int64_t>(st.st_size) != expectedSize)
        return CloseWithError(fd, ESTALE);
    return fd;
}

int OpenRegularFile(const std::string &path, struct stat &st)
{
    // A device node is never opened: opening some devices has effects of its own.
    if (::lstat(path.c_str(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = OpenAndStat(path, st);
    if (fd < 0)
        return -1;
    if (!S_ISREG(st.st_mode))
        return CloseWithError(fd, EINVAL);
    return fd;
}

bool ReadFully(int fd, std::int64_t offset, char *buffer, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, buffer + done, length - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

FdGuard::~FdGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace tessary::engine
