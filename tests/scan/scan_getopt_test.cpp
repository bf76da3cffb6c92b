// SPDX-License-Identifier: MIT
#include "scan/scan_options.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::scan {
namespace {

using Args = std::vector<std::string>;

// Checks how ParseScanArgs turns an argument list into a ParseOutcome: bundled short options,
// abbreviated long names, folders mixed with options, refusal texts, sizes with units and the link
// options. Tables pair arguments with the expected action, error or request field, and
// SCOPED_TRACE names the row that failed. Where a request is compared, the action is first
// asserted to be Run, so a failed parse shows its error instead of a list of wrong fields. The
// parser is called many times in one process, so a result must not depend on an earlier call.
TEST(ScanGetopt, ShortOptionsAndAbbreviationsReadAsTheirLongForms)
{
    struct Case
    {
        Args args;
        ParseAction action;
    };
    // An abbreviation is accepted when a single long name starts with it. --he can only be --help,
    // because --hidden parts from it at the fourth character. --versi fits both --version and
    // --versions and is refused. -q0 is a bundle of two flags, and -V after it still wins over the
    // folder already read.
    const Case cases[] = {
        {{"-h"}, ParseAction::ShowHelp},
        {{"-V"}, ParseAction::ShowVersion},
        {{"--he"}, ParseAction::ShowHelp},
        {{"--version"}, ParseAction::ShowVersion}, // exact beats --versions
        {{"a", "-q0", "-V"}, ParseAction::ShowVersion},
        {{"a", "--versions"}, ParseAction::Run},
        {{"a", "--versi"}, ParseAction::BadUsage},
        {{"-"}, ParseAction::Run}, // a folder named "-"
        {{"--", "-h"}, ParseAction::Run},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(ParseScanArgs(c.args).action, c.action);
    }
    // --no-s is long enough to leave out --no-protect. --versions has to be written in full, since
    // cutting it by one letter gives the exact name --version. --thr takes its value from the next
    // argument, while --form has it after the equals sign.
    const ParseOutcome abbreviated = ParseScanArgs(
        {"--hid", "a", "--no-s", "--form=json", "--thr", "2", "--versions", "--st"});
    ASSERT_EQ(abbreviated.action, ParseAction::Run) << abbreviated.error;
    EXPECT_TRUE(abbreviated.request.options.hidden);
    EXPECT_FALSE(abbreviated.request.criteria.subFolders);
    EXPECT_EQ(abbreviated.request.format, OutputFormat::Json);
    EXPECT_EQ(abbreviated.request.options.threads, 2u);
    EXPECT_TRUE(abbreviated.request.showVersions);
    EXPECT_TRUE(abbreviated.request.readStdin);
    // The 2 after --thr was used up as its value, so it must not turn up as a folder.
    EXPECT_EQ(abbreviated.request.targets, Args{"a"});
}

TEST(ScanGetopt, FoldersKeepTheirOrderAmongOptionsAndAfterTheEnd)
{
    // With POSIXLY_CORRECT set, GNU getopt stops at the first argument that is not an option. The
    // scanner has to read options after a folder either way, so both passes expect the same
    // result.
    for (const char *posixly : {"", "1"}) {
        SCOPED_TRACE(posixly);
        if (*posixly != 0)
            ::setenv("POSIXLY_CORRECT", posixly, 1);
        const ParseOutcome outcome
            = ParseScanArgs({"b", "--hidden", "a", "-q", "", "--", "--fuzzy", "-h", "c"});
        ::unsetenv("POSIXLY_CORRECT");
        // The variable is already removed here, because a failing ASSERT returns at once and would
        // leave it set for later tests.
        ASSERT_EQ(outcome.action, ParseAction::Run) << outcome.error;
        EXPECT_TRUE(outcome.request.options.hidden);
        EXPECT_TRUE(outcome.request.quiet);
        EXPECT_FALSE(outcome.request.options.fuzzy);
        // An empty argument counts as a folder and keeps its place. After the double dash even
        // --fuzzy and -h are folders.
        EXPECT_EQ(outcome.request.targets, (Args{"b", "a", "", "--fuzzy", "-h", "c"}));
    }
}

TEST(ScanGetopt, RefusalsKeepTheirTextsAndNameTheCandidatesOfAnAmbiguousOne)
{
    struct Case
    {
        Args args;
        std::string error;
    };
    // An unknown letter is named alone, without its bundle: -qz gives -z. An abbreviation is named
    // in full, so --qu=1 speaks of --quiet, and an unknown long name loses its value. A clash of
    // two size options names the -kb form first, whichever came first on the command line.
    const Case cases[] = {
        {{"a", "--ver"}, "option '--ver' is ambiguous; possibilities: '--versions' '--version'"},
        {{"a", "--m=1"},
         "option '--m' is ambiguous; possibilities: '--min-kb' '--max-kb' '--min-size' "
         "'--max-size'"},
        {{"a", "--min"}, "option '--min' is ambiguous; possibilities: '--min-kb' '--min-size'"},
        {{"a", "-z"}, "unknown option '-z'"},
        {{"a", "-qz"}, "unknown option '-z'"},
        {{"--hidden", "-zq"}, "unknown option '-z'"},
        {{"--hidden", "-q", "-0x", "a"}, "unknown option '-x'"},
        {{"a", "--quiet=1"}, "option '--quiet' takes no value"},
        {{"a", "--qu=1"}, "option '--quiet' takes no value"},
        {{"a", "--thr"}, "option '--threads' requires a value"},
        {{"a", "--bogus=1"}, "unknown option '--bogus'"},
        {{"a", "--=1"}, "unknown option '--'"},
        {{"a", "--min-kb=1", "--min-size=1K"}, "--min-kb and --min-size cannot be given together"},
        {{"a", "--max-size=1K", "--max-kb=1"}, "--max-kb and --max-size cannot be given together"},
        {{"a", "--format", "tsv"}, "--format 'tsv': unknown format (use csv, json or paths)"},
        {{"a", "--link", "soft"}, "--link 'soft': use hard or reflink"},
        {{"a", "--link=hard", "--fuzzy"},
         "--link cannot be used with --fuzzy: similar files are not copies"},
        {{"a", "--link=hard", "--search=zero,name"}, "--link needs dup in --search"},
        {{"a", "--dry-run"}, "--dry-run goes with --link"},
        {{"a", "--keep=oldest"}, "--keep goes with --link"},
        {{"a", "--link=hard", "--keep", "last"}, "--keep 'last': use first, oldest or newest"},
        {{"a", "--link=hard", "--dry-run", "--format=csv"},
         "--dry-run writes its plan in one form: --format csv and --format json cannot be used "
         "with it"},
        {{"a", "--format", "json", "--dry-run", "--link=reflink"},
         "--dry-run writes its plan in one form: --format csv and --format json cannot be used "
         "with it"},
        // What the command line gave is shown escaped where it could reach the terminal.
        {{"a", "--type", "x/\x1b[2J"},
         "--type 'x/'$'\\033''[2J': a file type text must not contain '/'"},
        {{"a", "--bo\ngus"}, "unknown option '--bo'$'\\n''gus'"},
    };
    // Twice: every parse starts afresh.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.args));
            // The row with -zq stops at z and leaves q unread. A parser that kept its place inside
            // the bundle would start the next call with that q.
            const ParseOutcome outcome = ParseScanArgs(c.args);
            EXPECT_EQ(outcome.action, ParseAction::BadUsage);
            EXPECT_EQ(outcome.error, c.error);
        }
    }
}

