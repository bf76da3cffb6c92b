// SPDX-License-Identifier: MIT
#include "pictures/picture_groups.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

namespace tessary::pictures {

namespace {

// The references of the groups made so far, found by their hashes through
// multi-index hashing: the hash is cut into m chunks, and a hash within d
// bits of another differs in at most d / m bits in one of them at least, so
// only the buckets that near of each chunk are visited. Chunks of about
// log2(pictures) bits (8 to 20) keep about one reference a bucket.
class ReferenceIndex
{
public:
    ReferenceIndex(int bits, int maxDistance, std::size_t pictures)
        : m_bits(bits)
        , m_chunkBits(std::clamp(static_cast<int>(std::bit_width(pictures)), 8, 20))
        , m_chunks((bits + m_chunkBits - 1) / m_chunkBits)
        , m_first(static_cast<std::size_t>(m_chunks) << m_chunkBits, kEnd)
        , m_last(m_first.size(), kEnd)
    {
        const int radius = maxDistance / m_chunks;
        for (std::uint32_t mask = 0; mask < (1u << m_chunkBits); ++mask)
            if (std::popcount(mask) <= radius)
                m_flips.push_back(mask);
    }

    // The hash of the reference of a group.
    [[nodiscard]] const PictureHash &reference(std::uint32_t group) const
    {
        return m_references[group];
    }

    // Adds the reference of the newest group (groups are numbered 0, 1, ...
    // as they are made): each bucket lists its references oldest first.
    void add(const PictureHash &hash, std::uint32_t group)
    {
        m_references.push_back(hash);
        for (int c = 0; c < m_chunks; ++c) {
            const std::size_t bucket = bucketOf(c, chunk(hash, c));
            const auto node = static_cast<std::uint32_t>(m_nodes.size());
            m_nodes.push_back({kEnd, group});
            if (m_last[bucket] == kEnd)
                m_first[bucket] = node;
            else
                m_nodes[m_last[bucket]].next = node;
            m_last[bucket] = node;
        }
    }

    // Lowers best to the oldest group, older than best, whose reference
    // near(group) finds within the distance. The buckets are looked up in
    // stages, each fetching from memory what the next needs, so that the
    // reads of hundreds of buckets overlap instead of waiting in turn.
    template <typename Near>
    void findOldest(const PictureHash &hash, std::uint32_t &best, Near &&near)
    {
        m_probes.clear();
        for (int c = 0; c < m_chunks; ++c) {
            const std::uint32_t value = chunk(hash, c);
            for (const std::uint32_t flip : m_flips) {
                const std::size_t bucket = bucketOf(c, value ^ flip);
                __builtin_prefetch(&m_first[bucket]);
                m_probes.push_back(static_cast<std::uint32_t>(bucket));
            }
        }
        std::size_t heads = 0;
        for (const std::uint32_t bucket : m_probes)
            if (const std::uint32_t node = m_first[bucket]; node != kEnd) {
                __builtin_prefetch(&m_nodes[node]);
                m_probes[heads++] = node;
            }
        for (std::size_t h = 0; h < heads; ++h)
            __builtin_prefetch(&m_references[m_nodes[m_probes[h]].group]);
        for (std::size_t h = 0; h < heads; ++h)
            for (std::uint32_t n = m_probes[h]; n != kEnd; n = m_nodes[n].next) {
                const std::uint32_t group = m_nodes[n].group;
                if (group >= best)
                    break;
                if (near(group)) {
                    best = group;
                    break;
                }
            }
    }

private:
    static constexpr std::uint32_t kEnd = std::numeric_limits<std::uint32_t>::max();

    struct Node
    {
        std::uint32_t next;
        std::uint32_t group;
    };

    [[nodiscard]] std::uint32_t chunk(const PictureHash &hash, int c) const
    {
        // The bits are shared out evenly: no chunk is much shorter than
        // the others, or its few values would hold most references.
        const int first = c * m_bits / m_chunks;
        const int length = (c + 1) * m_bits / m_chunks - first;
        const auto word = static_cast<std::size_t>(first / 64);
        const int offset = first % 64;
        std::uint64_t value = hash.words[word] >> offset;
        if (offset + length > 64 && word + 1 < hash.words.size())
            value |= hash.words[word + 1] << (64 - offset);
        return static_cast<std::uint32_t>(value & ((std::uint64_t{1} << length) - 1));
    }
    [[nodiscard]] std::size_t bucketOf(int c, std::uint32_t value) const
    {
        return (static_cast<std::size_t>(c) << m_chunkBits) | value;
    }

    int m_bits;
    int m_chunkBits;
    int m_chunks;
    std::vector<std::uint32_t> m_flips;
    std::vector<std::uint32_t> m_first; // by chunk, then chunk value: a bucket's first node
    std::vector<std::uint32_t> m_last;
    std::vector<Node> m_nodes;
    std::vector<std::uint32_t> m_probes;   // the buckets of a search, then their first nodes
    std::vector<PictureHash> m_references; // of each group, side by side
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
    ReferenceIndex index(HashBits(kind), closeness.bits, pictures.size());
    constexpr auto kNone = std::numeric_limits<std::uint32_t>::max();
    for (const std::size_t p : groupingOrder(pictures)) {
        const PictureHash &hash = pictures[p].hash;
        std::uint32_t best = kNone;
        index.findOldest(hash, best, [&](std::uint32_t group) {
            const PictureHash &reference = index.reference(group);
            return HashDistance(hash, reference) <= closeness.bits
                   && ColourDistance(hash, reference) <= closeness.colour;
        });
        if (best != kNone) {
            groups[best].members.push_back(p);
            groups[best].distances.push_back(HashDistance(hash, index.reference(best)));
            continue;
        }
        const auto made = static_cast<std::uint32_t>(groups.size());
        groups.push_back({{p}, {0}});
        index.add(hash, made);
    }
    std::erase_if(groups, [](const PictureGroup &group) { return group.members.size() < 2; });
    return groups;
}

} // namespace tessary::pictures
