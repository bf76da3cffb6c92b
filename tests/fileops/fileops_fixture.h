// SPDX-License-Identifier: MIT
#pragma once

#include "engine/safe_open.h"
#include "fileops/file_operation.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tessary::testing {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const std::string &value)
        : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    std::optional<std::string> m_old;
};

// A small tmpfs mounted on a folder of a test tree for one scope. Mounting
// needs root; mounted() is false elsewhere and the test skips.
class TmpfsMount
{
public:
    TmpfsMount(const std::string &folder, const std::string &options,
               unsigned long flags = MS_NOSUID | MS_NODEV)
        : m_folder(folder)
    {
        m_mounted = ::getuid() == 0
                    && ::mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) == 0;
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;
    [[nodiscard]] bool mounted() const { return m_mounted; }
    // Mounts it again read-only.
    bool makeReadOnly()
    {
        return ::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string m_folder;
    bool m_mounted = false;
};

// Another program that acts at an exact point of a file operation: every
// open of the watched folder (not of the files in it) waits until act has
// run, until act returns true for the first time, so what it does lands
// between two steps of the operation without any timing. Uses fanotify's
// permission events, which need root; watching() is false elsewhere and
// the test skips.
class ActOnFolderOpen
{
public:
    ActOnFolderOpen(const std::string &folder, std::function<bool()> act)
        : m_act(std::move(act))
    {
        m_fan = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        if (m_fan < 0 || ::pipe2(m_stop, O_CLOEXEC) != 0
            || ::fanotify_mark(m_fan, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ONDIR, AT_FDCWD,
                               folder.c_str())
                   != 0)
            return;
        m_thread = std::thread([this] { answer(); });
    }
    ~ActOnFolderOpen()
    {
        if (m_thread.joinable()) {
            (void)!::write(m_stop[1], "x", 1);
            m_thread.join();
        }
        // Closing the group lets any open still held go on.
        for (const int fd : {m_fan, m_stop[0], m_stop[1]})
            if (fd >= 0)
                ::close(fd);
    }
    ActOnFolderOpen(const ActOnFolderOpen &) = delete;
    ActOnFolderOpen &operator=(const ActOnFolderOpen &) = delete;
    [[nodiscard]] bool watching() const { return m_thread.joinable(); }

private:
    void answer()
    {
        bool done = false;
        alignas(fanotify_event_metadata) char buffer[4096];
        for (;;) {
            pollfd fds[2] = {{m_fan, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0)
                return;
            ssize_t length = ::read(m_fan, buffer, sizeof buffer);
            if (length <= 0)
                return;
            for (auto *event = reinterpret_cast<fanotify_event_metadata *>(buffer);
                 FAN_EVENT_OK(event, length); event = FAN_EVENT_NEXT(event, length)) {
                if (!done)
                    done = m_act();
                const fanotify_response allow{event->fd, FAN_ALLOW};
                (void)!::write(m_fan, &allow, sizeof allow);
                ::close(event->fd);
            }
        }
    }

    std::function<bool()> m_act;
    int m_fan = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};

inline struct stat StatOf(const std::string &path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

inline engine::FileIdentity IdentityOf(const std::string &path)
{
    const struct stat st = StatOf(path);
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The check a result row would give for a file as it is now.
inline fileops::SourceCheck CheckOf(const std::string &path)
{
    const struct stat st = StatOf(path);
    fileops::SourceCheck check;
    check.kind = fileops::SourceCheck::SameFile;
    check.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    check.size = st.st_size;
    check.modified = st.st_mtime;
    return check;
}

// The check of a row found by a search: identity, size, date and stamp.
inline fileops::SourceCheck StampedCheckOf(const std::string &path)
{
    fileops::SourceCheck check = CheckOf(path);
    check.stamp = engine::PackedStampOf(StatOf(path));
    return check;
}

// Rewrites a file in place with bytes of the same length and puts its
// modification time back, as taggers, rsync -t and touch -r do.
inline void RewriteKeepingDate(const std::string &path, const std::string &bytes)
{
    const struct stat before = StatOf(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

// Two processes that step through their files together: each waits for the
// other after every file, so that both act on the same group at once.
class Lockstep
{
public:
    Lockstep()
    {
        EXPECT_EQ(::pipe(m_toA), 0);
        EXPECT_EQ(::pipe(m_toB), 0);
    }
    void meet(bool isA) const
    {
        const char byte = 'x';
        char got = 0;
        (void)!::write(isA ? m_toB[1] : m_toA[1], &byte, 1);
        (void)!::read(isA ? m_toA[0] : m_toB[0], &got, 1);
    }

private:
    int m_toA[2] = {-1, -1};
    int m_toB[2] = {-1, -1};
};

// The member of a group in one half ('x' or 'y') of a two-instance tree.
inline std::string GroupMember(const TempTree &tree, char half, int group)
{
    return tree.path(std::string(1, half) + "/" + std::to_string(group) + ".bin");
}

inline std::string GroupBytes(int group)
{
    return "group " + std::to_string(group) + std::string(100, '.');
}

// A two-instance tree: each group is two equal files, x/<g>.bin and y/<g>.bin.
inline void MakeHalves(TempTree &tree, int groups)
{
    for (int g = 0; g < groups; ++g) {
        tree.file("x/" + std::to_string(g) + ".bin", GroupBytes(g));
        tree.file("y/" + std::to_string(g) + ".bin", GroupBytes(g));
    }
}

// Runs the two requests at once, each in a process of its own, the two
// stepping through their files together; returns when both are done.
inline void RunInLockstep(const fileops::FileOpRequest &a, const fileops::FileOpRequest &b)
{
    const Lockstep lockstep;
    pid_t pids[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        pids[i] = ::fork();
        if (pids[i] != 0)
            continue;
        const bool isA = i == 0;
        fileops::FileOpRequest request = isA ? a : b;
        RecordingHost host;
        host.onYield = [&](RecordingHost &) { lockstep.meet(isA); };
        fileops::FileOpCommand command(host);
        fileops::LocalFileOperations service;
        lockstep.meet(isA);
        service.run(request, command);
        ::_exit(0);
    }
    for (const pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// A tree with its own home and trash: HOME and XDG_DATA_HOME point into the
// tree, on the same mount as its files, so that no test touches the user's
// trash or the shared trash of the test folder's mount.
class FileOpsTest : public ::testing::Test
{
protected:
    [[nodiscard]] std::string trash() const { return tree.path("data/Trash"); }

    // Runs one request without confirmation unless flags ask for it.
    int run(fileops::FileOpKind op, const std::vector<std::string> &from, const std::string &to,
            fileops::FileOpFlags flags, std::vector<fileops::SourceCheck> checks = {})
    {
        request = fileops::FileOpRequest{};
        request.operation = op;
        request.sources = from;
        request.targets = to.empty() ? std::vector<std::string>() : std::vector<std::string>{to};
        request.flags = flags;
        request.checks = std::move(checks);
        return service.run(request, command);
    }
    [[nodiscard]] fileops::FileOutcome outcome(std::size_t i) const
    {
        return request.results.at(i).outcome;
    }

    TempTree tree;
    ScopedEnv home{"HOME", tree.folder("home")};
    ScopedEnv dataHome{"XDG_DATA_HOME", tree.path("data")};
    RecordingHost host;
    fileops::FileOpCommand command{host};
    fileops::LocalFileOperations service;
    fileops::FileOpRequest request;
};

// No confirmation, and a free name for an arriving file whose name is taken.
constexpr fileops::FileOpFlags kQuiet{.freeNameOnCollision = true, .noConfirmation = true};
// The same, and a delete goes to the trash.
constexpr fileops::FileOpFlags kQuietToTrash{
    .toTrash = true, .freeNameOnCollision = true, .noConfirmation = true};

} // namespace tessary::testing
