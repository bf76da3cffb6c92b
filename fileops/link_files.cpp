// SPDX-License-Identifier: MIT
#include "fileops/link_files.h"

#include "engine/safe_open.h"
#include "fileops/aside_rename.h"
#include "fileops/fileops_seams_p.h"
#include "fileops/folder_access.h"
#include "fileops/kept_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace tessary::fileops {

engine::TestSeam<bool()> renameAsideOnly;
engine::TestSeam<void()> beforeSwap;
engine::TestSeam<DedupeCall()> dedupeCall;

namespace {

// The largest range one FIDEDUPERANGE call shares on every file system.
constexpr std::int64_t kRangeBytes = std::int64_t{16} * 1024 * 1024;

FileOpResult cannotLink(int error, engine::MessageTexts reason, const engine::FileIdentity &id)
{
    FileOpResult result = OutcomeResult(FileOutcome::CannotLink, id);
    result.error = error;
    result.reason = std::move(reason);
    return result;
}

FileOpResult failedFor(int error, engine::MessageTexts reason, const engine::FileIdentity &id)
{
    FileOpResult result = FailedResult(error, std::move(reason));
    result.id = id;
    return result;
}

// The check with the stamps this command's hard links gave its copies.
SourceCheck restamped(const SourceCheck &check, const RelinkedCopies &relinked)
{
    if (relinked.empty())
        return check;
    std::vector<KeptCopy> copies = *check.copies;
    bool any = false;
    for (KeptCopy &copy : copies) {
        const auto found = relinked.find(copy.file.id);
        if (engine::IsKnown(copy.file.id) && found != relinked.end()) {
            copy.file.stamp = found->second;
            any = true;
        }
    }
    if (!any)
        return check;
    SourceCheck adjusted = check;
    adjusted.copies = std::make_shared<const std::vector<KeptCopy>>(std::move(copies));
    return adjusted;
}

// The file is one of its copies already: an earlier hard link made it so.
bool isOneOf(const SourceCheck &source, const OpenFile &file)
{
    for (const KeptCopy &copy : *source.copies) {
        std::string name;
        const UniqueFd parent
            = OpenParentBelow(copy.root.empty() ? "/" : copy.root, copy.path, name);
        struct stat st
        {
        };
        if (parent.valid() && ::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && SameInode(st, file.st))
            return true;
    }
    return false;
}

FileOpResult alreadyLinked(const OpenFile &file)
{
    FileOpResult result = OutcomeResult(FileOutcome::Done, engine::IdentityOf(file.st));
    result.newId = result.id;
    result.newStamp = engine::PackedStampOf(file.st);
    result.newSize = file.st.st_size;
    return result;
}

// --- reflinks ---

// The most destinations one FIDEDUPERANGE call takes: its request must fit
// in one page, and no page is smaller than 4 KiB.
constexpr std::size_t kMaxDestinations
    = (4096 - sizeof(file_dedupe_range)) / sizeof(file_dedupe_range_info);

int systemDedupe(int source, file_dedupe_range *range)
{
    return ::ioctl(source, FIDEDUPERANGE, range);
}

// Why no range could be shared, for a file system or a file that cannot share.
bool cannotShare(int err)
{
    return err == EOPNOTSUPP || err == ENOTSUP || err == EINVAL || err == EXDEV || err == EPERM
           || err == ENOTTY || err == ETXTBSY;
}

// A file stops sharing where it is: why, with what it shared so far.
void stopSharing(std::optional<FileOpResult> &slot, FileOpResult result, std::int64_t shared)
{
    if (shared > 0)
        result.reason = OperationReason(
            QT_TRANSLATE_NOOP("FileOperation",
                              "only its first %1 bytes share their blocks with its copy"),
            {std::to_string(shared)});
    result.freed = shared;
    slot = std::move(result);
}

// --- hard links ---

// The name of the file to link, in its folder.
struct Place
{
    int parent = -1;
    const std::string &folderPath; // ends with "/"
    const std::string &name;
};

// Links the inode of the open file fd under name in folder: through its
// /proc/self/fd entry, or where /proc is missing through AT_EMPTY_PATH.
// 0, or the errno (ENOENT when the inode has no name left).
int linkInode(int fd, int folder, const std::string &name)
{
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    int err = errno;
    if (err == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        err = errno;
    }
    return err;
}

// A link to the copy under a hidden name, made by this run and not needed.
// It goes only while the copy has another name, or while the file, whose
// bytes were found equal to the copy's, still has its name, unwritten.
void dropLink(int parent, const std::string &hidden, const HeldCopy &held, const OpenFile &file)
{
    struct stat st
    {
    };
    if (::fstatat(parent, hidden.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !SameInode(st, held.st))
        return;
    struct stat old
    {
    };
    const bool fileStays
        = ::fstat(file.fd.get(), &old) == 0 && old.st_nlink > 0 && old.st_size == file.st.st_size
          && engine::PackedStampOf(old).modifiedNs == engine::PackedStampOf(file.st).modifiedNs;
    if (st.st_nlink > 1 || fileStays)
        ::unlinkat(parent, hidden.c_str(), 0);
}

// The copy as the link left it: the same size and modification time as when
// it was checked (its change time moves with every link and rename), as its
// file system answers, which a FUSE or network cache may not yet know.
bool unwritten(HeldCopy &held)
{
    struct stat now
    {
    };
    if (!StatAnsweredNow(held.fd.get(), now) || now.st_size != held.st.st_size
        || engine::PackedStampOf(now).modifiedNs != engine::PackedStampOf(held.st).modifiedNs)
        return false;
    held.st = now;
    return true;
}

// After the file left its name: the copy's name still leads to the checked
// copy, unwritten since.
bool copyStillThere(const SourceCheck &source, HeldCopy &held)
{
    return unwritten(held) && CopyStillThere(source, held);
}

bool exchange(int parent, const std::string &a, const std::string &b)
{
    return ::renameat2(parent, a.c_str(), parent, b.c_str(), RENAME_EXCHANGE) == 0;
}

// The name now leads to the copy: the result, with what the name is now,
// and the bytes freed when the old file's last link went.
FileOpResult linked(int parent, const std::string &name, const OpenFile &file)
{
    FileOpResult result = OutcomeResult(FileOutcome::Done, engine::IdentityOf(file.st));
    struct stat now
    {
    };
    if (::fstatat(parent, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) {
        result.newId = engine::IdentityOf(now);
        result.newStamp = engine::PackedStampOf(now);
        result.newSize = now.st_size;
    }
    struct stat old
    {
    };
    if (::fstat(file.fd.get(), &old) == 0 && old.st_nlink == 0)
        result.freed = file.st.st_size;
    return result;
}

// After the exchange went wrong: the name gets back what it had.
FileOpResult exchangeBack(int parent, const std::string &name, const std::string &hidden,
                          const OpenFile &file, const HeldCopy &held, FileOutcome why)
{
    const engine::FileIdentity id = engine::IdentityOf(file.st);
    if (!exchange(parent, hidden, name))
        return failedFor(errno,
                         OperationReason(QT_TRANSLATE_NOOP("FileOperation",
                                                           "it was exchanged with %1 and cannot "
                                                           "be exchanged back"),
                                         {hidden}),
                         id);
    dropLink(parent, hidden, held, file);
    FileOpResult result = OutcomeResult(why, id);
    NoteCameBack(result, parent, name);
    return result;
}

// Where the file system refuses the exchange: the file leaves its name for
// a hidden one first, and the link takes the name.
FileOpResult swapByAside(const SourceCheck &source, const Place &place, const std::string &hidden,
                         const OpenFile &file, HeldCopy &held)
{
    const int parent = place.parent;
    const std::string &name = place.name;
    const engine::FileIdentity id = engine::IdentityOf(file.st);
    std::string aside;
    if (std::optional<FileOpResult> notAside
        = RenameAside(parent, place.folderPath, name, file.st, aside)) {
        dropLink(parent, hidden, held, file);
        return *notAside;
    }
    if (!copyStillThere(source, held)) {
        dropLink(parent, hidden, held, file);
        return PutBack(parent, aside, parent, place.folderPath, name, FileOutcome::CopyChanged, id);
    }
    if (const int err = RenameNoReplaceAt(parent, hidden, parent, name)) {
        dropLink(parent, hidden, held, file);
        FileOpResult failure
            = PutBack(parent, aside, parent, place.folderPath, name, FileOutcome::Failed, id);
        if (failure.putBack)
            failure.error = err;
        return failure;
    }
    if (::unlinkat(parent, aside.c_str(), 0) != 0)
        return failedFor(errno,
                         OperationReason(QT_TRANSLATE_NOOP("FileOperation",
                                                           "it is linked to its copy, but its old "
                                                           "file stays as %1"),
                                         {aside}),
                         id);
    return linked(parent, name, file);
}

FileOpResult swapIn(const SourceCheck &source, const Place &place, const std::string &hidden,
                    const OpenFile &file, HeldCopy &held)
{
    const int parent = place.parent;
    const std::string &name = place.name;
    const engine::FileIdentity id = engine::IdentityOf(file.st);
    const bool asideOnly = renameAsideOnly();
    if (asideOnly || !exchange(parent, hidden, name)) {
        const int err = asideOnly ? EINVAL : errno;
        if (RenameUnsupported(err) && err != EPERM)
            return swapByAside(source, place, hidden, file, held);
        dropLink(parent, hidden, held, file);
        return failedFor(err, {}, id);
    }
    struct stat out
    {
    };
    if (::fstatat(parent, hidden.c_str(), &out, AT_SYMLINK_NOFOLLOW) != 0
        || !SameContentState(out, file.st))
        return exchangeBack(parent, name, hidden, file, held, FileOutcome::Changed);
    if (!copyStillThere(source, held))
        return exchangeBack(parent, name, hidden, file, held, FileOutcome::CopyChanged);
    if (::unlinkat(parent, hidden.c_str(), 0) != 0) {
        const int err = errno;
        FileOpResult failure = exchangeBack(parent, name, hidden, file, held, FileOutcome::Failed);
        if (failure.putBack)
            failure.error = err;
        return failure;
    }
    return linked(parent, name, file);
}

FileOpResult hardLink(const SourceCheck &source, const Place &place, const OpenFile &file,
                      HeldCopy &held)
{
    const int parent = place.parent;
    const engine::FileIdentity id = engine::IdentityOf(file.st);
    if (file.st.st_uid != held.st.st_uid || file.st.st_gid != held.st.st_gid
        || file.st.st_mode != held.st.st_mode)
        return cannotLink(
            0, OperationReason(QT_TRANSLATE_NOOP("FileOperation", "owner or permissions differ")),
            id);
    struct stat now
    {
    };
    if (::fstat(held.fd.get(), &now) != 0 || !SameState(now, held.st))
        return OutcomeResult(FileOutcome::CopyChanged, id);
    const std::string hidden = AsideName();
    if (const int err = linkInode(held.fd.get(), parent, hidden)) {
        if (err == ENOENT)
            return OutcomeResult(FileOutcome::CopyChanged, id); // the copy lost its last name
        if (err == EXDEV || err == EMLINK || err == EPERM)
            return cannotLink(err, {}, id);
        return failedFor(err,
                         OperationReason(QT_TRANSLATE_NOOP(
                             "FileOperation", "no link to its copy can be made in its folder")),
                         id);
    }
    if (!unwritten(held)) {
        dropLink(parent, hidden, held, file);
        return OutcomeResult(FileOutcome::CopyChanged, id);
    }
    beforeSwap();
    return swapIn(source, place, hidden, file, held);
}

// The file opened and checked, and the copy found for it; a result when the
// file stays or is one of its copies already.
std::optional<FileOpResult> findCopy(const SourceCheck &source, int parent, const std::string &name,
                                     const struct stat &st, std::int64_t stampsTakenAfter,
                                     ByteCheck bytes, OpenFile &file, std::optional<HeldCopy> &held)
{
    const engine::FileIdentity id = engine::IdentityOf(st);
    if (source.copyRule != CopyRule::SameBytes)
        return failedFor(
            EINVAL,
            OperationReason(QT_TRANSLATE_NOOP(
                "FileOperation", "only a copy with the same bytes can stand in for it")),
            id);
    if (!source.copies || source.copies->empty())
        return OutcomeResult(FileOutcome::LastCopy, id);
    file = OpenChecked(parent, name, st);
    if (!file.valid())
        return OutcomeResult(FileOutcome::Changed, id);
    FileOutcome why = FileOutcome::LastCopy;
    held = FindKeptCopy(source, file, stampsTakenAfter, why, bytes);
    if (!held && why == FileOutcome::LastCopy && isOneOf(source, file))
        return alreadyLinked(file);
    if (!held)
        return OutcomeResult(why, id);
    return std::nullopt;
}

} // namespace

struct ReflinkBatch::Shared
{
    struct File
    {
        std::size_t index = 0;
        OpenFile file;
        std::size_t copy = 0; // into copies
        std::int64_t shared = 0;
        std::optional<FileOpResult> result; // once no more of it is shared
    };
    // Each copy once, however many files found it.
    std::vector<HeldCopy> copies;
    std::vector<File> files;

    std::size_t copyOf(HeldCopy held);
    void shareWith(std::size_t copy);
    void shareRange(int source, const std::vector<File *> &files, std::int64_t offset,
                    std::int64_t length);
};

std::size_t ReflinkBatch::Shared::copyOf(HeldCopy held)
{
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (SameState(copies[i].st, held.st))
            return i;
    copies.push_back(std::move(held));
    return copies.size() - 1;
}

void ReflinkBatch::Shared::shareRange(int source, const std::vector<File *> &slice,
                                      std::int64_t offset, std::int64_t length)
{
    const std::size_t count = slice.size();
    auto request = std::make_unique<std::byte[]>(sizeof(file_dedupe_range)
                                                 + count * sizeof(file_dedupe_range_info));
    auto *range = reinterpret_cast<file_dedupe_range *>(request.get());
    range->src_offset = static_cast<std::uint64_t>(offset);
    range->src_length = static_cast<std::uint64_t>(length);
    range->dest_count = static_cast<std::uint16_t>(count);
    for (std::size_t k = 0; k < count; ++k) {
        range->info[k].dest_fd = slice[k]->file.fd.get();
        range->info[k].dest_offset = static_cast<std::uint64_t>(offset);
    }
    const DedupeCall inPlace = dedupeCall();
    const int callError
        = (inPlace != nullptr ? inPlace : systemDedupe)(source, range) == 0 ? 0 : errno;
    for (std::size_t k = 0; k < count; ++k) {
        File &file = *slice[k];
        const file_dedupe_range_info &info = range->info[k];
        const engine::FileIdentity id = engine::IdentityOf(file.file.st);
        int err = callError != 0 ? callError : info.status < 0 ? -info.status : 0;
        if (err == 0 && info.status == FILE_DEDUPE_RANGE_DIFFERS) {
            stopSharing(file.result, OutcomeResult(FileOutcome::CopyChanged, id), file.shared);
            continue;
        }
        if (err == 0 && info.bytes_deduped == 0)
            err = EIO;
        if (err != 0) {
            stopSharing(
                file.result,
                file.shared == 0 && cannotShare(err)
                    ? cannotLink(err, {}, id)
                    : failedFor(err,
                                OperationReason(QT_TRANSLATE_NOOP(
                                    "FileOperation", "its copy's blocks cannot be shared with it")),
                                id),
                file.shared);
            continue;
        }
        file.shared += std::min(static_cast<std::int64_t>(info.bytes_deduped), length);
    }
}

// Shares the copy's blocks with the files that found it, range by range,
// those furthest behind first, as many files a call as the kernel takes.
void ReflinkBatch::Shared::shareWith(std::size_t copy)
{
    const int source = copies[copy].fd.get();
    const std::int64_t size = copies[copy].st.st_size;
    for (;;) {
        std::vector<File *> behind;
        std::int64_t offset = size;
        for (File &file : files)
            if (file.copy == copy && !file.result && file.shared < size)
                offset = std::min(offset, file.shared);
        if (offset == size)
            return;
        for (File &file : files)
            if (file.copy == copy && !file.result && file.shared == offset
                && behind.size() < kMaxDestinations)
                behind.push_back(&file);
        shareRange(source, behind, offset, std::min(kRangeBytes, size - offset));
    }
}

ReflinkBatch::ReflinkBatch()
    : m_shared(std::make_unique<Shared>())
{
}

ReflinkBatch::~ReflinkBatch() = default;

std::optional<FileOpResult> ReflinkBatch::add(std::size_t index, const SourceCheck &check,
                                              int parent, const std::string &name,
                                              const struct stat &st, std::int64_t stampsTakenAfter)
{
    OpenFile file;
    std::optional<HeldCopy> held;
    if (std::optional<FileOpResult> stays
        = findCopy(check, parent, name, st, stampsTakenAfter, ByteCheck::ByTheKernel, file, held))
        return stays;
    const std::size_t copy = m_shared->copyOf(std::move(*held));
    m_shared->files.push_back({index, std::move(file), copy, 0, std::nullopt});
    return std::nullopt;
}

bool ReflinkBatch::full() const
{
    return m_shared->files.size() >= kMaxDestinations;
}

void ReflinkBatch::share(std::vector<FileOpResult> &results)
{
    for (std::size_t copy = 0; copy < m_shared->copies.size(); ++copy)
        m_shared->shareWith(copy);
    for (Shared::File &file : m_shared->files) {
        FileOpResult result;
        if (file.result) {
            result = std::move(*file.result);
        } else {
            result = OutcomeResult(FileOutcome::Done, engine::IdentityOf(file.file.st));
            struct stat now
            {
            };
            if (::fstat(file.file.fd.get(), &now) == 0) {
                result.newId = engine::IdentityOf(now);
                result.newStamp = engine::PackedStampOf(now);
                result.newSize = now.st_size;
            }
            result.freed = file.shared;
        }
        if (file.index < results.size())
            results[file.index] = std::move(result);
    }
    m_shared->files.clear();
    m_shared->copies.clear();
}

FileOpResult LinkFile(LinkKind kind, const SourceCheck &check, int parent,
                      const std::string &folderPath, const std::string &name, const struct stat &st,
                      std::int64_t stampsTakenAfter, RelinkedCopies &relinked)
{
    if (kind == LinkKind::Reflink) {
        ReflinkBatch batch;
        if (std::optional<FileOpResult> stays
            = batch.add(0, check, parent, name, st, stampsTakenAfter))
            return *stays;
        std::vector<FileOpResult> results(1);
        batch.share(results);
        return results.front();
    }
    const SourceCheck source = restamped(check, relinked);
    OpenFile file;
    std::optional<HeldCopy> held;
    if (std::optional<FileOpResult> stays
        = findCopy(source, parent, name, st, stampsTakenAfter, ByteCheck::Compare, file, held))
        return *stays;
    const struct stat checked = held->st;
    FileOpResult result = hardLink(source, {parent, folderPath, name}, file, *held);
    struct stat after
    {
    };
    if (StatAnsweredNow(held->fd.get(), after) && SameContentState(after, checked)
        && engine::PackedStampOf(after) != engine::PackedStampOf(checked))
        relinked[engine::IdentityOf(after)] = engine::PackedStampOf(after);
    return result;
}

} // namespace tessary::fileops
