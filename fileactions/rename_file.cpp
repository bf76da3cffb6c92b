// SPDX-License-Identifier: MIT
#include "fileactions/rename_file.h"

#include "fileops/folder_access.h"

#include <cerrno>

namespace tessary::fileactions {

namespace {

// Renames a file within its folder: both names are checked first, then the folder is opened once
// and the rename works through that descriptor. Every outcome leaves as a std::error_code, where 0
// means success.
std::error_code errorOf(int err)
{
    return {err, std::generic_category()};
}

} // namespace

bool IsPlainFileName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".."
           && name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::error_code RenameFile(const std::string &root, const std::string &folder,
                           const std::string &name, const std::string &newName)
{
    if (!IsPlainFileName(newName) || !IsPlainFileName(name))
        return std::make_error_code(std::errc::invalid_argument);
    const fileops::UniqueFd parent = fileops::OpenFolderBelow(root, folder);
    if (!parent.valid())
        return errorOf(errno);
    // One descriptor serves both sides, so the new name cannot land in another folder.
    return errorOf(fileops::RenameNoReplaceAt(parent.get(), name, parent.get(), newName));
}

} // namespace tessary::fileactions
