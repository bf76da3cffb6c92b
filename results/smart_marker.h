// SPDX-License-Identifier: MIT
#pragma once

#include "engine/task_host.h"
#include "results/marking.h"
#include "results/result_lists.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessary::results {

// The folders of a result list as the Smart Marker lists them: every folder
// a row lies in and every folder above it, up to "/". Folders are texts
// ending in "/" and compare exactly, byte by byte (Linux names are
// case-sensitive, and need not be UTF-8).
class MarkerFolders
{
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    MarkerFolders() = default;
    // The index looks into the texts themselves: moving keeps them in place,
    // a copy would not.
    MarkerFolders(const MarkerFolders &) = delete;
    MarkerFolders &operator=(const MarkerFolders &) = delete;
    MarkerFolders(MarkerFolders &&) = default;
    MarkerFolders &operator=(MarkerFolders &&) = default;

    // Adds the folder, then the folders above it, at the end: "/home/a/b/"
    // adds "/home/a/b/", "/home/a/", "/home/" and "/". The climb stops at the
    // first folder already present, whose parents are present too. Returns
    // the index of the folder itself (npos for a text without "/").
    std::size_t addParentFolders(std::string_view folder);

    [[nodiscard]] std::size_t size() const { return m_folders.size(); }
    [[nodiscard]] const std::string &folder(std::size_t i) const { return m_folders[i]; }
    [[nodiscard]] std::size_t find(std::string_view folder) const;

    // How many rows of the list lie in the folder, and in it or below it
    // (after countRows).
    [[nodiscard]] std::int64_t rowsIn(std::size_t i) const { return m_rowsIn[i]; }
    [[nodiscard]] std::int64_t rowsInOrBelow(std::size_t i) const { return m_rowsBelow[i]; }

private:
    friend MarkerFolders CollectFolders(const ResultList &list);
    void sortByPath();
    void countRowsBelow();

    std::deque<std::string> m_folders; // a deque never moves its texts
    std::unordered_map<std::string_view, std::size_t> m_index;
    std::vector<std::int64_t> m_rowsIn;
    std::vector<std::int64_t> m_rowsBelow;
};

// addParentFolders for the folder of every row, with the row counts of
// every folder; the folders come sorted by their text, byte by byte, so a
// folder follows the folder above it.
MarkerFolders CollectFolders(const ResultList &list);

// Get selections: the folders of the selected rows, in list order, each
// once. A folder that is not in the collection is skipped.
std::vector<std::size_t> FoldersOfSelectedRows(const ResultList &list,
                                               const MarkerFolders &folders);

// The choices of the criteria lists, numbered as their items.
enum class ByDate : int { Unspecified, NewerFile, OlderFile };
enum class BySize : int { Unspecified, LargestFile, SmallestFile };
enum class ByVersion : int { Unspecified, NewerVersion, OlderVersion };
enum class KeepDate : int { Unspecified, KeepNewestFiles, KeepOldestFiles };
enum class KeepVersion : int { Unspecified, KeepNewestVersion, KeepOldestVersion };

struct SmartMarkCriteria
{
    std::vector<std::string> folders; // selected folder texts, each ending in "/"
    bool subFolder = true;
    std::string pattern; // the pattern text, parts split at ";"
    bool keepAtLeastOne = true;
    KeepDate leaveDate = KeepDate::KeepNewestFiles;
    KeepVersion keepVersion = KeepVersion::Unspecified;
    ByDate byDate = ByDate::Unspecified;
    BySize bySize = BySize::Unspecified;
    ByVersion byVersion = ByVersion::Unspecified;
};

// "Keep at least one:" is ticked but neither keep list names a criterion.
[[nodiscard]] bool KeepCriterionMissing(const SmartMarkCriteria &criteria);

// The group-wise passes of the criteria, in the order they run: keep at
// least one (by date, then by version), then by date, by size, by version.
// "Keep Newest Version" keeps the highest version, "Keep Oldest Version" the
// lowest.
[[nodiscard]] std::vector<GroupCriterion> GroupPasses(const SmartMarkCriteria &criteria);

enum class SmartMarkStatus { Applied, Cancelled, KeepCriterionMissing };

struct SmartMarkOutcome
{
    SmartMarkStatus status = SmartMarkStatus::Applied;
    bool reordered = false;  // the list was sorted by its group key
    std::size_t changed = 0; // rows whose mark changed
};

// The marking of the Smart Marker on the list, in order: by folder (a row in
// a selected folder, or below it with subFolder), by name pattern, then the
// group-wise passes. The folder and pattern steps mark only rows that the
// list's filter matches (not those it shows for their group only); the group-wise passes look at
// whole groups, hidden rows included. The new marks are computed beside the list and applied at the
// end; a cancel, or a missing keep criterion, applies none. When a group-wise pass runs, the list
// is left sorted by its group key.
SmartMarkOutcome SmartMark(ResultList &list, const SmartMarkCriteria &criteria,
                           engine::TaskHost &host);

} // namespace tessary::results
