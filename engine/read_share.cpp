// SPDX-License-Identifier: MIT
#include "engine/read_share_p.h"
#include "engine/safe_open.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <unordered_set>

namespace tessary::engine {

namespace {

std::mutex g_sysfsMutex;
std::string g_sysfsRoot = "/sys";

std::string SysfsRoot()
{
    std::lock_guard lock(g_sysfsMutex);
    return g_sysfsRoot;
}

// "1" in the file: rotational; anything else, or no file: not.
std::optional<bool> ReadFlag(const std::string &path)
{
    std::ifstream file(path);
    char flag = 0;
    if (!(file >> flag))
        return std::nullopt;
    return flag == '1';
}

// What of the range the page cache holds, read without waiting for the
// disk: the bytes read from the start of the range.
std::size_t ReadCached(int fd, std::int64_t offset, char *buffer, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        iovec piece{buffer + done, length - done};
        const ssize_t got
            = ::preadv2(fd, &piece, 1, offset + static_cast<std::int64_t>(done), RWF_NOWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // EAGAIN: not cached; an error or the end is met again by the real read
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// virtio-blk has no way to learn how the host stores the disk, and the kernel
// then leaves its queue marked rotational: for such a disk the flag says
// nothing, and reading it with one reader would make a virtual machine on
// solid-state storage wait for nothing.
bool IsVirtioDisk(const std::string &disk)
{
    std::error_code error;
    const std::filesystem::path driver
        = std::filesystem::read_symlink(disk + "/device/driver", error);
    return !error && driver.filename() == "virtio_blk";
}

} // namespace

namespace detail {
void SetSysfsRoot(const std::string &root)
{
    std::lock_guard lock(g_sysfsMutex);
    g_sysfsRoot = root.empty() ? "/sys" : root;
}
} // namespace detail

bool IsRotationalDevice(std::uint64_t dev)
{
    const auto device = static_cast<dev_t>(dev);
    const std::string block = SysfsRoot() + "/dev/block/" + std::to_string(major(device)) + ":"
                              + std::to_string(minor(device));
    // A partition has no queue of its own; its disk, the folder above, has.
    for (const std::string &disk : {block, block + "/.."})
        if (const std::optional<bool> flag = ReadFlag(disk + "/queue/rotational"))
            return *flag && !IsVirtioDisk(disk);
    return false;
}

ReaderGates::ReaderGates(const FileTable &table, unsigned readersEach)
{
    std::unordered_set<std::uint64_t> seen;
    std::uint64_t last = 0;
    for (const FileRecord &record : table) {
        // The records of one device mostly follow each other.
        if (!seen.empty() && record.id.device == last)
            continue;
        last = record.id.device;
        if (!seen.insert(last).second)
            continue;
        if (IsRotationalDevice(record.id.device))
            m_gates.emplace_back(record.id.device, std::make_unique<std::counting_semaphore<>>(
                                                       std::max<std::ptrdiff_t>(1, readersEach)));
    }
}

std::counting_semaphore<> *ReaderGates::gateOf(std::uint64_t dev) const
{
    for (const auto &[device, gate] : m_gates)
        if (device == dev)
            return gate.get();
    return nullptr;
}

bool ReadInTurn(int fd, std::int64_t offset, char *buffer, std::size_t length,
                const ReaderGates *gates, std::uint64_t dev)
{
    if (gates == nullptr || gates->empty() || gates->gateOf(dev) == nullptr)
        return ReadFully(fd, offset, buffer, length);
    const std::size_t cached = ReadCached(fd, offset, buffer, length);
    if (cached == length)
        return true;
    const ReaderGates::Turn turn(gates, dev);
    return ReadFully(fd, offset + static_cast<std::int64_t>(cached), buffer + cached,
                     length - cached);
}

ReaderGates::Turn::Turn(const ReaderGates *gates, std::uint64_t dev)
    : m_gate(gates == nullptr || gates->empty() ? nullptr : gates->gateOf(dev))
{
    if (m_gate != nullptr)
        m_gate->acquire();
}

ReaderGates::Turn::~Turn()
{
    if (m_gate != nullptr)
        m_gate->release();
}

} // namespace tessary::engine
