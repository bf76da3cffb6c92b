// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <vector>

namespace tessary::results {

// Puts rows in the order of one column, stably: rows with equal keys keep
// their current order in both directions. Names and folders compare
// case-folded; "Duplicate #", size and date by value; the version column by
// version key.
void ReorderRows(std::vector<ResultRow> &rows, Column column, bool descending);

} // namespace tessary::results