TEST(ScanGetopt, SizesWithUnitsBecomeWholeKilobytes)
{
    struct Case
    {
        std::string text;
        // No value means that the text is refused.
        std::optional<std::int32_t> kb;
    };
    // A bare number is bytes and must divide by 1024. With a unit, 10M is 10 * 1024 = 10240 KB and
    // 2g is 2 * 1048576 = 2097152 KB. The limit is the largest int32: 2T would be 2147483648 KB,
    // one too many.
    const Case cases[] = {
        {"0", 0},
        {"1024", 1},
        {"1000", std::nullopt}, // not a whole KB
        {"1K", 1},
        {"1k", 1},
        {"10M", 10240},
        {"2g", 2097152},
        {"1T", 1073741824},
        {"2147483647K", 2147483647},
        {"2T", std::nullopt}, // 2,147,483,648 KB
        {"2147483648K", std::nullopt},
        {"99999999999999999999T", std::nullopt},
        {"1.5M", std::nullopt},
        {"1KB", std::nullopt},
        {"K", std::nullopt},
        {"-1K", std::nullopt},
        {" 1K", std::nullopt},
        {"1P", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SizeInKb(c.text), c.kb);
    }
    // The result goes into the same text fields that --min-kb and --max-kb fill, counted in KB: 4K
    // becomes 4 and 1M becomes 1024.
    const ParseOutcome outcome = ParseScanArgs({"a", "--min-size", "4K", "--max-s=1M"});
    ASSERT_EQ(outcome.action, ParseAction::Run) << outcome.error;
    EXPECT_EQ(outcome.request.criteria.minSize, "4");
    EXPECT_EQ(outcome.request.criteria.maxSize, "1024");
    EXPECT_EQ(ParseScanArgs({"a", "--min-size=1000"}).error,
              "--min-size '1000': Invalid file size. Use a whole number of KB, at most 2147483647 "
              "KB: bytes in multiples of 1024, or a number with K, M, G or T.");
    // The two limits are compared after conversion, so the message shows 1024 and 2048 and not the
    // 1M and 2M that were typed.
    EXPECT_EQ(ParseScanArgs({"a", "--min-size=2M", "--max-size=1M"}).error,
              "Max File Size(1024) must be greater than Min File Size(2048).");
}

