// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tessary::testing {

// What one run of a program gave.
struct ProcessResult
{
    // Stays -1 when fork or waitpid fails. The child itself exits with 126 when its streams or
    // folder cannot be set up, and with 127 when execv fails.
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

struct ProcessOptions
{
    std::string workFolder;                               // where the captures go; required
    // A path given here also keeps ProcessResult::out empty, and the file is left for the caller.
    std::string stdoutPath;                               // "" = a capture file in workFolder
    std::vector<std::pair<std::string, std::string>> env; // added to the environment
    std::vector<std::string> unset;                       // taken out of the environment
    std::string cwd;                                      // "" = the test's own
};

inline ProcessOptions inFolder(std::string workFolder)
{
    ProcessOptions options;
    options.workFolder = std::move(workFolder);
    return options;
}

// Gives an empty string for a file that cannot be opened, the same as for an empty one.
inline std::string readWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs program with args, standard input from /dev/null, and waits for it.
inline ProcessResult runProcess(const std::string &program, const std::vector<std::string> &args,
                                const ProcessOptions &options)
{
    const std::string outPath
        = options.stdoutPath.empty() ? options.workFolder + "/.stdout" : options.stdoutPath;
    const std::string errPath = options.workFolder + "/.stderr";
    // execv wants non-const pointers but does not write through them. They point into program and
    // args, which outlive the call.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit skips the exit handlers and stdio buffers copied from the test process, which
        // would otherwise run or print twice.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0
            || ::dup2(err, 2) < 0)
            ::_exit(126);
        for (const auto &[name, value] : options.env)
            ::setenv(name.c_str(), value.c_str(), 1);
        // Runs after the additions, so a name in both lists ends up unset.
        for (const std::string &name : options.unset)
            ::unsetenv(name.c_str());
        // The captures are already open, so relative capture paths count from the test's folder,
        // while a relative program path counts from cwd.
        if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0)
            ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ProcessResult result;
    int raw = 0;
    if (child < 0 || ::waitpid(child, &raw, 0) != child)
        return result;
    // For example, a program killed by SIGKILL (9) gives 137.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    if (options.stdoutPath.empty())
        result.out = readWholeFile(outPath);
    result.err = readWholeFile(errPath);
    ::unlink(errPath.c_str());
    if (options.stdoutPath.empty())
        ::unlink(outPath.c_str());
    return result;
}

} // namespace tessary::testing
