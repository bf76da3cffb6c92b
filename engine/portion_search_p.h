// SPDX-License-Identifier: MIT
#pragma once

#include "engine/content_compare_p.h"
#include "engine/file_table.h"
#include "engine/search_host.h"
#include "engine/table_sort.h"

#include <cstdint>
#include <vector>

namespace tessary::engine {

struct SearchWorkers;

// SearchPortions with the comparisons' shared limits. With workers, the heads
// are read and the runs of equal heads compared on the pool (the outcome is
// the same); without, everything runs on the calling thread. For exact
// duplicates the read of a head is that of the first chunk, whose hash the
// comparison of its run then uses.
void SearchPortionsWith(FileTable &table, std::int32_t rangeStart, std::int32_t rangeEnd,
                        std::int64_t n, bool allAreTargets, bool sameSizeOnly, bool fuzzy,
                        SearchHost &host, const CompareLimits &limits,
                        const SearchWorkers *workers);

// Compares every run and, unless every entry is a target, applies the
// search-target rule to it, on the pool (known: the first chunks' hashes, if
// read). The position tells how far the runs are done. False when cancelled.
bool CompareRunsInParallel(FileTable &table, const std::vector<Run> &runs, bool fuzzy,
                           bool sameSizeOnly, bool allAreTargets, SearchHost &host,
                           const SearchWorkers &workers, const FirstChunkHashes *known = nullptr);

} // namespace tessary::engine
