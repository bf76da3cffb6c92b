// SPDX-License-Identifier: MIT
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

// What one group of a Duplicates, Portions or read-error list holds.
struct GroupTally
{
    std::int32_t groupNumber = -1;
    std::size_t rows = 0;
    bool everyRowMarked = true;
    std::int64_t largest = 0;
    bool largestAllMarked = false; // every row of the largest size is marked
};

constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);

// The groups in the order of their first row, whatever the list's sort, and
// when asked, the group of every row (kNoGroup for a row without one).
struct Grouping
{
    std::vector<GroupTally> tallies;
    std::vector<std::size_t> groupOf;
};

void addToTally(GroupTally &tally, const ResultRow &row)
{
    ++tally.rows;
    tally.everyRowMarked = tally.everyRowMarked && row.marked;
    if (row.size > tally.largest) {
        tally.largest = row.size;
        tally.largestAllMarked = row.marked;
    } else if (row.size == tally.largest) {
        tally.largestAllMarked = tally.largestAllMarked && row.marked;
    }
}

// Duplicates and Portions group by number; a file that could not be read has
// no known copy, so each read-error row is a group of its own.
Grouping groupRows(const ResultList &list, bool withRowGroups)
{
    Grouping grouping;
    const ResultListId id = list.id();
    const bool eachRowAlone = id == ResultListId::ReadErrors;
    if (id != ResultListId::Duplicates && id != ResultListId::Portions && !eachRowAlone)
        return grouping;
    if (withRowGroups)
        grouping.groupOf.assign(list.rows.size(), kNoGroup);
    std::unordered_map<std::int32_t, std::size_t> indexOf;
    for (std::size_t r = 0; r < list.rows.size(); ++r) {
        const ResultRow &row = list.rows[r];
        if (!eachRowAlone && row.groupNumber < 0)
            continue;
        std::size_t index = grouping.tallies.size();
        if (!eachRowAlone)
            index = indexOf.try_emplace(row.groupNumber, index).first->second;
        if (index == grouping.tallies.size())
            grouping.tallies.push_back({row.groupNumber, 0, true, row.size, true});
        addToTally(grouping.tallies[index], row);
        if (withRowGroups)
            grouping.groupOf[r] = index;
    }
    return grouping;
}

// In Portions the largest files are the copies of the content, the smaller
// ones its beginnings; elsewhere every row is a copy. A group left with one
// row (its other files deleted or moved away since the search) counts too:
// that row may be the last copy there is.
bool losesEveryCopy(ResultListId id, const GroupTally &tally)
{
    return id == ResultListId::Portions ? tally.largestAllMarked : tally.everyRowMarked;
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
    stats.groupsWithEveryCopyMarked
        = stats.markedCount == 0 ? 0
                                 : static_cast<std::int64_t>(CountGroupsWithEveryCopyMarked(list));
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

engine::MessageTexts MarkStatusMessage(const MarkStats &stats, std::size_t rowCount)
{
    engine::MessageTexts text
        = {engine::Message("ResultList", QT_TRANSLATE_NOOP("ResultList", "%1 files (%2) marked"),
                           {std::to_string(stats.markedCount), SizeText(stats.markedBytes)})};
    if (stats.groupsWithEveryCopyMarked > 0)
        text.push_back(engine::Message(
            "ResultList", QT_TRANSLATE_NOOP("ResultList", " (%1 groups with every copy marked)"),
            {std::to_string(stats.groupsWithEveryCopyMarked)}));
    text.push_back(engine::Message(
        "ResultList", QT_TRANSLATE_NOOP("ResultList", ", %1 files (%2) selected, out of %3 files."),
        {std::to_string(stats.selectedCount), SizeText(stats.selectedBytes),
         std::to_string(rowCount)}));
    return text;
}

std::string MarkStatusText(const MarkStats &stats, std::size_t rowCount)
{
    return English(MarkStatusMessage(stats, rowCount));
}

std::string SizeText(std::int64_t bytes)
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
    const Grouping grouping = groupRows(list, true);
    std::vector<std::size_t> lostIndex(grouping.tallies.size(), kNoGroup);
    std::vector<FullyMarkedGroup> lost;
    for (std::size_t g = 0; g < grouping.tallies.size(); ++g) {
        const GroupTally &tally = grouping.tallies[g];
        if (!losesEveryCopy(list.id(), tally))
            continue;
        lostIndex[g] = lost.size();
        lost.push_back({tally.groupNumber, {}});
        lost.back().rows.reserve(tally.rows);
    }
    for (std::size_t r = 0; r < grouping.groupOf.size(); ++r) {
        const std::size_t g = grouping.groupOf[r];
        if (g != kNoGroup && lostIndex[g] != kNoGroup)
            lost[lostIndex[g]].rows.push_back(r);
    }
    return lost;
}

std::size_t CountGroupsWithEveryCopyMarked(const ResultList &list)
{
    const std::vector<GroupTally> tallies = groupRows(list, false).tallies;
    return static_cast<std::size_t>(
        std::count_if(tallies.begin(), tallies.end(),
                      [&](const GroupTally &tally) { return losesEveryCopy(list.id(), tally); }));
}

} // namespace tessary::results
