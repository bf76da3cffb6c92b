#include "results/mark_totals.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

namespace tessary::results {

namespace {

std::int64_t countedBytes(const ResultRow &row)
{
    return row.size > 0 ? row.size : 0;
}

} // namespace

void CountMarkedRows(const ResultList &list, MarkStats &stats)
{
    stats.markedCount = 0;
    stats.markedBytes = 0;
    for (const ResultRow &row : list.rows) {
        if (!row.marked)
            continue;
        ++stats.markedCount;
        stats.markedBytes += countedBytes(row);
    }
}

void CountSelectedRows(const ResultList &list, MarkStats &stats)
{
    stats.selectedCount = 0;
    stats.selectedBytes = 0;
    for (const ResultRow &row : list.rows) {
        if (!row.selected)
            continue;
        ++stats.selectedCount;
        stats.selectedBytes += countedBytes(row);
    }
}

std::string MarkStatusText(const MarkStats &stats, std::size_t rowCount)
{
    return std::to_string(stats.markedCount) + " files (" + GetSizeStr(stats.markedBytes) + ")"
           + " marked, " + std::to_string(stats.selectedCount) + " files ("
           + GetSizeStr(stats.selectedBytes) + ")" + " selected, out of " + std::to_string(rowCount)
           + " files.";
}

std::string GetSizeStr(std::int64_t bytes)
{
    static constexpr std::array<const char *, 5> kUnits = {"Bytes", "KB", "MB", "GB", "TB"};
    auto value = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (value > 1024.0 && unit + 1 < kUnits.size()) {
        value /= 1024.0;
        ++unit;
    }
    if (unit == 0)
        return std::to_string(bytes) + " " + kUnits[0];
    // to_chars ignores the locale: the decimal point is always ".".
    std::array<char, 64> text{};
    const auto result
        = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2);
    return std::string(text.data(), result.ptr) + " " + kUnits[unit];
}

std::vector<FullyMarkedGroup> GroupsWithEveryCopyMarked(const ResultList &list)
{
    const ResultListId id = list.id();
    if (id != ResultListId::Duplicates && id != ResultListId::Portions)
        return {};
    // Keyed by group number, in order of first appearance, whatever the sort.
    struct Tally
    {
        std::size_t index = 0; // into the result
        bool everyRowMarked = true;
        std::int64_t largest = -1;
        bool largestAllMarked = false;
    };
    std::unordered_map<std::int32_t, Tally> tallies;
    std::vector<FullyMarkedGroup> groups;
    for (std::size_t r = 0; r < list.rows.size(); ++r) {
        const ResultRow &row = list.rows[r];
        if (row.dupNo < 0)
            continue;
        auto [it, added] = tallies.try_emplace(row.dupNo);
        Tally &tally = it->second;
        if (added) {
            tally.index = groups.size();
            groups.push_back({row.dupNo, {}});
        }
        groups[tally.index].rows.push_back(r);
        tally.everyRowMarked = tally.everyRowMarked && row.marked;
        if (row.size > tally.largest) {
            tally.largest = row.size;
            tally.largestAllMarked = row.marked;
        } else if (row.size == tally.largest) {
            tally.largestAllMarked = tally.largestAllMarked && row.marked;
        }
    }
    std::vector<FullyMarkedGroup> lost;
    for (const auto &[dupNo, tally] : tallies) {
        const bool losesEveryCopy
            = id == ResultListId::Duplicates ? tally.everyRowMarked : tally.largestAllMarked;
        if (losesEveryCopy && groups[tally.index].rows.size() > 1)
            lost.push_back(std::move(groups[tally.index]));
    }
    std::sort(lost.begin(), lost.end(), [](const FullyMarkedGroup &a, const FullyMarkedGroup &b) {
        return a.rows.front() < b.rows.front();
    });
    return lost;
}

} // namespace tessary::results
