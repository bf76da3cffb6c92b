// SPDX-License-Identifier: MIT
#pragma once

#include "fileops/file_operation.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tessary::fileops {

// Replaces one file by a link to its copy, for FileOpKind::Link.

using RelinkedCopies = decltype(FileOpCommand::relinked);

// Replaces the regular file name of parent (whose path folderPath ends with
// "/"), which lstat found as st just now, by a link of the given kind to the first of check.copies
// that is another file and still holds its bytes (CopyRule::SameBytes only).
//
// A reflink asks the kernel to share the copy's blocks with the file, range
// by range; the kernel compares each range under its lock and shares only
// equal ones, so the file keeps its inode, links, owner, mode, extended
// attributes and times, and its bytes whatever happens meanwhile. (The
// request links a whole group's files at once through ReflinkBatch.)
//
// A hard link is made only between files of the same owner, group and
// mode: a link to the checked copy is made under a hidden name in the
// file's folder and exchanged with the file's name (so the name is never
// empty); the file that came out must be the checked one and the copy must
// still be there unchanged by its name, else the two are exchanged back.
// Only then does the old file go. Where the exchange is refused, the file is
// renamed aside first instead, as a delete does.
//
// A file that is one of its copies already counts as linked, freeing nothing.
// A file put back under a free name has it in newPath.
//
// relinked holds the stamps this command's hard links gave the copies, read
// through the descriptor of the copy right after the link, and only while
// the copy keeps the size and modification time it was checked with: so
// only a change by someone else shows as one.
FileOpResult LinkFile(LinkKind kind, const SourceCheck &check, int parent,
                      const std::string &folderPath, const std::string &name, const struct stat &st,
                      std::int64_t stampsTakenAfter, RelinkedCopies &relinked);

// The reflinks of the marked files of one group: each file is checked and
// opened as it is added, and its copy found (ByteCheck::ByTheKernel); share()
// then asks the kernel to share the copy's blocks with all of them at once,
// as many files a call as the kernel takes and as many bytes as it shares in
// one go, and gives each file its result.
class ReflinkBatch
{
public:
    ReflinkBatch();
    ~ReflinkBatch();
    ReflinkBatch(const ReflinkBatch &) = delete;
    ReflinkBatch &operator=(const ReflinkBatch &) = delete;

    // Adds the regular file name of parent, which lstat found as st just now,
    // as source index of its request; a result when it is not added: it stays,
    // or it is one of its copies already.
    std::optional<FileOpResult> add(std::size_t index, const SourceCheck &check, int parent,
                                    const std::string &name, const struct stat &st,
                                    std::int64_t stampsTakenAfter);
    // Whether the next file would not fit the kernel's call.
    [[nodiscard]] bool full() const;
    // Shares the blocks of the files added, sets results[index] of each and
    // leaves the batch empty.
    void share(std::vector<FileOpResult> &results);

private:
    struct Shared;
    std::unique_ptr<Shared> m_shared;
};

} // namespace tessary::fileops
