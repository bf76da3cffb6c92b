// SPDX-License-Identifier: MIT
#include "scan/quoted_name.h"
#include "tests/engine/child_process.h"
#include "tests/scan/scan_in_process.h"
#include "tests/scan/scan_process.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tessary::testing {
namespace {

using scan::EscapedMessage;
using scan::QuotedName;
using scan::ShellEscaped;

// One row of the table: the raw bytes of a name and the exact text a message must show for it.
// Each name in the table holds a control byte or a byte that is not valid UTF-8, so ShellEscaped
// and QuotedName agree on all of them. Printable names, where the two differ, have a test of their
// own.
struct EscapeCase
{
    // Built from a C string literal, which ends at its first zero byte, so a name holding a NUL
    // cannot be written in the table this way.
    std::string name;
    std::string shown;
};

// The forms `LC_ALL=C.UTF-8 ls --quoting-style=shell-escape` (coreutils 9.1)
// prints for these names.
const EscapeCase kLsForms[] = {
    {"a\nb", R"('a'$'\n''b')"},
    {"caf\xe9", R"('caf'$'\351')"},
    {"\nb", R"(''$'\n''b')"},
    {"a\n", R"('a'$'\n')"},
    {"a\n\tb", R"('a'$'\n\t''b')"},
    {"x\x1b[31m", R"('x'$'\033''[31m')"},
    {"a\x7f", R"('a'$'\177')"},
    {"\xc2\x85z", R"(''$'\302\205''z')"}, // U+0085, a C1 control
    {"a b\x01", R"('a b'$'\001')"},
    {"\a\b\f\v", R"(''$'\a\b\f\v')"},
    {"\xe2(\xa1", R"(''$'\342''('$'\241')"},
    {"\xf0\x9f\x98\x80\n", "'\xf0\x9f\x98\x80'$'\\n'"},
    {"\r\n", R"(''$'\r\n')"},
    {"it's\x01x", R"('it'\''s'$'\001''x')"},
    {"\x01'a", R"(''$'\001'\''a')"},
    {"'\n", R"(''\'''$'\n')"},
    {"a\\b\n", R"('a\b'$'\n')"},
    {"\xed\xa0\x80", R"(''$'\355\240\200')"}, // a surrogate
    {"\xc0\x80", R"(''$'\300\200')"},         // an overlong NUL
    {"/tmp/d\xff/f", R"('/tmp/d'$'\377''/f')"},
    {"\xe2\x82\xac\x1b", "'\xe2\x82\xac'$'\\033'"},
};

// The pieces stand side by side and a shell joins them into one word: "a\nb" becomes 'a', then
// $'\n', then 'b'. A name that starts with an escape gets an empty '' in front. A byte without a
// letter escape is written as three octal digits, so 0xe9 becomes \351.
TEST(ShellEscaped, ShowsControlAndInvalidBytesAsLsDoes)
{
    for (const EscapeCase &c : kLsForms) {
        SCOPED_TRACE(::testing::PrintToString(c.name));
        EXPECT_EQ(ShellEscaped(c.name), c.shown);
        // The escaped form already carries its quotes, so QuotedName must not add a second pair.
        EXPECT_EQ(QuotedName(c.name), c.shown);
    }
}

TEST(ShellEscaped, EndsItsQuotingRightAfterAQuoteAndATrailingEscape)
{
    // ls 9.1 prints '''it'\''s'$'\n' here, and for "\x01'\x01" the wrong
    // '\001'\'''$'\001'; these are the forms a shell reads back exactly.
    EXPECT_EQ(ShellEscaped("it's\n"), R"('it'\''s'$'\n')");
    // The pieces are '' and $'\001', then \' for the quote, then an empty '' and the second
    // $'\001'.
    EXPECT_EQ(ShellEscaped("\x01'\x01"), R"(''$'\001'\'''$'\001')");
}

// Valid UTF-8 counts as printable, and so do quotes and a dollar sign. Such a name comes back
// unchanged from ShellEscaped, so that result is for reading and is not always a word a shell
// would take back.
TEST(ShellEscaped, LeavesPrintableNamesAsMessagesShowThem)
{
    for (const std::string name : {"photo.jpg", "caf\xc3\xa9 au lait", "it's", "a\"b", "$HOME"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ShellEscaped(name), name);
        // The quotes simply go around the name and a quote inside is left alone: it's is shown as
        // 'it's'.
        EXPECT_EQ(QuotedName(name), "'" + name + "'");
    }
}

TEST(ShellEscaped, AShellReadsEveryFormBackToTheExactName)
{
    TempTree work;
    // These go beyond the table: the two names whose form differs from that of ls, and names where
    // quotes and escapes touch on both sides.
    std::vector<std::string> names{"it's\n", "\x01'\x01", "''\n''", "\xff'\xff"};
    for (const EscapeCase &c : kLsForms)
        names.push_back(c.name);
    for (const std::string &name : names) {
        SCOPED_TRACE(::testing::PrintToString(name));
        // The form is pasted into the command without further quoting, so bash itself has to parse
        // it. The $'...' form is not known to every plain sh. printf %s adds no newline, so a
        // newline at the end of a name is compared too.
        const ProcessResult run = runProcess("/bin/bash", {"-c", "printf %s " + ShellEscaped(name)},
                                             inFolder(work.root()));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, name);
    }
}

