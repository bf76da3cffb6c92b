// SPDX-License-Identifier: MIT
#include "pictures/decoders_p.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <tiffio.h>
#include <vector>

namespace tessary::pictures {

namespace {

// What libtiff last complained about on this thread.
thread_local std::string tiffComplaint;

// Installed as libtiff's process-wide error handler; because tiffComplaint is per thread, decoders
// running side by side keep their own reasons. A later message replaces an earlier one, and
// vsnprintf cuts the text at 255 characters.
void keepComplaint(const char *, const char *format, va_list arguments)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    tiffComplaint = text;
}

void ignoreWarning(const char *, const char *, va_list) {}

struct MemoryFile
{
    Bytes bytes;
    toff_t at = 0;
};

MemoryFile &fileOf(thandle_t handle)
{
    return *static_cast<MemoryFile *>(handle);
}

tmsize_t readFile(thandle_t handle, void *buffer, tmsize_t wanted)
{
    MemoryFile &file = fileOf(handle);
    // The minimum keeps this unsigned subtraction from wrapping when a seek went past the end.
    // With 100 bytes, at 90 and 20 wanted, left is 10 and the short count tells libtiff that the
    // data ended.
    const toff_t left = file.bytes.size() - std::min<toff_t>(file.at, file.bytes.size());
    const auto count
        = static_cast<std::size_t>(std::min<toff_t>(left, static_cast<toff_t>(wanted)));
    std::memcpy(buffer, file.bytes.data() + file.at, count);
    file.at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeNothing(thandle_t, void *, tmsize_t)
{
    return 0;
}

toff_t seekFile(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile &file = fileOf(handle);
    if (whence == SEEK_CUR)
        offset += file.at;
    else if (whence == SEEK_END)
        offset += file.bytes.size();
    // The position is stored without a range check; readFile bounds it against the size.
    file.at = offset;
    return offset;
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return fileOf(handle).bytes.size();
}

struct TiffCloser
{
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};

} // namespace

std::string DecodeTiff(Bytes bytes, StoredPicture &picture)
{
    static std::once_flag handlersSet;
    std::call_once(handlersSet, [] {
        TIFFSetErrorHandler(keepComplaint);
        TIFFSetWarningHandler(ignoreWarning);
    });
    // Clears what an earlier file left on this thread, and serves as the reason if libtiff fails
    // without a message.
    tiffComplaint = "the file cannot be read";
    MemoryFile file{bytes};
    // file is declared before tiff so that it outlives the handle, whose callbacks point into it.
    // The "m" in the mode turns memory mapping off, so the two mapping callbacks can be null.
    const std::unique_ptr<TIFF, TiffCloser> tiff(
        TIFFClientOpen("picture", "rm", &file, readFile, writeNothing, seekFile, closeNothing,
                       sizeOf, nullptr, nullptr));
    if (!tiff)
        return "TIFF: " + tiffComplaint;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    // A missing tag leaves its variable as it was: a size of 0, which CheckedSize refuses, or the
    // top-left orientation.
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    if (std::string reason = CheckedSize(width, height); !reason.empty())
        return reason;
    // The pixels are read as stored; the orientation is applied afterwards,
    // with the quarter turns that the reader leaves out.
    TIFFSetField(tiff.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Widened before multiplying, as the product of two 32-bit sides could wrap and leave the
    // raster too small for what libtiff writes.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    // The final 0 asks libtiff to carry on after a read error, so a damaged file can still give a
    // partial picture.
    if (TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0)
        == 0)
        return "TIFF: " + tiffComplaint;
    RgbImage image(static_cast<int>(width), static_cast<int>(height));
    for (std::size_t i = 0; i < raster.size(); ++i) {
        const std::uint32_t abgr = raster[i];
        // Transparent parts show white, as in the other formats.
        const std::uint32_t alpha = TIFFGetA(abgr);
        std::uint8_t *pixel = image.pixels.data() + i * 3;
        pixel[0] = static_cast<std::uint8_t>((TIFFGetR(abgr) * alpha + 255 * (255 - alpha)) / 255);
        pixel[1] = static_cast<std::uint8_t>((TIFFGetG(abgr) * alpha + 255 * (255 - alpha)) / 255);
        pixel[2] = static_cast<std::uint8_t>((TIFFGetB(abgr) * alpha + 255 * (255 - alpha)) / 255);
    }
    picture.width = image.width;
    picture.height = image.height;
    picture.image = std::move(image);
    picture.orientation = orientation;
    return {};
}

} // namespace tessary::pictures
