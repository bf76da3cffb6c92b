// SPDX-License-Identifier: MIT
#include "pictures/decoders_p.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <png.h>
#include <vector>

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

// The picture is read row by row and reduced on the way by a whole factor
// that keeps its shorter side at least this long.
constexpr int kPngSide = 2 * kReducedSide;

struct PngInput
{
    Bytes bytes;
    std::size_t at = 0;
};

void readPng(png_structp png, png_bytep out, png_size_t wanted)
{
    auto *input = static_cast<PngInput *>(png_get_io_ptr(png));
    if (wanted > input->bytes.size() - input->at)
        png_error(png, "the file is cut short");
    std::memcpy(out, input->bytes.data() + input->at, wanted);
    input->at += wanted;
}

void failPng(png_structp png, png_const_charp message)
{
    *static_cast<std::string *>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// Sums the pixels of rows into cells of factor x factor pixels, white
// under transparent ones.
class RowReducer
{
public:
    RowReducer(int width, int height, int factor, int channels)
        : m_image(std::max(1, width / factor), std::max(1, height / factor))
        , m_factor(factor)
        , m_channels(channels)
        , m_sums(static_cast<std::size_t>(m_image.width) * 3)
    {
    }
    // False once the rows that the reduced picture takes are all in.
    bool add(int y, const png_byte *row)
    {
        const int cells = m_image.width;
        for (int x = 0; x < cells * m_factor; ++x) {
            const png_byte *pixel = row + static_cast<std::size_t>(x) * m_channels;
            const unsigned alpha = m_channels == 4 ? pixel[3] : 255;
            for (std::size_t c = 0; c < 3; ++c)
                m_sums[static_cast<std::size_t>(x / m_factor) * 3 + c]
                    += (pixel[c] * alpha + 255 * (255 - alpha)) / 255;
        }
        if ((y + 1) % m_factor != 0)
            return true;
        const auto area = static_cast<std::uint32_t>(m_factor * m_factor);
        std::uint8_t *out = m_image.at(0, y / m_factor);
        for (std::size_t i = 0; i < m_sums.size(); ++i)
            out[i] = static_cast<std::uint8_t>(m_sums[i] / area);
        std::fill(m_sums.begin(), m_sums.end(), 0u);
        return y / m_factor + 1 < m_image.height;
    }
    RgbImage take() { return std::move(m_image); }

private:
    RgbImage m_image;
    int m_factor;
    int m_channels;
    std::vector<std::uint32_t> m_sums;
};

} // namespace

std::string DecodePng(Bytes bytes, StoredPicture &picture)
{
    std::string reason;
    png_structp png
        = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, failPng, ignorePngWarning);
    if (png == nullptr)
        return "PNG: the decoder could not start";
    png_infop info = png_create_info_struct(png);
    PngInput input{bytes};
    // Made before the jump point, so that a failure inside libpng, which
    // jumps back here, leaves every object whole.
    std::vector<png_byte> row;
    std::optional<RowReducer> reducer;
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "PNG: " + (reason.empty() ? std::string("the decoder could not start") : reason);
    }
    png_set_read_fn(png, &input, readPng);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (std::string refused = CheckedSize(width, height); !refused.empty())
        png_error(png, refused.c_str());
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // An interlaced picture is complete only after its last pass: it is
    // read whole, one pass after another into the same rows.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4)
        png_error(png, "the colour type is not supported");
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    const int factor
        = passes > 1 ? 1 : std::max(1, static_cast<int>(std::min(width, height)) / kPngSide);
    reducer.emplace(static_cast<int>(width), static_cast<int>(height), factor, channels);
    if (passes > 1) {
        row.resize(rowBytes * height);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png, row.data() + rowBytes * y, nullptr);
        for (png_uint_32 y = 0; y < height; ++y)
            reducer->add(static_cast<int>(y), row.data() + rowBytes * y);
    } else {
        row.resize(rowBytes);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row.data(), nullptr);
            if (!reducer->add(static_cast<int>(y), row.data()))
                break;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    picture.image = reducer->take();
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.orientation = pngOrientation(bytes);
    return {};
}

} // namespace tessary::pictures
