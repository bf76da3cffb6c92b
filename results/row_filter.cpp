// SPDX-License-Identifier: MIT
#include "results/row_filter.h"

#include "engine/case_fold.h"
#include "engine/glob_match_p.h"
#include "results/result_lists.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace tessary::results {

namespace {

// Turns filter text into a folded wildcard pattern and uses it to set the hidden and byGroup flags
// on the rows of a result list. SetRowFilter and SetWholeGroups change the list's settings, then
// both go through ApplyRowFilter, which tests name and folder first and afterwards lets
// showWholeGroups bring back rows by their group. The flags live in the rows, so the counting
// functions just read what the last application left there.
constexpr char32_t FoldAscii(char c)
{
    return static_cast<char32_t>((c >= 'A' && c <= 'Z') ? c + 32 : c);
}

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Works for both byte and decoded subjects, since unitAt supplies the folded unit at a position.
// The pattern must be folded already, because units are compared for plain equality.
template <typename UnitAt>
bool MatchUnits(const std::u32string &pattern, std::size_t length, UnitAt unitAt)
{
    return engine::detail::GlobMatch(
        length, pattern.size(), [&](std::size_t p) { return pattern[p] == U'*'; },
        [&](std::size_t p, std::size_t n) {
            return pattern[p] == U'?' || pattern[p] == unitAt(n);
        });
}

// Whether the rows of one folder pass, found once per folder text: the rows
// of a folder share its text.
class FolderPasses
{
public:
    explicit FolderPasses(const RowFilter &filter)
        : m_filter(filter)
    {
    }
    bool operator()(const SharedText &folder)
    {
        const std::string *text = &folder.str();
        // Compares addresses, not contents, so a run of rows sharing one folder text skips even
        // the map lookup. Equal texts in separate allocations are merely matched again. The
        // addresses hold because the rows' folders stay unchanged while this object is in use.
        if (text == m_last)
            return m_lastPasses;
        const auto [it, added] = m_known.try_emplace(text, false);
        if (added)
            it->second = m_filter.occursIn(*text);
        m_last = text;
        m_lastPasses = it->second;
        return m_lastPasses;
    }

private:
    const RowFilter &m_filter;
    std::unordered_map<const std::string *, bool> m_known;
    const std::string *m_last = nullptr;
    bool m_lastPasses = false;
};

// The groups of a list that hold a row the filter matches, keyed as
// ResultList::sameGroup keys them: the number, or the name case-folded. A
// row without a group number belongs to no group.
class MatchedGroups
{
public:
    explicit MatchedGroups(const ResultList &list)
        : m_byNumber(ListGroupsByNumber(list.id()))
    {
    }
    void add(const ResultRow &row)
    {
        // Negative numbers (-1 no group, -3 read error) are kept out; otherwise one matching
        // ungrouped row would bring back all the others.
        if (m_byNumber && row.groupNumber >= 0)
            m_numbers.insert(row.groupNumber);
        else if (!m_byNumber)
            m_names.insert(engine::FoldCase(row.name));
    }
    [[nodiscard]] bool empty() const { return m_numbers.empty() && m_names.empty(); }
    [[nodiscard]] bool holds(const ResultRow &row) const
    {
        if (m_byNumber)
            return row.groupNumber >= 0 && m_numbers.count(row.groupNumber) != 0;
        return m_names.count(engine::FoldCase(row.name)) != 0;
    }

private:
    bool m_byNumber;
    std::unordered_set<std::int32_t> m_numbers;
    std::unordered_set<std::string> m_names;
};

// Shows the rows the filter hides whose group holds a row that matches.
void showWholeGroups(ResultList &list)
{
    // Matches are collected from the whole list before any flag changes, so a match late in the
    // list can show an earlier row. With the filter "jpg", a match on "a.jpg" in group 4 also
    // shows "b.png" of group 4, now with byGroup set.
    MatchedGroups matched(list);
    for (const ResultRow &row : list.rows)
        if (row.matchesFilter())
            matched.add(row);
    if (matched.empty())
        return;
    for (ResultRow &row : list.rows) {
        if (row.hidden && matched.holds(row)) {
            row.hidden = false;
            row.byGroup = true;
        }
    }
}

} // namespace

