// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <system_error>
#include <vector>

namespace tessary::window {

// Gives the file folder + name (folder ends with "/") the name newName in the
// same folder, by their bytes. The folder is opened below root (the searched
// folder it was found in, as SearchedFolderOf gives it) without following a
// link, so a folder swapped for a link since the search fails instead of
// leading elsewhere. A file never replaces another: a name that is taken
// gives std::errc::file_exists and both files stay as they were. Returns
// std::errc::invalid_argument for a new name that is not a plain file name
// (engine::IsPlainFileName),
// the errno of the failing call otherwise.
[[nodiscard]] std::error_code RenameFile(const std::string &root, const std::string &folder,
                                         const std::string &name, const std::string &newName);

// A file name as text to edit: each UTF-8 character of its bytes as itself,
// each byte that is not part of one as a replacement character (U+FFFD).
struct ShownName
{
    QString text;
    // Where each character starts in text (UTF-16 units) and in the bytes,
    // then one entry for the ends of both.
    struct Start
    {
        qsizetype unit;
        std::size_t byte;
    };
    std::vector<Start> starts;
    bool exact = true; // every byte is part of a UTF-8 character
};
[[nodiscard]] ShownName ShowName(const std::string &bytes);

// The name that typed, the edited text of ShowName(oldName), stands for: the
// common beginning and end of the shown and the typed text keep the old
// name's bytes, and only the changed middle is encoded as UTF-8. When the
// old name is not exact and that middle holds a replacement character, the
// byte it stood for is unknown: keepsUnknownByte is set.
struct EditedName
{
    std::string bytes;
    bool keepsUnknownByte = false;
};
[[nodiscard]] EditedName EditName(const std::string &oldName, const QString &typed);

} // namespace tessary::window
