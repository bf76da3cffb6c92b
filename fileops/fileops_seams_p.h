// SPDX-License-Identifier: MIT
#pragma once

#include "engine/test_seam.h"

struct file_dedupe_range;

namespace tessary::fileops {

// The file operations' test seams (engine/test_seam.h); the programs set
// none. They are read on the workers that run a request, so a test sets
// them before it starts the request and keeps them until it has ended.

// A hard link goes in by renaming the file aside, as where the file system
// cannot exchange two names, when this answers true.
extern engine::TestSeam<bool()> renameAsideOnly;

// A second instance acts here: after the link to the copy is made, before
// it takes the file's name.
extern engine::TestSeam<void()> beforeSwap;

// Folders below a root are opened part by part, as where openat2 is
// missing, when this answers true.
extern engine::TestSeam<bool()> partByPartOnly;

// The system calls RenameNoReplaceAt goes through. Each returns 0, or -1
// with errno set.
struct RenameAtCalls
{
    int (*renameNoReplace)(int fromFd, const char *from, int toFd, const char *to);
    int (*link)(int fromFd, const char *from, int toFd, const char *to);
    int (*unlink)(int fd, const char *name);
};
// renameat2 with RENAME_NOREPLACE, linkat and unlinkat.
const RenameAtCalls &SystemRenameAtCalls();

// The calls RenameNoReplaceAt makes, to take the roads a file system may
// force; nullptr for SystemRenameAtCalls(). The calls answered must outlive
// the seam's setting.
extern engine::TestSeam<const RenameAtCalls *()> renameAtCalls;

// The FIDEDUPERANGE call: 0, or -1 with errno set.
using DedupeCall = int (*)(int source, struct file_dedupe_range *range);
// The call a reflink shares blocks through; nullptr for the kernel's. The
// call answered must outlive the seam's setting.
extern engine::TestSeam<DedupeCall()> dedupeCall;

} // namespace tessary::fileops
