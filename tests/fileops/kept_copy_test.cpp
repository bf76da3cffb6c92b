// SPDX-License-Identifier: MIT
#include "engine/safe_open.h"
#include "engine/test_seam.h"
#include "fileops/fileops_seams_p.h"
#include "fileops/folder_access.h"
#include "fileops/mount_table.h"
#include "tests/fileops/fileops_fixture.h"

#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::fileops {
namespace {

using testing::CheckOf;
using testing::contentOf;
using testing::exists;
using testing::kQuiet;
using testing::kQuietToTrash;
using testing::RewriteKeepingDate;
using testing::StampedCheckOf;
using testing::StatOf;

// The check of a row loaded from a session: no identity and no stamp.
SourceCheck sessionCheckOf(const std::string &path)
{
    SourceCheck check = CheckOf(path);
    // CheckOf fills in no stamp, so clearing the identity is enough. Kind, size and whole-second
    // modification time stay, and they are all that such a row can be matched by.
    check.id = {};
    return check;
}

// Builds the shared, read-only list of copies that a check carries. It has to stay above the
// fixture below: once that class is declared, the plain name KeptCopy means the fixture here and
// no longer the element type of this list.
KeptCopies copiesOf(const std::vector<std::pair<std::string, SourceCheck>> &files)
{
    std::vector<KeptCopy> copies;
    for (const auto &[path, check] : files)
        copies.push_back({path, "/", check});
    return std::make_shared<const std::vector<KeptCopy>>(std::move(copies));
}

// Whole seconds since the epoch, the unit of st_mtime, so offsets such as 60 and 3600 in the tests
// are seconds.
std::int64_t now()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Tests that remove one file on the strength of one named copy. They take both checks, disturb the
// tree, call removeWithCopy and then compare the outcome with what is left on disk. The inherited
// request stays filled after the call, so a test can also read results beyond the outcome.
class KeptCopy : public testing::FileOpsTest
{
protected:
    // Deletes marked (or moves it, with a destination) while kept is the
    // copy its removal counts on; stampsAfter is when the search began.
    FileOutcome removeWithCopy(FileOpKind op, FileOpFlags flags, const SourceCheck &marked,
                               const std::string &markedPath, const SourceCheck &kept,
                               const std::string &keptPath, CopyRule rule, std::int64_t stampsAfter,
                               const std::string &to = {})
    {
        // Works on a copy of the caller's check, as the rule and the list of copies belong to this
        // one request.
        SourceCheck check = marked;
        check.copyRule = rule;
        check.copies = copiesOf({{keptPath, kept}});
        // Starting from an empty request keeps sources, targets and results of an earlier call out
        // of this one, which matters to tests that call it several times.
        request = FileOpRequest{};
        request.operation = op;
        request.sources = {markedPath};
        // No destination has to become an empty list, not a list holding one empty path.
        request.targets = to.empty() ? std::vector<std::string>() : std::vector<std::string>{to};
        request.flags = flags;
        request.checks = {check};
        request.stampsTakenAfter = stampsAfter;
        service.run(request, command);
        // at() throws if the run left no result, so the test fails instead of reading past the
        // end.
        return request.results.at(0).outcome;
    }
};

// Runs each case twice, for good and to the trash, and expects the same outcome both ways. The
// edits keep size and modification time, so only the stamp or the bytes can give them away.
TEST_F(KeptCopy, ARemovalGoesOnlyWhileItsCopyStillHoldsItsBytes)
{
    const std::string same(4096, 's');
    // 4095 times 's' and one 'e' make 4096 bytes again, so size says nothing and a comparison has
    // to reach the very last byte to see the difference.
    const std::string edited = std::string(4095, 's') + "e";
    struct Case
    {
        const char *what;
        // Selects checks without identity and stamp, so an edit of the copy can show only in its
        // bytes. The table expects CopyDiffers there, where a stamped row gives CopyChanged.
        bool fromSession;
        // Changes the tree after the checks were taken (the search).
        void (*change)(const std::string &marked, const std::string &kept);
        // The checks are taken after the change, as a search within one
        // clock tick of an edit would take them.
        bool changeBeforeStamps;
        std::int64_t stampsAfterOffset; // the search's start, relative to now
        FileOutcome expected;
    };
    // The changes capture nothing, because only such lambdas convert to the plain function pointer
    // in Case. That is why they spell out the edited bytes again instead of using the string
    // above.
    const auto nothing = [](const std::string &, const std::string &) {};
    const auto editCopy = [](const std::string &, const std::string &kept) {
        RewriteKeepingDate(kept, std::string(4095, 's') + "e");
    };
    const auto editMarked = [](const std::string &marked, const std::string &) {
        RewriteKeepingDate(marked, std::string(4095, 's') + "e");
    };
    // Writing the same bytes still moves the file's change time, which futimens cannot put back.
    // The case shows that such a sign of change alone must not block a removal when the bytes are
    // still equal.
    const auto touchCopyOnly = [](const std::string &, const std::string &kept) {
        RewriteKeepingDate(kept, std::string(4096, 's'));
    };
    const auto removeCopy
        = [](const std::string &, const std::string &kept) { ::unlink(kept.c_str()); };
    // With offset 60 the search begins a minute after the files were written, so their stamps are
    // clearly older than it. With 0 both fall in about the same second and a stamp proves little.
    // In the case edited before its stamp, the stamp matches the edited copy, so comparing bytes
    // is what must yield CopyChanged.
    const Case cases[] = {
        {"unchanged, stamps that prove it", false, nothing, false, 60, FileOutcome::Done},
        {"unchanged, stamps taken within a tick", false, nothing, false, 0, FileOutcome::Done},
        {"copy edited, date put back", false, editCopy, false, 60, FileOutcome::CopyChanged},
        {"marked file edited, date put back", false, editMarked, false, 60, FileOutcome::Changed},
        {"copy rewritten with its own bytes", false, touchCopyOnly, false, 60, FileOutcome::Done},
        {"copy edited within a tick of its stamp", false, editCopy, true, 0,
         FileOutcome::CopyChanged},
        {"copy gone", false, removeCopy, false, 60, FileOutcome::LastCopy},
        {"session rows, unchanged", true, nothing, false, 0, FileOutcome::Done},
        {"session rows, copy edited", true, editCopy, false, 0, FileOutcome::CopyDiffers},
    };
    for (const Case &c : cases) {
        for (const bool trash : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (trash ? ", to the trash" : ", for good"));
            // A new tree for every round, since a round may delete or edit both files. The trash
            // still lies in the fixture's own tree, where HOME and XDG_DATA_HOME point.
            testing::TempTree t;
            const std::string marked = t.file("a/marked.bin", same);
            const std::string kept = t.file("b/kept.bin", same);
            if (c.changeBeforeStamps)
                c.change(marked, kept);
            const SourceCheck markedCheck
                = c.fromSession ? sessionCheckOf(marked) : StampedCheckOf(marked);
            const SourceCheck keptCheck
                = c.fromSession ? sessionCheckOf(kept) : StampedCheckOf(kept);
            if (!c.changeBeforeStamps)
                c.change(marked, kept);
            // Read after the change, so a refused removal is measured against what the file held
            // just before the command, which in the case of the edited marked file is the edited
            // text.
            const std::string markedBytes = *contentOf(marked);
            const FileOutcome outcome = removeWithCopy(
                FileOpKind::Delete, trash ? kQuietToTrash : kQuiet, markedCheck, marked, keptCheck,
                kept, CopyRule::SameBytes, now() + c.stampsAfterOffset);
            EXPECT_EQ(outcome, c.expected);
            // Done is the one outcome after which the marked path may be empty, and this holds for
            // the trash too, as the file leaves its folder. Every refusal must leave it in place
            // under its name.
            EXPECT_EQ(exists(marked), c.expected != FileOutcome::Done);
            if (exists(marked)) {
                EXPECT_EQ(contentOf(marked), markedBytes);
            }
            // The command must never touch the copy. It is missing only where the case itself
            // unlinked it, and that is the case expecting LastCopy.
            EXPECT_EQ(exists(kept), c.expected != FileOutcome::LastCopy);
            EXPECT_NE(edited, same);
        }
    }
}

