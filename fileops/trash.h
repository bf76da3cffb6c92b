// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_stamp.h"
#include "engine/message_text.h"
#include "fileops/folder_access.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace tessary::fileops {

// What became of one file or folder sent to the trash.
struct TrashResult
{
    int error = 0;               // 0: it is in the trash
    bool swapped = false;        // the name no longer led to the checked file; it was left alone
    engine::MessageTexts reason; // why it could not go, when the errno alone does not say it
    std::string trashedPath;     // where it is now
    std::string trashedName;     // its name in the trash's files/ folder
    std::string infoName;        // its .trashinfo in info/
};

// The trash of the desktop, laid out as the freedesktop.org desktops lay
// it out: files/ and info/*.trashinfo in the home trash for what lies on the
// home trash's mount, else in $topdir/.Trash/$uid (when $topdir/.Trash is a
// real sticky folder) or $topdir/.Trash-$uid of the file's own mount. Trash
// folders on shared mounts can be planted by another user, so every one is
// opened without following a link and must belong to this user and be
// writable by nobody else; missing ones are made with mode 700. The folders
// are looked up once per mount and then used through their descriptors.
class TrashCans
{
public:
    // Moves name in parentFd (path: its absolute path; checked: its fstatat
    // of a moment ago) into the trash. The .trashinfo is written first, with
    // O_EXCL under a free name; then the file is renamed in without replacing
    // anything. A file that cannot be trashed stays where it is.
    TrashResult moveToTrash(int parentFd, const std::string &name, const std::string &path,
                            const struct stat &checked);

    // Brings a file that moveToTrash put in the trash back into parentFd
    // under name or, when that is taken meanwhile, under the first free name
    // made from it; the .trashinfo goes. 0 (restored: the name it got), or
    // the errno when it stays in the trash.
    int putBack(int parentFd, const std::string &name, const TrashResult &trashed,
                std::string &restoredName);

private:
    struct Can
    {
        UniqueFd files;
        UniqueFd info;
        std::string filesPath; // ends with "/"
        std::string topdir;    // "" for the home trash
        int error = 0;
        engine::MessageTexts reason;
    };

    const Can &canFor(int parentFd, const std::string &name);
    void lookUpHome();
    [[nodiscard]] Can topdirCan(int parentFd, const std::string &name, std::uint64_t mountId) const;

    bool m_homeLooked = false;
    Can m_home;
    std::optional<std::uint64_t> m_homeMount;
    std::map<std::uint64_t, Can> m_byMount;
    Can m_unknownMount;
};

// A file or folder in a trash's files/ folder and its .trashinfo, as they
// were right after it went there: what its restore checks them against.
struct TrashEntry
{
    std::string trashedPath; // .../files/<name>
    engine::FileIdentity id;
    bool folder = false;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::string infoPath;     // the Path value of its .trashinfo, still encoded
    std::string deletionDate; // its DeletionDate value
};

// Reads the entry at trashedPath and its .trashinfo without following a
// link: 0, or the errno (EINVAL when trashedPath lies in no files/ folder
// or its .trashinfo says no Path or DeletionDate).
int ReadTrashEntry(const std::string &trashedPath, TrashEntry &entry);

// Whether infoPath, a Path value of a .trashinfo, names path: the whole
// path, or for a trash at the top of a mount its part below that mount.
bool TrashInfoNames(const std::string &infoPath, const std::string &path);

enum class RestoreOutcome {
    Restored,
    AlreadyBack, // path already holds the entry's inode: another program restored it
    Gone,        // the entry or its .trashinfo is no longer in the trash
    Changed,     // the entry or its .trashinfo is not what was written
    Failed,
};

struct RestoreResult
{
    RestoreOutcome outcome = RestoreOutcome::Failed;
    int error = 0;
    engine::MessageTexts reason; // what failed, when the errno alone does not say it
    std::string restoredPath;    // where it is now; path, or a free name beside it
    struct stat st
    {
    }; // of what is at restoredPath
};

// Brings entry back to path, which lies below root (ending with "/"): the
// folders below root are reached without following a link and made when
// missing. Only while the entry is still the file or folder of entry (the
// same device, inode, size and modification time, and a .trashinfo with the
// same Path and DeletionDate) is it renamed, without replacing anything, to
// path or, when that is taken, to the first free name made from it
// ("name (2).ext"). Its .trashinfo is removed after the rename.
RestoreResult RestoreFromTrash(const TrashEntry &entry, const std::string &root,
                               const std::string &path);

// The home trash: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when the
// variable is unset, empty or not absolute.
std::string HomeTrashPath();

// The Path value of a .trashinfo: every byte percent-encoded except the
// unreserved ones (letters, digits, "-", ".", "_", "~") and "/".
std::string PercentEncodePath(std::string_view path);

// The text of a .trashinfo file; the deletion date is local time.
std::string TrashInfoText(std::string_view encodedPath, std::time_t deletionDate);

} // namespace tessary::fileops
