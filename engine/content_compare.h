#pragma once

#include "engine/file_table.h"
#include "engine/open_file_limit.h"
#include "engine/search_host.h"

#include <cstdint>
#include <string_view>

namespace tessary::engine {

// Block length: the whole file under 1000000 bytes, else 50000.
std::int64_t GetBufferSz(std::int64_t Sz);

// Score of two blocks of equal length (StrIn1 never empty): the fraction of
// up to 100 equal slices.
float FuzzyMatch(std::string_view StrIn1, std::string_view StrIn2);

// Groups the records dupStart..dupEnd of the table by content and writes
// their DupNo: the lowest table index of the group for its members, -1 for
// the others, -3 for files that could not be opened or read (or that are no
// longer the file the walk saw, or whose size, modification or change time
// moved between their first and last read) while they were still
// candidates. A group keeps only members that were compared alike: in exact
// mode the others of a changed file's group stay grouped, in block mode a
// group whose pivot changed is dissolved.
//  - SameSizeOnly (duplicates): exact mode groups exactly the records of
//    identical content; isTolerant compares blocks with FuzzyMatch.
//  - !SameSizeOnly (portions, run sorted by head then size): a group is a
//    pivot and larger files that begin with every byte of it.
// Any run length is accepted; at most maxOpenFiles files stay open (the
// others are opened per access) and buffers stay bounded. Yields between
// blocks; a cancel resets the run's groups to -1 and returns.
void CompFileCnt(FileTable &table, std::int32_t dupStart, std::int32_t dupEnd, bool isTolerant,
                 bool SameSizeOnly, SearchHost &host,
                 std::size_t maxOpenFiles = ComparisonOpenFileCap());

} // namespace tessary::engine
