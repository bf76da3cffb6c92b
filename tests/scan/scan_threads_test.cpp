// SPDX-License-Identifier: MIT
// The same search with one thread and with several gives the same bytes.
#include "scan/scan_run.h"
#include "tests/engine/child_process.h"
#include "tests/support/temp_tree.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tessary::scan {
namespace {

using testing::TempTree;

std::string Bytes(std::uint32_t seed, std::size_t length)
{
    // The C++ standard fixes the output of mt19937 for a given seed, so the bytes are the same on
    // each run and machine. Equal seeds give equal starts: Bytes(5, 64) is the beginning of
    // Bytes(5, 3000).
    std::mt19937 generator(seed);
    std::string bytes(length, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Folders nested three deep, each with copies, near copies, same names,
// empty and hidden files; a run of 300 files of one size; portions; files
// alike only for the fuzzy match; files and a folder that cannot be read.
void BuildMixedTree(TempTree &tree)
{
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    std::mt19937 pick(7);
    std::vector<std::string> originals;
    for (int i = 0; i < 240; ++i) {
        // The folders repeat after 12 files and the name number after 50, so a path could come
        // again after 300. With 240 files none is overwritten.
        const std::string folder = "d" + std::to_string(i % 6) + "/e" + std::to_string(i % 4) + "/f"
                                   + std::to_string(i % 3) + "/";
        const std::string name = folder + (i % 17 == 0 ? ".h" : "n") + std::to_string(i % 50);
        // Of the ten values, 0 to 2 copy an earlier original, 3 makes a near copy, 4 an empty file
        // and 5 to 9 a new original. Until the first original exists, 0 to 3 give an empty file as
        // well.
        const unsigned roll = pick() % 10;
        if (roll < 3 && !originals.empty())
            tree.file(name, originals[pick() % originals.size()]);
        else if (roll < 4 && !originals.empty()) {
            std::string near = originals[pick() % originals.size()];
            // Changing the last byte keeps the size, so the difference shows at the very end of
            // the content. Originals have at least 1 byte, which back() requires.
            near.back() = static_cast<char>(near.back() ^ 0x33);
            tree.file(name, near);
        } else if (roll < 5)
            tree.file(name, "");
        else {
            originals.push_back(Bytes(static_cast<std::uint32_t>(i), 1 + pick() % 9000));
            tree.file(name, originals.back());
        }
    }
    // The 300 files share five contents, 60 files each, so size cannot tell them apart.
    for (int i = 0; i < 300; ++i)
        tree.file("run/r" + std::to_string(i), Bytes(static_cast<std::uint32_t>(i % 5), 64));
    const std::string whole = Bytes(99, 300000);
    tree.file("portions/whole", whole);
    tree.file("portions/start", whole.substr(0, 80000));
    // This file and start3 are equal, so they are duplicates of each other and at the same time
    // portions of whole.
    tree.file("portions/start2", whole.substr(0, 120000));
    tree.file("portions/start3", whole.substr(0, 120000));
    std::string alike = Bytes(5, 3000);
    tree.file("fuzzy/a", alike);
    alike[1] = static_cast<char>(alike[1] ^ 1); // outside the sampled slices
    tree.file("fuzzy/b", alike);
    // The contents repeat those of readable files, so run/r300 and portions/closed match others in
    // size and the search has a reason to open them.
    for (const char *name : {"locked/x1", "d1/e1/unreadable", "run/r300", "portions/closed"}) {
        const std::string path
            = tree.file(name, std::string(name) == "portions/closed" ? whole : Bytes(1, 64));
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    }
    tree.file("d2/e0/shut/y", "y");
    tree.file("d5/e3/f1/shut/z", "z");
    // The folders are closed last, because an ordinary user cannot create files in a folder of
    // mode 0.
    for (const char *folder : {"locked", "d2/e0/shut", "d5/e3/f1/shut"})
        ASSERT_EQ(::chmod(tree.path(folder).c_str(), 0), 0);
}

// Standard output and error of one RunScan, the error without its first
// line (it tells the time taken).
std::string ScanText(const std::vector<std::string> &args, const std::string &work)
{
    const std::string outPath = work + "/out";
    const std::string errPath = work + "/err";
    std::FILE *out = std::fopen(outPath.c_str(), "w");
    std::FILE *err = std::fopen(errPath.c_str(), "w");
    if (out == nullptr || err == nullptr)
        return "cannot write the captures";
    const int status = RunScan(args, out, err);
    std::fclose(out);
    std::fclose(err);
    std::string text = "status " + std::to_string(status) + "\n";
    for (const std::string &path : {outPath, errPath}) {
        text += "---\n";
        if (std::FILE *in = std::fopen(path.c_str(), "r")) {
            for (int c; (c = std::fgetc(in)) != EOF;)
                text.push_back(static_cast<char>(c));
            std::fclose(in);
        }
    }
    const std::string completed = "Completed in ";
    const std::size_t at = text.find(completed);
    // Just the time up to the next comma is cut, as it differs from run to run: "Completed in 0.2
    // s, x" becomes "Completed in , x". The rest of the line is still compared.
    if (at != std::string::npos)
        text.erase(at + completed.size(), text.find(',', at) - at - completed.size());
    return text;
}

TEST(ScanThreads, OneThreadAndEightGiveTheSameOutputByteForByte)
{
    TempTree tree;
    TempTree work;
    BuildMixedTree(tree);
    // The captures are written here after root is given up, so other users need write access.
    ASSERT_EQ(::chmod(work.root().c_str(), 0777), 0);
    const std::string root = tree.root();
    // In the first and third search d1 is named besides the root that contains it, so its files
    // can be reached in two ways.
    const std::vector<std::vector<std::string>> searches = {
        {"--search=zero,dup,name,portions", "--hidden", tree.path("d1"), root},
        {"--search=dup,portions", "--fuzzy", "--hidden", root},
        {"--search=zero,dup,name", tree.path("d1"), "--area", root, "--exclude", tree.path("d3")},
    };
    const std::string seen = testing::InChild([&] {
        if (!testing::DropRootPrivileges())
            return std::string(testing::kCannotDropRoot);
        std::string report;
        for (const std::vector<std::string> &search : searches) {
            std::vector<std::string> one = search;
            one.push_back("--threads=1");
            std::vector<std::string> eight = search;
            eight.insert(eight.end(), {"--threads", "8"});
            const std::string first = ScanText(one, work.root());
            const std::string second = ScanText(eight, work.root());
            // The first difference ends the child and returns both texts. When they are equal, one
            // of them is enough for the report that the checks below read.
            if (first != second)
                return "differ for " + search[0] + ":\n" + first + "\n=== eight:\n" + second;
            report += first;
        }
        return report;
    });
    if (seen == testing::kCannotDropRoot)
        GTEST_SKIP() << "this machine does not let the test give up root";
    ASSERT_EQ(seen.find("differ"), std::string::npos) << seen;
    // The tree shows every kind of finding, so that nothing was compared
    // trivially the same.
    for (const char *part : {"[Duplicates(", "[Same Name(", "[Portions(", "[Zero Size(",
                             "[Report - read errors(", "cannot read the folder", "unreadable"})
        EXPECT_NE(seen.find(part), std::string::npos) << part << "\n" << seen;
    // The notes of the three folders came in the same order both times.
    EXPECT_NE(seen.find("d2/e0/shut/' (skipped)"), std::string::npos) << seen;
    // An ordinary user can neither list nor empty a folder of mode 0, so the folders are opened
    // again before the tree goes out of scope.
    for (const char *folder : {"locked", "d2/e0/shut", "d5/e3/f1/shut"})
        ::chmod(tree.path(folder).c_str(), 0755);
}

} // namespace
} // namespace tessary::scan
