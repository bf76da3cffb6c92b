// SPDX-License-Identifier: MIT
#include "scan/scan_options.h"

#include "scan/quoted_name.h"

#include <array>
#include <cstdint>
#include <getopt.h>
#include <limits>
#include <optional>
#include <string_view>

#ifndef TESSARY_VERSION
// Turns the words after the program name into a ScanRequest, or into the reason they are refused.
// The table kOptions drives this: the option lists for getopt_long are built from it, and what
// getopt_long returns is mapped back to a row whose apply function checks the value and stores it.
// Rules that span several options wait until the whole line is read, so option order does not
// affect them. A refusal ends the parse and discards the request. getopt keeps its state in
// globals, so two parses must not overlap.
#define TESSARY_VERSION "0.0.0"
#endif

namespace tessary::scan {

namespace {

using Apply = bool (*)(ScanRequest &request, const std::string &value, std::string &error);

// An apply function that refuses a value fills error and returns false. It may leave the request
// half changed, because the parse then drops that request.
struct OptionSpec
{
    const char *name; // without the leading "--"
    // Selects required_argument or no_argument in the long table. Without a value, apply receives
    // an empty string.
    bool takesValue;
    Apply apply;        // nullptr for --help and --version
    char shortName = 0; // 0: long form only
};

bool applyType(ScanRequest &request, const std::string &value, std::string &error)
{
    // Emptiness is tested first to give it a message of its own; the '/' message below would not
    // fit.
    if (value.empty()) {
        error = "--type '': Please input file type.";
        return false;
    }
    if (!engine::IsValidFileTypeText(value)) {
        error = "--type " + QuotedName(value) + ": a file type text must not contain '/'";
        return false;
    }
    request.criteria.fileTypeText = value;
    return true;
}

// A size limit is a whole number of KB, 0 or more; a negative one would
// silently mean "no limit" (-1) or "nothing" (below -1).
bool checkSize(const std::string &option, const std::string &value, std::string &error)
{
    // The converted number serves the check alone. Callers store the text as typed, and
    // checkSizeRange converts it again.
    std::int32_t converted = 0;
    if (!engine::ConvertSizeText(value, converted)) {
        error = option + " " + QuotedName(value) + ": Invalid file size.";
        return false;
    }
    if (converted < 0) {
        error
            = option + " " + QuotedName(value) + ": Invalid file size. A size cannot be negative.";
        return false;
    }
    return true;
}

// Shares criteria.minSize with --min-size, which is why ParseScanArgs refuses the two together.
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

// Brings a size with a unit to the form that --min-kb and --max-kb store, a decimal count of KB,
// so later code need not know which option was used. For example, "2M" becomes "2048". On failure
// target keeps its former text.
bool applySizeWithUnit(const std::string &option, const std::string &value, std::string &target,
                       std::string &error)
{
    const std::optional<std::int32_t> kb = SizeInKb(value);
    if (!kb) {
        error = option + " " + QuotedName(value)
                + ": Invalid file size. Use a whole number of KB, at most 2147483647 KB: bytes "
                  "in multiples of 1024, or a number with K, M, G or T.";
        return false;
    }
    target = std::to_string(*kb);
    return true;
}

bool applyMinSizeWithUnit(ScanRequest &request, const std::string &value, std::string &error)
{
    return applySizeWithUnit("--min-size", value, request.criteria.minSize, error);
}

bool applyMaxSizeWithUnit(ScanRequest &request, const std::string &value, std::string &error)
{
    return applySizeWithUnit("--max-size", value, request.criteria.maxSize, error);
}

bool applySince(ScanRequest &request, const std::string &value, std::string &error)
{
    const std::optional<std::time_t> moment = engine::ParseDateText(value);
    if (!moment) {
        error = "--since " + QuotedName(value)
                + ": not a valid date (use yyyy-MM-dd or yyyy-MM-dd hh:mm:ss)";
        return false;
    }
    // Stored in the engine's own date form rather than as typed, so both accepted spellings end up
    // alike.
    request.criteria.date = engine::FormatStoredDate(*moment);
    return true;
}

// Sets one flag and leaves the others, so the names of a list add up and a repeated name changes
// nothing. Returns false for an unknown name.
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
    // Clears all four flags first, so the value replaces the defaults and any earlier --search
    // instead of adding to them. With "similar" they stay off.
    options.zeroSize = options.duplicates = options.sameName = options.portions = false;
    // Assigned for every value, not just set: "--search similar --search dup" ends with similar
    // false and duplicates true.
    request.similar = value == "similar";
    if (request.similar)
        return true;
    std::string_view rest = value;
    while (true) {
        // Without a comma this is npos, and substr then takes the whole rest as the last name.
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        // Catches an empty value, a doubled comma and a trailing one: "zero," leaves an empty rest
        // after the first round, which is refused here.
        if (name.empty()) {
            error = "--search " + QuotedName(value) + ": empty search type" + hint;
            return false;
        }
        // "similar" alone has returned above, so here it is part of a list such as "dup,similar".
        if (name == "similar") {
            error = "--search " + QuotedName(value)
                    + ": similar cannot be combined with other search types";
            return false;
        }
        if (!applySearchType(options, name)) {
            error = "--search " + QuotedName(value) + ": unknown search type " + QuotedName(name)
                    + hint;
            return false;
        }
        if (comma == std::string_view::npos)
            return true;
        rest.remove_prefix(comma + 1);
    }
}

bool applySimilarity(ScanRequest &request, const std::string &value, std::string &error)
{
    const std::optional<pictures::SimilarityLevel> level = pictures::LevelOfWord(value);
    if (!level) {
        error = "--similarity " + QuotedName(value) + ": use very-high, high, medium or low";
        return false;
    }
    request.similarity = *level;
    return true;
}

bool applyFormat(ScanRequest &request, const std::string &value, std::string &error)
{
    if (value == "csv")
        request.format = OutputFormat::Csv;
    else if (value == "json")
        request.format = OutputFormat::Json;
    else if (value == "paths")
        request.format = OutputFormat::Paths;
    else {
        error = "--format " + QuotedName(value) + ": unknown format (use csv, json or paths)";
        return false;
    }
    return true;
}

// A count of 1 or more, at most kMaxThreads.
constexpr unsigned kMaxThreads = 1024;

// Parses by hand, so signs, blanks and trailing letters are refused. count is written only on
// success.
bool readCount(const std::string &option, const std::string &value, unsigned &count,
               std::string &error)
{
    unsigned parsed = 0;
    // At most four characters keeps parsed at 9999 or below, so it cannot overflow. "0008" passes
    // as 8, while "00008" is refused for its length.
    bool digits = !value.empty() && value.size() <= 4;
    for (const char c : value) {
        // Once false, digits stays false: "12a" stops adding at 12 and is refused after the loop.
        digits = digits && c >= '0' && c <= '9';
        if (digits)
            parsed = parsed * 10 + static_cast<unsigned>(c - '0');
    }
    if (!digits || parsed < 1 || parsed > kMaxThreads) {
        error = option + " " + QuotedName(value) + ": a whole number from 1 to "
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
    // Appends, which makes the option repeatable; options that assign a field keep the last value
    // given.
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
    // An empty sessionFile means that no session was asked for, so an empty value would otherwise
    // be silently ignored.
    if (value.empty()) {
        error = "--session '': a file name is needed";
        return false;
    }
    request.sessionFile = value;
    return true;
}

bool applyLink(ScanRequest &request, const std::string &value, std::string &error)
{
    if (value == "hard")
        request.link = LinkMode::Hard;
    else if (value == "reflink")
        request.link = LinkMode::Reflink;
    else {
        error = "--link " + QuotedName(value) + ": use hard or reflink";
        return false;
    }
    return true;
}

bool applyKeep(ScanRequest &request, const std::string &value, std::string &error)
{
    if (value == "first")
        request.keep = KeepRule::First;
    else if (value == "oldest")
        request.keep = KeepRule::Oldest;
    else if (value == "newest")
        request.keep = KeepRule::Newest;
    else {
        error = "--keep " + QuotedName(value) + ": use first, oldest or newest";
        return false;
    }
    return true;
}

// --link needs identical files, found by the duplicate search. The plan of
// --dry-run has one form, which --format cannot change.
bool checkLink(const ScanRequest &request, bool formatGiven, bool keepGiven, std::string &error)
{
    // The first matching rule supplies the message. error must be empty on entry, since the result
    // is read from it. formatGiven is needed because Csv is also the default: without it, a plain
    // --dry-run would be refused as if --format csv had been typed.
    if (request.dryRun && request.link == LinkMode::None)
        error = "--dry-run goes with --link";
    else if (keepGiven && request.link == LinkMode::None)
        error = "--keep goes with --link";
    else if (request.dryRun && formatGiven && request.format != OutputFormat::Paths)
        error = "--dry-run writes its plan in one form: --format csv and --format json cannot be "
                "used with it";
    else if (request.link != LinkMode::None && request.options.fuzzy)
        error = "--link cannot be used with --fuzzy: similar files are not copies";
    else if (request.link != LinkMode::None && !request.options.duplicates)
        error = "--link needs dup in --search";
    return error.empty();
}

// A row's position gives its getopt value and its slot in the given array: "type" is 256,
// "no-subfolders" 257. Rows may be reordered, since both are derived from the table, but a name
// must stay unique because indexOf stops at the first match.
constexpr std::array kOptions = {
    OptionSpec{"type", true, applyType},
    OptionSpec{"no-subfolders", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   r.criteria.subFolders = false;
                   return true;
               }},
    OptionSpec{"min-kb", true, applyMinSize},
    OptionSpec{"max-kb", true, applyMaxSize},
    OptionSpec{"min-size", true, applyMinSizeWithUnit},
    OptionSpec{"max-size", true, applyMaxSizeWithUnit},
    OptionSpec{"since", true, applySince},
    OptionSpec{"area", true, applyArea},
    OptionSpec{"exclude", true, applyExclude},
    OptionSpec{"search", true, applySearch},
    OptionSpec{"similarity", true, applySimilarity},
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
               },
               'q'},
    OptionSpec{"null", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   r.nulSeparated = true;
                   return true;
               },
               '0'},
    OptionSpec{"stdin", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   // Also lets the parse succeed without a FOLDER; see the last check in
                   // ParseScanArgs.
                   r.readStdin = true;
                   return true;
               }},
    OptionSpec{"link", true, applyLink},
    OptionSpec{"keep", true, applyKeep},
    OptionSpec{"dry-run", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   r.dryRun = true;
                   return true;
               }},
    OptionSpec{"cache", true,
               [](ScanRequest &r, const std::string &value, std::string &error) {
                   // An empty cacheFile stands for the default store, so an empty value must not
                   // pass as a chosen file.
                   if (value.empty()) {
                       error = "--cache needs a file";
                       return false;
                   }
                   r.cacheFile = value;
                   return true;
               }},
    OptionSpec{"no-cache", false,
               [](ScanRequest &r, const std::string &, std::string &) {
                   r.noCache = true;
                   return true;
               }},
    OptionSpec{"threads", true, applyThreads},
    OptionSpec{"rotational-readers", true, applyRotationalReaders},
    OptionSpec{"help", false, nullptr, 'h'},
    OptionSpec{"version", false, nullptr, 'V'},
};

