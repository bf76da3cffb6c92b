// SPDX-License-Identifier: MIT
#include "engine/portion_search.h"

#include "engine/content_compare.h"
#include "engine/fd.h"
#include "engine/portion_search_p.h"
#include "engine/safe_open.h"
#include "engine/search_workers_p.h"
#include "engine/table_sort.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace tessary::engine {

namespace {

using Head = std::array<char, static_cast<std::size_t>(kHeadLength)>;

// Heads read by one worker at a time, taken in ascending order.
constexpr std::size_t kHeadsPerItem = 64;
// A run of exact duplicates of at least this many files whose first chunks
// are read has its next kSpreadLength bytes hashed by the whole pool, and
// is split by those hashes, so that its reading is parallel.
constexpr std::int32_t kSpreadFrom = 64;
constexpr std::int64_t kSpreadLength = std::int64_t{256} << 10;
constexpr std::size_t kSpreadPerItem = 8;

// Where the heads of a range go: the first bytes of each file, and for the
// exact comparison the hash of its first chunk, read in the same read.
struct HeadsOf
{
    std::vector<Head> heads;
    std::vector<std::uint64_t> firstHashes; // empty unless hashed
    std::uint64_t (*hash)(const char *data, std::size_t length) = nullptr;
    const ReaderGates *gates = nullptr;
    ReadingNow *reading = nullptr;
};

// The first bytes of the file; a file shorter than a head leaves zeros.
bool ReadHead(const FileRecord &record, HeadsOf &into, std::size_t i)
{
    const int fd = OpenVerified(record.path, record.id, record.size);
    if (fd < 0)
        return false;
    const UniqueFd guard(fd);
    Head &head = into.heads[i];
    if (into.hash == nullptr) {
        const auto length
            = static_cast<std::size_t>(std::clamp<std::int64_t>(record.size, 0, kHeadLength));
        return ReadNoted(fd, 0, head.data(), length, into.gates, record.id.device, into.reading);
    }
    std::array<char, static_cast<std::size_t>(kFirstChunk)> chunk; // overwritten by the read
    const auto length
        = static_cast<std::size_t>(std::clamp<std::int64_t>(record.size, 0, kFirstChunk));
    if (!ReadNoted(fd, 0, chunk.data(), length, into.gates, record.id.device, into.reading))
        return false;
    std::copy_n(chunk.begin(), std::min(length, head.size()), head.begin());
    into.firstHashes[i] = into.hash(chunk.data(), length);
    return true;
}

void ReadHeadOf(FileRecord &record, HeadsOf &into, std::size_t i)
{
    if (record.groupNumber == kReadError)
        return;
    errno = 0;
    if (!ReadHead(record, into, i)) {
        record.groupNumber = kReadError;
        record.readErrno = ReadErrnoOf(errno);
    }
}

// Reads the heads of the range one file at a time. Stops once a cancel is
// requested: the runs are no longer examined then.
void ReadHeads(FileTable &table, std::int32_t first, HeadsOf &into, SearchHost &host)
{
    for (std::size_t i = 0; i < into.heads.size(); ++i) {
        if (host.cancelRequested())
            return;
        ReadHeadOf(table[static_cast<std::size_t>(first) + i], into, i);
        host.progress().position = first + static_cast<std::int64_t>(i);
        host.yieldToUi();
    }
}

// The same on the pool: each record's head and mark are written by the one
// worker that reads it.
void ReadHeadsInParallel(FileTable &table, std::int32_t first, HeadsOf &into, SearchHost &host,
                         const SearchWorkers &workers)
{
    const std::size_t count = into.heads.size();
    const std::size_t items = (count + kHeadsPerItem - 1) / kHeadsPerItem;
    ReadInParallel(
        workers, items,
        [&](std::size_t item, SearchHost &) {
            const std::size_t end = std::min(count, (item + 1) * kHeadsPerItem);
            for (std::size_t i = item * kHeadsPerItem; i < end; ++i)
                ReadHeadOf(table[static_cast<std::size_t>(first) + i], into, i);
        },
        host,
        [&](std::size_t finished) {
            if (finished > 0)
                host.progress().position
                    = first + static_cast<std::int64_t>(std::min(count, finished * kHeadsPerItem))
                      - 1;
        });
}

int CompareHeads(const Head &a, const Head &b)
{
    const int order = std::memcmp(a.data(), b.data(), a.size());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Sorts the range by head, then size, with the table's partition sort on a
// permutation (the same order as sorting the records), then applies it.
void SortByHead(FileTable &table, std::int32_t first, HeadsOf &into)
{
    std::vector<Head> &heads = into.heads;
    const auto count = static_cast<std::int32_t>(heads.size());
    std::vector<std::int32_t> order(heads.size());
    std::iota(order.begin(), order.end(), 0);
    const auto recordAt = [&](std::int32_t i) -> const FileRecord & {
        return table[static_cast<std::size_t>(first + i)];
    };
    QuickSortBy(order, 0, count - 1, [&](std::int32_t a, std::int32_t b) {
        const int byHead
            = CompareHeads(heads[static_cast<std::size_t>(a)], heads[static_cast<std::size_t>(b)]);
        return byHead != 0 ? byHead : CompareFileRecords(recordAt(a), recordAt(b), kBySize);
    });
    std::vector<FileRecord> records;
    std::vector<Head> sortedHeads;
    records.reserve(order.size());
    sortedHeads.reserve(order.size());
    for (const std::int32_t i : order) {
        records.push_back(std::move(table[static_cast<std::size_t>(first + i)]));
        sortedHeads.push_back(heads[static_cast<std::size_t>(i)]);
    }
    std::move(records.begin(), records.end(), table.begin() + first);
    heads = std::move(sortedHeads);
    if (!into.firstHashes.empty()) {
        std::vector<std::uint64_t> sortedHashes;
        sortedHashes.reserve(order.size());
        for (const std::int32_t i : order)
            sortedHashes.push_back(into.firstHashes[static_cast<std::size_t>(i)]);
        into.firstHashes = std::move(sortedHashes);
    }
}

void compareRunOnTable(FileTable &table, const Run &run, bool fuzzy, bool sameSizeOnly,
                       bool allAreTargets, SearchHost &host, const CompareLimits &limits,
                       const FirstChunkHashes *known)
{
    CompareRunWithLimits(table, run.first, run.last, fuzzy, sameSizeOnly, host, limits, known);
    if (!allAreTargets)
        DissolveGroupsWithoutTarget(table, run.first, run.last);
}

// The hashes of the first chunks, and, for the records of each run worth
// spreading, that hash combined with the hash of the kSpreadLength bytes
// after the first chunk, read by the pool.
class SpreadHashes
{
public:
    SpreadHashes(FileTable &table, const std::vector<Run> &runs, const FirstChunkHashes &first,
                 const CompareLimits &limits)
        : m_table(table)
        , m_first(first)
        , m_limits(limits)
        , m_spread(runs.size(), false)
    {
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const Run &run = runs[r];
            if (run.last - run.first + 1 < kSpreadFrom
                || table[static_cast<std::size_t>(run.first)].size <= kFirstChunk)
                continue;
            m_spread[r] = true;
            for (std::int32_t i = run.first; i <= run.last; ++i)
                m_records.push_back(i);
        }
        if (!m_records.empty())
            m_hashes.assign(first.hashes, first.hashes + (runs.back().last - first.first + 1));
    }

    [[nodiscard]] bool empty() const { return m_records.empty(); }

    // Reads the bytes of the runs to spread; false when cancelled.
    bool read(SearchHost &host, const SearchWorkers &workers)
    {
        const std::size_t items = (m_records.size() + kSpreadPerItem - 1) / kSpreadPerItem;
        return ReadInParallel(
            workers, items,
            [&](std::size_t item, SearchHost &) {
                std::vector<char> bytes;
                const std::size_t end = std::min(m_records.size(), (item + 1) * kSpreadPerItem);
                for (std::size_t i = item * kSpreadPerItem; i < end; ++i)
                    hashNextBytes(m_records[i], bytes);
            },
            host, [](std::size_t) {});
    }

    // What the comparison of the r-th run knows of its records.
    [[nodiscard]] FirstChunkHashes of(std::size_t r) const
    {
        if (!m_spread[r])
            return m_first;
        return {m_first.first, m_hashes.data(), kFirstChunk + kSpreadLength};
    }

private:
    void hashNextBytes(std::int32_t index, std::vector<char> &bytes)
    {
        FileRecord &record = m_table[static_cast<std::size_t>(index)];
        if (record.groupNumber == kReadError || record.size <= 0)
            return;
        const auto length
            = static_cast<std::size_t>(std::min(record.size - kFirstChunk, kSpreadLength));
        bytes.resize(length);
        errno = 0;
        const int fd = OpenVerified(record.path, record.id, record.size);
        const UniqueFd guard(fd);
        if (fd < 0
            || !ReadNoted(fd, kFirstChunk, bytes.data(), length, m_limits.gates, record.id.device,
                          m_limits.reading)) {
            record.groupNumber = kReadError;
            record.readErrno = ReadErrnoOf(errno);
            return;
        }
        std::uint64_t &hash = m_hashes[static_cast<std::size_t>(index - m_first.first)];
        hash = hash * kCombineHashes + m_limits.hash(bytes.data(), length);
    }

    static constexpr std::uint64_t kCombineHashes = 0x9E3779B185EBCA87ULL;

    FileTable &m_table;
    FirstChunkHashes m_first;
    const CompareLimits &m_limits;
    std::vector<bool> m_spread;
    std::vector<std::int32_t> m_records;
    std::vector<std::uint64_t> m_hashes;
};

} // namespace

