// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tessary::scan {

// What the final object of the JSON Lines output tells about the search.
struct JsonSummary
{
    std::int32_t filesSearched = 0;
    std::int64_t filesSkipped = 0;
    bool interrupted = false;
    std::chrono::steady_clock::duration elapsed{};
    std::int64_t foldersSkipped = 0;
    bool memoryUsed = false; // files_read and files_known are written only then
    std::int64_t filesRead = 0;
    std::int64_t filesKnown = 0;
};

// The errno of each read-error row, by its path.
using ReadErrorReasons = std::unordered_map<std::string, int>;

// The stable id of a list in the JSON Lines: zero, dup, name, portions, errors.
const char *JsonListId(results::ResultListId id);

// A JSON string (with its quotes) holding bytes that are usually UTF-8. Valid
// UTF-8 is kept as it is; every byte that is not part of a valid sequence is
// written as the lone surrogate \udcXX, XX being the byte (the
// "surrogateescape" form), so that any name reads back to its exact bytes.
std::string JsonString(std::string_view bytes);

// Seconds and nanoseconds of the row's modification time: from the stamp its
// bytes were compared under when it has one, else its whole seconds.
std::pair<std::int64_t, std::int64_t> ModificationTime(const results::ResultRow &row);

// A modification time as ISO 8601 local time with its offset from UTC,
// e.g. "2003-07-02T14:30:00+05:30"; kNoDate gives "null".
std::string JsonDate(std::int64_t modified);

// One object for a result row, without a line end. group is the row's group
// number, or negative for none; reason, when given, is the errno of a read
// error. The modification time comes from the stamp the row was compared
// under when it has one, so that mtime_nsec is exact.
std::string JsonRowObject(results::ResultListId list, std::int32_t group,
                          const results::ResultRow &row, const int *reason = nullptr);

// Writes every row of every list in tab order, one object a line, then one
// summary object: the JSON Lines form of tessary-scan --format json.
void WriteJsonLines(const results::ResultLists &lists, const JsonSummary &summary, std::FILE *out,
                    const ReadErrorReasons &reasons = {});

} // namespace tessary::scan
