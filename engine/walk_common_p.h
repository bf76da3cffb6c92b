// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"

#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace tessary::engine::detail {

// What one walk (one folder, one pattern) takes.
struct WalkCriteria
{
    std::string_view pattern;
    std::int64_t minSize = -1;
    std::int64_t maxSize = -1;
    std::optional<std::time_t> since;
    bool recursive = false;
    bool hidden = false;
    bool target = false;

    // A hidden name is left out unless hidden ones are asked for.
    [[nodiscard]] bool leavesOut(std::string_view name) const
    {
        return !hidden && name.front() == '.';
    }
    // The size (rounded KB, exclusive limits) and date criteria.
    [[nodiscard]] bool passes(const struct stat &info) const;
};

// The names of one folder, read once: the sub-folders to descend into and
// the entries that match the pattern, both in listing order. The name bytes
// share one buffer.
struct Level
{
    struct Name
    {
        std::uint32_t offset;
        std::uint16_t length;
        unsigned char type;
    };
    std::string bytes;
    std::vector<Name> folders;
    std::vector<Name> entries;

    void clear()
    {
        bytes.clear();
        folders.clear();
        entries.clear();
    }
    [[nodiscard]] std::string_view name(const Name &n) const
    {
        return std::string_view(bytes).substr(n.offset, n.length);
    }
    // A pointer to the NUL-terminated name for the system calls.
    [[nodiscard]] const char *entryName(const Name &n) const { return bytes.c_str() + n.offset; }
};

// Lists the folder open as fd through listFd, a descriptor of its own that
// is closed here, so that fd stays open for the sub-folders and files.
// Returns 0, or the error that stopped the listing (what was listed before
// it is kept).
int ListFolder(int fd, int listFd, const WalkCriteria &criteria, Level &level);

// The status reader of the file loop (replaceable by tests).
int StatAt(int dirFd, const char *name, struct stat *info);

// A file gone since the listing is skipped without a word.
bool IsExpectedStatFailure(int error);

// A folder that vanished or became something else since it was listed is
// skipped without a word, as a file gone since the listing is.
bool IsGoneFolder(int error);

// A folder that could not be read is counted and told once per search, also
// when several patterns or entries meet it.
void NoteUnreadableFolder(WalkContext &ctx, std::string_view folder, int error);

// Only the first unexpected failure to read a file's status is shown; the
// others are counted, so that a broken disk does not bury the user under boxes.
void ReportStatFailure(WalkContext &ctx, const std::string &path, int error);

} // namespace tessary::engine::detail
