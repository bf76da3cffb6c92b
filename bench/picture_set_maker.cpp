// SPDX-License-Identifier: MIT
// Makes the photos of the picture benchmark: picture_set_maker FOLDER COUNT.
// Photos of 2 to 4 megapixels drawn from the test scenes, mostly JPEG, a
// share of PNG and WebP, every tenth a smaller or recompressed copy of the
// one before. Built by bench/picture_bench.py.
#include "tests/pictures/synthetic_pictures.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace tessary;

namespace {

// Worker threads take numbers from a shared counter, and each number alone decides the scene,
// size, format and quality of one file, so no file depends on which thread ran first. A picture is
// drawn small, enlarged with grain, encoded in memory and written to the jpeg, png or webp
// subfolder. Those subfolders must exist beforehand, since nothing here creates them.
constexpr std::array<std::pair<int, int>, 3> kSizes
    = {std::pair{1632, 1224}, {2048, 1536}, {2304, 1728}};

// Drawn at a quarter of the sides, enlarged smoothly, with a fine grain,
// so that the set is made in minutes and compresses like a photo.
testing::RgbImage photo(int index, int width, int height)
{
    const testing::RgbImage small = testing::Render(
        testing::MakeScene(static_cast<std::uint32_t>(index) + 1000), width / 4, height / 4);
    testing::RgbImage large(width, height);
    // Seeding by index gives a copy the same grain as its original; the unsigned arithmetic wraps
    // by design.
    std::uint32_t grain = static_cast<std::uint32_t>(index) * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres: row 4 gives 4.5 / 4 - 0.5 = 0.625, a blend of small rows 0 and 1.
        // The clamp keeps the border rows inside the small picture, as row 0 would give -0.375.
        const float sy = std::clamp((static_cast<float>(y) + 0.5f) / 4 - 0.5f, 0.0f,
                                    static_cast<float>(small.height - 1));
        const int y0 = static_cast<int>(sy);
        const int y1 = std::min(y0 + 1, small.height - 1);
        const float fy = sy - static_cast<float>(y0);
        for (int x = 0; x < width; ++x) {
            const float sx = std::clamp((static_cast<float>(x) + 0.5f) / 4 - 0.5f, 0.0f,
                                        static_cast<float>(small.width - 1));
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, small.width - 1);
            const float fx = sx - static_cast<float>(x0);
            grain = grain * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, so the noise runs from -3.5 to 3.5. One value serves
            // all three channels, which shifts brightness rather than hue.
            const float noise = static_cast<float>(grain >> 29) - 3.5f;
            for (int c = 0; c < 3; ++c) {
                const float top = small.at(x0, y0)[c] * (1 - fx) + small.at(x1, y0)[c] * fx;
                const float low = small.at(x0, y1)[c] * (1 - fx) + small.at(x1, y1)[c] * fx;
                large.at(x, y)[c] = static_cast<std::uint8_t>(
                    std::clamp(top * (1 - fy) + low * fy + noise, 0.0f, 255.0f));
            }
        }
    }
    return large;
}

void write(const std::string &path, const std::string &bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        // Ends the whole process, even when called from a worker thread.
        std::exit(1);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void make(const std::string &folder, int index)
{
    const auto [width, height] = kSizes[static_cast<std::size_t>(index) % kSizes.size()];
    const bool copy = index % 10 == 9;
    // A copy redraws its original's scene instead of reading that file, so it need not wait for
    // it. Index 19 redraws scene 18 at 1632 x 1224, shrinks it to 1224 x 918 and saves it as JPEG
    // at quality 70; index 9 keeps the full size of scene 8.
    const int scene = copy ? index - 1 : index;
    const auto [sceneWidth, sceneHeight] = kSizes[static_cast<std::size_t>(scene) % kSizes.size()];
    testing::RgbImage picture = photo(scene, sceneWidth, sceneHeight);
    if (copy && index % 20 == 19)
        picture = testing::Resized(picture, sceneWidth * 3 / 4, sceneHeight * 3 / 4);
    (void)width;
    (void)height;
    char name[64];
    if (index % 50 == 7) {
        std::snprintf(name, sizeof name, "/png/p%05d.png", index);
        write(folder + name, testing::PngBytes(picture));
    } else if (index % 10 == 3) {
        std::snprintf(name, sizeof name, "/webp/w%05d.webp", index);
        write(folder + name, testing::WebPBytes(picture, 80));
    } else {
        std::snprintf(name, sizeof name, "/jpeg/j%05d.jpg", index);
        write(folder + name, testing::JpegBytes(picture, copy ? 70 : 85));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: picture_set_maker FOLDER COUNT\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::stoi(argv[2]);
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    // hardware_concurrency may return 0, hence the minimum of one thread.
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency() / 2); ++t)
        threads.emplace_back([&] {
            // The atomic increment hands each index to exactly one thread.
            for (int i = next++; i < count; i = next++)
                make(folder, i);
        });
    // The workers hold references to locals of main, so they must finish before it returns.
    for (std::thread &thread : threads)
        thread.join();
    return 0;
}
