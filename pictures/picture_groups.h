// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/perceptual_hash.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tessary::pictures {

// How alike two pictures must be to be grouped.
enum class SimilarityLevel : unsigned char { VeryHigh, High, Medium, Low };
inline constexpr SimilarityLevel kDefaultLevel = SimilarityLevel::High;

// "Very high", "High", "Medium", "Low".
const char *LevelName(SimilarityLevel level);
// The level of a command-line word: very-high, high, medium, low.
std::optional<SimilarityLevel> LevelOfWord(std::string_view word);

// What a level allows between a picture and the reference of its group.
struct Closeness
{
    int bits = 0;   // hash distance
    int colour = 0; // ColourDistance
};
Closeness ClosenessOf(SimilarityLevel level);

// 100 x (1 - distance / bits of the hash), rounded to a whole percentage.
int SimilarityPercent(int distance, HashKind kind = kHashKind);

struct HashedPicture
{
    PictureHash hash;
    std::int64_t pixels = 0; // width x height
    std::int64_t size = 0;   // bytes
    std::string_view path;
};

struct PictureGroup
{
    // Indexes of the pictures given, the reference first; the others in the
    // order they joined.
    std::vector<std::size_t> members;
    std::vector<int> distances; // of each member from the reference (0 for it)
};

// Groups that do not chain. The pictures are taken by pixel count (most
// first), then size (largest first), then path; each joins the first group,
// in the order the groups were made, whose reference is within closeness
// of it, or else makes a group of its own. Only groups of two or more
// pictures are returned, in the order they were made.
std::vector<PictureGroup> GroupPictures(std::span<const HashedPicture> pictures,
                                        Closeness closeness, HashKind kind = kHashKind);

} // namespace tessary::pictures
