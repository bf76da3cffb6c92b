#pragma once

#include "engine/file_table.h"
#include "engine/safe_open.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace tessary::engine {

// Reads byte ranges of the files of one run (records first..first + count - 1
// of the table, addressed by their position k in the run). At most maxOpen
// files stay open; beyond that a file is opened, read and closed per access.
// Every open checks that the file is still the one the walk saw, with the
// table's size, so a file replaced or resized since fails like a read error.
class RunFiles
{
public:
    RunFiles(const FileTable &table, std::int32_t first, std::int32_t count, std::size_t maxOpen)
        : m_table(table)
        , m_first(first)
        , m_maxOpen(maxOpen)
        , m_fds(static_cast<std::size_t>(count), -1)
        , m_advised(static_cast<std::size_t>(count), false)
    {
    }
    ~RunFiles()
    {
        for (const int fd : m_fds)
            if (fd >= 0)
                ::close(fd);
    }
    RunFiles(const RunFiles &) = delete;
    RunFiles &operator=(const RunFiles &) = delete;

    // Reads exactly length bytes at offset. False when the file cannot be
    // opened or the read fails or ends early.
    bool read(std::int32_t k, std::int64_t offset, char *buffer, std::size_t length)
    {
        int fd = m_fds[index(k)];
        bool kept = fd >= 0;
        if (!kept) {
            const FileRecord &r = record(k);
            fd = OpenVerified(r.Path, r.id, r.Size);
            if (fd < 0)
                return false;
            kept = m_open < m_maxOpen;
            if (kept) {
                m_fds[index(k)] = fd;
                ++m_open;
            }
        }
        if (kept)
            adviseSequential(k, offset);
        const bool ok = ReadFully(fd, offset, buffer, length);
        if (!kept)
            ::close(fd);
        else if (!ok)
            release(k);
        return ok;
    }

    // Closes the file of k; a later read opens it again.
    void release(std::int32_t k)
    {
        int &fd = m_fds[index(k)];
        if (fd < 0)
            return;
        ::close(fd);
        fd = -1;
        --m_open;
    }

    [[nodiscard]] std::size_t openCount() const { return m_open; }

private:
    // Below this many remaining bytes the default read-ahead serves well.
    static constexpr std::int64_t kSequentialHintFrom = 1 << 20;

    static std::size_t index(std::int32_t k) { return static_cast<std::size_t>(k); }
    [[nodiscard]] const FileRecord &record(std::int32_t k) const
    {
        return m_table[static_cast<std::size_t>(m_first + k)];
    }

    // A file still compared after its first chunk is likely read to its end.
    void adviseSequential(std::int32_t k, std::int64_t offset)
    {
        if (offset == 0 || m_advised[index(k)])
            return;
        m_advised[index(k)] = true;
        if (record(k).Size - offset > kSequentialHintFrom)
            ::posix_fadvise(m_fds[index(k)], 0, 0, POSIX_FADV_SEQUENTIAL);
    }

    const FileTable &m_table;
    std::int32_t m_first;
    std::size_t m_maxOpen;
    std::size_t m_open = 0;
    std::vector<int> m_fds;
    std::vector<bool> m_advised;
};

} // namespace tessary::engine
