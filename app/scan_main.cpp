#include "app/scan_run.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    tessary::scan::InstallCancelHandlers();
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tessary::scan::RunScan(args, stdout, stderr);
}
