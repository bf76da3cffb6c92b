// SPDX-License-Identifier: MIT
#include "tests/scan/scan_process.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::testing {
namespace {

// Runs the window program with no display to open: any attempt to start Qt's
// window system fails.
ProcessResult runWithoutDisplay(const std::vector<std::string> &args, const TempTree &work)
{
#ifdef TESSARY_WINDOW_BINARY
    ProcessOptions options = inFolder(work.root());
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return runProcess(TESSARY_WINDOW_BINARY, args, options);
#else
    (void)args;
    (void)work;
    return {};
#endif
}

TEST(WindowProgram, ABadCommandLineIsAUsageErrorWithoutADisplay)
{
#ifndef TESSARY_WINDOW_BINARY
    GTEST_SKIP() << "the window program is not built (TESSARY_WITH_QT=OFF)";
#endif
    TempTree work;
    struct Case
    {
        std::vector<std::string> args;
        std::string text; // the usage error, or how standard output begins
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-platform", "offscreen", "-style", "Fusion", "--bogus"}, "unknown option '--bogus'"},
        {{"a.Tessary", "-reverse", "b.Tessary"}, "only one session file can be opened"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProcessResult run = runWithoutDisplay(c.args, work);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tessary: " + c.text + "\nTry 'tessary --help'.\n");
    }
    // Qt's options stand beside --help and --version, which need no display either.
    const Case answers[] = {
        {{"-style", "Fusion", "--help"}, "Usage: tessary "},
        {{"-platform", "xcb", "-V"}, "tessary "},
    };
    for (const Case &c : answers) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProcessResult run = runWithoutDisplay(c.args, work);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind(c.text, 0), 0U) << run.out;
    }
}

} // namespace
} // namespace tessary::testing
