// SPDX-License-Identifier: MIT
#include "engine/safe_open.h"
#include "fileops/kept_copy.h"
#include "fileops/link_files.h"
#include "tests/fileops/fileops_fixture.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tessary::fileops {
namespace {

using testing::contentOf;
using testing::exists;
using testing::GroupMember;
using testing::RewriteKeepingDate;
using testing::StampedCheckOf;
using testing::StatOf;

// The check of a marked Duplicates row whose group keeps the files kept.
SourceCheck markedCheckOf(const std::string &path, const std::vector<std::string> &kept)
{
    SourceCheck check = StampedCheckOf(path);
    check.copyRule = CopyRule::SameBytes;
    std::vector<KeptCopy> copies;
    for (const std::string &copy : kept)
        copies.push_back({copy, "/", StampedCheckOf(copy)});
    check.copies = std::make_shared<const std::vector<KeptCopy>>(std::move(copies));
    return check;
}

// The names in a folder that a link left behind.
std::vector<std::string> hiddenNamesIn(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent *entry = ::readdir(dir))
        if (std::string(entry->d_name).rfind(".tessary-", 0) == 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

class LinkFiles : public testing::FileOpsTest
{
protected:
    ~LinkFiles() override
    {
        UseRenameExchange(true);
        RunBeforeSwap({});
    }

    // Links each marked file to the copies kept, without a question.
    int link(LinkKind kind, const std::vector<std::string> &marked,
             const std::vector<std::string> &kept, FileOpFlags flags = testing::kQuiet)
    {
        request = FileOpRequest{};
        request.operation = FileOpKind::Link;
        request.link = kind;
        request.sources = marked;
        request.flags = flags;
        for (const std::string &path : marked)
            request.checks.push_back(markedCheckOf(path, kept));
        return service.run(request, command);
    }
    // The request that links marked to kept, as the command would send it.
    void prepare(LinkKind kind, const std::string &marked, const std::string &kept)
    {
        request = FileOpRequest{};
        request.operation = FileOpKind::Link;
        request.link = kind;
        request.flags = testing::kQuiet;
        request.sources = {marked};
        request.checks.push_back(markedCheckOf(marked, {kept}));
    }
    [[nodiscard]] const FileOpResult &result(std::size_t i) const { return request.results.at(i); }
};

TEST_F(LinkFiles, HardLinksMakeEveryMarkedNameTheKeptFile)
{
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging names" : "renaming aside first");
        UseRenameExchange(exchange);
        testing::TempTree group;
        const std::string bytes(5000, 'k');
        const std::string kept = group.file("kept.bin", bytes);
        const std::string a = group.file("a/copy.bin", bytes);
        const std::string b = group.file("b/copy.bin", bytes);
        const engine::FileIdentity keptId = testing::IdentityOf(kept);

        ASSERT_EQ(link(LinkKind::Hard, {a, b}, {kept}), 0);
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string &path = i == 0 ? a : b;
            EXPECT_EQ(result(i).outcome, FileOutcome::Done) << result(i).reason;
            EXPECT_EQ(result(i).freed, 5000);
            EXPECT_EQ(result(i).newId, keptId);
            EXPECT_EQ(testing::IdentityOf(path), keptId);
            EXPECT_EQ(contentOf(path), bytes);
            EXPECT_TRUE(hiddenNamesIn(group.path(i == 0 ? "a" : "b")).empty());
        }
        EXPECT_EQ(StatOf(kept).st_nlink, 3U);
        EXPECT_EQ(result(1).newStamp, engine::PackedStampOf(StatOf(kept)));
    }
}

TEST_F(LinkFiles, AFileWithAnotherLinkFreesNothing)
{
    const std::string kept = tree.file("kept.bin", "same bytes");
    const std::string marked = tree.file("marked.bin", "same bytes");
    ASSERT_EQ(::link(marked.c_str(), tree.path("other name").c_str()), 0);
    ASSERT_EQ(link(LinkKind::Hard, {marked}, {kept}), 0);
    EXPECT_EQ(result(0).outcome, FileOutcome::Done);
    EXPECT_EQ(result(0).freed, 0);
    EXPECT_EQ(contentOf(tree.path("other name")), "same bytes");
}

