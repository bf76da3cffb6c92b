// SPDX-License-Identifier: MIT
#pragma once

#include "engine/path_entry.h"
#include "results/result_lists.h"
#include "scan/scan_options.h"
#include "session/session_file.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tessary::scan {

// What --session FILE writes besides the rows: the scan's path entries and
// options, with the results included.
session::SessionContent ScanSessionContent(const ScanRequest &request,
                                           const std::vector<engine::PathEntry> &entries);

// Before the search: "" when every path entry can be stored in a session
// file, else the error line (without the program name) naming the entry.
std::string CheckSessionEntries(const ScanRequest &request,
                                const std::vector<engine::PathEntry> &entries);

// Writes the session file of --session with the lists as they are (no marks).
// Failures and rows left out are told on err. False when the file could not
// be written.
bool WriteScanSession(const ScanRequest &request, const std::vector<engine::PathEntry> &entries,
                      const results::ResultLists &lists, std::FILE *err);

} // namespace tessary::scan
