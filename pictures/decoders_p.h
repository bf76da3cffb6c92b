// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/picture_decode.h"

#include <span>
#include <string>

namespace tessary::pictures {

// One decoder a format. Each fills the picture's stored pixels, its size and
// its orientation; DecodePicture turns it upright.
struct StoredPicture
{
    RgbImage image;
    int width = 0; // of the whole picture, as stored
    int height = 0;
    Orientation orientation = 1;
};

using Bytes = std::span<const unsigned char>;

// Each returns an empty reason on success.
std::string DecodeJpeg(Bytes bytes, StoredPicture &picture);
std::string DecodePng(Bytes bytes, StoredPicture &picture);
std::string DecodeWebP(Bytes bytes, StoredPicture &picture);
std::string DecodeGif(Bytes bytes, StoredPicture &picture);
std::string DecodeBmp(Bytes bytes, StoredPicture &picture);
std::string DecodeTiff(Bytes bytes, StoredPicture &picture);
// These two set missing when their library cannot be loaded.
std::string DecodeHeif(Bytes bytes, StoredPicture &picture, bool &missing);
std::string DecodeRaw(Bytes bytes, StoredPicture &picture, bool &missing);

// A picture's size checked before its pixels are allocated: empty when it
// may be decoded.
std::string CheckedSize(std::int64_t width, std::int64_t height);

} // namespace tessary::pictures
