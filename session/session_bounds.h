// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"
#include "engine/path_entry.h"
#include "engine/protected_folders.h"

#include <string>
#include <string_view>
#include <vector>

// A session file comes from anywhere, so the rows it lists are checked
// against its own path list: a row that no search of those entries could
// have found came from elsewhere and is not loaded.

namespace tessary::session {

// The files a walk of some path entries admits, judged by folder and name.
// Sizes and dates are not judged: a row's own cells are as untrusted as its
// path, and the files may have changed since.
class SessionBounds
{
public:
    // hidden: the search's "Hidden" switch.
    SessionBounds(const std::vector<engine::PathEntry> &entries, bool hidden);

    // True when some included entry admits the file `name` in `folder`
    // (absolute, lexically normal, ending with "/"): the file lies in the
    // entry's folder, or below it when Sub-folder is Yes; its name matches
    // one of the entry's file types; no name below the entry's folder is
    // hidden unless Hidden is on; and no excluded folder holds it.
    [[nodiscard]] bool admits(const std::string &folder, std::string_view name) const;

    // True when the file lies in a protected system folder where some entry
    // that admits it would reach it: below the entry's real folder, read when
    // the bounds were made from the folder opened as the walk opens it (an
    // entry's folder that cannot be opened here is judged by its text). The
    // user's home folder is never protected (SystemFolderRule).
    [[nodiscard]] bool liesInSystemFolder(const std::string &folder, std::string_view name) const;

private:
    struct Inclusion
    {
        std::string folder;
        std::string realFolder;
        std::vector<std::string> patterns;
        bool subFolders = false;
    };

    [[nodiscard]] bool reaches(const Inclusion &entry, std::string_view folder) const;
    [[nodiscard]] static bool matchesFileType(const Inclusion &entry, std::string_view name);

    std::vector<Inclusion> m_inclusions;
    engine::ProtectDirSet m_exclusions;
    bool m_hidden = false;
    engine::SystemFolderRule m_systemFolders;
};

} // namespace tessary::session
