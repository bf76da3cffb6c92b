// SPDX-License-Identifier: MIT
#pragma once

#include "engine/path_entry.h"
#include "engine/search_driver.h"
#include "pictures/picture_groups.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::scan {

// Exit statuses of tessary-scan.
constexpr int kExitOk = 0;
constexpr int kExitIncomplete = 1; // results written, but some files or folders were unreadable
constexpr int kExitUsage = 2;
constexpr int kExitFailure
    = 3; // the output or the session could not be written, or the search failed
constexpr int kExitInterrupted = 130; // SIGINT
constexpr int kExitTerminated = 143;  // SIGTERM

// The form of the results on standard output (--format).
enum class OutputFormat { Csv, Json, Paths };

// What the command line asks for. Folders are kept as typed; they are made
// absolute and checked when the path list is built.
// What --link replaces each extra copy of a Duplicates group by.
enum class LinkMode { None, Hard, Reflink };

// Which file of a Duplicates group --link keeps (--keep): the first in path
// order, or the one modified first or last, equal times to the nanosecond
// falling back to path order.
enum class KeepRule { First, Oldest, Newest };

struct ScanRequest
{
    std::vector<std::string> targets;    // FOLDER operands, in the order given
    std::vector<std::string> areas;      // --area
    std::vector<std::string> exclusions; // --exclude
    // --type, --no-subfolders, --min-kb, --max-kb and --since (in the stored
    // date form); applied to every included entry.
    engine::IncludedEntryCriteria criteria;
    engine::SearchOptions options; // --search, --fuzzy, --hidden, --no-protect, --threads,
                                   // --rotational-readers
    bool showVersions = false;     // --versions
    OutputFormat format = OutputFormat::Csv;
    std::string sessionFile;        // --session: also write the search as a session file
    bool quiet = false;             // --quiet: no progress and no summary; with --session no output
    bool nulSeparated = false;      // -0: NUL-ended paths in and (with --format paths) out
    bool readStdin = false;         // --stdin: more folders from standard input
    LinkMode link = LinkMode::None; // --link: replace the extra copies by links
    KeepRule keep = KeepRule::First; // --keep: the file of each group that --link keeps
    bool dryRun = false;             // --dry-run: with --link, print the plan only
    std::string cacheFile;           // --cache: the store of remembered contents ("" the default)
    bool noCache = false;            // --no-cache: read every candidate, remember nothing
    bool similar = false;            // --search similar: similar pictures instead of the lists
    pictures::SimilarityLevel similarity = pictures::kDefaultLevel; // --similarity
};

enum class ParseAction {
    Run,         // request is complete
    ShowHelp,    // --help
    ShowVersion, // --version
    BadUsage,    // error holds the reason
    NoFolder,    // nothing to search: error says why when areas or exclusions were
                 // given; the usage goes to standard error
};

struct ParseOutcome
{
    ParseAction action = ParseAction::Run;
    ScanRequest request;
    std::string error; // one line, without the program name
};

// Parses the arguments that follow the program name with getopt_long: long
// options as "--opt value" or "--opt=value" or any unambiguous beginning of
// the name, short options -h -V -q -0, anywhere among the folders, and "--"
// ending the options. The first of --help and --version wins over
// everything after it; the first error ends the parse. With --stdin and no
// FOLDER the action is Run: the folders come later.
ParseOutcome ParseScanArgs(const std::vector<std::string> &args);

// The --help text (several lines, each ending in "\n").
std::string UsageText();
// "tessary-scan " + the project version.
std::string VersionText();

// A --min-size or --max-size value: digits with an optional K, M, G or T
// (powers of 1024; none means bytes). Returns the whole number of KB, or
// nothing when the value is not one or exceeds the largest size a search
// stores (2,147,483,647 KB).
std::optional<std::int32_t> SizeInKb(std::string_view text);

} // namespace tessary::scan
