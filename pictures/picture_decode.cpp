// SPDX-License-Identifier: MIT
#include "pictures/picture_decode.h"

#include "pictures/decoders_p.h"

#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace tessary::pictures {

namespace {

// Where the pixel (x, y) of the upright picture is in the stored one.
std::pair<int, int> storedPosition(Orientation orientation, int x, int y, int width, int height)
{
    // width and height are those of the stored picture. From 5 on, x and y trade places. With
    // orientation 6 and a stored 4 x 3 picture, the upright corner (0, 0) comes from (0, 2), the
    // stored lower left.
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

// Reads numbers in the byte order that the header declares. u16 and u32 don't check bounds:
// callers must ask fits first for the 2 or 4 bytes.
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
        // Written as a subtraction after the first test, so that a huge offset from the file
        // cannot overflow a sum and seem to fit.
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
constexpr unsigned kSubfileTypeTag = 0x00FE;
constexpr unsigned kDngVersionTag = 0xC612;
constexpr unsigned kShortType = 3;
constexpr unsigned kLongType = 4;

// The value of a tag of the first folder of a TIFF structure, when it is
// one number (a short or a long); the first byte for other types.
std::optional<std::uint32_t> firstFolderTag(std::span<const unsigned char> bytes, unsigned tag)
{
    const ExifReader tiff(bytes);
    // Both order letters must agree, as ExifReader looks at the first alone; 42 is the number that
    // marks a TIFF header.
    if (!tiff.fits(0, 8)
        || !((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M'))
        || tiff.u16(2) != 42)
        return std::nullopt;
    const std::size_t folder = tiff.u32(4);
    if (!tiff.fits(folder, 2))
        return std::nullopt;
    const unsigned entries = tiff.u16(folder);
    for (unsigned i = 0; i < entries; ++i) {
        // The folder is a 2-byte count followed by entries of 12 bytes: tag, type, count and a
        // 4-byte value. A folder cut short still yields a tag that comes before the cut.
        const std::size_t entry = folder + 2 + std::size_t{i} * 12;
        if (!tiff.fits(entry, 12))
            return std::nullopt;
        if (tiff.u16(entry) != tag)
            continue;
        const unsigned type = tiff.u16(entry + 2);
        // A short sits in the first two bytes of the value field in either byte order. Big-endian
        // 00 06 00 00 is 6 here, but would be 393,216 if read as a long.
        if (type == kShortType)
            return tiff.u16(entry + 8);
        if (type == kLongType)
            return tiff.u32(entry + 8);
        return bytes[entry + 8];
    }
    return std::nullopt;
}

} // namespace

RgbImage Upright(const RgbImage &stored, Orientation orientation)
{
    // Orientation 1 and values out of range give an unchanged copy, so a decoder may pass on an
    // odd tag value as it found it.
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

// Only the two quarter turns undo each other; the mirrorings, the half turn and the two diagonal
// flips are their own inverses.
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
    // Offsets in the folder count from the TIFF header, so the prefix has to go before parsing.
    if (exif.size() >= kExifHeader.size()
        && std::memcmp(exif.data(), kExifHeader.data(), kExifHeader.size()) == 0)
        exif = exif.subspan(kExifHeader.size());
    const std::optional<std::uint32_t> value = firstFolderTag(exif, kOrientationTag);
    return value && *value >= 1 && *value <= 8 ? static_cast<Orientation>(*value) : 1;
}

PictureFormat FormatOfWhole(PictureFormat sniffed, std::span<const unsigned char> bytes)
{
    if (sniffed != PictureFormat::Tiff)
        return sniffed;
    const std::optional<std::uint32_t> subfileType = firstFolderTag(bytes, kSubfileTypeTag);
    // The DNG tag counts by its presence, whatever its value. Of the subfile type only bit 0, the
    // reduced picture, matters: 1 makes the file a raw, while 2 leaves it a TIFF.
    if (firstFolderTag(bytes, kDngVersionTag) || (subfileType && (*subfileType & 1) != 0))
        return PictureFormat::Raw;
    return sniffed;
}

std::string CheckedSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return "the picture has no pixels";
    // Dividing avoids overflow in width * height, and the test above rules out a zero height. At a
    // height of 16,384 the limit is a width of 16,384; 16,385 is refused.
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
    // Checked before the reason, so that a missing library is reported as NoLibrary and not as a
    // failed picture.
    if (missing) {
        decoded.status = DecodeStatus::NoLibrary;
        decoded.reason = std::move(reason);
        return decoded;
    }
    // Catches a decoder that reports success but leaves no pixels, which the hash could not be
    // taken from.
    if (reason.empty() && stored.image.pixels.empty())
        reason = "the picture has no pixels";
    if (!reason.empty()) {
        // Every reason names the format.
        const std::string name = FormatName(format);
        // Decoders may name the format themselves: "TIFF: ..." stays as it is, while the reason
        // from CheckedSize becomes "TIFF: the picture has no pixels". The status keeps its
        // default, Failed.
        decoded.reason = reason.starts_with(name) ? std::move(reason) : name + ": " + reason;
        return decoded;
    }
    decoded.status = DecodeStatus::Decoded;
    const bool swap = SwapsSides(stored.orientation);
    // The reported size is that of the whole picture, which image may be smaller than: 4000 x 3000
    // stored with orientation 6 is reported as 3000 x 4000.
    decoded.width = swap ? stored.height : stored.width;
    decoded.height = swap ? stored.width : stored.height;
    decoded.image = Upright(stored.image, stored.orientation);
    return decoded;
}

} // namespace tessary::pictures
