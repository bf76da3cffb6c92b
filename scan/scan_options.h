#pragma once

#include "engine/path_entry.h"
#include "engine/search_driver.h"

#include <string>
#include <vector>

namespace tessary::scan {

// Exit statuses of tessary-scan.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // the output could not be written, or the search failed
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

// The form of the results on standard output (--format).
enum class OutputFormat { Csv, Json };

// What the command line asks for. Folders are kept as typed; they are made
// absolute and checked when the path list is built.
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
    std::string sessionFile; // --session: also write the search as a session file
    bool quiet = false;      // --quiet: no CSV and no summary (with --session only)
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

// Parses the arguments that follow the program name, in GNU manner: long
// options as "--opt value" or "--opt=value", anywhere among the folders,
// and "--" ending the options. The first of --help and --version wins over
// everything after it; the first error ends the parse.
ParseOutcome ParseScanArgs(const std::vector<std::string> &args);

// The --help text (several lines, each ending in "\n").
std::string UsageText();
// "tessary-scan " + the project version.
std::string VersionText();

} // namespace tessary::scan
