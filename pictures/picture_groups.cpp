// SPDX-License-Identifier: MIT
#include "pictures/picture_groups.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

namespace tessary::pictures {

namespace {

// The references of the groups made so far, found by their hashes through
// multi-index hashing: the hash is cut into 16-bit chunks, and a hash
// within d bits of another differs in at most d / chunks bits in one of
// them at least, so only the buckets that near of each chunk are visited.
class ReferenceIndex
{
public:
    ReferenceIndex(int bits, int maxDistance)
        : m_chunks(bits / 16)
        , m_buckets(static_cast<std::size_t>(m_chunks) << 16)
    {
        const int radius = maxDistance / m_chunks;
        for (std::uint32_t mask = 0; mask <= 0xFFFF; ++mask)
            if (std::popcount(mask) <= radius)
                m_flips.push_back(static_cast<std::uint16_t>(mask));
    }

    void add(const PictureHash &hash, std::uint32_t group)
    {
        for (int c = 0; c < m_chunks; ++c)
            m_buckets[key(c, chunk(hash, c))].push_back(group);
    }

    // Calls visit(group) for each reference that may be within the
    // distance (some more than once).
    template <typename Visit> void candidates(const PictureHash &hash, Visit &&visit) const
    {
        for (int c = 0; c < m_chunks; ++c) {
            const std::uint16_t value = chunk(hash, c);
            for (const std::uint16_t flip : m_flips)
                for (const std::uint32_t group : m_buckets[key(c, value ^ flip)])
                    visit(group);
        }
    }

private:
    static std::uint16_t chunk(const PictureHash &hash, int c)
    {
        return static_cast<std::uint16_t>(hash.words[static_cast<std::size_t>(c / 4)]
                                          >> (16 * (c % 4)));
    }
    static std::uint32_t key(int c, std::uint32_t value)
    {
        return (static_cast<std::uint32_t>(c) << 16) | value;
    }

    int m_chunks;
    std::vector<std::uint16_t> m_flips;
    std::vector<std::vector<std::uint32_t>> m_buckets; // by chunk, then chunk value
};

std::vector<std::size_t> groupingOrder(std::span<const HashedPicture> pictures)
{
    std::vector<std::size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&pictures](std::size_t a, std::size_t b) {
        const HashedPicture &x = pictures[a];
        const HashedPicture &y = pictures[b];
        if (x.pixels != y.pixels)
            return x.pixels > y.pixels;
        if (x.size != y.size)
            return x.size > y.size;
        if (x.path != y.path)
            return x.path < y.path;
        return a < b;
    });
    return order;
}

} // namespace

const char *LevelName(SimilarityLevel level)
{
    switch (level) {
    case SimilarityLevel::VeryHigh:
        return "Very high";
    case SimilarityLevel::High:
        return "High";
    case SimilarityLevel::Medium:
        return "Medium";
    case SimilarityLevel::Low:
        return "Low";
    }
    return "High";
}

std::optional<SimilarityLevel> LevelOfWord(std::string_view word)
{
    if (word == "very-high")
        return SimilarityLevel::VeryHigh;
    if (word == "high")
        return SimilarityLevel::High;
    if (word == "medium")
        return SimilarityLevel::Medium;
    if (word == "low")
        return SimilarityLevel::Low;
    return std::nullopt;
}

Closeness ClosenessOf(SimilarityLevel level)
{
    switch (level) {
    case SimilarityLevel::VeryHigh:
        return {6, 12};
    case SimilarityLevel::High:
        return {24, 12};
    case SimilarityLevel::Medium:
        return {36, 16};
    case SimilarityLevel::Low:
        return {48, 24};
    }
    return ClosenessOf(kDefaultLevel);
}

int SimilarityPercent(int distance, HashKind kind)
{
    const int bits = HashBits(kind);
    return (100 * (bits - distance) + bits / 2) / bits;
}

std::vector<PictureGroup> GroupPictures(std::span<const HashedPicture> pictures,
                                        Closeness closeness, HashKind kind)
{
    std::vector<PictureGroup> groups;
    std::vector<PictureHash> referenceHashes; // of each group's reference, side by side
    ReferenceIndex index(HashBits(kind), closeness.bits);
    constexpr auto kNone = std::numeric_limits<std::uint32_t>::max();
    for (const std::size_t p : groupingOrder(pictures)) {
        const PictureHash &hash = pictures[p].hash;
        std::uint32_t best = kNone;
        int bestDistance = 0;
        index.candidates(hash, [&](std::uint32_t group) {
            if (group >= best)
                return;
            const PictureHash &reference = referenceHashes[group];
            const int distance = HashDistance(hash, reference);
            if (distance <= closeness.bits && ColourDistance(hash, reference) <= closeness.colour) {
                best = group;
                bestDistance = distance;
            }
        });
        if (best != kNone) {
            groups[best].members.push_back(p);
            groups[best].distances.push_back(bestDistance);
            continue;
        }
        const auto made = static_cast<std::uint32_t>(groups.size());
        groups.push_back({{p}, {0}});
        referenceHashes.push_back(hash);
        index.add(hash, made);
    }
    std::erase_if(groups, [](const PictureGroup &group) { return group.members.size() < 2; });
    return groups;
}

} // namespace tessary::pictures
