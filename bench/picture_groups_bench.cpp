// SPDX-License-Identifier: MIT
// Times the grouping of hashed pictures at each level:
// picture_groups_bench [COUNT]. Of COUNT hashes, 70 % are random and 30 %
// copies of an earlier one with up to 40 of their bits flipped. Built and
// run by bench/picture_bench.py --groups.
#include "pictures/picture_groups.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

using namespace tessary::pictures;

int main(int argc, char **argv)
{
    const std::size_t count = argc > 1 ? std::stoul(argv[1]) : 1000000;
    std::mt19937_64 random(11);
    std::vector<HashedPicture> pictures(count);
    for (std::size_t i = 0; i < count; ++i) {
        PictureHash &hash = pictures[i].hash;
        if (i > 0 && random() % 10 < 3) {
            hash = pictures[random() % i].hash;
            for (std::uint64_t flips = random() % 41; flips > 0; --flips) {
                const std::uint64_t bit = random() % 256;
                hash.words[bit / 64] ^= std::uint64_t{1} << (bit % 64);
            }
        } else {
            for (std::uint64_t &word : hash.words)
                word = random();
            for (std::uint8_t &c : hash.colour)
                c = static_cast<std::uint8_t>(96 + random() % 64);
        }
        pictures[i].pixels = static_cast<std::int64_t>(random() % 4000000);
        pictures[i].size = static_cast<std::int64_t>(random() % 4000000);
        pictures[i].path = "p";
    }
    for (const SimilarityLevel level : {SimilarityLevel::VeryHigh, SimilarityLevel::High,
                                        SimilarityLevel::Medium, SimilarityLevel::Low}) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<PictureGroup> groups = GroupPictures(pictures, ClosenessOf(level));
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-9s %zu pictures: %zu groups in %.2f s\n", LevelName(level), count,
                    groups.size(), seconds);
        std::fflush(stdout);
    }
    return 0;
}
