// SPDX-License-Identifier: MIT
#include "engine/protected_folders.h"

#include "engine/fd.h"
#include "engine/folders.h"
#include "engine/path_text.h"

#include <algorithm>
#include <sys/stat.h>

namespace tessary::engine {

namespace {

// A text prefix test, which amounts to containment only because both sides end with "/"; a folder
// also lies in itself. Every string starts with an empty one, so without the check for an empty
// outer, an empty m_exemptHome would exempt every folder.
bool LiesIn(std::string_view folder, std::string_view outer)
{
    return !outer.empty() && folder.starts_with(outer);
}

std::string SystemFolderHolding(const std::vector<std::string> &systemFolders,
                                std::string_view folder)
{
    for (const std::string &systemFolder : systemFolders)
        if (LiesIn(folder, systemFolder))
            return systemFolder;
    return {};
}

// The home exempts only what lies below a system folder of its own: a home
// that is "/" or a system folder would otherwise lift all protection.
std::string ExemptHome(const std::vector<std::string> &systemFolders, const std::string &realHome)
{
    const std::string holder = SystemFolderHolding(systemFolders, realHome);
    // With "/var/" as holder, "/var/home/u/" is longer and is exempted, while "/var/" itself has
    // equal length and gives "". A home outside every system folder needs no exemption and gives
    // "" too.
    return !holder.empty() && realHome.size() > holder.size() ? realHome : std::string();
}

std::string RealHomeFolder()
{
    const std::string home = HomeFolder();
    // An unknown home stays empty here; it must not turn into "/" by the appended slash.
    return home.empty() ? std::string() : RealPathOfFolder(AppendIfMissing(home, "/"));
}

} // namespace

std::vector<std::string> GetSystemFolders()
{
    static constexpr const char *kCandidates[]
        = {"/bin", "/boot", "/dev",  "/etc",  "/lib", "/lib32", "/lib64", "/libx32",
           "/opt", "/proc", "/sbin", "/snap", "/sys", "/usr",   "/var"};
    std::vector<std::string> folders;
    for (const char *candidate : kCandidates) {
        struct stat info
        {
        };
        // lstat: /bin is a link to /usr/bin on many systems and still counts.
        if (::lstat(candidate, &info) == 0)
            folders.push_back(std::string(candidate) + "/");
    }
    return folders;
}

std::string ProtectedSystemFolderOf(const std::string &folder)
{
    return SystemFolderHolding(GetSystemFolders(), folder);
}

SystemFolderRule::SystemFolderRule()
    : SystemFolderRule(WithTheirRealPaths(GetSystemFolders()), RealHomeFolder())
{
}

// The exempt home is worked out from m_folders, since the parameter has been moved from by then.
// This relies on m_folders being declared before m_exemptHome.
SystemFolderRule::SystemFolderRule(std::vector<std::string> systemFolders,
                                   const std::string &realHome)
    : m_folders(std::move(systemFolders))
    , m_exemptHome(ExemptHome(m_folders, realHome))
{
}

std::string SystemFolderRule::folderHolding(std::string_view realFolder) const
{
    // Tested first, because an exempt home lies in a system folder by construction and the lookup
    // below would report it as protected.
    if (LiesIn(realFolder, m_exemptHome))
        return {};
    return SystemFolderHolding(m_folders, realFolder);
}

std::vector<std::string> SystemFolderRule::foldersBelow(std::string_view realFolder) const
{
    std::vector<std::string> below;
    // The size test leaves out realFolder itself, whose remainder would be an empty name. A
    // remainder can span several levels: "/usr/bin/" below "/" gives "usr/bin/".
    for (const std::string &systemFolder : m_folders)
        if (systemFolder.size() > realFolder.size() && LiesIn(systemFolder, realFolder))
            below.push_back(systemFolder.substr(realFolder.size()));
    return below;
}

std::vector<std::string> WithTheirRealPaths(std::vector<std::string> folders)
{
    // Fixed before the loop, so that the real paths appended are not resolved in their turn.
    // Access by index stays valid when push_back reallocates.
    const std::size_t given = folders.size();
    for (std::size_t i = 0; i < given; ++i) {
        std::string real = RealPathOfFolder(folders[i]);
        if (std::find(folders.begin(), folders.end(), real) == folders.end())
            folders.push_back(std::move(real));
    }
    return folders;
}

std::string RealFolderOf(int fd, std::string_view textFolder)
{
    const std::string path = PathOfFd(fd);
    if (path.empty() || path.front() != '/')
        return std::string(textFolder);
    return AppendIfMissing(path, "/");
}

std::string RealPathOfFolder(const std::string &folder)
{
    const UniqueFd fd(OpenLongPath(folder, kFolderToLookUp));
    return fd.valid() ? RealFolderOf(fd.get(), folder) : folder;
}

std::string ProtectedSystemFolderOfEntry(const std::string &entryText)
{
    // Builds a new rule at each call, which looks up the system folders and the home again.
    return SystemFolderRule().folderHolding(RealPathOfFolder(std::string(FolderOf(entryText))));
}

} // namespace tessary::engine
