// SPDX-License-Identifier: MIT
#include "engine/safe_open.h"
#include "engine/test_seam.h"
#include "fileops/fileops_seams_p.h"
#include "fileops/folder_access.h"
#include "fileops/kept_copy.h"
#include "fileops/link_files.h"
#include "tests/fileops/fileops_fixture.h"

#include <algorithm>
#include <cstdint>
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
#include <utility>
#include <vector>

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
    // The check describes the file as it is when this runs. Tests that edit a file between
    // preparing the request and running it depend on the check holding the older state.
    SourceCheck check = StampedCheckOf(path);
    check.copyRule = CopyRule::SameBytes;
    std::vector<KeptCopy> copies;
    for (const std::string &copy : kept)
        copies.push_back({copy, "/", StampedCheckOf(copy)});
    // The list is const and held by a shared pointer, so several checks can point at the same list
    // of copies. reflinkGroup() uses this to tie the files of one group together.
    check.copies = std::make_shared<const std::vector<KeptCopy>>(std::move(copies));
    return check;
}

// The names in a folder that a link left behind.
std::vector<std::string> hiddenNamesIn(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    // A folder that cannot be opened gives an empty list, the same answer as a folder with nothing
    // left in it, so pass a folder that is known to exist.
    if (dir == nullptr)
        return names;
    // Searching backwards from position 0 can only match at the start of the name: ".tessary-1" is
    // collected, "a.tessary-1" is not.
    while (const dirent *entry = ::readdir(dir))
        if (std::string(entry->d_name).rfind(".tessary-", 0) == 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

class LinkFiles : public testing::FileOpsTest
{
protected:
    // Links each marked file to the copies kept, without a question.
    int link(LinkKind kind, const std::vector<std::string> &marked,
             const std::vector<std::string> &kept, FileOpFlags flags = testing::kQuiet)
    {
        // The results live in the request, so starting from a fresh one drops those of an earlier
        // run as well as its checks. Without this a second call in the same test would append its
        // checks after the old ones.
        request = FileOpRequest{};
        request.operation = FileOpKind::Link;
        request.link = kind;
        request.sources = marked;
        request.flags = flags;
        // Checks are added in the order of the sources: the check at index i belongs to the source
        // at index i, and result(i) is read by the same index. Each check gets a list of copies of
        // its own here.
        for (const std::string &path : marked)
            request.checks.push_back(markedCheckOf(path, kept));
        return service.run(request, command);
    }
    // The request that links marked to kept, as the command would send it.
    void prepare(LinkKind kind, const std::string &marked, const std::string &kept)
    {
        // Builds the same request as link() for one file but stops before the run, so a test can
        // change the files after they were checked. The test then calls service.run() itself.
        request = FileOpRequest{};
        request.operation = FileOpKind::Link;
        request.link = kind;
        request.flags = testing::kQuiet;
        request.sources = {marked};
        request.checks.push_back(markedCheckOf(marked, {kept}));
    }
    // Uses at(), so a run that left fewer results than expected throws and fails the test instead
    // of reading past the end.
    [[nodiscard]] const FileOpResult &result(std::size_t i) const { return request.results.at(i); }
};

TEST_F(LinkFiles, HardLinksMakeEveryMarkedNameTheKeptFile)
{
    // The two passes cover both ways of putting the link in place: swapping two names in one step,
    // and moving the marked file aside before the link takes its name.
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging names" : "renaming aside first");
        const engine::SeamScope<bool()> asideOnly(renameAsideOnly,
                                                  [exchange] { return !exchange; });
        // A new tree for each pass: after the first one the marked names already are the kept
        // file, and the second pass would have nothing left to replace.
        testing::TempTree group;
        const std::string bytes(5000, 'k');
        const std::string kept = group.file("kept.bin", bytes);
        const std::string a = group.file("a/copy.bin", bytes);
        const std::string b = group.file("b/copy.bin", bytes);
        const engine::FileIdentity keptId = testing::IdentityOf(kept);

        ASSERT_EQ(link(LinkKind::Hard, {a, b}, {kept}), 0);
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string &path = i == 0 ? a : b;
            EXPECT_EQ(result(i).outcome, FileOutcome::Done) << English(result(i).reason);
            // Each marked file had a single name, so replacing that name gives back its whole size
            // of 5000 bytes.
            EXPECT_EQ(result(i).freed, 5000);
            EXPECT_EQ(result(i).newId, keptId);
            EXPECT_EQ(testing::IdentityOf(path), keptId);
            EXPECT_EQ(contentOf(path), bytes);
            EXPECT_TRUE(hiddenNamesIn(group.path(i == 0 ? "a" : "b")).empty());
        }
        // One inode now carries three names: kept.bin, a/copy.bin and b/copy.bin.
        EXPECT_EQ(StatOf(kept).st_nlink, 3U);
        // Adding a name moves the change time of the kept inode, so the first result's stamp may
        // be out of date after the second link. Only the last result is compared with the file as
        // it stands now.
        EXPECT_EQ(result(1).newStamp, engine::PackedStampOf(StatOf(kept)));
    }
}

