// SPDX-License-Identifier: MIT
// HEIF and camera raw pictures are decoded by libraries loaded when they are
// first needed: libheif pulls video codecs and libraw is large, so neither
// is a hard dependency of the program.
#include "pictures/decoders_p.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <dlfcn.h>
#include <libheif/heif.h>
#include <libraw/libraw.h>
#include <memory>
#include <mutex>

namespace tessary::pictures {

namespace {

// Decodes HEIF pictures, and the previews inside camera raw files, through tables of function
// pointers looked up at run time. DecodeHeif and DecodeRaw fetch the table of their library and
// set missing when there is none, which lets a caller tell an absent library from an unreadable
// file. HEIF goes from context to primary handle to pixels, by way of a large enough thumbnail if
// there is one; raw goes from buffer to embedded preview, which is either a JPEG for DecodeJpeg or
// a plain bitmap. The recorded width and height are those of the full picture, even where the
// image held is smaller.
#define TESSARY_STRINGIFY2(x) #x
// Two levels are needed because # quotes its argument unexpanded. If LIBRAW_SHLIB_CURRENT is 20,
// this gives "20", whereas the inner macro alone would give the macro's name.
#define TESSARY_STRINGIFY(x) TESSARY_STRINGIFY2(x)

// The function type is deduced from the table's field, so the cast always matches the declared
// signature. False means that the library does not export the name.
template <typename Function> bool bind(void *library, const char *name, Function *&function)
{
    function = reinterpret_cast<Function *>(dlsym(library, name));
    return function != nullptr;
}

// One name serves as both the symbol to look up and the field to fill, so the fields must be
// spelled exactly like the library's functions.
#define TESSARY_BIND(library, table, name) bind(library, #name, (table).name)

// decltype takes each signature from the libheif header without calling or linking to the
// function. A new function needs both a field here and a line in load.
struct HeifLibrary
{
    decltype(&::heif_context_alloc) heif_context_alloc = nullptr;
    decltype(&::heif_context_free) heif_context_free = nullptr;
    decltype(&::heif_context_read_from_memory_without_copy)
        heif_context_read_from_memory_without_copy
        = nullptr;
    decltype(&::heif_context_get_primary_image_handle) heif_context_get_primary_image_handle
        = nullptr;
    decltype(&::heif_image_handle_release) heif_image_handle_release = nullptr;
    decltype(&::heif_image_handle_get_width) heif_image_handle_get_width = nullptr;
    decltype(&::heif_image_handle_get_height) heif_image_handle_get_height = nullptr;
    decltype(&::heif_image_handle_get_list_of_thumbnail_IDs)
        heif_image_handle_get_list_of_thumbnail_IDs
        = nullptr;
    decltype(&::heif_image_handle_get_thumbnail) heif_image_handle_get_thumbnail = nullptr;
    decltype(&::heif_decode_image) heif_decode_image = nullptr;
    decltype(&::heif_image_get_plane_readonly) heif_image_get_plane_readonly = nullptr;
    decltype(&::heif_image_get_width) heif_image_get_width = nullptr;
    decltype(&::heif_image_get_height) heif_image_get_height = nullptr;
    decltype(&::heif_image_release) heif_image_release = nullptr;

    // Stops at the first symbol that is not found. The table is then only partly filled, and
    // loaded never hands it out.
    bool load(void *library)
    {
        return TESSARY_BIND(library, *this, heif_context_alloc)
               && TESSARY_BIND(library, *this, heif_context_free)
               && TESSARY_BIND(library, *this, heif_context_read_from_memory_without_copy)
               && TESSARY_BIND(library, *this, heif_context_get_primary_image_handle)
               && TESSARY_BIND(library, *this, heif_image_handle_release)
               && TESSARY_BIND(library, *this, heif_image_handle_get_width)
               && TESSARY_BIND(library, *this, heif_image_handle_get_height)
               && TESSARY_BIND(library, *this, heif_image_handle_get_list_of_thumbnail_IDs)
               && TESSARY_BIND(library, *this, heif_image_handle_get_thumbnail)
               && TESSARY_BIND(library, *this, heif_decode_image)
               && TESSARY_BIND(library, *this, heif_image_get_plane_readonly)
               && TESSARY_BIND(library, *this, heif_image_get_width)
               && TESSARY_BIND(library, *this, heif_image_get_height)
               && TESSARY_BIND(library, *this, heif_image_release);
    }
};

// Built like HeifLibrary. It binds what is needed to open a file and extract its preview, and
// nothing that develops the sensor data.
struct RawLibrary
{
    decltype(&::libraw_init) libraw_init = nullptr;
    decltype(&::libraw_open_buffer) libraw_open_buffer = nullptr;
    decltype(&::libraw_unpack_thumb) libraw_unpack_thumb = nullptr;
    decltype(&::libraw_dcraw_make_mem_thumb) libraw_dcraw_make_mem_thumb = nullptr;
    decltype(&::libraw_dcraw_clear_mem) libraw_dcraw_clear_mem = nullptr;
    decltype(&::libraw_strerror) libraw_strerror = nullptr;
    decltype(&::libraw_close) libraw_close = nullptr;

