// SPDX-License-Identifier: MIT
#include "pictures/perceptual_hash.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace tessary::pictures {

namespace {

using Grey = std::array<std::array<float, kGreySide>, kGreySide>;

struct Reduced
{
    Grey grey{};
    std::array<float, 4> blue{}; // mean Cb of each quarter
    std::array<float, 4> red{};  // mean Cr of each quarter
};

// The columns (or rows) of the picture that cell n of kGreySide covers; at
// least one.
std::pair<int, int> span(int n, int size)
{
    // Neighbouring cells share no pixels when the side is 32 or more: at 100, cell 0 covers 0 to 2
    // and cell 1 covers 3 to 5. On a smaller side cells repeat pixels: at 10, cells 0 to 3 all
    // cover pixel 0.
    const int first = n * size / kGreySide;
    const int end = std::max(first + 1, (n + 1) * size / kGreySide);
    return {std::min(first, size - 1), std::min(end, size)};
}

// Averages the picture into 32 x 32 cells whatever its shape, so the hash doesn't depend on size
// or aspect ratio as such. The image needs at least one pixel, which DecodePicture ensures for
// what it reports as decoded.
Reduced reduce(const RgbImage &image)
{
    Reduced reduced;
    std::array<float, 4> counts{};
    for (int cy = 0; cy < kGreySide; ++cy) {
        const auto [y0, y1] = span(cy, image.height);
        for (int cx = 0; cx < kGreySide; ++cx) {
            const auto [x0, x1] = span(cx, image.width);
            double r = 0;
            double g = 0;
            double b = 0;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t *pixel = image.at(x0, y);
                for (int x = x0; x < x1; ++x, pixel += 3) {
                    r += pixel[0];
                    g += pixel[1];
                    b += pixel[2];
                }
            }
            const double n = static_cast<double>(y1 - y0) * (x1 - x0);
            r /= n;
            g /= n;
            b /= n;
            const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
            reduced.grey[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)]
                = static_cast<float>(luma);
            // Quarters run left to right, then down: cell row 20, column 5 gives 1 * 2 + 0 = 2,
            // the lower left.
            const std::size_t quarter = (cy * 2 / kGreySide) * 2 + cx * 2 / kGreySide;
            // Colour is summed by cell rather than by pixel, so each of a quarter's 256 cells
            // weighs the same even where cells cover unequal numbers of pixels.
            reduced.blue[quarter] += static_cast<float>(0.564 * (b - luma));
            reduced.red[quarter] += static_cast<float>(0.713 * (r - luma));
            counts[quarter] += 1;
        }
    }
    for (std::size_t q = 0; q < 4; ++q) {
        reduced.blue[q] /= counts[q];
        reduced.red[q] /= counts[q];
    }
    return reduced;
}

// Row u holds the cosine of frequency u at the 32 positions. The table is built on first use, and
// the static local makes that happen once even with several threads.
const Grey &cosines()
{
    static const Grey table = [] {
        Grey values{};
        for (int u = 0; u < kGreySide; ++u)
            for (int x = 0; x < kGreySide; ++x)
                values[static_cast<std::size_t>(u)][static_cast<std::size_t>(x)]
                    = static_cast<float>(
                        std::cos((2 * x + 1) * u * std::numbers::pi / (2 * kGreySide)));
        return values;
    }();
    return table;
}

// The lowest side x side frequencies of the transform, row after row.
std::vector<float> lowFrequencies(const Grey &grey, int side)
{
    const Grey &c = cosines();
    const auto k = static_cast<std::size_t>(side);
    // The transform is separable, so it runs down the columns and then across the results. For 16
    // x 16 frequencies that takes 16,384 + 8,192 products instead of 262,144. No normalising
    // factors are applied; hashes stay comparable because all are made this way.
    std::vector<std::array<float, kGreySide>> columns(k); // over the rows first
    for (std::size_t v = 0; v < k; ++v)
        for (std::size_t x = 0; x < kGreySide; ++x) {
            float sum = 0;
            for (std::size_t y = 0; y < kGreySide; ++y)
                sum += c[v][y] * grey[y][x];
            columns[v][x] = sum;
        }
    std::vector<float> frequencies(k * k);
    for (std::size_t v = 0; v < k; ++v)
        for (std::size_t u = 0; u < k; ++u) {
            float sum = 0;
            for (std::size_t x = 0; x < kGreySide; ++x)
                sum += c[u][x] * columns[v][x];
            frequencies[v * k + u] = sum;
        }
    return frequencies;
}

