// SPDX-License-Identifier: MIT
#include "pictures/decoders_p.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <utility>
#include <vector>

namespace tessary::pictures {

namespace {

// Decodes the first frame of a GIF through giflib, which pulls its input from memory by way of
// readMemory. DecodeGif walks the records in file order: an extension may name a transparent
// colour, and the first image record is painted by paintFrame and ends the walk. The image has the
// size of the logical screen, which the frame need not cover. MemoryInput holds the read position
// and must outlive the giflib handle that points to it.
struct MemoryInput
{
    Bytes bytes;
    std::size_t at = 0;
};

int readMemory(GifFileType *gif, GifByteType *buffer, int wanted)
{
    auto *input = static_cast<MemoryInput *>(gif->UserData);
    // A request past the end is cut to what is left, so the position never passes the size; the
    // smaller count tells giflib that the input ran out.
    const std::size_t count
        = std::min(static_cast<std::size_t>(std::max(wanted, 0)), input->bytes.size() - input->at);
    std::memcpy(buffer, input->bytes.data() + input->at, count);
    input->at += count;
    return static_cast<int>(count);
}

struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        // giflib wants a place for the error, but a deleter has nobody to report it to.
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

std::string gifError(int error)
{
    const char *text = GifErrorString(error);
    return std::string("GIF: ") + (text != nullptr ? text : "the file cannot be read");
}

// The transparent colour of a graphic control extension, or -1.
int transparentIndex(const GifByteType *block)
{
    // giflib puts the length of the block in byte 0, so the fields start at byte 1: the block 4,
    // 1, 10, 0, 7 gives 7.
    return block != nullptr && block[0] >= 4 && (block[1] & 1) != 0 ? block[4] : -1;
}

// The rows of the frame in the order the file holds them.
std::vector<int> frameRows(int height, bool interlaced)
{
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // Interlaced rows come in four passes. For a height of 10 they are 0 8, then 4, then 2 6, then
    // 1 3 5 7 9.
    for (const auto &[start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < height; y += step)
            rows.push_back(y);
    return rows;
}

// Paints the first frame onto the picture, white where it shows nothing.
std::string paintFrame(GifFileType *gif, int transparent, RgbImage &image)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return gifError(gif->Error);
    const GifImageDesc &frame = gif->Image;
    // The frame's own colours take precedence over those of the whole file.
    const ColorMapObject *colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr)
        return "GIF: the picture has no colours";
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Width > 65535)
        return "GIF: the frame has no pixels";
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    for (const int y : frameRows(frame.Height, frame.Interlace)) {
        // Each row is decoded even if it lies outside the image, since the compressed data can
        // only be read in sequence.
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
            return gifError(gif->Error);
        const int row = frame.Top + y;
        for (int x = 0; x < frame.Width; ++x) {
            const int column = frame.Left + x;
            const int index = line[static_cast<std::size_t>(x)];
            // Skipped pixels keep the white laid down by DecodeGif. A transparent value of -1
            // matches no index, as those are unsigned bytes.
            if (row < 0 || row >= image.height || column < 0 || column >= image.width
                || index == transparent || index >= colours->ColorCount)
                continue;
            const GifColorType colour = colours->Colors[index];
            std::uint8_t *pixel = image.at(column, row);
            pixel[0] = colour.Red;
            pixel[1] = colour.Green;
            pixel[2] = colour.Blue;
        }
    }
    return {};
}

} // namespace

std::string DecodeGif(Bytes bytes, StoredPicture &picture)
{
    MemoryInput input{bytes};
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, readMemory, &error));
    if (!gif)
        return gifError(error);
    if (std::string reason = CheckedSize(gif->SWidth, gif->SHeight); !reason.empty())
        return reason;
    RgbImage image(gif->SWidth, gif->SHeight);
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{255});
    int transparent = -1;
    while (true) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return gifError(gif->Error);
        if (record == TERMINATE_RECORD_TYPE)
            return "GIF: the file holds no frame";
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (std::string reason = paintFrame(gif.get(), transparent, image); !reason.empty())
                return reason;
            break;
        }
        if (record != EXTENSION_RECORD_TYPE)
            continue;
        int code = 0;
        GifByteType *block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
            return gifError(gif->Error);
        if (code == GRAPHICS_EXT_FUNC_CODE)
            transparent = transparentIndex(block);
        // The remaining blocks of the extension have to be read up to the closing null before the
        // next record can be asked for.
        while (block != nullptr)
            if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                return gifError(gif->Error);
    }
    picture.width = image.width;
    picture.height = image.height;
    picture.image = std::move(image);
    return {};
}

} // namespace tessary::pictures
