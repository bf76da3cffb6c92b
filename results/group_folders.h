// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace tessary::results {

// The beginning, in whole folders, that the folders of each group of a list
// share, wherever the sort put its rows: the part a shown folder may lose
// first, so that what differs within the group stays readable. Groups are
// keyed as ResultList::sameGroup keys them; the rows of the Zero Size and
// read-error lists, and those of no group, have none.
class GroupFolderBeginnings
{
public:
    explicit GroupFolderBeginnings(const ResultList &list);

    // The length in bytes of the beginning the row's folder shares with its
    // group, up to and including a "/". It never reaches into the row's last
    // folder, and it is 0 when every folder of the group is the same.
    [[nodiscard]] std::size_t of(const ResultRow &row) const;

private:
    // The folder of the group's first row and how much of it every folder
    // of the group shares so far.
    struct Shared
    {
        SharedText folder;
        std::size_t length = 0;
        bool differs = false;
    };
    [[nodiscard]] const Shared *groupOf(const ResultRow &row) const;
    static void add(Shared &group, const SharedText &text);

    bool m_byNumber = false;
    bool m_byName = false;
    std::unordered_map<std::int32_t, Shared> m_numbers;
    std::unordered_map<std::string, Shared> m_names;
};

} // namespace tessary::results
