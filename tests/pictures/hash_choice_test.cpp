// SPDX-License-Identifier: MIT
#include "tests/pictures/hashed_set.h"

#include <gtest/gtest.h>
#include <iostream>
#include <map>

namespace tessary::testing {
namespace {

using pictures::HashKind;

// Pairs of the test set within a distance: each changed picture with its
// original (found), each hard negative with its original, and every two
// distinct originals.
struct PairCount
{
    int found = 0;
    int changed = 0;
    int negatives = 0;
    int distinct = 0;
};

PairCount pairsWithin(HashKind kind, int distance)
{
    const std::vector<SetFile> &files = TestPictureSet().files;
    const std::vector<HashedFile> &hashed = HashedTestSet();
    const auto hashOf = [&](std::size_t i) {
        return kind == HashKind::Dct64 ? hashed[i].dct64 : hashed[i].dct256;
    };
    const auto within = [&](std::size_t a, std::size_t b) {
        return pictures::HashDistance(hashOf(a), hashOf(b)) <= distance
               && pictures::ColourDistance(hashOf(a), hashOf(b)) <= 12;
    };
    std::map<int, std::size_t> originals;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i].kind == SetKind::Original)
            originals[files[i].scene] = i;
    PairCount count;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SetKind k = files[i].kind;
        const std::size_t original = originals[files[i].scene];
        if (IsVariant(k) && k <= SetKind::Crop2) {
            ++count.changed;
            count.found += within(i, original);
        } else if (IsNegative(k)) {
            count.negatives += within(i, original);
        }
    }
    for (auto a = originals.begin(); a != originals.end(); ++a)
        for (auto b = std::next(a); b != originals.end(); ++b)
            count.distinct += within(a->second, b->second);
    return count;
}

// The least distance that finds at least share percent of the changed
// pictures, and the hard negatives it lets through.
std::pair<int, int> negativesAtRecall(HashKind kind, int share)
{
    for (int distance = 0; distance <= pictures::HashBits(kind); ++distance) {
        const PairCount count = pairsWithin(kind, distance);
        if (count.found * 100 >= share * count.changed) {
            std::cout << (kind == HashKind::Dct64 ? "64" : "256") << " bits, recall " << share
                      << "%: distance " << distance << ", " << count.negatives
                      << " hard negatives, " << count.distinct << " distinct pairs\n";
            return {distance, count.negatives};
        }
    }
    return {-1, -1};
}

// The search's hash is the one that lets fewer hard negatives through at
// each recall on the test set.
TEST(PictureHashChoice, TheLargerHashKeepsMoreNegativesApart)
{
    for (const int share : {60, 90, 97, 100}) {
        const int chosen = negativesAtRecall(pictures::kHashKind, share).second;
        const int other = negativesAtRecall(HashKind::Dct64, share).second;
        EXPECT_LE(chosen, other) << "recall " << share << "%";
    }
}

// Only it has a distance that groups none of them and still finds a share.
TEST(PictureHashChoice, OnlyTheLargerHashSeparatesEveryNegative)
{
    EXPECT_EQ(pairsWithin(HashKind::Dct64, 0).negatives > 0, true);
    const PairCount strict = pairsWithin(pictures::kHashKind, 6);
    EXPECT_EQ(strict.negatives, 0);
    EXPECT_GT(strict.found * 100, 40 * strict.changed);
}

} // namespace
} // namespace tessary::testing
