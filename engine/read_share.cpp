#include "engine/read_share_p.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sys/sysmacros.h>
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
    for (const char *queue : {"/queue/rotational", "/../queue/rotational"})
        if (const std::optional<bool> flag = ReadFlag(block + queue))
            return *flag;
    return false;
}

ReaderGates::ReaderGates(const FileTable &table, unsigned readersEach)
{
    std::unordered_set<std::uint64_t> seen;
    for (const FileRecord &record : table) {
        if (!seen.insert(record.id.device).second)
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
