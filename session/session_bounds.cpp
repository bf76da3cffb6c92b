// SPDX-License-Identifier: MIT
#include "session/session_bounds.h"

#include "engine/path_entry.h"
#include "engine/path_text.h"
#include "engine/wildcard.h"
#include "session/session_fields_p.h"

namespace tessary::session {

namespace {

// The walk neither enters a hidden folder nor takes a hidden file unless
// hidden ones are asked for.
bool IsHiddenName(std::string_view name)
{
    return !name.empty() && name.front() == '.';
}

bool HasHiddenPart(std::string_view relativeFolder)
{
    // Only the first character of what remains is tested, so the rest of the path may follow:
    // "a/.b/" is tried as "a/.b/", then as ".b/", which is hidden. The closing slash leaves an
    // empty rest.
    while (!relativeFolder.empty()) {
        if (IsHiddenName(relativeFolder))
            return true;
        const std::size_t slash = relativeFolder.find('/');
        if (slash == std::string_view::npos)
            return false;
        relativeFolder.remove_prefix(slash + 1);
    }
    return false;
}

} // namespace

// Sorts the entries into exclusions and inclusions, so their order does not matter: an exclusion
// wins wherever it stands in the list.
SessionBounds::SessionBounds(const std::vector<engine::PathEntry> &entries, bool hidden)
    : m_hidden(hidden)
{
    for (const engine::PathEntry &entry : entries) {
        if (entry.isExclusion()) {
            m_exclusions.add(entry.text);
            continue;
        }
        Inclusion inclusion;
        inclusion.folder = std::string(engine::FolderOf(entry.text));
        inclusion.realFolder = engine::RealPathOfFolder(inclusion.folder);
        inclusion.patterns = engine::FileTypePatterns(engine::FileNameOf(entry.text));
        // Any text other than "Yes" keeps the entry to its own folder.
        inclusion.subFolders = entry.subItem(1) == "Yes";
        m_inclusions.push_back(std::move(inclusion));
    }
}

bool SessionBounds::admits(const std::string &folder, std::string_view name) const
{
    // Only a path the walk could have made: a plain name in an absolute
    // folder without empty, "." or ".." parts.
    if (!session_fields::IsNormalFolder(folder) || !engine::IsPlainFileName(name)
        || m_exclusions.protectsPrefixOf(folder) || (!m_hidden && IsHiddenName(name)))
        return false;
    // A single entry must pass both tests; the folder of one and the file type of another do not
    // add up.
    for (const Inclusion &entry : m_inclusions)
        if (reaches(entry, folder) && matchesFileType(entry, name))
            return true;
    return false;
}

bool SessionBounds::reaches(const Inclusion &entry, std::string_view folder) const
{
    // The folder's closing slash keeps "/a/b/" from matching "/a/bc/".
    if (!folder.starts_with(entry.folder))
        return false;
    const std::string_view below = folder.substr(entry.folder.size());
    if (below.empty())
        return true;
    // Only parts below the entry's folder are judged, so an entry that itself names a hidden
    // folder still reaches its files.
    return entry.subFolders && (m_hidden || !HasHiddenPart(below));
}

bool SessionBounds::matchesFileType(const Inclusion &entry, std::string_view name)
{
    for (const std::string &pattern : entry.patterns)
        if (engine::MatchesPattern(name, pattern))
            return true;
    return false;
}

bool SessionBounds::liesInSystemFolder(const std::string &folder, std::string_view name) const
{
    // Goes on after an entry that leads elsewhere, since another may reach the same file through a
    // different real folder.
    for (const Inclusion &entry : m_inclusions) {
        if (!reaches(entry, folder) || !matchesFileType(entry, name))
            continue;
        // Swaps the entry's folder for the real one: with "/l/" standing for "/usr/", "/l/lib/" is
        // judged as "/usr/lib/".
        const std::string real = entry.realFolder + folder.substr(entry.folder.size());
        if (!m_systemFolders.folderHolding(real).empty())
            return true;
    }
    return false;
}

} // namespace tessary::session
