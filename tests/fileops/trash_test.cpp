// SPDX-License-Identifier: MIT
#include "fileops/trash.h"
#include "tests/fileops/fileops_fixture.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <iomanip>
#include <map>
#include <sstream>

namespace tessary::fileops {
namespace {

using testing::contentOf;
using testing::exists;
using testing::FileOpsTest;
using testing::kQuiet;
using testing::kQuietToTrash;
using testing::StatOf;
using testing::TmpfsMount;

// The key=value lines of a .trashinfo after its "[Trash Info]" header.
std::map<std::string, std::string> InfoFields(const std::string &path)
{
    // Being a map, it forgets the order of the lines and keeps the last value of a repeated key.
    std::map<std::string, std::string> fields;
    // A file that cannot be read counts as empty text, so the header check below fails and no
    // fields come back.
    std::istringstream in(contentOf(path).value_or(""));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[Trash Info]");
    while (std::getline(in, line)) {
        // Splits at the first equals sign; later ones stay part of the value.
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos)
            fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return fields;
}

std::string PercentDecode(const std::string &text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be within the text: for "%C3" at i = 0, 2 < 3 holds, while a cut "%C"
        // is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            // In "a%20b" the digits "20" give 32, a space. i then moves from 1 to 3, and the
            // loop's own step takes it to the "b". stoi throws if no hex digit follows the percent
            // sign.
            decoded.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

// The encoding works on bytes, not characters: an accented letter of two UTF-8 bytes becomes two
// escapes, and bytes that are not valid UTF-8 are kept the same way. The percent sign is escaped
// as well, or decoding would be ambiguous.
TEST(PercentEncodePath, KeepsUnreservedBytesAndSlashesAndEncodesTheRest)
{
    struct Case
    {
        const char *path;
        const char *encoded;
    };
    const Case cases[] = {
        {"/home/ann/a.txt", "/home/ann/a.txt"},
        {"/a b/c~d_e-f.g", "/a%20b/c~d_e-f.g"},
        {"/caf\xc3\xa9", "/caf%C3%A9"},
        {"/\xff\xfe.bin", "/%FF%FE.bin"},
        {"/100%/#?&=+", "/100%25/%23%3F%26%3D%2B"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PercentEncodePath(c.path), c.encoded) << c.path;
}

class Trash : public FileOpsTest
{
};

TEST_F(Trash, EntriesCarryTheFieldsAnotherReaderNeedsAndRestoreByRenamingBack)
{
    const std::vector<std::string> names = {"plain.txt", "with space.txt", "\xff\xfe-latin.bin"};
    std::vector<std::string> paths;
    for (const std::string &name : names)
        paths.push_back(tree.file("docs/" + name, "bytes of " + name));
    // The two clock readings enclose the run, so each DeletionDate must lie between them.
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(run(FileOpKind::Delete, paths, "", kQuietToTrash), 0);
    const std::time_t after = std::time(nullptr);

    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcome(i), FileOutcome::Done);
        EXPECT_FALSE(exists(paths[i]));
        const std::string inTrash = trash() + "/files/" + names[i];
        EXPECT_EQ(request.results[i].newPath, inTrash);
        const auto fields = InfoFields(trash() + "/info/" + names[i] + ".trashinfo");
        // An assertion, because the lookups by at() below would throw on a missing field.
        ASSERT_EQ(fields.size(), 2U);
        EXPECT_EQ(fields.at("Path"), PercentEncodePath(paths[i]));
        EXPECT_EQ(PercentDecode(fields.at("Path")), paths[i]);
        std::tm local{};
        std::istringstream date(fields.at("DeletionDate"));
        date >> std::get_time(&local, "%Y-%m-%dT%H:%M:%S");
        ASSERT_FALSE(date.fail()) << fields.at("DeletionDate");
        // DeletionDate is local time without an offset. -1 lets mktime find out whether daylight
        // saving applies; the 0 left from the initialiser would shift summer dates by an hour.
        local.tm_isdst = -1;
        const std::time_t when = std::mktime(&local);
        // One second of slack on either side, as the date holds whole seconds only.
        EXPECT_GE(when, before - 1);
        EXPECT_LE(when, after + 1);
        // A trash reader restores by renaming the file back to the decoded Path.
        ASSERT_EQ(std::rename(inTrash.c_str(), PercentDecode(fields.at("Path")).c_str()), 0);
        EXPECT_EQ(contentOf(paths[i]), "bytes of " + names[i]);
    }
    EXPECT_EQ(StatOf(trash()).st_mode & 0777, 0700U);
    EXPECT_EQ(StatOf(trash() + "/files").st_mode & 0777, 0700U);
    EXPECT_EQ(StatOf(trash() + "/info").st_mode & 0777, 0700U);
}

TEST_F(Trash, TakenNamesAndOrphansGetFreeNamesAndNothingIsReplaced)
{
    const std::string first = tree.file("a/same.txt", "first");
    const std::string second = tree.file("b/same.txt", "second");
    const std::string third = tree.file("c/orphan.txt", "third");
    // Only files/ has this name and info/ does not, so a free info name alone does not prove that
    // the name can be used.
    tree.file("data/Trash/files/orphan.txt", "an orphan without info");
    ASSERT_EQ(run(FileOpKind::Delete, {first, second, third}, "", kQuietToTrash), 0);

    EXPECT_EQ(contentOf(trash() + "/files/same.txt"), "first");
    EXPECT_EQ(contentOf(trash() + "/files/same (2).txt"), "second");
    EXPECT_EQ(contentOf(trash() + "/files/orphan.txt"), "an orphan without info");
    EXPECT_EQ(contentOf(trash() + "/files/orphan (2).txt"), "third");
    // The number goes before the extension and must be the same in both folders, since a reader
    // pairs an entry with its info by name.
    EXPECT_TRUE(exists(trash() + "/info/same (2).txt.trashinfo"));
    EXPECT_TRUE(exists(trash() + "/info/orphan (2).txt.trashinfo"));
    EXPECT_FALSE(exists(trash() + "/info/orphan.txt.trashinfo"))
        << "the info written for the taken name is removed again";
}

TEST_F(Trash, PlantedTrashFoldersAreRefusedAndTheFileStays)
{
    struct Case
    {
        const char *what;
        void (*plant)(testing::TempTree &);
        // Giving a folder to another user takes root; without it just this case is passed over,
        // not the whole test.
        bool needsRoot;
    };
    const Case cases[] = {
        {"Trash is a link",
         [](testing::TempTree &t) {
             t.folder("elsewhere");
             // A link's target is resolved from the folder that holds the link: one step up from
             // data/, but two from data/Trash/ in the cases below.
             t.symlink("../elsewhere", "data/Trash");
         },
         false},
        {"files/ is a link",
         [](testing::TempTree &t) {
             t.folder("elsewhere");
             ::mkdir(t.path("data/Trash").c_str(), 0700);
             t.symlink("../../elsewhere", "data/Trash/files");
         },
         false},
        {"info/ is a file",
         [](testing::TempTree &t) {
             ::mkdir(t.path("data/Trash").c_str(), 0700);
             t.file("data/Trash/info", "");
         },
         false},
        {"info/ is a link",
         [](testing::TempTree &t) {
             t.folder("elsewhere");
             ::mkdir(t.path("data/Trash").c_str(), 0700);
             t.symlink("../../elsewhere", "data/Trash/info");
         },
         false},
        {"Trash is group-writable",
         [](testing::TempTree &t) {
             ::mkdir(t.path("data/Trash").c_str(), 0700);
             ::chmod(t.path("data/Trash").c_str(), 0770);
         },
         false},
        {"info/ belongs to another user",
         [](testing::TempTree &t) {
             ::mkdir(t.path("data/Trash").c_str(), 0700);
             ::mkdir(t.path("data/Trash/info").c_str(), 0700);
             ASSERT_EQ(::chown(t.path("data/Trash/info").c_str(), 4242, 4242), 0);
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::getuid() != 0)
            continue;
        // Each case gets its own tree and data home, so nothing planted for one case can decide
        // the next.
        testing::TempTree fresh;
        testing::ScopedEnv data("XDG_DATA_HOME", fresh.path("data"));
        // Has to come before plant, because mkdir makes one level only and would fail without
        // data/.
        fresh.folder("data");
        c.plant(fresh);
        const std::string file = fresh.file("docs/keep.txt", "keep me");
        request = FileOpRequest{};
        request.operation = FileOpKind::Delete;
        request.sources = {file};
        request.flags = kQuietToTrash;
        EXPECT_NE(service.run(request, command), 0);
        EXPECT_EQ(outcome(0), FileOutcome::Failed);
        EXPECT_NE(English(request.results[0].reason).find("trash"), std::string::npos);
        // EBADF would mean that a call was made on a descriptor that was never opened, rather than
        // that the folder itself was refused.
        EXPECT_NE(request.results[0].error, EBADF) << English(request.results[0].reason);
        EXPECT_EQ(contentOf(file), "keep me");
        // Neither the file nor its info may have been written through a planted link.
        EXPECT_FALSE(exists(fresh.path("elsewhere/keep.txt")));
        EXPECT_FALSE(exists(fresh.path("elsewhere/keep.txt.trashinfo")));
    }
}

TEST_F(Trash, TheHomeTrashFollowsOnlyAnAbsoluteDataHomeThatIsAFolder)
{
    {
        // The XDG base directory rules have relative paths ignored, so the trash falls back to
        // .local/share under the home folder.
        testing::ScopedEnv relative("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(HomeTrashPath(), tree.folder("home") + "/.local/share/Trash");
        const std::string file = tree.file("docs/a.txt", "a");
        EXPECT_EQ(run(FileOpKind::Delete, {file}, "", kQuietToTrash), 0);
        EXPECT_TRUE(exists(tree.path("home/.local/share/Trash/files/a.txt")));
        EXPECT_FALSE(exists(tree.path("relative")));
    }
    const std::string notAFolder = tree.file("data-file", "");
    testing::ScopedEnv data("XDG_DATA_HOME", notAFolder);
    // Calls TrashCans directly rather than through the service, to see the reason and the trashed
    // path it returns.
    TrashCans cans;
    const std::string file = tree.file("docs/b.txt", "b");
    std::string name;
    // Fills name with the file's last path component, so it must run before the move that uses
    // both.
    const UniqueFd parent = OpenParent(file, name);
    const TrashResult result = cans.moveToTrash(parent.get(), name, file, StatOf(file));
    EXPECT_NE(result.error, 0);
    EXPECT_NE(English(result.reason).find(notAFolder), std::string::npos) << English(result.reason);
    EXPECT_EQ(contentOf(file), "b");
    EXPECT_TRUE(result.trashedPath.empty()) << "never the trash at the top of its mount";
}

TEST_F(Trash, FilesOfAnotherMountGoToThatMountsOwnTrash)
{
    // The path ends in a slash, which is why names are appended to it directly below.
    const std::string point = tree.folder("usb");
    TmpfsMount usb(point, "size=1m,mode=755");
    if (!usb.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string uid = std::to_string(::geteuid());
    struct Case
    {
        const char *what;
        void (*prepare)(const std::string &point);
        std::string trashFolder;
    };
    // A shared .Trash counts only if it is a real folder with the sticky bit, which keeps users
    // from removing each other's entries; otherwise .Trash-$uid is used. The modes are set by
    // chmod since mkdir's are cut by the umask.
    const Case cases[] = {
        {"no .Trash: .Trash-$uid", [](const std::string &) {}, ".Trash-" + uid},
        {"a sticky .Trash: .Trash/$uid",
         [](const std::string &p) {
             ::mkdir((p + ".Trash").c_str(), 0777);
             ::chmod((p + ".Trash").c_str(), 01777);
         },
         ".Trash/" + uid},
        {"a .Trash without the sticky bit is not used",
         [](const std::string &p) {
             ::mkdir((p + ".Trash").c_str(), 0777);
             ::chmod((p + ".Trash").c_str(), 0777);
         },
         ".Trash-" + uid},
        {"a .Trash that is a link is not used",
         [](const std::string &p) {
             ::mkdir((p + "shared").c_str(), 0777);
             ::chmod((p + "shared").c_str(), 01777);
             ::symlink("shared", (p + ".Trash").c_str());
         },
         ".Trash-" + uid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers would change the next case: an "a b.jpg" already in .Trash-$uid would force a
        // numbered name. remove_all deletes a link itself and not its target, so "shared" is
        // removed separately.
        std::filesystem::remove_all(point + ".Trash");
        std::filesystem::remove_all(point + ".Trash-" + uid);
        std::filesystem::remove_all(point + "shared");
        c.prepare(point);
        const std::string file = tree.file("usb/photos/a b.jpg", "picture");
        ASSERT_EQ(run(FileOpKind::Delete, {file}, "", kQuietToTrash), 0);
        EXPECT_EQ(contentOf(point + c.trashFolder + "/files/a b.jpg"), "picture");
        const auto fields = InfoFields(point + c.trashFolder + "/info/a b.jpg.trashinfo");
        EXPECT_EQ(fields.at("Path"), "photos/a%20b.jpg") << "relative to the mount's top folder";
        EXPECT_FALSE(exists(trash() + "/files/a b.jpg")) << "not in the home trash";
        // Shows that the linked .Trash was not followed to make a user folder behind it.
        EXPECT_FALSE(exists(point + "shared/" + uid));
    }
}

} // namespace
} // namespace tessary::fileops