// getopt_long returns an option's index plus this, or its short name.
constexpr int kLongValue = 256;

// Builds the short option list from the rows that have a short name; with the present table the
// result is "-:q0hV".
std::string shortOptionString()
{
    // "-": folders are returned in place, in order, whatever POSIXLY_CORRECT
    // says; ":": a missing value returns ':' instead of '?'.
    std::string text = "-:";
    for (const OptionSpec &entry : kOptions)
        if (entry.shortName != 0)
            text += std::string(1, entry.shortName) + (entry.takesValue ? ":" : "");
    return text;
}

// The names point at the string literals in kOptions, so the table can be returned by value. The
// null flag field makes getopt_long return the row's value instead of storing it somewhere.
std::vector<option> longOptionTable()
{
    std::vector<option> table;
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        table.push_back({kOptions[i].name, kOptions[i].takesValue ? required_argument : no_argument,
                         nullptr, kLongValue + static_cast<int>(i)});
    // getopt_long finds the end of the table by this all-zero row.
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

// Reverses the numbering of longOptionTable. Long values start at 256, above the short option
// characters, so the two cannot collide: 'q' is 113. Returns nullptr for a value that belongs to
// no row.
const OptionSpec *optionOf(int value)
{
    if (value >= kLongValue && value < kLongValue + static_cast<int>(kOptions.size()))
        return &kOptions[static_cast<std::size_t>(value - kLongValue)];
    for (const OptionSpec &entry : kOptions)
        if (entry.shortName != 0 && entry.shortName == value)
            return &entry;
    return nullptr;
}

// Returns kOptions.size() for a name not in the table, which is one past the end of the given
// array. The names passed by ParseScanArgs must therefore match the table exactly.
std::size_t indexOf(std::string_view name)
{
    std::size_t i = 0;
    while (i < kOptions.size() && kOptions[i].name != name)
        ++i;
    return i;
}

// The text of getopt_long's refusal. failedOption is optopt: an option's
// value for a long option given with a value it does not take or without
// one it needs, a character for an unknown short option, 0 for an unknown
// or ambiguous long option, which is then the argument it stopped at.
std::string refusalText(int returned, int failedOption, const std::string &typed)
{
    if (failedOption >= kLongValue) {
        // The name comes from the table, so an option typed in shortened form is reported by its
        // full name.
        const std::string name = QuotedName(std::string("--") + optionOf(failedOption)->name);
        return "option " + name + (returned == ':' ? " requires a value" : " takes no value");
    }
    // No short option in the table takes a value, so a character here is an unknown option and not
    // one that lacks its value. Giving a short option a value would need a case of its own.
    if (failedOption != 0)
        return "unknown option " + QuotedName(std::string("-") + static_cast<char>(failedOption));
    // Cuts off the leading "--" and any "=value": in "--se=x" the '=' is at 4, so two characters,
    // "se", remain. Without '=' the huge length is clamped to the end of the text.
    const std::string name = typed.substr(2, typed.find('=') - 2);
    std::string candidates;
    for (const OptionSpec &candidate : kOptions)
        if (std::string_view(candidate.name).rfind(name, 0) == 0)
            candidates += " " + QuotedName(std::string("--") + candidate.name);
    // Each candidate starts with a space, so a space after position 0 means at least two were
    // found. An empty name, as in "--=x", is a prefix of every option and is reported as unknown
    // instead.
    if (!name.empty() && candidates.find(' ', 1) != std::string::npos)
        return "option " + QuotedName("--" + name) + " is ambiguous; possibilities:" + candidates;
    return "unknown option " + QuotedName("--" + name);
}

// The minimum may equal the maximum; only a smaller maximum is refused.
bool checkSizeRange(const engine::IncludedEntryCriteria &criteria, std::string &error)
{
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    // An empty text is a limit that was not set, and a single limit has nothing to conflict with.
    if (criteria.minSize.empty() || criteria.maxSize.empty())
        return true;
    // Both texts are in KB whichever option set them, so --min-kb 10 with --max-size 5K compares
    // 10 with 5 and is refused.
    if (!engine::ConvertSizeText(criteria.minSize, minimum)
        || !engine::ConvertSizeText(criteria.maxSize, maximum) || maximum >= minimum)
        return true;
    error = "Max File Size(" + criteria.maxSize + ") must be greater than Min File Size("
            + criteria.minSize + ").";
    return false;
}

// Starts from a fresh outcome, so a refusal carries a default request and not the half-filled one.
ParseOutcome fail(std::string error)
{
    ParseOutcome outcome;
    outcome.action = ParseAction::BadUsage;
    outcome.error = std::move(error);
    return outcome;
}

} // namespace

