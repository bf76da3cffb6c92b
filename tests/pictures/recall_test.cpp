// SPDX-License-Identifier: MIT
#include "pictures/picture_groups.h"
#include "tests/pictures/hashed_set.h"

#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <string>

namespace tessary::testing {
namespace {

using pictures::SimilarityLevel;

// Measures how well grouping by picture hash recovers the known scenes. outcomeAt groups the whole
// set at one similarity level and compares the groups with the scene and kind of each file;
// outcomes() does this once for the four levels and keeps the result for the tests. They then
// print a table, demand minimum shares found, and limit wrong pairs. The order of kLevels is a
// shared index: the limits in atLeast and atMost and the fixed indexes 0 and 3 rely on it.
constexpr std::array kLevels = {SimilarityLevel::VeryHigh, SimilarityLevel::High,
                                SimilarityLevel::Medium, SimilarityLevel::Low};
// Relies on Burst being the last kind; it sizes the arrays that are indexed by kind.
constexpr int kKinds = static_cast<int>(SetKind::Burst) + 1;

// Slot 0, the original, stays zero in both arrays. negativesGrouped is a part of wrongPairs and
// counts pairs, not files: a moved picture grouped with its original and the half-size copy adds
// two to both.
struct LevelOutcome
{
    std::array<int, kKinds> found{}; // of each kind, grouped with their original
    std::array<int, kKinds> of{};    // of each kind in the set
    int wrongPairs = 0;              // grouped, but not one picture
    int negativesGrouped = 0;        // hard negatives grouped with their scene
};

// Two files are one picture when they come from one scene and neither is
// another picture of it.
bool samePicture(const SetFile &a, const SetFile &b)
{
    return a.scene == b.scene && !IsNegative(a.kind) && !IsNegative(b.kind);
}

// files and hashed are read in parallel, so entry i of both must be the same file. Group members
// are used as indexes into that same order.
LevelOutcome outcomeAt(SimilarityLevel level)
{
    const std::vector<SetFile> &files = TestPictureSet().files;
    const std::vector<HashedFile> &hashed = HashedTestSet();
    std::vector<pictures::HashedPicture> pictures;
    for (std::size_t i = 0; i < files.size(); ++i)
        pictures.push_back({hashed[i].dct256, hashed[i].pixels, hashed[i].size, files[i].path});
    // -1 marks a file that is in no group.
    std::vector<int> groupOf(files.size(), -1);
    const auto groups = pictures::GroupPictures(pictures, pictures::ClosenessOf(level));
    LevelOutcome outcome;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<std::size_t> &members = groups[g].members;
        for (const std::size_t m : members)
            groupOf[m] = static_cast<int>(g);
        // Visits each unordered pair of a group once, so a group of four gives six pairs.
        for (std::size_t a = 0; a < members.size(); ++a)
            for (std::size_t b = a + 1; b < members.size(); ++b) {
                const SetFile &x = files[members[a]];
                const SetFile &y = files[members[b]];
                if (samePicture(x, y))
                    continue;
                ++outcome.wrongPairs;
                if (x.scene == y.scene)
                    ++outcome.negativesGrouped;
            }
    }
    // PictureSet makes an original for each scene. That matters below, where operator[] would give
    // index 0 for a scene without one.
    std::map<int, std::size_t> originals;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i].kind == SetKind::Original)
            originals[files[i].scene] = i;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto kind = static_cast<std::size_t>(files[i].kind);
        if (files[i].kind == SetKind::Original)
            continue;
        ++outcome.of[kind];
        const int original = groupOf[originals[files[i].scene]];
        // Without the test for a negative group, two ungrouped files would both hold -1 and count
        // as found.
        if (original >= 0 && groupOf[i] == original)
            ++outcome.found[kind];
    }
    return outcome;
}

const std::array<LevelOutcome, kLevels.size()> &outcomes()
{
    // Grouping the set is done on first use only, so the tests can run in any order or alone.
    static const std::array<LevelOutcome, kLevels.size()> all = [] {
        std::array<LevelOutcome, kLevels.size()> measured;
        for (std::size_t l = 0; l < kLevels.size(); ++l)
            measured[l] = outcomeAt(kLevels[l]);
        return measured;
    }();
    return all;
}

// Rounds down, so with 48 files of a kind 46 found give 95 and 45 give 93. A kind with no files
// gives 0 rather than a division by zero.
int percent(const LevelOutcome &outcome, SetKind kind)
{
    const auto k = static_cast<std::size_t>(kind);
    return outcome.found[k] * 100 / std::max(1, outcome.of[k]);
}

