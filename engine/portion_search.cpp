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
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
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

int CompareHeads(const Head &a, const Head &b)
{
    // memcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
    const int order = std::memcmp(a.data(), b.data(), a.size());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The distinct heads of a range, each held once: a record keeps the number
// of its head, and equal numbers mean equal bytes. A range whose heads are
// alike (one format, one header) holds a few heads instead of one per file.
// Number 0 is the all-zero head of a file not read. Made and let go on one
// thread; keep() may be called from any.
class HeadStore
{
public:
    explicit HeadStore(std::size_t capacity)
        : m_heads(std::move(KeptHeads()))
    {
        // Reserved (the zero head and one per file): the pages of heads never
        // kept are never touched.
        m_heads.clear();
        m_heads.reserve(capacity + 1);
        keep(Head{});
    }
    ~HeadStore()
    {
        if (m_heads.capacity() <= kKeptHeads)
            KeptHeads() = std::move(m_heads);
    }
    HeadStore(const HeadStore &) = delete;
    HeadStore &operator=(const HeadStore &) = delete;

    // The number of head, which is kept if it is new. Safe from any thread.
    std::uint32_t keep(const Head &head)
    {
        const std::uint64_t hash = ContentHash(head.data(), head.size());
        const std::lock_guard lock(m_mutex);
        const auto [from, to] = m_byHash.equal_range(hash);
        for (auto it = from; it != to; ++it)
            if (m_heads[it->second] == head)
                return it->second;
        const auto number = static_cast<std::uint32_t>(m_heads.size());
        m_heads.push_back(head);
        m_byHash.emplace(hash, number);
        return number;
    }

    // The place of every head number in the byte order of the heads.
    [[nodiscard]] std::vector<std::uint32_t> ranks() const
    {
        std::vector<std::uint32_t> byBytes(m_heads.size());
        std::iota(byBytes.begin(), byBytes.end(), 0);
        std::sort(byBytes.begin(), byBytes.end(), [&](std::uint32_t a, std::uint32_t b) {
            return CompareHeads(m_heads[a], m_heads[b]) < 0;
        });
        std::vector<std::uint32_t> rank(m_heads.size());
        for (std::size_t r = 0; r < byBytes.size(); ++r)
            rank[byBytes[r]] = static_cast<std::uint32_t>(r);
        return rank;
    }

private:
    // The room for heads a thread keeps from one range for its next: the
    // ranges of a few hundred files of one size follow one another by the
    // thousand, and fresh memory for each costs a page fault per page.
    static constexpr std::size_t kKeptHeads = 512;
    static std::vector<Head> &KeptHeads()
    {
        thread_local std::vector<Head> kept;
        return kept;
    }

    std::mutex m_mutex;
    std::vector<Head> m_heads;
    std::unordered_multimap<std::uint64_t, std::uint32_t> m_byHash;
};

// Where the heads of a range go: the number of each file's head, and for
// the exact comparison the hash of its first chunk, read in the same read.
struct HeadsOf
{
    std::unique_ptr<HeadStore> store;
    std::vector<std::uint32_t> heads;       // numbers in store
    std::vector<std::uint64_t> firstHashes; // empty unless hashed
    std::uint64_t (*hash)(const char *data, std::size_t length) = nullptr;
    const ReaderGates *gates = nullptr;
    ReadingNow *reading = nullptr;
};

// The first bytes of the file; a file shorter than a head leaves zeros.
bool ReadHead(const FileRecord &record, HeadsOf &into, std::size_t i, Head &head)
{
    const int fd = OpenVerified(record.path, record.id, record.size);
    if (fd < 0)
        return false;
    const UniqueFd guard(fd);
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
    Head head{};
    if (!ReadHead(record, into, i, head)) {
        record.groupNumber = kReadError;
        record.readErrno = ReadErrnoOf(errno);
    }
    // What a failed read left counts as the head, as it would in place.
    into.heads[i] = into.store->keep(head);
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

// Puts item order[p] at p for every p, in place: each cycle of the
// permutation is walked once, with swap(a, b) exchanging two items.
template <typename Swap> void PermuteInPlace(std::vector<std::int32_t> &order, Swap swap)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::size_t j = i;
        while (static_cast<std::size_t>(order[j]) != i) {
            const auto k = static_cast<std::size_t>(order[j]);
            swap(j, k);
            order[j] = static_cast<std::int32_t>(j);
            j = k;
        }
        order[j] = static_cast<std::int32_t>(j);
    }
}

// Sorts the range by head, then size, with the table's partition sort on a
// permutation (the same order as sorting the records), then applies it to
// the records, their head numbers and hashes in place. The heads themselves
// are let go: from here on equal numbers tell equal heads.
void SortByHead(FileTable &table, std::int32_t first, HeadsOf &into)
{
    const std::vector<std::uint32_t> rank = into.store->ranks();
    into.store.reset();
    std::vector<std::uint32_t> &heads = into.heads;
    const auto count = static_cast<std::int32_t>(heads.size());
    std::vector<std::int32_t> order(heads.size());
    std::iota(order.begin(), order.end(), 0);
    const auto recordAt = [&](std::int32_t i) -> const FileRecord & {
        return table[static_cast<std::size_t>(first + i)];
    };
    const auto rankAt = [&](std::int32_t i) { return rank[heads[static_cast<std::size_t>(i)]]; };
    QuickSortBy(order, 0, count - 1, [&](std::int32_t a, std::int32_t b) {
        const std::uint32_t rankA = rankAt(a);
        const std::uint32_t rankB = rankAt(b);
        if (rankA != rankB)
            return rankA < rankB ? -1 : 1;
        return CompareFileRecords(recordAt(a), recordAt(b), kBySize);
    });
    const bool hashed = !into.firstHashes.empty();
    PermuteInPlace(order, [&](std::size_t a, std::size_t b) {
        std::swap(table[static_cast<std::size_t>(first) + a],
                  table[static_cast<std::size_t>(first) + b]);
        std::swap(heads[a], heads[b]);
        if (hashed)
            std::swap(into.firstHashes[a], into.firstHashes[b]);
    });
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
    into.store = std::make_unique<HeadStore>(count);
    into.heads.assign(count, 0);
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
    const std::vector<std::uint32_t> &heads = into.heads;
    const FirstChunkHashes firstChunks{rangeStart, into.firstHashes.data()};
    const FirstChunkHashes *known = into.hash != nullptr ? &firstChunks : nullptr;
    if (!sameSizeOnly) {
        host.progress().progressText = {
            Message("Progress",
                    QT_TRANSLATE_NOOP("Progress", "Search file portions in [value] of %1 files..."),
                    {std::to_string(n)})};
        host.progress().percent = 0;
    }
    const auto headAt
        = [&](std::int32_t i) { return heads[static_cast<std::size_t>(i - rangeStart)]; };
    const auto sameHead
        = [&](std::int32_t i, std::int32_t previous) { return headAt(i) == headAt(previous); };
    if (workers != nullptr) {
        if (host.cancelRequested())
            return;
        std::vector<Run> runs = CollectRuns(rangeStart, rangeEnd, sameHead);
        std::erase_if(runs, [&](const Run &run) {
            return !RunHoldsSearchTarget(table, run.first, run.last, allAreTargets);
        });
        std::vector<std::uint32_t>().swap(into.heads);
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
