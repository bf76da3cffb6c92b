// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/perceptual_hash.h"
#include "tests/pictures/picture_set.h"

#include <vector>

namespace tessary::testing {

// Each file of the test set decoded once and hashed both ways, in the
// order of TestPictureSet().files.
struct HashedFile
{
    pictures::PictureHash dct64;
    pictures::PictureHash dct256;
    std::int64_t pixels = 0;
    std::int64_t size = 0;
};
const std::vector<HashedFile> &HashedTestSet();

} // namespace tessary::testing
