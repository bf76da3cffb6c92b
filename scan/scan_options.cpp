#include "scan/scan_options.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#ifndef TESSARY_VERSION
#define TESSARY_VERSION "0.0.0"
#endif

namespace tessary::scan {

namespace {

using Apply = bool (*)(ScanRequest &request, const std::string &value, std::string &error);

struct OptionSpec
{
    std::string_view name; // without the leading "--"
    bool takesValue;
    Apply apply; // nullptr for --help and --version
};

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

bool applyType(ScanRequest &request, const std::string &value, std::string &error)
{
    if (value.empty()) {
        error = "--type '': Please input file type.";
        return false;
    }
    if (!engine::IsValidFileTypeText(value)) {
        error = "--type " + quoted(value) + ": a file type text must not contain '/'";
        return false;
    }
    request.criteria.fileTypeText = value;
    return true;
}

// A size limit is a whole number of KB, 0 or more; a negative one would
// silently mean "no limit" (-1) or "nothing" (below -1).
bool checkSize(const std::string &option, const std::string &value, std::string &error)
{
    std::int32_t converted = 0;
    if (!engine::ConvertSizeText(value, converted)) {
        error = option + " " + quoted(value) + ": Invalid file size.";
        return false;
    }
    if (converted < 0) {
        error = option + " " + quoted(value) + ": Invalid file size. A size cannot be negative.";
        return false;
    }
    return true;
}

bool applyMinSize(ScanRequest &request, const std::string &value, std::string &error)
{
    if (!checkSize("--min-kb", value, error))
        return false;
    request.criteria.minSize = value;
    return true;
}

bool applyMaxSize(ScanRequest &request, const std::string &value, std::string &error)
{
    if (!checkSize("--max-kb", value, error))
        return false;
    request.criteria.maxSize = value;
    return true;
}

bool applySince(ScanRequest &request, const std::string &value, std::string &error)
{
    const std::optional<std::time_t> moment = engine::ParseDateText(value);
    if (!moment) {
        error = "--since " + quoted(value)
                + ": not a valid date (use yyyy-MM-dd or yyyy-MM-dd hh:mm:ss)";
        return false;
    }
    request.criteria.date = engine::FormatStoredDate(*moment);
    return true;
}

bool applySearchType(engine::SearchOptions &options, std::string_view name)
{
    if (name == "zero")
        options.zeroSize = true;
    else if (name == "dup")
        options.duplicates = true;
    else if (name == "name")
        options.sameName = true;
    else if (name == "portions")
        options.portions = true;
    else
        return false;
    return true;
}

bool applySearch(ScanRequest &request, const std::string &value, std::string &error)
{
    const std::string hint = " (use zero, dup, name, portions)";
    engine::SearchOptions &options = request.options;
    options.zeroSize = options.duplicates = options.sameName = options.portions = false;
    std::string_view rest = value;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        if (name.empty()) {
            error = "--search " + quoted(value) + ": empty search type" + hint;
            return false;
        }
        if (!applySearchType(options, name)) {
            error = "--search " + quoted(value) + ": unknown search type " + quoted(name) + hint;
            return false;
        }
        if (comma == std::string_view::npos)
            return true;
        rest.remove_prefix(comma + 1);
    }
}

bool applyFormat(ScanRequest &request, const std::string &value, std::string &error)
{
    if (value == "csv")
        request.format = OutputFormat::Csv;
    else if (value == "json")
        request.format = OutputFormat::Json;
    else {
        error = "--format " + quoted(value) + ": unknown format (use csv or json)";
        return false;
    }
    return true;
}

// A count of 1 or more, at most kMaxThreads.
constexpr unsigned kMaxThreads = 1024;

bool readCount(const std::string &option, const std::string &value, unsigned &count,
               std::string &error)
{
    unsigned parsed = 0;
    bool digits = !value.empty() && value.size() <= 4;
    for (const char c : value) {
        digits = digits && c >= '0' && c <= '9';
        if (digits)
            parsed = parsed * 10 + static_cast<unsigned>(c - '0');
    }
    if (!digits || parsed < 1 || parsed > kMaxThreads) {
        error = option + " " + quoted(value) + ": a whole number from 1 to "
                + std::to_string(kMaxThreads) + " is expected";
        return false;
    }
    count = static_cast<unsigned>(parsed);
    return true;
}

bool applyThreads(ScanRequest &request, const std::string &value, std::string &error)
{
    return readCount("--threads", value, request.options.threads, error);
}

bool applyRotationalReaders(ScanRequest &request, const std::string &value, std::string &error)
{
    return readCount("--rotational-readers", value, request.options.rotationalReaders, error);
}

bool applyArea(ScanRequest &request, const std::string &value, std::string &)
{
    request.areas.push_back(value);
    return true;
}

bool applyExclude(ScanRequest &request, const std::string &value, std::string &)
{
    request.exclusions.push_back(value);
    return true;
}

bool applySession(ScanRequest &request, const std::string &value, std::string &error)
{
    if (value.empty()) {
        error = "--session '': a file name is needed";
        return false;
    }
    request.sessionFile = value;
    return true;
}

constexpr std::array kOptions = {
    OptionSpec{"type", true, applyType},
    OptionSpec{"no-subfolders", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   r.criteria.subFolders = false;
                   return true;
               }},
    OptionSpec{"min-kb", true, applyMinSize},
    OptionSpec{"max-kb", true, applyMaxSize},
    OptionSpec{"since", true, applySince},
    OptionSpec{"area", true, applyArea},
    OptionSpec{"exclude", true, applyExclude},
    OptionSpec{"search", true, applySearch},
    OptionSpec{"fuzzy", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   r.options.fuzzy = true;
                   return true;
               }},
    OptionSpec{"hidden", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   r.options.hidden = true;
                   return true;
               }},
    OptionSpec{"no-protect", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   r.options.protectSystemDirs = false;
                   return true;
               }},
    OptionSpec{"versions", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   r.showVersions = true;
                   return true;
               }},
    OptionSpec{"format", true, applyFormat},
    OptionSpec{"session", true, applySession},
    OptionSpec{"quiet", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   r.quiet = true;
                   return true;
               }},
    OptionSpec{"threads", true, applyThreads},
    OptionSpec{"rotational-readers", true, applyRotationalReaders},
    OptionSpec{"help", false, nullptr},
    OptionSpec{"version", false, nullptr},
};

