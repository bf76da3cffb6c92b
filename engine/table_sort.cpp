// SPDX-License-Identifier: MIT
#include "engine/table_sort.h"

#include "engine/case_fold.h"
#include "engine/path_text.h"

#include <algorithm>

namespace tessary::engine {

// Orders records by size or folded name and judges runs of them by the search targets they hold.
// QuickSort supplies the header's partition sort with its comparison and its yields. The two run
// methods take an inclusive index range and move no record; the second only rewrites group
// numbers.
int CompareFileRecords(const FileRecord &a, const FileRecord &b, int key)
{
    switch (key) {
    case kBySize:
        return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    case ByName:
        return CompareFolded(FileNameOf(a.path), FileNameOf(b.path));
    default:
        return 0;
    }
}

void QuickSort(FileTable &table, std::int32_t lower, std::int32_t upper, int key, SearchHost *host)
{
    if (lower >= upper)
        return;
    std::uint32_t comparisons = 0;
    // The comparison is copied into each recursive call, but the copies share one counter by
    // reference: the host gets its turn at comparison 16384, 32768 and so on, however the range is
    // split.
    QuickSortBy(table, lower, upper, [&](const FileRecord &a, const FileRecord &b) {
        if (host != nullptr && ++comparisons % kComparisonsPerYield == 0)
            host->yieldToUi();
        return CompareFileRecords(a, b, key);
    });
}

bool RunHoldsSearchTarget(const FileTable &table, std::int32_t first, std::int32_t last,
                          bool allAreTargets)
{
    if (allAreTargets)
        return true;
    const auto begin = table.begin() + first;
    const auto end = table.begin() + last + 1;
    return std::any_of(begin, end, [](const FileRecord &r) { return r.searchTarget; });
}

void DissolveGroupsWithoutTarget(FileTable &table, std::int32_t first, std::int32_t last)
{
    // Collected in a pass of its own, because a target may stand behind other members of its
    // group. With groups 4, 4, 7 and a target only in the second 4, both 4s stay and 7 becomes
    // kNoGroup.
    std::vector<std::int32_t> targetGroups;
    for (std::int32_t k = first; k <= last; ++k) {
        const FileRecord &r = table[static_cast<std::size_t>(k)];
        if (r.groupNumber >= 0 && r.searchTarget)
            targetGroups.push_back(r.groupNumber);
    }
    std::sort(targetGroups.begin(), targetGroups.end());
    const auto hasTarget = [&targetGroups](std::int32_t group) {
        return std::binary_search(targetGroups.begin(), targetGroups.end(), group);
    };
    for (std::int32_t k = first; k <= last; ++k) {
        FileRecord &r = table[static_cast<std::size_t>(k)];
        if (r.groupNumber >= 0 && !hasTarget(r.groupNumber))
            r.groupNumber = kNoGroup;
        // A target that could not be read stays a read error: hiding it would
        // report a failure as success.
        else if (r.groupNumber == kReadError && !r.searchTarget)
            r.groupNumber = kNoGroup;
    }
}

} // namespace tessary::engine