std::optional<std::int32_t> SizeInKb(std::string_view text)
{
    static constexpr std::string_view kUnits = "KMGT";
    constexpr std::uint64_t kMaxKb = std::numeric_limits<std::int32_t>::max();
    std::size_t digits = 0;
    std::uint64_t number = 0;
    // A very long run of digits may wrap around, which is well defined for an unsigned type; the
    // digit limit below then rejects the number.
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits)
        number = number * 10 + static_cast<std::uint64_t>(text[digits] - '0');
    const std::string_view unit = text.substr(digits);
    // Nineteen digits still fit in 64 bits, twenty may not. No digits rules out "", "K" and "-5";
    // the unit length rules out "10KB".
    if (digits == 0 || digits > 19 || unit.size() > 1)
        return std::nullopt;
    if (unit.empty()) { // bytes
        // Bytes must make whole KB: "2048" gives 2, while "1536" is refused rather than rounded.
        if (number % 1024 != 0)
            return std::nullopt;
        number /= 1024;
    } else {
        // Clearing bit 0x20 turns a lower-case letter into its capital, so "k" works like "K". The
        // position in kUnits is the number of further factors of 1024: K 0, M 1, G 2, T 3.
        const std::size_t power = kUnits.find(static_cast<char>(unit[0] & ~0x20));
        if (power == std::string_view::npos)
            return std::nullopt;
        // Stops multiplying once the limit is passed, so the product cannot overflow. "1T" reaches
        // 1073741824 and fits; "2T" reaches 2147483648, one above the limit, and is refused below.
        for (std::size_t p = 0; p < power && number <= kMaxKb; ++p)
            number *= 1024;
    }
    if (number > kMaxKb)
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

