// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessary::engine {

// The system folders protected by "Protect System Folder": those of /bin/,
// /boot/, /dev/, /etc/, /lib/, /lib32/, /lib64/, /libx32/, /opt/, /proc/,
// /sbin/, /snap/, /sys/, /usr/, /var/ that exist, each ending with "/".
std::vector<std::string> GetSystemFolders();

// The system folder protected by "Protect System Folder" (one of
// GetSystemFolders(), ending with "/") that a folder lies in or is; "" when
// there is none. A path entry's text may be given too: it begins with its
// folder. Bytes are compared exactly, so "/usrlocal/" is not in "/usr/".
// The text alone is judged: a link on the way is not looked at.
std::string ProtectedSystemFolderOf(const std::string &folder);

// "Protect System Folder" judged by what a folder really is: its real path,
// every link on its way resolved, so that a folder reached through a link
// into a system folder is protected like the system folder itself. The
// user's home folder, by its real path, is never protected, nor anything
// below it, even where it lies in a system folder (a home that is a link
// into /var/); a home that is "/" or a system folder itself exempts nothing.
class SystemFolderRule
{
public:
    // The folders of GetSystemFolders() with their real paths
    // (WithTheirRealPaths), and the real path of the user's home.
    SystemFolderRule();
    // systemFolders and realHome: absolute, ending with "/"; realHome may be "".
    SystemFolderRule(std::vector<std::string> systemFolders, const std::string &realHome);

    // The system folder that realFolder (absolute, ending with "/") lies in
    // or is; "" when none, or when realFolder lies in the exempt home.
    [[nodiscard]] std::string folderHolding(std::string_view realFolder) const;
    // The system folders that lie strictly below realFolder, relative to it
    // ("usr/" below "/"), for a walk that meets them by name.
    [[nodiscard]] std::vector<std::string> foldersBelow(std::string_view realFolder) const;

private:
    std::vector<std::string> m_folders;
    std::string m_exemptHome; // "" when no home lies strictly below a system folder
};

// The folders, then the real paths of those that are links elsewhere, each
// once: an /opt/ that is a link to /data/opt/ is protected at both.
std::vector<std::string> WithTheirRealPaths(std::vector<std::string> folders);

// The real path of the folder open as fd, ending with "/"; textFolder where
// the kernel does not name it (no /proc, or a path of PATH_MAX or more).
std::string RealFolderOf(int fd, std::string_view textFolder);

// The real path of a folder (ending with "/"), opened as the walk opens an
// entry's folder, links followed; its text when it cannot be opened.
std::string RealPathOfFolder(const std::string &folder);

// The system folder that a path entry's folder (or an entry's text, which
// begins with its folder) really lies in: the folder is opened, links
// followed as the walk opens it; one that cannot be opened is judged by its
// text. "" when none.
std::string ProtectedSystemFolderOfEntry(const std::string &entryText);

} // namespace tessary::engine
