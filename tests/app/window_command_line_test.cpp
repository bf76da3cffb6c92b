// SPDX-License-Identifier: MIT
#include "app/window_command_line.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tessary::app {
namespace {

// Checks how ParseWindowCommandLine sorts arguments into help, version, opening a session file or
// a usage error. The table tests hand their rows to Parse, which puts the program name in front
// and builds the null-ended argv a main function gets, then compare the action with the file or
// the error text that belongs to it. The pointers in argv refer to the strings in args, so the
// insert has to come before they are taken, and the count passed on leaves out the closing null.
// The last test reads the help and version texts without parsing.
WindowCommandLine Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "tessary");
    std::vector<const char *> argv;
    for (const std::string &arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    return ParseWindowCommandLine(static_cast<int>(args.size()), argv.data());
}

TEST(WindowCommandLine, AnswersHelpAndVersionWhereverTheyStandBeforeTheEndOfOptions)
{
    struct Case
    {
        std::vector<std::string> args;
        WindowAction action;
    };
    // Help and version win over an unknown option or a file beside them, and between the two the
    // first one given decides, as the last row shows.
    const Case cases[] = {
        {{"--help"}, WindowAction::ShowHelp},
        {{"-h"}, WindowAction::ShowHelp},
        {{"--version"}, WindowAction::ShowVersion},
        {{"-V"}, WindowAction::ShowVersion},
        // Before Qt has taken out its own options, they stand beside ours.
        {{"-platform", "offscreen", "--help"}, WindowAction::ShowHelp},
        {{"--bogus", "--version"}, WindowAction::ShowVersion},
        {{"saved.Tessary", "--help"}, WindowAction::ShowHelp},
        {{"--version", "--help"}, WindowAction::ShowVersion},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const WindowCommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, c.action);
        // Holds for the row that names saved.Tessary too: a file next to --help is not handed on.
        EXPECT_EQ(line.sessionFile, std::nullopt);
    }
}

TEST(WindowCommandLine, TakesTheSessionFileAsItsBytes)
{
    struct Case
    {
        std::vector<std::string> args;
        std::optional<std::string> file;
    };
    // After "--" the next argument is a file even if it looks like an option, and a lone "-" is a
    // file name as well. An empty argument counts as no file. The byte 0xe9 alone is not valid
    // UTF-8, so that row fails if the path is converted on its way.
    const Case cases[] = {
        {{}, std::nullopt},
        {{""}, std::nullopt},
        {{"saved.Tessary"}, "saved.Tessary"},
        {{"/home/u/caf\xe9.Tessary"}, "/home/u/caf\xe9.Tessary"},
        {{"--", "--help"}, "--help"},
        {{"--", "-V"}, "-V"},
        {{"--", "--"}, "--"},
        {{"-"}, "-"},
        {{"saved.Tessary", "--"}, "saved.Tessary"},
        // Qt's own options pass with their values, before Qt has taken them out.
        {{"-platform", "offscreen", "saved.Tessary"}, "saved.Tessary"},
        {{"--style", "Fusion", "-reverse", "saved.Tessary", "-widgetcount"}, "saved.Tessary"},
        {{"-style=Fusion", "-stylesheet=a.qss", "-qmljsdebugger=port:1"}, std::nullopt},
        {{"-display", ":0", "-geometry", "10x10+0+0", "-qwindowtitle", "T"}, std::nullopt},
        {{"saved.Tessary", "-platform"}, "saved.Tessary"},
        {{"--", "-reverse"}, "-reverse"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const WindowCommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, WindowAction::Open);
        EXPECT_EQ(line.sessionFile, c.file);
    }
}

TEST(WindowCommandLine, RefusesUnknownOptionsAndASecondFile)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string error;
    };
    // Qt's options have to match by their whole name, up to an equals sign: "-style=Fusion" passes
    // in the test above, but "-styles" and "-style-x=1" are refused here. In the row with "--",
    // "-b" is a second file, hence the other error.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x", "saved.Tessary"}, "unknown option '-x'"},
        {{"-help"}, "unknown option '-help'"},
        {{"a.Tessary", "b.Tessary"}, "only one session file can be opened"},
        {{"a.Tessary", "--", "-b"}, "only one session file can be opened"},
        {{"-platform", "offscreen", "--bogus"}, "unknown option '--bogus'"},
        {{"-styles"}, "unknown option '-styles'"},
        {{"-style-x=1"}, "unknown option '-style-x=1'"},
        {{"-platform", "offscreen", "a.Tessary", "b.Tessary"},
         "only one session file can be opened"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const WindowCommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, WindowAction::BadUsage);
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(WindowCommandLine, HelpNamesEveryOptionAndVersionTheProgram)
{
    const std::string help = WindowHelpText();
    for (const char *option : {"-h, --help", "-V, --version", "  --  "})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // Searching backwards from position 0 can match at the very start alone, so this tests a
    // prefix.
    EXPECT_EQ(help.rfind("Usage: tessary ", 0), 0U);
    EXPECT_EQ(WindowVersionText().rfind("tessary ", 0), 0U);
    EXPECT_EQ(WindowVersionText().back(), '\n');
}

} // namespace
} // namespace tessary::app
