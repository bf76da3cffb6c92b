// SPDX-License-Identifier: MIT
#pragma once

#include "engine/message_text.h"
#include "results/result_lists.h"

#include <string>

namespace tessary::session {

// Writes the list as CSV to fileName, created or overwritten: the header line
// of the shown columns, then one line per row that the list's filter shows,
// in the list's order, each
// ending in CR LF (the lines of results::CsvHeaderLine and CsvRowLine), with
// the last column "Marked": True or False, so that the marks can be reviewed
// in a spreadsheet.
// Every write, the flush to the disk and the close are checked, so that a
// full disk is never taken for a written file. Returns 0, or the errno of the
// first failure; the lines written before it stay in the file.
[[nodiscard]] int ExportCsv(const std::string &fileName, const results::ResultList &list,
                            const results::VisibleColumns &visible);

// "Result list export failed. File may already be opened by other programs. If
// so, close it." CR LF "Error : #N description"
std::string ExportFailureText(int error);
// The same as message texts, for the window to translate.
engine::MessageTexts ExportFailureMessage(int error);

} // namespace tessary::session
