#include "app/scan_run.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // Comparison buffers are large and short-lived. A fixed threshold keeps
    // them mapped and returned at once; the default threshold moves up after
    // the first free and leaves them in the heap, adding to the peak.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    tessary::scan::InstallCancelHandlers();
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tessary::scan::RunScan(args, stdout, stderr);
}