TEST_F(KeptCopy, ABeginningGoesOnlyWhileTheLargerFileStillBeginsWithIt)
{
    for (const bool rotated : {false, true}) {
        SCOPED_TRACE(rotated ? "the larger file was rewritten" : "unchanged");
        testing::TempTree t;
        const std::string beginning = t.file("log.1", "line one\n");
        const std::string larger = t.file("log", "line one\nline two\n");
        const SourceCheck markedCheck = StampedCheckOf(beginning);
        const SourceCheck largerCheck = StampedCheckOf(larger);
        // The beginning is 9 bytes and the larger file 18. The rewrite keeps all 18 but changes
        // the first 9, the very part that the removal counts on.
        if (rotated)
            RewriteKeepingDate(larger, "LINE ONE\nline two\n");
        const FileOutcome outcome
            = removeWithCopy(FileOpKind::Delete, kQuiet, markedCheck, beginning, largerCheck,
                             larger, CopyRule::BeginsWith, now() + 60);
        EXPECT_EQ(outcome, rotated ? FileOutcome::CopyChanged : FileOutcome::Done);
        EXPECT_EQ(exists(beginning), rotated);
    }
}

// All three texts are 24 bytes long, so size never decides. The unedited pair differs in its bytes
// and still gives Done, so this rule cannot rest on a comparison; the edited copy is found out by
// its stamp.
TEST_F(KeptCopy, SimilarFilesAreNotComparedButTheirStampsAre)
{
    for (const bool edited : {false, true}) {
        testing::TempTree t;
        const std::string marked = t.file("a.jpg", "picture, a little noise.");
        const std::string kept = t.file("b.jpg", "picture, other noise....");
        const SourceCheck markedCheck = StampedCheckOf(marked);
        const SourceCheck keptCheck = StampedCheckOf(kept);
        if (edited)
            RewriteKeepingDate(kept, "something else entirely.");
        EXPECT_EQ(removeWithCopy(FileOpKind::Delete, kQuiet, markedCheck, marked, keptCheck, kept,
                                 CopyRule::Similar, 0),
                  edited ? FileOutcome::CopyChanged : FileOutcome::Done);
    }
}

