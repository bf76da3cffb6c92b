#pragma once

#include "engine/file_table.h"
#include "engine/open_file_limit.h"
#include "engine/read_share_p.h"
#include "engine/search_host.h"

#include <cstddef>
#include <cstdint>

namespace tessary::engine {

// A fast 64-bit hash of bytes; used only to find candidates, never as proof.
std::uint64_t ContentHash(const char *data, std::size_t length);

inline constexpr std::size_t kComparisonBufferBytes = std::size_t{64} << 20;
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
};

// CompFileCnt with explicit limits (CompFileCnt uses the defaults).
void CompFileCntWithLimits(FileTable &table, std::int32_t dupStart, std::int32_t dupEnd,
                           bool isTolerant, bool SameSizeOnly, SearchHost &host,
                           const CompareLimits &limits);

} // namespace tessary::engine
