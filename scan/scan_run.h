// SPDX-License-Identifier: MIT
#pragma once

#include "engine/folders.h"
#include "engine/path_entry.h"
#include "engine/search_host.h"
#include "results/result_lists.h"
#include "scan/scan_options.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace tessary::scan {

// Set to the signal's number by SIGINT and SIGTERM; the host's
// cancelRequested() reads it, so the engine stops at its next yield point as
// the window's Cancel does.
extern volatile std::sig_atomic_t interruptRequested;
// Set by a second signal: the listing of what the interrupted search found
// stops after the group it is at (the host's cancelRepeated()).
extern volatile std::sig_atomic_t interruptRepeated;

// Installs the handlers that set interruptRequested, then interruptRepeated.
// A third signal ends the program at once with the signal's default action.
void InstallCancelHandlers();

struct PathListBuild
{
    std::vector<engine::PathEntry> entries;
    std::vector<std::string> notes; // one line each, for standard error
    std::string error;              // the first refused folder; entries are then incomplete
};

// Builds the path list as the window's Add does: every folder made absolute
// against cwd and lexically normal, refused when it is not a readable
// folder; targets in the order given, then areas, then exclusions. An entry
// equal to one already built is left out. Notes tell about folders inside
// protected system folders and about the root of a local disk.
PathListBuild BuildPathList(const ScanRequest &request, const std::string &cwd);

using engine::IsLocalFolder;
using engine::PathExists;

// The text of the progress line: during the duplicate comparison the bytes
// and files compared and the time left; else progressText with "[value]"
// replaced as the window's ticker does, or statusText when there is no progressText.
std::string ProgressLineText(const engine::ProgressState &state,
                             std::chrono::steady_clock::time_point now);
// "hh:mm:ss" of a duration, starting again at 00:00:00 after 24 hours.
std::string FormatElapsed(std::chrono::steady_clock::duration elapsed);

// The host of a command-line search: no events to process, cancel from the
// signal flag, a throttled progress line on a terminal, messages on stderr.
class ScanHost final : public engine::SearchHost
{
public:
    // Messages go to err; with progressLine, so does the progress line.
    ScanHost(std::FILE *err, bool progressLine);

    engine::ProgressState &progress() override { return m_progress; }
    [[nodiscard]] bool cancelRequested() const override { return interruptRequested != 0; }
    [[nodiscard]] bool cancelRepeated() const override { return interruptRepeated != 0; }
    void yieldToUi() override;
    engine::Answer ask(const engine::Question &question) override;
    // One note per unreadable folder on standard error, with the reason.
    void report(const engine::WalkReport &report) override;

    // Removes the progress line from the terminal.
    void clearProgressLine();
    // Names the messages may hold unquoted, shown escaped where they need it.
    void quoteNames(std::vector<std::string> names) { m_names = std::move(names); }
    [[nodiscard]] long long yields() const { return m_yields; }

private:
    void writeMessage(const std::string &text);
    void drawProgressLine(std::chrono::steady_clock::time_point now);

    engine::ProgressState m_progress;
    std::vector<std::string> m_names; // see quoteNames()
    std::FILE *m_err;
    bool m_progressLine;
    std::chrono::steady_clock::time_point m_lastDraw;
    std::size_t m_drawnLength = 0;
    long long m_yields = 0;
};

// Writes every list with rows, in tab order: "[caption]", the CSV header and
// rows as the export writes them, and an empty line; every line ends in CR LF.
// The "File version" column is shown only with showVersions.
void WriteResultLists(const results::ResultLists &lists, bool showVersions, std::FILE *out);

// Writes the groups of the Duplicates list, and of the Portions list with
// portions, one path a line and an empty line after each group; with
// nulSeparated each path ends in NUL and each group in one more NUL.
void WritePathGroups(const results::ResultLists &lists, bool portions, bool nulSeparated,
                     std::FILE *out);

// The folders of --stdin: one a line, or NUL-separated; empty ones are left out.
std::vector<std::string> ReadFolderList(std::FILE *in, bool nulSeparated);

// The whole program: parses, builds the path list, searches, writes the
// results to out and messages to err; --stdin reads in. Returns the exit status.
int RunScan(const std::vector<std::string> &args, std::FILE *out, std::FILE *err,
            std::FILE *in = stdin);

// The program's main(): the process set up for a search (the open-file
// limit, the heap, the signal handlers, buffered output), then RunScan.
int RunScanProgram(int argc, char **argv);

} // namespace tessary::scan
