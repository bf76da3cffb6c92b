// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/rgb_image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessary::testing {

using pictures::RgbImage;

// One object of a scene, in coordinates of 0 to 1 across the picture.
struct SceneObject
{
    enum class Shape : unsigned char { Disc, Box, Triangle, Text } shape = Shape::Disc;
    float x = 0.5f;
    float y = 0.5f;
    float size = 0.1f;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint32_t seed = 0; // the strokes of a text
};

// A natural-like picture: a field of smooth noise at several scales over a
// gradient, and shapes and lines of text on it. Drawn at any size, it is
// the same picture.
struct Scene
{
    std::uint32_t seed = 0;
    float noise = 1.0f; // strength of the noise field
    std::uint8_t top[3]{};
    std::uint8_t bottom[3]{};
    std::vector<SceneObject> objects;
};

// A scene of its own for every seed.
Scene MakeScene(std::uint32_t seed);
RgbImage Render(const Scene &scene, int width, int height);

// Changes of a picture.
RgbImage Resized(const RgbImage &image, int width, int height); // mean of the pixels covered
RgbImage Brightened(const RgbImage &image, float factor);
RgbImage Cropped(const RgbImage &image, float share); // share cut off each side

// Encoded files. exifOrientation other than 0 adds an EXIF block with it.
std::string JpegBytes(const RgbImage &image, int quality, int exifOrientation = 0);
std::string PngBytes(const RgbImage &image);
std::string WebPBytes(const RgbImage &image, float quality);
std::string BmpBytes(const RgbImage &image);
std::string GifBytes(const RgbImage &image);
// A HEIF file, with a thumbnail of that longer side unless it is 0; empty
// when libheif has no encoder.
std::string HeifBytes(const RgbImage &image, int thumbnailSide = 0);
// TIFF is written to a file: libtiff writes only to files. The first
// picture may be marked as a reduced one, or the file as a DNG.
enum class TiffMark : unsigned char { None, Reduced, Dng };
void WriteTiff(const RgbImage &image, const std::string &path, TiffMark mark = TiffMark::None);

} // namespace tessary::testing
