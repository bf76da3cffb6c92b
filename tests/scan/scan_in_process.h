// SPDX-License-Identifier: MIT
#pragma once

#include "scan/scan_run.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tessary::testing {

// Runs RunScan inside the test process with temporary files in place of the three standard
// streams, then reads the two written ones back into strings with readAll.
inline std::string readAll(std::FILE *file)
{
    std::string text;
    std::rewind(file);
    // An int keeps the byte 0xff apart from EOF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text.push_back(static_cast<char>(c));
    return text;
}

struct InProcessRun
{
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the scanner in this process, with `input` as its standard input.
inline InProcessRun scanWithInput(const std::vector<std::string> &args,
                                  const std::string &input = {})
{
    std::FILE *in = std::tmpfile();
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    // The write left the position at the end, where the scanner would read nothing.
    std::rewind(in);
    InProcessRun run;
    run.status = scan::RunScan(args, out, err, in);
    run.out = readAll(out);
    run.err = readAll(err);
    for (std::FILE *file : {in, out, err})
        std::fclose(file);
    return run;
}

} // namespace tessary::testing
