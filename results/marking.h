// SPDX-License-Identifier: MIT
#pragma once

#include "engine/task_host.h"
#include "results/result_lists.h"

#include <cstddef>
#include <vector>

namespace tessary::results {

// The marking commands of a result list, and the group-wise marking that
// keeps one file of every group and marks the others. Group-wise marking is
// all or nothing: the new marks are computed beside the list and applied in
// one step at the end, so a cancel leaves every mark as it was.

// The cells group-wise marking compares, numbered as ResultRow::cell.
enum class MarkCell : int { Size = 3, Date = 4, Version = 5 };

// One mark per row, in list order (1 marked, 0 not).
using Marks = std::vector<char>;

[[nodiscard]] Marks CurrentMarks(const ResultList &list);
// Gives every row its mark from `marks`; returns how many rows changed.
std::size_t ApplyMarks(ResultList &list, const Marks &marks);

// The rows a command acts on: every row of the list, or the rows its filter
// matches (ResultRow::matchesFilter), which leaves out the rows it hides and
// those it shows only for their group. Without a filter both are every row.
enum class RowScope { EveryRow, MatchingRows };

// Sets the mark of every row in scope; returns how many rows changed.
std::size_t SetAllMarks(ResultList &list, bool value, RowScope scope = RowScope::EveryRow);
// Marks every selected row that the filter shows (a row shown for its group
// included); no mark is cleared.
// Returns how many rows changed.
std::size_t MarkSelected(ResultList &list);
// Flips the mark of every row that the filter matches; the other rows keep
// theirs. Returns how many rows changed.
std::size_t InvertMarks(ResultList &list);

struct GroupCriterion
{
    bool keepSmallest = true; // keep the row with the smallest key, else the largest
    MarkCell cell = MarkCell::Date;
    bool atLeastOne = false;
};

// The column whose key makes the groups: "Name" in Same Name, else
// "Duplicate #" (in Zero Size every row carries the same number, so all rows
// form one group).
[[nodiscard]] int GroupKeyColumn(ResultListId id);
// Sorts the list ascending by its group key; the order marker moves there.
void SortByGroupKey(ResultList &list);

// Rows first..last (0-based, inclusive) of one group.
struct RowRange
{
    std::size_t first = 0;
    std::size_t last = 0;
};

// The groups of a list sorted by its group key, in one pass: runs of
// consecutive rows with equal keys ("Duplicate #" exactly, names with letter
// case ignored). A row whose key equals neither neighbour's is a group of one
// (the other files of its group were deleted or moved), and in the read
// errors every row is a group of its own: the marking rules treat such a row
// as the only copy of its content.
[[nodiscard]] std::vector<RowRange> FindGroups(const ResultList &list);

// The row of the group that stays unmarked: the first, in list order, of the
// rows with the smallest (keepSmallest) or largest key. Sizes compare as
// numbers, dates by time, versions by the key VersionSortKey makes of the version
// text (an empty key is the lowest version).
[[nodiscard]] std::size_t KeptRow(const ResultList &list, RowRange group,
                                  const GroupCriterion &criterion);

// Marks one group in `marks`. Without at-least-one, every row but the kept
// one is marked and the kept one unmarked. With at-least-one, a group whose
// every row is marked gets its kept row unmarked, and any other group stays
// as it is. In Portions the copies of a group's content are its largest files
// (the others are their beginnings): there at-least-one looks at the largest
// files only, and when all of them are marked it unmarks the kept one among
// them, so that the whole content always stays.
void MarkGroup(const ResultList &list, Marks &marks, RowRange group,
               const GroupCriterion &criterion);

// Marks every group of a list sorted by its group key into `marks`, letting
// the host yield after each group. False when a cancel stopped it; `marks`
// is then partly changed and must be dropped.
[[nodiscard]] bool MarkGroups(const ResultList &list, Marks &marks, const GroupCriterion &criterion,
                              engine::TaskHost &host);

struct MarkOutcome
{
    bool cancelled = false;
    std::size_t changed = 0; // rows whose mark changed
};

// Group-wise marking of the list: sorts it by its group key (it stays in that
// order), marks every group and applies the marks at the end; a cancel
// applies none.
MarkOutcome MarkByCriterion(ResultList &list, const GroupCriterion &criterion,
                            engine::TaskHost &host);

} // namespace tessary::results
