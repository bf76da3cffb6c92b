// SPDX-License-Identifier: MIT
#include "results/row_order.h"

#include "engine/case_fold.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace tessary::results {

namespace {

// Rows are large, so the sort orders small entries that carry each row's key
// and index, and the rows are moved once at the end. The index breaks ties,
// which makes the order stable while the faster unstable sort does the work.
struct NumberEntry
{
    std::int64_t key;
    std::uint32_t index;
};

// A text key lives in one shared buffer; its first sixteen bytes, read as two
// big-endian numbers, decide most comparisons without touching the buffer.
struct TextEntry
{
    std::uint64_t high;
    std::uint64_t low;
    std::uint64_t offset;
    std::uint32_t length;
    std::uint32_t index;
};

std::uint64_t bigEndianAt(std::string_view text, std::size_t from)
{
    std::uint64_t value = 0;
    for (std::size_t i = from; i < from + sizeof value; ++i) {
        const auto byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
        value = (value << 8) | byte;
    }
    return value;
}

class TextKeys
{
public:
    explicit TextKeys(std::size_t count) { m_entries.reserve(count); }
    void add(std::string_view key, std::size_t index)
    {
        m_entries.push_back({bigEndianAt(key, 0), bigEndianAt(key, 8), m_buffer.size(),
                             static_cast<std::uint32_t>(key.size()),
                             static_cast<std::uint32_t>(index)});
        m_buffer.append(key);
    }
    [[nodiscard]] int compare(const TextEntry &a, const TextEntry &b) const
    {
        if (a.high != b.high)
            return a.high < b.high ? -1 : 1;
        if (a.low != b.low)
            return a.low < b.low ? -1 : 1;
        return text(a).compare(text(b));
    }
    std::vector<TextEntry> &entries() { return m_entries; }

private:
    [[nodiscard]] std::string_view text(const TextEntry &e) const
    {
        return std::string_view(m_buffer).substr(e.offset, e.length);
    }

    std::string m_buffer;
    std::vector<TextEntry> m_entries;
};

// Sorts the entries by key (descending when asked) and then by index; false
// when they were in that order already, so the rows need not move.
template <typename Entry, typename Compare>
bool sortEntries(std::vector<Entry> &entries, bool descending, Compare compareKeys)
{
    const auto before = [&](const Entry &a, const Entry &b) {
        const int c = descending ? compareKeys(b, a) : compareKeys(a, b);
        return c != 0 ? c < 0 : a.index < b.index;
    };
    if (std::is_sorted(entries.begin(), entries.end(), before))
        return false;
    std::sort(entries.begin(), entries.end(), before);
    return true;
}

// Puts row order[k].index at position k, in place: following each cycle of
// the permutation moves every row once and needs no second table of rows.
template <typename Entry>
void moveRows(std::vector<ResultRow> &rows, const std::vector<Entry> &order)
{
    std::vector<bool> placed(rows.size(), false);
    for (std::size_t start = 0; start < rows.size(); ++start) {
        if (placed[start])
            continue;
        ResultRow first = std::move(rows[start]);
        std::size_t to = start;
        for (;;) {
            placed[to] = true;
            const std::size_t from = order[to].index;
            if (from == start)
                break;
            rows[to] = std::move(rows[from]);
            to = from;
        }
        rows[to] = std::move(first);
    }
}

void reorderByKeys(std::vector<ResultRow> &rows, bool descending,
                   const std::vector<std::int64_t> &keys)
{
    std::vector<NumberEntry> entries;
    entries.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        entries.push_back({keys[i], static_cast<std::uint32_t>(i)});
    const auto compareKeys = [](const NumberEntry &a, const NumberEntry &b) {
        return a.key < b.key ? -1 : (b.key < a.key ? 1 : 0);
    };
    if (sortEntries(entries, descending, compareKeys))
        moveRows(rows, entries);
}

template <typename KeyOf>
void reorderByNumber(std::vector<ResultRow> &rows, bool descending, KeyOf keyOf)
{
    // Lists are mostly presented in the order they were filled in: seeing
    // that needs no table of keys (tens of MiB for a million rows).
    const auto before = [&](const ResultRow &a, const ResultRow &b) {
        return descending ? keyOf(b) < keyOf(a) : keyOf(a) < keyOf(b);
    };
    if (std::is_sorted(rows.begin(), rows.end(), before))
        return;
    std::vector<std::int64_t> keys;
    keys.reserve(rows.size());
    for (const ResultRow &row : rows)
        keys.push_back(keyOf(row));
    reorderByKeys(rows, descending, keys);
}

// Names are mostly distinct: every row gets its own folded key.
template <typename KeyOf>
void reorderByText(std::vector<ResultRow> &rows, bool descending, KeyOf keyOf)
{
    TextKeys keys(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        keys.add(keyOf(rows[i]), i);
    const auto compareKeys
        = [&keys](const TextEntry &a, const TextEntry &b) { return keys.compare(a, b); };
    if (sortEntries(keys.entries(), descending, compareKeys))
        moveRows(rows, keys.entries());
}

// The ranks of the distinct texts in the order of their sort keys; texts
// whose keys are equal share a rank.
template <typename SortKeyOf>
std::vector<std::int64_t> ranksOf(const std::vector<std::string_view> &texts, SortKeyOf sortKeyOf)
{
    TextKeys keys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        keys.add(sortKeyOf(texts[i]), i);
    const auto compareKeys
        = [&keys](const TextEntry &a, const TextEntry &b) { return keys.compare(a, b); };
    std::vector<TextEntry> &sorted = keys.entries();
    sortEntries(sorted, false, compareKeys);
    std::vector<std::int64_t> ranks(texts.size());
    std::int64_t rank = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && keys.compare(sorted[i - 1], sorted[i]) != 0)
            ++rank;
        ranks[sorted[i].index] = rank;
    }
    return ranks;
}