RowFilter::RowFilter(std::string_view text)
    : m_text(text)
{
    std::u32string units;
    engine::FoldedUnits(text, units);
    m_pattern.reserve(units.size() + 2);
    m_pattern.push_back(U'*');
    // Runs of "*" collapse to one, including against the leading star: "**a**b" becomes "*a*b*",
    // and "*" alone stays "*".
    for (const char32_t unit : units)
        if (unit != U'*' || m_pattern.back() != U'*')
            m_pattern.push_back(unit);
    if (m_pattern.back() != U'*')
        m_pattern.push_back(U'*');
}

bool RowFilter::occursIn(std::string_view subject) const
{
    // A default-constructed filter has no pattern, not even the outer stars, so this test has to
    // precede matching.
    if (empty())
        return true;
    // ASCII bytes are one unit each and can be folded in place, which spares decoding the subject
    // into a buffer.
    if (IsAscii(subject))
        return MatchUnits(m_pattern, subject.size(),
                          [&](std::size_t n) { return FoldAscii(subject[n]); });
    // Reused between calls: a filter looks at every row of a list.
    thread_local std::u32string units;
    engine::FoldedUnits(subject, units);
    return MatchUnits(m_pattern, units.size(), [&](std::size_t n) { return units[n]; });
}

bool PassesFilter(const RowFilter &filter, const ResultRow &row)
{
    return filter.occursIn(row.name) || filter.occursIn(row.folder);
}

std::size_t SetRowFilter(ResultList &list, std::string_view text)
{
    list.filter = RowFilter(text);
    return ApplyRowFilter(list);
}

std::size_t SetWholeGroups(ResultList &list, bool wholeGroups)
{
    list.wholeGroups = wholeGroups;
    return ApplyRowFilter(list);
}

std::size_t ApplyRowFilter(ResultList &list, std::size_t first)
{
    FolderPasses folderPasses(list.filter);
    for (std::size_t i = first; i < list.rows.size(); ++i) {
        ResultRow &row = list.rows[i];
        // The name is tried first, so the folder is looked up only for rows whose name fails.
        row.hidden
            = !list.filter.empty() && !list.filter.occursIn(row.name) && !folderPasses(row.folder);
        // Must be reset before showWholeGroups runs: matchesFilter() reads it, and a stale flag
        // would keep a row that now matches from counting as a match.
        row.byGroup = false;
    }
    if (list.wholeGroups && !list.filter.empty() && ListHasGroups(list.id()))
        showWholeGroups(list);
    // Counted after the group step, so rows shown through their group keep their selection. Rows
    // before `first` are left out of the count, even if that step has just shown some of them.
    std::size_t hidden = 0;
    for (std::size_t i = first; i < list.rows.size(); ++i) {
        ResultRow &row = list.rows[i];
        if (row.hidden) {
            row.selected = false;
            ++hidden;
        }
    }
    return hidden;
}

std::size_t HiddenRowCount(const ResultList &list)
{
    std::size_t hidden = 0;
    for (const ResultRow &row : list.rows)
        hidden += row.hidden ? 1 : 0;
    return hidden;
}

std::size_t HiddenMarkedCount(const ResultList &list)
{
    std::size_t hidden = 0;
    for (const ResultRow &row : list.rows)
        hidden += row.hidden && row.marked ? 1 : 0;
    return hidden;
}

engine::MessageTexts HiddenRowsMessage(std::size_t hidden)
{
    if (hidden == 0)
        return {};
    return {engine::Message("ResultList",
                            QT_TRANSLATE_NOOP("ResultList", "%1 rows hidden by the filter"),
                            {std::to_string(hidden)})};
}

std::string HiddenRowsText(std::size_t hidden)
{
    return English(HiddenRowsMessage(hidden));
}

} // namespace tessary::results
