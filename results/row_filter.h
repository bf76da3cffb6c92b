// SPDX-License-Identifier: MIT
#pragma once

#include "engine/message_text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tessary::results {

class ResultList;
struct ResultRow;

// The text filter of a result list. A row passes when its name or its folder
// contains the text, letter case ignored (the program's one case folding);
// "*" stands for any run of characters and "?" for one character, as in the
// file types, and the text may match anywhere in the name or the folder, as
// if it began and ended with "*". Every other character stands for itself.
// An empty text passes every row.
class RowFilter
{
public:
    RowFilter() = default;
    explicit RowFilter(std::string_view text);

    [[nodiscard]] const std::string &text() const { return m_text; }
    [[nodiscard]] bool empty() const { return m_text.empty(); }
    // Whether the text occurs in `subject`, with the wildcards above.
    [[nodiscard]] bool occursIn(std::string_view subject) const;

private:
    std::string m_text;
    std::u32string m_pattern; // folded units, with "*" at both ends
};

// Whether the row's name or folder contains the filter's text.
[[nodiscard]] bool PassesFilter(const RowFilter &filter, const ResultRow &row);

// Gives the list the filter of `text` and hides the rows it does not pass
// (ResultRow::hidden); a hidden row loses its selection, never its mark.
// With ResultList::wholeGroups, in a list with groups (ListHasGroups), a row
// that does not pass is still shown when a row of its group passes
// (ResultRow::byGroup). Returns how many rows the filter hides.
std::size_t SetRowFilter(ResultList &list, std::string_view text);
// Sets ResultList::wholeGroups and applies the list's filter anew; returns
// how many rows the filter hides.
std::size_t SetWholeGroups(ResultList &list, bool wholeGroups);
// Applies the list's filter anew to the rows from `first` on (rows appended,
// or all of them after the rows changed); returns how many of those it hides.
// With whole groups a new row that passes also shows the rows of its group
// before `first`.
std::size_t ApplyRowFilter(ResultList &list, std::size_t first = 0);

// How many rows of the list the filter hides, and how many of them are
// marked (a file command acts on those too).
[[nodiscard]] std::size_t HiddenRowCount(const ResultList &list);
[[nodiscard]] std::size_t HiddenMarkedCount(const ResultList &list);

// The status text "N rows hidden by the filter"; "" when none is hidden.
[[nodiscard]] std::string HiddenRowsText(std::size_t hidden);
// The same as message texts, for the window to translate.
[[nodiscard]] engine::MessageTexts HiddenRowsMessage(std::size_t hidden);

} // namespace tessary::results