    bool load(void *library)
    {
        return TESSARY_BIND(library, *this, libraw_init)
               && TESSARY_BIND(library, *this, libraw_open_buffer)
               && TESSARY_BIND(library, *this, libraw_unpack_thumb)
               && TESSARY_BIND(library, *this, libraw_dcraw_make_mem_thumb)
               && TESSARY_BIND(library, *this, libraw_dcraw_clear_mem)
               && TESSARY_BIND(library, *this, libraw_strerror)
               && TESSARY_BIND(library, *this, libraw_close);
    }
};

// The library of the file name, loaded once for the whole process; nullptr
// when it is not installed.
template <typename Library> const Library *loaded(const char *fileName)
{
    // Each Library type has its own set of these statics, so the file name counts only on the
    // first call for that type.
    static Library library;
    static bool present = false;
    static std::once_flag once;
    // Threads that arrive during the first call wait for it to finish. A failure is remembered
    // too, so a library installed later is not noticed until the program restarts.
    std::call_once(once, [fileName] {
        // RTLD_NOW makes unresolved symbols fail here and not in the middle of a picture, and
        // RTLD_LOCAL keeps the library's symbols out of later lookups by others. No dlclose
        // follows, which keeps the pointers in the table valid.
        void *handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
        present = handle != nullptr && library.load(handle);
    });
    return present ? &library : nullptr;
}

const HeifLibrary *heifLibrary()
{
    return loaded<HeifLibrary>("libheif.so.1");
}

// The reentrant variant, of the version whose headers the build used: the
// layout of its data is that version's.
const RawLibrary *rawLibrary()
{
    return loaded<RawLibrary>("libraw_r.so." TESSARY_STRINGIFY(LIBRAW_SHLIB_CURRENT));
}

std::string heifReason(const heif_error &error)
{
    // The text is copied into the string, so the reason does not depend on the context that
    // reported the error.
    return std::string("HEIF: ") + (error.message != nullptr ? error.message : "cannot be read");
}

// The first thumbnail whose shorter side is at least kReducedSide, else the
// primary picture itself.
heif_image_handle *handleToDecode(const HeifLibrary &heif, heif_image_handle *primary)
{
    // At most eight thumbnails are considered.
    std::array<heif_item_id, 8> ids{};
    const int count = heif.heif_image_handle_get_list_of_thumbnail_IDs(
        primary, ids.data(), static_cast<int>(ids.size()));
    for (int i = 0; i < count; ++i) {
        heif_image_handle *thumbnail = nullptr;
        // A thumbnail that cannot be opened is passed over, as the primary picture can still be
        // decoded.
        if (heif.heif_image_handle_get_thumbnail(primary, ids[static_cast<std::size_t>(i)],
                                                 &thumbnail)
                .code
            != heif_error_Ok)
            continue;
        if (std::min(heif.heif_image_handle_get_width(thumbnail),
                     heif.heif_image_handle_get_height(thumbnail))
            >= kReducedSide)
            return thumbnail;
        heif.heif_image_handle_release(thumbnail);
    }
    // nullptr stands for the primary picture. The caller releases a returned thumbnail separately,
    // and this way the primary is never released twice.
    return nullptr;
}

std::string decodeHeifHandle(const HeifLibrary &heif, heif_image_handle *handle, RgbImage &image)
{
    heif_image *decoded = nullptr;
    const heif_error error = heif.heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                                                    heif_chroma_interleaved_RGB, nullptr);
    if (error.code != heif_error_Ok)
        return heifReason(error);
    int stride = 0;
    const std::uint8_t *plane
        = heif.heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int width = heif.heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif.heif_image_get_height(decoded, heif_channel_interleaved);
    std::string reason
        = plane == nullptr ? "HEIF: the picture has no pixels" : CheckedSize(width, height);
    if (reason.empty()) {
        image = RgbImage(width, height);
        // Copied row by row because the decoder may pad its rows: at a width of 100 a row has 300
        // bytes of pixels, while the stride may be larger.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.at(0, y), plane + static_cast<std::size_t>(y) * stride,
                        static_cast<std::size_t>(width) * 3);
    }
    // Reached with or without a reason, so the decoded image is released on both paths.
    heif.heif_image_release(decoded);
    return reason;
}

// libraw's turn of a picture as an EXIF orientation.
Orientation orientationOfFlip(int flip)
{
    // libraw's 5 is a quarter turn anticlockwise, which EXIF calls 8; its 6 is a quarter turn
    // clockwise, 6 in EXIF as well.
    switch (flip) {
    case 3:
        return 3;
    case 5:
        return 8;
    case 6:
        return 6;
    default:
        return 1;
    }
}

