// SPDX-License-Identifier: MIT
#include "results/group_folders.h"

#include "engine/case_fold.h"

#include <algorithm>

namespace tessary::results {

// Finds how much of the beginning the folders of a group have in common. The constructor passes
// every row once and narrows its group's shared length; of() then cuts that length back to whole
// folders for one row. Lists grouped neither by number nor by name store nothing, and of() gives 0
// for their rows.
GroupFolderBeginnings::GroupFolderBeginnings(const ResultList &list)
    : m_byNumber(list.id() == ResultListId::Duplicates || list.id() == ResultListId::Portions)
    , m_byName(list.id() == ResultListId::SameName)
{
    for (const ResultRow &row : list.rows) {
        if (m_byNumber && row.groupNumber >= 0) {
            const auto [found, added] = m_numbers.try_emplace(row.groupNumber);
            add(found->second, row.folder);
        } else if (m_byName) {
            const auto [found, added] = m_names.try_emplace(engine::FoldCase(row.name));
            add(found->second, row.folder);
        }
    }
}

void GroupFolderBeginnings::add(Shared &group, const SharedText &text)
{
    if (group.folder.empty() && !group.differs) {
        group.folder = text;
        group.length = text.size();
        return;
    }
    const std::string &first = group.folder.str();
    const std::string &folder = text.str();
    const std::size_t limit = std::min(group.length, folder.size());
    std::size_t same = 0;
    while (same < limit && first[same] == folder[same])
        ++same;
    // A folder can differ by length alone: "/a/b" followed by "/a/b/c" still shares 4 bytes, but
    // the second has 6.
    if (same < group.length || folder.size() != group.length)
        group.differs = true;
    group.length = same;
}

// Must choose its key exactly as the constructor does, or rows would miss their group.
const GroupFolderBeginnings::Shared *GroupFolderBeginnings::groupOf(const ResultRow &row) const
{
    if (m_byNumber && row.groupNumber >= 0) {
        const auto found = m_numbers.find(row.groupNumber);
        return found == m_numbers.end() ? nullptr : &found->second;
    }
    if (m_byName) {
        const auto found = m_names.find(engine::FoldCase(row.name));
        return found == m_names.end() ? nullptr : &found->second;
    }
    return nullptr;
}

std::size_t GroupFolderBeginnings::of(const ResultRow &row) const
{
    const Shared *group = groupOf(row);
    if (group == nullptr || !group->differs)
        return 0;
    const std::string &folder = row.folder.str();
    // Whole folders only, and never the row's last one.
    std::size_t length = std::min(group->length, folder.size());
    // The search starts before the final byte to pass over a closing slash: for "/a/b/" it gives
    // 3, the length of "/a/".
    const std::size_t lastFolder = folder.size() < 2 ? 0 : folder.rfind('/', folder.size() - 2) + 1;
    length = std::min(length, lastFolder);
    if (length == 0)
        return 0;
    // The shared bytes may end inside a name. "/home/ab/x" and "/home/ac/x" share 7 bytes, which
    // are cut back to the 6 of "/home/".
    const std::size_t slash = folder.rfind('/', length - 1);
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace tessary::results
