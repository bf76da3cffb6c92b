// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <QString>

#include <array>
#include <cstddef>

class QEvent;

namespace tessary::window {

struct MainWindowControls;

// The result area of the main window as the lists see it: which list is
// visible, the lists being filled, the tab captions, the filter box with the
// line of rows it hides, the preview of the current row. It keeps views and
// lists in step; whether a command may run is the window's question.
class ResultArea
{
public:
    ResultArea(MainWindowControls &controls, results::ResultLists &lists);

    [[nodiscard]] int visibleListIndex() const { return m_visible; }
    [[nodiscard]] results::ResultList &visibleList();
    [[nodiscard]] const results::ResultList &visibleList() const;
    // Shows the list of this tab; its filter goes into the filter box.
    void showList(int index);
    // Of the lists a user came for first (copies, then beginnings, then
    // names, then empty files) the first with rows becomes the visible one.
    void showFirstListWithRows();

    void setListFilling(int list, bool filling);
    [[nodiscard]] bool isListFilling(int list) const;
    // Every list not being filled announces its appended rows.
    void showNewRows();
    void reloadRows(int list);
    void reloadAllLists();
    // The flagged lists counted and shown anew, sorted when `sorted`.
    void recountLists(const std::array<bool, results::kListCount> &lists, bool sorted);
    void refreshTabCaptions();
    // The list shows its new marks, or its new order after a sort by the
    // group key, and the status line of marks follows a second later.
    void showChangedMarks(int list, bool reordered);
    // A click on a column header: sorted by it, the other way than last time.
    void sortByColumn(int list, int column);

    // The filter of the visible list: only rows whose name or folder contains
    // the text show. Each list keeps its own filter until the next search or
    // load; the box shows the visible one's.
    void setFilterOfVisibleList(const QString &text);
    void showFilterOfVisibleList();
    // Whether the filters of every list show whole groups or only the rows
    // that match ("Whole groups").
    void setWholeGroups(bool wholeGroups);
    void updateHiddenRowsLine();
    // Esc (as a shortcut override or a key press) that a filter box with
    // text takes over from the window: true when this event is one.
    [[nodiscard]] bool isFilterEscape(QEvent *event) const;

    // The preview follows the current row of a list: after a click
    // (previewRow, which also restarts the line of marks) and after the
    // current row moved on the visible list (previewCurrentRow).
    void previewRow(int list);
    void previewCurrentRow(int list);
    // The list row of the current row of the visible list when it is also
    // selected; -1 otherwise.
    [[nodiscard]] int selectedRowOfVisibleList() const;
    // Which columns of the visible list show (width greater than zero). The
    // version column counts as shown while showVersionColumns hides it, so
    // that an export keeps its columns.
    [[nodiscard]] results::VisibleColumns visibleColumns() const;
    // A list shows its version column while "Show File Version" is ticked or
    // a row of it has a version; else the empty column is hidden.
    void showVersionColumns();

private:
    void showPreviewOf(int list);

    MainWindowControls &m_controls;
    results::ResultLists &m_lists;
    int m_visible = 0;
    std::array<bool, results::kListCount> m_filling{};
};

} // namespace tessary::window
