// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"
#include "engine/open_file_limit.h"
#include "engine/search_host.h"

#include <cstdint>
#include <string_view>

namespace tessary::engine {

// Block length: the whole file under 1000000 bytes, else 50000.
std::int64_t BlockLengthFor(std::int64_t size);

// Score of two blocks of equal length (first never empty): the fraction of
// up to 100 equal slices.
float FuzzyMatch(std::string_view first, std::string_view second);

// Groups the records first..last of the table by content and writes
// their groupNumber: the lowest table index of the group for its members, -1 for
// the others, -3 for files that could not be opened or read (or that are no
// longer the file the walk saw, or whose size, modification or change time
// moved between their first and last read) while they were still
// candidates. A group keeps only members that were compared alike: in exact
// mode the others of a changed file's group stay grouped, in block mode a
// group whose pivot changed is dissolved.
//  - sameSizeOnly (duplicates): exact mode groups exactly the records of
//    identical content; fuzzy compares blocks with FuzzyMatch.
//  - !sameSizeOnly (portions, run sorted by head then size): a group is a
//    pivot and larger files that begin with every byte of it.
// Any run length is accepted; at most maxOpenFiles files stay open (the
// others are opened per access) and buffers stay bounded. Yields between
// blocks; a cancel resets the run's groups to -1 and returns.
void CompareRun(FileTable &table, std::int32_t first, std::int32_t last, bool fuzzy,
                bool sameSizeOnly, SearchHost &host,
                std::size_t maxOpenFiles = ComparisonOpenFileCap());

} // namespace tessary::engine
