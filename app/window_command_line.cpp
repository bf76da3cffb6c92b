// SPDX-License-Identifier: MIT
#include "app/window_command_line.h"

#include <array>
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

// An option that QApplication takes out of the arguments.
struct QtOption
{
    std::string_view name; // with one dash; Qt takes two as well
    bool takesValue;       // the next argument is its value
    bool joinedValue;      // "name=value" too
};

// Qt 6's own options: those of QCoreApplication, QGuiApplication and
// QApplication, and those the X11 platform takes (only there; they pass here
// on every platform, so that nothing Qt may take is refused before Qt has
// seen it).
constexpr std::array kQtOptions = {
    QtOption{"-platform", true, false},
    QtOption{"-platformpluginpath", true, false},
    QtOption{"-platformtheme", true, false},
    QtOption{"-plugin", true, false},
    QtOption{"-qwindowgeometry", true, false},
    QtOption{"-qwindowtitle", true, false},
    QtOption{"-qwindowicon", true, false},
    QtOption{"-session", true, false},
    QtOption{"-style", true, true},
    QtOption{"-stylesheet", true, true},
    QtOption{"-qmljsdebugger", true, true},
    QtOption{"-reverse", false, false},
    QtOption{"-testability", false, false},
    QtOption{"-widgetcount", false, false},
    QtOption{"-qdevel", false, false},
    QtOption{"-qdebug", false, false},
    QtOption{"-display", true, false},
    QtOption{"-geometry", true, false},
    QtOption{"-title", true, false},
    QtOption{"-icon", true, false},
    QtOption{"-name", true, false},
    QtOption{"-visual", true, false},
    QtOption{"-nograb", false, false},
    QtOption{"-dograb", false, false},
};

// The number of arguments from argv[i] on that are one of Qt's options with
// its value, 0 when argv[i] is none of them.
int QtOptionLength(int argc, const char *const *argv, int i)
{
    std::string_view arg(argv[i]);
    if (arg.rfind("--", 0) == 0)
        arg.remove_prefix(1);
    for (const QtOption &option : kQtOptions) {
        if (arg == option.name)
            return option.takesValue && i + 1 < argc && argv[i + 1] != nullptr ? 2 : 1;
        if (option.joinedValue && arg.size() > option.name.size()
            && arg.substr(0, option.name.size()) == option.name && arg[option.name.size()] == '=')
            return 1;
    }
    return 0;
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
        } else if (const int qtLength = optionsEnded ? 0 : QtOptionLength(argc, argv, i)) {
            i += qtLength - 1;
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