TEST_F(LinkFiles, HardLinksNeedTheSameOwnerGroupAndMode)
{
    struct Case
    {
        const char *what;
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    const Case cases[] = {
        {"mode", ::getuid(), ::getgid(), 0600},
        {"owner", 4321, ::getgid(), 0644},
        {"group", ::getuid(), 4321, 0644},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempTree group;
        const std::string kept = group.file("kept.bin", "bytes");
        const std::string marked = group.file("marked.bin", "bytes");
        ASSERT_EQ(::chmod(kept.c_str(), 0644), 0);
        ASSERT_EQ(::chmod(marked.c_str(), c.mode), 0);
        if ((c.owner != ::getuid() || c.group != ::getgid())
            && ::chown(marked.c_str(), c.owner, c.group) != 0)
            continue; // only root gives a file away
        const engine::FileIdentity before = testing::IdentityOf(marked);
        ASSERT_EQ(link(LinkKind::Hard, {marked}, {kept}), 0);
        EXPECT_EQ(result(0).outcome, FileOutcome::CannotLink);
        EXPECT_EQ(result(0).reason, "owner or permissions differ");
        EXPECT_EQ(testing::IdentityOf(marked), before);
    }
}

TEST_F(LinkFiles, AKeptCopyEditedWithItsDateKeptIsNotLinkedTo)
{
    for (const LinkKind kind : {LinkKind::Hard, LinkKind::Reflink}) {
        testing::TempTree group;
        const std::string kept = group.file("kept.bin", "original bytes");
        const std::string marked = group.file("marked.bin", "original bytes");
        prepare(kind, marked, kept);
        RewriteKeepingDate(kept, "replaced bytes");
        const engine::FileIdentity before = testing::IdentityOf(marked);
        ASSERT_EQ(service.run(request, command), 0);
        EXPECT_EQ(result(0).outcome, FileOutcome::CopyChanged);
        EXPECT_EQ(testing::IdentityOf(marked), before);
        EXPECT_EQ(contentOf(marked), "original bytes");
    }
}

TEST_F(LinkFiles, AMarkedFileEditedWithItsDateKeptStays)
{
    const std::string kept = tree.file("kept.bin", "original bytes");
    const std::string marked = tree.file("marked.bin", "original bytes");
    prepare(LinkKind::Hard, marked, kept);
    RewriteKeepingDate(marked, "replaced bytes");
    ASSERT_EQ(service.run(request, command), 0);
    EXPECT_EQ(result(0).outcome, FileOutcome::Changed);
    EXPECT_EQ(contentOf(marked), "replaced bytes");
}

TEST_F(LinkFiles, AGroupWithoutAKeptCopyIsLeftAlone)
{
    const std::string kept = tree.file("kept.bin", "bytes");
    const std::string marked = tree.file("marked.bin", "bytes");
    prepare(LinkKind::Hard, marked, kept);
    ASSERT_EQ(::unlink(kept.c_str()), 0);
    ASSERT_EQ(service.run(request, command), 0);
    EXPECT_EQ(result(0).outcome, FileOutcome::LastCopy);
    EXPECT_EQ(contentOf(marked), "bytes");
}

TEST_F(LinkFiles, ASecondInstanceBetweenTheLinkAndTheSwapCostsNoFile)
{
    struct Case
    {
        const char *what;
        bool keptSwapped; // else the marked name leads to a newcomer
        FileOutcome outcome;
    };
    const Case cases[] = {
        {"the kept copy's name leads to another file", true, FileOutcome::CopyChanged},
        {"the marked name leads to another file", false, FileOutcome::Changed},
    };
    for (const bool exchange : {true, false})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (exchange ? ", exchanging" : ", renaming aside"));
            UseRenameExchange(exchange);
            testing::TempTree group;
            const std::string kept = group.file("kept/kept.bin", "group bytes");
            const std::string marked = group.file("marked/marked.bin", "group bytes");
            const std::string swapped = c.keptSwapped ? kept : marked;
            RunBeforeSwap([&] {
                ASSERT_EQ(::rename(swapped.c_str(), (swapped + ".moved").c_str()), 0);
                group.file(c.keptSwapped ? "kept/kept.bin" : "marked/marked.bin", "newcomer!!");
            });
            prepare(LinkKind::Hard, marked, kept);
            ASSERT_EQ(service.run(request, command), 0);
            EXPECT_EQ(result(0).outcome, c.outcome);
            EXPECT_EQ(contentOf(swapped), "newcomer!!");
            EXPECT_EQ(contentOf(swapped + ".moved"), "group bytes");
            EXPECT_EQ(contentOf(c.keptSwapped ? marked : kept), "group bytes");
            EXPECT_EQ(StatOf(swapped + ".moved").st_nlink, 1U);
            EXPECT_TRUE(hiddenNamesIn(group.path("marked")).empty());
        }
}

