// SPDX-License-Identifier: MIT
#include "tests/pictures/synthetic_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gif_lib.h>
#include <libheif/heif.h>
#include <memory>
#include <png.h>
#include <random>
#include <stdexcept>
#include <tiffio.h>
#include <turbojpeg.h>
#include <webp/encode.h>

namespace tessary::testing {

namespace {

// Draws repeatable test pictures from a seed and encodes them in several file formats. MakeScene
// turns the seed into a background, noise strength and objects; Render evaluates these per pixel
// in coordinates relative to the picture, so one scene can be drawn at different sizes. Resized,
// Brightened and Cropped return altered copies. The encoders read RGB rows of three bytes a pixel
// and return the file as a string, except WriteTiff, which writes to a path. Float colours pass
// through clampByte, which rounds them and limits them to 0 to 255.
std::uint8_t clampByte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Smooth noise: random values on a lattice, interpolated.
float latticeValue(std::uint32_t seed, int x, int y)
{
    // Mixes seed and position into a hash, so a lattice point has the same value whenever it is
    // asked for and no table is stored. Unsigned arithmetic wraps, which also makes negative
    // positions usable.
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u
                      ^ static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The low 16 bits become a value from -0.5 to 0.5, so the noise darkens as well as brightens.
    return static_cast<float>(h & 0xFFFF) / 65535.0f - 0.5f;
}

float smoothNoise(std::uint32_t seed, float u, float v)
{
    // floor, not a plain cast, keeps the fractions from 0 to 1 for negative coordinates too.
    const int x = static_cast<int>(std::floor(u));
    const int y = static_cast<int>(std::floor(v));
    const float fx = u - static_cast<float>(x);
    const float fy = v - static_cast<float>(y);
    // The weight is flat at both ends of a cell, which hides the lattice lines: 0.25 becomes about
    // 0.16 and 0.5 stays 0.5.
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    const float top = latticeValue(seed, x, y) * (1 - sx) + latticeValue(seed, x + 1, y) * sx;
    const float low
        = latticeValue(seed, x, y + 1) * (1 - sx) + latticeValue(seed, x + 1, y + 1) * sx;
    return top * (1 - sy) + low * sy;
}

// Tells whether a point, given as fractions of width and height, lies in the object. Sizes are
// measured in picture heights.
bool inside(const SceneObject &object, float u, float v, float aspect)
{
    // Scaling by the aspect keeps discs round: in a 320 by 240 picture a distance of 0.15 across
    // equals 0.2 down.
    const float dx = (u - object.x) * aspect;
    const float dy = v - object.y;
    switch (object.shape) {
    case SceneObject::Shape::Disc:
        return dx * dx + dy * dy < object.size * object.size;
    case SceneObject::Shape::Box:
        return std::fabs(dx) < object.size && std::fabs(dy) < object.size * 0.6f;
    case SceneObject::Shape::Triangle:
        // The tip is at the top, as y grows downwards: the half width is 0 at -size and reaches
        // size at the base.
        return dy > -object.size && dy < object.size && std::fabs(dx) < (dy + object.size) * 0.5f;
    case SceneObject::Shape::Text: {
        // A line of blocky letters: each cell lit where its strokes say.
        if (std::fabs(dy) > object.size * 0.25f || dx < 0 || dx > object.size * 4)
            return false;
        // A letter cell is 0.4 sizes wide, which gives ten letters. With size 0.1 and dx 0.1 this
        // is letter 2, half way through its cell, so column 2.
        const int letter = static_cast<int>(dx / (object.size * 0.4f));
        const float inLetter = std::fmod(dx, object.size * 0.4f) / (object.size * 0.4f);
        // The last quarter of a cell stays dark as the gap between letters.
        if (inLetter > 0.75f)
            return false;
        const int column = static_cast<int>(inLetter * 4);
        const int row = static_cast<int>((dy / (object.size * 0.5f) + 0.5f) * 5);
        // Object seed and letter position choose the bit pattern, so a text looks the same in each
        // rendering while its letters differ.
        const std::uint32_t strokes
            = object.seed * 2654435761u + static_cast<std::uint32_t>(letter) * 40503u;
        // One bit per cell of the letter: row 2, column 1 reads bit 7. The remainder keeps the
        // shift below the 32 bits of the value.
        return ((strokes >> ((row * 3 + column) % 31)) & 1u) != 0;
    }
    }
    return false;
}

// Lets a unique_ptr release the compressor when JpegBytes throws as well.
struct TjCloser
{
    void operator()(void *handle) const { tjDestroy(handle); }
};

// An APP1 block holding a TIFF header and one tag: the orientation.
std::string exifBlock(int orientation)
{
    std::string tiff = "Exif";
    // Added separately, because a string literal would end at its first zero byte.
    tiff += std::string(2, '\0');
    const unsigned char body[] = {'I',
                                  'I',
                                  42,
                                  0,
                                  8,
                                  0,
                                  0,
                                  0,
                                  1,
                                  0,
                                  0x12,
                                  0x01,
                                  3,
                                  0,
                                  1,
                                  0,
                                  0,
                                  0,
                                  static_cast<unsigned char>(orientation),
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0};
    tiff.append(reinterpret_cast<const char *>(body), sizeof body);
    // The length of a JPEG segment counts its own two bytes but not the marker: 6 + 26 bytes of
    // content give 34. It is stored high byte first.
    const std::size_t length = tiff.size() + 2;
    std::string segment = "\xFF\xE1";
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    return segment + tiff;
}

} // namespace

// All values come from one generator in a fixed order. An extra draw anywhere shifts those after
// it and so changes the pictures that the recall limits were measured on.
Scene MakeScene(std::uint32_t seed)
{
    std::mt19937 random(seed * 7919u + 17u);
    const auto unit = [&random] { return std::uniform_real_distribution<float>(0, 1)(random); };
    const auto byte = [&random] {
        return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random));
    };
    Scene scene;
    scene.seed = seed;
    scene.noise = 0.3f + unit() * 1.2f;
    for (int c = 0; c < 3; ++c) {
        scene.top[c] = byte();
        scene.bottom[c] = byte();
    }
    // Usually 2 to 7 objects, so code that takes the first object of a made scene finds one.
    const int objects = 2 + static_cast<int>(unit() * 6);
    for (int i = 0; i < objects; ++i) {
        SceneObject object;
        // The remainder guards against unit() rounding up to 1, which would give a fifth shape.
        object.shape = static_cast<SceneObject::Shape>(static_cast<int>(unit() * 4) % 4);
        object.x = 0.1f + unit() * 0.8f;
        object.y = 0.1f + unit() * 0.8f;
        object.size = 0.06f + unit() * 0.18f;
        object.red = byte();
        object.green = byte();
        object.blue = byte();
        object.seed = static_cast<std::uint32_t>(random());
        scene.objects.push_back(object);
    }
    return scene;
}

