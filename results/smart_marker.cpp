// SPDX-License-Identifier: MIT
#include "results/smart_marker.h"

#include "engine/name_pattern.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace tessary::results {

namespace {

// The folder above a folder text ("/a/b/" gives "/a/"); "" above "/" or a
// text without a "/" before its last character.
std::string_view parentFolder(std::string_view folder)
{
    // "/" and "" have nothing above them, and the test also keeps size() - 2 below from wrapping
    // around.
    if (folder.size() < 2)
        return {};
    // The search starts just before the closing "/", so that one is not found again: in "/a/b/" it
    // starts at index 3 and finds the "/" at index 2, which gives "/a/".
    const std::size_t slash = folder.rfind('/', folder.size() - 2);
    return slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash + 1);
}

// The folder of a text: up to and including its last "/".
std::string_view folderPart(std::string_view text)
{
    // A text that already ends in "/" comes back whole, while "/a/b" gives "/a/".
    const std::size_t slash = text.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : text.substr(0, slash + 1);
}

// Lets the host yield now and then inside a loop over rows; false once a
// cancel was asked for.
class RowYield
{
public:
    explicit RowYield(engine::TaskHost &host)
        : m_host(host)
    {
    }
    bool next()
    {
        // The first 1023 calls return at once and the 1024th reaches the host. The count starts at
        // zero in each RowYield, so a loop over fewer than 1024 rows runs to its end without
        // asking about a cancel.
        if (++m_count % kRowsPerYield != 0)
            return true;
        m_host.yieldToUi();
        return !m_host.cancelRequested();
    }

private:
    static constexpr std::size_t kRowsPerYield = 1024;
    engine::TaskHost &m_host;
    std::size_t m_count = 0;
};

// Whether rows of a folder are to be marked, found once per folder text.
class FolderTest
{
public:
    FolderTest(const std::vector<std::string> &folders, bool subFolder)
        : m_selected(folders.begin(), folders.end())
        , m_subFolder(subFolder)
    {
    }
    [[nodiscard]] bool empty() const { return m_selected.empty(); }
    bool marks(std::string_view folder)
    {
        // The false is a placeholder that decide() replaces the first time a folder is seen; later
        // rows of that folder cost one lookup. The key is a view of the caller's text, so the row
        // folders must stay in place while this object lives.
        const auto [it, added] = m_known.try_emplace(folder, false);
        if (added)
            it->second = decide(folder);
        return it->second;
    }

private:
    [[nodiscard]] bool decide(std::string_view folder) const
    {
        if (!m_subFolder)
            return m_selected.contains(folder);
        // The folder itself is tried first, then each one above it: with "/a/" selected, "/a/b/c/"
        // is tried, then "/a/b/", then "/a/", which matches. Whole folder texts are compared, so
        // "/ab/" is not taken to be below "/a/".
        for (std::string_view f = folder; !f.empty(); f = parentFolder(f)) {
            if (m_selected.contains(f))
                return true;
        }
        return false;
    }

    std::unordered_set<std::string_view> m_selected; // views of the criteria's texts
    std::unordered_map<std::string_view, bool> m_known;
    bool m_subFolder;
};

// Returns false only for a cancel. Without selected folders the step marks nothing and returns
// true, so that the later steps still run.
bool markByFolder(const ResultList &list, Marks &marks, const SmartMarkCriteria &criteria,
                  engine::TaskHost &host)
{
    FolderTest test(criteria.folders, criteria.subFolder);
    if (test.empty())
        return true;
    RowYield yield(host);
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        // Marks are only set here, not cleared, so a mark the row already had stays. marks[i]
        // belongs to rows[i], which is why the rows must not be reordered once the marks were
        // taken.
        if (list.rows[i].matchesFilter() && test.marks(list.rows[i].folder))
            marks[i] = 1;
        if (!yield.next())
            return false;
    }
    return true;
}