std::uint8_t colourByte(float value)
{
    // Shifts the signed difference so that grey lands on 128. Pure blue has a luma of 29.07, a Cb
    // of about 127.4 and so the byte 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value + 128.0f), 0L, 255L));
}

} // namespace

PictureHash HashPicture(const RgbImage &image, HashKind kind)
{
    const Reduced reduced = reduce(image);
    const int side = kind == HashKind::Dct64 ? 8 : 16;
    const std::vector<float> frequencies = lowFrequencies(reduced.grey, side);
    // The mean brightness (the first frequency) says nothing of the shape.
    std::vector<float> shape(frequencies.begin() + 1, frequencies.end());
    // nth_element reorders its input, which is why it works on the copy: the loop below needs
    // frequencies in their original places.
    std::nth_element(shape.begin(), shape.begin() + static_cast<std::ptrdiff_t>(shape.size() / 2),
                     shape.end());
    const float median = shape[shape.size() / 2];
    PictureHash hash;
    // Bit i stands for frequency i, so 70 goes to bit 6 of words[1], and bit 0 stays clear. The
    // comparison is strict: of the 255 values of Dct256, at most 127 lie above the median and set
    // a bit.
    for (std::size_t i = 1; i < frequencies.size(); ++i)
        if (frequencies[i] > median)
            hash.words[i / 64] |= std::uint64_t{1} << (i % 64);
    for (std::size_t q = 0; q < 4; ++q) {
        hash.colour[q * 2] = colourByte(reduced.blue[q]);
        hash.colour[q * 2 + 1] = colourByte(reduced.red[q]);
    }
    return hash;
}

namespace {

int portableDistance(const PictureHash &a, const PictureHash &b)
{
    int distance = 0;
    // All four words are compared for both kinds; the three that Dct64 leaves at zero add nothing.
    // Hashes of different kinds must not be mixed.
    for (std::size_t w = 0; w < a.words.size(); ++w)
        distance += std::popcount(a.words[w] ^ b.words[w]);
    return distance;
}

__attribute__((target("popcnt"))) int popcntDistance(const PictureHash &a, const PictureHash &b)
{
    int distance = 0;
    for (std::size_t w = 0; w < a.words.size(); ++w)
        distance += __builtin_popcountll(a.words[w] ^ b.words[w]);
    return distance;
}

// The grouping counts bits for every candidate: with the processor's own
// instruction where it has one. Chosen once at start rather than through an
// indirect function, which the sanitizers cannot run before they start.
const auto hashDistance = [] {
    // This runs during static initialisation, so HashDistance must not be called from another
    // file's static initialiser, which could come first.
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") ? popcntDistance : portableDistance;
}();

} // namespace

int HashDistance(const PictureHash &a, const PictureHash &b)
{
    return hashDistance(a, b);
}

int ColourDistance(const PictureHash &a, const PictureHash &b)
{
    int largest = 0;
    // Takes the worst quarter instead of a sum, so one recoloured corner is enough to part two
    // pictures. (130, 120) against (124, 129) gives 6 + 9 = 15.
    for (std::size_t q = 0; q < 4; ++q)
        largest = std::max(largest, std::abs(a.colour[q * 2] - b.colour[q * 2])
                                        + std::abs(a.colour[q * 2 + 1] - b.colour[q * 2 + 1]));
    return largest;
}

} // namespace tessary::pictures
