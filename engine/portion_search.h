// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"
#include "engine/open_file_limit.h"
#include "engine/search_host.h"

#include <cstdint>

namespace tessary::engine {

constexpr std::int64_t kHeadLength = 400;
constexpr std::int64_t kMinPortionSize = 20480;

// Reads the first 400 bytes of every record rangeStart..rangeEnd (held only
// for this call), sorts the range by head then size, and hands each run of
// equal heads that holds a target to CompareRun with sameSizeOnly. A file
// whose head cannot be read is marked -3. n is only shown in the progress
// text. maxOpenFiles bounds the files each comparison keeps open.
void SearchPortions(FileTable &table, std::int32_t rangeStart, std::int32_t rangeEnd,
                    std::int64_t n, bool allAreTargets, bool sameSizeOnly, bool fuzzy,
                    SearchHost &host, std::size_t maxOpenFiles = ComparisonOpenFileCap());

} // namespace tessary::engine
