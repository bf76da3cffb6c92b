// SPDX-License-Identifier: MIT
#pragma once

#include "engine/path_entry.h"
#include "pictures/picture_search.h"
#include "scan/scan_options.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace tessary::scan {

// The caption of the list of similar pictures in every output form.
inline constexpr const char *kSimilarCaption = "Similar Pictures";

// The list as CSV: "[Similar Pictures]", the header "Name", "In Folder",
// "Group", "Similarity", "Dimensions", "Size (Bytes)", "Date Modified", and
// a row for each picture of each group, the reference first; then the
// pictures that could not be read with their reason. Lines end in CR LF.
void WriteSimilarCsv(const pictures::SimilarPictures &found, std::FILE *out);

// One JSON object a line for each row, then a summary object.
void WriteSimilarJson(const pictures::SimilarPictures &found,
                      std::chrono::steady_clock::duration elapsed, bool interrupted,
                      std::FILE *out);

// The path of each picture of each group, the reference first, one a line
// and an empty line after each group (NUL-ended with nulSeparated).
void WriteSimilarPaths(const pictures::SimilarPictures &found, bool nulSeparated, std::FILE *out);

// The lines of the summary on standard error after "Completed in ...".
std::string SimilarSummaryText(const pictures::SimilarPictures &found);

// --search similar: searches, writes the results to out and the summary to
// err; returns the exit status.
int SearchSimilarAndWrite(const ScanRequest &request, const std::vector<engine::PathEntry> &entries,
                          std::FILE *out, std::FILE *err);

} // namespace tessary::scan
