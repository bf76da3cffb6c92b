// SPDX-License-Identifier: MIT
#include "tests/support/temp_tree.h"
#include "window/rename_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace tessary::window {
namespace {

using testing::contentOf;
using testing::exists;
using testing::TempTree;

// The bytes of U+FFFD, the replacement character, in UTF-8.
#define REPLACEMENT "\xef\xbf\xbd"

// The length is passed along, so the conversion does not depend on a terminating zero byte.
QString q(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

class RenameFileTest : public ::testing::Test
{
protected:
    // Has to be declared before root and folder, which are initialised from it. Both of those end
    // in a slash, so a file name can be appended directly.
    TempTree tree;
    const std::string root = tree.root() + "/";
    const std::string folder = tree.folder("dir");
};

TEST_F(RenameFileTest, GivesTheFileItsNewNameInTheSameFolder)
{
    const struct
    {
        const char *what;
        std::string from;
        std::string to;
    } cases[] = {
        {"plain", "a.txt", "b.txt"},
        {"other extension", "a.txt", "a.md"},
        {"old name not UTF-8", "\xff\xfe.bin", "ok.bin"},
        {"new name not UTF-8", "ok.bin", "\xc3\x28.bin"},
        {"spaces kept", "a.txt", " a b "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tree.file("dir/" + c.from, "content");
        // The result converts to false when the rename worked; on failure it compares equal to a
        // std::errc value, as the tests below use it.
        EXPECT_FALSE(RenameFile(root, folder, c.from, c.to));
        EXPECT_FALSE(exists(folder + c.from));
        EXPECT_EQ(contentOf(folder + c.to), "content");
        // Each case starts without the leftovers of the one before. The third case, for example,
        // ends with ok.bin, the very name the fourth starts from.
        std::filesystem::remove(folder + c.to);
    }
}

TEST_F(RenameFileTest, RefusesNamesThatWouldLeaveTheFolder)
{
    // The subfolder really exists, so "sub/a.txt" would be a target the system accepts; only the
    // check of the name can refuse it.
    tree.folder("dir/sub");
    tree.file("dir/a.txt", "content");
    for (const std::string name : {"sub/a.txt", "../a.txt", ".", "..", "", "/tmp/a.txt"}) {
        EXPECT_EQ(RenameFile(root, folder, "a.txt", name), std::errc::invalid_argument) << name;
        EXPECT_EQ(contentOf(folder + "a.txt"), "content") << name;
    }
    EXPECT_FALSE(exists(folder + "sub/a.txt"));
    // This is where "../a.txt" would have put the file: one level above dir, in the root of the
    // tree.
    EXPECT_FALSE(exists(tree.path("a.txt")));
}

TEST_F(RenameFileTest, NeverReplacesAFile)
{
    tree.file("dir/a.txt", "first");
    tree.file("dir/b.txt", "second");
    // A plain POSIX rename replaces an existing target without a word, so the refusal has to come
    // from RenameFile itself. Both contents are checked because either file could be the one lost.
    EXPECT_EQ(RenameFile(root, folder, "a.txt", "b.txt"), std::errc::file_exists);
    EXPECT_EQ(contentOf(folder + "a.txt"), "first");
    EXPECT_EQ(contentOf(folder + "b.txt"), "second");
    // The unchanged name is taken by the file itself.
    EXPECT_EQ(RenameFile(root, folder, "a.txt", "a.txt"), std::errc::file_exists);
    EXPECT_EQ(contentOf(folder + "a.txt"), "first");
}

TEST_F(RenameFileTest, ReportsAFileThatIsGone)
{
    EXPECT_EQ(RenameFile(root, folder, "gone.txt", "new.txt"),
              std::errc::no_such_file_or_directory);
    EXPECT_FALSE(exists(folder + "new.txt"));
}

// The folder of the file was swapped for a link to another one since the
// search: the rename reaches nothing there.
TEST_F(RenameFileTest, DoesNotFollowAFolderSwappedForALink)
{
    tree.file("elsewhere/a.txt", "other file");
    // The real folder has to go first, because the link takes over its name. From then on the old
    // path leads to elsewhere, where an a.txt is waiting, so a rename by plain path would succeed
    // on the wrong file.
    std::filesystem::remove_all(folder);
    tree.symlink(tree.path("elsewhere"), "dir");
    // Only the failure is required here, not a particular error code.
    EXPECT_TRUE(RenameFile(root, folder, "a.txt", "b.txt"));
    EXPECT_EQ(contentOf(tree.path("elsewhere/a.txt")), "other file");
    EXPECT_FALSE(exists(tree.path("elsewhere/b.txt")));
}

TEST(ShowName, ShowsEachByteThatIsNotUtf8AsOneReplacementCharacter)
{
    const struct
    {
        const char *what;
        std::string bytes;
        std::string shown; // UTF-8
        // Tells apart names that look the same. A name ending in a real U+FFFD and one ending in
        // the stray byte 80 both show as "a" and the replacement character, but only the first is
        // exact. In the cut sequence, E2 and 82 count one by one and give two characters, not one
        // for the pair.
        bool exact;
    } cases[] = {
        {"ASCII", "a.txt", "a.txt", true},
        {"UTF-8 of two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", true},
        {"a real replacement character", "a" REPLACEMENT, "a" REPLACEMENT, true},
        {"Latin-1", "caf\xe9", "caf" REPLACEMENT, false},
        {"a cut sequence", "\xe2\x82x", REPLACEMENT REPLACEMENT "x", false},
        {"a stray continuation byte", "a\x80", "a" REPLACEMENT, false},
        {"an overlong form", "\xc0\xaf", REPLACEMENT REPLACEMENT, false},
        {"a surrogate", "\xed\xa0\x80", REPLACEMENT REPLACEMENT REPLACEMENT, false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", REPLACEMENT REPLACEMENT REPLACEMENT REPLACEMENT,
         false},
        {"empty", "", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ShownName shown = ShowName(c.bytes);
        EXPECT_EQ(shown.text, q(c.shown));
        EXPECT_EQ(shown.exact, c.exact);
    }
}

TEST(EditName, KeepsTheBytesOfWhatTheUserLeftUnchanged)
{
    // In the first case everything around the insertion matches the shown old name, so the typed
    // replacement character stands for the old byte E9 and only " v2" is new. Two cases change a
    // character only in its last part: U+1F600 and U+1F603 share the UTF-16 unit D83D, and the
    // two-byte characters share the byte C3. A comparison that stopped inside a character would
    // mix old and new halves.
    const struct
    {
        const char *what;
        // A hex escape takes in all hex digits that follow it, so one name below is split into two
        // literals to keep its "b" out of the escape.
        std::string oldName;
        std::string typed; // UTF-8
        std::string newName;
        // True when the typed text holds a replacement character that cannot be tied to one old
        // byte: it was moved, doubled or typed in anew. In a name that was exact it is an ordinary
        // character and raises no doubt.
        bool keepsUnknownByte;
    } cases[] = {
        {"text added before the extension", "caf\xe9 menu.txt", "caf" REPLACEMENT " menu v2.txt",
         "caf\xe9 menu v2.txt", false},
        {"odd byte at the start", "\xff report.pdf", REPLACEMENT " report final.pdf",
         "\xff report final.pdf", false},
        {"odd byte at the end", "notes\xff", "old notes" REPLACEMENT, "old notes\xff", false},
        {"odd byte typed over", "caf\xe9.txt", "cafe.txt", "cafe.txt", false},
        {"odd byte deleted",
         "a\xff"
         "b",
         "ab", "ab", false},
        {"whole name typed again", "\xff\xfe.bin", "ok.bin", "ok.bin", false},
        {"unchanged", "\xff\xfe.bin", REPLACEMENT REPLACEMENT ".bin", "\xff\xfe.bin", false},
        {"each byte of a cut sequence kept", "\xe2\x82x", REPLACEMENT REPLACEMENT "xy",
         "\xe2\x82xy", false},
        {"a changed character that shares its first UTF-16 unit", "\xf0\x9f\x98\x80\xff",
         "\xf0\x9f\x98\x83" REPLACEMENT, "\xf0\x9f\x98\x83\xff", false},
        {"a changed character of two bytes", "\xc3\xa9\xff", "\xc3\xa8" REPLACEMENT, "\xc3\xa8\xff",
         false},
        {"an exact name takes a typed replacement character", "a.txt", "a" REPLACEMENT ".txt",
         "a" REPLACEMENT ".txt", false},
        {"odd byte moved", "caf\xe9.txt", REPLACEMENT "caf.txt", "", true},
        {"odd byte doubled", "caf\xe9.txt", "caf" REPLACEMENT REPLACEMENT ".txt", "", true},
        {"replacement character typed in", "\xff.txt", REPLACEMENT "-" REPLACEMENT ".txt", "",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const EditedName edited = EditName(c.oldName, q(c.typed));
        EXPECT_EQ(edited.keepsUnknownByte, c.keepsUnknownByte);
        // With an unknown byte there is no name to use, so the bytes are left unchecked and
        // newName is empty in those cases.
        if (!c.keepsUnknownByte) {
            EXPECT_EQ(edited.bytes, c.newName);
        }
    }
}

} // namespace
} // namespace tessary::window
