// SPDX-License-Identifier: MIT
#include "scan/scan_run.h"

// Hands the arguments to RunScanProgram and exits with its result.
int main(int argc, char **argv)
{
    return tessary::scan::RunScanProgram(argc, argv);
}
