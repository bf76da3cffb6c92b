// SPDX-License-Identifier: MIT
#include "pictures/picture_decode.h"

#include "pictures/decoders_p.h"

#include <array>
#include <cstring>
#include <utility>

namespace tessary::pictures {

namespace {

// Where the pixel (x, y) of the upright picture is in the stored one.
std::pair<int, int> storedPosition(Orientation orientation, int x, int y, int width, int height)
{
    switch (orientation) {
    case 2:
        return {width - 1 - x, y};
    case 3:
        return {width - 1 - x, height - 1 - y};
    case 4:
        return {x, height - 1 - y};
    case 5:
        return {y, x};
    case 6:
        return {y, height - 1 - x};
    case 7:
        return {width - 1 - y, height - 1 - x};
    case 8:
        return {width - 1 - y, x};
    default:
        return {x, y};
    }
}

class ExifReader
{
public:
    explicit ExifReader(std::span<const unsigned char> tiff)
        : m_tiff(tiff)
        , m_little(tiff.size() >= 2 && tiff[0] == 'I')
    {
    }
    [[nodiscard]] bool fits(std::size_t at, std::size_t length) const
    {
        return at <= m_tiff.size() && length <= m_tiff.size() - at;
    }
    [[nodiscard]] unsigned u16(std::size_t at) const
    {
        return m_little ? m_tiff[at] | (m_tiff[at + 1] << 8) : (m_tiff[at] << 8) | m_tiff[at + 1];
    }
    [[nodiscard]] std::uint32_t u32(std::size_t at) const
    {
        return m_little ? u16(at) | (std::uint32_t{u16(at + 2)} << 16)
                        : (std::uint32_t{u16(at)} << 16) | u16(at + 2);
    }

private:
    std::span<const unsigned char> m_tiff;
    bool m_little;
};

constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kShortType = 3;

} // namespace

RgbImage Upright(const RgbImage &stored, Orientation orientation)
{
    if (orientation < 2 || orientation > 8)
        return stored;
    const bool swap = SwapsSides(orientation);
    RgbImage upright(swap ? stored.height : stored.width, swap ? stored.width : stored.height);
    for (int y = 0; y < upright.height; ++y)
        for (int x = 0; x < upright.width; ++x) {
            const auto [sx, sy] = storedPosition(orientation, x, y, stored.width, stored.height);
            std::memcpy(upright.at(x, y), stored.at(sx, sy), 3);
        }
    return upright;
}

Orientation InverseOrientation(Orientation orientation)
{
    if (orientation == 6)
        return 8;
    if (orientation == 8)
        return 6;
    return orientation;
}

Orientation ExifOrientation(std::span<const unsigned char> exif)
{
    static constexpr std::array<unsigned char, 6> kExifHeader = {'E', 'x', 'i', 'f', 0, 0};
    if (exif.size() >= kExifHeader.size()
        && std::memcmp(exif.data(), kExifHeader.data(), kExifHeader.size()) == 0)
        exif = exif.subspan(kExifHeader.size());
    const ExifReader tiff(exif);
    if (!tiff.fits(0, 8)
        || !((exif[0] == 'I' && exif[1] == 'I') || (exif[0] == 'M' && exif[1] == 'M'))
        || tiff.u16(2) != 42)
        return 1;
    const std::size_t folder = tiff.u32(4);
    if (!tiff.fits(folder, 2))
        return 1;
    const unsigned entries = tiff.u16(folder);
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t entry = folder + 2 + std::size_t{i} * 12;
        if (!tiff.fits(entry, 12))
            return 1;
        if (tiff.u16(entry) == kOrientationTag && tiff.u16(entry + 2) == kShortType) {
            const unsigned value = tiff.u16(entry + 8);
            return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : 1;
        }
    }
    return 1;
}

std::string CheckedSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return "the picture has no pixels";
    if (width > kMaxPixels / height)
        return "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height)
               + ")";
    return {};
}

DecodedPicture DecodePicture(PictureFormat format, std::span<const unsigned char> bytes)
{
    StoredPicture stored;
    bool missing = false;
    std::string reason;
    switch (format) {
    case PictureFormat::Jpeg:
        reason = DecodeJpeg(bytes, stored);
        break;
    case PictureFormat::Png:
        reason = DecodePng(bytes, stored);
        break;
    case PictureFormat::WebP:
        reason = DecodeWebP(bytes, stored);
        break;
    case PictureFormat::Gif:
        reason = DecodeGif(bytes, stored);
        break;
    case PictureFormat::Bmp:
        reason = DecodeBmp(bytes, stored);
        break;
    case PictureFormat::Tiff:
        reason = DecodeTiff(bytes, stored);
        break;
    case PictureFormat::Heif:
        reason = DecodeHeif(bytes, stored, missing);
        break;
    case PictureFormat::Raw:
        reason = DecodeRaw(bytes, stored, missing);
        break;
    case PictureFormat::None:
        reason = "not a picture";
        break;
    }
    DecodedPicture decoded;
    if (missing) {
        decoded.status = DecodeStatus::NoLibrary;
        decoded.reason = std::move(reason);
        return decoded;
    }
    if (reason.empty() && stored.image.pixels.empty())
        reason = "the picture has no pixels";
    if (!reason.empty()) {
        // Every reason names the format.
        const std::string name = FormatName(format);
        decoded.reason = reason.starts_with(name) ? std::move(reason) : name + ": " + reason;
        return decoded;
    }
    decoded.status = DecodeStatus::Decoded;
    const bool swap = SwapsSides(stored.orientation);
    decoded.width = swap ? stored.height : stored.width;
    decoded.height = swap ? stored.width : stored.height;
    decoded.image = Upright(stored.image, stored.orientation);
    return decoded;
}

} // namespace tessary::pictures