TEST(ScanGetopt, QuietNulStdinAndPathsAreRead)
{
    const ParseOutcome outcome = ParseScanArgs({"-0q", "--format", "paths", "--stdin"});
    ASSERT_EQ(outcome.action, ParseAction::Run) << outcome.error;
    EXPECT_TRUE(outcome.request.quiet);
    EXPECT_TRUE(outcome.request.nulSeparated);
    EXPECT_TRUE(outcome.request.readStdin);
    EXPECT_EQ(outcome.request.format, OutputFormat::Paths);
    EXPECT_TRUE(outcome.request.targets.empty()); // the folders come from standard input
    // Without --stdin there is no source of folders, so valid flags alone end in NoFolder.
    EXPECT_EQ(ParseScanArgs({"--null", "--quiet"}).action, ParseAction::NoFolder);
}

TEST(ScanGetopt, KeepAndThePathsFormatGoWithTheLinkPlan)
{
    struct Case
    {
        Args args;
        KeepRule keep;
    };
    // Without --keep the first file is kept. The paths format is accepted together with --dry-run,
    // unlike csv and json, which are refused above.
    const Case cases[] = {
        {{"a", "--link=hard"}, KeepRule::First},
        {{"a", "--link=hard", "--keep=first"}, KeepRule::First},
        {{"a", "--link=hard", "--keep", "oldest", "--dry-run", "--format=paths"}, KeepRule::Oldest},
        {{"a", "--link=reflink", "--kee=newest"}, KeepRule::Newest},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseOutcome outcome = ParseScanArgs(c.args);
        ASSERT_EQ(outcome.action, ParseAction::Run) << outcome.error;
        EXPECT_EQ(outcome.request.keep, c.keep);
    }
}

TEST(ScanGetopt, HelpNamesEveryNewOption)
{
    for (const char *option :
         {"-h, --help", "-V, --version", "-q, --quiet", "-0, --null", "--stdin", "--min-size SIZE",
          "--max-size SIZE", "paths", "--keep first|oldest|newest"}) {
        SCOPED_TRACE(option);
        // The text is looked for as it stands, so the short form, the long form and the value name
        // must appear together.
        EXPECT_NE(UsageText().find(option), std::string::npos);
    }
}

} // namespace
} // namespace tessary::scan