// Folders and versions repeat over many rows: each distinct text gets its
// sort key once, and the rows sort by the rank of their text.
template <typename TextOf, typename SortKeyOf>
void reorderByRank(std::vector<ResultRow> &rows, bool descending, TextOf textOf,
                   SortKeyOf sortKeyOf)
{
    std::unordered_map<std::string_view, std::size_t> idOf;
    std::vector<std::string_view> distinct;
    std::vector<std::size_t> rowIds;
    rowIds.reserve(rows.size());
    for (const ResultRow &row : rows) {
        const auto [it, added] = idOf.try_emplace(textOf(row), distinct.size());
        if (added)
            distinct.push_back(it->first);
        rowIds.push_back(it->second);
    }
    const std::vector<std::int64_t> ranks = ranksOf(distinct, sortKeyOf);
    std::vector<std::int64_t> keys;
    keys.reserve(rows.size());
    for (const std::size_t id : rowIds)
        keys.push_back(ranks[id]);
    reorderByKeys(rows, descending, keys);
}

} // namespace

void ReorderRows(std::vector<ResultRow> &rows, Column column, bool descending)
{
    switch (column) {
    case ColName:
        return reorderByText(rows, descending,
                             [](const ResultRow &r) { return engine::FoldCase(r.name); });
    case ColFolder:
        return reorderByRank(
            rows, descending, [](const ResultRow &r) { return std::string_view(r.folder); },
            [](std::string_view folder) { return engine::FoldCase(folder); });
    case ColGroupNumber:
        return reorderByNumber(rows, descending, [](const ResultRow &r) { return r.groupNumber; });
    case ColSize:
        return reorderByNumber(rows, descending, [](const ResultRow &r) { return r.size; });
    case ColDate:
        return reorderByNumber(rows, descending, [](const ResultRow &r) { return r.modified; });
    case ColVersion:
        // Rows without a version cell sort as an empty key, as an empty version does.
        return reorderByRank(
            rows, descending,
            [](const ResultRow &r) {
                return r.hasVersion ? std::string_view(r.version) : std::string_view();
            },
            [](std::string_view version) { return VersionSortKey(std::string(version)); });
    }
}

} // namespace tessary::results
