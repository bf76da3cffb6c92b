// SPDX-License-Identifier: MIT
#include "pictures/decoders_p.h"

#include <cstring>
#include <png.h>

namespace tessary::pictures {

namespace {

std::uint32_t bigEndian32(Bytes bytes, std::size_t at)
{
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16)
           | (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// The orientation of an eXIf chunk before the picture data.
Orientation pngOrientation(Bytes bytes)
{
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const std::size_t length = bigEndian32(bytes, at);
        if (length > bytes.size() - at - 8)
            break;
        const auto *type = bytes.data() + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0)
            break;
        if (std::memcmp(type, "eXIf", 4) == 0)
            return ExifOrientation(bytes.subspan(at + 8, length));
        at += 12 + length;
    }
    return 1;
}

} // namespace

std::string DecodePng(Bytes bytes, StoredPicture &picture)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0)
        return std::string("PNG: ") + png.message;
    if (std::string reason = CheckedSize(png.width, png.height); !reason.empty()) {
        png_image_free(&png);
        return reason;
    }
    png.format = PNG_FORMAT_RGB;
    RgbImage image(static_cast<int>(png.width), static_cast<int>(png.height));
    const png_color white{255, 255, 255}; // what a transparent pixel shows
    if (png_image_finish_read(&png, &white, image.pixels.data(), 0, nullptr) == 0) {
        std::string reason = std::string("PNG: ") + png.message;
        png_image_free(&png);
        return reason;
    }
    picture.width = image.width;
    picture.height = image.height;
    picture.image = std::move(image);
    picture.orientation = pngOrientation(bytes);
    return {};
}

} // namespace tessary::pictures
