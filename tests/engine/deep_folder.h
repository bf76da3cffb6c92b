// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessary::testing {

// Removes the folder name of parentFd with everything in it, working through
// descriptors, so that it also removes trees whose paths are too long to be
// used whole.
inline void RemoveFolderAt(int parentFd, const char *name)
{
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ::unlinkat(parentFd, name, 0);
        return;
    }
    DIR *dir = ::fdopendir(fd);
    std::vector<std::string> names;
    while (const dirent *entry = dir ? ::readdir(dir) : nullptr)
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    for (const std::string &child : names) {
        struct stat info
        {
        };
        const bool folder = ::fstatat(fd, child.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
                            && S_ISDIR(info.st_mode);
        if (folder)
            RemoveFolderAt(fd, child.c_str());
        else
            ::unlinkat(fd, child.c_str(), 0);
    }
    if (dir != nullptr)
        ::closedir(dir);
    else
        ::close(fd);
    ::unlinkat(parentFd, name, AT_REMOVEDIR);
}

// A chain of folders below root, each inside the one before, whose full path
// is longer than the system's limit for one path (PATH_MAX). It is built and
// removed through descriptors, one level at a time.
class DeepFolder
{
public:
    DeepFolder(const std::string &root, std::size_t levels, std::size_t nameLength)
        : m_rootFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        , m_name(nameLength, 'd')
        , m_path(root + "/")
    {
        m_fd = ::dup(m_rootFd);
        for (std::size_t level = 0; level < levels; ++level) {
            if (::mkdirat(m_fd, m_name.c_str(), 0755) != 0)
                throw std::runtime_error(std::string("mkdirat: ") + std::strerror(errno));
            const int next = ::openat(m_fd, m_name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(m_fd);
            m_fd = next;
            m_path += m_name + "/";
        }
    }
    ~DeepFolder()
    {
        ::close(m_fd);
        RemoveFolderAt(m_rootFd, m_name.c_str());
        ::close(m_rootFd);
    }
    DeepFolder(const DeepFolder &) = delete;
    DeepFolder &operator=(const DeepFolder &) = delete;

    // Writes a file into the deepest folder; returns its full path.
    std::string file(std::string_view name, std::string_view bytes)
    {
        const std::string cname(name);
        const int fd
            = ::openat(m_fd, cname.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write " + cname);
        ::close(fd);
        return m_path + cname;
    }
    void touch(std::string_view name, long long mtime)
    {
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ::utimensat(m_fd, std::string(name).c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    [[nodiscard]] struct stat statOf(std::string_view name) const
    {
        struct stat info
        {
        };
        ::fstatat(m_fd, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW);
        return info;
    }
    // The deepest folder, with a trailing "/".
    [[nodiscard]] const std::string &path() const { return m_path; }

private:
    int m_rootFd;
    int m_fd = -1;
    std::string m_name;
    std::string m_path;
};

} // namespace tessary::testing