bool markByPattern(const ResultList &list, Marks &marks, const SmartMarkCriteria &criteria,
                   engine::TaskHost &host)
{
    // The text is split once, before the loop. A text that yields no parts counts as a finished
    // step that marks nothing, not as a match for every row.
    const std::vector<engine::NamePattern> parts = engine::ParseNamePatterns(criteria.pattern);
    if (parts.empty())
        return true;
    RowYield yield(host);
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].matchesFilter() && engine::MatchesAnyNamePattern(list.rows[i].name, parts))
            marks[i] = 1;
        if (!yield.next())
            return false;
    }
    return true;
}

} // namespace

std::size_t MarkerFolders::addParentFolders(std::string_view folder)
{
    std::size_t own = npos;
    // With "/a/" already at index 0, "/a/b/c/" is added at 1 and "/a/b/" at 2, then "/a/" ends the
    // climb and 1 is returned. If the very first lookup succeeds, nothing is added and the found
    // index is the result.
    for (std::string_view f = folderPart(folder); !f.empty(); f = parentFolder(f)) {
        const auto found = m_index.find(f);
        if (found != m_index.end())
            return own == npos ? found->second : own;
        // The index key must view the stored text, not f, which views the caller's argument and
        // may not outlive the call.
        const std::string &text = m_folders.emplace_back(f);
        m_index.emplace(text, m_folders.size() - 1);
        // m_rowsIn needs one entry for each folder, in the same order, because both are read with
        // the same index.
        m_rowsIn.push_back(0);
        if (own == npos)
            own = m_folders.size() - 1;
    }
    return own;
}

std::size_t MarkerFolders::find(std::string_view folder) const
{
    const auto found = m_index.find(folder);
    return found == m_index.end() ? npos : found->second;
}

