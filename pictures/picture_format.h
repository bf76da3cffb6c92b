// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>

namespace tessary::pictures {

// The kinds of picture file, told by the signature at the start of their
// contents, whatever their names.
enum class PictureFormat : unsigned char { None, Jpeg, Png, WebP, Gif, Bmp, Tiff, Heif, Raw };

// Bytes at the start of a file that SniffPicture needs to see.
inline constexpr std::size_t kSignatureBytes = 32;

// The format whose signature head starts with; None when it is not a picture.
PictureFormat SniffPicture(std::span<const unsigned char> head);

// "JPEG", "PNG", ... for messages and the summary.
const char *FormatName(PictureFormat format);

} // namespace tessary::pictures
