// SPDX-License-Identifier: MIT
#pragma once

#include "engine/content_memory.h"
#include "engine/file_table.h"
#include "engine/path_entry.h"
#include "engine/search_host.h"

#include <cstdint>
#include <vector>

namespace tessary::engine {

// What the window's search options say.
struct SearchOptions
{
    bool zeroSize = true;          // searchTypeList item 0 "Zero Size"
    bool duplicates = true;        // item 1 "Duplicates"
    bool sameName = true;          // item 2 "Same File Name"
    bool portions = false;         // item 3 "Portions"
    bool fuzzy = false;            // fuzzyBox "Simple Fuzzy Match"
    bool hidden = false;           // hiddenBox "Hidden Folders and Files"
    bool protectSystemDirs = true; // protectSystemFoldersBox "Protect System Folder"
    // Threads that do the system calls: 0 one per core; 1 runs everything on
    // the calling thread. The outcome is the same with any number.
    unsigned threads = 0;
    // Readers at once on a disk the system reports as rotational: a spinning
    // disk seeks between parallel reads and gets slower.
    unsigned rotationalReaders = 1;
    // What earlier searches proved about files' bytes; nullptr reads every
    // candidate. Neither portions nor "Simple Fuzzy Match" use it.
    ContentMemory *memory = nullptr;
};

struct SearchOutcome
{
    std::int32_t fileCount = 0;      // the result of RunSearch
    std::int64_t filesSkipped = 0;   // files whose length could not be read unexpectedly
    std::int64_t foldersSkipped = 0; // folders that could not be opened or listed
    bool fuzzy = false;              // Simple Fuzzy Match: the Duplicates list holds similar files
    bool memoryUsed = false;         // SearchOptions::memory was given
    std::int64_t filesRead = 0;      // candidates whose bytes were read
    std::int64_t bytesRead = 0;      // their sizes
    std::int64_t filesKnown = 0;     // candidates grouped from the memory without a read
};

// Runs one whole search over pathList: walk, table build, then the same-name,
// zero-size, duplicate and portion passes; every found file goes to sink.
// Returns the number of files in the table, 0 when none was found or the
// search was cancelled before its passes. With more than one thread, the
// walk, the reads and the dates are done by workers; host and sink are still
// called from the calling thread only, and in the same order.
std::int32_t RunSearch(const std::vector<PathEntry> &pathList, const SearchOptions &options,
                       bool allAreTargets, SearchHost &host, ResultSink &sink,
                       SearchOutcome *outcome = nullptr);

// True when every row reads "Yes" in "Search Target" (an exclusion makes it false).
bool AllAreSearchTargets(const std::vector<PathEntry> &pathList);

} // namespace tessary::engine
