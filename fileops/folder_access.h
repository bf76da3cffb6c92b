// SPDX-License-Identifier: MIT
#pragma once

#include "engine/fd.h"

#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace tessary::fileops {

using engine::UniqueFd;

// Opens a folder for the *at calls and for listing. Links in the path are
// followed as in any path lookup; a path longer than PATH_MAX is opened piece
// by piece. On failure the result is not valid and errno tells why.
UniqueFd OpenFolder(const std::string &path);

// Opens the folder that holds the last part of path and gives that part in
// name. Trailing "/" are ignored; "/" itself has no parent (EINVAL).
UniqueFd OpenParent(const std::string &path, std::string &name);

// Opens the folder that holds the last part of path, where path lies below
// root (an absolute folder ending with "/", opened as typed, links
// included): the parts below root are resolved without following any link
// and without "." or ".." parts, so a folder swapped for a link fails
// (ELOOP or ENOTDIR) instead of leading elsewhere. A path that does not lie
// below root fails with EXDEV. Uses openat2's RESOLVE_NO_SYMLINKS where the
// kernel has it, else opens part by part with O_NOFOLLOW.
UniqueFd OpenParentBelow(const std::string &root, const std::string &path, std::string &name);
// Opens the folder path (ending with "/" or not) below root in the same way.
UniqueFd OpenFolderBelow(const std::string &root, const std::string &path);

// While one lives, OpenParentBelow and OpenFolderBelow on its thread open
// each root once and keep it open, so that many files below one searched
// folder do not walk its path every time; the parts below the root are still
// resolved afresh on every call.
class HeldRoots
{
public:
    HeldRoots();
    ~HeldRoots();
    HeldRoots(const HeldRoots &) = delete;
    HeldRoots &operator=(const HeldRoots &) = delete;

    // The descriptor of root: held since an earlier call or from now on, or,
    // once many roots are held, opened into opened for this call alone; -1
    // with errno set when it cannot be opened.
    int fdOf(const std::string &root, UniqueFd &opened);

private:
    std::vector<std::pair<std::string, UniqueFd>> m_roots;
    HeldRoots *m_outer;
};
// lstat for a path of any length: 0, or the errno of the failure.
int StatNoFollow(const std::string &path, struct stat &st);

// Opens the folder relative (parts separated by "/", "" for root itself)
// below rootFd, creating the parts that are missing. No link is followed: a
// part that is a link or no folder fails (ELOOP or ENOTDIR).
// Empty, "." and ".." parts are refused with EINVAL. The folders it made
// are added to made (relative, parents first) when it is given.
UniqueFd OpenOrMakeBelow(int rootFd, const std::string &relative,
                         std::vector<std::string> *made = nullptr);

// 0 when the folder name in parentFd has no entries at all (hidden ones
// included), ENOTEMPTY when it has some, else the errno (ENOTDIR or ELOOP
// for anything that is not a folder; a link is not followed).
int FolderEmptiness(int parentFd, const std::string &name);

// The state of an open file (or, with a name, of the entry of that name in
// the folder fd, not followed if a link) as its file system answers now: a
// network or FUSE file system is asked instead of its cache of attributes.
bool StatAnsweredNow(int fd, struct stat &st, const char *name = "");

// Renames without ever replacing what is at the new name: renameat2 with
// RENAME_NOREPLACE, or where the file system lacks it, a hard link under the
// new name and the removal of the old one while it still holds the file just
// linked. 0, or the errno (EEXIST when the new name is taken; the file
// system's refusal of hard links, such as EPERM, where it has neither).
int RenameNoReplaceAt(int fromFd, const std::string &from, int toFd, const std::string &to);

using engine::PathOfFd;

// The identity of what lstat described equals that of other.
inline bool SameInode(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The same inode with the same size and modification time: what a rename
// leaves of the state a file was checked in (it moves only the change time).
inline bool SameContentState(const struct stat &a, const struct stat &b)
{
    return SameInode(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
           && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace tessary::fileops
