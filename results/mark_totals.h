// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessary::results {

// The totals of one list. Both byte sums are 64-bit, so neither has a limit
// of 2 GiB.
struct MarkStats
{
    std::int64_t selectedCount = 0;
    std::int64_t selectedBytes = 0;
    std::int64_t markedCount = 0;
    std::int64_t markedBytes = 0;
    // Groups whose marks would lose every copy of their content (Duplicates,
    // Portions and read errors; see GroupsWithEveryCopyMarked).
    std::int64_t groupsWithEveryCopyMarked = 0;
};

// Counts the marked (or selected) rows of the list and adds up their sizes.
// A size of -1 (file gone before the search read it) adds nothing. Counting
// the marked rows also counts the groups with every copy marked.
void CountMarkedRows(const ResultList &list, MarkStats &stats);
void CountSelectedRows(const ResultList &list, MarkStats &stats);

// "2 files (1.50 KB) marked, 1 files (512 Bytes) selected, out of 10 files.",
// with " (3 groups with every copy marked)" after "marked" when there are any.
std::string MarkStatusText(const MarkStats &stats, std::size_t rowCount);
// The same as message texts, for the window to translate.
engine::MessageTexts MarkStatusMessage(const MarkStats &stats, std::size_t rowCount);

// A size with its unit: the plain number of "Bytes" up to 1024, else the
// value divided by 1024 while it is greater than 1024, with two decimals and
// "KB", "MB", "GB" or "TB" (the last unit takes every larger value).
std::string SizeText(std::int64_t bytes);

// A group of the Duplicates or Portions list whose marks would lose every
// copy of its content: in Duplicates every row is marked, in Portions its
// largest file is (the smaller ones are its beginnings; of several largest
// files of one size, all). A group left with one row, because its other files
// were deleted or moved since the search, counts when that row is marked.
// A file of the read-error list has no known copy: each marked read-error row
// is a group of its own that loses its only copy. Groups are found by group
// number whatever the list's sort order; rows are indexes into list.rows, in
// list order, and the groups come in the order of their first row. Zero Size
// and Same Name hold no copies to lose and give none.
struct FullyMarkedGroup
{
    std::int32_t groupNumber = -1;
    std::vector<std::size_t> rows;
};
std::vector<FullyMarkedGroup> GroupsWithEveryCopyMarked(const ResultList &list);
// How many groups GroupsWithEveryCopyMarked gives, without listing their rows.
std::size_t CountGroupsWithEveryCopyMarked(const ResultList &list);

} // namespace tessary::results
