#pragma once

#include "fileops/file_operation.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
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
