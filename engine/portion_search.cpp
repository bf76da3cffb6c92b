#include "engine/portion_search.h"

#include "engine/content_compare.h"
#include "engine/fd.h"
#include "engine/portion_search_p.h"
#include "engine/safe_open.h"
#include "engine/search_workers_p.h"
#include "engine/table_sort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace tessary::engine {

namespace {

using Head = std::array<char, static_cast<std::size_t>(kHeadLength)>;

// Heads read by one worker at a time, taken in ascending order.
constexpr std::size_t kHeadsPerItem = 64;

// The first bytes of the file; a file shorter than a head leaves zeros.
bool ReadHead(const FileRecord &record, Head &head, const ReaderGates *gates)
{
    const int fd = OpenVerified(record.Path, record.id, record.Size);
    if (fd < 0)
        return false;
    const UniqueFd guard(fd);
    const auto length
        = static_cast<std::size_t>(std::clamp<std::int64_t>(record.Size, 0, kHeadLength));
    return ReadInTurn(fd, 0, head.data(), length, gates, record.id.device);
}

void ReadHeadOf(FileRecord &record, Head &head, const ReaderGates *gates)
{
    if (record.DupNo != kReadError && !ReadHead(record, head, gates))
        record.DupNo = kReadError;
}

// Reads the heads of the range one file at a time. Stops once a cancel is
// requested: the runs are no longer examined then.
void ReadHeads(FileTable &table, std::int32_t first, std::vector<Head> &heads, SearchHost &host,
               const ReaderGates *gates)
{
    for (std::size_t i = 0; i < heads.size(); ++i) {
        if (host.cancelRequested())
            return;
        ReadHeadOf(table[static_cast<std::size_t>(first) + i], heads[i], gates);
        host.progress().position = first + static_cast<std::int64_t>(i);
        host.yieldToUi();
    }
}

// The same on the pool: each record's head and mark are written by the one
// worker that reads it.
void ReadHeadsInParallel(FileTable &table, std::int32_t first, std::vector<Head> &heads,
                         SearchHost &host, const SearchWorkers &workers)
{
    const std::size_t items = (heads.size() + kHeadsPerItem - 1) / kHeadsPerItem;
    ExamineInParallel(
        workers.pool, workers.readers, items,
        [&](std::size_t item, SearchHost &) {
            const std::size_t end = std::min(heads.size(), (item + 1) * kHeadsPerItem);
            for (std::size_t i = item * kHeadsPerItem; i < end; ++i)
                ReadHeadOf(table[static_cast<std::size_t>(first) + i], heads[i], &workers.gates);
        },
        host,
        [&](std::size_t finished) {
            if (finished > 0)
                host.progress().position
                    = first
                      + static_cast<std::int64_t>(std::min(heads.size(), finished * kHeadsPerItem))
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
void SortByHead(FileTable &table, std::int32_t first, std::vector<Head> &heads)
{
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
}

void CompareRun(FileTable &table, const Run &run, bool isTolerant, bool SameSizeOnly,
                bool isAllSrchTarget, SearchHost &host, const CompareLimits &limits)
{
    CompFileCntWithLimits(table, run.dupStart, run.dupEnd, isTolerant, SameSizeOnly, host, limits);
    if (!isAllSrchTarget)
        ReChkSrchTarget(table, run.dupStart, run.dupEnd);
}

} // namespace

bool CompareRunsInParallel(FileTable &table, const std::vector<Run> &runs, bool isTolerant,
                           bool SameSizeOnly, bool isAllSrchTarget, SearchHost &host,
                           const SearchWorkers &workers)
{
    const CompareLimits limits = workers.limits();
    return ExamineInParallel(
        workers.pool, workers.readers, runs.size(),
        [&](std::size_t item, SearchHost &workerHost) {
            CompareRun(table, runs[item], isTolerant, SameSizeOnly, isAllSrchTarget, workerHost,
                       limits);
        },
        host,
        [&](std::size_t finished) {
            if (finished > 0)
                host.progress().position = runs[finished - 1].dupEnd + 1;
        });
}

void SrchPortionWith(FileTable &table, std::int32_t SrchStart, std::int32_t SrchEnd, std::int64_t n,
                     bool isAllSrchTarget, bool SameSizeOnly, bool isTolerant, SearchHost &host,
                     const CompareLimits &limits, const SearchWorkers *workers)
{
    if (SrchStart < 0 || SrchEnd < SrchStart || static_cast<std::size_t>(SrchEnd) >= table.size())
        return;
    std::vector<Head> heads(static_cast<std::size_t>(SrchEnd - SrchStart + 1), Head{});
    if (workers != nullptr)
        ReadHeadsInParallel(table, SrchStart, heads, host, *workers);
    else
        ReadHeads(table, SrchStart, heads, host, limits.gates);
    SortByHead(table, SrchStart, heads);
    if (!SameSizeOnly) {
        host.progress().ProgressMsg
            = "Search file portions in [value] of " + std::to_string(n) + " files...";
        host.progress().pbMain = 0;
    }
    const auto headAt = [&](std::int32_t i) -> const Head & {
        return heads[static_cast<std::size_t>(i - SrchStart)];
    };
    const auto sameHead = [&](std::int32_t i, std::int32_t previous) {
        return CompareHeads(headAt(i), headAt(previous)) == 0;
    };
    if (workers != nullptr) {
        if (host.cancelRequested())
            return;
        std::vector<Run> runs = CollectRuns(SrchStart, SrchEnd, sameHead);
        std::erase_if(runs, [&](const Run &run) {
            return !ChkSrchTarget(table, run.dupStart, run.dupEnd, isAllSrchTarget);
        });
        std::vector<Head>().swap(heads);
        CompareRunsInParallel(table, runs, isTolerant, SameSizeOnly, isAllSrchTarget, host,
                              *workers);
        return;
    }
    ScanRuns(
        SrchStart, SrchEnd, sameHead,
        [&](std::int32_t dupStart, std::int32_t dupEnd) {
            if (!ChkSrchTarget(table, dupStart, dupEnd, isAllSrchTarget))
                return;
            CompareRun(table, {dupStart, dupEnd}, isTolerant, SameSizeOnly, isAllSrchTarget, host,
                       limits);
        },
        host);
}

void SrchPortion(FileTable &table, std::int32_t SrchStart, std::int32_t SrchEnd, std::int64_t n,
                 bool isAllSrchTarget, bool SameSizeOnly, bool isTolerant, SearchHost &host,
                 std::size_t maxOpenFiles)
{
    CompareLimits limits;
    limits.maxOpenFiles = maxOpenFiles;
    SrchPortionWith(table, SrchStart, SrchEnd, n, isAllSrchTarget, SameSizeOnly, isTolerant, host,
                    limits, nullptr);
}

} // namespace tessary::engine
