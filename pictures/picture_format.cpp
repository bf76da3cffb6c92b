// SPDX-License-Identifier: MIT
#include "pictures/picture_format.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tessary::pictures {

namespace {

// Tells a picture's format from its first bytes by comparing fixed signatures at fixed offsets.
// SniffPicture tries them in order and returns the first that matches, with None as the ordinary
// answer for anything else. The order matters where signatures overlap: the raw formats are tried
// before plain TIFF. A TIFF result is provisional, since some raws show themselves only in their
// tags, which FormatOfWhole reads from the whole file.
bool startsWith(std::span<const unsigned char> head, std::size_t at, std::string_view text)
{
    // The length is tested first, so a short head simply doesn't match. The cast matters where
    // char is signed: '\xFF' would otherwise be -1 and differ from the byte 255.
    return head.size() >= at + text.size()
           && std::equal(
               text.begin(), text.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
               [](char c, unsigned char b) { return static_cast<unsigned char>(c) == b; });
}

// The major brands of ISO base media files that hold HEIF pictures.
bool isHeifBrand(std::span<const unsigned char> head)
{
    static constexpr std::array kBrands = {"heic", "heix", "hevc", "hevx", "heim", "heis",
                                           "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
    // The brand follows the 4-byte box size and "ftyp", hence offset 8.
    return std::any_of(kBrands.begin(), kBrands.end(),
                       [&head](const char *brand) { return startsWith(head, 8, brand); });
}

// Raw formats of their own, and the TIFF-based raws that tell themselves
// apart from a plain TIFF in their first bytes.
bool isRaw(std::span<const unsigned char> head)
{
    // "\0MRM" needs its explicit length: as a plain literal it would end at the leading zero, and
    // an empty text matches any head.
    return startsWith(head, 4, "ftypcrx ")                                // Canon CR3
           || (startsWith(head, 0, "II*\0") && startsWith(head, 8, "CR")) // Canon CR2
           || startsWith(head, 0, "IIRO") || startsWith(head, 0, "IIRS")  // Olympus ORF
           || startsWith(head, 0, "MMOR")                                 // Olympus ORF
           || startsWith(head, 0, "IIU\0")                                // Panasonic RW2
           || startsWith(head, 0, "FUJIFILMCCD-RAW")                      // Fujifilm RAF
           || startsWith(head, 0, std::string_view("\0MRM", 4))           // Minolta MRW
           || startsWith(head, 0, "FOVb")                                 // Sigma X3F
           || startsWith(head, 0, "MMMM");                                // Leaf MOS
}

} // namespace

PictureFormat SniffPicture(std::span<const unsigned char> head)
{
    if (startsWith(head, 0, "\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (startsWith(head, 0, "\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    // RIFF is a container that other kinds of file use too, so the name after the 4-byte size has
    // to match as well.
    if (startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP"))
        return PictureFormat::WebP;
    if (startsWith(head, 0, "GIF87a") || startsWith(head, 0, "GIF89a"))
        return PictureFormat::Gif;
    // Two letters are weak evidence, so the header size at byte 14 must be plausible too: 12 to
    // 255 in its low two bytes. The 26 bytes asked for are the 14-byte file header and the
    // smallest 12-byte one after it.
    if (startsWith(head, 0, "BM") && head.size() >= 26 && head[14] >= 12 && head[15] == 0)
        return PictureFormat::Bmp;
    if (isRaw(head))
        return PictureFormat::Raw;
    if (startsWith(head, 0, std::string_view("II*\0", 4))
        || startsWith(head, 0, std::string_view("MM\0*", 4)))
        return PictureFormat::Tiff;
    if (startsWith(head, 4, "ftyp") && isHeifBrand(head))
        return PictureFormat::Heif;
    return PictureFormat::None;
}

// DecodePicture compares these names with the start of a decoder's reason; if the spellings drift
// apart, messages name the format twice.
const char *FormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return "JPEG";
    case PictureFormat::Png:
        return "PNG";
    case PictureFormat::WebP:
        return "WebP";
    case PictureFormat::Gif:
        return "GIF";
    case PictureFormat::Bmp:
        return "BMP";
    case PictureFormat::Tiff:
        return "TIFF";
    case PictureFormat::Heif:
        return "HEIF";
    case PictureFormat::Raw:
        return "camera raw";
    case PictureFormat::None:
        break;
    }
    return "none";
}

} // namespace tessary::pictures