// Through a FUSE view the link moves the copy's change time on the server
// before the view's cache knows it: the copy is judged by the server's answer.
TEST_F(LinkFiles, AHardLinkThroughAFuseViewLinksToTheCopyItChecked)
{
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging names" : "renaming aside first");
        const engine::SeamScope<bool()> asideOnly(renameAsideOnly,
                                                  [exchange] { return !exchange; });
        testing::TempTree group;
        const std::string share = group.folder("share");
        const std::string view = group.folder("view");
        group.file("share/kept.bin", "same bytes");
        group.touch("share/kept.bin", 1000000000);
        group.file("share/a/copy.bin", "same bytes");
        group.file("share/b/copy.bin", "same bytes");
        // Declared after the tree, so it is destroyed before the tree is: the view has to be gone
        // before the folders under it are removed.
        const testing::FuseMount mount({"bindfs", share, view}, view);
        if (!mount.missing().empty())
            GTEST_SKIP() << mount.missing();
        // The second link finds the kept copy as the first one left it.
        ASSERT_EQ(
            link(LinkKind::Hard, {view + "a/copy.bin", view + "b/copy.bin"}, {view + "kept.bin"}),
            0);
        for (const int i : {0, 1})
            EXPECT_EQ(result(i).outcome, FileOutcome::Done) << English(result(i).reason);
        // The outcome is read from the share rather than through the view, so that neither the
        // view's cache nor its own numbering of files can hide what really happened on disk.
        for (const char *copy : {"a/copy.bin", "b/copy.bin"}) {
            EXPECT_EQ(testing::IdentityOf(share + copy), testing::IdentityOf(share + "kept.bin"));
            EXPECT_EQ(contentOf(share + copy), "same bytes");
        }
    }
}

// Replacing one name of a file with two names gives no space back, because the data stays in use
// under the other name. The link itself still succeeds.
TEST_F(LinkFiles, AFileWithAnotherLinkFreesNothing)
{
    const std::string kept = tree.file("kept.bin", "same bytes");
    const std::string marked = tree.file("marked.bin", "same bytes");
    // The leading colons matter: inside the fixture a plain link would find the member function of
    // that name, not the system call.
    ASSERT_EQ(::link(marked.c_str(), tree.path("other name").c_str()), 0);
    ASSERT_EQ(link(LinkKind::Hard, {marked}, {kept}), 0);
    EXPECT_EQ(result(0).outcome, FileOutcome::Done);
    EXPECT_EQ(result(0).freed, 0);
    EXPECT_EQ(contentOf(tree.path("other name")), "same bytes");
}

// Hard links share one inode and with it one owner, group and mode. Linking files that differ in
// these would silently change who may use the marked name, so the request has to refuse.
TEST_F(LinkFiles, HardLinksNeedTheSameOwnerGroupAndMode)
{
    struct Case
    {
        const char *what;
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    // The kept file has the process's own user and group and mode 0644. Each case departs from
    // that in one property, so a refusal can be put down to that property alone.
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
        // Both modes are set explicitly, because the mode a new file gets depends on the umask of
        // whoever runs the tests.
        ASSERT_EQ(::chmod(kept.c_str(), 0644), 0);
        ASSERT_EQ(::chmod(marked.c_str(), c.mode), 0);
        // The mode case has the process's own ids and skips the chown. The other two need it, and
        // a run without the right to give files away passes over them instead of failing.
        if ((c.owner != ::getuid() || c.group != ::getgid())
            && ::chown(marked.c_str(), c.owner, c.group) != 0)
            continue; // only root gives a file away
        const engine::FileIdentity before = testing::IdentityOf(marked);
        ASSERT_EQ(link(LinkKind::Hard, {marked}, {kept}), 0);
        EXPECT_EQ(result(0).outcome, FileOutcome::CannotLink);
        EXPECT_EQ(English(result(0).reason), "owner or permissions differ");
        // The same identity as before shows that the marked name still leads to its own inode, not
        // to a link or a fresh copy.
        EXPECT_EQ(testing::IdentityOf(marked), before);
    }
}

