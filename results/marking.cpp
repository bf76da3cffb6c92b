// SPDX-License-Identifier: MIT
#include "results/marking.h"

#include "engine/case_fold.h"

#include <algorithm>
#include <string>

namespace tessary::results {

namespace {

// Changes the marks of a result list, either row by row or by a criterion that picks a row to keep
// in each group. MarkByCriterion sorts the list by its group key, copies the marks, lets
// MarkGroups work on the copy group by group and writes it back only if no cancel came. The sort
// has to come first, because FindGroups compares neighbouring rows only. Marks and row ranges
// refer to rows by index, so the rows must keep their order until the marks are applied.
bool sameGroupKey(const ResultList &list, const ResultRow &a, const ResultRow &b)
{
    // Files that could not be read are not known to be copies of anything:
    // each is a group of its own.
    if (list.id() == ResultListId::ReadErrors)
        return false;
    if (list.id() == ResultListId::SameName)
        return engine::EqualFolded(a.name, b.name);
    return a.groupNumber == b.groupNumber;
}

// The key of one row as the criterion compares it. A version key is made
// once per row from its version text.
class RowKey
{
public:
    RowKey(const ResultRow &row, MarkCell cell)
        : m_cell(cell)
    {
        switch (cell) {
        case MarkCell::Size:
            m_number = row.size;
            break;
        case MarkCell::Date:
            m_number = row.modified;
            break;
        case MarkCell::Version:
            m_text = VersionSortKey(row.hasVersion ? row.version.str() : std::string());
            break;
        }
    }

