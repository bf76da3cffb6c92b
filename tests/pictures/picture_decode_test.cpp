// SPDX-License-Identifier: MIT
#include "pictures/perceptual_hash.h"
#include "pictures/picture_decode.h"
#include "tests/pictures/synthetic_pictures.h"
#include "tests/support/temp_tree.h"

#include <functional>
#include <gtest/gtest.h>

namespace tessary::testing {
namespace {

using pictures::DecodeStatus;
using pictures::PictureFormat;

std::span<const unsigned char> bytesOf(const std::string &bytes)
{
    return {reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()};
}

pictures::DecodedPicture decode(const std::string &bytes)
{
    return pictures::DecodePicture(pictures::SniffPicture(bytesOf(bytes)), bytesOf(bytes));
}

const RgbImage &scenePicture()
{
    static const RgbImage picture = Render(MakeScene(4242), 300, 200);
    return picture;
}

std::string tiffBytes(const RgbImage &image)
{
    const TempTree tree;
    WriteTiff(image, tree.path("picture"));
    return contentOf(tree.path("picture")).value();
}

struct FormatCase
{
    const char *name;
    PictureFormat format;
    std::function<std::string(const RgbImage &)> encode;
    int maxDistance; // from the hash of the pixels themselves
};

class PictureFormats : public ::testing::TestWithParam<FormatCase>
{
};

// Every format is told by its contents, decoded at its full size upright,
// and hashed like the pixels it was made of.
TEST_P(PictureFormats, DecodeToThePictureTheyHold)
{
    const FormatCase &c = GetParam();
    const std::string bytes = c.encode(scenePicture());
    ASSERT_EQ(pictures::SniffPicture(bytesOf(bytes)), c.format);
    const pictures::DecodedPicture decoded = decode(bytes);
    ASSERT_EQ(decoded.status, DecodeStatus::Decoded) << decoded.reason;
    EXPECT_EQ(decoded.width, 300);
    EXPECT_EQ(decoded.height, 200);
    EXPECT_LE(pictures::HashDistance(pictures::HashPicture(decoded.image),
                                     pictures::HashPicture(scenePicture())),
              c.maxDistance);
}

INSTANTIATE_TEST_SUITE_P(
    All, PictureFormats,
    ::testing::Values(FormatCase{"Jpeg", PictureFormat::Jpeg,
                                 [](const RgbImage &p) { return JpegBytes(p, 95); }, 12},
                      FormatCase{"Png", PictureFormat::Png, PngBytes, 0},
                      FormatCase{"WebP", PictureFormat::WebP,
                                 [](const RgbImage &p) { return WebPBytes(p, 90); }, 24},
                      FormatCase{"Gif", PictureFormat::Gif, GifBytes, 40},
                      FormatCase{"Bmp", PictureFormat::Bmp, BmpBytes, 0},
                      FormatCase{"Tiff", PictureFormat::Tiff, tiffBytes, 0}),
    [](const ::testing::TestParamInfo<FormatCase> &param) { return param.param.name; });

// HEIF is decoded through libheif, from its thumbnail when that is large
// enough for the hash.
TEST(PictureDecode, HeifIsDecodedFromItsThumbnail)
{
    if (!pictures::HeifLibraryPresent())
        GTEST_SKIP() << "libheif is not installed";
    for (const int thumbnail : {0, 40, 160}) {
        const std::string bytes = HeifBytes(scenePicture(), thumbnail);
        if (bytes.empty())
            GTEST_SKIP() << "libheif has no HEVC encoder";
        const pictures::DecodedPicture decoded = decode(bytes);
        ASSERT_EQ(decoded.status, DecodeStatus::Decoded) << decoded.reason;
        EXPECT_EQ(decoded.width, 300);
        EXPECT_EQ(decoded.height, 200);
        EXPECT_EQ(decoded.image.width, thumbnail == 160 ? 160 : 300) << "thumbnail " << thumbnail;
        EXPECT_LE(pictures::HashDistance(pictures::HashPicture(decoded.image),
                                         pictures::HashPicture(scenePicture())),
                  40);
    }
}

// A JPEG decoded for the hash is decoded at a reduced scale, never whole.
TEST(PictureDecode, LargeJpegIsDecodedReduced)
{
    const RgbImage large = Resized(scenePicture(), 2400, 1600);
    const pictures::DecodedPicture decoded = decode(JpegBytes(large, 80));
    ASSERT_EQ(decoded.status, DecodeStatus::Decoded) << decoded.reason;
    EXPECT_EQ(decoded.width, 2400);
    EXPECT_EQ(decoded.height, 1600);
    EXPECT_EQ(decoded.image.width, 300);
    EXPECT_EQ(decoded.image.height, 200);
}

// A large PNG is read row by row into a reduced picture, never held whole.
TEST(PictureDecode, LargePngIsReadReduced)
{
    const RgbImage large = Resized(scenePicture(), 2400, 1600);
    const pictures::DecodedPicture decoded = decode(PngBytes(large));
    ASSERT_EQ(decoded.status, DecodeStatus::Decoded) << decoded.reason;
    EXPECT_EQ(decoded.width, 2400);
    EXPECT_EQ(decoded.height, 1600);
    EXPECT_EQ(decoded.image.width, 200);
    EXPECT_EQ(decoded.image.height, 133);
    EXPECT_LE(pictures::HashDistance(pictures::HashPicture(decoded.image),
                                     pictures::HashPicture(scenePicture())),
              12);
}

class PictureOrientations : public ::testing::TestWithParam<int>
{
};

// Stored turned with the tag that turns it back, a picture is upright
// after decoding: its sides are swapped back and its hash is that of the
// picture (the blocks of the compression fall elsewhere in a turned
// picture; a wrong turn differs in about half the bits).
TEST_P(PictureOrientations, AreTurnedUpright)
{
    const int orientation = GetParam();
    const RgbImage stored
        = pictures::Upright(scenePicture(), pictures::InverseOrientation(orientation));
    const pictures::DecodedPicture decoded = decode(JpegBytes(stored, 95, orientation));
    ASSERT_EQ(decoded.status, DecodeStatus::Decoded) << decoded.reason;
    EXPECT_EQ(decoded.width, 300);
    EXPECT_EQ(decoded.height, 200);
    EXPECT_LE(pictures::HashDistance(pictures::HashPicture(decoded.image),
                                     pictures::HashPicture(scenePicture())),
              24);
}

INSTANTIATE_TEST_SUITE_P(All, PictureOrientations, ::testing::Range(1, 9));

struct BrokenCase
{
    const char *name;
    std::function<std::string()> bytes;
    const char *reasonHolds;
};

class BrokenPictures : public ::testing::TestWithParam<BrokenCase>
{
};

// A file with a picture's signature that cannot be decoded fails with its
// reason.
TEST_P(BrokenPictures, FailWithTheirReason)
{
    const BrokenCase &c = GetParam();
    const pictures::DecodedPicture decoded = decode(c.bytes());
    EXPECT_EQ(decoded.status, DecodeStatus::Failed);
    EXPECT_NE(decoded.reason.find(c.reasonHolds), std::string::npos) << decoded.reason;
}

INSTANTIATE_TEST_SUITE_P(
    All, BrokenPictures,
    ::testing::Values(
        BrokenCase{"JpegHeaderOnly", [] { return JpegBytes(scenePicture(), 90).substr(0, 40); },
                   "JPEG"},
        BrokenCase{"PngWithoutData", [] { return PngBytes(scenePicture()).substr(0, 60); }, "PNG"},
        BrokenCase{"WebPCut", [] { return WebPBytes(scenePicture(), 80).substr(0, 40); }, "WebP"},
        BrokenCase{"GifCut", [] { return GifBytes(scenePicture()).substr(0, 30); }, "GIF"},
        BrokenCase{"BmpCut", [] { return BmpBytes(scenePicture()).substr(0, 2000); }, "BMP"},
        BrokenCase{"TiffCut", [] { return tiffBytes(scenePicture()).substr(0, 16); }, "TIFF"}),
    [](const ::testing::TestParamInfo<BrokenCase> &param) { return param.param.name; });

// Files are told by their first bytes, not by their names.
TEST(PictureSignature, IsReadFromTheContents)
{
    EXPECT_EQ(pictures::SniffPicture(bytesOf("just some text in a .jpg file")),
              PictureFormat::None);
    EXPECT_EQ(pictures::SniffPicture(bytesOf(std::string("\0\0\0\x18"
                                                         "ftypheic\0\0\0\0",
                                                         16))),
              PictureFormat::Heif);
    EXPECT_EQ(pictures::SniffPicture(bytesOf(std::string("II*\0\x10\0\0\0CR\x02\0", 12))),
              PictureFormat::Raw);
    EXPECT_EQ(pictures::SniffPicture(bytesOf(std::string("II*\0\x08\0\0\0", 8))),
              PictureFormat::Tiff);
    EXPECT_EQ(pictures::SniffPicture(bytesOf(std::string("\0\0\0\x18"
                                                         "ftypisom",
                                                         12))),
              PictureFormat::None);
}

// A TIFF whose first picture is a reduced one, or a DNG, is a camera raw
// once the whole file is seen.
TEST(PictureSignature, TiffBasedRawsAreToldByTheirFirstFolder)
{
    const TempTree tree;
    for (const auto &[mark, format] : {std::pair{TiffMark::None, PictureFormat::Tiff},
                                       {TiffMark::Reduced, PictureFormat::Raw},
                                       {TiffMark::Dng, PictureFormat::Raw}}) {
        WriteTiff(scenePicture(), tree.path("picture"), mark);
        const std::string bytes = contentOf(tree.path("picture")).value();
        ASSERT_EQ(pictures::SniffPicture(bytesOf(bytes)), PictureFormat::Tiff);
        EXPECT_EQ(pictures::FormatOfWhole(PictureFormat::Tiff, bytesOf(bytes)), format);
    }
}

} // namespace
} // namespace tessary::testing