// The copy is judged again at the time of the link, for both kinds of link. A marked file must not
// be given up for a copy that no longer holds its bytes.
TEST_F(LinkFiles, AKeptCopyEditedWithItsDateKeptIsNotLinkedTo)
{
    for (const LinkKind kind : {LinkKind::Hard, LinkKind::Reflink}) {
        testing::TempTree group;
        const std::string kept = group.file("kept.bin", "original bytes");
        const std::string marked = group.file("marked.bin", "original bytes");
        prepare(kind, marked, kept);
        // Both texts are 14 bytes long and the date is put back, so neither size nor modification
        // time shows the edit. It has to come after prepare(), or the check would already describe
        // the new bytes.
        RewriteKeepingDate(kept, "replaced bytes");
        const engine::FileIdentity before = testing::IdentityOf(marked);
        // The run returns 0 although nothing was linked: a file that is turned down shows in its
        // own outcome, not in the return value.
        ASSERT_EQ(service.run(request, command), 0);
        EXPECT_EQ(result(0).outcome, FileOutcome::CopyChanged);
        EXPECT_EQ(testing::IdentityOf(marked), before);
        EXPECT_EQ(contentOf(marked), "original bytes");
    }
}

// The counterpart of the edited copy: here the marked file itself changed, which is reported as
// Changed and not as CopyChanged. Its new bytes exist nowhere else, so replacing it would lose
// them.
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
    // The kept copy disappears after the check was taken, which leaves the marked file as the last
    // one with these bytes. It has to survive even though the request lists a copy.
    ASSERT_EQ(::unlink(kept.c_str()), 0);
    ASSERT_EQ(service.run(request, command), 0);
    EXPECT_EQ(result(0).outcome, FileOutcome::LastCopy);
    EXPECT_EQ(contentOf(marked), "bytes");
}

// Simulates another program at work in the narrow gap after the new link was made and before it
// takes the marked name. Whichever name is pulled away, both the old file and the newcomer must
// survive.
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
    // Two ways of replacing times two names to pull away gives four runs, each in its own tree.
    for (const bool exchange : {true, false})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (exchange ? ", exchanging" : ", renaming aside"));
            const engine::SeamScope<bool()> asideOnly(renameAsideOnly,
                                                      [exchange] { return !exchange; });
            testing::TempTree group;
            const std::string kept = group.file("kept/kept.bin", "group bytes");
            const std::string marked = group.file("marked/marked.bin", "group bytes");
            const std::string swapped = c.keptSwapped ? kept : marked;
            // The hook moves the file out from under its name and puts a different file there, so
            // the path still exists but leads to another inode. A test for mere existence of the
            // path would not notice.
            const engine::SeamScope<void()> meanwhile(beforeSwap, [&] {
                ASSERT_EQ(::rename(swapped.c_str(), (swapped + ".moved").c_str()), 0);
                group.file(c.keptSwapped ? "kept/kept.bin" : "marked/marked.bin", "newcomer!!");
            });
            prepare(LinkKind::Hard, marked, kept);
            ASSERT_EQ(service.run(request, command), 0);
            EXPECT_EQ(result(0).outcome, c.outcome);
            EXPECT_EQ(contentOf(swapped), "newcomer!!");
            EXPECT_EQ(contentOf(swapped + ".moved"), "group bytes");
            // The file whose name was left alone must be unchanged too: a failed attempt costs
            // neither side of the pair.
            EXPECT_EQ(contentOf(c.keptSwapped ? marked : kept), "group bytes");
            // When the kept copy was moved, it already had a second name from the link made before
            // the swap. A count of 1 shows that this link was taken away again; a leftover would
            // make it 2.
            EXPECT_EQ(StatOf(swapped + ".moved").st_nlink, 1U);
            EXPECT_TRUE(hiddenNamesIn(group.path("marked")).empty());
        }
}

