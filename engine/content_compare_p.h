// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"
#include "engine/open_file_limit.h"
#include "engine/read_share_p.h"
#include "engine/search_host.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tessary::engine {

// A fast 64-bit hash of bytes; used only to find candidates, never as proof.
std::uint64_t ContentHash(const char *data, std::size_t length);

inline constexpr std::size_t kComparisonBufferBytes = std::size_t{64} << 20;
// The exact comparison's first chunk of a file: its first bytes up to this
// many (most files of one size differ early).
inline constexpr std::int64_t kFirstChunk = 4096;
inline constexpr std::int64_t kLargestChunk = std::int64_t{1} << 20;

// What one run's comparison may hold at once, and the hash it sorts by. The
// comparisons of a search share their slots of open files, their budget of
// buffers and the turns on rotational disks; without them a run has
// maxOpenFiles slots and bufferBudget bytes of its own.
struct CompareLimits
{
    std::size_t maxOpenFiles = kMaxOpenComparisonFiles;
    std::size_t bufferBudget = kComparisonBufferBytes; // bytes of file content held
    std::int64_t maxChunk = kLargestChunk;             // bytes of one read at most
    std::uint64_t (*hash)(const char *data, std::size_t length) = ContentHash;
    OpenFileSlots *openSlots = nullptr;
    BufferBudget *budget = nullptr;
    const ReaderGates *gates = nullptr;
    // Where a run adds the bytes it reads, and takes them away again when it
    // ends: the progress of the comparison (nullptr: not counted).
    std::atomic<std::int64_t> *bytesInFlight = nullptr;
};

// The hashes (by CompareLimits::hash) of the first chunk of the records
// from table index first on, read before the comparison: the exact
// comparison then splits by them instead of reading that chunk again.
struct FirstChunkHashes
{
    std::int32_t first = 0;
    const std::uint64_t *hashes = nullptr;
    [[nodiscard]] std::uint64_t of(std::int32_t index) const
    {
        return hashes[static_cast<std::size_t>(index - first)];
    }
};

// CompareRun with explicit limits (CompareRun uses the defaults) and, for
// the exact comparison, the hashes of the first chunks when they are known.
void CompareRunWithLimits(FileTable &table, std::int32_t first, std::int32_t last, bool fuzzy,
                          bool sameSizeOnly, SearchHost &host, const CompareLimits &limits,
                          const FirstChunkHashes *known = nullptr);

} // namespace tessary::engine
