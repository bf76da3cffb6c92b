// SPDX-License-Identifier: MIT
#include "session/file_writer.h"

#include "engine/path_text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessary::session {

namespace {

// Writes files with every failure handed back as an errno, 0 meaning success. WriteAll does the
// writing both for BufferedFdWriter and for the trial file of FileWriteError. AtomicFileReplace
// goes through begin, writes to fd() and commit; a BufferedFdWriter on that descriptor must be
// flushed before commit, which closes it.
constexpr std::size_t kChunk = std::size_t{1} << 20;
// Ends a circle of links, such as a to b and b to a, with ELOOP.
constexpr int kMaxLinkHops = 40;

mode_t CurrentUmask()
{
    // The mask can only be read by setting another, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The text of a link; errno on failure.
int ReadLink(const std::string &path, std::string &text)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return errno;
        // readlink cuts a long text without a sign, so a full buffer may hold only part of it: 256
        // bytes in 256 are read again with 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(length));
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Follows links from fileName to the file they name. exists tells whether it
// is there; st holds its lstat then.
int ResolveTarget(const std::string &fileName, std::string &target, struct stat &st, bool &exists)
{
    std::string path = fileName;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return errno;
            // A link to a missing file ends here with the missing name as target, so the link
            // stays and its file is created.
            exists = false;
            target = path;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            target = path;
            return 0;
        }
        std::string link;
        if (const int error = ReadLink(path, link))
            return error;
        // A relative link counts from the folder that holds it: /a/b naming c/d leads to /a/c/d.
        path = !link.empty() && link.front() == '/' ? link
                                                    : std::string(engine::FolderOf(path)) + link;
    }
    return ELOOP;
}

// Makes the rename itself durable; a failure here leaves a complete file, so
// it is not reported.
void SyncFolderOf(const std::string &path)
{
    std::string folder(engine::FolderOf(path));
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// Makes the folders of the path folder that are missing, parents first: 0,
// or the errno of the first part that is no folder, cannot be reached or
// cannot be made.
int MakeFolders(const std::string &folder)
{
    // Starting at 1 passes over a leading slash. "/a/b/" gives the parts "/a" and "/a/b", and the
    // last slash ends the loop.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        struct stat st
        {
        };
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
        } else if (errno != ENOENT) {
            return errno;
        } else if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            return errno;
        }
        if (end == std::string::npos || end + 1 >= folder.size())
            return 0;
    }
}

} // namespace

int FileWriteError(const std::string &fileName)
{
    std::string folder(engine::FolderOf(fileName));
    if (folder.empty())
        folder = "./";
    if (const int error = MakeFolders(folder))
        return error;
    struct stat st
    {
    };
    if (::stat(fileName.c_str(), &st) == 0) {
        // Opened without O_TRUNC, so the trial leaves the contents alone.
        const int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return errno;
        ::close(fd);
    } else if (errno != ENOENT) {
        return errno;
    }
    // mkostemp fills in the X's in place, so trial then holds the real name that the unlink needs.
    std::string trial = folder + "." + std::string(engine::FileNameOf(fileName)) + ".XXXXXX";
    const int fd = ::mkostemp(trial.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    constexpr std::size_t kTrialBytes = 4096;
    int error = WriteAll(fd, std::string(kTrialBytes, '\0'));
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    ::unlink(trial.c_str());
    return error;
}

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write of nothing sets no errno and would repeat forever.
        if (written == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

BufferedFdWriter::BufferedFdWriter(int fd)
    : m_fd(fd)
{
    // An append starts below kChunk, so one of up to 4096 bytes fits without the buffer growing.
    m_buffer.reserve(kChunk + 4096);
}

void BufferedFdWriter::append(std::string_view bytes)
{
    if (m_error != 0)
        return;
    m_buffer.append(bytes);
    if (m_buffer.size() >= kChunk)
        writeBuffer();
}

void BufferedFdWriter::writeBuffer()
{
    if (m_error == 0)
        m_error = WriteAll(m_fd, m_buffer);
    m_buffer.clear();
}

int BufferedFdWriter::flush()
{
    writeBuffer();
    return m_error;
}

AtomicFileReplace::~AtomicFileReplace()
{
    discard();
}

// May be called in any state, as each half acts only on what is still held; begin, a failed commit
// and the destructor share it.
void AtomicFileReplace::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

int AtomicFileReplace::begin(const std::string &fileName)
{
    discard();
    struct stat st
    {
    };
    bool exists = false;
    if (const int error = ResolveTarget(fileName, m_target, st, exists))
        return error;
    // Hidden, beside the target: the rename stays within one file system.
    std::string pattern = std::string(engine::FolderOf(m_target)) + "."
                          + std::string(engine::FileNameOf(m_target)) + ".XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return errno;
    // Set only once the file exists, so that discard never unlinks a bare pattern.
    m_temporary = pattern;
    // mkostemp makes the file with mode 0600, hence the explicit mode: a new file under umask 022
    // gets 0644.
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(m_fd, mode) != 0) {
        // Saved first, because the calls in discard may change errno.
        const int error = errno;
        discard();
        return error;
    }
    return 0;
}

int AtomicFileReplace::commit()
{
    if (m_fd < 0)
        return EBADF;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    int error = ::fsync(m_fd) == 0 ? 0 : errno;
    const int closed = ::close(m_fd);
    // Forgotten even if the close failed, so that discard cannot close a number that may be in use
    // again.
    m_fd = -1;
    if (error == 0 && closed != 0)
        error = errno;
    if (error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        discard();
        return error;
    }
    // The temporary name is gone after the rename, so the destructor has nothing to remove.
    m_temporary.clear();
    SyncFolderOf(m_target);
    return 0;
}

} // namespace tessary::session