// A marked file written after its check (here, between the link to its copy
// and the swap) keeps its name and its new bytes.
TEST_F(LinkFiles, AMarkedFileWrittenAfterItsCheckStays)
{
    // Both ways of replacing are tried, since the late write has to be noticed whether names are
    // exchanged or the file is first moved aside.
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchanging names" : "renaming aside first");
        const engine::SeamScope<bool()> asideOnly(renameAsideOnly,
                                                  [exchange] { return !exchange; });
        testing::TempTree group;
        const std::string kept = group.file("kept/kept.bin", "group bytes");
        const std::string marked = group.file("marked/marked.bin", "group bytes");
        const engine::SeamScope<void()> meanwhile(beforeSwap, [&] {
            // Appending keeps the inode, so the marked name still leads to the same file and
            // comparing identities would show nothing. Only its state differs: 11 bytes at the
            // check, 21 after the write.
            const int fd = ::open(marked.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, ", new work", 10), 10);
            ::close(fd);
        });
        prepare(LinkKind::Hard, marked, kept);
        ASSERT_EQ(service.run(request, command), 0);
        EXPECT_EQ(result(0).outcome, FileOutcome::Changed);
        EXPECT_EQ(contentOf(marked), "group bytes, new work");
        // Two separate inodes: had the link gone through, the appended text would be gone, with
        // both names leading to the kept bytes.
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
        // In the second pass the copy grows from 11 to 17 bytes while the link is under way, so
        // its size no longer matches the check.
        const engine::SeamScope<void()> meanwhile(beforeSwap, [&] {
            if (written)
                group.file("kept/kept.bin", "group bytes, more");
        });
        // The command belongs to the fixture and outlives a pass of the loop. Without the clear,
        // an entry from the first pass could still be there in the second.
        command.relinked.clear();
        prepare(LinkKind::Hard, marked, kept);
        ASSERT_EQ(service.run(request, command), 0);
        const auto noted = command.relinked.find(testing::IdentityOf(kept));
        // An entry must exist exactly when the copy was left alone. Noting the stamp after a
        // foreign write would make that write look like the link's own doing.
        ASSERT_EQ(noted != command.relinked.end(), !written);
        if (!written) {
            EXPECT_EQ(result(0).outcome, FileOutcome::Done);
            // The noted stamp must be the one the file has now, after the link moved its change
            // time. An older one would make the copy look changed to later checks.
            EXPECT_EQ(noted->second, engine::PackedStampOf(StatOf(kept)));
        }
    }
}

// Both names already lead to one inode, so there is nothing to replace and nothing to gain: the
// file counts as done with 0 bytes freed, for hard links and reflinks alike.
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
        // The user is tested first, so no mount is attempted without root. A failure is not an
        // error here; the test asks mounted() and skips.
        m_mounted = ::getuid() == 0
                    && ::mount(folder.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        // Only a mount made by this object is undone. MNT_DETACH takes it out of the tree at once
        // even if something still uses it, so the folder can be cleaned up afterwards.
        if (m_mounted)
            ::umount2(m_onto.c_str(), MNT_DETACH);
    }
    // Copying is ruled out because two objects for one mount would both unmount the folder, and
    // the second could hit a mount that is not its own.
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
    // Only the marked file is reached through the bind mount; the kept copy is reached through the
    // tree itself. The pair then lies on one file system but on two mounts, which linkat refuses
    // with EXDEV.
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
    // The refusal must leave no temporary name behind, neither in the mounted folder nor in the
    // folder it shows.
    EXPECT_TRUE(hiddenNamesIn(tree.path("bound")).empty());
}

TEST_F(LinkFiles, ReflinksWhereTheFileSystemCannotShareBlocksAreSkippedWithTheReason)
{
    // The tests' own folder: ext4, tmpfs and the like share no blocks.
    const std::string kept = tree.file("kept.bin", std::string(10000, 'r'));
    // The bytes are equal, so a refusal cannot come from a difference in content and must come
    // from the file system.
    const std::string marked = tree.file("marked.bin", std::string(10000, 'r'));
    const struct stat before = StatOf(marked);
    ASSERT_EQ(link(LinkKind::Reflink, {marked}, {kept}), 0);
    if (result(0).outcome == FileOutcome::Done)
        GTEST_SKIP() << "the test folder's file system shares blocks";
    EXPECT_EQ(result(0).outcome, FileOutcome::CannotLink);
    // Which error comes back depends on the file system and the kernel, so the three ways of
    // saying that blocks cannot be shared are all accepted.
    EXPECT_TRUE(result(0).error == EOPNOTSUPP || result(0).error == EINVAL
                || result(0).error == EXDEV)
        << result(0).error;
    EXPECT_EQ(result(0).freed, 0);
    // A reflink works on the file in place, so unlike a hard link a refused one must leave the
    // marked file's own state as it was, not just its name.
    EXPECT_TRUE(SameState(StatOf(marked), before));
}

