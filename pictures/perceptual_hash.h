// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/rgb_image.h"

#include <array>
#include <cstdint>

namespace tessary::pictures {

// The grey picture a hash is taken from: this many cells a side, each the
// mean of the pixels it covers.
inline constexpr int kGreySide = 32;

// The hashes that were compared on the generated test set: the signs of the
// lowest 8 x 8 or 16 x 16 frequencies of the grey picture's cosine
// transform against their median.
enum class HashKind : unsigned char { Dct64, Dct256 };

// What the search uses: on the test set the 256-bit hash keeps more hard
// negatives apart at each recall, and it alone groups none of them while
// still finding a share of the changed pictures.
inline constexpr HashKind kHashKind = HashKind::Dct256;

struct PictureHash
{
    std::array<std::uint64_t, 4> words{}; // the bits; Dct64 fills the first word only
    // The mean blue and red difference (Cb, Cr) of each quarter of the
    // picture, so that two pictures of one shape in other colours differ.
    std::array<std::uint8_t, 8> colour{};
};

[[nodiscard]] constexpr int HashBits(HashKind kind)
{
    return kind == HashKind::Dct64 ? 64 : 256;
}

PictureHash HashPicture(const RgbImage &image, HashKind kind = kHashKind);

// The number of bits in which the hashes differ.
int HashDistance(const PictureHash &a, const PictureHash &b);

// The largest difference of a quarter's colour: |Cb| + |Cr|, each 0 to 255.
int ColourDistance(const PictureHash &a, const PictureHash &b);

} // namespace tessary::pictures
