// SPDX-License-Identifier: MIT
#include "fileops/file_copy.h"

#include "engine/fd.h"
#include "fileops/folder_access.h"
#include "fileops/free_name.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessary::fileops {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool rangeCopyUnsupported(int err)
{
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EBADF;
}

int writeAll(int fd, const char *data, std::size_t length, off_t offset)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t written
            = ::pwrite(fd, data + done, length - done, offset + static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Copies length bytes at offset from in to out; 0 or the errno.
int copyRange(int in, int out, off_t offset, off_t length)
{
    off_t inOffset = offset;
    off_t outOffset = offset;
    const off_t end = offset + length;
    while (inOffset < end) {
        const auto want = static_cast<std::size_t>(std::min<off_t>(end - inOffset, kChunk));
        const ssize_t copied = ::copy_file_range(in, &inOffset, out, &outOffset, want, 0);
        if (copied > 0)
            continue;
        if (copied == 0)
            return EIO; // the source ended early: it is changing
        if (errno == EINTR)
            continue;
        if (!rangeCopyUnsupported(errno))
            return errno;
        break;
    }
    // The kernel cannot copy between these two: read and write.
    std::vector<char> buffer(kChunk);
    while (inOffset < end) {
        const auto want = static_cast<std::size_t>(std::min<off_t>(end - inOffset, kChunk));
        const ssize_t got = ::pread(in, buffer.data(), want, inOffset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return EIO;
        if (const int err = writeAll(out, buffer.data(), static_cast<std::size_t>(got), inOffset))
            return err;
        inOffset += got;
    }
    return 0;
}

// Copies every byte of in to out, leaving its holes as holes; 0 or the errno
// (ENOSPC when the disk is full).
int copyBytes(int in, int out, off_t size)
{
    off_t data = 0;
    while (data < size) {
        data = ::lseek(in, data, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break; // only a hole is left
            if (errno != EINVAL && errno != EOPNOTSUPP)
                return errno;
            return copyRange(in, out, 0, size); // no hole is told apart here
        }
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0)
            return errno;
        hole = std::min(hole, size);
        if (const int err = copyRange(in, out, data, hole - data))
            return err;
        data = hole;
    }
    return ::ftruncate(out, size) == 0 ? 0 : errno;
}

struct Target
{
    UniqueFd fd;
    std::string name;
    int error = 0;
};

Target createTarget(int dstFolder, const std::string &wantedName, bool renameOnCollision)
{
    constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    for (int n = 1; n <= kMaxNameTries; ++n) {
        std::string name = CandidateName(wantedName, n);
        const int fd = ::openat(dstFolder, name.c_str(), kFlags, 0600);
        if (fd >= 0)
            return {UniqueFd(fd), std::move(name), 0};
        if (errno != EEXIST || !renameOnCollision)
            return {UniqueFd(), {}, errno};
    }
    return {UniqueFd(), {}, EEXIST};
}

// Gives the copy the source's owner (when asked and allowed), permissions
// and times; 0 or the errno.
int copyAttributes(int out, const struct stat &source, bool keepOwner)
{
    const bool ownerKept = keepOwner && ::fchown(out, source.st_uid, source.st_gid) == 0;
    // Set-user-ID and set-group-ID bits only stay with their owner.
    const mode_t mode = source.st_mode & (ownerKept ? 07777 : 0777);
    if (::fchmod(out, mode) != 0)
        return errno;
    const timespec times[2] = {source.st_atim, source.st_mtim};
    return ::futimens(out, times) == 0 ? 0 : errno;
}

} // namespace

bool UnchangedSince(const struct stat &before, const struct stat &now)
{
    return SameContentState(before, now) && sameTime(before.st_ctim, now.st_ctim);
}

CopyResult CopyFileInto(int srcParent, const std::string &name, const struct stat &checked,
                        int dstFolder, const std::string &wantedName, bool renameOnCollision,
                        bool keepOwner)
{
    CopyResult result;
    const UniqueFd in(
        ::openat(srcParent, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid()) {
        result.error = errno;
        result.changed = result.error == ENOENT || result.error == ELOOP;
        return result;
    }
    if (::fstat(in.get(), &result.source) != 0 || !S_ISREG(result.source.st_mode)
        || !SameContentState(result.source, checked)) {
        result.error = ESTALE;
        result.changed = true;
        return result;
    }
    Target target = createTarget(dstFolder, wantedName, renameOnCollision);
    if (!target.fd.valid()) {
        result.error = target.error;
        return result;
    }
    const int out = target.fd.get();
    // reason: a text marked in context "FileOperation", or "" for none.
    const auto fail = [&](int err, const char *reason) {
        ::unlinkat(dstFolder, target.name.c_str(), 0);
        result.error = err;
        if (*reason != '\0')
            result.reason = {engine::Message("FileOperation", reason)};
        return result;
    };
    if (const int err = copyBytes(in.get(), out, result.source.st_size))
        return fail(err, "");
    if (const int err = copyAttributes(out, result.source, keepOwner))
        return fail(err, QT_TRANSLATE_NOOP("FileOperation",
                                           "the copy's permissions or times cannot be set"));
    if (::fsync(out) != 0)
        return fail(errno, "");
    // Read back from the medium, not from the pages just written.
    ::posix_fadvise(out, 0, 0, POSIX_FADV_DONTNEED);
    if (const int err = engine::CompareFileBytes(in.get(), out, -1))
        return fail(err, err == EIO ? QT_TRANSLATE_NOOP(
                             "FileOperation", "the copy does not read back as the original")
                                    : "");
    struct stat now
    {
    };
    if (::fstat(in.get(), &now) != 0 || !UnchangedSince(result.source, now)) {
        result.changed = true;
        return fail(ESTALE, "");
    }
    if (::fstat(out, &result.target) != 0)
        return fail(errno, "");
    if (::fsync(dstFolder) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno, "");
    result.name = std::move(target.name);
    return result;
}

} // namespace tessary::fileops