const OptionSpec *findOption(std::string_view name)
{
    for (const OptionSpec &spec : kOptions)
        if (spec.name == name)
            return &spec;
    return nullptr;
}

// The minimum may equal the maximum; only a smaller maximum is refused.
bool checkSizeRange(const engine::IncludedEntryCriteria &criteria, std::string &error)
{
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    if (criteria.minSize.empty() || criteria.maxSize.empty())
        return true;
    if (!engine::ConvertSizeText(criteria.minSize, minimum)
        || !engine::ConvertSizeText(criteria.maxSize, maximum) || maximum >= minimum)
        return true;
    error = "Max File Size(" + criteria.maxSize + ") must be greater than Min File Size("
            + criteria.minSize + ").";
    return false;
}

ParseOutcome fail(std::string error)
{
    ParseOutcome outcome;
    outcome.action = ParseAction::BadUsage;
    outcome.error = std::move(error);
    return outcome;
}

} // namespace

ParseOutcome ParseScanArgs(const std::vector<std::string> &args)
{
    ParseOutcome outcome;
    ScanRequest &request = outcome.request;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            request.targets.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0)
            return fail("unknown option " + quoted(arg));
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? arg.npos : equals - 2);
        const OptionSpec *spec = findOption(name);
        if (spec == nullptr)
            return fail("unknown option " + quoted("--" + name));
        std::string value;
        if (equals != std::string::npos) {
            if (!spec->takesValue)
                return fail("option " + quoted("--" + name) + " takes no value");
            value = arg.substr(equals + 1);
        } else if (spec->takesValue) {
            if (i + 1 >= args.size())
                return fail("option " + quoted("--" + name) + " requires a value");
            value = args[++i];
        }
        if (spec->apply == nullptr) {
            outcome.action = name == "help" ? ParseAction::ShowHelp : ParseAction::ShowVersion;
            return outcome;
        }
        if (!spec->apply(request, value, outcome.error))
            return fail(outcome.error);
    }
    if (!checkSizeRange(request.criteria, outcome.error))
        return fail(outcome.error);
    if (request.quiet && request.sessionFile.empty())
        return fail("--quiet writes nothing without --session FILE");
    if (request.targets.empty()) {
        outcome.action = ParseAction::NoFolder;
        if (!request.areas.empty() || !request.exclusions.empty())
            outcome.error = "no FOLDER to search: --area and --exclude need at least one FOLDER";
    }
    return outcome;
}

std::string UsageText()
{
    return "Usage: tessary-scan [OPTIONS] FOLDER...\n"
           "Searches the folders for zero-size files, duplicate files (same size and\n"
           "content), files with the same name and file portions, and writes each result\n"
           "list as CSV (or JSON Lines) to standard output, or as a session file for\n"
           "the window.\n"
           "\n"
           "Criteria of every folder:\n"
           "  --type PATTERNS    file types, e.g. \"*.jpg;*.gif\" (default \"*.*\")\n"
           "  --no-subfolders    do not search sub-folders\n"
           "  --min-kb N         files larger than N KB only\n"
           "  --max-kb N         files smaller than N KB only\n"
           "  --since DATE       files modified since DATE: yyyy-MM-dd or\n"
           "                     yyyy-MM-dd hh:mm:ss (local time)\n"
           "Scope:\n"
           "  --area FOLDER      search FOLDER only as a search area: its files are\n"
           "                     reported only in groups with a FOLDER file (repeatable)\n"
           "  --exclude FOLDER   skip FOLDER (repeatable)\n"
           "Search:\n"
           "  --search TYPES     comma-separated: zero, dup, name, portions\n"
           "                     (default zero,dup,name)\n"
           "  --fuzzy            simple fuzzy match\n"
           "  --hidden           include hidden folders and files\n"
           "  --no-protect       also search the system folders (/usr/, /etc/, ...)\n"
           "  --versions         add the \"File version\" column\n"
           "Output:\n"
           "  --format FORMAT    csv (default) or json: one JSON object a line for each\n"
           "                     result row, then a summary object\n"
           "  --session FILE     also write the search (folders, options and results) as\n"
           "                     a session file; 'tessary FILE' opens it in the window\n"
           "  --quiet            with --session: write only the session file (no CSV,\n"
           "                     no summary)\n"
           "Speed:\n"
           "  --threads N        threads that read folders and files (default: one\n"
           "                     per core; 1 does everything on one thread); the\n"
           "                     results are the same with any number\n"
           "  --rotational-readers N\n"
           "                     files read at once from a disk the system reports\n"
           "                     as rotational (default 1: a spinning disk seeks)\n"
           "Other:\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n"
           "\n"
           "Exit status: 0 when the search ran, 1 when the output could not be written\n"
           "or the search failed, 2 for bad usage, 130 when interrupted (Ctrl-C).\n";
}

std::string VersionText()
{
    return std::string("tessary-scan ") + TESSARY_VERSION;
}

} // namespace tessary::scan
