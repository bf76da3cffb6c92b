// SPDX-License-Identifier: MIT
#include "pictures/picture_search.h"
#include "tests/pictures/picture_set.h"
#include "tests/pictures/synthetic_pictures.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace tessary::testing {
namespace {

using pictures::SimilarityLevel;

std::vector<engine::PathEntry> pathListOf(const std::string &folder)
{
    return {engine::MakeIncludedEntry(folder + "/", engine::IncludedEntryCriteria{})};
}

pictures::SimilarPictures search(const std::string &folder, unsigned threads,
                                 SimilarityLevel level = pictures::kDefaultLevel)
{
    engine::SearchOptions options;
    options.threads = threads;
    RecordingHost host;
    return pictures::SearchSimilarPictures(pathListOf(folder), options, level, host);
}

std::vector<std::vector<std::string>> groupPaths(const pictures::SimilarPictures &found)
{
    std::vector<std::vector<std::string>> groups;
    for (const auto &group : found.groups) {
        groups.emplace_back();
        for (const pictures::SimilarMember &member : group)
            groups.back().push_back(found.files[member.file].path);
    }
    return groups;
}

// Pictures are found by their contents whatever their names; a file that
// looks like a picture but cannot be decoded is reported with its reason,
// any other file is left out.
TEST(PictureSearch, GroupsPicturesAndReportsTheBrokenOnes)
{
    TempTree tree;
    const RgbImage picture = Render(MakeScene(99), 320, 240);
    const std::string large = tree.file("large.jpg", JpegBytes(Resized(picture, 640, 480), 90));
    const std::string copy = tree.file("copy.data", PngBytes(picture));
    tree.file("other.jpg", JpegBytes(Render(MakeScene(100), 320, 240), 90));
    tree.file("notes.jpg", "not a picture at all");
    const std::string broken = tree.file("broken.png", PngBytes(picture).substr(0, 100));
    const pictures::SimilarPictures found = search(tree.root(), 1);
    ASSERT_EQ(groupPaths(found), (std::vector<std::vector<std::string>>{{large, copy}}));
    EXPECT_EQ(found.files[found.groups[0][0].file].width, 640);
    EXPECT_EQ(found.groups[0][0].similarity, 100);
    EXPECT_GE(found.groups[0][1].similarity, 91);
    EXPECT_EQ(found.filesSearched, 5);
    EXPECT_EQ(found.files.size(), 4u);
    EXPECT_EQ(found.unreadable(), 1);
    for (const pictures::PictureFile &file : found.files) {
        if (file.path == broken) {
            EXPECT_EQ(file.reason.rfind("PNG", 0), 0u) << file.reason;
        }
    }
}

// A file with a picture's signature too large to read whole is a read
// error; a large file without one is never read past its first bytes.
TEST(PictureSearch, ReadsOnlyPicturesWholeAndNoneTooLarge)
{
    TempTree tree;
    for (const char *name : {"huge.jpg", "huge.bin"}) {
        const std::string path
            = tree.file(name, name == std::string("huge.jpg") ? "\xFF\xD8\xFF" : "data");
        ASSERT_EQ(::truncate(path.c_str(), pictures::kMaxPictureBytes + 1), 0);
    }
    const pictures::SimilarPictures found = search(tree.root(), 1);
    ASSERT_EQ(found.files.size(), 1u);
    EXPECT_EQ(found.files[0].path, tree.path("huge.jpg"));
    EXPECT_EQ(found.files[0].reason, "JPEG: the file is too large to be read as a picture");
}

// Decoding on many threads groups exactly as one thread does.
TEST(PictureSearch, GroupsTheSameWithAnyNumberOfThreads)
{
    const std::string folder = TestPictureSet().tree.root();
    const auto single = groupPaths(search(folder, 1, SimilarityLevel::Medium));
    ASSERT_FALSE(single.empty());
    EXPECT_EQ(groupPaths(search(folder, 6, SimilarityLevel::Medium)), single);
}

// A cancel during the decoding stops the search without groups.
TEST(PictureSearch, StopsWhenCancelled)
{
    engine::SearchOptions options;
    options.threads = 4;
    RecordingHost host;
    host.onYield = [](RecordingHost &h) {
        h.cancel = English(h.state.statusText) == "Reading pictures ...";
    };
    const pictures::SimilarPictures found = pictures::SearchSimilarPictures(
        pathListOf(TestPictureSet().tree.root()), options, pictures::kDefaultLevel, host);
    EXPECT_TRUE(found.cancelled);
    EXPECT_TRUE(found.groups.empty());
}

} // namespace
} // namespace tessary::testing
