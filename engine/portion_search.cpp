#include "engine/portion_search.h"

#include "engine/content_compare.h"
#include "engine/safe_open.h"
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

// The first bytes of the file; a file shorter than a head leaves zeros.
bool ReadHead(const FileRecord &record, Head &head)
{
    const int fd = OpenVerified(record.Path, record.id, record.Size);
    if (fd < 0)
        return false;
    FdGuard guard(fd);
    const auto length
        = static_cast<std::size_t>(std::clamp<std::int64_t>(record.Size, 0, kHeadLength));
    return ReadFully(fd, 0, head.data(), length);
}

// Reads the heads of the range one file at a time. Stops once a cancel is
// requested: the runs are no longer examined then.
void ReadHeads(FileTable &table, std::int32_t first, std::vector<Head> &heads, SearchHost &host)
{
    for (std::size_t i = 0; i < heads.size(); ++i) {
        if (host.cancelRequested())
            return;
        FileRecord &record = table[static_cast<std::size_t>(first) + i];
        if (record.DupNo != kReadError && !ReadHead(record, heads[i]))
            record.DupNo = kReadError;
        host.progress().position = first + static_cast<std::int64_t>(i);
        host.yieldToUi();
    }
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

} // namespace

void SrchPortion(FileTable &table, std::int32_t SrchStart, std::int32_t SrchEnd, std::int64_t n,
                 bool isAllSrchTarget, bool SameSizeOnly, bool isTolerant, SearchHost &host,
                 std::size_t maxOpenFiles)
{
    if (SrchStart < 0 || SrchEnd < SrchStart || static_cast<std::size_t>(SrchEnd) >= table.size())
        return;
    std::vector<Head> heads(static_cast<std::size_t>(SrchEnd - SrchStart + 1), Head{});
    ReadHeads(table, SrchStart, heads, host);
    SortByHead(table, SrchStart, heads);
    if (!SameSizeOnly) {
        host.progress().ProgressMsg
            = "Search file portions in [value] of " + std::to_string(n) + " files...";
        host.progress().pbMain = 0;
    }
    const auto headAt = [&](std::int32_t i) -> const Head & {
        return heads[static_cast<std::size_t>(i - SrchStart)];
    };
    ScanRuns(
        SrchStart, SrchEnd,
        [&](std::int32_t i, std::int32_t previous) {
            return CompareHeads(headAt(i), headAt(previous)) == 0;
        },
        [&](std::int32_t dupStart, std::int32_t dupEnd) {
            if (!ChkSrchTarget(table, dupStart, dupEnd, isAllSrchTarget))
                return;
            CompFileCnt(table, dupStart, dupEnd, isTolerant, SameSizeOnly, host, maxOpenFiles);
            if (!isAllSrchTarget)
                ReChkSrchTarget(table, dupStart, dupEnd);
        },
        host);
}

} // namespace tessary::engine
