// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace tessary::engine {

// 128 bits of a digest of a file's first bytes. Two different digests of
// the same range prove different bytes; equal digests prove nothing.
struct ContentDigest
{
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend bool operator==(const ContentDigest &, const ContentDigest &) = default;
};

// The bytes a digest covers: a file's first bytes, up to this many.
inline constexpr std::int64_t kDigestedBytes = 4096;

inline std::int64_t DigestedLength(std::int64_t size)
{
    return size < kDigestedBytes ? size : kDigestedBytes;
}

// A file's first bytes, zeros after its end: they order a large run of one
// size the way its comparison reads it, by its files' first bytes.
inline constexpr std::size_t kHeadPrefixBytes = 32;
using HeadPrefix = std::array<unsigned char, kHeadPrefixBytes>;

// What an earlier search proved about a file that has not changed since.
// Files of one class were found to hold equal bytes.
struct RememberedContent
{
    std::int64_t classId = 0;
    ContentDigest digest; // of the file's first `covered` bytes
    std::int64_t covered = 0;
    HeadPrefix head{};
    // Of all its bytes, kept for files whose first bytes are those of
    // another file of their size.
    std::optional<ContentDigest> whole;
};

// A file whose bytes this search read, under the stamp it kept from before
// its first open to after its last close.
struct ProvenFile
{
    FileIdentity id;
    std::int64_t size = 0;
    PackedStamp stamp;
    std::int64_t comparedAtNs = 0; // the wall clock before the stamp was taken
    // Files of one call with the same group hold equal bytes; a group's
    // remembered class, when one of its files had one, is kept in classId.
    std::int64_t group = 0;
    std::int64_t classId = 0;
    ContentDigest digest;
    std::int64_t covered = 0;
    HeadPrefix head{};
    std::optional<ContentDigest> whole;
};

// A digest made of bytes handed over in pieces.
class DigestStream
{
public:
    virtual ~DigestStream() = default;
    virtual void add(const char *data, std::size_t length) = 0;
    [[nodiscard]] virtual ContentDigest value() const = 0;
};

// Remembers, between searches, which files were found to hold equal bytes
// and a digest of each one's first bytes. Every call is safe from any
// thread.
class ContentMemory
{
public:
    virtual ~ContentMemory() = default;
    ContentMemory() = default;
    ContentMemory(const ContentMemory &) = delete;
    ContentMemory &operator=(const ContentMemory &) = delete;

    // What is remembered of the file whose lstat is st, when it has not
    // changed since; path names it, so that its file system can be told.
    virtual std::optional<RememberedContent> recall(std::string_view path, const struct stat &st)
        = 0;
    [[nodiscard]] virtual ContentDigest digest(const char *data, std::size_t length) const = 0;
    // The same digest, of bytes added in pieces.
    [[nodiscard]] virtual std::unique_ptr<DigestStream> startDigest() const = 0;
    // The wall clock in nanoseconds, taken before a run's stamps are.
    [[nodiscard]] virtual std::int64_t nowNs() const = 0;
    // Keeps what one comparison of files of one size proved.
    virtual void remember(std::vector<ProvenFile> files) = 0;
    // Writes what the search proved; called once its comparison is done.
    virtual void commit() = 0;
};

// How many files the search read and how many it knew from a memory.
struct MemoryTally
{
    std::atomic<std::int64_t> filesRead{0};
    std::atomic<std::int64_t> bytesRead{0};
    std::atomic<std::int64_t> filesKnown{0};
};

} // namespace tessary::engine
