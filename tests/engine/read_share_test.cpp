// SPDX-License-Identifier: MIT
// Rotational disks found through sysfs, their reader turns, and the shared
// slots and budget of the comparisons.
#include "engine/read_share_p.h"
#include "tests/support/temp_tree.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tessary::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Checks how readers of a rotational disk take turns, and the counters that comparisons share.
// FakeSysfs lays out disks and partitions in a temporary folder and points the engine at it, so a
// device number can stand for whatever kind of disk a test needs. TableOn supplies the file table
// from which ReaderGates takes its devices; the tests describe the disks first and make the gates
// afterwards.
std::uint64_t Device(unsigned major, unsigned minor)
{
    return static_cast<std::uint64_t>(makedev(major, minor));
}

// Undoes Device and gives the name sysfs uses below dev/block: the number made from 8 and 1
// becomes "8:1".
std::string Number(std::uint64_t dev)
{
    const auto device = static_cast<dev_t>(dev);
    return std::to_string(major(device)) + ":" + std::to_string(minor(device));
}

// A sysfs of its own: disks with their queue, partitions linked below them.
class FakeSysfs
{
public:
    // The root is set for the whole process, so only one FakeSysfs may exist at a time. Copying is
    // ruled out because the destructor of a copy would change the root while the first object is
    // still in use.
    FakeSysfs() { detail::SetSysfsRoot(m_tree.root()); }
    ~FakeSysfs() { detail::SetSysfsRoot(""); }
    FakeSysfs(const FakeSysfs &) = delete;
    FakeSysfs &operator=(const FakeSysfs &) = delete;

    // The rotational text is written as given, with or without a line end. The driver is told by
    // the target of the device/driver link, so the name passed here is the last part of that
    // target.
    void disk(const std::string &name, std::uint64_t dev, const char *rotational,
              const char *driver = "sd")
    {
        m_tree.file("devices/" + name + "/queue/rotational", rotational);
        m_tree.folder("bus/drivers/" + std::string(driver));
        m_tree.folder("devices/" + name + "/device");
        // The target is relative to the folder of the link: from devices/sda/device three steps up
        // lead to the root of the tree.
        fs::create_directory_symlink("../../../bus/drivers/" + std::string(driver),
                                     m_tree.path("devices/" + name + "/device/driver"));
        link(dev, "devices/" + name);
    }
    // A partition gets no queue folder of its own, so the answer for it has to come from the
    // disk's folder above.
    void partition(const std::string &disk, const std::string &name, std::uint64_t dev)
    {
        m_tree.folder("devices/" + disk + "/" + name);
        link(dev, "devices/" + disk + "/" + name);
    }

private:
    void link(std::uint64_t dev, const std::string &target)
    {
        m_tree.folder("dev/block");
        fs::create_directory_symlink("../../" + target, m_tree.path("dev/block/" + Number(dev)));
    }
    testing::TempTree m_tree;
};

// The inode number is the table size plus one, so records on the same device still count as
// different files: the second and third device of a list get inodes 2 and 3.
FileTable TableOn(std::initializer_list<std::uint64_t> devices)
{
    FileTable table;
    for (const std::uint64_t dev : devices) {
        FileRecord record;
        record.id = {dev, table.size() + 1};
        table.push_back(record);
    }
    return table;
}

