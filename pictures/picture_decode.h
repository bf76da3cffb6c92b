// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/picture_format.h"
#include "pictures/rgb_image.h"

#include <cstdint>
#include <span>
#include <string>

namespace tessary::pictures {

// The shorter side a decoder keeps at least when it can decode a picture at
// a reduced scale: the hash needs no more.
inline constexpr int kReducedSide = 64;
// Pictures of more pixels than this (16,384 x 16,384) are refused rather
// than decoded: the formats that cannot be decoded reduced would take
// gigabytes.
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

enum class DecodeStatus : unsigned char {
    Decoded,
    Failed,    // reason says why
    NoLibrary, // the format's library is not installed
};

struct DecodedPicture
{
    DecodeStatus status = DecodeStatus::Failed;
    std::string reason;
    RgbImage image; // upright, often reduced
    int width = 0;  // of the whole picture, upright
    int height = 0;
};

// Decodes what the hash needs of a picture whose bytes are given: at a
// reduced scale where the format allows it, turned upright by its EXIF
// orientation.
DecodedPicture DecodePicture(PictureFormat format, std::span<const unsigned char> bytes);

// The format of a whole file whose first bytes said sniffed: a TIFF whose
// first picture is a reduced one (the preview of NEF, ARW, PEF, ...) or
// that carries a DNG version is a camera raw.
PictureFormat FormatOfWhole(PictureFormat sniffed, std::span<const unsigned char> bytes);

// Whether the optional libraries could be loaded (they are looked for once).
bool HeifLibraryPresent();
bool RawLibraryPresent();

// The orientation in an EXIF block (a TIFF header and its first folder of
// tags, with or without the "Exif\0\0" before it); 1 when it holds none.
Orientation ExifOrientation(std::span<const unsigned char> exif);

} // namespace tessary::pictures
