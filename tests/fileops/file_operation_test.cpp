// SPDX-License-Identifier: MIT
#include "fileops/folder_access.h"
#include "fileops/free_name.h"
#include "fileops/mount_table.h"
#include "tests/engine/child_process.h"
#include "tests/fileops/fileops_fixture.h"

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

namespace tessary::fileops {
namespace {

using testing::CheckOf;
using testing::contentOf;
using testing::exists;
using testing::FileOpsTest;
using testing::kQuiet;
using testing::kQuietToTrash;
using testing::StatOf;
using testing::TmpfsMount;

TEST(CandidateName, PutsTheNumberBeforeTheLastExtensionWithinTheLimit)
{
    // With ".txt" this makes 254 bytes, which fits NAME_MAX (255 on Linux) until a number is
    // added.
    const std::string longStem(250, 'x');
    // Three two-byte letters at the end let the limits below fall both between letters and inside
    // one.
    const std::string accents = std::string(124, 'a') + "\xc3\xa9\xc3\xa9\xc3\xa9"; // 130 bytes
    struct Case
    {
        std::string name;
        int n;
        std::size_t limit;
        std::string expected;
    };
    // Number 1 stands for the name itself, cut only if it is too long. A leading dot starts no
    // extension, so .bashrc gets its number at the end. For the long .txt name, " (2)" and ".txt"
    // take 8 of 255 bytes and leave 247 for the stem. With accents, limit 130 leaves 126 bytes,
    // which is 124 letters and one é; limit 129 leaves 125, which would split that é, so it is
    // dropped whole. An extension too long to keep is cut like the rest of the name: 251 bytes
    // plus the number.
    const Case cases[] = {
        {"photo.jpg", 1, NAME_MAX, "photo.jpg"},
        {"photo.jpg", 2, NAME_MAX, "photo (2).jpg"},
        {"archive.tar.gz", 3, NAME_MAX, "archive.tar (3).gz"},
        {".bashrc", 2, NAME_MAX, ".bashrc (2)"},
        {"README", 12, NAME_MAX, "README (12)"},
        {longStem + ".txt", 2, NAME_MAX, std::string(247, 'x') + " (2).txt"},
        {longStem, 1, 245, std::string(245, 'x')},
        {accents, 2, 130, std::string(124, 'a') + "\xc3\xa9" + " (2)"},
        {accents, 2, 129, std::string(124, 'a') + " (2)"},
        {"a." + longStem, 2, NAME_MAX, ("a." + longStem).substr(0, 251) + " (2)"},
    };
    for (const Case &c : cases) {
        const std::string name = CandidateName(c.name, c.n, c.limit);
        EXPECT_EQ(name, c.expected) << c.name.substr(0, 20) << " n=" << c.n;
        // The limit counts bytes, as size() does, not characters.
        EXPECT_LE(name.size(), c.limit);
    }
}

TEST(FindMount, TakesTheLongestMountPointAndTheLastOfOnePoint)
{
    // Lines in the format of /proc/self/mountinfo: mount id, parent id, device, root within the
    // file system, mount point. A space in a mount point is written as the octal escape \040.
    // Mount 32 has 31 as its parent and the same mount point, so it lies on top and hides it.
    const std::string info = "22 1 254:0 / / rw - ext4 /dev/vda rw\n"
                             "30 22 0:40 / /media/usb\\040stick rw - vfat /dev/sdb1 rw\n"
                             "31 22 0:41 / /srv rw - tmpfs tmpfs rw\n"
                             "32 31 0:42 / /srv rw - tmpfs tmpfs rw\n"
                             "33 22 254:0 /home/ann /mnt/bind rw - ext4 /dev/vda rw\n";
    struct Case
    {
        const char *path;
        std::uint64_t id;
        const char *point;
    };
    // "/media/usb" is just the beginning of the text "/media/usb stick" and not a path inside that
    // mount, so it belongs to "/". For /srv the later of the two mounts wins.
    const Case cases[] = {
        {"/home/ann/a.txt", 22, "/"},
        {"/media/usb stick/a.jpg", 30, "/media/usb stick"},
        {"/media/usb", 22, "/"},
        {"/srv/x", 32, "/srv"},
        {"/mnt/bind/a.txt", 33, "/mnt/bind"},
    };
    for (const Case &c : cases) {
        const auto mount = FindMountOfPath(info, c.path);
        ASSERT_TRUE(mount) << c.path;
        EXPECT_EQ(mount->id, c.id) << c.path;
        EXPECT_EQ(mount->path, c.point) << c.path;
    }
    // Looking up by id has to undo the escape as well, and an unknown id gives an empty result.
    ASSERT_TRUE(FindMount(info, 30));
    EXPECT_EQ(FindMount(info, 30)->path, "/media/usb stick");
    EXPECT_FALSE(FindMount(info, 99));
}

class FileOperation : public FileOpsTest
{
};

TEST_F(FileOperation, CollisionsOnMoveAndCopyKeepBothFilesUnderFreeNames)
{
    struct Case
    {
        FileOpKind op;
        const char *name;
        const char *freeName;
    };
    const Case cases[] = {
        {FileOpKind::Move, "photo.jpg", "photo (2).jpg"},
        {FileOpKind::Copy, "photo.jpg", "photo (2).jpg"},
        {FileOpKind::Move, ".bashrc", ".bashrc (2)"},
        {FileOpKind::Copy, "archive.tar.gz", "archive.tar (2).gz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.op == FileOpKind::Move ? " moved" : " copied"));
        // Each case gets a tree of its own. In a shared one, the second photo.jpg case would find
        // "photo (2).jpg" already taken by the first.
        testing::TempTree t;
        const std::string source = t.file(std::string("src/") + c.name, "arriving");
        const std::string dest = t.folder("dest");
        t.file(std::string("dest/") + c.name, "already there");
        ASSERT_EQ(run(c.op, {source}, dest, kQuiet), 0);
        EXPECT_EQ(outcome(0), FileOutcome::Done);
        EXPECT_EQ(contentOf(dest + c.name), "already there");
        EXPECT_EQ(contentOf(dest + c.freeName), "arriving");
        // The caller learns the name finally used from the result, as it differs from the one
        // asked for.
        EXPECT_EQ(request.results[0].newPath, dest + c.freeName);
        EXPECT_EQ(exists(source), c.op == FileOpKind::Copy);
    }
}

TEST_F(FileOperation, WithoutRenameOnCollisionATakenNameFailsAndNothingIsReplaced)
{
    const std::string source = tree.file("src/a.txt", "arriving");
    const std::string dest = tree.folder("dest");
    tree.file("dest/a.txt", "already there");
    // The second round can use the same source because the refused move must have left it in
    // place.
    for (const FileOpKind op : {FileOpKind::Move, FileOpKind::Copy}) {
        // Confirmation is off, and the flags do not ask for a rename on collision, so the taken
        // name comes back as an error.
        EXPECT_EQ(run(op, {source}, dest, {.noConfirmation = true}), EEXIST);
        EXPECT_EQ(outcome(0), FileOutcome::Failed);
        EXPECT_EQ(contentOf(dest + "a.txt"), "already there");
        EXPECT_EQ(contentOf(source), "arriving");
    }
}

TEST_F(FileOperation, KeptStructureMakesTheMissingFoldersAndFollowsNoLinkBelowTheDestination)
{
    const std::string a = tree.file("src/x/a.txt", "a");
    const std::string b = tree.file("src/y/b.txt", "b");
    const std::string dest = tree.folder("dest");
    tree.folder("victim");
    // The link is relative to dest, so dest/y leads to the victim folder beside it. A copy that
    // followed it would put b.txt outside the destination.
    tree.symlink("../victim", "dest/y");
    // The request is filled in by hand because each source has a target path of its own here;
    // sources and targets belong together by index.
    request.operation = FileOpKind::Copy;
    request.sources = {a, b};
    request.targets = {dest + "mirror/x/a.txt", dest + "y/b.txt"};
    request.destRoot = dest;
    request.flags = kQuiet;
    request.flags.keepStructure = true;
    // One failed file makes the whole run return an error, although the other file was copied. The
    // outcome of each file tells them apart.
    EXPECT_NE(service.run(request, command), 0);
    EXPECT_EQ(outcome(0), FileOutcome::Done);
    EXPECT_EQ(contentOf(dest + "mirror/x/a.txt"), "a");
    EXPECT_EQ(outcome(1), FileOutcome::Failed);
    EXPECT_FALSE(exists(tree.path("victim/b.txt")));
    EXPECT_EQ(contentOf(b), "b");
}

TEST_F(FileOperation, DestinationMustBeAFolderAndIsTakenAbsoluteAndNormal)
{
    const std::string source = tree.file("src/a.txt", "a");
    const std::string file = tree.file("plain.txt", "not a folder");
    EXPECT_EQ(run(FileOpKind::Copy, {source}, file, kQuiet), ENOTDIR);
    EXPECT_EQ(outcome(0), FileOutcome::Failed);
    tree.folder("dest");
    // "src/../dest/./" names the dest folder by a detour. The reported path has to be the short
    // form, without the dots.
    EXPECT_EQ(run(FileOpKind::Copy, {source}, tree.path("src/../dest/./"), kQuiet), 0);
    EXPECT_EQ(request.results[0].newPath, tree.path("dest/a.txt"));
}

TEST_F(FileOperation, AFileChangedOrSwappedSinceTheSearchIsLeftAlone)
{
    struct Case
    {
        const char *what;
        // A plain function pointer is enough, since the lambdas below capture nothing. The tree is
        // passed in because each round makes a new one.
        void (*change)(testing::TempTree &);
    };
    const Case cases[] = {
        {"grown", [](testing::TempTree &t) { t.file("src/a.txt", "grown since the search"); }},
        {"touched", [](testing::TempTree &t) { t.touch("src/a.txt", 1'000'000); }},
        {"replaced by another file",
         [](testing::TempTree &t) {
             // The replacement has the same six bytes as the original and gets the same time
             // below. Content, size and modification time then all agree, which leaves the
             // identity of the file to give the swap away.
             t.file("other.txt", "search");
             ::rename(t.path("other.txt").c_str(), t.path("src/a.txt").c_str());
             t.touch("src/a.txt", 2'000'000'000);
         }},
        {"replaced by a link",
         [](testing::TempTree &t) {
             ::unlink(t.path("src/a.txt").c_str());
             // The link is relative to src and leads to elsewhere.txt, whose content is checked
             // after the run.
             t.symlink("../elsewhere.txt", "src/a.txt");
         }},
        {"gone", [](testing::TempTree &t) { ::unlink(t.path("src/a.txt").c_str()); }},
    };
    for (const Case &c : cases) {
        for (const FileOpKind op : {FileOpKind::Delete, FileOpKind::Move, FileOpKind::Copy}) {
            SCOPED_TRACE(std::string(c.what) + " op " + std::to_string(static_cast<int>(op)));
            testing::TempTree t;
            const std::string source = t.file("src/a.txt", "search");
            // A fixed time lets the replaced file be given exactly the same one.
            t.touch("src/a.txt", 2'000'000'000);
            t.file("elsewhere.txt", "target of the link");
            // The check records the file as the search saw it, so it has to be taken before the
            // change.
            const SourceCheck check = CheckOf(source);
            c.change(t);
            // On many file systems a folder's link count rises with each subfolder. An unchanged
            // count then shows that the operation left no working folder behind in src.
            struct stat before = StatOf(t.path("src"));
            // A changed file is skipped and not counted as an error, so the run returns 0 and the
            // outcome carries the news.
            EXPECT_EQ(run(op, {source}, op == FileOpKind::Delete ? "" : t.folder("dest"), kQuiet,
                          {check}),
                      0);
            EXPECT_EQ(outcome(0), FileOutcome::Changed);
            EXPECT_FALSE(exists(t.path("dest/a.txt")));
            EXPECT_EQ(contentOf(t.path("elsewhere.txt")), "target of the link");
            EXPECT_EQ(StatOf(t.path("src")).st_nlink, before.st_nlink);
            // Apart from the case that removed it, the path has to exist still, even after a
            // delete or a move.
            EXPECT_EQ(exists(source), std::string(c.what) != "gone");
        }
    }
}

// A file reached through a link into /opt (a memory file system of a
// private mount namespace) is judged by the folder it is found in: a delete,
// move or link leaves it alone; a copy, which changes nothing there, goes.
TEST_F(FileOperation, AFileThatReallyLiesInASystemFolderIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a private mount namespace over /opt needs root";
    if (!exists("/opt"))
        GTEST_SKIP() << "this machine has no /opt to mount over";
    // The link is stored as a path, so it can be made before the child mounts over /opt and
    // creates /opt/data there.
    tree.symlink("/opt/data", "sys");
    const std::string dest = tree.folder("dest");
    const std::string source = tree.path("sys/a.txt");
    // The mounts are made in a child process so that they do not touch the namespace of the test
    // itself. The child reports what it saw as one string, which the parent compares after it has
    // ended.
    const std::string seen = testing::InChild([&] {
        if (!testing::MountPrivateFolders({"/opt"}))
            return std::string(testing::kNoPrivateMounts);
        testing::writeFile("/opt/data/a.txt", "system bytes");
        struct Case
        {
            const char *what;
            FileOpKind op;
            FileOpFlags flags;
        };
        // The file has to survive each of these operations, so all five can use the same one.
        const std::vector<Case> cases = {
            {"trash", FileOpKind::Delete, kQuietToTrash}, {"delete", FileOpKind::Delete, kQuiet},
            {"move", FileOpKind::Move, kQuiet},           {"link", FileOpKind::Link, kQuiet},
            {"copy", FileOpKind::Copy, kQuiet},
        };
        std::string text;
        // Taken by value because the flags are changed for each run while the list is constant.
        for (Case c : cases) {
            c.flags.leaveSystemFolders = true;
            SourceCheck check = CheckOf(source);
            check.root = tree.path("sys/");
            // A delete and a link take no destination folder here.
            run(c.op, {source}, c.op == FileOpKind::Delete || c.op == FileOpKind::Link ? "" : dest,
                c.flags, {check});
            // Records the outcome and, separately, whether the file is still there, so a wrong
            // report and a lost file can be told apart.
            text += std::string(c.what) + ": "
                    + (outcome(0) == FileOutcome::InSystemFolder ? "left alone"
                       : outcome(0) == FileOutcome::Done         ? "done"
                                                                 : "other")
                    + (exists("/opt/data/a.txt") ? ", kept; " : ", gone; ");
        }
        return text;
    });
    // The child was refused its private mounts, so there is nothing to judge.
    if (seen == testing::kNoPrivateMounts)
        GTEST_SKIP() << seen;
    EXPECT_EQ(seen, "trash: left alone, kept; delete: left alone, kept; move: left alone, kept; "
                    "link: left alone, kept; copy: done, kept; ");
}

TEST_F(FileOperation, ARowWithoutIdentityIsCheckedByTypeSizeAndSecond)
{
    const std::string source = tree.file("src/a.txt", "search");
    tree.touch("src/a.txt", 1'500'000'000);
    SourceCheck check = CheckOf(source);
    // With the identity cleared, the check has type, size and modification time left to go by.
    check.id = {};
    EXPECT_EQ(run(FileOpKind::Copy, {source}, tree.folder("dest"), kQuiet, {check}), 0);
    EXPECT_EQ(outcome(0), FileOutcome::Done);
    // "search" is 6 bytes long, so a recorded size of 5 must make the same file count as changed.
    check.size = 5;
    EXPECT_EQ(run(FileOpKind::Copy, {source}, tree.folder("dest"), kQuiet, {check}), 0);
    EXPECT_EQ(outcome(0), FileOutcome::Changed);
}

TEST(UniqueFd, ClosingKeepsTheErrnoOfTheFailureBeforeIt)
{
    UniqueFd fd(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());
    errno = ENOENT;
    // close() may set errno itself, and callers read it after the descriptor is gone to learn why
    // an earlier call failed.
    fd.reset(-1);
    EXPECT_EQ(errno, ENOENT);
    // A different value from the one above, so that a leftover ENOENT cannot pass the second
    // check. This time the descriptor is closed by the destructor at the end of the block.
    errno = ELOOP;
    {
        const UniqueFd closing(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    EXPECT_EQ(errno, ELOOP);
}

TEST_F(FileOperation, MovingIntoTheFilesOwnFolderIsRefusedNotRenamed)
{
    const std::string source = tree.file("src/a.txt", "a");
    // The file would collide with itself here. Treated as an ordinary collision, with kQuiet, it
    // would be renamed to "a (2).txt" in its own folder.
    EXPECT_NE(run(FileOpKind::Move, {source}, tree.path("src"), kQuiet), 0);
    EXPECT_EQ(outcome(0), FileOutcome::Failed);
    EXPECT_EQ(contentOf(source), "a");
    EXPECT_FALSE(exists(tree.path("src/a (2).txt")));
}

TEST_F(FileOperation, PermanentDeleteRemovesOnlyRegularFilesAndEmptyFolders)
{
    const std::string file = tree.file("a/f.txt", "x");
    const std::string folder = tree.folder("empty");
    tree.file("full/keep.txt", "keep");
    EXPECT_EQ(run(FileOpKind::Delete, {file}, "", kQuiet), 0);
    EXPECT_FALSE(exists(file));
    SourceCheck emptyFolder;
    emptyFolder.kind = SourceCheck::EmptyFolder;
    // Checks belong to sources by index. The second folder is not empty, contrary to its check, so
    // it counts as changed; the run still returns 0.
    EXPECT_EQ(run(FileOpKind::Delete, {tree.path("empty"), tree.path("full")}, "", kQuiet,
                  {emptyFolder, emptyFolder}),
              0);
    EXPECT_EQ(outcome(0), FileOutcome::Done);
    EXPECT_EQ(outcome(1), FileOutcome::Changed);
    EXPECT_FALSE(exists(tree.path("empty")));
    EXPECT_EQ(contentOf(tree.path("full/keep.txt")), "keep");
}

TEST_F(FileOperation, AFileWhoseCopiesAreGoneStays)
{
    // b.txt has the same bytes as a.txt but is not in the list of copies given for it, so it does
    // not count as a remaining copy when a.txt is judged.
    const std::string a = tree.file("a.txt", "same");
    const std::string b = tree.file("b.txt", "same");
    const std::string kept = tree.file("kept.txt", "same");
    // Takes the check of each copy at the moment of the call, so the files have to exist then. A
    // copy that changes or disappears later no longer fits its check.
    const auto copiesOf = [](std::vector<std::string> paths) {
        std::vector<KeptCopy> copies;
        for (const std::string &path : paths)
            copies.push_back({path, "/", CheckOf(path)});
        return std::make_shared<const std::vector<KeptCopy>>(std::move(copies));
    };
    SourceCheck checkA = CheckOf(a);
    checkA.copyRule = CopyRule::SameBytes;
    checkA.copies = copiesOf({kept});
    SourceCheck checkB = CheckOf(b);
    checkB.copyRule = CopyRule::SameBytes;
    checkB.copies = copiesOf({kept});
    // The copy goes after the checks were made and before the delete runs, which is the moment the
    // rule has to catch.
    ASSERT_EQ(::unlink(kept.c_str()), 0);
    EXPECT_EQ(run(FileOpKind::Delete, {a}, "", kQuiet, {checkA}), 0);
    EXPECT_EQ(outcome(0), FileOutcome::LastCopy);
    tree.file("kept.txt", "same");
    // The list is built anew because the re-created file need not have the identity that was
    // recorded for the first one.
    checkB.copies = copiesOf({kept});
    EXPECT_EQ(run(FileOpKind::Delete, {b}, "", kQuiet, {checkB}), 0);
    EXPECT_EQ(outcome(0), FileOutcome::Done);
    EXPECT_TRUE(exists(a));
    EXPECT_FALSE(exists(b));
}

TEST_F(FileOperation, OneConfirmationPerCommandWithItsCount)
{
    const std::string a = tree.file("a.txt", "a");
    const std::string b = tree.file("b.txt", "b");
    // The command covers both runs below. Its total goes into the question, so the text speaks of
    // 2 files although the first run brings one.
    command.total = 2;
    // One answer is supplied for two runs, since the second must not ask again.
    host.answers = {engine::Answer::Yes};
    EXPECT_EQ(run(FileOpKind::Delete, {a}, "", {.toTrash = true}), 0);
    EXPECT_EQ(run(FileOpKind::Delete, {b}, "", {.toTrash = true}), 0);
    ASSERT_EQ(host.messages.size(), 1U);
    EXPECT_EQ(English(host.messages[0].text),
              "Are you sure you want to move these 2 files to the trash?");
    EXPECT_EQ(host.messages[0].answers, engine::Answers::YesNo);
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(b));
}

TEST_F(FileOperation, NoToTheConfirmationStopsTheWholeCommand)
{
    const std::string a = tree.file("a.txt", "a");
    const std::string b = tree.file("b.txt", "b");
    host.answers = {engine::Answer::No};
    // Empty flags mean a permanent delete with a question first.
    EXPECT_EQ(run(FileOpKind::Delete, {a}, "", {}), ECANCELED);
    EXPECT_TRUE(request.aborted);
    EXPECT_EQ(outcome(0), FileOutcome::NotReached);
    // The No is kept in the command, so the second run stops without asking and the count of
    // messages stays at one.
    EXPECT_EQ(run(FileOpKind::Delete, {b}, "", {}), ECANCELED);
    EXPECT_EQ(host.messages.size(), 1U);
    EXPECT_EQ(English(host.messages[0].text),
              "Are you sure you want to delete this file permanently?");
    EXPECT_TRUE(exists(a));
    EXPECT_TRUE(exists(b));
}

TEST_F(FileOperation, CancelStopsBetweenFilesAndWhatWasDoneStaysDone)
{
    const std::string dest = tree.folder("dest");
    std::vector<std::string> sources;
    for (int i = 0; i < 4; ++i)
        sources.push_back(tree.file("src/" + std::to_string(i), "x"));
    // Cancel is raised at the second yield. By then files 0 and 1 have been moved, and the request
    // is noticed before file 2 is started.
    host.onYield = [](testing::RecordingHost &h) { h.cancel = h.yields >= 2; };
    command.progressText = engine::Verbatim("Moving [value] of 4 files: ");
    EXPECT_EQ(run(FileOpKind::Move, sources, dest, kQuiet), ECANCELED);
    EXPECT_EQ(outcome(0), FileOutcome::Done);
    EXPECT_EQ(outcome(1), FileOutcome::Done);
    EXPECT_EQ(outcome(2), FileOutcome::NotReached);
    EXPECT_TRUE(exists(dest + "1"));
    EXPECT_TRUE(exists(sources[2]));
    // Two of four files are done, which makes position 2 and 50 percent, and the text still ends
    // with the path of the last file handled. The placeholder [value] is left as it is in the text
    // handed to the host.
    EXPECT_EQ(host.state.position, 2);
    EXPECT_EQ(host.state.percent, 50);
    EXPECT_EQ(English(host.state.progressText), "Moving [value] of 4 files: " + sources[1]);
}

// Creates nested folders below root until the path is longer than PATH_MAX;
// returns the path of the deepest one.
std::string LongFolder(const std::string &root)
{
    std::string path = root;
    // The kernel refuses a path longer than PATH_MAX in one call. Each folder is therefore made
    // and opened relative to the descriptor of the one above it, which is closed as soon as the
    // next is open.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    // 200 bytes stay below the limit for a single name, so it is the depth that makes the path
    // long: each round adds 201 bytes with the slash.
    const std::string part(200, 'd');
    while (path.size() <= PATH_MAX + 100) {
        ::mkdirat(fd, part.c_str(), 0755);
        const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        path += "/" + part;
    }
    ::close(fd);
    return path;
}

// Returns nothing because the fatal ASSERT macros work only in void functions. They end this
// helper, not the test that called it.
void WriteAt(const std::string &folder, const std::string &name, const std::string &bytes)
{
    std::string leaf;
    // OpenParent walks to the folder and fills leaf with the last part of the path, so the file
    // can be created relative to a descriptor.
    const UniqueFd parent = OpenParent(folder + "/" + name, leaf);
    const int fd = ::openat(parent.get(), leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// Removes a tree that may be too deep for std::filesystem.
void RemoveDeep(int parent, const std::string &name)
{
    // With O_DIRECTORY and O_NOFOLLOW the open fails for files and for links. Those are unlinked
    // directly, so the removal does not climb through a link into another tree.
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) {
        ::unlinkat(parent, name.c_str(), 0);
        return;
    }
    // The stream takes over the descriptor, so closedir closes it and fd must not be closed
    // separately.
    DIR *dir = ::fdopendir(fd);
    // The names are collected before anything is removed, because it is unspecified how a
    // directory stream behaves when entries vanish while it is read.
    std::vector<std::string> entries;
    while (const dirent *entry = ::readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            entries.emplace_back(entry->d_name);
    for (const std::string &entry : entries)
        RemoveDeep(::dirfd(dir), entry);
    ::closedir(dir);
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

TEST_F(FileOperation, PathsLongerThanPathMaxWorkTheSameWay)
{
    const std::string deep = LongFolder(tree.folder("long"));
    ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
    // Each operation gets a file of its own with its name as content, so a mix-up between them
    // would show.
    for (const char *name : {"trashed.txt", "deleted.txt", "moved.txt", "copied.txt"})
        WriteAt(deep, name, name);
    const std::string dest = tree.folder("dest");
    EXPECT_EQ(run(FileOpKind::Delete, {deep + "/trashed.txt"}, "", kQuietToTrash), 0);
    EXPECT_EQ(contentOf(trash() + "/files/trashed.txt"), "trashed.txt");
    EXPECT_EQ(run(FileOpKind::Delete, {deep + "/deleted.txt"}, "", kQuiet), 0);
    EXPECT_EQ(run(FileOpKind::Move, {deep + "/moved.txt"}, dest, kQuiet), 0);
    EXPECT_EQ(contentOf(dest + "moved.txt"), "moved.txt");
    EXPECT_EQ(run(FileOpKind::Copy, {deep + "/copied.txt"}, dest, kQuiet), 0);
    EXPECT_EQ(contentOf(dest + "copied.txt"), "copied.txt");
    struct stat st
    {
    };
    // Looking at the files needs StatNoFollow as well, since a plain stat on so long a path fails
    // with ENAMETOOLONG. The copied file must still be there, and the moved and deleted ones must
    // be gone.
    EXPECT_EQ(StatNoFollow(deep + "/copied.txt", st), 0);
    EXPECT_EQ(StatNoFollow(deep + "/moved.txt", st), ENOENT);
    EXPECT_EQ(StatNoFollow(deep + "/deleted.txt", st), ENOENT);
    const UniqueFd root = OpenFolder(tree.root());
    // Cleared away here, relative to the opened root, because the tree may be too deep for the
    // usual removal by path.
    RemoveDeep(root.get(), "long");
}

TEST_F(FileOperation, ReadOnlyDestinationFailsAndLeavesTheSource)
{
    const std::string source = tree.file("src/a.txt", "a");
    const std::string dest = tree.folder("dest");
    TmpfsMount mount(dest, "size=1m");
    // Mounting usually needs root, and root ignores permission bits. So root gets a read-only
    // mount, and other users get a folder without write permission.
    if (mount.mounted()) {
        ASSERT_TRUE(mount.makeReadOnly());
    } else {
        ::chmod(dest.c_str(), 0555);
    }
    for (const FileOpKind op : {FileOpKind::Move, FileOpKind::Copy}) {
        const int result = run(op, {source}, dest, kQuiet);
        // The mount answers EROFS, the permission bits EACCES.
        EXPECT_TRUE(result == EROFS || result == EACCES) << result;
        EXPECT_EQ(outcome(0), FileOutcome::Failed);
        EXPECT_EQ(contentOf(source), "a");
        EXPECT_FALSE(exists(dest + "a.txt"));
    }
}

class AcrossFileSystems : public FileOpsTest
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests below can count on the
        // mount.
        if (!mount.mounted())
            GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    // The order of these two members matters: mount is initialised from dest.
    std::string dest = tree.folder("other");
    TmpfsMount mount{dest, "size=64k"};
};

TEST_F(AcrossFileSystems, AMoveCopiesChecksKeepsTimeAndModeThenRemovesTheSource)
{
    // 20,000 bytes fit into the 64 KiB destination. Since rename cannot cross file systems, the
    // move has to copy the data and then remove the source.
    const std::string source = tree.file("src/a.bin", std::string(20'000, 'm'));
    ::chmod(source.c_str(), 0640);
    tree.touch("src/a.bin", 1'234'567'890);
    // Taken after the mode and time are set, because the source is gone once the move has
    // succeeded.
    const struct stat before = StatOf(source);
    ASSERT_EQ(run(FileOpKind::Move, {source}, dest, kQuiet, {CheckOf(source)}), 0);
    EXPECT_EQ(outcome(0), FileOutcome::Done);
    EXPECT_FALSE(exists(source));
    const struct stat after = StatOf(dest + "a.bin");
    EXPECT_EQ(contentOf(dest + "a.bin"), std::string(20'000, 'm'));
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mode & 07777, 0640U);
    // The copy is a new file on another file system. The result has to carry its identity rather
    // than that of the source.
    EXPECT_EQ(request.results[0].newId, testing::IdentityOf(dest + "a.bin"));
}

TEST_F(AcrossFileSystems, ASparseFileKeepsItsHoles)
{
    // 8 MiB long, 8 KiB of data: it fits in the 64 KiB destination only with its holes.
    const std::string source = tree.file("src/sparse.img", "");
    const int fd = ::open(source.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string data(4096, 'd');
    // The two blocks of data lie at 1 MiB and 6 MiB, with holes before, between and after them.
    ASSERT_EQ(::pwrite(fd, data.data(), data.size(), 1 << 20), 4096);
    ASSERT_EQ(::pwrite(fd, data.data(), data.size(), 6 << 20), 4096);
    // Extends the file past the last data, so it ends in a hole that has to be copied as length
    // alone.
    ASSERT_EQ(::ftruncate(fd, 8 << 20), 0);
    ::close(fd);
    // The copy comes first, as the move takes the source away.
    for (const FileOpKind op : {FileOpKind::Copy, FileOpKind::Move}) {
        SCOPED_TRACE(static_cast<int>(op));
        ASSERT_EQ(run(op, {source}, dest, kQuiet, {CheckOf(source)}), 0);
        EXPECT_EQ(outcome(0), FileOutcome::Done);
        const std::string copy = request.results[0].newPath;
        const struct stat st = StatOf(copy);
        EXPECT_EQ(st.st_size, 8 << 20);
        // st_blocks counts units of 512 bytes whatever the block size of the file system, so this
        // compares the space really used with the size of the mount.
        EXPECT_LE(st.st_blocks * 512, 64 * 1024);
        const std::optional<std::string> bytes = contentOf(copy);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->substr(1 << 20, 4096), data);
        EXPECT_EQ(bytes->substr(6 << 20, 4096), data);
        // A hole reads as zeros, so the start of the file must come back as zero bytes.
        EXPECT_EQ(bytes->substr(0, 4096), std::string(4096, '\0'));
        // Frees the space and the name before the move, which would otherwise find sparse.img
        // taken.
        if (op == FileOpKind::Copy)
            ::unlink(copy.c_str());
    }
    EXPECT_FALSE(exists(source));
}

TEST_F(AcrossFileSystems, AFullDiskLeavesTheSourceAndNoHalfFile)
{
    // 200,000 bytes against a 64 KiB destination, so the disk fills up in the middle of the copy.
    const std::string big(200'000, 'b');
    const std::string source = tree.file("src/big.bin", big);
    for (const FileOpKind op : {FileOpKind::Move, FileOpKind::Copy}) {
        SCOPED_TRACE(static_cast<int>(op));
        EXPECT_EQ(run(op, {source}, dest, kQuiet), ENOSPC);
        EXPECT_EQ(outcome(0), FileOutcome::Failed);
        EXPECT_EQ(request.results[0].error, ENOSPC);
        EXPECT_EQ(contentOf(source), big);
        // The part already written has to be removed again. That also gives the second round an
        // empty destination.
        EXPECT_FALSE(exists(dest + "big.bin"));
    }
}

} // namespace
} // namespace tessary::fileops