TEST(RotationalDevice, IsReadFromTheQueueOfTheDiskOrOfThePartitionsDisk)
{
    FakeSysfs sysfs;
    sysfs.disk("sda", Device(8, 0), "1\n");
    sysfs.partition("sda", "sda1", Device(8, 1));
    sysfs.disk("nvme0n1", Device(259, 0), "0\n");
    sysfs.partition("nvme0n1", "nvme0n1p2", Device(259, 2));
    EXPECT_TRUE(IsRotationalDevice(Device(8, 0)));
    EXPECT_TRUE(IsRotationalDevice(Device(8, 1)));
    EXPECT_FALSE(IsRotationalDevice(Device(259, 0)));
    EXPECT_FALSE(IsRotationalDevice(Device(259, 2)));
    EXPECT_FALSE(IsRotationalDevice(Device(0, 45))) << "no block device (tmpfs, FUSE, network)";
    // A virtio disk is always marked rotational, whatever the host stores it on.
    sysfs.disk("vda", Device(254, 0), "1\n", "virtio_blk");
    sysfs.partition("vda", "vda1", Device(254, 1));
    EXPECT_FALSE(IsRotationalDevice(Device(254, 0)));
    EXPECT_FALSE(IsRotationalDevice(Device(254, 1)));

    // Device 8:1 is in the table twice but has one gate, with two turns for all its files. A null
    // gate means that reads on that device need no turn.
    const ReaderGates gates(TableOn({Device(259, 2), Device(8, 1), Device(8, 1), Device(0, 45)}),
                            2);
    EXPECT_EQ(gates.gateOf(Device(259, 2)), nullptr);
    EXPECT_EQ(gates.gateOf(Device(0, 45)), nullptr);
    std::counting_semaphore<> *gate = gates.gateOf(Device(8, 1));
    ASSERT_NE(gate, nullptr);
    // Two readers at once, not three.
    EXPECT_TRUE(gate->try_acquire());
    EXPECT_TRUE(gate->try_acquire());
    EXPECT_FALSE(gate->try_acquire());
    // Gives back the two turns that were taken; the refused third attempt took none.
    gate->release(2);
}

// Reads what the page cache holds while another reader has the disk's only
// turn; what must come from the disk waits for the turn.
TEST(RotationalDevice, CachedBytesNeedNoTurnTheOthersWaitForIt)
{
    testing::TempTree tree;
    const std::string bytes(256 * 1024, 'r');
    const std::string path = tree.file("f", bytes);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const auto dev = static_cast<std::uint64_t>(st.st_dev);
    FakeSysfs sysfs;
    // The file's real device number is declared rotational here, whatever disk the temporary
    // folder is on, so that its reads come under a gate.
    sysfs.disk("vdz", dev, "1");
    const ReaderGates gates(TableOn({dev}), 1);
    std::counting_semaphore<> *gate = gates.gateOf(dev);
    ASSERT_NE(gate, nullptr);

    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string got(bytes.size(), '\0');
    const auto read = [&] { return ReadInTurn(fd, 0, got.data(), got.size(), &gates, dev); };
    // The test itself takes the only turn. The file has just been written and is still in the page
    // cache, so the read has to finish although no turn is free.
    gate->acquire();
    std::future<bool> cached = std::async(std::launch::async, read);
    ASSERT_EQ(cached.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(cached.get());
    EXPECT_EQ(got, bytes);

    // The advice below drops only clean pages, so the data has to reach the disk first.
    ASSERT_EQ(::fdatasync(fd), 0);
    ASSERT_EQ(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
    got.assign(bytes.size(), '\0');
    std::future<bool> fromDisk = std::async(std::launch::async, read);
    // The outcome is only noted here, because the turn must be released before get(): otherwise
    // the reader would wait for the turn and the test for the reader.
    const bool waited = fromDisk.wait_for(200ms) == std::future_status::timeout;
    gate->release();
    EXPECT_TRUE(fromDisk.get());
    EXPECT_EQ(got, bytes);
    ::close(fd);
    if (!waited)
        GTEST_SKIP() << "this file system keeps the file in memory: nothing came from the disk";
}

TEST(ComparisonShares, SlotsAndBudgetAreTakenAndGivenBack)
{
    OpenFileSlots slots(2);
    EXPECT_TRUE(slots.take());
    EXPECT_TRUE(slots.take());
    EXPECT_FALSE(slots.take());
    slots.giveBack();
    EXPECT_TRUE(slots.take());

    BufferBudget budget(100);
    EXPECT_TRUE(budget.tryHold(60));
    // 60 are held, and 41 more would make 101 of 100, so this is refused and adds nothing.
    EXPECT_FALSE(budget.tryHold(41));
    // Unlike tryHold, hold does not refuse: the total goes to 110, above the limit. That is why
    // the release below gives back 110, after which the full 100 fit again.
    budget.hold(50); // the first range of a comparison that holds nothing
    EXPECT_FALSE(budget.tryHold(1));
    budget.release(110);
    EXPECT_TRUE(budget.tryHold(100));
}

} // namespace
} // namespace tessary::engine
