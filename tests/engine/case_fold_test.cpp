// SPDX-License-Identifier: MIT
#include "engine/case_fold.h"
#include "tests/engine/param_names.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tessary::engine {
namespace {

// Checks comparison and folding of UTF-8 text without regard to case, including bytes that are not
// valid UTF-8. Each CompareRow gives two texts and the exact result expected; the parameterized
// test runs it in both directions and also holds EqualFolded to it. The remaining tests look at
// the folding itself, for single code points and for whole strings. Invalid bytes are kept and
// compared as bytes rather than replaced or rejected.
struct CompareRow
{
    std::string a;
    std::string b;
    int order; // CompareFolded(a, b)
};

// Escaped, because some rows hold bytes that are not valid UTF-8 and would spoil the test output.
void PrintTo(const CompareRow &row, std::ostream *out)
{
    *out << '"' << testing::Escaped(row.a) << "\" vs \"" << testing::Escaped(row.b) << '"';
}

class CaseFoldCompare : public ::testing::TestWithParam<CompareRow>
{
};

TEST_P(CaseFoldCompare, GivesTheOrderOfTheFoldedTexts)
{
    const auto &c = GetParam();
    EXPECT_EQ(CompareFolded(c.a, c.b), c.order) << c.a << " vs " << c.b;
    // Swapping the texts must exactly reverse the result, without which sorting by this comparison
    // would be unreliable.
    EXPECT_EQ(CompareFolded(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    // Equality has to agree with the order, including for invalid bytes.
    EXPECT_EQ(EqualFolded(c.a, c.b), c.order == 0);
}

// The folding maps one code point to one, so ß does not equal "ss" and sorts after it, U+00DF
// being greater than "s". In the overlong row C0 stands alone as a byte, "A" folds to 61, and 81
// is greater, which gives 1.
INSTANTIATE_TEST_SUITE_P(
    Table, CaseFoldCompare,
    ::testing::Values(CompareRow{"", "", 0}, CompareRow{"ABC.JPG", "abc.jpg", 0},
                      CompareRow{"a", "B", -1}, CompareRow{"abc", "ab", 1},
                      CompareRow{"Z", "a", 1}, // folded "z" > "a", not the raw bytes
                      CompareRow{"\xC3\x84pfel", "\xC3\xA4PFEL", 0},  // Äpfel, äPFEL
                      CompareRow{"\xCE\xA3", "\xCF\x83", 0},          // Σ σ
                      CompareRow{"\xCF\x82", "\xCF\x83", 0},          // ς σ
                      CompareRow{"\xCF\x82", "\xCE\xA3", 0},          // ς Σ
                      CompareRow{"\xC3\x9F", "ss", 1},                // ß is one code point
                      CompareRow{"\xE1\xBA\x9E", "\xC3\x9F", 0},      // ẞ ß
                      CompareRow{"a\xFF", "A\xFF", 0},                // invalid byte kept
                      CompareRow{"\xC3", "\xC3\xA4", -1},             // truncated sequence
                      CompareRow{"\xC3\x84\xFE", "\xC3\x84\xFF", -1}, // bytes order
                      CompareRow{"\xC0\x81", "\xC0\x41", 1},          // overlong: bytes
                      CompareRow{"\xED\xA0\x80", "\xED\xA0\x80", 0}), // surrogate: bytes
    [](const ::testing::TestParamInfo<CompareRow> &tested) {
        return testing::ParamName(tested.index, tested.param.a + " vs " + tested.param.b);
    });

TEST(CaseFold, FoldsCodePointsByTheSimpleFolding)
{
    EXPECT_EQ(FoldCodePoint(U'A'), U'a');
    EXPECT_EQ(FoldCodePoint(U'a'), U'a');
    // "[" comes right after "Z" in ASCII and must not be taken for a letter.
    EXPECT_EQ(FoldCodePoint(U'['), U'[');
    EXPECT_EQ(FoldCodePoint(0x00C4), 0x00E4u);
    EXPECT_EQ(FoldCodePoint(0x03C2), 0x03C3u);
    EXPECT_EQ(FoldCodePoint(0x0130), 0x0130u);   // folds to two code points: kept
    EXPECT_EQ(FoldCodePoint(0x10400), 0x10428u); // Deseret, four bytes in UTF-8
}

TEST(CaseFold, FoldCaseKeepsInvalidBytesAndFoldsTheRest)
{
    EXPECT_EQ(FoldCase("ABC"), "abc");
    // Ä becomes ä, X and Y become small, and both FF and the C3 cut off at the end stay where they
    // are.
    EXPECT_EQ(FoldCase("\xC3\x84X\xFFY\xC3"), "\xC3\xA4x\xFFy\xC3");
    // The same Deseret letter as above, U+10400 to U+10428, in its four-byte form; only the last
    // byte changes.
    EXPECT_EQ(FoldCase("\xF0\x90\x90\x80"), "\xF0\x90\x90\xA8");
}

} // namespace
} // namespace tessary::engine
