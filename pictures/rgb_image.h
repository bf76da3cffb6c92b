// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace tessary::pictures {

// A picture's pixels, 8-bit red, green and blue each, row after row.
struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 3 bytes

    RgbImage() = default;
    RgbImage(int w, int h)
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3)
    {
    }
    [[nodiscard]] std::uint8_t *at(int x, int y) { return pixels.data() + offset(x, y); }
    [[nodiscard]] const std::uint8_t *at(int x, int y) const
    {
        return pixels.data() + offset(x, y);
    }
    [[nodiscard]] std::size_t offset(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                + static_cast<std::size_t>(x))
               * 3;
    }
};

// The EXIF orientation of a picture, 1 (upright) to 8; other values are
// read as 1.
using Orientation = int;

// Whether the orientation turns the picture by a quarter, swapping its
// width and height.
inline bool SwapsSides(Orientation orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The picture as it is shown: the stored pixels turned and mirrored as the
// orientation says.
RgbImage Upright(const RgbImage &stored, Orientation orientation);

// The orientation that turns a picture back: Upright(Upright(p, o),
// InverseOrientation(o)) is p.
Orientation InverseOrientation(Orientation orientation);

} // namespace tessary::pictures
