// SPDX-License-Identifier: MIT
#include "engine/open_file_limit.h"
#include "scan/scan_run.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tessary::scan {

int RunScanProgram(int argc, char **argv)
{
#ifdef __GLIBC__
    // A fixed threshold: comparison chunks (up to 1 MiB) are reused from the
    // heap, larger blocks such as the table are mapped and returned when
    // freed. The default threshold moves up with the first large free and
    // then leaves such blocks in the heap, adding to the peak.
    mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
    // No free memory kept at the top of each heap: the workers' heaps give
    // back all they can once the workers rest, before the rows arrive.
    mallopt(M_TOP_PAD, 0);
#endif
    engine::RaiseOpenFileLimit();
    InstallCancelHandlers();
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunScan(args, stdout, stderr);
}

} // namespace tessary::scan
