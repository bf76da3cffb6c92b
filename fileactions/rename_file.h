// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <system_error>

namespace tessary::fileactions {

// True for a name that stays in its folder: not empty, no "/" and no NUL
// byte, and neither "." nor "..".
[[nodiscard]] bool IsPlainFileName(const std::string &name);

// Gives the file folder + name (folder ends with "/") the name newName in the
// same folder, by their bytes. The folder is opened below root (the searched
// folder it was found in, as SearchedFolderOf gives it) without following a
// link, so a folder swapped for a link since the search fails instead of
// leading elsewhere. A file never replaces another: a name that is taken
// gives std::errc::file_exists and both files stay as they were. Returns
// std::errc::invalid_argument for a new name that is not a plain file name,
// the errno of the failing call otherwise.
[[nodiscard]] std::error_code RenameFile(const std::string &root, const std::string &folder,
                                         const std::string &name, const std::string &newName);

} // namespace tessary::fileactions
