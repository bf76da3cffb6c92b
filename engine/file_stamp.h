// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessary::engine {

// What names a file on Linux: two paths with the same device and inode are
// one file (hard links, bind mounts, a folder reached twice).
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// Spreads the bits of a 64-bit value over the whole result (the finalizer of
// SplitMix64), for hash tables indexed by the low bits.
constexpr std::uint64_t Mix64(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

struct FileIdentityHash
{
    std::size_t operator()(const FileIdentity &id) const noexcept
    {
        return static_cast<std::size_t>(Mix64(id.inode ^ (id.device * 0x9E3779B97F4A7C15ull)));
    }
};

// The times of the stamp under which a file's bytes were compared (see
// FileStamp), packed in nanoseconds since the epoch, so that a million rows
// hold them in 16 bytes each. A change time of 0 means that no stamp was
// taken: the file was not compared, or it was loaded from a session.
struct PackedStamp
{
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    [[nodiscard]] bool known() const { return changedNs != 0; }
    friend bool operator==(const PackedStamp &, const PackedStamp &) = default;
};

} // namespace tessary::engine
