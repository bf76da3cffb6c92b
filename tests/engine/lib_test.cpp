/*
 * Checks small helpers for paths, rounding, file lengths and system folders, mostly by comparing
 * rows of inputs with expected results. The path splitting rows become one generated test each,
 * while the other tables run in loops inside a single test. The file length test works on a
 * temporary folder, and the system folder test looks at the machine it runs on.
 */
#include "engine/lib.h"
#include "tests/engine/param_names.h"
#include "tests/support/temp_tree.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tessary::engine {
namespace {

struct SplitRow
{
    std::string path;
    int parts;
    std::string expected;
};

// GoogleTest finds this by argument lookup and uses it to show a failing row as text instead of
// raw bytes.
void PrintTo(const SplitRow &row, std::ostream *out)
{
    *out << '"' << row.path << "\" parts " << row.parts;
}

class SplitPathTable : public ::testing::TestWithParam<SplitRow>
{
};

TEST_P(SplitPathTable, BuildsTheAskedParts)
{
    const auto &row = GetParam();
    EXPECT_EQ(SplitPath(row.path, row.parts), row.expected) << row.path << " / " << row.parts;
}

// The parts number is a sum of flags: 1 is the name without its extension, 2 the extension, 4 the
// folder with its slash. So 6 gives "/a/.gz", where the dot belongs to the extension although 2
// alone gives "gz". Only the last dot of the file name splits it, and a dot in a folder name
// doesn't count.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitPathTable,
    ::testing::Values(SplitRow{"/a/*.txt", 3, "*.txt"}, SplitRow{"/a/*", 3, "*"},
                      SplitRow{"/a/b.c/d", 3, "d"}, SplitRow{"/a/b.c/d", 4, "/a/b.c/"},
                      SplitRow{"/a/x.tar.gz", 1, "x.tar"}, SplitRow{"/a/x.tar.gz", 2, "gz"},
                      SplitRow{"/a/x.gz", 6, "/a/.gz"}, SplitRow{"/a/x.gz", 7, "/a/x.gz"},
                      SplitRow{"/a/.profile", 3, ".profile"}, SplitRow{"name", 4, ""},
                      SplitRow{"name", 3, "name"}, SplitRow{"", 7, ""}),
    [](const ::testing::TestParamInfo<SplitRow> &tested) {
        return testing::ParamName(tested.index, tested.param.path + " parts "
                                                    + std::to_string(tested.param.parts));
    });

TEST(LibPathHelpers, CutAndJoinTexts)
{
    EXPECT_EQ(AppendIfMissing("", "/"), "/");
    EXPECT_EQ(AppendIfMissing("/a", "/"), "/a/");
    EXPECT_EQ(AppendIfMissing("/a/", "/"), "/a/");
    // The explicit length keeps the null and the text after it; a plain literal would already end
    // at "ab".
    EXPECT_EQ(TrimNull(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(TrimNull("abc"), "abc");
    EXPECT_EQ(FileNameOf("/a/b.txt"), "b.txt");
    EXPECT_EQ(FileNameOf("b.txt"), "b.txt");
    EXPECT_EQ(FileNameOf("/a/"), "");
    EXPECT_EQ(FolderOf("/a/b.txt"), "/a/");
    EXPECT_EQ(FolderOf("b.txt"), "");
    EXPECT_EQ(GetFileExt("/a/b.JPG"), "JPG");
    EXPECT_EQ(GetFileExt("/a.d/b"), "");
    EXPECT_EQ(GetFileExt("/a/b."), "");
}

TEST(LibRounding, RoundsKbHalvesToEven)
{
    // Exact halves go to the even neighbour: 1536 bytes are 1.5 KB and give 2, while 2560 are 2.5
    // KB and also give 2. One byte more than a half always rounds up, as 10753 shows.
    const std::pair<std::int64_t, std::int64_t> rows[]
        = {{0, 0},
           {511, 0},
           {512, 0},
           {513, 1},
           {1536, 2},
           {2560, 2},
           {10752, 10},
           {10753, 11},
           {11776, 12},
           {20480, 20},
           {(std::int64_t{1} << 40) + 512, std::int64_t{1} << 30}};
    for (const auto &[bytes, kb] : rows)
        EXPECT_EQ(RoundedKb(bytes), kb) << bytes;
}

TEST(LibRounding, RoundsDoublesHalvesToEven)
{
    const std::pair<double, std::int64_t> rows[]
        = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.51, 3}, {-0.5, 0}, {-1.5, -2}, {-2.4, -2}, {7.0, 7}};
    for (const auto &[value, rounded] : rows)
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST(LibSafeFileLen, TellsExpectedFailuresFromOthers)
{
    testing::TempTree tree;
    const std::string file = tree.file("f.bin", std::string(1234, 'x'));
    // Starts at a value that is neither 0 nor an errno, so the check after the first call proves
    // that success resets it.
    int error = -1;
    EXPECT_EQ(SafeFileLen(file, error), 1234);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(SafeFileLen(tree.path("missing"), error), -1);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(SafeFileLen(file + "/below", error), -1); // ENOTDIR
    EXPECT_EQ(error, 0);
    // A single name of 5000 characters is longer than the file system takes, which counts as an
    // expected failure like a missing file.
    EXPECT_EQ(SafeFileLen(tree.root() + "/" + std::string(5000, 'n'), error), -1);
    EXPECT_EQ(error, 0);
    // A link that names itself can't be resolved. The length is -1 as in the cases above, and only
    // the error tells this failure apart.
    tree.symlink("loop", "loop");
    EXPECT_EQ(SafeFileLen(tree.path("loop"), error), -1);
    EXPECT_EQ(error, ELOOP);
}

TEST(LibSystemFolders, ListsExistingFoldersWithTrailingSlash)
{
    const auto folders = GetSystemFolders();
    EXPECT_NE(std::find(folders.begin(), folders.end(), "/etc/"), folders.end());
    EXPECT_NE(std::find(folders.begin(), folders.end(), "/usr/"), folders.end());
    EXPECT_EQ(std::find(folders.begin(), folders.end(), "/run/"), folders.end());
    for (const auto &folder : folders)
        EXPECT_TRUE(folder.ends_with('/')) << folder;
}

} // namespace
} // namespace tessary::engine
