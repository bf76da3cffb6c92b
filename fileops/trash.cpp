// SPDX-License-Identifier: MIT
#include "fileops/trash.h"

#include "engine/fd.h"
#include "engine/folders.h"
#include "engine/safe_open.h"
#include "fileops/aside_rename.h"
#include "fileops/free_name.h"
#include "fileops/mount_table.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tessary::fileops {

namespace {

// Moves files into trash folders and brings them back by renaming within one mount, so no file
// contents are copied. TrashCans picks a trash by mount id, keeps its files/ and info/ open and
// reuses them for later files of that mount. A move writes the information file first and renames
// second, and a restore renames first and removes the information file last, so the file in files/
// is described for as long as it lies there. ReadTrashEntry records an entry's state, and
// RestoreFromTrash compares the trash with that record before it renames. Failures travel as errno
// values, with a reason text where the number says too little.
constexpr std::string_view kInfoSuffix = ".trashinfo";

bool isUnreserved(unsigned char c)
{
    // The ranges are spelled out so that the locale has no say, as it would with isalnum. Bytes of
    // multi-byte characters are 128 or more here and fall outside them.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
           || c == '.' || c == '_' || c == '~';
}

// Creates the missing folders of an absolute path, mode 700.
void makeFolders(const std::string &path)
{
    // The search starts at 1 to step over the leading "/": "/home/a/.local" makes "/home", then
    // "/home/a", and the whole path after the loop. Results are ignored because existing folders
    // fail with EEXIST; the caller notices a real failure when it opens the folder.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

// Opens the trash folder name in parentFd, making it (mode 700) when missing.
// A link, anything but a folder, a folder of another user and one that its
// group or others may write are refused: another user could have planted it.
UniqueFd openTrashFolder(int parentFd, const std::string &name, const std::string &shownPath,
                         int &error, engine::MessageTexts &reason)
{
    int fd = ::openat(parentFd, name.c_str(), engine::kFolderBelowToList);
    if (fd < 0 && errno == ENOENT) {
        // EEXIST is no failure: another program may have made the folder since the first open. The
        // second open and the checks below then judge whatever is there.
        if (::mkdirat(parentFd, name.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            reason = OperationReason(
                QT_TRANSLATE_NOOP("FileOperation", "the trash folder %1 cannot be made"),
                {shownPath});
            return {};
        }
        fd = ::openat(parentFd, name.c_str(), engine::kFolderBelowToList);
    }
    if (fd < 0) {
        // Saved before the reason is built, since calls made for it may change errno; the choice
        // of text reads the saved value too.
        error = errno;
        reason = OperationReason(
            error == ELOOP || error == ENOTDIR
                ? QT_TRANSLATE_NOOP("FileOperation", "the trash folder %1 is not a real folder")
                : QT_TRANSLATE_NOOP("FileOperation", "the trash folder %1 cannot be opened"),
            {shownPath});
        return {};
    }
    UniqueFd folder(fd);
    struct stat st
    {
    };
    // The checks look at the open descriptor, not at the name, so they hold for the very folder
    // that is returned. Mode 0755 passes, 0775 is refused for its group write bit. A failing fstat
    // is refused in the same way.
    if (::fstat(folder.get(), &st) != 0 || st.st_uid != ::geteuid()
        || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = EPERM;
        reason = OperationReason(QT_TRANSLATE_NOOP("FileOperation",
                                                   "the trash folder %1 belongs to another user or "
                                                   "can be written by others"),
                                 {shownPath});
        return {};
    }
    return folder;
}

// Opens files/ and info/ below an opened trash folder.
bool openTrashParts(int trashFd, const std::string &trashPath, UniqueFd &files, UniqueFd &info,
                    int &error, engine::MessageTexts &reason)
{
    files = openTrashFolder(trashFd, "files", trashPath + "/files", error, reason);
    if (!files.valid())
        return false;
    info = openTrashFolder(trashFd, "info", trashPath + "/info", error, reason);
    if (!info.valid())
        files.reset(); // a trash without its info/ cannot take a file
    return info.valid();
}

// The path below topdir, or "" when path does not lie below it.
std::string relativeTo(const std::string &path, const std::string &topdir)
{
    // The root already ends with "/", so the general test below, which expects a "/" right after
    // topdir, would not fit it.
    if (topdir == "/")
        return path.size() > 1 && path.front() == '/' ? path.substr(1) : std::string();
    // With topdir "/mnt/usb" the path "/mnt/usb/a" gives "a", while "/mnt/usb2/a" is turned down
    // because the character at index 8 is "2" and not "/". The size test asks for at least one
    // character after the slash, so topdir itself gives "".
    if (path.size() > topdir.size() + 1 && path.compare(0, topdir.size(), topdir) == 0
        && path[topdir.size()] == '/')
        return path.substr(topdir.size() + 1);
    return {};
}

bool writeAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    // A write may take just part of the text, so the loop goes on from done. After EINTR nothing
    // was counted and the same part is written again.
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO; // a write that writes nothing sets no errno of its own
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Writes the .trashinfo under a new name; 0, EEXIST when the name is taken,
// or the errno.
int writeInfo(int infoFd, const std::string &infoName, const std::string &text)
{
    // O_EXCL makes the creation itself the claim on the name: of two programs that try the same
    // one, one gets EEXIST and moves on to another.
    const int fd = ::openat(infoFd, infoName.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const bool written = writeAll(fd, text);
    const int writeError = errno;
    // Some file systems report a failed write no sooner than at close, so its result counts too. A
    // half-written file is removed, as it would hold the name without describing anything.
    if (::close(fd) != 0 || !written) {
        // The error of the write goes before that of the close, and it is picked before unlinkat
        // can change errno.
        const int err = written ? errno : writeError;
        ::unlinkat(infoFd, infoName.c_str(), 0);
        return err != 0 ? err : EIO;
    }
    return 0;
}

// The mount of the nearest folder at or above path that can be opened.
std::optional<std::uint64_t> mountOfNearestFolder(std::string path)
{
    for (;;) {
        const std::size_t slash = path.rfind('/');
        // The last component is cut off before the first open, so the search starts at the parent:
        // "/home/a/.local" tries "/home/a", "/home" and then "/".
        path = slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
        const UniqueFd folder = OpenFolder(path);
        if (folder.valid())
            return MountIdOf(folder.get(), "");
        // Cutting "/" gives "/" again, so without this stop the loop would not end.
        if (path == "/")
            return std::nullopt;
    }
}

// A .trashinfo larger than this was not written by a trash.
constexpr off_t kMaxInfoBytes = 64 * 1024;

// The files/ and info/ folders of the trash that holds a trashed path, and
// the entry's name in files/.
struct EntryParts
{
    UniqueFd files;
    UniqueFd info;
    std::string name;
};

bool openEntryParts(const std::string &trashedPath, EntryParts &parts)
{
    constexpr std::string_view kFiles = "/files";
    const std::size_t slash = trashedPath.rfind('/');
    // The test of slash against the length of "/files" comes first, as the subtraction in the
    // compare would wrap around without it. A path that ends with "/" has no entry name and is
    // refused. Callers read errno after a false, so it is set by hand here.
    if (slash == std::string::npos || slash < kFiles.size() || slash + 1 == trashedPath.size()
        || trashedPath.compare(slash - kFiles.size(), kFiles.size(), kFiles) != 0) {
        errno = EINVAL;
        return false;
    }
    parts.name = trashedPath.substr(slash + 1);
    // For "/files/x" the slash is at 6 and trashEnd is 0: the trash folder is then the root, not
    // an empty path.
    const std::size_t trashEnd = slash - kFiles.size();
    const UniqueFd trash
        = OpenFolder(trashEnd == 0 ? std::string("/") : trashedPath.substr(0, trashEnd));
    if (!trash.valid())
        return false;
    // Missing folders are not made here, unlike in openTrashFolder: ENOENT reaches the caller, and
    // RestoreFromTrash takes it to mean that the entry is gone.
    parts.files = UniqueFd(::openat(trash.get(), "files", engine::kFolderBelowToList));
    if (!parts.files.valid())
        return false;
    parts.info = UniqueFd(::openat(trash.get(), "info", engine::kFolderBelowToList));
    return parts.info.valid();
}

// The value of the first line of text that starts with key, "" when none.
std::string valueOf(const std::string &text, std::string_view key)
{
    for (std::size_t line = 0; line < text.size();) {
        std::size_t end = text.find('\n', line);
        if (end == std::string::npos)
            end = text.size();
        // The key has to stand at the start of a line. As it holds no line break, a match lies
        // within the line and the length below cannot wrap: "Path=a%20b" with "Path=" gives the 5
        // characters from index 5.
        if (text.compare(line, key.size(), key) == 0)
            return text.substr(line + key.size(), end - line - key.size());
        line = end + 1;
    }
    return {};
}

// Reads the Path and DeletionDate of a .trashinfo: 0, or the errno.
int readInfo(int infoFd, const std::string &infoName, std::string &path, std::string &date)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the name leads to a FIFO; the check
    // for a regular file comes after the open.
    const UniqueFd fd(
        ::openat(infoFd, infoName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st
    {
    };
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0)
        return errno;
    // The size is bounded before it decides how much memory the text takes.
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxInfoBytes)
        return EINVAL;
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    if (const int err = engine::ReadUpTo(fd.get(), text.data(), text.size(), 0, done))
        return err;
    text.resize(done);
    path = valueOf(text, "Path=");
    date = valueOf(text, "DeletionDate=");
    return path.empty() || date.empty() ? EINVAL : 0;
}

bool sameEntry(const TrashEntry &entry, const struct stat &st)
{
    // An inode number can be used again once its file is deleted, so size and modification time
    // are compared as well. They also reveal contents that were changed in place.
    return engine::IdentityOf(st) == entry.id && S_ISDIR(st.st_mode) == entry.folder
           && st.st_size == entry.size && engine::PackedStampOf(st).modifiedNs == entry.modifiedNs;
}

// The folder that holds path below root, made (below root, without
// following a link) when it is missing.
UniqueFd openOrMakeParent(const std::string &root, const std::string &path, std::string &name)
{
    UniqueFd parent = OpenParentBelow(root, path, name);
    // Just a missing folder is worth making. Other errors go back with errno as it is, since
    // RestoreFromTrash reads it.
    if (parent.valid() || errno != ENOENT)
        return parent;
    const UniqueFd rootFd = OpenFolder(root);
    const std::size_t slash = path.rfind('/');
    // A last slash before the end of root means that path does not lie below it: root "/home/a/"
    // has 8 characters, and in "/home/b" the slash is at 5, so 6 < 8 refuses it.
    if (!rootFd.valid() || slash + 1 < root.size())
        return {};
    // With root "/home/a/" and path "/home/a/docs/x.txt" start is 8 and the last slash is at 12,
    // which leaves "docs". For "/home/a/x.txt" the slash is at 7, before start, and the empty
    // string stands for root itself.
    const std::size_t start = root.size();
    return OpenOrMakeBelow(rootFd.get(),
                           slash < start ? std::string() : path.substr(start, slash - start));
}

RestoreResult restoreFailure(RestoreOutcome outcome, int error, engine::MessageTexts reason = {})
{
    RestoreResult result;
    result.outcome = outcome;
    result.error = error;
    result.reason = std::move(reason);
    return result;
}

} // namespace

std::string HomeTrashPath()
{
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return std::string(dataHome) + "/Trash";
    const std::string home = engine::HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share/Trash";
}

std::string PercentEncodePath(std::string_view path)
{
    // 17 places, because the literal brings its terminating null along.
    static constexpr std::array<char, 17> kHex = {"0123456789ABCDEF"};
    std::string encoded;
    encoded.reserve(path.size());
    for (const char c : path) {
        // Plain char may be signed; without this a byte such as 0xC3 could give a negative index
        // into kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte) || c == '/') {
            encoded.push_back(c);
            continue;
        }
        // A space (0x20) becomes "%20" and a line break "%0A", so a file name cannot start a new
        // line in the .trashinfo.
        encoded.push_back('%');
        encoded.push_back(kHex[byte >> 4U]);
        encoded.push_back(kHex[byte & 0x0FU]);
    }
    return encoded;
}

std::string TrashInfoText(std::string_view encodedPath, std::time_t deletionDate)
{
    std::tm local{};
    ::localtime_r(&deletionDate, &local);
    std::array<char, 32> date{};
    std::strftime(date.data(), date.size(), "%Y-%m-%dT%H:%M:%S", &local);
    // The path has to come in encoded already, as it is written as it stands. The date carries no
    // zone offset.
    return "[Trash Info]\nPath=" + std::string(encodedPath) + "\nDeletionDate=" + date.data()
           + "\n";
}

void TrashCans::lookUpHome()
{
    // Set before anything can fail, so that a failed lookup is remembered in m_home and not
    // repeated for each file.
    m_homeLooked = true;
    const std::string trashPath = HomeTrashPath();
    if (trashPath.empty()) {
        // m_homeMount stays empty on this way out, so canFor matches no file with the home trash
        // and turns to the trash of the file's own mount.
        m_home.error = ENOENT;
        m_home.reason = OperationReason(
            QT_TRANSLATE_NOOP("FileOperation", "there is no home folder for the trash"));
        return;
    }
    // 6 is the length of "/Trash", with which HomeTrashPath ends what it returns:
    // "/home/a/.local/share/Trash" gives "/home/a/.local/share".
    const std::string dataHome = trashPath.substr(0, trashPath.size() - 6);
    makeFolders(dataHome);
    const UniqueFd dataHomeFd = OpenFolder(dataHome);
    if (!dataHomeFd.valid()) {
        m_home.error = errno;
        m_home.reason = OperationReason(
            QT_TRANSLATE_NOOP("FileOperation", "the folder %1 of the trash cannot be opened"),
            {dataHome});
        // The files of its mount get this reason rather than the trash at the
        // top of that mount.
        m_homeMount = mountOfNearestFolder(dataHome);
        return;
    }
    // Noted before the trash is opened: if that is refused, files of this mount still find m_home
    // and its reason.
    m_homeMount = MountIdOf(dataHomeFd.get(), "");
    const UniqueFd trash
        = openTrashFolder(dataHomeFd.get(), "Trash", trashPath, m_home.error, m_home.reason);
    if (!trash.valid()
        || !openTrashParts(trash.get(), trashPath, m_home.files, m_home.info, m_home.error,
                           m_home.reason))
        return;
    // Trash can be a mount point of its own. Renames work just within one mount, so the id of the
    // folder itself replaces that of its parent.
    m_homeMount = MountIdOf(trash.get(), "");
    m_home.filesPath = trashPath + "/files/";
}

TrashCans::Can TrashCans::topdirCan(int parentFd, const std::string &name,
                                    std::uint64_t mountId) const
{
    Can can;
    const std::optional<MountPoint> mount = MountOf(parentFd, name);
    const UniqueFd top = mount ? OpenFolder(mount->path) : UniqueFd();
    // Another mount may lie over this mount point, and opening the path then leads into that one.
    // Comparing the ids catches this; an id that cannot be told counts as different.
    if (!top.valid() || MountIdOf(top.get(), "") != mountId) {
        can.error = ENOENT;
        can.reason = OperationReason(
            QT_TRANSLATE_NOOP("FileOperation", "the top folder of its mount cannot be found"));
        return can;
    }
    can.topdir = mount->path;
    // Empty for the root, so that the paths built from it start with "/.Trash" and not "//.Trash".
    const std::string base = can.topdir == "/" ? std::string() : can.topdir;
    const std::string uid = std::to_string(::geteuid());

    // $topdir/.Trash is shared: only a real sticky folder may hold our $uid folder.
    const UniqueFd shared(::openat(top.get(), ".Trash", engine::kFolderBelowToList));
    struct stat st
    {
    };
    if (shared.valid() && ::fstat(shared.get(), &st) == 0 && (st.st_mode & S_ISVTX) != 0) {
        const std::string path = base + "/.Trash/" + uid;
        // Kept apart from can.error, as a failure here is not final: the user's own folder beside
        // .Trash is tried next. For uid 1000 on "/mnt/usb" the order is "/mnt/usb/.Trash/1000",
        // then "/mnt/usb/.Trash-1000".
        int error = 0;
        engine::MessageTexts reason;
        const UniqueFd own = openTrashFolder(shared.get(), uid, path, error, reason);
        if (own.valid() && openTrashParts(own.get(), path, can.files, can.info, error, reason)) {
            can.filesPath = path + "/files/";
            return can;
        }
    }
    const std::string path = base + "/.Trash-" + uid;
    const UniqueFd own = openTrashFolder(top.get(), ".Trash-" + uid, path, can.error, can.reason);
    if (own.valid() && openTrashParts(own.get(), path, can.files, can.info, can.error, can.reason))
        can.filesPath = path + "/files/";
    return can;
}

const TrashCans::Can &TrashCans::canFor(int parentFd, const std::string &name)
{
    // Has to come first, because the comparison with m_homeMount below depends on it.
    if (!m_homeLooked)
        lookUpHome();
    const std::optional<std::uint64_t> mountId = MountIdOf(parentFd, name);
    if (!mountId) {
        m_unknownMount.error = errno != 0 ? errno : EINVAL;
        m_unknownMount.reason
            = OperationReason(QT_TRANSLATE_NOOP("FileOperation", "its mount cannot be told"));
        return m_unknownMount;
    }
    // Holds for a home trash that could not be opened too; the caller sees its invalid descriptors
    // and passes on its reason.
    if (m_homeMount && *mountId == *m_homeMount)
        return m_home;
    auto found = m_byMount.find(*mountId);
    // Failures are kept as well, so a mount is looked up once. A std::map does not move its
    // elements, so references handed out earlier stay valid when others are added.
    if (found == m_byMount.end())
        found = m_byMount.emplace(*mountId, topdirCan(parentFd, name, *mountId)).first;
    return found->second;
}

TrashResult TrashCans::moveToTrash(int parentFd, const std::string &name, const std::string &path,
                                   const struct stat &checked)
{
    const Can &can = canFor(parentFd, name);
    // EPERM stands in when no error was noted, since 0 would tell the caller that the file is in
    // the trash.
    if (!can.files.valid() || !can.info.valid())
        return {can.error != 0 ? can.error : EPERM, false, can.reason, {}, {}, {}};
    std::string shown = path;
    if (!can.topdir.empty()) {
        // Relative to the mount, so that the entry restores wherever the drive is mounted.
        shown = relativeTo(path, can.topdir);
        // The given path may lead through a link and so not start with topdir; the path of the
        // open parent folder is tried next, and the path as given is the last resort.
        if (shown.empty())
            shown = relativeTo(PathOfFd(parentFd) + "/" + name, can.topdir);
        if (shown.empty())
            shown = path;
    }
    const std::string info = TrashInfoText(PercentEncodePath(shown), std::time(nullptr));
    for (int n = 1; n <= kMaxNameTries; ++n) {
        // Room is left for the suffix: with a NAME_MAX of 255 the limit is 255 - 10 = 245, so the
        // name of the .trashinfo still fits.
        const std::string candidate = CandidateName(name, n, NAME_MAX - kInfoSuffix.size());
        const std::string infoName = candidate + std::string(kInfoSuffix);
        const int infoError = writeInfo(can.info.get(), infoName, info);
        if (infoError == EEXIST)
            continue;
        if (infoError != 0)
            return {infoError,
                    false,
                    OperationReason(QT_TRANSLATE_NOOP("FileOperation",
                                                      "its trash information cannot be written")),
                    {},
                    {},
                    {}};
        const int moveError = RenameNoReplaceAt(parentFd, name, can.files.get(), candidate);
        if (moveError != 0) {
            ::unlinkat(can.info.get(), infoName.c_str(), 0);
            if (moveError == EEXIST)
                continue; // an orphan in files/ holds the name
            return {moveError, false, {}, {}, {}, {}};
        }
        struct stat moved
        {
        };
        // The check comes after the rename because the name can change hands at any moment before
        // it; what arrived in files/ is what has to be the checked inode.
        const bool same
            = ::fstatat(can.files.get(), candidate.c_str(), &moved, AT_SYMLINK_NOFOLLOW) == 0
              && SameInode(moved, checked);
        if (same)
            return {0, false, {}, can.filesPath + candidate, candidate, infoName};
        // The name led to another file by the time it was renamed: put that one back.
        if (RenameNoReplaceAt(can.files.get(), candidate, parentFd, name) == 0)
            ::unlinkat(can.info.get(), infoName.c_str(), 0);
        // Where the way back fails, the .trashinfo stays, as the file it belongs to still lies in
        // files/.
        return {ESTALE, true, {}, {}, {}, {}};
    }
    return {
        EEXIST,
        false,
        OperationReason(QT_TRANSLATE_NOOP("FileOperation", "no free name is left in the trash")),
        {},
        {},
        {}};
}

int TrashCans::putBack(int parentFd, const std::string &name, const TrashResult &trashed,
                       std::string &restoredName)
{
    // The name is free now; the file was renamed within the folder's mount.
    const Can &can = canFor(parentFd, "");
    if (!can.files.valid() || !can.info.valid())
        return can.error != 0 ? can.error : EPERM;
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const std::string candidate = CandidateName(name, n);
        const int err
            = RenameNoReplaceAt(can.files.get(), trashed.trashedName, parentFd, candidate);
        if (err == EEXIST)
            continue;
        // The file is still in the trash here, so its .trashinfo is left in place.
        if (err != 0)
            return err;
        ::unlinkat(can.info.get(), trashed.infoName.c_str(), 0);
        restoredName = candidate;
        return 0;
    }
    return EEXIST;
}

