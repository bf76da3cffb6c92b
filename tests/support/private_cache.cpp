// SPDX-License-Identifier: MIT
// Linked into every test program: the program and every process it starts
// keep their caches in a folder of their own, made when the program starts
// and removed when it ends, never in the user's ~/.cache.
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

namespace {

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

class PrivateCacheHome
{
public:
    PrivateCacheHome()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp")
                              + "/tessary-test-cache-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("tessary tests: no private cache folder");
            std::abort();
        }
        m_folder = pattern;
        ::setenv("XDG_CACHE_HOME", m_folder.c_str(), 1);
        m_owner = ::getpid();
    }
    ~PrivateCacheHome()
    {
        if (::getpid() == m_owner)
            ::nftw(m_folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    PrivateCacheHome(const PrivateCacheHome &) = delete;
    PrivateCacheHome &operator=(const PrivateCacheHome &) = delete;

private:
    std::string m_folder;
    pid_t m_owner = 0;
};

const PrivateCacheHome privateCacheHome;

} // namespace