// The table of the note, printed for whoever tunes the levels.
TEST(PictureRecall, PrintsTheTable)
{
    std::cout << "kind";
    for (const SimilarityLevel level : kLevels)
        std::cout << " | " << pictures::LevelName(level);
    std::cout << "\n";
    // Starts at 1 because the original is what the others are compared with.
    for (int k = 1; k < kKinds; ++k) {
        std::cout << KindName(static_cast<SetKind>(k));
        for (const LevelOutcome &outcome : outcomes())
            std::cout << " | " << percent(outcome, static_cast<SetKind>(k)) << "%";
        std::cout << "\n";
    }
    std::cout << "wrongly grouped pairs";
    for (const LevelOutcome &outcome : outcomes())
        std::cout << " | " << outcome.wrongPairs;
    std::cout << "\nof them hard negatives";
    for (const LevelOutcome &outcome : outcomes())
        std::cout << " | " << outcome.negativesGrouped;
    std::cout << "\n";
}

struct RecallCase
{
    SetKind kind;
    std::array<int, 4> atLeast; // percent found at Very high, High, Medium, Low
};

class PictureRecallOfKind : public ::testing::TestWithParam<RecallCase>
{
};

TEST_P(PictureRecallOfKind, FindsTheShareMeasured)
{
    const RecallCase &c = GetParam();
    // EXPECT lets the remaining levels report even when one falls short.
    for (std::size_t l = 0; l < kLevels.size(); ++l)
        EXPECT_GE(percent(outcomes()[l], c.kind), c.atLeast[l])
            << KindName(c.kind) << " at " << pictures::LevelName(kLevels[l]);
}

// The shares are floors, so a better hash still passes. The 0 for the 2% crop at Very high demands
// nothing there.
INSTANTIATE_TEST_SUITE_P(Kinds, PictureRecallOfKind,
                         ::testing::Values(RecallCase{SetKind::Half, {20, 85, 95, 95}},
                                           RecallCase{SetKind::Quarter, {20, 80, 95, 95}},
                                           RecallCase{SetKind::Jpeg60, {85, 90, 95, 95}},
                                           RecallCase{SetKind::Jpeg30, {70, 90, 95, 95}},
                                           RecallCase{SetKind::Png, {20, 90, 95, 95}},
                                           RecallCase{SetKind::WebP, {20, 90, 95, 95}},
                                           RecallCase{SetKind::Exif, {90, 90, 95, 95}},
                                           RecallCase{SetKind::Brighter, {50, 85, 95, 95}},
                                           RecallCase{SetKind::Crop2, {0, 20, 80, 95}}),
                         [](const ::testing::TestParamInfo<RecallCase> &param) {
                             std::string name = KindName(param.param.kind);
                             // Test names may hold no spaces or percent signs and must differ:
                             // "resized to 50%" becomes "resizedto50".
                             std::erase_if(name, [](char c) {
                                 return !std::isalnum(static_cast<unsigned char>(c));
                             });
                             return name;
                         });

// Larger crops, turns without a tag and mirror images are other pictures
// to the hash.
TEST(PictureRecall, LargerChangesAreNotFound)
{
    // Index 3 is Low, the level with the highest limit on wrong pairs. One file found out of 48
    // would already show as 2, so 0 means that none was found.
    for (const SetKind kind :
         {SetKind::Crop10, SetKind::Crop25, SetKind::Turned, SetKind::Mirrored})
        EXPECT_EQ(percent(outcomes()[3], kind), 0) << KindName(kind);
}

// The second check covers the first as well; the first tells whether the scene's own near-misses
// are to blame.
TEST(PictureRecall, VeryHighGroupsNoHardNegative)
{
    EXPECT_EQ(outcomes()[0].negativesGrouped, 0);
    EXPECT_EQ(outcomes()[0].wrongPairs, 0);
}

TEST(PictureRecall, WrongPairsStayWithinWhatWasMeasured)
{
    // Pairs grow quickly when groups merge: joining ten files of one scene with ten of another
    // adds 100 wrong pairs.
    const std::array<int, 4> atMost = {0, 100, 320, 600};
    for (std::size_t l = 0; l < kLevels.size(); ++l)
        EXPECT_LE(outcomes()[l].wrongPairs, atMost[l]) << pictures::LevelName(kLevels[l]);
}

} // namespace
} // namespace tessary::testing