int ReadTrashEntry(const std::string &trashedPath, TrashEntry &entry)
{
    EntryParts parts;
    if (!openEntryParts(trashedPath, parts))
        return errno;
    struct stat st
    {
    };
    if (::fstatat(parts.files.get(), parts.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    entry.trashedPath = trashedPath;
    entry.id = engine::IdentityOf(st);
    entry.folder = S_ISDIR(st.st_mode);
    entry.size = st.st_size;
    entry.modifiedNs = engine::PackedStampOf(st).modifiedNs;
    // By now the other fields are filled, so after an error entry is partly set and must not be
    // used for a restore.
    return readInfo(parts.info.get(), parts.name + std::string(kInfoSuffix), entry.infoPath,
                    entry.deletionDate);
}

bool TrashInfoNames(const std::string &infoPath, const std::string &path)
{
    // The encoded forms are compared, so nothing has to be decoded. "docs/a%20b" names
    // "/mnt/usb/docs/a b", but "ocs/a%20b" does not, as the character before it is "d" and not
    // "/".
    const std::string encoded = PercentEncodePath(path);
    if (encoded == infoPath)
        return true;
    // Relative to the top of the mount: the encoded path ends with "/" and it.
    return !infoPath.empty() && infoPath.front() != '/' && encoded.size() > infoPath.size()
           && encoded.compare(encoded.size() - infoPath.size(), infoPath.size(), infoPath) == 0
           && encoded[encoded.size() - infoPath.size() - 1] == '/';
}

RestoreResult RestoreFromTrash(const TrashEntry &entry, const std::string &root,
                               const std::string &path)
{
    std::string name;
    const UniqueFd parent = openOrMakeParent(root, path, name);
    // Kept for later, since the calls below change errno. A missing parent is reported after the
    // checks of the trash, so that Gone and Changed take precedence over it.
    const int parentError = parent.valid() ? 0 : errno;
    RestoreResult result;
    // Looked at before the trash: an entry that another program restored is missing there and
    // would otherwise be reported as Gone.
    if (parent.valid()
        && ::fstatat(parent.get(), name.c_str(), &result.st, AT_SYMLINK_NOFOLLOW) == 0
        && engine::IdentityOf(result.st) == entry.id) {
        result.outcome = RestoreOutcome::AlreadyBack;
        result.restoredPath = path;
        return result;
    }
    EntryParts parts;
    if (!openEntryParts(entry.trashedPath, parts))
        return errno == ENOENT
                   ? restoreFailure(RestoreOutcome::Gone, ENOENT)
                   : restoreFailure(RestoreOutcome::Failed, errno,
                                    OperationReason(QT_TRANSLATE_NOOP(
                                        "FileOperation", "the trash cannot be opened")));
    struct stat inTrash
    {
    };
    if (::fstatat(parts.files.get(), parts.name.c_str(), &inTrash, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? restoreFailure(RestoreOutcome::Gone, ENOENT)
                               : restoreFailure(RestoreOutcome::Failed, errno);
    const std::string infoName = parts.name + std::string(kInfoSuffix);
    std::string infoPath;
    std::string date;
    const int infoError = readInfo(parts.info.get(), infoName, infoPath, date);
    if (infoError == ENOENT)
        return restoreFailure(RestoreOutcome::Gone, ENOENT);
    // A .trashinfo that cannot be read, is too large or lacks a value counts as changed too. The
    // path is compared in its encoded form, as ReadTrashEntry stored it.
    if (infoError != 0 || !sameEntry(entry, inTrash) || infoPath != entry.infoPath
        || date != entry.deletionDate)
        return restoreFailure(RestoreOutcome::Changed, ESTALE);
    if (!parent.valid())
        return restoreFailure(RestoreOutcome::Failed, parentError,
                              OperationReason(QT_TRANSLATE_NOOP(
                                  "FileOperation", "its folder cannot be reached or made")));
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const std::string candidate = CandidateName(name, n);
        const int err = RenameNoReplaceAt(parts.files.get(), parts.name, parent.get(), candidate);
        if (err == EEXIST)
            continue;
        if (err != 0)
            return restoreFailure(RestoreOutcome::Failed, err);
        // The entry's name may have been given to another file since sameEntry looked, so the
        // identity is checked again at the target. This also fills result.st for the caller.
        if (::fstatat(parent.get(), candidate.c_str(), &result.st, AT_SYMLINK_NOFOLLOW) != 0
            || engine::IdentityOf(result.st) != entry.id) {
            // Another file took the entry's name in the trash meanwhile: it goes back.
            if (const int back
                = RenameNoReplaceAt(parent.get(), candidate, parts.files.get(), parts.name))
                return restoreFailure(
                    RestoreOutcome::Failed, back,
                    OperationReason(
                        QT_TRANSLATE_NOOP("FileOperation",
                                          "another file took its place in the trash; it "
                                          "was renamed to %1 and cannot be renamed back"),
                        {folder + candidate}));
            return restoreFailure(RestoreOutcome::Changed, ESTALE);
        }
        ::unlinkat(parts.info.get(), infoName.c_str(), 0);
        result.outcome = RestoreOutcome::Restored;
        result.restoredPath = folder + candidate;
        return result;
    }
    // Reached when each candidate name was taken; the entry and its .trashinfo are untouched.
    return restoreFailure(
        RestoreOutcome::Failed, EEXIST,
        OperationReason(QT_TRANSLATE_NOOP("FileOperation", "no free name is left beside it")));
}

} // namespace tessary::fileops
