// SPDX-License-Identifier: MIT
#pragma once

#include "results/group_colors.h"
#include "results/group_folders.h"
#include "results/result_lists.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QItemSelection;
class QItemSelectionModel;

namespace tessary::results {

// A table model over one result list. It only translates: the rows stay in
// the list, and data() reads them in place, so a million rows cost nothing
// until they are shown. Names and folders are decoded for display only. The
// "In Folder" cell also tells, as kSharedFolderLengthRole, how much of its
// beginning the row's group shares.
// With a filter on the list, the model shows only the rows the filter passes,
// in list order; a view row is then not the list row of the same number
// (listRow and viewRow translate). A row shown only for its group
// (ResultRow::byGroup) is drawn in its colour faded toward the base.
class ResultListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ResultListModel(ResultList &list, QObject *parent = nullptr);

    [[nodiscard]] ResultList &list() const { return m_list; }
    // The row behind an index, or nullptr for an invalid index.
    [[nodiscard]] ResultRow *rowAt(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Qt::CheckStateRole in the first column sets ResultRow::marked.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sorts the list by the column (0-based) and shows it anew; a negative
    // column, which a view sends when its sort indicator is cleared, is ignored.
    void sort(int column, Qt::SortOrder order) override;

    // The number of rows the model shows: the rows of the list when it was
    // last told about them, less those its filter hides. This is the one
    // count of shown rows.
    [[nodiscard]] std::size_t shownRowCount() const;
    // The rows of the list the model was told about that its filter hides.
    [[nodiscard]] std::size_t hiddenRowCount() const { return m_knownRows - shownRowCount(); }
    // The list row shown in a view row (npos when there is none), and the
    // view row of a list row (-1 when hidden or not shown yet).
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    [[nodiscard]] std::size_t listRow(int viewRow) const;
    [[nodiscard]] int viewRow(std::size_t listRow) const;

    // Filters the list by `text` (SetRowFilter; "" shows every row) and shows
    // it anew. Returns how many rows the filter hides.
    std::size_t setFilter(std::string_view text);
    // Shows whole groups or only the rows that match (SetWholeGroups) and
    // shows the list anew. Returns how many rows the filter hides.
    std::size_t setWholeGroups(bool wholeGroups);
    // Announces the rows appended to the list since the model last showed
    // it, in one insertion; a list that became shorter is shown anew.
    void announceNewRows();
    // Shows the list anew after sortResultList reordered its rows.
    void reloadAfterSort();
    // Shows the list anew after any other change of its rows: rows removed,
    // list emptied or filled from a session. The list's filter is applied
    // to every row anew.
    void reloadRows();
    // Repaints every cell and header: names, marks, colours or versions
    // changed in the list without a change of its rows.
    void refreshCells();
    // Draws the groups in colours that read on a list of this base colour
    // (GroupColorsOn); until told, in the light palette. `text` is the
    // list's own text colour, which the faded rows without a group colour
    // fade from.
    void setListBase(const QColor &base, const QColor &text = QColor(Qt::black));

    // Keeps ResultRow::selected equal to the view's selection, and keeps the
    // selection and the current row across reloads (sorting resets the view).
    void attachSelectionModel(QItemSelectionModel *selection);

signals:
    // A row's check box was changed through the view.
    void marksChanged();

private:
    void resetAndRestoreSelection();
    // The group colours on this base, and their faded tones.
    void pickColors(const QColor &base, const QColor &text);
    // How many characters of the row's shown folder its group shares.
    [[nodiscard]] int sharedFolderLength(const ResultRow &row) const;
    void collectShownRows();
    // Whether the known rows the list shows are no longer those the model
    // shows (whole groups: an arriving row showed rows of its group).
    [[nodiscard]] bool shownRowsChanged() const;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void rememberCurrent(const QModelIndex &current);

    ResultList &m_list;
    std::array<QColor, kGroupColorCount> m_groupColors = kGroupColors;
    // The same faded toward the base, and the faded text of the list's
    // default colour, for the rows shown only for their group.
    std::array<QColor, kGroupColorCount> m_fadedColors{};
    QColor m_fadedText;
    std::size_t m_knownRows = 0; // rows of the list the model was told about
    // With a filter: the list rows shown, ascending; without one every known
    // row is shown and this stays empty.
    bool m_filtered = false;
    std::vector<std::uint32_t> m_shown;
    QPointer<QItemSelectionModel> m_selection;
    // Made when a folder is first painted after the rows changed.
    mutable std::unique_ptr<GroupFolderBeginnings> m_folderBeginnings;
    // The file of the view's current row, to find it again after a reset.
    bool m_hasCurrent = false;
    std::string m_currentName;
    std::string m_currentFolder;
};

// Sets ResultRow::selected of every row of the list from the selection.
// Through a ResultListModel over the list, view rows are translated to list
// rows; over any other model a view row is the list row of that number.
void CopySelectionToRows(const QItemSelectionModel &selection, ResultList &list);
// Selects exactly the shown rows whose ResultRow::selected is set, translated
// in the same way.
void SelectRowsFromList(QItemSelectionModel &selection, const ResultList &list);

} // namespace tessary::results
