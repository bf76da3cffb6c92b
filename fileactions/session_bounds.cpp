// SPDX-License-Identifier: MIT
#include "fileactions/session_bounds.h"

#include "engine/lib.h"
#include "engine/wildcard.h"

namespace tessary::fileactions {

namespace {

// Decides from path entries whether a search could have found a given folder and file name. The
// SessionBounds constructor sorts the entries into exclusions and inclusions; admits then checks
// the form of the path, the exclusions and the hidden names, and last looks for one inclusion
// whose folder and file types both fit. SystemFolderSet is independent of the entries and tests a
// folder against the engine's system folders.
std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The file types of an entry as the walk takes them: split at ";", each
// trimmed of blanks; an empty part is kept and matches no name.
std::vector<std::string> FileTypePatterns(std::string_view fileTypeText)
{
    std::vector<std::string> patterns;
    for (;;) {
        // With no ";" left, substr(0, npos) takes the rest as the last part. "*.jpg; *.png" gives
        // "*.jpg" and "*.png"; "*.jpg;" gives "*.jpg" and an empty part.
        const std::size_t semicolon = fileTypeText.find(';');
        patterns.emplace_back(TrimBlanks(fileTypeText.substr(0, semicolon)));
        if (semicolon == std::string_view::npos)
            return patterns;
        fileTypeText.remove_prefix(semicolon + 1);
    }
}

// The walk neither enters a hidden folder nor takes a hidden file unless
// hidden ones are asked for.
bool IsHiddenName(std::string_view name)
{
    return !name.empty() && name.front() == '.';
}

bool HasHiddenPart(std::string_view relativeFolder)
{
    // Each pass starts at the beginning of a part, so testing the first character is enough:
    // "a/.b/" passes "a", then stops at ".b/".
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
        inclusion.patterns = FileTypePatterns(engine::FileNameOf(entry.text));
        inclusion.subFolders = entry.subItem(1) == "Yes";
        m_inclusions.push_back(std::move(inclusion));
    }
}

namespace {

// A path the walk could have made: absolute, with no empty, "." or ".."
// part, and a plain name.
bool isWalkedPath(std::string_view folder, std::string_view name)
{
    if (folder.empty() || folder.front() != '/' || folder.back() != '/' || name.empty()
        || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return false;
    // Starts behind the leading "/". The folder ends with "/", so find succeeds in every pass; "/"
    // alone has no parts and skips the loop.
    std::size_t pos = 1;
    while (pos < folder.size()) {
        const std::size_t end = folder.find('/', pos);
        const std::string_view part = folder.substr(pos, end - pos);
        if (part.empty() || part == "." || part == "..")
            return false;
        pos = end + 1;
    }
    return true;
}

} // namespace

bool SessionBounds::admits(const std::string &folder, std::string_view name) const
{
    // An exclusion wins over every inclusion, whatever their order in the list. Only the name is
    // tested for being hidden here; reaches tests the folder.
    if (!isWalkedPath(folder, name) || m_exclusions.protectsPrefixOf(folder)
        || (!m_hidden && IsHiddenName(name)))
        return false;
    for (const Inclusion &entry : m_inclusions)
        if (reaches(entry, folder) && matchesFileType(entry, name))
            return true;
    return false;
}

bool SessionBounds::reaches(const Inclusion &entry, std::string_view folder) const
{
    if (!folder.starts_with(entry.folder))
        return false;
    // Hidden parts count only below the entry's own folder. An entry for "/home/.x/" still reaches
    // its own files with hidden ones off, but not those in "/home/.x/.y/".
    const std::string_view below = folder.substr(entry.folder.size());
    if (below.empty())
        return true;
    return entry.subFolders && (m_hidden || !HasHiddenPart(below));
}

bool SessionBounds::matchesFileType(const Inclusion &entry, std::string_view name)
{
    for (const std::string &pattern : entry.patterns)
        if (engine::MatchesPattern(name, pattern))
            return true;
    return false;
}

SystemFolderSet::SystemFolderSet()
{
    for (const std::string &folder : engine::GetSystemFolders())
        m_folders.add(folder);
}

bool SystemFolderSet::holds(const std::string &folder) const
{
    return m_folders.protectsPrefixOf(folder);
}

} // namespace tessary::fileactions
