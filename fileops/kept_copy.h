// SPDX-License-Identifier: MIT
#pragma once

#include "fileops/file_operation.h"
#include "fileops/folder_access.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sys/stat.h>

namespace tessary::fileops {

// The checks of the copies that a removal counts on.

// A file opened for reading without following a link or blocking, with its
// fstat; not valid when it cannot be opened (errno set).
struct OpenFile
{
    UniqueFd fd;
    struct stat st
    {
    };
    [[nodiscard]] bool valid() const { return fd.valid(); }
};
OpenFile OpenForReading(int parentFd, const std::string &name);
// OpenForReading of a file that must still be the one st describes: the same
// inode, size and stamp; not valid (errno ESTALE) when it is another.
OpenFile OpenChecked(int parentFd, const std::string &name, const struct stat &st);

// The same file (device and inode) with the same size and stamp.
bool SameState(const struct stat &a, const struct stat &b);

// The file still is what check expects (see ExpectedFile).
bool MatchesExpected(const ExpectedFile &expected, const struct stat &st);

// The copy found for a file about to go: its index in the copies, its fstat
// when it was checked, and the descriptor through which it was checked.
struct HeldCopy
{
    std::size_t index = 0;
    struct stat st
    {
    };
    UniqueFd fd;
};

// Who compares the bytes of a copy whose stamps still hold but cannot prove
// them: FindKeptCopy itself, or the kernel as it shares blocks (a reflink
// shares only the ranges it found equal under its lock).
enum class ByteCheck { Compare, ByTheKernel };

// Looks for a copy of file (open, checked against source) among
// source.copies that is another file, is unchanged and, unless the stamps of
// both prove it, holds its bytes by the source's rule (compared through both
// open descriptors). A second view of the file itself (a disk pool over its
// branch, another mount of one share) is no copy, even under other device
// and inode numbers. Returns the copy, or in outcome why the file must stay.
std::optional<HeldCopy> FindKeptCopy(const SourceCheck &source, const OpenFile &file,
                                     std::int64_t stampsTakenAfter, FileOutcome &outcome,
                                     ByteCheck bytes = ByteCheck::Compare);

// After the file left its name: the copy is still there by its name, the
// same file with the same stamp as when it was checked, as its file system
// answers on a fresh open (not a cache of a network or FUSE file system).
bool CopyStillThere(const SourceCheck &source, const HeldCopy &held);

} // namespace tessary::fileops