// A marked file written after its check (here, between the link to its copy
// and the swap) keeps its name and its new bytes.
TEST_F(LinkFiles, AMarkedFileWrittenAfterItsCheckStays)
{
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging names" : "renaming aside first");
        UseRenameExchange(exchange);
        testing::TempTree group;
        const std::string kept = group.file("kept/kept.bin", "group bytes");
        const std::string marked = group.file("marked/marked.bin", "group bytes");
        RunBeforeSwap([&] {
            const int fd = ::open(marked.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, ", new work", 10), 10);
            ::close(fd);
        });
        prepare(LinkKind::Hard, marked, kept);
        ASSERT_EQ(service.run(request, command), 0);
        EXPECT_EQ(result(0).outcome, FileOutcome::Changed);
        EXPECT_EQ(contentOf(marked), "group bytes, new work");
        EXPECT_NE(testing::IdentityOf(marked), testing::IdentityOf(kept));
        EXPECT_EQ(contentOf(kept), "group bytes");
        EXPECT_TRUE(hiddenNamesIn(group.path("marked")).empty());
    }
}

// The stamp a hard link leaves on its copy is noted for the copy's rows only
// while the copy keeps the size and modification time it was checked with:
// a write by someone else during the link stays a change.
TEST_F(LinkFiles, OnlyTheLinksOwnChangeOfTheCopysStampIsNoted)
{
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written ? "the copy written during the link" : "the copy left alone");
        testing::TempTree group;
        const std::string kept = group.file("kept/kept.bin", "group bytes");
        const std::string marked = group.file("marked/marked.bin", "group bytes");
        RunBeforeSwap([&] {
            if (written)
                group.file("kept/kept.bin", "group bytes, more");
        });
        command.relinked.clear();
        prepare(LinkKind::Hard, marked, kept);
        ASSERT_EQ(service.run(request, command), 0);
        const auto noted = command.relinked.find(testing::IdentityOf(kept));
        ASSERT_EQ(noted != command.relinked.end(), !written);
        if (!written) {
            EXPECT_EQ(result(0).outcome, FileOutcome::Done);
            EXPECT_EQ(noted->second, engine::PackedStampOf(StatOf(kept)));
        }
    }
}

TEST_F(LinkFiles, AFileThatIsItsCopyAlreadyCountsAsLinked)
{
    const std::string kept = tree.file("kept.bin", "same bytes");
    const std::string marked = tree.path("marked.bin");
    ASSERT_EQ(::link(kept.c_str(), marked.c_str()), 0);
    for (const LinkKind kind : {LinkKind::Hard, LinkKind::Reflink}) {
        ASSERT_EQ(link(kind, {marked}, {kept}), 0);
        EXPECT_EQ(result(0).outcome, FileOutcome::Done);
        EXPECT_EQ(result(0).freed, 0);
        EXPECT_EQ(result(0).newId, testing::IdentityOf(kept));
    }
}

