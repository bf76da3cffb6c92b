// SPDX-License-Identifier: MIT
#include "tests/pictures/picture_set.h"

#include "pictures/rgb_image.h"
#include "tests/pictures/synthetic_pictures.h"

#include <algorithm>
#include <array>
#include <future>
#include <string>

namespace tessary::testing {

namespace {

// Makes the picture files that the similarity tests run on. PictureSet starts one asynchronous
// makeScene per scene index, which renders a scene and encodes it in memory; indexes below
// kChangedScenes also get sixteen altered or re-rendered versions. The constructor then writes the
// bytes into its temporary tree and records path, scene and kind for each. The scene helpers take
// their argument by value, so one change does not leak into the next. TestPictureSet shares one
// built set across the program.
constexpr std::array<std::pair<int, int>, 4> kSizes
    = {std::pair{320, 240}, {240, 320}, {288, 216}, {256, 256}};

struct Made
{
    std::string name;
    std::string bytes;
    SetKind kind;
};

RgbImage mirrored(const RgbImage &image)
{
    RgbImage mirror(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            std::copy_n(image.at(image.width - 1 - x, y), 3, mirror.at(x, y));
    return mirror;
}

Scene moved(Scene scene)
{
    SceneObject &object = scene.objects.front();
    object.x = object.x > 0.5f ? object.x - 0.35f : object.x + 0.35f;
    // A very small object could move without changing the picture much, so it is enlarged to at
    // least 0.15.
    object.size = std::max(object.size, 0.15f);
    return scene;
}

Scene added(Scene scene)
{
    SceneObject object;
    object.shape = SceneObject::Shape::Disc;
    // The disc goes to the half where the first object is not.
    object.x = scene.objects.front().x > 0.5f ? 0.25f : 0.75f;
    object.y = 0.5f;
    object.size = 0.18f;
    // Colours are taken against the top of the background so that the disc stands out: a top of
    // 200, 40, 100 gives 55, 215, 50.
    object.red = static_cast<std::uint8_t>(255 - scene.top[0]);
    object.green = static_cast<std::uint8_t>(255 - scene.top[1]);
    object.blue = static_cast<std::uint8_t>(scene.top[2] / 2);
    // Render paints objects in list order, so the last one lies on top.
    scene.objects.push_back(object);
    return scene;
}

// The next shot of a burst: the subjects moved a little, the light and the
// noise changed a little.
Scene burst(Scene scene)
{
    // The directions depend on the index, so the objects shift against each other: object 0 goes
    // by +0.04, +0.03 and object 1 by -0.04, -0.02.
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        scene.objects[i].x += (i % 2 == 0 ? 0.04f : -0.04f);
        scene.objects[i].y += (i % 3 == 0 ? 0.03f : -0.02f);
    }
    scene.noise *= 1.1f;
    for (std::uint8_t &c : scene.top)
        c = static_cast<std::uint8_t>(std::min(255, c + 10));
    return scene;
}

std::vector<Made> makeScene(int index)
{
    // The index picks both seed and size, so a scene comes out the same whichever thread makes it.
    const Scene scene = MakeScene(static_cast<std::uint32_t>(index) + 1);
    const auto [width, height] = kSizes[static_cast<std::size_t>(index) % kSizes.size()];
    const RgbImage original = Render(scene, width, height);
    std::vector<Made> made;
    made.push_back({".jpg", JpegBytes(original, 90), SetKind::Original});
    if (index >= kChangedScenes)
        return made;
    made.push_back(
        {"-half.jpg", JpegBytes(Resized(original, width / 2, height / 2), 90), SetKind::Half});
    made.push_back({"-quarter.jpg", JpegBytes(Resized(original, width / 4, height / 4), 90),
                    SetKind::Quarter});
    made.push_back({"-q60.jpg", JpegBytes(original, 60), SetKind::Jpeg60});
    made.push_back({"-q30.jpg", JpegBytes(original, 30), SetKind::Jpeg30});
    made.push_back({".png", PngBytes(original), SetKind::Png});
    made.push_back({".webp", WebPBytes(original, 80), SetKind::WebP});
    // The pixels are turned by the inverse and the tag names the orientation itself, so a reader
    // that applies the tag gets the upright view back.
    const int orientation = std::array{6, 3, 8}[static_cast<std::size_t>(index) % 3];
    made.push_back(
        {"-exif.jpg",
         JpegBytes(pictures::Upright(original, pictures::InverseOrientation(orientation)), 90,
                   orientation),
         SetKind::Exif});
    made.push_back({"-bright.jpg", JpegBytes(Brightened(original, 1.1f), 90), SetKind::Brighter});
    made.push_back({"-crop2.jpg", JpegBytes(Cropped(original, 0.02f), 90), SetKind::Crop2});
    made.push_back({"-crop10.jpg", JpegBytes(Cropped(original, 0.10f), 90), SetKind::Crop10});
    made.push_back({"-crop25.jpg", JpegBytes(Cropped(original, 0.25f), 90), SetKind::Crop25});
    made.push_back({"-turned.jpg", JpegBytes(pictures::Upright(original, 6), 90), SetKind::Turned});
    made.push_back({"-mirror.jpg", JpegBytes(mirrored(original), 90), SetKind::Mirrored});
    made.push_back(
        {"-moved.jpg", JpegBytes(Render(moved(scene), width, height), 90), SetKind::Moved});
    made.push_back(
        {"-added.jpg", JpegBytes(Render(added(scene), width, height), 90), SetKind::Added});
    made.push_back(
        {"-burst.jpg", JpegBytes(Render(burst(scene), width, height), 90), SetKind::Burst});
    return made;
}

} // namespace

PictureSet::PictureSet()
{
    std::vector<std::future<std::vector<Made>>> scenes;
    for (int i = 0; i < kScenes; ++i)
        scenes.push_back(std::async(std::launch::async, makeScene, i));
    // Results are collected in index order, so files keeps its order however the threads finish,
    // and the tree is written from this thread alone. An exception in makeScene comes out of
    // get().
    for (int i = 0; i < kScenes; ++i)
        for (Made &made : scenes[static_cast<std::size_t>(i)].get()) {
            const std::string name = "scene" + std::to_string(i) + made.name;
            files.push_back({tree.file(name, made.bytes), i, made.kind});
        }
}

const char *KindName(SetKind kind)
{
    // Indexed by the value of SetKind: a new kind needs its name at the same position.
    static constexpr std::array kNames = {
        "original",     "resized to 50%", "resized to 25%",    "JPEG quality 60", "JPEG quality 30",
        "PNG",          "WebP",           "EXIF orientation",  "brightened 10%",  "cropped 2%",
        "cropped 10%",  "cropped 25%",    "turned 90 degrees", "mirrored",        "object moved",
        "object added", "burst neighbour"};
    return kNames[static_cast<std::size_t>(kind)];
}

bool IsVariant(SetKind kind)
{
    return kind != SetKind::Original && !IsNegative(kind);
}

bool IsNegative(SetKind kind)
{
    return kind == SetKind::Moved || kind == SetKind::Added || kind == SetKind::Burst;
}

const PictureSet &TestPictureSet()
{
    // Built on the first call; callers on other threads wait until it is complete.
    static const PictureSet set; // its folder is removed at exit
    return set;
}

} // namespace tessary::testing
