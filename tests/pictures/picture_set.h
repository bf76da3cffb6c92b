// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/temp_tree.h"

#include <string>
#include <vector>

namespace tessary::testing {

// What a file of the set is to the picture of its scene.
enum class SetKind : unsigned char {
    Original,
    // Changes a search should find.
    Half,
    Quarter,
    Jpeg60,
    Jpeg30,
    Png,
    WebP,
    Exif,
    Brighter,
    Crop2,
    // Changes that go too far to be found.
    Crop10,
    Crop25,
    Turned,
    Mirrored,
    // Other pictures of the same scene: never to be grouped with it.
    Moved,
    Added,
    Burst,
};

const char *KindName(SetKind kind);
bool IsVariant(SetKind kind);  // the same picture changed
bool IsNegative(SetKind kind); // another picture of the scene

struct SetFile
{
    std::string path;
    int scene = 0;
    SetKind kind = SetKind::Original;
};

// The generated set: a few hundred distinct scenes; some of them also in
// every variant and as hard negatives. Made once per test program into a
// temporary folder.
struct PictureSet
{
    PictureSet();
    TempTree tree;
    std::vector<SetFile> files;
};
const PictureSet &TestPictureSet();

// Scenes that also get variants and negatives, and scenes in all.
inline constexpr int kChangedScenes = 48;
inline constexpr int kScenes = 240;

} // namespace tessary::testing
