#include "engine/table_sort.h"

#include "engine/case_fold.h"
#include "engine/lib.h"

#include <algorithm>

namespace tessary::engine {

int CompareFileRecords(const FileRecord &a, const FileRecord &b, int key)
{
    switch (key) {
    case kBySize:
        return a.Size < b.Size ? -1 : (a.Size > b.Size ? 1 : 0);
    case ByName:
        return CompareFolded(FileNameOf(a.Path), FileNameOf(b.Path));
    default:
        return 0;
    }
}

void QuickSort(FileTable &table, std::int32_t lower, std::int32_t upper, int key, SearchHost *host)
{
    if (lower >= upper)
        return;
    std::uint32_t comparisons = 0;
    QuickSortBy(table, lower, upper, [&](const FileRecord &a, const FileRecord &b) {
        if (host != nullptr && ++comparisons % kComparisonsPerYield == 0)
            host->yieldToUi();
        return CompareFileRecords(a, b, key);
    });
}

bool ChkSrchTarget(const FileTable &table, std::int32_t dupStart, std::int32_t dupEnd,
                   bool isAllSrchTarget)
{
    if (isAllSrchTarget)
        return true;
    const auto first = table.begin() + dupStart;
    const auto last = table.begin() + dupEnd + 1;
    return std::any_of(first, last, [](const FileRecord &r) { return r.SrchTarget; });
}

void ReChkSrchTarget(FileTable &table, std::int32_t dupStart, std::int32_t dupEnd)
{
    std::vector<std::int32_t> targetGroups;
    for (std::int32_t k = dupStart; k <= dupEnd; ++k) {
        const FileRecord &r = table[static_cast<std::size_t>(k)];
        if (r.DupNo >= 0 && r.SrchTarget)
            targetGroups.push_back(r.DupNo);
    }
    std::sort(targetGroups.begin(), targetGroups.end());
    const auto hasTarget = [&targetGroups](std::int32_t group) {
        return std::binary_search(targetGroups.begin(), targetGroups.end(), group);
    };
    for (std::int32_t k = dupStart; k <= dupEnd; ++k) {
        FileRecord &r = table[static_cast<std::size_t>(k)];
        if (r.DupNo >= 0 && !hasTarget(r.DupNo))
            r.DupNo = kNoGroup;
        // A target that could not be read stays a read error: hiding it would
        // report a failure as success.
        else if (r.DupNo == kReadError && !r.SrchTarget)
            r.DupNo = kNoGroup;
    }
}

} // namespace tessary::engine
