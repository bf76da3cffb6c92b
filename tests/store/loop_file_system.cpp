// SPDX-License-Identifier: MIT
#include "tests/store/loop_file_system.h"

#include <cstdlib>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tessary::testing {

namespace {

// Enters a mount namespace of this process alone, once.
std::string EnterPrivateMounts()
{
    // The initialiser runs once per process, so a second image reuses the first answer instead of
    // entering another namespace. An empty string means success.
    static const std::string reason = [] {
        if (::geteuid() != 0)
            return std::string("mounting a file system image needs root");
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("no private mount namespace");
        // The new namespace starts as a copy whose mounts may still be shared with the old one.
        // Without this step a later mount could spread outside the test.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("the mounts cannot be made private");
        return std::string();
    }();
    return reason;
}

bool Runs(const std::string &command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

LoopFileSystem::LoopFileSystem(const std::string &folder, const LoopFileSystem *copyOf)
{
    // The count is shared by the whole process, so two images in one folder become fs1 and fs2 and
    // do not collide.
    static int made = 0;
    const std::string name = folder + "/fs" + std::to_string(++made);
    m_image = name + ".img";
    m_mountPoint = name;
    m_reason = EnterPrivateMounts();
    if (!m_reason.empty())
        return;
    std::filesystem::create_directories(m_mountPoint);
    if (copyOf != nullptr) {
        // cp reads the image file itself, so the source should be unmounted first, with its
        // changes written out.
        if (!Runs("cp '" + copyOf->m_image + "' '" + m_image + "'")
            || !Runs("tune2fs -U random '" + m_image + "'")) {
            m_reason = "the image cannot be copied";
            return;
        }
    } else if (!Runs("truncate -s 48M '" + m_image + "'")
               || !Runs("mkfs.ext4 -q -F '" + m_image + "'")) {
        m_reason = "mkfs.ext4 cannot make an image";
        return;
    }
    if (!Runs("mount -o loop '" + m_image + "' '" + m_mountPoint + "'")) {
        m_reason = "the image cannot be mounted through a loop device";
        return;
    }
    m_mounted = true;
}

bool LoopFileSystem::unmount()
{
    if (!m_mounted)
        return false;
    // A failed umount leaves m_mounted true, so the destructor tries once more.
    m_mounted = !Runs("umount '" + m_mountPoint + "'");
    return !m_mounted;
}

LoopFileSystem::~LoopFileSystem()
{
    unmount();
}

} // namespace tessary::testing
