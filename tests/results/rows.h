// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <string>
#include <vector>

namespace tessary::testing {

// A row as the list holds it, without touching any file.
inline results::ResultRow Row(std::string name, std::int32_t groupNumber = -1,
                              std::int64_t size = 0, std::string folder = "/data/")
{
    results::ResultRow row;
    row.name = std::move(name);
    row.folder = std::move(folder);
    row.groupNumber = groupNumber;
    row.size = size;
    row.modified = 0;
    return row;
}

// A row of a size, marked and selected or not.
inline results::ResultRow SizedRow(std::int64_t size, bool marked, bool selected)
{
    results::ResultRow row = Row("f", -1, size, "/d/");
    row.marked = marked;
    row.selected = selected;
    return row;
}

// Two marked rows of 1000 and 536 bytes, one selected row of 512, ten rows.
inline results::ResultList TenRowList()
{
    results::ResultList list(results::ResultListId::Duplicates);
    list.rows.push_back(SizedRow(1000, true, false));
    list.rows.push_back(SizedRow(536, true, false));
    list.rows.push_back(SizedRow(512, false, true));
    for (int i = 0; i < 7; ++i)
        list.rows.push_back(SizedRow(77, false, false));
    return list;
}

inline results::ResultRow VersionRow(std::string name, std::string version)
{
    results::ResultRow row = Row(std::move(name));
    row.hasVersion = true;
    row.version = std::move(version);
    return row;
}

inline std::vector<std::string> Names(const results::ResultList &list)
{
    std::vector<std::string> names;
    for (const auto &row : list.rows)
        names.push_back(row.name);
    return names;
}

// The names of the rows that `take` accepts, in list order.
template <typename Take>
std::vector<std::string> NamesWhere(const results::ResultList &list, Take take)
{
    std::vector<std::string> names;
    for (const auto &row : list.rows)
        if (take(row))
            names.push_back(row.name);
    return names;
}

} // namespace tessary::testing
