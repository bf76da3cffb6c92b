// SPDX-License-Identifier: MIT
#include "engine/mount_info.h"

#include <gtest/gtest.h>

using namespace tessary::engine;

// Parses a mount table held in a string, so the result does not depend on the machine's own
// mounts.
TEST(MountInfo, ReadsEveryWellFormedLineWithItsPathsDecoded)
{
    const std::string text = "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
                             "30 22 8:17 / /media/usb\\040stick rw - vfat /dev/sdb1 rw\n"
                             "not a mount line\n"
                             "31 22 0:41 / /srv rw no-separator tmpfs\n"
                             "33 22 254:0 /home/a\\134b /mnt/bind rw - ext4 /dev/vda rw";
    // Three of five lines remain: the third is no mount line and the fourth lacks the lone "-"
    // before the type. The last counts without a newline.
    const std::vector<MountInfoEntry> entries = ParseMountInfo(text);
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].id, 22U);
    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[0].fsType, "ext4");
    EXPECT_EQ(entries[0].source, "/dev/vda");
    EXPECT_EQ(entries[1].mountPoint, "/media/usb stick");
    EXPECT_EQ(entries[1].major, 8U);
    EXPECT_EQ(entries[1].minor, 17U);
    EXPECT_EQ(entries[2].id, 33U);
    // Octal \134 is a backslash.
    EXPECT_EQ(entries[2].root, "/home/a\\b");
}
