// SPDX-License-Identifier: MIT
#include "tests/support/temp_tree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace tessary::testing {

namespace fs = std::filesystem;

// Makes a uniquely named temporary folder, fills it on request and removes it with the object. The
// members turn a relative name into a full path through path(), and those that create something
// make the missing parent folders first. Failures while building throw, so a test does not go on
// with half a tree, while the destructor ignores errors.
TempTree::TempTree()
{
    std::string pattern = (fs::temp_directory_path() / "tessary-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer that ends
    // in a null byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_root = buffer.data();
}

TempTree::~TempTree()
{
    if (std::getenv("TESSARY_KEEP_TESTDIR") != nullptr)
        return;
    // The calls below report into this instead of throwing, since an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    // Folders made unreadable by a test must become removable again.
    for (auto it = fs::recursive_directory_iterator(
             m_root, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // The walk enters a folder on the next increment, so the rights are added just in time.
        // is_directory follows links; without the second check the target of a link, perhaps
        // outside the tree, would be changed.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_root, ignored);
}

std::string TempTree::path(std::string_view relative) const
{
    return m_root + "/" + std::string(relative);
}

std::string TempTree::file(std::string_view relative, std::string_view bytes)
{
    const std::string full = path(relative);
    writeFile(full, bytes);
    return full;
}

void writeFile(const std::string &path, std::string_view bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string TempTree::folder(std::string_view relative)
{
    const std::string full = path(relative);
    fs::create_directories(full);
    // An empty name already gives the root with a slash, which must not be doubled.
    return full.back() == '/' ? full : full + "/";
}

void TempTree::symlink(std::string_view target, std::string_view relative)
{
    const std::string full = path(relative);
    fs::create_directories(fs::path(full).parent_path());
    // The target is stored as given and need not exist; a relative one is resolved from the link's
    // own folder.
    if (::symlink(std::string(target).c_str(), full.c_str()) != 0)
        throw std::runtime_error("symlink failed: " + full);
}

void TempTree::fifo(std::string_view relative)
{
    const std::string full = path(relative);
    fs::create_directories(fs::path(full).parent_path());
    if (::mkfifo(full.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed: " + full);
}

void TempTree::touch(std::string_view relative, long long mtime)
{
    const std::string full = path(relative);
    struct timeval times[2];
    times[0].tv_sec = static_cast<time_t>(mtime);
    times[0].tv_usec = 0;
    times[1] = times[0];
    // lutimes changes a link itself, not the file it points to. The access time is set to the same
    // second.
    if (::lutimes(full.c_str(), times) != 0)
        throw std::runtime_error("lutimes failed: " + full);
}

std::optional<std::string> contentOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string, which differs from nullopt.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::string &path)
{
    struct stat info
    {
    };
    // A dangling link therefore counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace tessary::testing
