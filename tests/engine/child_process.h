// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tessary::testing {

// Runs body in a forked child and returns the text it gave, so that a test
// can lower a limit or drop its privileges without touching its own process.
// Returns "child failed: ..." when the child could not run or did not finish.
inline std::string InChild(const std::function<std::string()> &body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "child failed: no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "child failed: no fork";
    if (child == 0) {
        ::close(channel[0]);
        const std::string text = body();
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t wrote = ::write(channel[1], text.data() + done, text.size() - done);
            if (wrote <= 0)
                ::_exit(1);
            done += static_cast<std::size_t>(wrote);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: " + text;
    return text;
}

// What a child gives when it cannot give up root (a container without the
// right to change its user); the test is then skipped.
inline constexpr const char *kCannotDropRoot = "cannot drop root";

// In a child: gives up root, so that permissions apply to it as to a user.
// True when the process now runs without root (or never had it).
inline bool DropRootPrivileges()
{
    if (::geteuid() != 0)
        return true;
    constexpr gid_t kNobodyGroup = 65534;
    constexpr uid_t kNobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobodyGroup) == 0 && ::setuid(kNobody) == 0
           && ::geteuid() != 0;
}

// What a child gives when it cannot have mounts of its own (not root, or a
// container that forbids it); the test is then skipped.
inline constexpr const char *kNoPrivateMounts = "no private mount namespace";

// In a child: gives the process a mount namespace of its own, with an empty
// memory file system over each folder (which must exist), so that a test
// can fill a system folder such as /opt without touching the real one. The
// test program's own mounts never change, and the memory file systems go
// with the child. True when every mount was made.
inline bool MountPrivateFolders(const std::vector<std::string> &folders)
{
    if (::unshare(CLONE_NEWNS) != 0
        || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    for (const std::string &folder : folders)
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16m,mode=755")
            != 0)
            return false;
    return true;
}

} // namespace tessary::testing
