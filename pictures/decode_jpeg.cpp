// SPDX-License-Identifier: MIT
#include "pictures/decoders_p.h"

#include <memory>
#include <turbojpeg.h>

namespace tessary::pictures {

namespace {

struct HandleCloser
{
    void operator()(void *handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The orientation in the first APP1 "Exif" segment before the picture data.
Orientation jpegOrientation(Bytes bytes)
{
    constexpr unsigned char kApp1 = 0xE1;
    constexpr unsigned char kStartOfScan = 0xDA;
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == kStartOfScan)
            break;
        const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size())
            break;
        if (marker == kApp1)
            if (const Orientation found = ExifOrientation(bytes.subspan(at + 4, length - 2));
                found != 1)
                return found;
        at += 2 + length;
    }
    return 1;
}

// The smallest of the scales the decoder offers (at most 1) that leaves
// both sides at least kReducedSide; 1 for a picture smaller than that.
tjscalingfactor reducedScale(int width, int height)
{
    int count = 0;
    const tjscalingfactor *factors = tjGetScalingFactors(&count);
    tjscalingfactor best{1, 1};
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor factor = factors[i];
        if (factor.num > factor.denom || TJSCALED(width, factor) < kReducedSide
            || TJSCALED(height, factor) < kReducedSide)
            continue;
        if (factor.num * best.denom < best.num * factor.denom)
            best = factor;
    }
    return best;
}

} // namespace

std::string DecodeJpeg(Bytes bytes, StoredPicture &picture)
{
    const Handle handle(tjInitDecompress());
    if (!handle)
        return "the JPEG decoder could not start";
    auto *const data = const_cast<unsigned char *>(bytes.data()); // older APIs take no const
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(handle.get(), data, bytes.size(), &width, &height, &subsampling,
                            &colourSpace)
        != 0)
        return std::string("JPEG: ") + tjGetErrorStr2(handle.get());
    // Only the reduced picture is held, so only its size is checked.
    const tjscalingfactor scale = reducedScale(width, height);
    if (std::string reason = CheckedSize(TJSCALED(width, scale), TJSCALED(height, scale));
        !reason.empty())
        return reason;
    RgbImage image(TJSCALED(width, scale), TJSCALED(height, scale));
    if (tjDecompress2(handle.get(), data, bytes.size(), image.pixels.data(), image.width, 0,
                      image.height, TJPF_RGB, TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE)
            != 0
        && tjGetErrorCode(handle.get()) != TJERR_WARNING)
        return std::string("JPEG: ") + tjGetErrorStr2(handle.get());
    picture.image = std::move(image);
    picture.width = width;
    picture.height = height;
    picture.orientation = jpegOrientation(bytes);
    return {};
}

} // namespace tessary::pictures
