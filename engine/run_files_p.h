// SPDX-License-Identifier: MIT
#pragma once

#include "engine/content_compare_p.h"
#include "engine/file_table.h"
#include "engine/read_share_p.h"
#include "engine/safe_open.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace tessary::engine {

// Where a file's bytes may be zeros without being read.
using HoleQuery = bool (*)(int fd, std::int64_t offset, std::size_t length);

// Reads byte ranges of the files of one run (records first..first + count - 1
// of the table, addressed by their position k in the run). A file stays open
// while it holds one of the shared slots; without one it is opened, read and
// closed per access. On a rotational disk what is not cached waits for its
// turn.
// Every open checks that the file is still the one the walk saw, with the
// table's size, so a file replaced or resized since fails like a read error.
// A file must also keep the stamp (size, modification and change time) it
// had before its first read until after its last: one that changes while it
// is compared could otherwise match chunks it never held together. Its
// reads then fail and it counts as changed. With holes, a file that
// occupies fewer blocks than its size is asked first whether a range is a
// hole, which is then known to be zeros without a read.
class RunFiles
{
public:
    RunFiles(const FileTable &table, std::int32_t first, std::int32_t count, OpenFileSlots &slots,
             const ReaderGates *gates, HoleQuery holes = nullptr, ReadingNow *reading = nullptr)
        : m_table(table)
        , m_first(first)
        , m_slots(slots)
        , m_gates(gates)
        , m_holes(holes)
        , m_reading(reading)
        , m_fds(static_cast<std::size_t>(count), -1)
        , m_stamps(static_cast<std::size_t>(count))
        , m_changed(static_cast<std::size_t>(count), false)
        , m_advised(static_cast<std::size_t>(count), false)
        , m_sparse(static_cast<std::size_t>(count), false)
    {
    }
    ~RunFiles()
    {
        for (const int fd : m_fds) {
            if (fd >= 0) {
                ::close(fd);
                m_slots.giveBack();
            }
        }
    }
    RunFiles(const RunFiles &) = delete;
    RunFiles &operator=(const RunFiles &) = delete;

    // Reads exactly length bytes at offset. False when the file cannot be
    // opened, the read fails or ends early, or the file changed. When zeros
    // is given, a range the file reports as a hole is not read: *zeros is
    // then true and buffer untouched.
    bool read(std::int32_t k, std::int64_t offset, char *buffer, std::size_t length,
              bool *zeros = nullptr)
    {
        int fd = m_fds[index(k)];
        bool kept = fd >= 0;
        if (!kept) {
            fd = open(k);
            if (fd < 0)
                return false;
            kept = m_slots.take();
            if (kept) {
                m_fds[index(k)] = fd;
                ++m_open;
            }
        }
        if (kept)
            adviseSequential(k, offset);
        const bool hole = zeros != nullptr && m_holes != nullptr && m_sparse[index(k)]
                          && m_holes(fd, offset, length);
        if (zeros != nullptr)
            *zeros = hole;
        bool ok = hole
                  || ReadNoted(fd, offset, buffer, length, m_gates, record(k).id.device, m_reading);
        if (!kept) {
            ok = keepsStamp(k, fd) && ok;
            ::close(fd);
        } else if (!ok) {
            release(k);
        }
        return ok;
    }

    // Closes the file of k after checking its stamp; a later read opens it again.
    void release(std::int32_t k)
    {
        int &fd = m_fds[index(k)];
        if (fd < 0)
            return;
        keepsStamp(k, fd);
        ::close(fd);
        fd = -1;
        --m_open;
        m_slots.giveBack();
    }

    // Releases every file still open: after this, changed() is final.
    void releaseAll()
    {
        for (std::size_t i = 0; i < m_fds.size(); ++i)
            release(static_cast<std::int32_t>(i));
    }

    // The stamp of k's first open, packed; none when it was never opened or changed.
    [[nodiscard]] PackedStamp stamp(std::int32_t k) const
    {
        const std::optional<FileStamp> &stamp = m_stamps[index(k)];
        return stamp && !m_changed[index(k)] ? Pack(*stamp) : PackedStamp{};
    }

    // The file of k changed between its first and its last read.
    [[nodiscard]] bool changed(std::int32_t k) const { return m_changed[index(k)]; }
    [[nodiscard]] std::size_t openCount() const { return m_open; }

private:
    // Below this many remaining bytes the default read-ahead serves well.
    static constexpr std::int64_t kSequentialHintFrom = 1 << 20;
    static constexpr std::int64_t kBlockUnit = 512; // of st_blocks

    static std::size_t index(std::int32_t k) { return static_cast<std::size_t>(k); }
    [[nodiscard]] const FileRecord &record(std::int32_t k) const
    {
        return m_table[static_cast<std::size_t>(m_first + k)];
    }

    // Opens k as the walk saw it and with the stamp of its first open.
    int open(std::int32_t k)
    {
        const FileRecord &r = record(k);
        struct stat st
        {
        };
        const int fd = OpenVerified(r.path, r.id, r.size, &st);
        if (fd < 0)
            return -1;
        std::optional<FileStamp> &stamp = m_stamps[index(k)];
        if (!stamp) {
            stamp = StampOf(st);
            m_sparse[index(k)] = st.st_blocks * kBlockUnit < st.st_size;
        } else if (!(StampOf(st) == *stamp))
            m_changed[index(k)] = true;
        if (m_changed[index(k)]) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    bool keepsStamp(std::int32_t k, int fd)
    {
        if (!HasStamp(fd, *m_stamps[index(k)]))
            m_changed[index(k)] = true;
        return !m_changed[index(k)];
    }

    // A file still compared after its first chunk is likely read to its end.
    void adviseSequential(std::int32_t k, std::int64_t offset)
    {
        if (offset == 0 || m_advised[index(k)])
            return;
        m_advised[index(k)] = true;
        if (record(k).size - offset > kSequentialHintFrom)
            ::posix_fadvise(m_fds[index(k)], 0, 0, POSIX_FADV_SEQUENTIAL);
    }

    const FileTable &m_table;
    std::int32_t m_first;
    OpenFileSlots &m_slots;
    const ReaderGates *m_gates;
    HoleQuery m_holes;
    ReadingNow *m_reading;
    std::size_t m_open = 0;
    std::vector<int> m_fds;
    std::vector<std::optional<FileStamp>> m_stamps;
    std::vector<bool> m_changed;
    std::vector<bool> m_advised;
    std::vector<bool> m_sparse; // fewer blocks than its size: it may have holes
};

} // namespace tessary::engine
