// SPDX-License-Identifier: MIT
#include "pictures/picture_groups.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace tessary::testing {
namespace {

using pictures::Closeness;
using pictures::HashedPicture;
using pictures::PictureGroup;
using pictures::PictureHash;

// A hash with the first bits bits set.
PictureHash hashWithBits(int bits)
{
    PictureHash hash;
    for (int b = 0; b < bits; ++b)
        hash.words[static_cast<std::size_t>(b / 64)] |= std::uint64_t{1} << (b % 64);
    return hash;
}

std::vector<std::vector<std::size_t>> membersOf(const std::vector<PictureGroup> &groups)
{
    std::vector<std::vector<std::size_t>> members;
    for (const PictureGroup &group : groups)
        members.push_back(group.members);
    return members;
}

constexpr Closeness kTen{10, 12};

// B is near A, C near B but not A: C does not join through B.
TEST(PictureGroups, DoNotChain)
{
    const std::vector<HashedPicture> pictures = {{hashWithBits(0), 400, 1, "a"},
                                                 {hashWithBits(8), 300, 1, "b"},
                                                 {hashWithBits(16), 200, 1, "c"},
                                                 {hashWithBits(24), 100, 1, "d"}};
    const std::vector<std::vector<std::size_t>> expected = {{0, 1}, {2, 3}};
    EXPECT_EQ(membersOf(pictures::GroupPictures(pictures, kTen)), expected);
}

// The reference is the picture of most pixels, then of the largest file,
// then the first path; distances are from it.
TEST(PictureGroups, TakeTheLargestPictureAsReference)
{
    const std::vector<HashedPicture> pictures = {{hashWithBits(2), 100, 9, "b"},
                                                 {hashWithBits(4), 100, 9, "a"},
                                                 {hashWithBits(0), 100, 10, "z"},
                                                 {hashWithBits(6), 500, 1, "y"}};
    const std::vector<PictureGroup> groups = pictures::GroupPictures(pictures, kTen);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].members, (std::vector<std::size_t>{3, 2, 1, 0}));
    EXPECT_EQ(groups[0].distances, (std::vector<int>{0, 6, 2, 4}));
}

// A picture near two references joins the group made first, even when it
// is nearer the other one.
TEST(PictureGroups, JoinTheFirstGroupMade)
{
    const std::vector<HashedPicture> pictures = {{hashWithBits(0), 300, 1, "first"},
                                                 {hashWithBits(16), 200, 1, "second"},
                                                 {hashWithBits(10), 100, 1, "between"},
                                                 {hashWithBits(17), 50, 1, "near second"}};
    const std::vector<std::vector<std::size_t>> expected = {{0, 2}, {1, 3}};
    EXPECT_EQ(membersOf(pictures::GroupPictures(pictures, kTen)), expected);
}

// One shape in other colours is another picture.
TEST(PictureGroups, KeepOtherColoursApart)
{
    PictureHash red = hashWithBits(3);
    PictureHash blue = red;
    blue.colour[0] = 40;
    PictureHash bluish = blue;
    bluish.colour[1] = 12;
    const std::vector<HashedPicture> pictures
        = {{red, 300, 1, "red"}, {blue, 200, 1, "blue"}, {bluish, 100, 1, "bluish"}};
    const std::vector<std::vector<std::size_t>> expected = {{1, 2}};
    EXPECT_EQ(membersOf(pictures::GroupPictures(pictures, kTen)), expected);
}

// The groups as the rule makes them, comparing every picture with every
// reference.
std::vector<std::vector<std::size_t>> groupedByHand(const std::vector<HashedPicture> &pictures,
                                                    Closeness closeness)
{
    std::vector<std::size_t> order(pictures.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pictures[a].pixels > pictures[b].pixels;
    });
    std::vector<std::vector<std::size_t>> groups;
    for (const std::size_t p : order) {
        std::size_t g = 0;
        while (g < groups.size()
               && !(pictures::HashDistance(pictures[p].hash, pictures[groups[g][0]].hash)
                        <= closeness.bits
                    && pictures::ColourDistance(pictures[p].hash, pictures[groups[g][0]].hash)
                           <= closeness.colour))
            ++g;
        if (g == groups.size())
            groups.emplace_back();
        groups[g].push_back(p);
    }
    std::erase_if(groups, [](const auto &group) { return group.size() < 2; });
    return groups;
}

// Clusters of random hashes, each hash a few random bits off its centre:
// the index finds what comparing with every reference finds.
TEST(PictureGroups, IndexFindsWhatEveryComparisonFinds)
{
    std::mt19937_64 random(7);
    std::vector<PictureHash> centres(60);
    for (PictureHash &centre : centres)
        for (std::uint64_t &word : centre.words)
            word = random();
    std::vector<HashedPicture> pictures;
    for (int i = 0; i < 1500; ++i) {
        PictureHash hash = centres[random() % centres.size()];
        for (std::uint64_t flips = random() % 60; flips > 0; --flips) {
            const std::uint64_t bit = random() % 256;
            hash.words[bit / 64] ^= std::uint64_t{1} << (bit % 64);
        }
        pictures.push_back({hash, static_cast<std::int64_t>(10000 - i), 1, "p"});
    }
    for (const Closeness closeness : {Closeness{0, 0}, Closeness{6, 12}, Closeness{24, 12},
                                      Closeness{36, 16}, Closeness{48, 24}, Closeness{70, 24}})
        EXPECT_EQ(membersOf(pictures::GroupPictures(pictures, closeness)),
                  groupedByHand(pictures, closeness))
            << "within " << closeness.bits;
}

TEST(PictureSimilarity, IsAWholePercentageOfTheBits)
{
    EXPECT_EQ(pictures::SimilarityPercent(0), 100);
    EXPECT_EQ(pictures::SimilarityPercent(24), 91);
    EXPECT_EQ(pictures::SimilarityPercent(48), 81);
    EXPECT_EQ(pictures::SimilarityPercent(256), 0);
}

} // namespace
} // namespace tessary::testing