ParseOutcome ParseScanArgs(const std::vector<std::string> &args)
{
    ParseOutcome outcome;
    ScanRequest &request = outcome.request;
    // getopt skips the first element as the program name, so one is put in front. words also owns
    // the characters that argv and optarg point to, and must not change once argv is filled.
    std::vector<std::string> words{"tessary-scan"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string shortOptions = shortOptionString();
    const std::vector<option> longOptions = longOptionTable();
    const int argc = static_cast<int>(words.size());
    // Keeps getopt from printing its own messages; the text from refusalText goes to the caller
    // instead.
    opterr = 0;
    optind = 0; // 0 starts getopt afresh, for each parse
    // Records which options were typed, since the request alone cannot tell a default from the
    // same value given explicitly.
    std::array<bool, kOptions.size()> given{};
    while (true) {
        const int returned
            = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (returned == -1)
            break;
        // The leading "-" of the short option string makes getopt_long return 1 for a word that is
        // not an option, with the word in optarg.
        if (returned == 1) {
            request.targets.emplace_back(optarg);
            continue;
        }
        // After an unknown or ambiguous long option, optind is already past it, so optind - 1 is
        // the word to quote.
        if (returned == '?' || returned == ':')
            return fail(refusalText(returned, optopt, argv[static_cast<std::size_t>(optind - 1)]));
        // The special results are handled above, so what remains came from the table and optionOf
        // finds its row.
        const OptionSpec &entry = *optionOf(returned);
        given[static_cast<std::size_t>(&entry - kOptions.data())] = true;
        // Returns before the checks across options, so "--keep first --help" still shows the help.
        if (entry.apply == nullptr) {
            outcome.action = std::string_view(entry.name) == "help" ? ParseAction::ShowHelp
                                                                    : ParseAction::ShowVersion;
            return outcome;
        }
        // optarg is null for an option without a value, and a std::string must not be built from a
        // null pointer.
        if (!entry.apply(request, optarg != nullptr ? optarg : "", outcome.error))
            return fail(outcome.error);
    }
    // After "--", optind is at the first word behind it, so "-- -x" adds a folder named "-x".
    // Without "--" it equals argc and nothing is added. The last element of argv is the null
    // terminator and is left out.
    request.targets.insert(request.targets.end(), argv.begin() + optind,
                           argv.end() - 1); // after --
    // Both options of a pair write the same field, so the later one would silently replace the
    // earlier. Mixing pairs, such as --min-kb with --max-size, is allowed.
    for (const auto &[kb, withUnit] : {std::pair{"min-kb", "min-size"}, {"max-kb", "max-size"}})
        if (given[indexOf(kb)] && given[indexOf(withUnit)])
            return fail(std::string("--") + kb + " and --" + withUnit
                        + " cannot be given together");
    // Tested after the loop because --similarity may come before --search, and a later --search
    // may switch similar off again.
    if (given[indexOf("similarity")] && !request.similar)
        return fail("--similarity goes with --search similar");
    if (request.similar && !request.sessionFile.empty())
        return fail("--session cannot be used with --search similar: a session holds the "
                    "lists of the other searches");
    // checkLink runs only after checkSizeRange has passed and left error empty, as checkLink
    // requires.
    if (!checkSizeRange(request.criteria, outcome.error)
        || !checkLink(request, given[indexOf("format")], given[indexOf("keep")], outcome.error))
        return fail(outcome.error);
    if (request.targets.empty() && !request.readStdin) {
        outcome.action = ParseAction::NoFolder;
        // With no arguments at all, error stays empty and NoFolder alone tells the caller what
        // happened.
        if (!request.areas.empty() || !request.exclusions.empty())
            outcome.error = "no FOLDER to search: --area and --exclude need at least one FOLDER";
    }
    return outcome;
}

// Plain text that is not built from kOptions: an option added, renamed or given another default
// must be changed here by hand, as must the exit statuses, which repeat the constants of the
// header.
std::string UsageText()
{
    return "Usage: tessary-scan [OPTIONS] FOLDER...\n"
           "Searches the folders for zero-size files, duplicate files (same size and\n"
           "content), files with the same name and file portions, and writes each result\n"
           "list as CSV (or JSON Lines, or plain paths) to standard output, or as a\n"
           "session file for the window.\n"
           "Long options may be shortened to any unambiguous beginning.\n"
           "\n"
           "Criteria of every folder:\n"
           "  --type PATTERNS    file types, e.g. \"*.jpg;*.gif\" (default \"*.*\")\n"
           "  --no-subfolders    do not search sub-folders\n"
           "  --min-kb N         files larger than N KB only\n"
           "  --max-kb N         files smaller than N KB only\n"
           "  --min-size SIZE    files larger than SIZE only; SIZE is bytes (a multiple\n"
           "                     of 1024) or a number with K, M, G or T (K = 1024)\n"
           "  --max-size SIZE    files smaller than SIZE only\n"
           "  --since DATE       files modified since DATE: yyyy-MM-dd or\n"
           "                     yyyy-MM-dd hh:mm:ss (local time)\n"
           "Scope:\n"
           "  --area FOLDER      search FOLDER only as a search area: its files are\n"
           "                     reported only in groups with a FOLDER file (repeatable)\n"
           "  --exclude FOLDER   skip FOLDER (repeatable)\n"
           "  --stdin            also read the folders to search from standard input,\n"
           "                     one a line (NUL-separated with -0)\n"
           "Search:\n"
           "  --search TYPES     comma-separated: zero, dup, name, portions\n"
           "                     (default zero,dup,name); or similar alone: pictures\n"
           "                     that look alike (JPEG, PNG, WebP, GIF, BMP, TIFF;\n"
           "                     HEIF and camera raw with libheif and libraw), the\n"
           "                     largest of each group first\n"
           "  --similarity LEVEL with --search similar: very-high, high (default),\n"
           "                     medium or low\n"
           "  --fuzzy            simple fuzzy match\n"
           "  --hidden           include hidden folders and files\n"
           "  --no-protect       also search the system folders (/usr/, /etc/, ...)\n"
           "  --versions         add the \"File version\" column\n"
           "Output:\n"
           "  --format FORMAT    csv (default); json: one JSON object a line for each\n"
           "                     result row, then a summary object; paths: the path of\n"
           "                     each duplicate (and portion) file, one a line, with an\n"
           "                     empty line after each group\n"
           "  -0, --null         with --format paths: end each path with NUL and each\n"
           "                     group with one more; with --stdin: read NUL-separated\n"
           "  --session FILE     also write the search (folders, options and results) as\n"
           "                     a session file; 'tessary FILE' opens it in the window;\n"
           "                     with --link it is written before any file is linked\n"
           "  -q, --quiet        no progress and no summary; with --session, write only\n"
           "                     the session file\n"
           "Replacing copies (the Duplicates list of an exact search):\n"
           "  --link hard|reflink\n"
           "                     keep one file of each group and replace the others by\n"
           "                     hard links or reflinks to it, each checked as a delete\n"
           "                     is; each replacement is reported on standard error\n"
           "                     (with -q only the files whose link failed)\n"
           "  --keep first|oldest|newest\n"
           "                     the file kept: the first in path order (default), or\n"
           "                     the one modified first or last (equal times: the first\n"
           "                     in path order)\n"
           "  --dry-run          with --link: print what would be replaced, a line\n"
           "                     \"FILE<TAB>COPY\" each (with -0: FILE NUL COPY NUL),\n"
           "                     and change nothing; not with --format csv or json\n"
           "Speed:\n"
           "  --threads N        threads that read folders and files (default: one\n"
           "                     per core; 1 does everything on one thread); the\n"
           "                     results are the same with any number\n"
           "  --rotational-readers N\n"
           "                     files read at once from a disk the system reports\n"
           "                     as rotational (default 1: a spinning disk seeks)\n"
           "  --cache FILE       remember compared contents in FILE instead of\n"
           "                     $XDG_CACHE_HOME/tessary/contents.sqlite: files\n"
           "                     unchanged since an earlier search are grouped\n"
           "                     without being read again\n"
           "  --no-cache         read every candidate and remember nothing\n"
           "Other:\n"
           "  -h, --help         show this help and exit\n"
           "  -V, --version      show the version and exit\n"
           "\n"
           "Exit status: 0 when the search was complete; 1 when the results were written\n"
           "but some files or folders could not be read, or --link left a file as it\n"
           "was; 2 for bad usage; 3 when the output or the session file could not be\n"
           "written or the search failed; 130 after SIGINT (Ctrl-C), 143 after SIGTERM,\n"
           "141 when the reader of the output went away (SIGPIPE).\n";
}

std::string VersionText()
{
    // The std::string comes first so that + joins text; two string literals cannot be added. A
    // build that does not define TESSARY_VERSION reports 0.0.0.
    return std::string("tessary-scan ") + TESSARY_VERSION;
}

} // namespace tessary::scan
