// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace tessary::engine {

// The limit of open files. A program starts with the soft limit its parent
// gave it (often 1024, sometimes far less); the comparison keeps many files
// open at once, so the programs raise the soft limit to the hard limit at
// start-up, where the system allows it. Programs the window starts get the
// original soft limit back: some use select() and break on descriptors above
// FD_SETSIZE.

// Raises the soft limit of open files to the hard limit and remembers the
// soft limit the program started with. Called once, at start-up, before any
// thread is started. Nothing changes where the system refuses.
void RaiseOpenFileLimit();

// The soft limit the program started with, before RaiseOpenFileLimit (the
// current one when it was never raised).
[[nodiscard]] std::size_t OriginalOpenFileLimit();

// The number of files one run of the comparison may keep open: what the
// current soft limit leaves beside the descriptors open now, less a margin
// for the rest of the program, and at most kMaxOpenComparisonFiles. Files
// beyond it are opened, read and closed at each access. Counts the open
// descriptors, so a search asks once, not once per run.
inline constexpr std::size_t kMaxOpenComparisonFiles = 256;
[[nodiscard]] std::size_t ComparisonOpenFileCap();

// The descriptors the current soft limit leaves beside those open now.
[[nodiscard]] std::size_t FreeDescriptorCount();

// Makes the process's table of descriptors large enough for count more
// than are open now (within the soft limit), before a search starts its
// threads. The kernel grows the table of a process that runs more than one
// thread only after a grace period in which every core has left it (many
// milliseconds on a busy machine), so a search that first opens hundreds
// of files on its workers would wait for that at every doubling; grown
// while one thread runs, it costs a dup and a close. The table never
// shrinks, so this is needed once.
void ReserveDescriptors(std::size_t count);

// Puts the original soft limit back for its lifetime, and the raised one at
// its end: a program started meanwhile inherits the limit the user gave.
// Lowering the soft limit below descriptors already open is allowed; they
// stay usable. Use it on the thread that starts programs, never during a
// search.
class OriginalOpenFileLimitScope
{
public:
    OriginalOpenFileLimitScope();
    ~OriginalOpenFileLimitScope();
    OriginalOpenFileLimitScope(const OriginalOpenFileLimitScope &) = delete;
    OriginalOpenFileLimitScope &operator=(const OriginalOpenFileLimitScope &) = delete;

private:
    bool m_lowered = false;
};

} // namespace tessary::engine