TEST(EscapedMessage, QuotesNamesInTextsComposedElsewhere)
{
    struct Case
    {
        std::string text;
        // Paths that may stand in the text without quotes. A listed path that does not occur, such
        // as /t/plain below, changes nothing.
        std::vector<std::string> names;
        std::string shown;
    };
    // The \r\n line ends belong to the message and stay, while a lone \n inside a name is escaped.
    // In the fourth case one known name is the beginning of the other, so the longer one has to
    // win on the second line, or its y would be left outside the quotes.
    const Case cases[] = {
        // A name the text puts in quotes reads as ls shows it.
        {"Error 5: I/O\r\nFile: '/t/a\nb'\r\nTessary will try to ignore this.",
         {},
         "Error 5: I/O\r\nFile: '/t/a'$'\\n''b'\r\nTessary will try to ignore this."},
        {"the path entry '/t/a\n' holds", {}, "the path entry '/t/a'$'\\n' holds"},
        // A name the text does not quote: as ls shows it when it is known,
        {"Skipped: 1 file.\r\n/t/a\nb: its last copy\r\n",
         {"/t/a\nb", "/t/plain"},
         "Skipped: 1 file.\r\n'/t/a'$'\\n''b': its last copy\r\n"},
        {"/t/x\n: its last copy\r\n/t/x\ny: its last copy",
         {"/t/x\n", "/t/x\ny"},
         "'/t/x'$'\\n': its last copy\r\n'/t/x'$'\\n''y': its last copy"},
        // else with its escapes in place.
        {"Searching /t/a\x1b[2Jb*.*", {}, "Searching /t/a$'\\033'[2Jb*.*"},
        {"plain text, caf\xc3\xa9\r\n", {}, "plain text, caf\xc3\xa9\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(EscapedMessage(c.text, c.names), c.shown);
    }
}

TEST(ScanDiagnostics, NamesFromTheCommandLineAndStandardInputAreEscaped)
{
    TempTree tree;
    const std::string hint = "Try 'tessary-scan --help'.\n";
    const InProcessRun typed = scanWithInput({tree.path("gone\nname")});
    EXPECT_EQ(typed.status, 2);
    // The literal begins with the quote that closes the plain part of the path, then comes the
    // escape, then the rest in quotes of its own.
    EXPECT_EQ(typed.err, "tessary-scan: Path '" + tree.path("gone") + R"('$'\n''name')"
                             + " does not exist and is not added.\n" + hint);
    // The final newline ends the input line and is not part of the name, so this name carries an
    // invalid byte instead of a newline.
    const InProcessRun piped = scanWithInput({"--stdin"}, tree.path("caf\xe9") + "\n");
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "tessary-scan: Path '" + tree.path("caf") + R"('$'\351')"
                             + " does not exist and is not added.\n" + hint);
}

TEST(ScanDiagnostics, NamesFromTheDiskAreEscapedAndTheOutputKeepsTheirBytes)
{
    TempTree tree;
    const std::string kept = tree.file("a/x\ny", "refused");
    const std::string refused = tree.file("b/x\ny", "refused");
    ASSERT_EQ(::chmod(refused.c_str(), 0600), 0); // hard links need equal modes
    tree.file("c/1", "linked");
    const std::string linked = tree.file("c/2\t", "linked");
    // The dry run comes first because the next run changes the tree. Its plan also lists the pair
    // that the real run then refuses.
    const InProcessRun plan = scanWithInput({"--link=hard", "--dry-run", tree.root()});
    // Each line is the copy to replace, a tab and the file kept, with the names as raw bytes. The
    // first name ends in a tab itself, so two tabs follow each other there.
    EXPECT_EQ(plan.out, linked + "\t" + tree.path("c/1") + "\n" + refused + "\t" + kept + "\n");

    const InProcessRun run = scanWithInput({"--link=hard", tree.root()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("tessary-scan: linked '" + tree.path("c/2") + R"('$'\t')" + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(
        run.err.find("\n'" + tree.path("b/x") + R"('$'\n''y')" + ": owner or permissions differ\n"),
        std::string::npos)
        << run.err;
    // The refused pair is still two separate files, so a repeated run meets it again. With -q the
    // refusal is the whole of the error output.
    const InProcessRun quiet = scanWithInput({"-q", "--link=hard", tree.root()});
    EXPECT_EQ(quiet.err, "tessary-scan: cannot link '" + tree.path("b/x") + R"('$'\n''y')"
                             + ": owner or permissions differ\n");
}

TEST(ScanDiagnostics, AFolderThatCannotBeReadIsNamedEscaped)
{
    TempTree tree;
    // The child gives up root before it scans, so other users must be able to enter the tree's
    // root.
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    const std::string shut = tree.folder("shut\x1b[2J");
    ASSERT_EQ(::chmod(shut.c_str(), 0), 0);
    // Root can read a folder of mode 0 all the same, so the scan has to run without root. When
    // root cannot be given up, the marker string comes back in place of the error text.
    const std::string seen = InChild([&] {
        if (!DropRootPrivileges())
            return std::string(kCannotDropRoot);
        return scanWithInput({"-q", tree.root()}).err;
    });
    ::chmod(shut.c_str(), 0755);
    // The folder's mode is restored before this point, because the skip leaves the test at once.
    if (seen == kCannotDropRoot)
        GTEST_SKIP() << "this machine does not let the test give up root";
    // The message names the folder with a closing slash, which falls inside the last quoted piece.
    EXPECT_EQ(seen, "tessary-scan: cannot read the folder '" + tree.path("shut")
                        + R"('$'\033''[2J/')" + " (skipped): Permission denied\n");
}

} // namespace
} // namespace tessary::testing
