// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"
#include "engine/search_host.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tessary::engine {

// Sort keys of the passes.
enum SortKey : int { kBySize = 0, ByName = 1, ByHead = 2 };

// -1, 0 or 1 by the key: 0 size, 1 file name (case folded); any other key
// gives 0 (heads are compared by the portion search, which holds them).
int CompareFileRecords(const FileRecord &a, const FileRecord &b, int key);

// Index of the pivot: (lower + upper) / 2 rounded, halves to the even neighbour.
constexpr std::int32_t PivotIndex(std::int32_t lower, std::int32_t upper)
{
    const std::int64_t sum = std::int64_t{lower} + upper;
    const std::int64_t half = sum / 2;
    if (sum % 2 == 0)
        return static_cast<std::int32_t>(half);
    return static_cast<std::int32_t>(half % 2 == 0 ? half : half + 1);
}

// The partition sort of the table. It is not stable, and the group numbers
// depend on the order it leaves equal records in, so every pass uses this
// exact procedure. The outcome depends only on the comparisons, so sorting a
// permutation with it gives the same order as sorting the records.
// compare(a, b) returns -1, 0 or 1.
template <typename T, typename Compare>
void QuickSortBy(std::vector<T> &items, std::int32_t lower, std::int32_t upper, Compare compare)
{
    while (lower < upper) {
        const T pivot = items[static_cast<std::size_t>(PivotIndex(lower, upper))];
        std::int32_t i = lower;
        std::int32_t j = upper;
        while (j >= i) {
            while (compare(items[static_cast<std::size_t>(i)], pivot) == -1 && i < upper)
                ++i;
            while (compare(pivot, items[static_cast<std::size_t>(j)]) == -1 && j > lower)
                --j;
            if (i <= j) {
                std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        }
        // The two sides are sorted independently; recursing into the smaller
        // one bounds the stack depth without changing the result.
        if (j - lower < upper - i) {
            if (lower < j)
                QuickSortBy(items, lower, j, compare);
            lower = i;
        } else {
            if (i < upper)
                QuickSortBy(items, i, upper, compare);
            upper = j;
        }
    }
}

// QuickSortBy on the records by key. With a host, it yields after every
// kComparisonsPerYield comparisons, so that a window stays responsive while
// a million records are sorted; the order is the same either way.
constexpr std::uint32_t kComparisonsPerYield = 1U << 14;
void QuickSort(FileTable &table, std::int32_t lower, std::int32_t upper, int key,
               SearchHost *host = nullptr);

// The one run-detection loop over lo..hi: equal(i, i - 1) tells whether
// record i shares the key of the record before it. Every maximal run of two
// or more equal records is handed to visit(first, last, end) in order, end
// being the index the loop stands at when the run is known to end.
template <typename Equal, typename Visit>
void ForEachRun(std::int32_t lo, std::int32_t hi, Equal equal, Visit visit)
{
    std::int32_t first = -1;
    for (std::int32_t i = lo + 1; i <= hi; ++i) {
        const bool same = equal(i, i - 1);
        if (same && first == -1)
            first = i - 1;
        if (i == hi || !same) {
            if (first != -1)
                visit(first, (i == hi && same) ? i : i - 1, i);
            first = -1;
        }
    }
}

// The run scan over lo..hi: every run of ForEachRun is handed to
// handle(first, last) unless cancel is requested; after each run the
// position becomes the current index and the host may yield.
template <typename Equal, typename Handle>
void ScanRuns(std::int32_t lo, std::int32_t hi, Equal equal, Handle handle, SearchHost &host)
{
    ForEachRun(lo, hi, equal, [&](std::int32_t first, std::int32_t last, std::int32_t end) {
        if (!host.cancelRequested())
            handle(first, last);
        host.progress().position = end;
        host.yieldToUi();
    });
}

// A run: the first and last index of records that share the key of a pass.
struct Run
{
    std::int32_t first = 0;
    std::int32_t last = 0;
};

// The runs of lo..hi that the run scan would hand on, found without yielding
// (the parallel passes hand them to workers together).
template <typename Equal>
std::vector<Run> CollectRuns(std::int32_t lo, std::int32_t hi, Equal equal)
{
    std::vector<Run> runs;
    ForEachRun(lo, hi, equal, [&](std::int32_t first, std::int32_t last, std::int32_t) {
        runs.push_back({first, last});
    });
    return runs;
}

// Is the run worth examining: every entry is a target, or a record of the
// run is one.
bool RunHoldsSearchTarget(const FileTable &table, std::int32_t first, std::int32_t last,
                          bool allAreTargets);

// After a comparison: dissolves the groups of the run that hold no search
// target. Clears the read-error mark only of records that are not targets.
void DissolveGroupsWithoutTarget(FileTable &table, std::int32_t first, std::int32_t last);

} // namespace tessary::engine