    // Both keys must be made for the same cell, since only this key's cell decides what is
    // compared.
    [[nodiscard]] int compare(const RowKey &other) const
    {
        if (m_cell == MarkCell::Version)
            return m_text.compare(other.m_text);
        // Compared instead of subtracted: the difference of two 64-bit values can overflow.
        return m_number < other.m_number ? -1 : (other.m_number < m_number ? 1 : 0);
    }

private:
    MarkCell m_cell;
    std::int64_t m_number = 0;
    std::string m_text;
};

// The kept row among the rows of the group that `candidate` accepts; equal
// keys never replace the kept row.
template <typename Candidate>
std::size_t keptAmong(const ResultList &list, RowRange group, const GroupCriterion &criterion,
                      Candidate candidate)
{
    // At least one row of the group must pass `candidate`. The search stops at group.last without
    // testing it, so if none passed, that row would be kept regardless.
    std::size_t k = group.first;
    while (k < group.last && !candidate(k))
        ++k;
    RowKey kept(list.rows[k], criterion.cell);
    for (std::size_t i = k + 1; i <= group.last; ++i) {
        if (!candidate(i))
            continue;
        RowKey key(list.rows[i], criterion.cell);
        const int c = key.compare(kept);
        // The comparison is strict, so the first of several equal keys wins: with keepSmallest,
        // the keys 5, 3, 3 move the kept row to the second one and leave it there.
        if (criterion.keepSmallest ? c < 0 : c > 0) {
            k = i;
            kept = std::move(key);
        }
    }
    return k;
}

std::int64_t largestSize(const ResultList &list, RowRange group)
{
    std::int64_t largest = list.rows[group.first].size;
    for (std::size_t i = group.first + 1; i <= group.last; ++i)
        largest = std::max(largest, list.rows[i].size);
    return largest;
}

void keepAtLeastOne(const ResultList &list, Marks &marks, RowRange group,
                    const GroupCriterion &criterion)
{
    const bool portions = list.id() == ResultListId::Portions;
    const std::int64_t largest = portions ? largestSize(list, group) : 0;
    // In a Portions group with the sizes 900, 900 and 400 only the two rows of 900 count, so an
    // unmarked 400 does not save the group from losing its content.
    const auto holdsContent
        = [&](std::size_t i) { return !portions || list.rows[i].size == largest; };
    for (std::size_t i = group.first; i <= group.last; ++i) {
        if (holdsContent(i) && marks[i] == 0)
            return;
    }
    // Reached only when every row that holds the content is marked. There is at least one, because
    // `largest` is the size of a row in this group, so keptAmong finds a candidate.
    marks[keptAmong(list, group, criterion, holdsContent)] = 0;
}

} // namespace

Marks CurrentMarks(const ResultList &list)
{
    Marks marks(list.rows.size());
    for (std::size_t i = 0; i < list.rows.size(); ++i)
        marks[i] = list.rows[i].marked ? 1 : 0;
    return marks;
}

std::size_t ApplyMarks(ResultList &list, const Marks &marks)
{
    std::size_t changed = 0;
    // When the lengths differ, the rows beyond the shorter one keep their marks.
    const std::size_t count = std::min(marks.size(), list.rows.size());
    for (std::size_t i = 0; i < count; ++i) {
        const bool marked = marks[i] != 0;
        if (list.rows[i].marked != marked) {
            list.rows[i].marked = marked;
            ++changed;
        }
    }
    return changed;
}

std::size_t SetAllMarks(ResultList &list, bool value, RowScope scope)
{
    std::size_t changed = 0;
    for (ResultRow &row : list.rows) {
        if (row.marked != value && (scope == RowScope::EveryRow || row.matchesFilter())) {
            row.marked = value;
            ++changed;
        }
    }
    return changed;
}

std::size_t MarkSelected(ResultList &list)
{
    std::size_t changed = 0;
    for (ResultRow &row : list.rows) {
        if (row.selected && !row.hidden && !row.marked) {
            row.marked = true;
            ++changed;
        }
    }
    return changed;
}

std::size_t InvertMarks(ResultList &list)
{
    std::size_t changed = 0;
    for (ResultRow &row : list.rows) {
        if (row.matchesFilter()) {
            row.marked = !row.marked;
            ++changed;
        }
    }
    return changed;
}

// This column has to agree with the key sameGroupKey compares, or rows of one group would not end
// up next to each other after the sort.
int GroupKeyColumn(ResultListId id)
{
    return id == ResultListId::SameName ? ColName : ColGroupNumber;
}

void SortByGroupKey(ResultList &list)
{
    list.sortResultList(GroupKeyColumn(list.id()), 0);
}

std::vector<RowRange> FindGroups(const ResultList &list)
{
    std::vector<RowRange> groups;
    const std::size_t n = list.rows.size();
    std::size_t start = 0;
    // Running i up to n closes the last group too. The keys 1, 1, 2 give the ranges 0..1 and 2..2;
    // an empty list gives none.
    for (std::size_t i = 1; i <= n; ++i) {
        if (i < n && sameGroupKey(list, list.rows[i - 1], list.rows[i]))
            continue;
        groups.push_back({start, i - 1});
        start = i;
    }
    return groups;
}

std::size_t KeptRow(const ResultList &list, RowRange group, const GroupCriterion &criterion)
{
    return keptAmong(list, group, criterion, [](std::size_t) { return true; });
}

void MarkGroup(const ResultList &list, Marks &marks, RowRange group,
               const GroupCriterion &criterion)
{
    if (criterion.atLeastOne) {
        keepAtLeastOne(list, marks, group, criterion);
        return;
    }
    const std::size_t k = KeptRow(list, group, criterion);
    // Earlier marks in the group are overwritten, and a group of one row ends up unmarked.
    for (std::size_t i = group.first; i <= group.last; ++i)
        marks[i] = i == k ? 0 : 1;
}

bool MarkGroups(const ResultList &list, Marks &marks, const GroupCriterion &criterion,
                engine::TaskHost &host)
{
    for (const RowRange &group : FindGroups(list)) {
        MarkGroup(list, marks, group, criterion);
        host.yieldToUi();
        // Asked after the last group as well, so a cancel at that point still drops the whole
        // result.
        if (host.cancelRequested())
            return false;
    }
    return true;
}

MarkOutcome MarkByCriterion(ResultList &list, const GroupCriterion &criterion,
                            engine::TaskHost &host)
{
    if (list.rows.empty())
        return {};
    SortByGroupKey(list);
    // Copied after the sort, because marks[i] belongs to whichever row stands at i now.
    Marks marks = CurrentMarks(list);
    if (!MarkGroups(list, marks, criterion, host))
        return {true, 0};
    return {false, ApplyMarks(list, marks)};
}

} // namespace tessary::results
