// SPDX-License-Identifier: MIT
#pragma once

#include "engine/message_text.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace tessary::fileops {

struct CopyResult
{
    int error = 0;               // 0: the copy is complete and checked
    bool changed = false;        // the source was not, or no longer, the checked file
    engine::MessageTexts reason; // what failed, when the errno alone does not say it
    std::string name;            // the copy's name in its folder
    struct stat source
    {
    }; // the source as it was copied
    struct stat target
    {
    }; // the copy
};

// Copies the regular file name of srcParent, which must still be the file
// checked describes, into dstFolder under wantedName or, when that is taken
// and renameOnCollision is set, the first free name made from it; nothing is
// ever replaced (the copy is created with O_EXCL). The copy gets the
// source's permissions and modification time (and its owner when keepOwner
// and the system allows it), keeps the source's holes, is synced with its
// folder and read back from the disk (its cached pages dropped) against
// the source, and the source must not have changed during the copy (size,
// modification and change time). On any failure the partial copy is removed
// and the source is left as it was.
CopyResult CopyFileInto(int srcParent, const std::string &name, const struct stat &checked,
                        int dstFolder, const std::string &wantedName, bool renameOnCollision,
                        bool keepOwner);

// The source still is the file that was copied: same inode, size,
// modification and change time.
bool UnchangedSince(const struct stat &before, const struct stat &now);

} // namespace tessary::fileops
