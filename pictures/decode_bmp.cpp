// SPDX-License-Identifier: MIT
#include "pictures/decoders_p.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

namespace tessary::pictures {

namespace {

// Decodes a BMP held in memory into an RgbImage with no outside library. DecodeBmp has readLayout
// turn the headers into a BmpLayout, then checkLayout refuse what cannot be painted, and only then
// lets paintRow fill the image. That order matters: paintRow tests no bounds and relies on the
// colour table and the rows having been proved to lie inside the input. A failing step returns its
// reason as text, an empty string means success, and the picture is written only at the end.
constexpr std::uint32_t kPlainRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kCoreHeader = 12;
constexpr std::size_t kInfoHeader = 40;

// Little-endian, as BMP stores its numbers. Neither this nor u32 tests the range, so callers check
// the size first.
std::uint32_t u16(Bytes bytes, std::size_t at)
{
    return bytes[at] | (std::uint32_t{bytes[at + 1]} << 8);
}

std::uint32_t u32(Bytes bytes, std::size_t at)
{
    return u16(bytes, at) | (u16(bytes, at + 2) << 16);
}

// A channel of a pixel read through its mask, scaled to 8 bits.
std::uint8_t channel(std::uint32_t value, std::uint32_t mask)
{
    // An absent channel reads as 0. Without this exit the shift would be by 32 bits and top would
    // be 0, a division by zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint64_t raw = (value & mask) >> shift;
    // For a five-bit mask such as 0x7C00 top is 31, so a stored 16 becomes 16 * 255 / 31 = 131.
    // The 64-bit type lets a mask of all 32 bits shift by 32.
    const std::uint64_t top = (std::uint64_t{1} << bits) - 1;
    // The cap is for masks with gaps: 0b101 has two bits, so top is 3, yet raw can reach 5.
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(raw * 255 / top, 255));
}

struct BmpLayout
{
    std::int64_t width = 0;
    std::int64_t height = 0; // positive; topDown says the order of the rows
    bool topDown = false;
    unsigned bits = 0;
    std::uint32_t compression = kPlainRgb;
    std::size_t pixelsAt = 0;
    std::size_t paletteAt = 0;
    std::size_t paletteEntry = 4; // bytes a colour; 3 in the old core header
    std::size_t paletteCount = 0;
    std::array<std::uint32_t, 3> masks{};
};

std::string readLayout(Bytes bytes, BmpLayout &layout)
{
    if (bytes.size() < kFileHeader + kCoreHeader)
        return "BMP: the header is cut short";
    const std::size_t header = u32(bytes, kFileHeader);
    if (header < kCoreHeader || bytes.size() < kFileHeader + header)
        return "BMP: the header is cut short";
    layout.pixelsAt = u32(bytes, 10);
    layout.paletteAt = kFileHeader + header;
    if (header == kCoreHeader) {
        layout.width = u16(bytes, 18);
        layout.height = u16(bytes, 20);
        layout.bits = u16(bytes, 24);
        layout.paletteEntry = 3;
    } else {
        if (header < kInfoHeader)
            return "BMP: the header is cut short";
        layout.width = static_cast<std::int32_t>(u32(bytes, 18));
        const auto height = static_cast<std::int32_t>(u32(bytes, 22));
        layout.topDown = height < 0;
        // Widened first, because the most negative 32-bit height has no positive 32-bit
        // counterpart.
        layout.height = std::llabs(static_cast<long long>(height));
        layout.bits = u16(bytes, 28);
        layout.compression = u32(bytes, 30);
        layout.paletteCount = u32(bytes, 46);
    }
    // A count of 0 stands for the full table, 16 colours at 4 bits. Filling it in also keeps
    // paletteCount - 1 in paintRow from wrapping.
    if (layout.bits <= 8 && layout.paletteCount == 0)
        layout.paletteCount = std::size_t{1} << layout.bits;
    if (layout.compression == kBitFields) {
        // The masks follow a 40-byte header, or sit inside a larger one.
        const std::size_t at = kFileHeader + kInfoHeader;
        if (bytes.size() < at + 12)
            return "BMP: the colour masks are cut short";
        layout.masks = {u32(bytes, at), u32(bytes, at + 4), u32(bytes, at + 8)};
        // Only in this case do the masks lie between the header and the colour table, which then
        // starts 12 bytes later.
        if (header == kInfoHeader)
            layout.paletteAt += 12;
    } else if (layout.bits == 16) {
        layout.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (layout.bits == 32) {
        layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    return {};
}

std::string checkLayout(Bytes bytes, const BmpLayout &layout)
{
    const bool palette = layout.bits == 1 || layout.bits == 4 || layout.bits == 8;
    const bool direct = layout.bits == 16 || layout.bits == 24 || layout.bits == 32;
    if (!palette && !direct)
        return "BMP: " + std::to_string(layout.bits) + " bits a pixel are not supported";
    if (layout.compression != kPlainRgb
        && !(layout.compression == kBitFields && (layout.bits == 16 || layout.bits == 32)))
        return "BMP: compressed pixel data is not supported";
    if (std::string reason = CheckedSize(layout.width, layout.height); !reason.empty())
        return reason;
    if (palette
        && (layout.paletteCount > 256
            || layout.paletteAt + layout.paletteCount * layout.paletteEntry > bytes.size()))
        return "BMP: the colour table is cut short";
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes.
    const auto rowBytes = static_cast<std::size_t>((layout.width * layout.bits + 31) / 32 * 4);
    // pixelsAt is tested first so that the subtraction cannot wrap below zero.
    if (layout.pixelsAt > bytes.size()
        || rowBytes * static_cast<std::size_t>(layout.height) > bytes.size() - layout.pixelsAt)
        return "BMP: the pixel data is cut short";
    return {};
}

void paintRow(Bytes bytes, const BmpLayout &layout, std::size_t rowAt, RgbImage &image, int y)
{
    for (int x = 0; x < image.width; ++x) {
        std::uint8_t *pixel = image.at(x, y);
        const auto column = static_cast<std::size_t>(x);
        if (layout.bits <= 8) {
            const std::size_t bit = column * layout.bits;
            const unsigned byte = bytes[rowAt + bit / 8];
            // The leftmost pixel sits in the highest bits. At 4 bits, column 3 starts at bit 12:
            // byte 1, shift 8 - 4 - 4 = 0, the low half.
            const unsigned index
                = (byte >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1);
            // An index past the end of a short table takes its last colour.
            const std::size_t entry
                = layout.paletteAt
                  + std::min<std::size_t>(index, layout.paletteCount - 1) * layout.paletteEntry;
            pixel[0] = bytes[entry + 2];
            pixel[1] = bytes[entry + 1];
            pixel[2] = bytes[entry];
        } else if (layout.bits == 24) {
            const std::size_t at = rowAt + column * 3;
            pixel[0] = bytes[at + 2];
            pixel[1] = bytes[at + 1];
            pixel[2] = bytes[at];
        } else {
            const std::uint32_t value = layout.bits == 16 ? u16(bytes, rowAt + column * 2)
                                                          : u32(bytes, rowAt + column * 4);
            for (std::size_t c = 0; c < 3; ++c)
                pixel[c] = channel(value, layout.masks[c]);
        }
    }
}

} // namespace

std::string DecodeBmp(Bytes bytes, StoredPicture &picture)
{
    BmpLayout layout;
    if (std::string reason = readLayout(bytes, layout); !reason.empty())
        return reason;
    if (std::string reason = checkLayout(bytes, layout); !reason.empty())
        return reason;
    RgbImage image(static_cast<int>(layout.width), static_cast<int>(layout.height));
    const auto rowBytes = static_cast<std::size_t>((layout.width * layout.bits + 31) / 32 * 4);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stored bottom up unless the height was negative: with 10 rows, y 0 reads stored
        // row 9.
        const int stored = layout.topDown ? y : image.height - 1 - y;
        paintRow(bytes, layout, layout.pixelsAt + static_cast<std::size_t>(stored) * rowBytes,
                 image, y);
    }
    picture.width = image.width;
    picture.height = image.height;
    picture.image = std::move(image);
    return {};
}

} // namespace tessary::pictures
