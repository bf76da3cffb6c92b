// SPDX-License-Identifier: MIT
#include "fileops/kept_copy.h"

#include "engine/safe_open.h"
#include "fileops/file_copy.h"
#include "fileops/mount_table.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <utility>

namespace tessary::fileops {

namespace {

constexpr std::int64_t kNsPerSecond = 1000000000;
// A rewrite within one clock tick of a stamp leaves the stamp as it was on
// kernels that keep times at tick granularity.
constexpr std::int64_t kRecentNs = 2 * kNsPerSecond;

// The kind of file system an open file lies on (its statfs magic, 0 when it
// cannot be told), asked for once and only when needed.
class FileSystemKind
{
public:
    explicit FileSystemKind(int fd)
        : m_fd(fd)
    {
    }
    unsigned long get()
    {
        if (!m_asked) {
            struct statfs fs
            {
            };
            m_kind = ::fstatfs(m_fd, &fs) == 0 ? static_cast<unsigned long>(fs.f_type) : 0;
            m_asked = true;
        }
        return m_kind;
    }
    // A file system whose change time no program can set back and that
    // keeps times to the nanosecond.
    bool keepsTrueTimes()
    {
        switch (get()) {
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

private:
    int m_fd;
    unsigned long m_kind = 0;
    bool m_asked = false;
};

// Whether stamps alone cannot prove that a file holds the bytes it was
// compared with: it has no stamp, lies on a file system without true times,
// or changed within two seconds of stampsTakenAfter.
bool stampsCannotProve(const ExpectedFile &expected, FileSystemKind &kind,
                       std::int64_t stampsTakenAfter)
{
    if (!expected.stamp.known() || !kind.keepsTrueTimes())
        return true;
    return expected.stamp.changedNs > stampsTakenAfter * kNsPerSecond - kRecentNs;
}

// One file seen through two mounts (an overlay and its lower folder, an
// export mounted locally): the same inode number, size and times to the
// nanosecond on another device. It is not a copy of itself.
bool sameFileElsewhere(const struct stat &a, const struct stat &b)
{
    return a.st_ino == b.st_ino && a.st_size == b.st_size
           && engine::PackedStampOf(a) == engine::PackedStampOf(b);
}

// An open file and the kind of file system it lies on.
struct SeenFile
{
    const OpenFile &file;
    FileSystemKind &kind;
};

// view lies on a FUSE mount that shows the folder of other.
bool fuseViewOf(const SeenFile &view, const SeenFile &other)
{
    if (view.kind.get() != FUSE_SUPER_MAGIC)
        return false;
    const std::string source = MountSourceOf(view.file.fd.get());
    return !source.empty() && SourceShows(source, PathOfFd(other.file.fd.get()));
}

// One file seen twice where a mount makes up device and inode numbers of its
// own (a disk pool over its branch, two mounts of one network share). Where
// either lies on a file system whose stamps are not trusted, an equal size
// and equal times to the nanosecond are one file: copies made apart differ
// at least in their change time, and copies made within one clock tick stay
// rather than risk the last one. A FUSE mount of the other's folder shows
// that very file; it never lies on the same device as that file.
bool twoViewsOfOneFile(const SeenFile &a, const SeenFile &b)
{
    const bool sameTimes = a.file.st.st_size == b.file.st.st_size
                           && engine::PackedStampOf(a.file.st) == engine::PackedStampOf(b.file.st);
    if (!sameTimes && a.file.st.st_dev == b.file.st.st_dev)
        return false;
    if (a.kind.keepsTrueTimes() && b.kind.keepsTrueTimes())
        return false;
    return sameTimes || fuseViewOf(b, a) || fuseViewOf(a, b);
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

std::optional<HeldCopy> FindKeptCopy(const SourceCheck &source, const OpenFile &file,
                                     std::int64_t stampsTakenAfter, FileOutcome &outcome,
                                     ByteCheck bytes)
{
    outcome = FileOutcome::LastCopy;
    FileSystemKind markedKind(file.fd.get());
    const SeenFile marked{file, markedKind};
    for (std::size_t i = 0; i < source.copies->size(); ++i) {
        const KeptCopy &copy = (*source.copies)[i];
        OpenFile kept = openCopy(copy);
        if (!kept.valid()) {
            if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR)
                note(outcome, FileOutcome::CopyUnreadable);
            continue;
        }
        // One device is one file system: its kind is asked for once.
        FileSystemKind ownKind(kept.fd.get());
        FileSystemKind &keptKind = kept.st.st_dev == file.st.st_dev ? markedKind : ownKind;
        const SeenFile seen{kept, keptKind};
        if (engine::IdentityOf(kept.st) == engine::IdentityOf(file.st)
            || sameFileElsewhere(kept.st, file.st) || twoViewsOfOneFile(marked, seen))
            continue; // two names of the file about to go
        const bool unchanged
            = S_ISREG(kept.st.st_mode) && fitsRule(source.copyRule, file.st, kept.st)
              && (!engine::IsKnown(copy.file.id) || engine::IdentityOf(kept.st) == copy.file.id);
        const bool stampHolds = MatchesExpected(copy.file, kept.st);
        if (!unchanged || (source.copyRule == CopyRule::Similar && !stampHolds)) {
            note(outcome, FileOutcome::CopyChanged);
            continue;
        }
        const bool compare = !stampHolds
                             || (bytes == ByteCheck::Compare
                                 && (stampsCannotProve(source, markedKind, stampsTakenAfter)
                                     || stampsCannotProve(copy.file, keptKind, stampsTakenAfter)));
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
    if (!parent.valid())
        return false;
    // Opened afresh, so that a network or FUSE file system looks the name up
    // again rather than answering from what it saw before the file left.
    const UniqueFd fd(
        ::openat(parent.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat now
    {
    };
    return fd.valid() && StatAnsweredNow(fd.get(), now) && SameState(now, held.st);
}

} // namespace tessary::fileops