TEST_F(LinkFiles, TheQuestionCountsTheFiles)
{
    const std::string kept = tree.file("kept.bin", "bytes");
    const std::string a = tree.file("a.bin", "bytes");
    const std::string b = tree.file("b.bin", "bytes");
    host.answers = {engine::Answer::No};
    // These flags replace kQuiet, so the question is really asked. The No in the answers makes the
    // whole run return ECANCELED.
    EXPECT_EQ(link(LinkKind::Hard, {a, b}, {kept}, {.freeNameOnCollision = true}), ECANCELED);
    // One question covers the whole request: two files give one message with the number 2 in it,
    // not two messages.
    ASSERT_EQ(host.messages.size(), 1U);
    EXPECT_EQ(English(host.messages[0].text),
              "Are you sure you want to replace these 2 files by links to their copies?");
    // A cancelled run still has a result for the file, so it can be told apart from one that was
    // tried and failed.
    EXPECT_EQ(result(0).outcome, FileOutcome::NotReached);
    EXPECT_NE(testing::IdentityOf(a), testing::IdentityOf(kept));
}

// --- reflinks of a group ---

// The kernel's FIDEDUPERANGE as these tests see it: each call recorded, and
// each destination's range compared with the source's, as the kernel does,
// with the faults a test asks of one destination; nothing is shared.
struct DedupeCallSeen
{
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    // Inode numbers rather than descriptors, since a descriptor is closed after the call and its
    // number may be reused for another file.
    std::vector<ino_t> destinations;
};

struct FakeKernel
{
    std::vector<DedupeCallSeen> calls;
    ino_t faulty = 0;             // the destination the fault concerns
    std::int32_t faultStatus = 0; // its status instead of the comparison (0: none)
    std::uint64_t shortenTo = 0;  // the most bytes one call shares of it (0: no limit)
    std::function<void()> onCall; // before the first call is answered
};
// fakeDedupe is a free function with no object to keep its state in, so the state is global. The
// fixture's constructor resets it for each test, and tests that loop over cases reset it again
// themselves.
FakeKernel g_kernel;

// A short read counts as a difference, so a range that reaches past the end of either file does
// not match. Both ranges are read whole into memory.
bool sameRange(int a, int b, std::uint64_t offset, std::uint64_t length)
{
    std::string left(length, '\0');
    std::string right(length, '\0');
    const auto at = static_cast<off_t>(offset);
    return ::pread(a, left.data(), length, at) == static_cast<ssize_t>(length)
           && ::pread(b, right.data(), length, at) == static_cast<ssize_t>(length) && left == right;
}

int fakeDedupe(int source, file_dedupe_range *range)
{
    // The hook is emptied after it has run, so it acts once even when a group needs several calls.
    // At this point the caller has already opened the files of this call.
    if (g_kernel.onCall) {
        g_kernel.onCall();
        g_kernel.onCall = {};
    }
    DedupeCallSeen seen{range->src_offset, range->src_length, {}};
    for (std::uint16_t k = 0; k < range->dest_count; ++k) {
        file_dedupe_range_info &info = range->info[k];
        struct stat st
        {
        };
        ::fstat(static_cast<int>(info.dest_fd), &st);
        seen.destinations.push_back(st.st_ino);
        std::uint64_t length = range->src_length;
        // The shortening comes before the comparison, so only the part that would be shared is
        // compared. Sharing 20000 bytes at 4096 a call takes at least five calls, the last of them
        // for the remaining 3616.
        if (st.st_ino == g_kernel.faulty && g_kernel.shortenTo != 0)
            length = std::min(length, g_kernel.shortenTo);
        // Reset first, so a destination that is refused or differs reports 0 bytes; only the
        // matching branch fills it in.
        info.bytes_deduped = 0;
        // A fault replaces the comparison for this one destination and leaves the others alone.
        // Errors are given as negative numbers, such as -EIO, next to the two FILE_DEDUPE_RANGE
        // values.
        if (st.st_ino == g_kernel.faulty && g_kernel.faultStatus != 0)
            info.status = g_kernel.faultStatus;
        else if (!sameRange(source, static_cast<int>(info.dest_fd), info.dest_offset, length))
            info.status = FILE_DEDUPE_RANGE_DIFFERS;
        else {
            info.status = FILE_DEDUPE_RANGE_SAME;
            info.bytes_deduped = length;
        }
    }
    g_kernel.calls.push_back(std::move(seen));
    // The call as a whole succeeds even if destinations were turned down; what became of each one
    // is in its own status.
    return 0;
}

class ReflinkGroups : public LinkFiles
{
protected:
    ReflinkGroups() { g_kernel = FakeKernel{}; }

    // Reflinks the marked files of one group (one list of copies, as the
    // bulk command gives them) to kept.
    int reflinkGroup(const std::vector<std::string> &marked, const std::string &kept)
    {
        request = FileOpRequest{};
        request.operation = FileOpKind::Link;
        request.link = LinkKind::Reflink;
        request.flags = testing::kQuiet;
        request.sources = marked;
        // A check of the kept file, made only to build the list of copies once. Nothing but that
        // list is used from it.
        const SourceCheck group = markedCheckOf(kept, {kept});
        for (const std::string &path : marked) {
            SourceCheck check = markedCheckOf(path, {});
            // Every marked file gets the same pointer, not an equal list of its own as link()
            // would give it. This is what makes the files one group in the request.
            check.copies = group.copies;
            request.checks.push_back(std::move(check));
        }
        return service.run(request, command);
    }

