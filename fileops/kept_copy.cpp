// SPDX-License-Identifier: MIT
#include "fileops/kept_copy.h"

#include "engine/safe_open.h"
#include "fileops/file_copy.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <utility>

namespace tessary::fileops {

namespace {

constexpr std::int64_t kNsPerSecond = 1000000000;
// A rewrite within one clock tick of a stamp leaves the stamp as it was on
// kernels that keep times at tick granularity.
constexpr std::int64_t kRecentNs = 2 * kNsPerSecond;

// File systems whose change time no program can set back and that keep
// times to the nanosecond.
bool keepsTrueTimes(int fd)
{
    struct statfs fs
    {
    };
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

// One file seen through two mounts (an overlay and its lower folder, an
// export mounted locally): the same inode number, size and times to the
// nanosecond on another device. It is not a copy of itself.
bool sameFileElsewhere(const struct stat &a, const struct stat &b)
{
    return a.st_ino == b.st_ino && a.st_size == b.st_size
           && engine::PackedStampOf(a) == engine::PackedStampOf(b);
}

bool fitsRule(CopyRule rule, const struct stat &file, const struct stat &copy)
{
    return rule == CopyRule::BeginsWith ? copy.st_size >= file.st_size
                                        : copy.st_size == file.st_size;
}

OpenFile openCopy(const KeptCopy &copy)
{
    std::string name;
    const UniqueFd parent = OpenParentBelow(copy.root.empty() ? "/" : copy.root, copy.path, name);
    if (!parent.valid())
        return {};
    return OpenForReading(parent.get(), name);
}

// Which reason wins when no copy holds: bytes that differ, a copy that
// changed, one that cannot be read, and last, none left.
int weight(FileOutcome outcome)
{
    switch (outcome) {
    case FileOutcome::CopyDiffers:
        return 4;
    case FileOutcome::CopyChanged:
        return 3;
    case FileOutcome::CopyUnreadable:
        return 2;
    default:
        return 1;
    }
}

void note(FileOutcome &worst, FileOutcome seen)
{
    if (weight(seen) > weight(worst))
        worst = seen;
}

} // namespace

OpenFile OpenForReading(int parentFd, const std::string &name)
{
    OpenFile file;
    file.fd = UniqueFd(
        ::openat(parentFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd.valid() && ::fstat(file.fd.get(), &file.st) != 0)
        file.fd.reset();
    return file;
}

OpenFile OpenChecked(int parentFd, const std::string &name, const struct stat &st)
{
    OpenFile file = OpenForReading(parentFd, name);
    if (file.valid()
        && (!SameInode(file.st, st) || file.st.st_size != st.st_size
            || engine::PackedStampOf(file.st) != engine::PackedStampOf(st))) {
        file.fd.reset();
        errno = ESTALE;
    }
    return file;
}

bool SameState(const struct stat &a, const struct stat &b)
{
    return engine::IdentityOf(a) == engine::IdentityOf(b) && a.st_size == b.st_size
           && engine::PackedStampOf(a) == engine::PackedStampOf(b);
}

bool MatchesExpected(const ExpectedFile &expected, const struct stat &st)
{
    if (!S_ISREG(st.st_mode) || static_cast<std::int64_t>(st.st_size) != expected.size)
        return false;
    if (engine::IsKnown(expected.id) && engine::IdentityOf(st) != expected.id)
        return false;
    if (expected.stamp.known())
        return engine::PackedStampOf(st) == expected.stamp;
    return expected.modified == ExpectedFile::kUnknownTime
           || static_cast<std::int64_t>(st.st_mtime) == expected.modified;
}

bool StampsCannotProve(const ExpectedFile &expected, int fd, std::int64_t stampsTakenAfter)
{
    if (!expected.stamp.known() || !keepsTrueTimes(fd))
        return true;
    return expected.stamp.changedNs > stampsTakenAfter * kNsPerSecond - kRecentNs;
}

std::optional<HeldCopy> FindKeptCopy(const SourceCheck &source, const OpenFile &file,
                                     std::int64_t stampsTakenAfter, FileOutcome &outcome,
                                     ByteCheck bytes)
{
    outcome = FileOutcome::LastCopy;
    const bool fileUnproven
        = bytes == ByteCheck::Compare && StampsCannotProve(source, file.fd.get(), stampsTakenAfter);
    for (std::size_t i = 0; i < source.copies->size(); ++i) {
        const KeptCopy &copy = (*source.copies)[i];
        OpenFile kept = openCopy(copy);
        if (!kept.valid()) {
            if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR)
                note(outcome, FileOutcome::CopyUnreadable);
            continue;
        }
        if (engine::IdentityOf(kept.st) == engine::IdentityOf(file.st)
            || sameFileElsewhere(kept.st, file.st))
            continue; // two names of the file about to go
        const bool unchanged
            = S_ISREG(kept.st.st_mode) && fitsRule(source.copyRule, file.st, kept.st)
              && (!engine::IsKnown(copy.file.id) || engine::IdentityOf(kept.st) == copy.file.id);
        const bool stampHolds = MatchesExpected(copy.file, kept.st);
        if (!unchanged || (source.copyRule == CopyRule::Similar && !stampHolds)) {
            note(outcome, FileOutcome::CopyChanged);
            continue;
        }
        const bool compare
            = !stampHolds
              || (bytes == ByteCheck::Compare
                  && (fileUnproven
                      || StampsCannotProve(copy.file, kept.fd.get(), stampsTakenAfter)));
        if (source.copyRule != CopyRule::Similar && compare) {
            // The file's bytes, no further (a copy has at least as many): a
            // size that changes meanwhile shows in the fstat that follows.
            const int err = engine::CompareFileBytes(file.fd.get(), kept.fd.get(), file.st.st_size);
            struct stat after
            {
            };
            if (err == EIO) {
                const bool noStamps = !source.stamp.known() && !copy.file.stamp.known();
                note(outcome, noStamps ? FileOutcome::CopyDiffers : FileOutcome::CopyChanged);
                continue;
            }
            if (err != 0) {
                note(outcome, FileOutcome::CopyUnreadable);
                continue;
            }
            if (::fstat(kept.fd.get(), &after) != 0 || !SameState(after, kept.st)) {
                note(outcome, FileOutcome::CopyChanged);
                continue;
            }
            // What was compared is what goes: a write during the comparison
            // leaves the file alone.
            if (::fstat(file.fd.get(), &after) != 0 || !SameState(after, file.st)) {
                outcome = FileOutcome::Changed;
                return std::nullopt;
            }
        }
        return HeldCopy{i, kept.st, std::move(kept.fd)};
    }
    return std::nullopt;
}

bool CopyStillThere(const SourceCheck &source, const HeldCopy &held)
{
    const KeptCopy &copy = (*source.copies)[held.index];
    std::string name;
    const UniqueFd parent = OpenParentBelow(copy.root.empty() ? "/" : copy.root, copy.path, name);
    struct stat now
    {
    };
    return parent.valid() && ::fstatat(parent.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0
           && SameState(now, held.st);
}

} // namespace tessary::fileops
