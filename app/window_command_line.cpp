// SPDX-License-Identifier: MIT
#include "app/window_command_line.h"

#include <string_view>

#ifndef TESSARY_VERSION
#define TESSARY_VERSION "0.0.0"
#endif

namespace tessary::app {

namespace {

WindowCommandLine BadUsage(std::string error)
{
    return {WindowAction::BadUsage, std::nullopt, std::move(error)};
}

} // namespace

WindowCommandLine ParseWindowCommandLine(int argc, const char *const *argv)
{
    std::optional<std::string> unknownOption;
    bool moreThanOneFile = false;
    WindowCommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string_view arg(argv[i]);
        if (!optionsEnded && (arg == "-h" || arg == "--help"))
            return {WindowAction::ShowHelp, std::nullopt, {}};
        if (!optionsEnded && (arg == "-V" || arg == "--version"))
            return {WindowAction::ShowVersion, std::nullopt, {}};
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            if (!unknownOption)
                unknownOption = std::string(arg);
        } else if (line.sessionFile) {
            moreThanOneFile = true;
        } else {
            line.sessionFile = std::string(arg);
        }
    }
    if (unknownOption)
        return BadUsage("unknown option '" + *unknownOption + "'");
    if (moreThanOneFile)
        return BadUsage("only one session file can be opened");
    if (line.sessionFile && line.sessionFile->empty())
        line.sessionFile.reset();
    return line;
}

std::string WindowHelpText()
{
    return "Usage: tessary [OPTION]... [FILE.Tessary]\n"
           "Find duplicate files, review them and remove the copies safely.\n"
           "With FILE, the window opens that saved search session.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "  --             end of the options: the next argument is the session file,\n"
           "                 even when its name begins with '-'\n"
           "\n"
           "Qt's own options, such as -platform NAME or -style NAME, are accepted too.\n"
           "The command-line scanner is tessary-scan. See tessary(1).\n";
}

std::string WindowVersionText()
{
    return "tessary " TESSARY_VERSION "\n";
}

} // namespace tessary::app