// Two rounds on one copy: a move that succeeds while the copy is there, then a delete that is
// refused with LastCopy once the copy is unlinked. Afterwards neither source folder may hold a
// leftover working name.
TEST_F(KeptCopy, AMoveIsUndoneWhenItsCopyGoesMeanwhileAndNoHiddenNameIsLeft)
{
    const std::string marked = tree.file("a/x.txt", "same");
    const std::string kept = tree.file("b/x.txt", "same");
    const std::string dest = tree.folder("dest");
    EXPECT_EQ(removeWithCopy(FileOpKind::Move, kQuiet, StampedCheckOf(marked), marked,
                             StampedCheckOf(kept), kept, CopyRule::SameBytes, 0, dest),
              FileOutcome::Done);
    EXPECT_EQ(contentOf(dest + "x.txt"), "same");
    // A rename can move a file's change time, so the stamp taken before the move may no longer
    // fit. The result has to carry the stamp of the file as it lies at its destination.
    EXPECT_EQ(request.results[0].newStamp, engine::PackedStampOf(StatOf(dest + "x.txt")));
    const std::string again = tree.file("a/y.txt", "same");
    // Both checks are taken while the copy still exists; StatOf would fail on it after the unlink.
    const SourceCheck check = StampedCheckOf(again);
    const SourceCheck keptCheck = StampedCheckOf(kept);
    ::unlink(kept.c_str());
    EXPECT_EQ(removeWithCopy(FileOpKind::Delete, kQuiet, check, again, keptCheck, kept,
                             CopyRule::SameBytes, 0),
              FileOutcome::LastCopy);
    EXPECT_EQ(contentOf(again), "same");
    for (const char *folder : {"a", "b"}) {
        const std::string listing = tree.path(folder);
        DIR *dir = ::opendir(listing.c_str());
        ASSERT_NE(dir, nullptr);
        // rfind with position 0 looks only at the start of the name and gives 0 just when the
        // entry begins with the prefix.
        while (const dirent *entry = ::readdir(dir))
            EXPECT_NE(std::string(entry->d_name).rfind(".tessary-", 0), 0U) << entry->d_name;
        ::closedir(dir);
    }
}

// An overlay shows the files of its lower folder with their own inode
// numbers on another device: the same file, not a copy of it.
TEST_F(KeptCopy, OneFileThroughTwoMountsIsNoCopyOfItself)
{
    const std::string lower = tree.folder("lower");
    const std::string upper = tree.folder("upper");
    const std::string work = tree.folder("work");
    const std::string merged = tree.folder("merged");
    tree.file("lower/x.bin", "only copy");
    const std::string options = "lowerdir=" + lower + ",upperdir=" + upper + ",workdir=" + work;
    if (::getuid() != 0 || ::mount("overlay", merged.c_str(), "overlay", 0, options.c_str()) != 0)
        GTEST_SKIP() << "an overlay mount needs root";
    const struct stat a = StatOf(lower + "x.bin");
    const struct stat b = StatOf(merged + "x.bin");
    // The test means something only if both paths show one inode number on two devices, so that
    // comparing identities would call them two files. GTEST_SKIP returns at once, hence the
    // unmount before it.
    if (a.st_ino != b.st_ino || a.st_dev == b.st_dev) {
        ::umount2(merged.c_str(), MNT_DETACH);
        GTEST_SKIP() << "this overlay shows other inode numbers";
    }
    // Both paths read the same data, so comparing bytes would always succeed here. The removal
    // must be refused because deleting the lower file would empty both. The overlay is unmounted
    // before the checks, so the last one reads the lower file directly.
    const FileOutcome outcome = removeWithCopy(
        FileOpKind::Delete, kQuiet, StampedCheckOf(lower + "x.bin"), lower + "x.bin",
        StampedCheckOf(merged + "x.bin"), merged + "x.bin", CopyRule::SameBytes, now() + 60);
    ::umount2(merged.c_str(), MNT_DETACH);
    EXPECT_EQ(outcome, FileOutcome::LastCopy);
    EXPECT_EQ(contentOf(lower + "x.bin"), "only copy");
}

