// SPDX-License-Identifier: MIT
#pragma once

#include "engine/content_compare_p.h"
#include "engine/content_memory.h"
#include "engine/file_table.h"
#include "engine/search_host.h"

#include <cstdint>
#include <functional>

namespace tessary::engine {

// Groups the records first..last of the table, all of one size, by content
// as the exact comparison does, asking memory first. Files it remembers
// unchanged are grouped by their class without a read; the others are read
// and compared with each other and with one file of every remembered class
// whose digest does not already tell them apart. When no file is
// remembered, or a remembered file cannot be read, compareAsToday compares
// the whole run. What the comparison proved is handed back to memory.
// With sortedByHead (the runs that compareAsToday sorts by their first
// bytes), the run is left in the order compareAsToday would leave it.
void CompareRemembered(FileTable &table, std::int32_t first, std::int32_t last, SearchHost &host,
                       const CompareLimits &limits, ContentMemory &memory, MemoryTally &tally,
                       bool sortedByHead, const std::function<void()> &compareAsToday);

} // namespace tessary::engine