RgbImage Render(const Scene &scene, int width, int height)
{
    RgbImage image(width, height);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        // Samples at pixel centres, so renderings of different sizes show the same view without a
        // shift.
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            float colour[3];
            float n = 0;
            // Four layers of 3, 6, 12 and 24 cells per picture height, each half as strong as the
            // one before: coarse shapes with finer detail on top. The sum stays within about 0.94
            // either way.
            for (int octave = 0; octave < 4; ++octave) {
                const float scale = static_cast<float>(3 << octave);
                n += smoothNoise(scene.seed + static_cast<std::uint32_t>(octave),
                                 u * scale * aspect, v * scale)
                     / static_cast<float>(1 << octave);
            }
            // A vertical gradient from top to bottom, then noise shared by the three channels for
            // brightness, then a separate weak noise per channel, at most 30 either way, for tint.
            for (int c = 0; c < 3; ++c)
                colour[c]
                    = static_cast<float>(scene.top[c]) * (1 - v)
                      + static_cast<float>(scene.bottom[c]) * v + n * 140 * scene.noise
                      + smoothNoise(scene.seed * 31u + static_cast<std::uint32_t>(c), u * 5, v * 5)
                            * 60;
            // No early exit: where objects overlap, the later one covers the earlier. Their flat
            // colour replaces the background and its noise.
            for (const SceneObject &object : scene.objects)
                if (inside(object, u, v, aspect)) {
                    colour[0] = object.red;
                    colour[1] = object.green;
                    colour[2] = object.blue;
                }
            std::uint8_t *pixel = image.at(x, y);
            for (int c = 0; c < 3; ++c)
                pixel[c] = clampByte(colour[c]);
        }
    }
    return image;
}

