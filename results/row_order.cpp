#include "results/row_order.h"

#include "engine/case_fold.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace tessary::results {

namespace {

using Order = std::vector<std::size_t>;

// The stable order of the rows by their keys; empty when the rows are in that
// order already.
template <typename Key> Order orderOf(const std::vector<Key> &keys, bool descending)
{
    const auto before = [&](std::size_t a, std::size_t b) {
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    };
    bool inOrder = true;
    for (std::size_t i = 1; i < keys.size() && inOrder; ++i)
        inOrder = !before(i, i - 1);
    if (inOrder)
        return {};
    Order order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

// Keys are built once per sort: a row is large and a folded text costs more
// to build than to compare.
template <typename Key, typename KeyOf>
Order orderBy(const std::vector<ResultRow> &rows, bool descending, KeyOf keyOf)
{
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const ResultRow &row : rows)
        keys.push_back(keyOf(row));
    return orderOf(keys, descending);
}

// The folded texts compare byte by byte exactly as engine::CompareFolded
// compares the originals.
Order rowOrder(const std::vector<ResultRow> &rows, Column column, bool descending)
{
    switch (column) {
    case ColName:
        return orderBy<std::string>(rows, descending,
                                    [](const ResultRow &r) { return engine::FoldCase(r.name); });
    case ColFolder:
        return orderBy<std::string>(rows, descending,
                                    [](const ResultRow &r) { return engine::FoldCase(r.folder); });
    case ColDupNo:
        return orderBy<std::int32_t>(rows, descending, [](const ResultRow &r) { return r.dupNo; });
    case ColSize:
        return orderBy<std::int64_t>(rows, descending, [](const ResultRow &r) { return r.size; });
    case ColDate:
        return orderBy<std::int64_t>(rows, descending,
                                     [](const ResultRow &r) { return r.modified; });
    case ColVersion:
        return orderBy<std::string_view>(
            rows, descending, [](const ResultRow &r) { return std::string_view(r.verKey); });
    }
    return {};
}

} // namespace

void ReorderRows(std::vector<ResultRow> &rows, Column column, bool descending)
{
    const Order order = rowOrder(rows, column, descending);
    if (order.empty())
        return;
    std::vector<ResultRow> sortedRows;
    sortedRows.reserve(rows.size());
    for (const std::size_t index : order)
        sortedRows.push_back(std::move(rows[index]));
    rows = std::move(sortedRows);
}

} // namespace tessary::results
