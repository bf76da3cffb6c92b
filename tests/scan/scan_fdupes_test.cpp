// SPDX-License-Identifier: MIT
#include "tests/scan/scan_output.h"
#include "tests/scan/scan_process.h"
#include "tests/support/temp_tree.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tessary::testing {
namespace {

// A small generator with a fixed sequence on every platform.
class SeededBytes
{
public:
    // The seed must not be 0: shifts and xors of 0 give 0 again, so every draw would be 0.
    explicit SeededBytes(std::uint64_t seed)
        : m_state(seed)
    {
    }
    // An xorshift step with a multiplied result. The product is returned but not stored, and
    // unsigned arithmetic wraps at 64 bits.
    std::uint64_t next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    // Gives 0 to limit - 1, so below(4) is 0, 1, 2 or 3. The limit must not be 0.
    std::size_t below(std::size_t limit) { return static_cast<std::size_t>(next() % limit); }
    // Spends one draw per byte and keeps its top 8 bits.
    std::string bytes(std::size_t count)
    {
        std::string out(count, '\0');
        for (char &c : out)
            c = static_cast<char>(next() >> 56);
        return out;
    }

private:
    std::uint64_t m_state;
};

// Many files of equal size: copies, files that differ only in their last
// byte or only in their first, hidden files and folders, empty files, and
// one size shared by 300 files. No links: every path is its own file.
class DuplicateTree
{
public:
    // Writes all the files while it is constructed. Every step draws from the same generator, so
    // an added or moved draw changes everything made after it.
    DuplicateTree(TempTree &tree, std::uint64_t seed)
        : m_tree(tree)
        , m_random(seed)
    {
        for (int sizeClass = 0; sizeClass < 60; ++sizeClass)
            addSizeClass(sizeClass);
        for (int i = 0; i < 5; ++i)
            put("empty" + std::to_string(i), "");
        addCrowdedSize();
    }

private:
    std::string folder()
    {
        static const char *const folders[] = {"a/", "a/b/", "a/b/c/", "d/", ".hid/", "d/.deep/e/"};
        return folders[m_random.below(std::size(folders))];
    }
    // The running number keeps paths apart even when folder and name repeat. The hidden flag is
    // drawn in its own statement, before folder() draws, which fixes the order of the two draws.
    void put(const std::string &name, const std::string &content)
    {
        const bool hiddenName = m_random.below(6) == 0;
        m_tree.file(folder() + (hiddenName ? "." : "") + name + "-" + std::to_string(m_count++),
                    content);
    }
    // Writes 0 to 3 copies of the base, 0 to 2 with another last byte and 0 or 1 with another
    // first byte. Draws of 3, 2 and 1 give a group of three, a group of two and a single file,
    // provided the size is above 1.
    void addSizeClass(int sizeClass)
    {
        const std::size_t size
            = sizeClass % 10 == 0 ? 20000 + m_random.below(60000) : 1 + m_random.below(5000);
        const std::string base = m_random.bytes(size);
        const std::string tag = "s" + std::to_string(sizeClass);
        for (std::size_t copy = m_random.below(4); copy-- > 0;)
            put(tag, base);
        std::string lastDiffers = base;
        // Xor with a value other than 0 is sure to change the byte, and the size stays the same.
        lastDiffers.back() = static_cast<char>(lastDiffers.back() ^ 0x5a);
        for (std::size_t copy = m_random.below(3); copy-- > 0;)
            put(tag + "late", lastDiffers);
        std::string firstDiffers = base;
        firstDiffers.front() = static_cast<char>(firstDiffers.front() ^ 0x5a);
        if (m_random.below(2) == 0)
            put(tag + "early", firstDiffers);
    }
    void addCrowdedSize()
    {
        const std::string base = m_random.bytes(3000);
        for (int i = 0; i < 300; ++i) {
            std::string content = base;
            // With 300 files and 130 values, 0 to 39 occur three times (0, 130 and 260 all give 0)
            // and 40 to 129 twice, which makes 130 groups. The files differ only in the fourth
            // byte from the end.
            content[2996] = static_cast<char>(i % 130);
            put("crowd", content);
        }
    }

    // Held by reference, so the tree must outlive this object.
    TempTree &m_tree;
    SeededBytes m_random;
    int m_count = 0;
};

// fdupes prints each group as its paths, one per line, and an empty line.
PathGroups fdupesGroups(const std::string &text)
{
    PathGroups groups;
    std::set<std::string> group;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            group.insert(line);
            continue;
        }
        // Skips the empty set that two empty lines in a row would otherwise add.
        if (!group.empty())
            groups.insert(group);
        group.clear();
    }
    // Keeps the last group when no empty line follows it.
    if (!group.empty())
        groups.insert(group);
    return groups;
}

TEST(ScanAgainstFdupes, FindsTheSameDuplicateGroups)
{
    const std::string fdupes = findInPath("fdupes");
    if (fdupes.empty())
        GTEST_SKIP() << "fdupes is not installed";
    TempTree tree;
    TempTree work;
    DuplicateTree generated(tree, 20240611);

    // -n: empty files are never duplicates of one another in tessary-scan.
    const ProcessResult peer = runProcess(fdupes, {"-r", "-n", tree.root()}, inFolder(work.root()));
    ASSERT_EQ(peer.status, 0) << peer.err;
    // fdupes looks into hidden files and folders by default, so --hidden is needed for both to see
    // the same files.
    const ProcessResult ours = runProcess(
        TESSARY_SCAN_BINARY, {"--search", "dup", "--hidden", tree.root()}, inFolder(work.root()));
    ASSERT_EQ(ours.status, 0) << ours.err;

    const std::vector<OutputSection> sections = parseScanOutput(ours.out);
    const OutputSection *duplicates = findSection(sections, "Duplicates");
    ASSERT_NE(duplicates, nullptr) << ours.out.substr(0, 2000);
    const PathGroups expected = fdupesGroups(peer.out);
    // Two empty results would also be equal, so the number of groups is checked first.
    EXPECT_GT(expected.size(), 60u); // the tree holds many groups, the crowded size included
    EXPECT_EQ(groupsOf(duplicates), expected);
}

} // namespace
} // namespace tessary::testing
