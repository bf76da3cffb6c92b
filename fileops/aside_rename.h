// SPDX-License-Identifier: MIT
#pragma once

#include "fileops/file_operation.h"

#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tessary::fileops {

// The steps that take a file out of its name before it goes, so that what is
// removed is the very inode that was checked, and that put it back.

FileOpResult FailedResult(int error, engine::MessageTexts reason = {});
// The same with a reason that is not translated (none when it is empty).
FileOpResult FailedResult(int error, std::string reason);
// A reason that is not translated, as the reason of a result.
engine::MessageTexts UntranslatedReason(std::string reason);
// A file operation's reason as marked where it is made (context
// "FileOperation"), with its values.
engine::MessageTexts OperationReason(const char *source, std::vector<std::string> args = {});
FileOpResult OutcomeResult(FileOutcome what, const engine::FileIdentity &id = {});

// A file system that has no rename without replacing (and no hard links to
// stand in for it).
bool RenameUnsupported(int err);

// A hidden name in a file's own folder: ".tessary-" and 16 random hex digits,
// recognisable after a crash and never longer than a name may be.
std::string AsideName();

// Takes name out of its folder (parent, whose path folderPath ends with
// "/") under a hidden name (AsideName) and checks that it is the inode of
// st; the hidden name, or a result when it is not done (the file is then
// under its own name again, or under a free one, given in newPath).
std::optional<FileOpResult> RenameAside(int parent, const std::string &folderPath,
                                        const std::string &name, const struct stat &st,
                                        std::string &aside);

// The file came back under name in folder: the result takes its identity,
// stamp and size there (a put-back moved its change time). False when it
// cannot be read there.
bool NoteCameBack(FileOpResult &result, int folder, const std::string &name);

// Renames from (in fromFolder) back to name in folder, or when that is taken
// meanwhile to the first free name made from it. The result has the outcome
// why, the file's new identity and stamp, and its new path when it came back
// under another name (folderPath ends with "/"; "" leaves newPath empty).
FileOpResult PutBack(int fromFolder, const std::string &from, int folder,
                     const std::string &folderPath, const std::string &name, FileOutcome why,
                     const engine::FileIdentity &id);

} // namespace tessary::fileops