// A bind mount of a folder for one scope (root only).
class BindMount
{
public:
    BindMount(const std::string &folder, const std::string &onto)
        : m_onto(onto)
    {
        m_mounted = ::getuid() == 0
                    && ::mount(folder.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        if (m_mounted)
            ::umount2(m_onto.c_str(), MNT_DETACH);
    }
    BindMount(const BindMount &) = delete;
    BindMount &operator=(const BindMount &) = delete;
    [[nodiscard]] bool mounted() const { return m_mounted; }

private:
    std::string m_onto;
    bool m_mounted = false;
};

TEST_F(LinkFiles, AHardLinkThroughABindMountIsRefusedByTheKernel)
{
    const std::string kept = tree.file("kept/kept.bin", "same bytes");
    tree.file("other/marked.bin", "same bytes");
    const BindMount bound(tree.path("other"), tree.folder("bound"));
    if (!bound.mounted())
        GTEST_SKIP() << "a bind mount needs root";
    const std::string marked = tree.path("bound/marked.bin");
    // The same device number on both sides: only linkat can tell.
    ASSERT_EQ(StatOf(marked).st_dev, StatOf(kept).st_dev);
    const engine::FileIdentity before = testing::IdentityOf(marked);
    ASSERT_EQ(link(LinkKind::Hard, {marked}, {kept}), 0);
    EXPECT_EQ(result(0).outcome, FileOutcome::CannotLink);
    EXPECT_EQ(result(0).error, EXDEV);
    EXPECT_EQ(testing::IdentityOf(marked), before);
    EXPECT_TRUE(hiddenNamesIn(tree.path("bound")).empty());
}

TEST_F(LinkFiles, ReflinksWhereTheFileSystemCannotShareBlocksAreSkippedWithTheReason)
{
    // The tests' own folder: ext4, tmpfs and the like share no blocks.
    const std::string kept = tree.file("kept.bin", std::string(10000, 'r'));
    const std::string marked = tree.file("marked.bin", std::string(10000, 'r'));
    const struct stat before = StatOf(marked);
    ASSERT_EQ(link(LinkKind::Reflink, {marked}, {kept}), 0);
    if (result(0).outcome == FileOutcome::Done)
        GTEST_SKIP() << "the test folder's file system shares blocks";
    EXPECT_EQ(result(0).outcome, FileOutcome::CannotLink);
    EXPECT_TRUE(result(0).error == EOPNOTSUPP || result(0).error == EINVAL
                || result(0).error == EXDEV)
        << result(0).error;
    EXPECT_EQ(result(0).freed, 0);
    EXPECT_TRUE(SameState(StatOf(marked), before));
}

TEST_F(LinkFiles, TheQuestionCountsTheFiles)
{
    const std::string kept = tree.file("kept.bin", "bytes");
    const std::string a = tree.file("a.bin", "bytes");
    const std::string b = tree.file("b.bin", "bytes");
    host.answers = {engine::MsgNo};
    EXPECT_EQ(link(LinkKind::Hard, {a, b}, {kept}, {.freeNameOnCollision = true}), ECANCELED);
    ASSERT_EQ(host.messages.size(), 1U);
    EXPECT_EQ(host.messages[0].text,
              "Are you sure you want to replace these 2 files by links to their copies?");
    EXPECT_EQ(result(0).outcome, FileOutcome::NotReached);
    EXPECT_NE(testing::IdentityOf(a), testing::IdentityOf(kept));
}

// --- two instances ---

constexpr int kGroups = 300;

// One instance: links its half of every group to the other half.
FileOpRequest linkingOf(const testing::TempTree &tree, bool isA)
{
    FileOpRequest request;
    request.operation = FileOpKind::Link;
    request.link = LinkKind::Hard;
    request.flags = testing::kQuiet;
    std::vector<std::string> paths;
    for (int g = 0; g < kGroups; ++g) {
        paths.push_back(GroupMember(tree, isA ? 'x' : 'y', g));
        request.checks.push_back(
            markedCheckOf(paths.back(), {GroupMember(tree, isA ? 'y' : 'x', g)}));
    }
    request.sources = paths;
    return request;
}

TEST(LinkFilesTwoInstances, LinkingEachOthersCopiesKeepsEveryNameAndItsBytes)
{
    testing::TempTree groups;
    testing::MakeHalves(groups, kGroups);
    testing::RunInLockstep(linkingOf(groups, true), linkingOf(groups, false));
    int wrong = 0;
    int linked = 0;
    for (int g = 0; g < kGroups; ++g) {
        wrong += contentOf(GroupMember(groups, 'x', g)) != testing::GroupBytes(g) ? 1 : 0;
        wrong += contentOf(GroupMember(groups, 'y', g)) != testing::GroupBytes(g) ? 1 : 0;
        linked += StatOf(GroupMember(groups, 'x', g)).st_nlink == 2 ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(linked, 0) << "the instances linked nothing at all";
    EXPECT_TRUE(hiddenNamesIn(groups.path("x")).empty());
    EXPECT_TRUE(hiddenNamesIn(groups.path("y")).empty());
}

} // namespace
} // namespace tessary::fileops
