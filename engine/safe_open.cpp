// SPDX-License-Identifier: MIT
#include "engine/safe_open.h"

#include "engine/fd.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace tessary::engine {

namespace {

// Opens, stats and reads files by path, and tells the caller whether an entry is still the file it
// expects. The functions that take a path first have PlaceOf turn it into a folder descriptor and
// a name, make their calls on that pair, then close the folder with ClosePlace. That close can
// overwrite errno, so the error is saved before it and put back for the caller. The stamp
// functions at the end compare and pack a file's times, which lets RunFiles notice a change
// between reads.
constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Closes fd keeping the errno of the failure that made the caller give up.
int CloseWithError(int fd, int error)
{
    ::close(fd);
    // Set last, because close may leave an errno of its own.
    errno = error;
    return -1;
}

// A path the system takes whole; longer ones are walked through folders.
bool FitsOnePath(std::string_view path)
{
    // PATH_MAX counts the terminating null, so a path of exactly PATH_MAX characters is already
    // too long.
    return path.size() < PATH_MAX;
}

// The folder to open a long path's entry in, and the entry's name.
struct EntryPlace
{
    int folderFd = -1; // AT_FDCWD when the path fits whole
    std::string name;  // the whole path, or the name inside folderFd
};

bool PlaceOf(std::string_view path, EntryPlace &place)
{
    if (FitsOnePath(path)) {
        place = {AT_FDCWD, std::string(path)};
        return true;
    }
    const std::size_t slash = path.rfind('/');
    // A single overlong name has no folder to go through.
    if (slash == std::string::npos) {
        errno = ENAMETOOLONG;
        return false;
    }
    // "/a/b" splits into "/a" and "b"; for an entry directly under the root the slash itself is
    // kept, since the folder would otherwise be empty.
    place.folderFd = OpenLongPath(path.substr(0, slash == 0 ? 1 : slash), kFolderToLookUp);
    place.name = std::string(path.substr(slash + 1));
    return place.folderFd >= 0;
}

void ClosePlace(const EntryPlace &place)
{
    // AT_FDCWD is negative, so this test skips it as well.
    if (place.folderFd >= 0)
        ::close(place.folderFd);
}

// Opens without following a link or blocking on a FIFO, and fstats the result.
int OpenAndStat(int folderFd, const char *name, struct stat &st)
{
    int fd = -1;
    do {
        fd = ::openat(folderFd, name, kOpenFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0)
        return CloseWithError(fd, errno);
    return fd;
}

bool IsWalkedFile(const struct stat &st, const FileIdentity &id, std::int64_t expectedSize)
{
    // The size is compared too, because a file truncated or extended in place keeps its device and
    // inode.
    return S_ISREG(st.st_mode) && IdentityOf(st) == id
           && static_cast<std::int64_t>(st.st_size) == expectedSize;
}

bool SameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

int OpenVerified(std::string_view path, const FileIdentity &id, std::int64_t expectedSize,
                 struct stat *st)
{
    EntryPlace place;
    if (!PlaceOf(path, place))
        return -1;
    struct stat own
    {
    };
    struct stat &info = st != nullptr ? *st : own;
    const int fd = OpenAndStat(place.folderFd, place.name.c_str(), info);
    const int error = errno;
    ClosePlace(place);
    if (fd < 0) {
        errno = error;
        return -1;
    }
    // Checked on the open descriptor, so a path replaced after the open cannot change the answer.
    if (!IsWalkedFile(info, id, expectedSize))
        return CloseWithError(fd, ESTALE);
    return fd;
}

int OpenRegularFile(std::string_view path, struct stat &st)
{
    EntryPlace place;
    if (!PlaceOf(path, place))
        return -1;
    int fd = -1;
    // A device node is never opened: opening some devices has effects of its own.
    if (::fstatat(place.folderFd, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        fd = -1;
    else if (!S_ISREG(st.st_mode))
        errno = EINVAL;
    else
        fd = OpenAndStat(place.folderFd, place.name.c_str(), st);
    const int error = errno;
    ClosePlace(place);
    if (fd < 0) {
        errno = error;
        return -1;
    }
    // The entry may have been replaced between the fstatat and the open, so the type is checked
    // again on what was really opened.
    if (!S_ISREG(st.st_mode))
        return CloseWithError(fd, EINVAL);
    return fd;
}

bool StatEntry(std::string_view path, struct stat &st)
{
    EntryPlace place;
    if (!PlaceOf(path, place))
        return false;
    const bool read = ::fstatat(place.folderFd, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    const int error = errno;
    ClosePlace(place);
    errno = error;
    return read;
}

bool StatVerified(std::string_view path, const FileIdentity &id, std::int64_t expectedSize,
                  struct stat &st)
{
    if (!StatEntry(path, st))
        return false;
    if (IsWalkedFile(st, id, expectedSize))
        return true;
    errno = ESTALE;
    return false;
}

std::int64_t ModifiedTimeOf(std::string_view path, const FileIdentity &id,
                            std::int64_t expectedSize)
{
    struct stat st
    {
    };
    if (!StatVerified(path, id, expectedSize, st))
        return kNoModifiedTime;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

bool ReadFully(int fd, std::int64_t offset, char *buffer, std::size_t length)
{
    std::size_t got = 0;
    // An early end is no read error, so the count decides: 100 bytes of a wanted 4096 give false.
    return ReadUpTo(fd, buffer, length, static_cast<off_t>(offset), got) == 0 && got == length;
}

FileStamp StampOf(const struct stat &st)
{
    return FileStamp{static_cast<std::int64_t>(st.st_size), st.st_mtim, st.st_ctim};
}

bool operator==(const FileStamp &a, const FileStamp &b)
{
    return a.size == b.size && SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

namespace {

bool packNanoseconds(const timespec &time, std::int64_t &packed)
{
    constexpr std::int64_t kNsPerSecond = 1000000000;
    const std::int64_t seconds = time.tv_sec;
    // Staying one second inside the limits leaves room for the nanoseconds: at most 9223372035
    // seconds pass, and adding 999999999 ns still fits in 64 bits.
    if (seconds > INT64_MAX / kNsPerSecond - 1 || seconds < INT64_MIN / kNsPerSecond + 1)
        return false;
    packed = seconds * kNsPerSecond + time.tv_nsec;
    return true;
}

} // namespace

PackedStamp Pack(const FileStamp &stamp)
{
    PackedStamp packed;
    // Both times must fit; if one does not, the half-filled result is dropped.
    if (!packNanoseconds(stamp.modified, packed.modifiedNs)
        || !packNanoseconds(stamp.changed, packed.changedNs))
        return {};
    return packed;
}

PackedStamp PackedStampOf(const struct stat &st)
{
    return Pack(StampOf(st));
}

bool HasStamp(int fd, const FileStamp &stamp)
{
    struct stat st
    {
    };
    // A failed fstat counts as a lost stamp, so RunFiles then marks the file as changed.
    return ::fstat(fd, &st) == 0 && StampOf(st) == stamp;
}

} // namespace tessary::engine
