// SPDX-License-Identifier: MIT
#include "scan/scan_options.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace tessary::scan {
namespace {

using Args = std::vector<std::string>;

// Checks how ParseScanArgs reads the long options, and the texts of UsageText and VersionText. The
// arguments come without a program name. Refused input has to give BadUsage with an exact message;
// otherwise the action tells help, version, a missing folder and a run apart. For a run, the
// request is compared field by field: sizes, dates and file types stay text in the criteria, while
// flags and counts go into the options. Many rows carry a folder named "a", because without one
// the parse ends in NoFolder.
TEST(ScanOptions, RefusesBadInputWithOneClearLine)
{
    struct Case
    {
        Args args;
        std::string error;
    };
    // Reading stops at the first error, so --bogus before --help gives the refusal and not the
    // help. An option that needs a value takes the next argument even when it starts with a dash,
    // which is how -5 and -4 reach their own checks. The size limits are compared as numbers: as
    // text, "100" would sort before "99" and the pair would pass. Zero threads cannot be asked
    // for, although 0 is what the request holds by default.
    const Case cases[] = {
        {{"--bogus", "a"}, "unknown option '--bogus'"},
        {{"-x", "a"}, "unknown option '-x'"},
        {{"a", "--min-kb"}, "option '--min-kb' requires a value"},
        {{"--hidden=yes", "a"}, "option '--hidden' takes no value"},
        {{"--min-kb", "ten", "a"}, "--min-kb 'ten': Invalid file size."},
        {{"--max-kb=", "a"}, "--max-kb '': Invalid file size."},
        {{"--max-kb", "99999999999", "a"}, "--max-kb '99999999999': Invalid file size."},
        {{"--min-kb", "-5", "a"}, "--min-kb '-5': Invalid file size. A size cannot be negative."},
        {{"--max-kb=-1", "a"}, "--max-kb '-1': Invalid file size. A size cannot be negative."},
        {{"--since", "0000-01-01", "a"},
         "--since '0000-01-01': not a valid date (use yyyy-MM-dd or yyyy-MM-dd hh:mm:ss)"},
        {{"--min-kb", "100", "--max-kb", "99", "a"},
         "Max File Size(99) must be greater than Min File Size(100)."},
        {{"--since", "yesterday", "a"},
         "--since 'yesterday': not a valid date (use yyyy-MM-dd or yyyy-MM-dd hh:mm:ss)"},
        {{"--since", "2023-02-30", "a"},
         "--since '2023-02-30': not a valid date (use yyyy-MM-dd or yyyy-MM-dd hh:mm:ss)"},
        {{"--search", "", "a"}, "--search '': empty search type (use zero, dup, name, portions)"},
        {{"--search", "dup,", "a"},
         "--search 'dup,': empty search type (use zero, dup, name, portions)"},
        {{"--search=dup,size", "a"},
         "--search 'dup,size': unknown search type 'size' (use zero, dup, name, portions)"},
        {{"--type", "", "a"}, "--type '': Please input file type."},
        {{"--type", "sub/*.jpg", "a"}, "--type 'sub/*.jpg': a file type text must not contain '/'"},
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
        {{"--threads", "0", "a"}, "--threads '0': a whole number from 1 to 1024 is expected"},
        {{"--threads=many", "a"}, "--threads 'many': a whole number from 1 to 1024 is expected"},
        {{"--threads", "-4", "a"}, "--threads '-4': a whole number from 1 to 1024 is expected"},
        {{"--threads", "1025", "a"}, "--threads '1025': a whole number from 1 to 1024 is expected"},
        {{"--threads", "99999999999", "a"},
         "--threads '99999999999': a whole number from 1 to 1024 is expected"},
        {{"--rotational-readers=", "a"},
         "--rotational-readers '': a whole number from 1 to 1024 is expected"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseOutcome outcome = ParseScanArgs(c.args);
        EXPECT_EQ(outcome.action, ParseAction::BadUsage);
        // The whole text is compared, so the option name and the rejected value must both be
        // quoted as given.
        EXPECT_EQ(outcome.error, c.error);
    }
}

TEST(ScanOptions, TellsHelpVersionAndMissingFolderApart)
{
    struct Case
    {
        Args args;
        ParseAction action;
    };
    // The first of --help and --version decides, and what follows is not looked at: --bogus after
    // --help is no error. A double dash alone adds no folder, and after it --help is the name of
    // one.
    const Case cases[] = {
        {{}, ParseAction::NoFolder},
        {{"--hidden"}, ParseAction::NoFolder},
        {{"--"}, ParseAction::NoFolder},
        {{"--help"}, ParseAction::ShowHelp},
        {{"a", "--help", "--bogus"}, ParseAction::ShowHelp},
        {{"--version"}, ParseAction::ShowVersion},
        {{"--version", "--help"}, ParseAction::ShowVersion},
        {{"--", "--help"}, ParseAction::Run},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(ParseScanArgs(c.args).action, c.action);
    }
}

TEST(ScanOptions, SaysWhatIsMissingWhenOnlyAreasOrExclusionsAreGiven)
{
    const std::string missing
        = "no FOLDER to search: --area and --exclude need at least one FOLDER";
    // The three rows give an area alone, an exclusion alone and both, since either one is enough
    // for the longer message.
    for (const Args &args :
         {Args{"--area", "a"}, Args{"--exclude=b"}, Args{"--area=a", "--exclude", "b"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ParseOutcome outcome = ParseScanArgs(args);
        EXPECT_EQ(outcome.action, ParseAction::NoFolder);
        EXPECT_EQ(outcome.error, missing);
    }
    // Without an area or an exclusion the action is NoFolder as well, but no error text comes with
    // it. A caller can use this to tell the two cases apart.
    EXPECT_EQ(ParseScanArgs({"--hidden"}).error, "");
}

TEST(ScanOptions, DefaultsAreThoseOfTheWindow)
{
    const ParseOutcome outcome = ParseScanArgs({"photos"});
    ASSERT_EQ(outcome.action, ParseAction::Run);
    // A reference into outcome, which has to live as long as r is used.
    const ScanRequest &r = outcome.request;
    EXPECT_EQ(r.targets, Args{"photos"});
    EXPECT_TRUE(r.areas.empty());
    EXPECT_TRUE(r.exclusions.empty());
    EXPECT_EQ(r.criteria.fileTypeText, "*.*");
    EXPECT_TRUE(r.criteria.subFolders);
    EXPECT_EQ(r.criteria.minSize, "");
    EXPECT_EQ(r.criteria.maxSize, "");
    EXPECT_EQ(r.criteria.date, "");
    EXPECT_TRUE(r.options.zeroSize);
    EXPECT_TRUE(r.options.duplicates);
    EXPECT_TRUE(r.options.sameName);
    // Portions is the one search of the four that has to be asked for.
    EXPECT_FALSE(r.options.portions);
    EXPECT_FALSE(r.options.fuzzy);
    EXPECT_FALSE(r.options.hidden);
    // Protection is on unless --no-protect is given, so the field has the opposite sense of its
    // option.
    EXPECT_TRUE(r.options.protectSystemDirs);
    EXPECT_FALSE(r.showVersions);
    EXPECT_EQ(r.options.threads, 0u); // one per core
    EXPECT_EQ(r.options.rotationalReaders, 1u);
}

TEST(ScanOptions, ReadsTheNumbersOfThreadsAndOfRotationalReaders)
{
    // --threads is given twice, and the later 1 replaces the 8. The folder between the options
    // does not end the reading.
    const ParseOutcome outcome
        = ParseScanArgs({"--threads", "8", "a", "--rotational-readers=3", "--threads=1"});
    ASSERT_EQ(outcome.action, ParseAction::Run) << outcome.error;
    EXPECT_EQ(outcome.request.options.threads, 1u);
    EXPECT_EQ(outcome.request.options.rotationalReaders, 3u);
    // 1024 is the highest number allowed; the table of refusals above has 1025.
    EXPECT_EQ(ParseScanArgs({"--threads=1024", "a"}).request.options.threads, 1024u);
}

TEST(ScanOptions, ReadsEveryOptionInBothSpellingsAndAnyPosition)
{
    // The folders a, b and c stand at the start, in the middle and at the end. Values are given
    // both after an equals sign and as the next argument, and --area and --exclude are used once
    // in each way.
    const ParseOutcome outcome = ParseScanArgs({"a",
                                                "--type",
                                                "*.jpg;*.gif",
                                                "--no-subfolders",
                                                "--min-kb=10",
                                                "b",
                                                "--max-kb",
                                                " 20.5 ",
                                                "--since=2024-03-01T08:30:00",
                                                "--area",
                                                "x",
                                                "--exclude=y",
                                                "--area=z",
                                                "--exclude",
                                                "w",
                                                "--search",
                                                "portions,zero",
                                                "--fuzzy",
                                                "--hidden",
                                                "--no-protect",
                                                "--versions",
                                                "c"});
    ASSERT_EQ(outcome.action, ParseAction::Run) << outcome.error;
    const ScanRequest &r = outcome.request;
    EXPECT_EQ(r.targets, (Args{"a", "b", "c"}));
    // Options that may be repeated collect their values in the order given, unlike --type or
    // --threads, where the last value stays.
    EXPECT_EQ(r.areas, (Args{"x", "z"}));
    EXPECT_EQ(r.exclusions, (Args{"y", "w"}));
    EXPECT_EQ(r.criteria.fileTypeText, "*.jpg;*.gif");
    EXPECT_FALSE(r.criteria.subFolders);
    EXPECT_EQ(r.criteria.minSize, "10");
    // The spaces around the number are accepted and kept; the parser stores the text as typed.
    EXPECT_EQ(r.criteria.maxSize, " 20.5 ");
    // The T between date and time is turned into a space, so later code meets one form.
    EXPECT_EQ(r.criteria.date, "2024-03-01 08:30:00");
    EXPECT_TRUE(r.options.portions);
    EXPECT_TRUE(r.options.zeroSize);
    // --search replaces the default choice instead of adding to it. Duplicates and same names are
    // on by default and go off here because the list does not name them.
    EXPECT_FALSE(r.options.duplicates);
    EXPECT_FALSE(r.options.sameName);
    EXPECT_TRUE(r.options.fuzzy);
    EXPECT_TRUE(r.options.hidden);
    EXPECT_FALSE(r.options.protectSystemDirs);
    EXPECT_TRUE(r.showVersions);
}

TEST(ScanOptions, DoubleDashMakesTheRestFolders)
{
    // A flag before the double dash still works. After it, --versions becomes a folder and leaves
    // showVersions off, and -x is not refused as unknown.
    const ParseOutcome outcome = ParseScanArgs({"--hidden", "--", "--versions", "-", "-x"});
    ASSERT_EQ(outcome.action, ParseAction::Run);
    EXPECT_EQ(outcome.request.targets, (Args{"--versions", "-", "-x"}));
    EXPECT_TRUE(outcome.request.options.hidden);
    EXPECT_FALSE(outcome.request.showVersions);
}

TEST(ScanOptions, ValueMayLookLikeAnOption)
{
    // --odd is the value of --exclude here, so it is not checked as an option. A check of every
    // argument that starts with dashes would refuse it.
    const ParseOutcome outcome = ParseScanArgs({"--exclude", "--odd", "a", "--area", "-"});
    ASSERT_EQ(outcome.action, ParseAction::Run);
    EXPECT_EQ(outcome.request.exclusions, Args{"--odd"});
    EXPECT_EQ(outcome.request.areas, Args{"-"});
    EXPECT_EQ(outcome.request.targets, Args{"a"});
}

TEST(ScanOptions, LaterValueOfASingleOptionWins)
{
    // The second --search starts from an empty choice. If it added to the first one, duplicates
    // would still be on.
    const ParseOutcome outcome
        = ParseScanArgs({"--type=*.a", "--type=*.b", "--search=dup", "--search=name", "a"});
    ASSERT_EQ(outcome.action, ParseAction::Run);
    EXPECT_EQ(outcome.request.criteria.fileTypeText, "*.b");
    EXPECT_FALSE(outcome.request.options.duplicates);
    EXPECT_TRUE(outcome.request.options.sameName);
}

TEST(ScanOptions, SizesAndDatesAcceptWhatThePathListAccepts)
{
    struct Case
    {
        Args args;
        // The texts expected in the request. A row leaves empty what its arguments do not set.
        std::string minSize, maxSize, date;
    };
    // Equal limits are allowed, and 9 with 10 must pass, which a text comparison would refuse. The
    // size -0.4 is accepted and kept as typed, while -1 and -5 are refused above. A time of
    // 00:00:00 is dropped, so the date stands alone, but 23:59:58 stays. "2 Jul 2003" is rewritten
    // as 2003-07-02, and early years keep their four digits, as in 0999-12-31. The year 0001 is
    // accepted, but 0000 is not.
    const Case cases[] = {
        {{"--min-kb", "100", "--max-kb", "100"}, "100", "100", ""},
        {{"--min-kb", "-0.4"}, "-0.4", "", ""},
        {{"--min-kb", "0"}, "0", "", ""},
        {{"--max-kb", "2.5"}, "", "2.5", ""},
        {{"--min-kb", "9", "--max-kb", "10"}, "9", "10", ""},
        {{"--since", "2024-03-01"}, "", "", "2024-03-01"},
        {{"--since", "2024-03-01 00:00:00"}, "", "", "2024-03-01"},
        {{"--since", "2024-03-01 23:59:58"}, "", "", "2024-03-01 23:59:58"},
        {{"--since", "2 Jul 2003"}, "", "", "2003-07-02"},
        {{"--since", "0999-12-31"}, "", "", "0999-12-31"},
        {{"--since", "0001-01-01 08:00:00"}, "", "", "0001-01-01 08:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Args args = c.args;
        // The folder is put at the end of a copy, as the table is const. Without it the parse
        // would end in NoFolder before the values could be compared.
        args.push_back("a");
        const ParseOutcome outcome = ParseScanArgs(args);
        ASSERT_EQ(outcome.action, ParseAction::Run) << outcome.error;
        EXPECT_EQ(outcome.request.criteria.minSize, c.minSize);
        EXPECT_EQ(outcome.request.criteria.maxSize, c.maxSize);
        EXPECT_EQ(outcome.request.criteria.date, c.date);
    }
}

TEST(ScanOptions, UsageAndVersionTexts)
{
    // With a start position of 0, rfind can match at the very beginning and nowhere else. The
    // usage line must therefore open the text.
    EXPECT_EQ(UsageText().rfind("Usage: tessary-scan [OPTIONS] FOLDER...\n", 0), 0u);
    // An option is looked for after two spaces or, when a short form comes first, after a comma
    // and a space. The space behind the name matters: without it --version would also be found
    // inside --versions, and its own entry could be missing unnoticed.
    for (const char *option :
         {"--type", "--no-subfolders", "--min-kb", "--max-kb", "--since", "--area", "--exclude",
          "--search", "--fuzzy", "--hidden", "--no-protect", "--versions", "--help", "--version"})
        EXPECT_TRUE(UsageText().find(std::string("  ") + option + " ") != std::string::npos
                    || UsageText().find(std::string(", ") + option + " ") != std::string::npos)
            << option; // "  --type " or "  -h, --help "
    // regex_match has to cover the whole text, so a line break at the end or a suffix after the
    // third number would fail.
    EXPECT_TRUE(std::regex_match(VersionText(), std::regex(R"(tessary-scan \d+\.\d+\.\d+)")))
        << VersionText();
}

} // namespace
} // namespace tessary::scan