std::string decodeRawPreview(const libraw_processed_image_t &preview, StoredPicture &picture)
{
    const Bytes data(preview.data, preview.data_size);
    if (preview.type == LIBRAW_IMAGE_JPEG) {
        // Decoded into a picture of its own, from which only the image is taken. The size and
        // orientation that DecodeJpeg finds describe the preview, while DecodeRaw records those of
        // the raw picture.
        StoredPicture jpeg;
        std::string reason = DecodeJpeg(data, jpeg);
        picture.image = std::move(jpeg.image);
        return reason;
    }
    // Only three channels of 8 bits match the layout of RgbImage. The size test keeps the copy
    // below inside the preview: 160 x 120 needs 57600 bytes.
    if (preview.type != LIBRAW_IMAGE_BITMAP || preview.colors != 3 || preview.bits != 8
        || std::size_t{preview.width} * preview.height * 3 > preview.data_size)
        return "camera raw: the preview is in a form that is not supported";
    picture.image = RgbImage(preview.width, preview.height);
    std::memcpy(picture.image.pixels.data(), preview.data, picture.image.pixels.size());
    return {};
}

} // namespace

// The first question loads the library, so it can take longer than later ones, which read the
// remembered answer.
bool HeifLibraryPresent()
{
    return heifLibrary() != nullptr;
}

bool RawLibraryPresent()
{
    return rawLibrary() != nullptr;
}

std::string DecodeHeif(Bytes bytes, StoredPicture &picture, bool &missing)
{
    const HeifLibrary *heif = heifLibrary();
    missing = heif == nullptr;
    if (missing)
        return "HEIF pictures need libheif, which is not installed";
    const std::unique_ptr<heif_context, decltype(heif->heif_context_free)> context(
        heif->heif_context_alloc(), heif->heif_context_free);
    // The context refers to the caller's bytes and does not copy them, so they must stay in place
    // until it is freed on return.
    heif_error error = heif->heif_context_read_from_memory_without_copy(context.get(), bytes.data(),
                                                                        bytes.size(), nullptr);
    if (error.code != heif_error_Ok)
        return heifReason(error);
    heif_image_handle *primary = nullptr;
    error = heif->heif_context_get_primary_image_handle(context.get(), &primary);
    if (error.code != heif_error_Ok)
        return heifReason(error);
    // Taken from the primary before a thumbnail may replace it as the source of the pixels. They
    // are set even if decoding then fails, so the returned reason decides whether the picture is
    // usable.
    picture.width = heif->heif_image_handle_get_width(primary);
    picture.height = heif->heif_image_handle_get_height(primary);
    heif_image_handle *thumbnail = handleToDecode(*heif, primary);
    std::string reason
        = decodeHeifHandle(*heif, thumbnail != nullptr ? thumbnail : primary, picture.image);
    // Both handles are released by hand, before the context is freed on leaving the function.
    if (thumbnail != nullptr)
        heif->heif_image_handle_release(thumbnail);
    heif->heif_image_handle_release(primary);
    return reason;
}

std::string DecodeRaw(Bytes bytes, StoredPicture &picture, bool &missing)
{
    const RawLibrary *raw = rawLibrary();
    missing = raw == nullptr;
    if (missing)
        return "camera raw pictures need libraw, which is not installed";
    const std::unique_ptr<libraw_data_t, decltype(raw->libraw_close)> data(raw->libraw_init(0),
                                                                           raw->libraw_close);
    if (!data)
        return "camera raw: the decoder could not start";
    int status = raw->libraw_open_buffer(data.get(), const_cast<unsigned char *>(bytes.data()),
                                         bytes.size());
    // The preview is unpacked only if opening succeeded, and the one test below covers both steps.
    if (status == LIBRAW_SUCCESS)
        status = raw->libraw_unpack_thumb(data.get());
    if (status != LIBRAW_SUCCESS)
        return std::string("camera raw: ") + raw->libraw_strerror(status);
    // The preview is a separate block of memory that the deleter of data does not free. On failure
    // the result is null and status holds the cause.
    libraw_processed_image_t *preview = raw->libraw_dcraw_make_mem_thumb(data.get(), &status);
    if (preview == nullptr)
        return std::string("camera raw: ") + raw->libraw_strerror(status);
    std::string reason = decodeRawPreview(*preview, picture);
    // Freed only after decodeRawPreview has copied or decoded the pixels, and whether or not it
    // succeeded.
    raw->libraw_dcraw_clear_mem(preview);
    // Read directly from libraw's own structure, which is why rawLibrary insists on the version
    // matching the headers.
    const Orientation orientation = orientationOfFlip(data->sizes.flip);
    // The preview is stored as the sensor was held; the sizes are the raw's.
    picture.width = data->sizes.width;
    picture.height = data->sizes.height;
    picture.orientation = orientation;
    return reason;
}

} // namespace tessary::pictures
