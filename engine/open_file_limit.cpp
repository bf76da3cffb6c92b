// SPDX-License-Identifier: MIT
#include "engine/open_file_limit.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace tessary::engine {

namespace {

// Zero until RaiseOpenFileLimit raised the limit.
std::atomic<rlim_t> g_originalSoft{0};
// The limit that the end of an OriginalOpenFileLimitScope puts back; it has a meaning only while
// g_originalSoft is not zero.
std::atomic<rlim_t> g_raisedSoft{0};

// setrlimit writes both limits, so the hard one is read first and handed back unchanged.
bool SetSoftLimit(rlim_t soft)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    limit.rlim_cur = soft;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// The kernel's ceiling of descriptors per process, which an unlimited hard
// limit cannot pass.
rlim_t KernelCeiling()
{
    std::FILE *file = std::fopen("/proc/sys/fs/nr_open", "re");
    if (file == nullptr)
        return 0;
    unsigned long long value = 0;
    const bool read = std::fscanf(file, "%llu", &value) == 1;
    std::fclose(file);
    return read ? static_cast<rlim_t>(value) : 0;
}

std::size_t OpenDescriptors()
{
    DIR *dir = ::opendir("/proc/self/fd");
    if (dir == nullptr)
        return 0;
    std::size_t count = 0;
    // Skips "." and ".."; the other entries are one per open descriptor.
    while (const dirent *entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    ::closedir(dir);
    return count > 0 ? count - 1 : 0; // the listing's own descriptor
}

} // namespace

void RaiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    const rlim_t original = limit.rlim_cur;
    rlim_t wanted = limit.rlim_max;
    // The hard limit may be refused as a whole, so the kernel's ceiling is tried next. When that
    // cannot be read it counts as 0, which fails the test against original and leaves everything
    // as it was.
    if (!SetSoftLimit(wanted)) {
        wanted = std::min(limit.rlim_max, KernelCeiling());
        if (wanted <= original || !SetSoftLimit(wanted))
            return;
    }
    // Stored only after a raise that worked, since a value other than zero tells the other
    // functions that the limit was changed.
    g_originalSoft = original;
    g_raisedSoft = wanted;
}

std::size_t OriginalOpenFileLimit()
{
    if (const rlim_t original = g_originalSoft; original != 0)
        return static_cast<std::size_t>(original);
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t ComparisonOpenFileCap()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur == RLIM_INFINITY)
        return kMaxOpenComparisonFiles;
    const auto soft = static_cast<std::size_t>(limit.rlim_cur);
    // The rest of the program (heads, dates, the window's own files) needs
    // some descriptors too while a run holds its files.
    const std::size_t margin = 16 + soft / 8;
    // With a soft limit of 256 and 20 descriptors open, the margin is 16 + 32 = 48 and 256 - 68 =
    // 188 files remain. With 1024 the remainder is 860 and the fixed maximum of 256 applies.
    const std::size_t used = OpenDescriptors() + margin;
    return soft > used ? std::min(soft - used, kMaxOpenComparisonFiles) : 0;
}

std::size_t FreeDescriptorCount()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const std::size_t used = OpenDescriptors();
    if (limit.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX - used;
    const auto soft = static_cast<std::size_t>(limit.rlim_cur);
    return soft > used ? soft - used : 0;
}

void ReserveDescriptors(std::size_t count)
{
    rlimit limit{};
    if (count == 0 || ::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    std::size_t highest = OpenDescriptors() + count;
    // Descriptor numbers start at 0, so the highest one allowed is the limit less one;
    // F_DUPFD_CLOEXEC fails on a number at or above the limit.
    if (limit.rlim_cur != RLIM_INFINITY)
        highest = std::min(highest, static_cast<std::size_t>(limit.rlim_cur) - 1);
    highest = std::min(highest, static_cast<std::size_t>(std::numeric_limits<int>::max()));
    // Serves only as something to duplicate; O_PATH needs no read permission on the folder.
    const int any = ::open("/", O_PATH | O_CLOEXEC);
    if (any < 0)
        return;
    // A descriptor at the highest number grows the table to hold it.
    const int high = ::fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(highest));
    if (high >= 0)
        ::close(high);
    ::close(any);
}

OriginalOpenFileLimitScope::OriginalOpenFileLimitScope()
{
    // Zero means that nothing was raised; without the test the soft limit would be set to 0 and no
    // file could be opened.
    const rlim_t original = g_originalSoft;
    m_lowered = original != 0 && SetSoftLimit(original);
}

OriginalOpenFileLimitScope::~OriginalOpenFileLimitScope()
{
    // Restores only what the constructor lowered, as g_raisedSoft is zero when no raise took
    // place.
    if (m_lowered)
        SetSoftLimit(g_raisedSoft);
}

} // namespace tessary::engine
