// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <system_error>

namespace tessary::fileactions {

// The system calls a rename goes through. Each returns 0, or -1 with errno
// set. Tests put their own in place to take the roads a file system may force.
struct RenameCalls
{
    int (*renameNoReplace)(const char *from, const char *to);
    int (*link)(const char *from, const char *to);
    int (*unlink)(const char *path);
};

// renameat2 with RENAME_NOREPLACE, link and unlink.
const RenameCalls &SystemRenameCalls();

// True for a name that stays in its folder: not empty, no "/" and no NUL
// byte, and neither "." nor "..".
[[nodiscard]] bool IsPlainFileName(const std::string &name);

// Gives the file folder + name (folder ends with "/") the name newName in the
// same folder, by their bytes. A file never replaces another: a name that is
// taken gives std::errc::file_exists and both files stay as they were.
// Returns std::errc::invalid_argument for a new name that is not a plain file
// name, the errno of the failing call otherwise.
[[nodiscard]] std::error_code RenameFile(const std::string &folder, const std::string &name,
                                         const std::string &newName,
                                         const RenameCalls &calls = SystemRenameCalls());

// Moves from to to without replacing anything at to. Uses the no-replace
// rename; where the file system does not support it, links the file under the
// new name and then removes the old name. Where hard links are not supported
// either, it refuses with std::errc::operation_not_supported rather than risk
// replacing a file.
[[nodiscard]] std::error_code RenameNoReplace(const std::string &from, const std::string &to,
                                              const RenameCalls &calls = SystemRenameCalls());

// The link-then-unlink road of RenameNoReplace on its own.
[[nodiscard]] std::error_code RenameByLink(const std::string &from, const std::string &to,
                                           const RenameCalls &calls = SystemRenameCalls());

} // namespace tessary::fileactions