// A disk pool shows each file of its branch a second time, under device and
// inode numbers of its own, from a FUSE server whose cache still answers for
// a name that just went: the two are one file, never a copy of each other.
TEST_F(KeptCopy, APoolAndItsBranchAreOneFileSeenTwice)
{
    struct Case
    {
        const char *what;
        FileOpKind op;
        FileOpFlags flags;
        // Which of the two paths is to be removed; the other one is then offered as its copy.
        // Neither direction may pass.
        bool poolMarked;
        // The pool keeps the times it saw while the branch file is touched.
        bool touchedBehindThePool;
    };
    const Case cases[] = {
        {"branch marked, deleted for good", FileOpKind::Delete, kQuiet, false, false},
        {"branch marked, to the trash", FileOpKind::Delete, kQuietToTrash, false, false},
        {"branch marked, moved", FileOpKind::Move, kQuiet, false, false},
        {"pool marked, deleted for good", FileOpKind::Delete, kQuiet, true, false},
        {"branch touched behind the pool", FileOpKind::Delete, kQuiet, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempTree t;
        const std::string branch = t.folder("branch");
        const std::string pool = t.folder("pool");
        const std::string bytes = "only copy of this content";
        t.file("branch/sub/x.bin", bytes);
        const std::string options
            = c.touchedBehindThePool ? "cache.attr=3600,cache.entry=3600" : "defaults";
        // Declared after the tree, so it is destroyed before it at the end of each round.
        const testing::FuseMount mount({"mergerfs", "-o", options, branch, pool}, pool);
        if (!mount.missing().empty())
            GTEST_SKIP() << mount.missing();
        const std::string inBranch = branch + "sub/x.bin";
        const std::string inPool = pool + "sub/x.bin";
        // Shows that the pool works, and also lets it see the file's times before the touch below
        // changes them in the branch. With an hour of caching it may then go on reporting the old
        // ones.
        ASSERT_EQ(contentOf(inPool), bytes);
        if (c.touchedBehindThePool)
            t.touch("branch/sub/x.bin", now() - 3600);
        const std::string marked = c.poolMarked ? inPool : inBranch;
        const std::string kept = c.poolMarked ? inBranch : inPool;
        EXPECT_EQ(removeWithCopy(c.op, c.flags, StampedCheckOf(marked), marked,
                                 StampedCheckOf(kept), kept, CopyRule::SameBytes, now() + 60,
                                 t.folder("dest")),
                  FileOutcome::LastCopy);
        // Read through the branch even when the pool path was marked, because the one real file
        // lies there.
        EXPECT_EQ(contentOf(inBranch), bytes);
    }
}

// A program that saves by writing a new file and renaming it over the old
// one, behind a pool that keeps the old file's attributes: a similar copy
// is judged by its stamps alone, and only the pool's own answer shows that
// its name now holds another file.
TEST_F(KeptCopy, ACopyReplacedBehindAPoolsCacheIsNotCountedOn)
{
    for (const bool trash : {false, true}) {
        SCOPED_TRACE(trash ? "to the trash" : "for good");
        testing::TempTree t;
        const std::string branch = t.folder("branch");
        const std::string pool = t.folder("pool");
        const std::string marked = t.file("elsewhere/a.jpg", "picture, a little noise.");
        t.file("branch/b.jpg", "picture, other noise....");
        // Sets the old file's date an hour back, so it differs from that of the file which later
        // takes its name.
        t.touch("branch/b.jpg", now() - 3600);
        const testing::FuseMount mount(
            {"mergerfs", "-o", "cache.attr=3600,cache.entry=3600", branch, pool}, pool);
        if (!mount.missing().empty())
            GTEST_SKIP() << mount.missing();
        // Taken through the pool, so the pool has the old file's attributes in its cache before
        // the replacement.
        const SourceCheck keptCheck = StampedCheckOf(pool + "b.jpg");
        t.file("branch/b.jpg.new", "something else entirely.");
        // The rename happens in the branch, behind the pool's back. The new file is 24 bytes like
        // the old one, so size does not reveal it, and the Similar rule has no bytes to compare.
        ASSERT_EQ(::rename((branch + "b.jpg.new").c_str(), (branch + "b.jpg").c_str()), 0);
        EXPECT_EQ(removeWithCopy(FileOpKind::Delete, trash ? kQuietToTrash : kQuiet,
                                 StampedCheckOf(marked), marked, keptCheck, pool + "b.jpg",
                                 CopyRule::Similar, now() + 60),
                  FileOutcome::CopyChanged);
        EXPECT_EQ(contentOf(marked), "picture, a little noise.");
    }
}

TEST(PoolSource, ShowsThePathsBelowItsFolderOrBranches)
{
    struct Case
    {
        const char *source;
        const char *path;
        bool shows;
    };
    // A match has to end at a slash, so disk1 does not show disk10, and a folder is not below
    // itself. Colons separate branches and a suffix such as =RW is dropped, yet a colon may also
    // be part of a single folder's name. The remote source is refused although the part after its
    // colon would match.
    const Case cases[] = {
        {"/srv/disk1", "/srv/disk1/films/a.mkv", true},
        {"/srv/disk1/", "/srv/disk1/a.mkv", true},
        {"/srv/disk1", "/srv/disk10/a.mkv", false},
        {"/srv/disk1", "/srv/disk1", false},
        {"/srv/disk1:/srv/disk2", "/srv/disk2/a.mkv", true},
        {"/srv/disk1=RW:/srv/disk2=NC", "/srv/disk2/a.mkv", true},
        {"/srv/disk1=RW:/srv/disk2=NC", "/srv/disk3/a.mkv", false},
        {"/srv/odd:name", "/srv/odd:name/a.mkv", true},
        {"/", "/home/a.mkv", true},
        {"user@host:/srv/disk1", "/srv/disk1/a.mkv", false},
        {"mergerfs", "/srv/disk1/a.mkv", false},
        {"", "/srv/disk1/a.mkv", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SourceShows(c.source, c.path), c.shows) << c.source << " " << c.path;
}

// A session row holds no identity: a folder on its path swapped for a link
// must not lead the command to a file of the same name and size elsewhere.
TEST_F(KeptCopy, AFolderSwappedForALinkIsNeverFollowed)
{
    for (const bool withOpenat2 : {true, false}) {
        SCOPED_TRACE(withOpenat2 ? "openat2" : "part by part");
        // The second round makes the seam return true, so both ways of opening a path have to pass
        // the same checks.
        const engine::SeamScope<bool()> partByPart(partByPartOnly,
                                                   [withOpenat2] { return !withOpenat2; });
        testing::TempTree t;
        const std::string root = t.folder("searched");
        const std::string file = t.file("searched/sub/deep/a.txt", "mine");
        // Same name, same subfolder and same length of 4 bytes as the marked file, so without an
        // identity only the path can tell the two apart.
        t.file("outside/deep/a.txt", "else");
        SourceCheck check = sessionCheckOf(file);
        check.root = root;
        ::rename(t.path("searched/sub").c_str(), t.path("moved").c_str());
        // The link's target is resolved from the folder searched, so searched/sub/deep/a.txt now
        // leads to outside/deep/a.txt.
        t.symlink("../outside", "searched/sub");
        for (const FileOpKind op : {FileOpKind::Delete, FileOpKind::Move}) {
            request = FileOpRequest{};
            request.operation = op;
            request.sources = {file};
            request.targets = op == FileOpKind::Move ? std::vector<std::string>{t.folder("dest")}
                                                     : std::vector<std::string>();
            request.flags = kQuietToTrash;
            request.checks = {check};
            service.run(request, command);
            EXPECT_EQ(request.results.at(0).outcome, FileOutcome::Changed);
            EXPECT_EQ(contentOf(t.path("outside/deep/a.txt")), "else");
        }
        // Now the path does not lie below the root given in its check, which gives Failed and not
        // Changed. The last pass above was a move, so operation and targets are set back, while
        // sources and flags carry over.
        check.root = t.folder("elsewhere");
        request.checks = {check};
        request.operation = FileOpKind::Delete;
        request.targets.clear();
        service.run(request, command);
        EXPECT_EQ(request.results.at(0).outcome, FileOutcome::Failed) << "outside its root";
    }
}

} // namespace
} // namespace tessary::fileops