// Averages the block of source pixels that falls on each target pixel. From 320 to 160 wide,
// column 5 averages source columns 10 and 11.
RgbImage Resized(const RgbImage &image, int width, int height)
{
    RgbImage resized(width, height);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * image.height / height;
        // Takes at least one source row, so that enlarging repeats rows instead of dividing by
        // zero.
        const int y1 = std::max(y0 + 1, (y + 1) * image.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * image.width / width;
            const int x1 = std::max(x0 + 1, (x + 1) * image.width / width);
            float sums[3]{};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sums[c] += image.at(sx, sy)[c];
            const auto count = static_cast<float>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 3; ++c)
                resized.at(x, y)[c] = clampByte(sums[c] / count);
        }
    }
    return resized;
}

// Bright values clip, so detail there is lost: at 1.1, 100 becomes 110 but 240 becomes 255.
RgbImage Brightened(const RgbImage &image, float factor)
{
    RgbImage brighter = image;
    for (std::uint8_t &value : brighter.pixels)
        value = clampByte(static_cast<float>(value) * factor);
    return brighter;
}

// Takes the share off all four sides, so it must stay below a half. A share of 0.10 turns 320 by
// 240 into 256 by 192.
RgbImage Cropped(const RgbImage &image, float share)
{
    const int dx = static_cast<int>(std::lround(static_cast<float>(image.width) * share));
    const int dy = static_cast<int>(std::lround(static_cast<float>(image.height) * share));
    RgbImage cropped(image.width - 2 * dx, image.height - 2 * dy);
    for (int y = 0; y < cropped.height; ++y)
        std::memcpy(cropped.at(0, y), image.at(dx, y + dy),
                    static_cast<std::size_t>(cropped.width) * 3);
    return cropped;
}

std::string JpegBytes(const RgbImage &image, int quality, int exifOrientation)
{
    const std::unique_ptr<void, TjCloser> handle(tjInitCompress());
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // A pitch of 0 means rows without padding. TurboJPEG allocates the buffer, since it starts as
    // null, and tjFree must release it after the copy. Colour is stored at half resolution both
    // ways, so even high quality changes the pixels a little.
    if (tjCompress2(handle.get(), image.pixels.data(), image.width, 0, image.height, TJPF_RGB,
                    &buffer, &size, TJSAMP_420, quality, 0)
        != 0)
        throw std::runtime_error(tjGetErrorStr2(handle.get()));
    std::string bytes(reinterpret_cast<const char *>(buffer), size);
    tjFree(buffer);
    // The Exif segment goes right behind the two-byte start marker. An orientation of 0 leaves the
    // file without a tag.
    if (exifOrientation != 0)
        bytes.insert(2, exifBlock(exifOrientation));
    return bytes;
}

std::string PngBytes(const RgbImage &image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // Run without a buffer first, to learn the size; the second call takes that size as the room
    // available and sets it to the bytes written.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr) == 0)
        throw std::runtime_error(png.message);
    std::string bytes(size, '\0');
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)
        == 0)
        throw std::runtime_error(png.message);
    bytes.resize(size);
    return bytes;
}

std::string WebPBytes(const RgbImage &image, float quality)
{
    std::uint8_t *output = nullptr;
    // The result is the size, with 0 for failure. The output belongs to libwebp's allocator, so it
    // is copied and then given to WebPFree.
    const std::size_t size = WebPEncodeRGB(image.pixels.data(), image.width, image.height,
                                           image.width * 3, quality, &output);
    if (size == 0)
        throw std::runtime_error("WebP encoding failed");
    std::string bytes(reinterpret_cast<const char *>(output), size);
    WebPFree(output);
    return bytes;
}

