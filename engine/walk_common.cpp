// SPDX-License-Identifier: MIT
#include "engine/directory_walk_p.h"
#include "engine/numbers.h"
#include "engine/walk_common_p.h"
#include "engine/wildcard.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <unistd.h>
#include <utility>

namespace tessary::engine::detail {

namespace {

// Reads folders and file status for the directory walk and limits what the user is told of
// failures. ListFolder collects the names of one folder into a Level, and passes() tests a file's
// size and date. The two reporting methods count failures in the shared WalkContext and hold back
// repeats. StatAt goes through a replaceable function pointer, while ListFolder asks the system
// directly.
int RealStatAt(int dirFd, const char *name, struct stat *info)
{
    return ::fstatat(dirFd, name, info, AT_SYMLINK_NOFOLLOW);
}

std::atomic<StatAtFunction> g_statAt{&RealStatAt};

unsigned char TypeFromMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return DT_DIR;
    if (S_ISREG(mode))
        return DT_REG;
    return DT_LNK; // anything else is never walked nor taken
}

} // namespace

int StatAt(int dirFd, const char *name, struct stat *info)
{
    return g_statAt.load(std::memory_order_relaxed)(dirFd, name, info);
}

void SetWalkStatReader(StatAtFunction reader)
{
    g_statAt.store(reader ? reader : &RealStatAt, std::memory_order_relaxed);
}

bool IsExpectedStatFailure(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == EINVAL;
}

bool IsGoneFolder(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

bool WalkCriteria::passes(const struct stat &info) const
{
    // Both limits are exclusive: with minSize 0 a file that rounds to 0 KB fails, with the default
    // -1 it passes, and maxSize 10 takes 9 KB but not 10. The date limit is inclusive and looks at
    // whole seconds.
    const std::int64_t kb = RoundedKb(static_cast<std::int64_t>(info.st_size));
    if (kb <= minSize || (maxSize != -1 && kb >= maxSize))
        return false;
    return !since || info.st_mtim.tv_sec >= *since;
}

int ListFolder(int fd, int listFd, const WalkCriteria &criteria, Level &level)
{
    DIR *dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (dir == nullptr) {
        // Kept before close() can change errno. With a negative listFd no call was made here, so
        // this is the error the caller left in errno.
        const int error = errno;
        if (listFd >= 0)
            ::close(listFd);
        return error;
    }
    int error = 0;
    while (true) {
        // readdir() returns null both at the end and on an error; only errno tells them apart, and
        // the end leaves it unchanged.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info
            {
            };
            // Links are not followed, so a link to a folder does not count as a folder. If this
            // fails the type stays unknown: no descent, but the name can still be listed.
            if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                type = TypeFromMode(info.st_mode);
        }
        const bool descend = criteria.recursive && type == DT_DIR && !criteria.leavesOut(name);
        const bool listed = MatchesPattern(name, criteria.pattern);
        if (!descend && !listed)
            continue;
        // An offset stays valid when bytes grows and moves, a pointer would not. The NUL counts
        // too: after "ab" at 0 the next name starts at 3.
        const Level::Name stored{static_cast<std::uint32_t>(level.bytes.size()),
                                 static_cast<std::uint16_t>(name.size()), type};
        level.bytes.append(name);
        level.bytes.push_back('\0');
        if (descend)
            level.folders.push_back(stored);
        if (listed)
            level.entries.push_back(stored);
    }
    ::closedir(dir);
    return error;
}

void NoteUnreadableFolder(WalkContext &ctx, std::string_view folder, int error)
{
    std::string path(folder);
    if (!ctx.unreadableFolders.insert(path).second)
        return;
    ++ctx.foldersSkipped;
    ctx.host.report({WalkReportKind::FolderUnreadable, std::move(path), error});
}

void ReportStatFailure(WalkContext &ctx, const std::string &path, int error)
{
    // Counted before the early return, so filesSkipped also includes the failures that are not
    // shown.
    ++ctx.filesSkipped;
    if (ctx.fileReported)
        return;
    ctx.fileReported = true;
    ctx.host.report({WalkReportKind::FileUnreadable, path, error});
}

} // namespace tessary::engine::detail

namespace tessary::engine {

MessageTexts UnreadableFileMessage(const WalkReport &report)
{
    return {Message("Progress", QT_TRANSLATE_NOOP("Progress", "Error %1: %2"),
                    {std::to_string(report.error), std::strerror(report.error)}),
            Verbatim("\r\n"),
            Message("Progress", QT_TRANSLATE_NOOP("Progress", "File: '%1'"), {report.path}),
            Verbatim("\r\n"),
            Message("Progress", QT_TRANSLATE_NOOP("Progress", "Tessary will try to ignore this."))};
}

std::string UnreadableFileText(const WalkReport &report)
{
    return English(UnreadableFileMessage(report));
}

} // namespace tessary::engine