    // Every reflink of the fixture goes through the fake kernel.
    const engine::SeamScope<DedupeCall()> fakeKernel{dedupeCall, [] { return fakeDedupe; }};
};

// A file of size bytes, holes but for a mark at its start and its end.
std::string sparseFile(testing::TempTree &tree, const std::string &name, std::int64_t size,
                       char mark)
{
    const std::string path = tree.file(name, std::string(1, mark));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    // Writing one byte at the last position stretches the file to its full size without storing
    // what lies between. The hole reads as zeros, so two files with the same size and mark compare
    // equal.
    EXPECT_EQ(::pwrite(fd, &mark, 1, size - 1), 1);
    ::close(fd);
    return path;
}

TEST_F(ReflinkGroups, AGroupGoesToTheKernelInCallsOfAsManyFilesAsAPageHolds)
{
    const std::string kept = tree.file("kept.bin", "group bytes");
    std::vector<std::string> marked;
    for (int i = 0; i < 300; ++i)
        marked.push_back(tree.file("m/" + std::to_string(i) + ".bin", "group bytes"));

    ASSERT_EQ(reflinkGroup(marked, kept), 0);

    for (std::size_t i = 0; i < marked.size(); ++i)
        EXPECT_EQ(result(i).outcome, FileOutcome::Done) << i << " " << English(result(i).reason);
    // A call's header takes 24 bytes and each destination 32, so a page of 4096 bytes holds (4096
    // - 24) / 32 = 127 destinations. 300 files therefore need at least three calls, since two
    // carry no more than 254.
    ASSERT_EQ(g_kernel.calls.size(), 3U);
    std::size_t destinations = 0;
    for (const DedupeCallSeen &call : g_kernel.calls) {
        EXPECT_LE(call.destinations.size(), 127U);
        // The whole file, 11 bytes, fits in one range, so the calls are split by the number of
        // files and not by length.
        EXPECT_EQ(call.length, 11U);
        destinations += call.destinations.size();
    }
    // Together with the outcomes above, the sum shows that no file was left out and none was sent
    // twice.
    EXPECT_EQ(destinations, marked.size());
}

TEST_F(ReflinkGroups, ALargeGroupIsSharedRangeByRangeWithinTheKernelsCap)
{
    constexpr std::int64_t kRange = std::int64_t{16} * 1024 * 1024;
    // Two full ranges and a rest of 1234 bytes, so the last call has to be cut to the end of the
    // file.
    constexpr std::int64_t kSize = 2 * kRange + 1234;
    const std::string kept = sparseFile(tree, "kept.bin", kSize, 'k');
    const std::string a = sparseFile(tree, "a.bin", kSize, 'k');
    const std::string b = sparseFile(tree, "b.bin", kSize, 'k');
    const std::string c = sparseFile(tree, "c.bin", kSize, 'k');
    const char other = 'x';
    const int fd = ::open(b.c_str(), O_WRONLY | O_CLOEXEC);
    // One byte differs at offset 16781312, where the others have a hole. The first range of b
    // still matches, the second does not.
    ASSERT_EQ(::pwrite(fd, &other, 1, kRange + 4096), 1); // in b's second range
    ::close(fd);

    ASSERT_EQ(reflinkGroup({a, b, c}, kept), 0);

    EXPECT_EQ(result(0).outcome, FileOutcome::Done);
    EXPECT_EQ(result(0).freed, kSize);
    EXPECT_EQ(result(1).outcome, FileOutcome::CopyChanged);
    // What was shared before the difference stays shared, so the first 16777216 bytes count as
    // freed although the file as a whole is not linked.
    EXPECT_EQ(result(1).freed, kRange);
    EXPECT_EQ(English(result(1).reason), "only its first " + std::to_string(kRange)
                                             + " bytes share their blocks with its copy");
    EXPECT_EQ(result(2).outcome, FileOutcome::Done);
    EXPECT_EQ(result(2).freed, kSize);
    ASSERT_EQ(g_kernel.calls.size(), 3U);
    const std::uint64_t offsets[] = {0, kRange, 2 * kRange};
    // The first two calls carry a, b and c. After b differed in the second range it is dropped,
    // and the third call goes out with a and c alone.
    const std::size_t counts[] = {3, 3, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_kernel.calls[i].offset, offsets[i]);
        EXPECT_EQ(g_kernel.calls[i].length, std::min<std::uint64_t>(kRange, kSize - offsets[i]));
        EXPECT_EQ(g_kernel.calls[i].destinations.size(), counts[i]);
    }
}

