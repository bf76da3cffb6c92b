// SPDX-License-Identifier: MIT
#include "pictures/decoders_p.h"

#include <algorithm>
#include <cstring>
#include <webp/decode.h>

namespace tessary::pictures {

namespace {

// The picture is scaled while it is decoded to this shorter side at most.
constexpr int kWebPSide = 2 * kReducedSide;

std::uint32_t littleEndian32(Bytes bytes, std::size_t at)
{
    return bytes[at] | (std::uint32_t{bytes[at + 1]} << 8) | (std::uint32_t{bytes[at + 2]} << 16)
           | (std::uint32_t{bytes[at + 3]} << 24);
}

// The orientation of the EXIF chunk of an extended file.
Orientation webpOrientation(Bytes bytes)
{
    // Chunks start after the 12 bytes of "RIFF", the file size and "WEBP"; each has a 4-byte name,
    // a 4-byte length and then its data.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::size_t length = littleEndian32(bytes, at + 4);
        // The loop condition guarantees at + 8 fits, so the subtraction cannot wrap; a chunk cut
        // short by the end of the file ends the search.
        if (length > bytes.size() - at - 8)
            break;
        if (std::memcmp(bytes.data() + at, "EXIF", 4) == 0)
            return ExifOrientation(bytes.subspan(at + 8, length));
        // Chunk data is padded to an even length: a length of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + length + (length & 1);
    }
    return 1;
}

} // namespace

std::string DecodeWebP(Bytes bytes, StoredPicture &picture)
{
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0)
        return "the WebP decoder could not start";
    if (WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
        return "WebP: the header cannot be read";
    const int width = config.input.width;
    const int height = config.input.height;
    if (std::string reason = CheckedSize(width, height); !reason.empty())
        return reason;
    const int shorter = std::min(width, height);
    // Smaller pictures are left alone, so scaling cannot enlarge. A 4000 x 3000 picture becomes
    // 170 x 128; the max keeps a side from rounding down to 0.
    if (shorter > kWebPSide) {
        config.options.use_scaling = 1;
        config.options.scaled_width = std::max(1, width * kWebPSide / shorter);
        config.options.scaled_height = std::max(1, height * kWebPSide / shorter);
    }
    config.output.colorspace = MODE_RGB;
    if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) {
        WebPFreeDecBuffer(&config.output);
        return "WebP: the picture data cannot be decoded";
    }
    const WebPRGBABuffer &rgb = config.output.u.RGBA;
    RgbImage image(config.output.width, config.output.height);
    // Copied row by row because the decoder's stride may be longer than width * 3, and before the
    // buffer is freed, since rgb points into it.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.at(0, y), rgb.rgba + static_cast<std::size_t>(y) * rgb.stride,
                    static_cast<std::size_t>(image.width) * 3);
    WebPFreeDecBuffer(&config.output);
    picture.image = std::move(image);
    // The size from the header, not the scaled one that image has.
    picture.width = width;
    picture.height = height;
    picture.orientation = webpOrientation(bytes);
    return {};
}

} // namespace tessary::pictures