bool CompareRunsInParallel(FileTable &table, const std::vector<Run> &runs, bool fuzzy,
                           bool sameSizeOnly, bool allAreTargets, SearchHost &host,
                           const SearchWorkers &workers, const FirstChunkHashes *known)
{
    const CompareLimits limits = workers.limits();
    std::optional<SpreadHashes> spread;
    if (known != nullptr && !runs.empty()) {
        spread.emplace(table, runs, *known, limits);
        if (!spread->empty() && !spread->read(host, workers))
            return false;
    }
    return ReadInParallel(
        workers, runs.size(),
        [&](std::size_t item, SearchHost &workerHost) {
            const std::optional<FirstChunkHashes> runKnown
                = spread ? std::optional(spread->of(item)) : std::nullopt;
            compareRunOnTable(table, runs[item], fuzzy, sameSizeOnly, allAreTargets, workerHost,
                              limits, runKnown ? &*runKnown : nullptr);
        },
        host,
        [&](std::size_t finished) {
            if (finished > 0)
                host.progress().position = runs[finished - 1].last + 1;
        });
}

void SearchPortionsWith(FileTable &table, std::int32_t rangeStart, std::int32_t rangeEnd,
                        std::int64_t n, bool allAreTargets, bool sameSizeOnly, bool fuzzy,
                        SearchHost &host, const CompareLimits &limits, const SearchWorkers *workers)
{
    if (rangeStart < 0 || rangeEnd < rangeStart
        || static_cast<std::size_t>(rangeEnd) >= table.size())
        return;
    const auto count = static_cast<std::size_t>(rangeEnd - rangeStart + 1);
    HeadsOf into;
    into.heads.assign(count, Head{});
    into.gates = workers != nullptr ? &workers->gates : limits.gates;
    into.reading = limits.reading;
    if (sameSizeOnly && !fuzzy) {
        // The exact comparison's first chunk is read with the head, once.
        into.firstHashes.assign(count, 0);
        into.hash = limits.hash;
    }
    if (workers != nullptr)
        ReadHeadsInParallel(table, rangeStart, into, host, *workers);
    else
        ReadHeads(table, rangeStart, into, host);
    SortByHead(table, rangeStart, into);
    const std::vector<Head> &heads = into.heads;
    const FirstChunkHashes firstChunks{rangeStart, into.firstHashes.data()};
    const FirstChunkHashes *known = into.hash != nullptr ? &firstChunks : nullptr;
    if (!sameSizeOnly) {
        host.progress().progressText
            = "Search file portions in [value] of " + std::to_string(n) + " files...";
        host.progress().percent = 0;
    }
    const auto headAt = [&](std::int32_t i) -> const Head & {
        return heads[static_cast<std::size_t>(i - rangeStart)];
    };
    const auto sameHead = [&](std::int32_t i, std::int32_t previous) {
        return CompareHeads(headAt(i), headAt(previous)) == 0;
    };
    if (workers != nullptr) {
        if (host.cancelRequested())
            return;
        std::vector<Run> runs = CollectRuns(rangeStart, rangeEnd, sameHead);
        std::erase_if(runs, [&](const Run &run) {
            return !RunHoldsSearchTarget(table, run.first, run.last, allAreTargets);
        });
        std::vector<Head>().swap(into.heads);
        CompareRunsInParallel(table, runs, fuzzy, sameSizeOnly, allAreTargets, host, *workers,
                              known);
        return;
    }
    ScanRuns(
        rangeStart, rangeEnd, sameHead,
        [&](std::int32_t first, std::int32_t last) {
            if (!RunHoldsSearchTarget(table, first, last, allAreTargets))
                return;
            compareRunOnTable(table, {first, last}, fuzzy, sameSizeOnly, allAreTargets, host,
                              limits, known);
        },
        host);
}

void SearchPortions(FileTable &table, std::int32_t rangeStart, std::int32_t rangeEnd,
                    std::int64_t n, bool allAreTargets, bool sameSizeOnly, bool fuzzy,
                    SearchHost &host, std::size_t maxOpenFiles)
{
    CompareLimits limits;
    limits.maxOpenFiles = maxOpenFiles;
    SearchPortionsWith(table, rangeStart, rangeEnd, n, allAreTargets, sameSizeOnly, fuzzy, host,
                       limits, nullptr);
}

} // namespace tessary::engine