std::string BmpBytes(const RgbImage &image)
{
    // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12.
    // The padding stays zero from the string's construction.
    const std::size_t row = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
    const std::size_t pixels = row * static_cast<std::size_t>(image.height);
    std::string bytes(54 + pixels, '\0');
    // Writes the low byte first, as the format wants, whatever the byte order of the machine.
    const auto put32 = [&bytes](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(image.width));
    put32(22, static_cast<std::uint32_t>(image.height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // With a positive height the rows are stored from the bottom up, so the first row
            // written is the last of the picture. The channels go in as blue, green, red.
            const std::uint8_t *pixel = image.at(x, image.height - 1 - y);
            const std::size_t at
                = 54 + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
            bytes[at] = static_cast<char>(pixel[2]);
            bytes[at + 1] = static_cast<char>(pixel[1]);
            bytes[at + 2] = static_cast<char>(pixel[0]);
        }
    return bytes;
}

namespace {

// giflib takes a count below length as a failed write, so the full length is returned.
int appendGif(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<std::string *>(gif->UserData)
        ->append(reinterpret_cast<const char *>(data), static_cast<std::size_t>(length));
    return length;
}

} // namespace

std::string GifBytes(const RgbImage &image)
{
    // A 6 x 7 x 6 colour cube: plenty for a test of the decoder.
    std::string bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, appendGif, &error);
    // giflib accepts only powers of two as colour counts, so 256 are reserved although the cube
    // fills 252.
    ColorMapObject *map = GifMakeMapObject(256, nullptr);
    // The index is red * 42 + green * 6 + blue, taken apart again here. Entry 228 gives levels 5,
    // 3 and 0, the colour 255, 126, 0.
    for (int i = 0; i < 252; ++i)
        map->Colors[i]
            = {static_cast<GifByteType>(i / 42 * 51), static_cast<GifByteType>(i / 6 % 7 * 42),
               static_cast<GifByteType>(i % 6 * 51)};
    EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.width));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t *pixel = image.at(x, y);
            // Must match the order of the colour map. Levels round down: 255, 128, 0 becomes 5 *
            // 42 + 3 * 6 + 0 = 228.
            line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(
                (pixel[0] * 5 / 255) * 42 + (pixel[1] * 6 / 255) * 6 + pixel[2] * 5 / 255);
        }
        EGifPutLine(gif, line.data(), image.width);
    }
    // Closing writes the end of the file through appendGif, so bytes is complete only after it.
    // The map is freed separately because giflib put its own copy into the file.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

namespace {

// The last argument is the string that was handed to heif_context_write.
heif_error appendHeif(heif_context *, const void *data, std::size_t size, void *bytes)
{
    static_cast<std::string *>(bytes)->append(static_cast<const char *>(data), size);
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

} // namespace

// Returns an empty string when no HEVC encoder is available or encoding fails, so a caller can
// tell by that and need not catch anything. A thumbnailSide of 0 or less means no thumbnail.
std::string HeifBytes(const RgbImage &image, int thumbnailSide)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    std::string bytes;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code
        != heif_error_Ok) {
        heif_context_free(context);
        return bytes;
    }
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image *picture = nullptr;
    heif_image_create(image.width, image.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, image.width, image.height, 8);
    int stride = 0;
    std::uint8_t *plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    // Copied row by row, because libheif may pad its rows: stride can exceed three times the
    // width.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                    image.at(0, y), static_cast<std::size_t>(image.width) * 3);
    heif_image_handle *handle = nullptr;
    if (heif_context_encode_image(context, picture, encoder, nullptr, &handle).code
        == heif_error_Ok) {
        heif_image_handle *thumbnail = nullptr;
        // A thumbnail that cannot be made is left out and the main picture is still written.
        if (thumbnailSide > 0
            && heif_context_encode_thumbnail(context, picture, handle, encoder, nullptr,
                                             thumbnailSide, &thumbnail)
                       .code
                   == heif_error_Ok)
            heif_image_handle_release(thumbnail);
        heif_image_handle_release(handle);
        heif_writer writer{1, appendHeif};
        heif_context_write(context, &writer, &bytes);
    }
    heif_image_release(picture);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

void WriteTiff(const RgbImage &image, const std::string &path, TiffMark mark)
{
    TIFF *tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        throw std::runtime_error("cannot write " + path);
    // The tags describe the layout and must be set before the first row is written.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    // Marks the image as a smaller version of another one; the pixels are written in full all the
    // same.
    if (mark == TiffMark::Reduced)
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    static const std::uint8_t kDngVersion[4] = {1, 4, 0, 0};
    if (mark == TiffMark::Dng)
        TIFFSetField(tiff, TIFFTAG_DNGVERSION, kDngVersion);
    // Rows go in order from the top, as LZW strips are compressed in sequence. The cast is there
    // because libtiff takes a non-const pointer.
    for (int y = 0; y < image.height; ++y)
        TIFFWriteScanline(tiff, const_cast<std::uint8_t *>(image.at(0, y)),
                          static_cast<std::uint32_t>(y), 0);
    // Closing writes out the last strip and the directory; until then the file cannot be read.
    TIFFClose(tiff);
}

} // namespace tessary::testing
