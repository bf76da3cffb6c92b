// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <utility>
#include <vector>

namespace tessary::engine {

// The files the comparisons of one search may keep open between reads, one
// count shared by every worker. A file that gets no slot is opened, read and
// closed at each access.
class OpenFileSlots
{
public:
    explicit OpenFileSlots(std::size_t slots)
        : m_count(slots)
        , m_free(slots)
    {
    }
    [[nodiscard]] std::size_t count() const { return m_count; }
    [[nodiscard]] bool take()
    {
        std::size_t free = m_free.load(std::memory_order_relaxed);
        while (free > 0)
            if (m_free.compare_exchange_weak(free, free - 1, std::memory_order_relaxed))
                return true;
        return false;
    }
    void giveBack() { m_free.fetch_add(1, std::memory_order_relaxed); }

private:
    std::size_t m_count;
    std::atomic<std::size_t> m_free;
};

// The bytes of file content the comparisons of one search may hold, one
// budget shared by every worker. A comparison that holds nothing may always
// take what it needs for one range, so none waits for the others; the bound
// is then passed by at most one range per worker.
class BufferBudget
{
public:
    explicit BufferBudget(std::size_t bytes)
        : m_total(bytes)
        , m_free(static_cast<std::int64_t>(bytes))
    {
    }
    [[nodiscard]] std::size_t total() const { return m_total; }
    [[nodiscard]] bool tryHold(std::size_t bytes)
    {
        const auto wanted = static_cast<std::int64_t>(bytes);
        std::int64_t free = m_free.load(std::memory_order_relaxed);
        while (free >= wanted)
            if (m_free.compare_exchange_weak(free, free - wanted, std::memory_order_relaxed))
                return true;
        return false;
    }
    void hold(std::size_t bytes)
    {
        m_free.fetch_sub(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
    }
    void release(std::size_t bytes)
    {
        m_free.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
    }

private:
    std::size_t m_total;
    std::atomic<std::int64_t> m_free;
};

// True when the block device that holds files of device number dev reports
// itself rotational (queue/rotational in sysfs, of the device or, for a
// partition, of its disk). False for anything without such a device (memory,
// network and FUSE file systems, devices sysfs does not know).
bool IsRotationalDevice(std::uint64_t dev);

namespace detail {
// Reads sysfs below root instead of "/sys" (tests build a fake one); ""
// restores it.
void SetSysfsRoot(const std::string &root);
} // namespace detail

// A spinning disk seeks between parallel reads and gets slower, so the
// readers of one rotational device take turns: at most readersEach read
// content from it at once. Other devices have no gate.
class ReaderGates
{
public:
    ReaderGates() = default;
    // The devices of the table's files, each looked up once.
    ReaderGates(const FileTable &table, unsigned readersEach);

    class Turn
    {
    public:
        Turn(const ReaderGates *gates, std::uint64_t dev);
        ~Turn();
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;

    private:
        std::counting_semaphore<> *m_gate = nullptr;
    };

    [[nodiscard]] std::counting_semaphore<> *gateOf(std::uint64_t dev) const;
    [[nodiscard]] bool empty() const { return m_gates.empty(); }

private:
    std::vector<std::pair<std::uint64_t, std::unique_ptr<std::counting_semaphore<>>>> m_gates;
};

// Reads exactly length bytes at offset (as ReadFully). On a device with a
// gate, what the page cache holds is read at once, since it costs the disk
// nothing; only the rest waits for the device's turn.
bool ReadInTurn(int fd, std::int64_t offset, char *buffer, std::size_t length,
                const ReaderGates *gates, std::uint64_t dev);

} // namespace tessary::engine
