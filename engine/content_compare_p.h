// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"
#include "engine/open_file_limit.h"
#include "engine/read_share_p.h"
#include "engine/search_host.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>

namespace tessary::engine {

// A fast 64-bit hash of bytes; used only to find candidates, never as proof.
std::uint64_t ContentHash(const char *data, std::size_t length);

inline constexpr std::size_t kComparisonBufferBytes = std::size_t{64} << 20;
// The exact comparison's first chunk of a file: its first bytes up to this
// many (most files of one size differ early).
inline constexpr std::int64_t kFirstChunk = 4096;
// A buffer keeps the pages of the largest chunk it held, and a pair of
// files holds two: with a few readers at once, larger chunks only added to
// the peak of memory, not to the speed (the kernel's read-ahead, not the
// chunk, sizes the reads from the disk).
inline constexpr std::int64_t kLargestChunk = std::int64_t{128} << 10;
// The chunks the readers read at once, together: one reader gets the
// largest chunk, many share this.
inline constexpr std::int64_t kChunksOfAllReaders = std::int64_t{1} << 20;
inline constexpr std::int64_t kSmallestLargeChunk = std::int64_t{64} << 10;

inline std::int64_t ChunkForReaders(unsigned readers)
{
    return std::clamp<std::int64_t>(kChunksOfAllReaders / std::max(1U, readers),
                                    kSmallestLargeChunk, kLargestChunk);
}

// The workers that read file content: how many read at this moment, and
// how many may. Each chunk is sized by the first when it is read, so that a
// worker left alone with a long run reads the largest chunks while many
// readers share the same bytes in flight. While the page cache serves the
// reads, a few readers read as fast as all, and more only contend for the
// process's table of open files; once reads wait for the device, every
// worker reads, so that the device has many requests at once. The workers
// that may read are the first ones, always the same, so that the buffers
// of the others are not filled too.
class ReadingNow
{
public:
    explicit ReadingNow(unsigned workers = std::numeric_limits<unsigned>::max())
        : m_workers(std::max(1U, workers))
    {
    }

    // Waits until worker may read (or giveUp() turns true), then counts it.
    void enter(unsigned worker, const std::function<bool()> &giveUp);
    void leave() { m_reading.fetch_sub(1, std::memory_order_relaxed); }
    // Wakes the workers waiting to read, to look at giveUp() again.
    void wakeAll();
    [[nodiscard]] std::int64_t chunk() const
    {
        return ChunkForReaders(m_reading.load(std::memory_order_relaxed));
    }
    // Tells whether a read was served by the page cache alone.
    void noteRead(bool cached);
    [[nodiscard]] unsigned allowed() const;
    // True once enough reads are counted and a share of them waited for
    // the device.
    [[nodiscard]] bool waitsForDevice() const;

private:
    unsigned m_workers;
    std::mutex m_mutex;
    std::condition_variable m_turn;
    std::atomic<unsigned> m_reading{0};
    std::atomic<std::uint32_t> m_reads{0};
    std::atomic<std::uint32_t> m_waits{0};
};

// Reads exactly length bytes at offset as ReadInTurn does, and tells
// reading (when given) whether the page cache held them.
bool ReadNoted(int fd, std::int64_t offset, char *buffer, std::size_t length,
               const ReaderGates *gates, std::uint64_t dev, ReadingNow *reading);

// True when the file reports a hole over all of [offset, offset + length):
// those bytes read as zeros without being read.
bool HoleOver(int fd, std::int64_t offset, std::size_t length);

// What one run's comparison may hold at once, and the hash it sorts by. The
// comparisons of a search share their slots of open files, their budget of
// buffers and the turns on rotational disks; without them a run has
// maxOpenFiles slots and bufferBudget bytes of its own.
struct CompareLimits
{
    std::size_t maxOpenFiles = kMaxOpenComparisonFiles;
    std::size_t bufferBudget = kComparisonBufferBytes; // bytes of file content held
    // The most members of a class compared in one pass, each with its file open.
    std::size_t onePassMembers = kMaxOpenComparisonFiles;
    std::int64_t maxChunk = kLargestChunk; // bytes of one read at most
    ReadingNow *reading = nullptr;         // when given, it sizes the chunks below maxChunk
    // Asks where a file has holes; nullptr reads every byte.
    bool (*holeOver)(int fd, std::int64_t offset, std::size_t length) = HoleOver;
    std::uint64_t (*hash)(const char *data, std::size_t length) = ContentHash;
    OpenFileSlots *openSlots = nullptr;
    BufferBudget *budget = nullptr;
    const ReaderGates *gates = nullptr;
    // Where a run adds the bytes it reads, and takes them away again when it
    // ends: the progress of the comparison (nullptr: not counted).
    std::atomic<std::int64_t> *bytesInFlight = nullptr;
    ComparedStamps *stamps = nullptr; // where the stamps of listed files go

    [[nodiscard]] std::int64_t chunkCap() const
    {
        return reading != nullptr ? std::min(maxChunk, reading->chunk()) : maxChunk;
    }
};

// Hashes (made with CompareLimits::hash) of the first bytes, up to covered,
// of the records from table index first on, read before the comparison:
// the exact comparison then splits by them instead of reading those bytes
// again to find candidates.
struct FirstChunkHashes
{
    std::int32_t first = 0;
    const std::uint64_t *hashes = nullptr;
    std::int64_t covered = kFirstChunk;
    [[nodiscard]] std::uint64_t of(std::int32_t index) const
    {
        return hashes[static_cast<std::size_t>(index - first)];
    }
};

// Frees the buffers the calling thread kept for its next comparisons (a
// worker's go with its thread).
void ReleaseComparisonBuffers();

// CompareRun with explicit limits (CompareRun uses the defaults) and, for
// the exact comparison, the hashes of the first chunks when they are known.
void CompareRunWithLimits(FileTable &table, std::int32_t first, std::int32_t last, bool fuzzy,
                          bool sameSizeOnly, SearchHost &host, const CompareLimits &limits,
                          const FirstChunkHashes *known = nullptr);

} // namespace tessary::engine