TEST_F(ReflinkGroups, AFileTheKernelTurnsDownLeavesTheRestOfItsGroupLinked)
{
    struct Case
    {
        const char *what;
        std::int32_t status;
        std::uint64_t shortenTo;
        FileOutcome outcome;
        int error;
    };
    // The fault hits b, the middle file, so the cases show that the files before and after it are
    // still linked. The last case has no fault status: b is shared in small pieces and still ends
    // as done.
    const Case cases[] = {
        {"its range differs", FILE_DEDUPE_RANGE_DIFFERS, 0, FileOutcome::CopyChanged, 0},
        {"it lies on another mount", -EXDEV, 0, FileOutcome::CannotLink, EXDEV},
        {"it cannot be read", -EIO, 0, FileOutcome::Failed, EIO},
        {"the kernel shares less than asked", 0, 4096, FileOutcome::Done, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempTree group;
        const std::string bytes(20000, 'g');
        const std::string kept = group.file("kept.bin", bytes);
        const std::string a = group.file("a.bin", bytes);
        const std::string b = group.file("b.bin", bytes);
        const std::string d = group.file("d.bin", bytes);
        // Clears the recorded calls of the previous case, without which calls.front() below would
        // be a call from an earlier tree.
        g_kernel = FakeKernel{};
        g_kernel.faulty = StatOf(b).st_ino;
        g_kernel.faultStatus = c.status;
        g_kernel.shortenTo = c.shortenTo;
        const struct stat before = StatOf(b);

        reflinkGroup({a, b, d}, kept);

        EXPECT_EQ(result(0).outcome, FileOutcome::Done);
        EXPECT_EQ(result(2).outcome, FileOutcome::Done);
        EXPECT_EQ(result(1).outcome, c.outcome) << English(result(1).reason);
        EXPECT_EQ(result(1).error, c.error);
        EXPECT_EQ(result(1).freed, c.outcome == FileOutcome::Done ? 20000 : 0);
        // The fake shares nothing, so any change in the state of b would come from the code under
        // test.
        EXPECT_TRUE(SameState(StatOf(b), before));
        EXPECT_EQ(contentOf(b), bytes);
        // All three files travelled in one call, so the refusal of b arrived side by side with the
        // success of the others.
        EXPECT_EQ(g_kernel.calls.front().destinations.size(), 3U);
    }
}

// A folder of the group swapped for a link to a look-alike while the group is
// replaced: no file of the look-alike is touched, none of the group is lost.
TEST_F(ReflinkGroups, AFolderSwappedForALinkWhileItsGroupIsReplacedLeadsNowhere)
{
    struct Case
    {
        const char *what;
        LinkKind kind;
        bool inTheKernelCall; // else once the first file was checked
        FileOutcome second;   // of the file in the swapped folder
    };
    // The swap before the second file is reached makes its path lead elsewhere, so it is turned
    // down. In the kernel's call its descriptor is already open and still means the original file,
    // so it is done.
    const Case cases[] = {
        {"reflinks, between two files", LinkKind::Reflink, false, FileOutcome::Changed},
        {"reflinks, in the kernel's call", LinkKind::Reflink, true, FileOutcome::Done},
        {"hard links, between two files", LinkKind::Hard, false, FileOutcome::Changed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempTree group;
        const std::string kept = group.file("kept/k.bin", "group bytes");
        const std::string first = group.file("one/m.bin", "group bytes");
        const std::string second = group.file("two/m.bin", "group bytes");
        const std::string lookalike = group.file("elsewhere/m.bin", "group bytes");
        const engine::FileIdentity secondId = testing::IdentityOf(second);
        const engine::FileIdentity lookalikeId = testing::IdentityOf(lookalike);
        // The path two/m.bin still exists after this, but leads through the symbolic link to the
        // look-alike, which has the same bytes. Comparing content would therefore not reveal the
        // swap.
        const auto swap = [&] {
            ASSERT_EQ(::rename(group.path("two").c_str(), group.path("moved").c_str()), 0);
            ASSERT_EQ(::symlink(group.path("elsewhere").c_str(), group.path("two").c_str()), 0);
        };
        g_kernel = FakeKernel{};
        bool swapped = false;
        if (c.inTheKernelCall)
            g_kernel.onCall = swap;
        else
            host.onYield = [&](testing::RecordingHost &) {
                // The host may yield several times, but the folder can be moved only once: a
                // second rename would find the link in its place.
                if (!std::exchange(swapped, true))
                    swap();
            };
        if (c.kind == LinkKind::Reflink)
            ASSERT_EQ(reflinkGroup({first, second}, kept), 0);
        else
            ASSERT_EQ(link(LinkKind::Hard, {first, second}, {kept}), 0);
        // The hook refers to variables of this pass of the loop, so it is removed before they go
        // out of scope.
        host.onYield = {};

        EXPECT_EQ(result(0).outcome, FileOutcome::Done);
        EXPECT_EQ(result(1).outcome, c.second);
        EXPECT_EQ(testing::IdentityOf(lookalike), lookalikeId);
        // A count of 1 shows that the look-alike was not used as the source of a hard link either.
        EXPECT_EQ(StatOf(lookalike).st_nlink, 1U);
        EXPECT_EQ(testing::IdentityOf(group.path("moved/m.bin")), secondId);
        for (const std::string &path : {kept, first, lookalike, group.path("moved/m.bin")})
            EXPECT_EQ(contentOf(path), "group bytes") << path;
        // The look-alike must not even have been offered to the kernel. For hard links no calls
        // are recorded and the loop has nothing to check.
        for (const DedupeCallSeen &call : g_kernel.calls)
            for (const ino_t destination : call.destinations)
                EXPECT_NE(destination, lookalikeId.inode);
    }
}

// A request holds its searched folders open: each is walked to once, while
// a folder below it swapped for a link still leads nowhere.
TEST(HeldRootsTest, ARootIsOpenedOnceAndWhatLiesBelowItAfreshEveryTime)
{
    // Both ways of walking a path are tried, since the one used in a pass must refuse a swapped
    // folder just as the other does.
    for (const bool withOpenat2 : {true, false}) {
        SCOPED_TRACE(withOpenat2 ? "openat2" : "part by part");
        const engine::SeamScope<bool()> partByPart(partByPartOnly,
                                                   [withOpenat2] { return !withOpenat2; });
        testing::TempTree t;
        const std::string root = t.folder("searched") + "/";
        t.file("searched/sub/a.bin", "a");
        t.file("outside/a.bin", "else");
        std::string name;
        // Used through its lifetime alone: while it exists, roots opened by OpenParentBelow stay
        // open.
        const HeldRoots held;
        EXPECT_TRUE(OpenParentBelow(root, root + "sub/a.bin", name).valid());
        // After this the root's path no longer exists, so the next lookup can succeed only through
        // the folder held open.
        ASSERT_EQ(::rename(t.path("searched").c_str(), t.path("renamed").c_str()), 0);
        EXPECT_TRUE(OpenParentBelow(root, root + "sub/a.bin", name).valid())
            << "the root held is the folder opened first";
        ASSERT_EQ(::rename(t.path("renamed/sub").c_str(), t.path("moved").c_str()), 0);
        // The target holds an a.bin of its own, so a walk that followed the link would succeed and
        // the test would notice.
        t.symlink("../outside", "renamed/sub");
        EXPECT_FALSE(OpenParentBelow(root, root + "sub/a.bin", name).valid());
        // Which of the two errors comes back depends on how the link was refused, so either is
        // accepted.
        EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
    }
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
    // For group g one instance marks x and keeps y, the other marks y and keeps x. If both went
    // through unchecked, each could replace the very file the other relies on.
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
    // Both requests are built before either runs, so each starts from checks of untouched files
    // and must notice the other's changes by itself.
    testing::RunInLockstep(linkingOf(groups, true), linkingOf(groups, false));
    int wrong = 0;
    int linked = 0;
    for (int g = 0; g < kGroups; ++g) {
        wrong += contentOf(GroupMember(groups, 'x', g)) != testing::GroupBytes(g) ? 1 : 0;
        wrong += contentOf(GroupMember(groups, 'y', g)) != testing::GroupBytes(g) ? 1 : 0;
        // Looking at x is enough: whichever instance won, both names then lead to one inode with a
        // count of 2.
        linked += StatOf(GroupMember(groups, 'x', g)).st_nlink == 2 ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
    // The number linked depends on timing, because an instance may turn a group down after the
    // other touched it. More than zero is enough to show that the test did not pass by doing
    // nothing.
    EXPECT_GT(linked, 0) << "the instances linked nothing at all";
    EXPECT_TRUE(hiddenNamesIn(groups.path("x")).empty());
    EXPECT_TRUE(hiddenNamesIn(groups.path("y")).empty());
}

} // namespace
} // namespace tessary::fileops
