// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace tessary::app {

enum class WindowAction { Open, ShowHelp, ShowVersion, BadUsage };

struct WindowCommandLine
{
    WindowAction action = WindowAction::Open;
    // The session file to open, as the bytes of its argument (a name that is
    // not UTF-8 stays that file).
    std::optional<std::string> sessionFile;
    std::string error; // for BadUsage
};

// Reads the window's arguments, before or after Qt has removed its own
// options (-platform NAME, -style NAME, ...): those are passed over with
// their values, so that help, version and a bad command line are answered
// without a display. -h/--help and -V/--version are answered wherever they
// stand before "--". Otherwise at most one session file, which follows "--"
// when its name begins with '-'.
WindowCommandLine ParseWindowCommandLine(int argc, const char *const *argv);

std::string WindowHelpText();
std::string WindowVersionText();

} // namespace tessary::app
