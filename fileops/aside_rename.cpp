// SPDX-License-Identifier: MIT
#include "fileops/aside_rename.h"

#include "engine/safe_open.h"
#include "fileops/folder_access.h"
#include "fileops/free_name.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace tessary::fileops {

FileOpResult FailedResult(int error, engine::MessageTexts reason)
{
    FileOpResult result;
    result.outcome = FileOutcome::Failed;
    result.error = error != 0 ? error : EIO;
    result.reason = std::move(reason);
    return result;
}

FileOpResult FailedResult(int error, std::string reason)
{
    return FailedResult(error, UntranslatedReason(std::move(reason)));
}

engine::MessageTexts OperationReason(const char *source, std::vector<std::string> args)
{
    return {engine::Message("FileOperation", source, std::move(args))};
}

engine::MessageTexts UntranslatedReason(std::string reason)
{
    if (reason.empty())
        return {};
    return {engine::Verbatim(std::move(reason))};
}

FileOpResult OutcomeResult(FileOutcome what, const engine::FileIdentity &id)
{
    FileOpResult result;
    result.outcome = what;
    result.id = id;
    return result;
}

bool RenameUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EPERM;
}

std::string AsideName()
{
    static constexpr char kHex[] = "0123456789abcdef";
    unsigned char random[8] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const auto seed = static_cast<std::uint64_t>(::getpid())
                          ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&random));
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(seed >> (8 * i));
    }
    std::string name = ".tessary-";
    for (const unsigned char byte : random) {
        name.push_back(kHex[byte >> 4U]);
        name.push_back(kHex[byte & 0x0FU]);
    }
    return name;
}

std::optional<FileOpResult> RenameAside(int parent, const std::string &folderPath,
                                        const std::string &name, const struct stat &st,
                                        std::string &aside)
{
    aside = AsideName();
    const int err = RenameNoReplaceAt(parent, name, parent, aside);
    if (err != 0) {
        FileOpResult failure
            = RenameUnsupported(err) ? FailedResult(
                  err, OperationReason(QT_TRANSLATE_NOOP(
                           "FileOperation",
                           "this file system cannot rename it aside first, so it is kept")))
                                     : FailedResult(err);
        failure.id = engine::IdentityOf(st);
        return failure;
    }
    struct stat now
    {
    };
    if (::fstatat(parent, aside.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0
        && SameContentState(now, st))
        return std::nullopt;
    // The name led to another file by the time it was renamed, or the file
    // was written after its check.
    return PutBack(parent, aside, parent, folderPath, name, FileOutcome::Changed,
                   engine::IdentityOf(st));
}

bool NoteCameBack(FileOpResult &result, int folder, const std::string &name)
{
    struct stat back
    {
    };
    if (::fstatat(folder, name.c_str(), &back, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    result.putBack = true;
    result.newId = engine::IdentityOf(back);
    result.newStamp = engine::PackedStampOf(back);
    result.newSize = back.st_size;
    return true;
}

FileOpResult PutBack(int fromFolder, const std::string &from, int folder,
                     const std::string &folderPath, const std::string &name, FileOutcome why,
                     const engine::FileIdentity &id)
{
    int err = EEXIST;
    for (int n = 1; n <= kMaxNameTries && err == EEXIST; ++n) {
        const std::string candidate = CandidateName(name, n);
        err = RenameNoReplaceAt(fromFolder, from, folder, candidate);
        if (err != 0)
            continue;
        FileOpResult result = OutcomeResult(why, id);
        if (NoteCameBack(result, folder, candidate) && candidate != name && !folderPath.empty())
            result.newPath = folderPath + candidate;
        return result;
    }
    FileOpResult failure
        = FailedResult(err, OperationReason(QT_TRANSLATE_NOOP("FileOperation",
                                                              "it was renamed to %1 and cannot be "
                                                              "renamed back to %2"),
                                            {from, name}));
    failure.id = id;
    return failure;
}

} // namespace tessary::fileops
