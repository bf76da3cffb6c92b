// SPDX-License-Identifier: MIT
#include "fileactions/rename_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tessary::fileactions {

namespace {

std::error_code lastError(int err)
{
    return {err, std::generic_category()};
}

int systemRenameNoReplace(const char *from, const char *to)
{
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

// The errors by which a file system says it has no such call or flag.
bool isUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

// The errors by which a file system says it keeps no hard links.
bool linksUnsupported(int err)
{
    return err == EPERM || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

} // namespace

const RenameCalls &SystemRenameCalls()
{
    static const RenameCalls calls{systemRenameNoReplace, ::link, ::unlink};
    return calls;
}

bool IsPlainFileName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".."
           && name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::error_code RenameFile(const std::string &folder, const std::string &name,
                           const std::string &newName, const RenameCalls &calls)
{
    if (!IsPlainFileName(newName) || !IsPlainFileName(name))
        return std::make_error_code(std::errc::invalid_argument);
    return RenameNoReplace(folder + name, folder + newName, calls);
}

std::error_code RenameNoReplace(const std::string &from, const std::string &to,
                                const RenameCalls &calls)
{
    if (calls.renameNoReplace(from.c_str(), to.c_str()) == 0)
        return {};
    const int err = errno;
    if (!isUnsupported(err))
        return lastError(err);
    return RenameByLink(from, to, calls);
}

std::error_code RenameByLink(const std::string &from, const std::string &to,
                             const RenameCalls &calls)
{
    // link fails with EEXIST when the new name is taken, so nothing is replaced.
    if (calls.link(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        if (linksUnsupported(err))
            return std::make_error_code(std::errc::operation_not_supported);
        return lastError(err);
    }
    if (calls.unlink(from.c_str()) != 0) {
        const int err = errno;
        // Both names lead to the same file; dropping the new one leaves it as it was.
        (void)calls.unlink(to.c_str());
        return lastError(err);
    }
    return {};
}

} // namespace tessary::fileactions