// Gives the folders new indexes, so those returned by addParentFolders before this call no longer
// hold.
void MarkerFolders::sortByPath()
{
    // Positions are sorted instead of the texts, so that the row counts can be put into the same
    // order afterwards.
    std::vector<std::size_t> order(m_folders.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // std::string compares its bytes as unsigned values, as memcmp does.
    std::sort(order.begin(), order.end(),
              [this](std::size_t a, std::size_t b) { return m_folders[a] < m_folders[b]; });
    std::deque<std::string> folders;
    std::vector<std::int64_t> rowsIn;
    rowsIn.reserve(order.size());
    for (const std::size_t i : order) {
        folders.push_back(std::move(m_folders[i]));
        rowsIn.push_back(m_rowsIn[i]);
    }
    m_folders = std::move(folders);
    m_rowsIn = std::move(rowsIn);
    // Moving a string can move its characters too, as short texts are usually stored inside the
    // string object. The old keys would then view the wrong memory, so the index is rebuilt from
    // the texts in their final place.
    m_index.clear();
    for (std::size_t i = 0; i < m_folders.size(); ++i)
        m_index.emplace(m_folders[i], i);
}

// Adds the rows directly in a folder to that folder and to each one above it. With 2 rows in "/a/"
// and 3 in "/a/b/", the totals are 3 for "/a/b/" and 5 for both "/a/" and "/".
void MarkerFolders::countRowsBelow()
{
    m_rowsBelow.assign(m_folders.size(), 0);
    std::vector<std::size_t> parents(m_folders.size(), npos);
    // "/" has the parent text "", which is never stored, so find() gives npos and the climb below
    // ends there.
    for (std::size_t i = 0; i < m_folders.size(); ++i)
        parents[i] = find(parentFolder(m_folders[i]));
    for (std::size_t i = 0; i < m_folders.size(); ++i) {
        if (m_rowsIn[i] == 0)
            continue;
        for (std::size_t j = i; j != npos; j = parents[j])
            m_rowsBelow[j] += m_rowsIn[i];
    }
}

MarkerFolders CollectFolders(const ResultList &list)
{
    MarkerFolders folders;
    const SharedText *previous = nullptr;
    std::size_t index = MarkerFolders::npos;
    for (const ResultRow &row : list.rows) {
        // Rows of one folder often follow each other.
        if (previous == nullptr || *previous != row.folder)
            index = folders.addParentFolders(row.folder);
        previous = &row.folder;
        // A row whose folder text has no "/" has no index and is left out of the counts.
        if (index != MarkerFolders::npos)
            ++folders.m_rowsIn[index];
    }
    // The sort must come first: it does not reorder m_rowsBelow, which countRowsBelow fills by
    // final index.
    folders.sortByPath();
    folders.countRowsBelow();
    return folders;
}

std::vector<std::size_t> FoldersOfSelectedRows(const ResultList &list, const MarkerFolders &folders)
{
    std::vector<std::size_t> found;
    std::unordered_set<std::size_t> seen;
    for (const ResultRow &row : list.rows) {
        if (!row.selected)
            continue;
        const std::size_t index = folders.find(row.folder);
        // insert() reports true only for an index not seen before. The set just filters; the
        // vector keeps the list order.
        if (index != MarkerFolders::npos && seen.insert(index).second)
            found.push_back(index);
    }
    return found;
}

// SmartMark asks this first, because GroupPasses would simply add no keep pass in this case and
// the tick would have no effect.
bool KeepCriterionMissing(const SmartMarkCriteria &criteria)
{
    return criteria.keepAtLeastOne && criteria.leaveDate == KeepDate::Unspecified
           && criteria.keepVersion == KeepVersion::Unspecified;
}

// The last value of each pass is true for the keep passes and false for the others. The first is
// true for KeepOldestFiles as well as for NewerFile, so the two kinds of choice map in opposite
// directions. The default criteria give a single pass: {false, MarkCell::Date, true}.
std::vector<GroupCriterion> GroupPasses(const SmartMarkCriteria &criteria)
{
    std::vector<GroupCriterion> passes;
    if (criteria.keepAtLeastOne) {
        if (criteria.leaveDate != KeepDate::Unspecified)
            passes.push_back(
                {criteria.leaveDate == KeepDate::KeepOldestFiles, MarkCell::Date, true});
        if (criteria.keepVersion != KeepVersion::Unspecified)
            passes.push_back(
                {criteria.keepVersion == KeepVersion::KeepOldestVersion, MarkCell::Version, true});
    }
    if (criteria.byDate != ByDate::Unspecified)
        passes.push_back({criteria.byDate == ByDate::NewerFile, MarkCell::Date, false});
    if (criteria.bySize != BySize::Unspecified)
        passes.push_back({criteria.bySize == BySize::LargestFile, MarkCell::Size, false});
    if (criteria.byVersion != ByVersion::Unspecified)
        passes.push_back({criteria.byVersion == ByVersion::NewerVersion, MarkCell::Version, false});
    return passes;
}

SmartMarkOutcome SmartMark(ResultList &list, const SmartMarkCriteria &criteria,
                           engine::TaskHost &host)
{
    SmartMarkOutcome outcome;
    if (KeepCriterionMissing(criteria)) {
        outcome.status = SmartMarkStatus::KeepCriterionMissing;
        return outcome;
    }
    const std::vector<GroupCriterion> passes = GroupPasses(criteria);
    // The sort has to come before CurrentMarks, since marks are matched to rows by position. It is
    // not undone by a cancel, so reordered stays true in a cancelled outcome as well.
    if (!passes.empty() && !list.rows.empty()) {
        SortByGroupKey(list);
        outcome.reordered = true;
    }
    Marks marks = CurrentMarks(list);
    // A cancel in the folder step skips the pattern step through the &&, and the loop below then
    // runs no pass.
    bool finished
        = markByFolder(list, marks, criteria, host) && markByPattern(list, marks, criteria, host);
    // The passes share one set of marks, so each works on what the steps before it left and their
    // order matters.
    for (std::size_t p = 0; finished && p < passes.size(); ++p)
        finished = MarkGroups(list, marks, passes[p], host);
    if (!finished) {
        outcome.status = SmartMarkStatus::Cancelled;
        return outcome;
    }
    outcome.changed = ApplyMarks(list, marks);
    return outcome;
}

} // namespace tessary::results
