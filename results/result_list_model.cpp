// SPDX-License-Identifier: MIT
#include "results/result_list_model.h"

#include "results/folder_delegate.h"

#include <QBrush>
#include <QCoreApplication>
#include <QItemSelection>
#include <QItemSelectionModel>

#include <algorithm>
#include <climits>

namespace tessary::results {

namespace {

// Presents one ResultList as a Qt table and keeps its marks, selection and current row in step
// with the view. The rows stay in the list, which must outlive the model. m_knownRows is the
// number of list rows the view has been told about, and under a filter m_shown holds the list
// indexes of the visible ones; listRow and viewRow translate between the two numberings. Code that
// changes the list directly has to report it: announceNewRows after appending, reloadAfterSort
// after sorting, reloadRows after other row changes and refreshCells after changed cell contents.
constexpr int kDupNoColumn = ColGroupNumber - 1;
constexpr int kSizeColumn = ColSize - 1;

// Bytes that are not valid UTF-8 turn into replacement characters, so the shown text cannot always
// be turned back into the file's name.
QString displayText(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The column captions as the lists hold them (results/result_lists.cpp),
// marked here for translation: the lists keep them in English for the CSV
// export, and the view shows them translated.
[[maybe_unused]] constexpr const char *kColumnCaptions[] = {
    QT_TRANSLATE_NOOP("ResultColumn", "Name"),
    QT_TRANSLATE_NOOP("ResultColumn", "In Folder"),
    QT_TRANSLATE_NOOP("ResultColumn", "Duplicate #"),
    QT_TRANSLATE_NOOP("ResultColumn", "Size (Bytes)"),
    QT_TRANSLATE_NOOP("ResultColumn", "Date Modified"),
    QT_TRANSLATE_NOOP("ResultColumn", "File version"),
    QT_TRANSLATE_NOOP("ResultColumn", "File Version"),
};

// A header in the window's language, its order marker ("^ " or "v ") kept
// in front.
QString shownHeader(const std::string &header)
{
    // The translation is looked up by the bare caption: "^ Name" is split into "^ " and "Name",
    // and only "Name" is translated.
    const std::string caption = StripOrderMarker(header);
    const std::string marker = header.substr(0, header.size() - caption.size());
    return displayText(marker) + QCoreApplication::translate("ResultColumn", caption.c_str());
}

int clampedRowCount(std::size_t rows)
{
    return rows > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(rows);
}

// The list row that holds the same file as the remembered one; npos when
// it is gone.
std::size_t findRow(const ResultList &list, const std::string &name, const std::string &folder)
{
    for (std::size_t r = 0; r < list.rows.size(); ++r)
        if (list.rows[r].name == name && list.rows[r].folder == folder)
            return r;
    return ResultListModel::npos;
}

// The list rows of the view rows of a selection's model.
class ListRows
{
public:
    explicit ListRows(const QItemSelectionModel &selection)
        : m_model(qobject_cast<const ResultListModel *>(selection.model()))
    {
    }
    [[nodiscard]] std::size_t of(int viewRow) const
    {
        if (m_model != nullptr)
            return m_model->listRow(viewRow);
        // With some other model the view rows are taken to be the list rows, one to one.
        return viewRow < 0 ? ResultListModel::npos : static_cast<std::size_t>(viewRow);
    }

private:
    const ResultListModel *m_model;
};

} // namespace

ResultListModel::ResultListModel(ResultList &list, QObject *parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_knownRows(list.rows.size())
{
    collectShownRows();
    pickColors(Qt::white, Qt::black);
}

// Without a filter this is m_knownRows and not the list's present size: rows appended but not yet
// announced must stay unknown to the view, which expects an insert signal first.
std::size_t ResultListModel::shownRowCount() const
{
    return m_filtered ? m_shown.size() : m_knownRows;
}

std::size_t ResultListModel::listRow(int viewRow) const
{
    if (viewRow < 0 || static_cast<std::size_t>(viewRow) >= shownRowCount())
        return npos;
    const auto r = static_cast<std::size_t>(viewRow);
    const std::size_t row = m_filtered ? m_shown[r] : r;
    // The list may have become shorter since the last reset, so a row the view still knows can be
    // gone.
    return row < m_list.rows.size() ? row : npos;
}

int ResultListModel::viewRow(std::size_t listRow) const
{
    if (!m_filtered)
        return listRow < m_knownRows ? clampedRowCount(listRow) : -1;
    // The binary search relies on m_shown being in ascending order, which holds because rows are
    // added to it in list order. With m_shown 2, 5, 9, list row 5 is view row 1 and list row 6
    // gives -1.
    const auto found = std::lower_bound(m_shown.begin(), m_shown.end(), listRow);
    if (found == m_shown.end() || *found != listRow)
        return -1;
    return clampedRowCount(static_cast<std::size_t>(found - m_shown.begin()));
}

// The pointer goes straight into the list's rows, so it must not be kept across a sort, an append
// or a removal.
ResultRow *ResultListModel::rowAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const std::size_t row = listRow(index.row());
    return row == npos ? nullptr : &m_list.rows[row];
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : clampedRowCount(shownRowCount());
}

int ResultListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    const ResultRow *row = rowAt(index);
    if (row == nullptr)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return displayText(row->name);
        if (column == 1)
            return displayText(row->folder);
        return displayText(row->cell(column));
    case Qt::CheckStateRole:
        if (column == 0)
            return row->marked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        // A color number outside the palette leaves the row in the view's normal text color,
        // unless byGroup asks for the faded one.
        if (row->color >= 0 && row->color < kGroupColorCount) {
            const auto color = static_cast<std::size_t>(row->color);
            return QBrush(row->byGroup ? m_fadedColors[color] : m_groupColors[color]);
        }
        if (row->byGroup)
            return QBrush(m_fadedText);
        return {};
    case kSharedFolderLengthRole:
        if (column == 1)
            return sharedFolderLength(*row);
        return {};
    case Qt::TextAlignmentRole:
        if (column == kDupNoColumn || column == kSizeColumn)
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool ResultListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    ResultRow *row = rowAt(index);
    if (row == nullptr || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    const bool marked = value.toInt() == Qt::Checked;
    if (row->marked != marked) {
        // Stored before the signals go out, so that their receivers already read the new mark.
        // Setting the same mark again sends no signal but still counts as accepted.
        row->marked = marked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit marksChanged();
    }
    return true;
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex &index) const
{
    if (rowAt(index) == nullptr)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole)
        return {};
    return shownHeader(m_list.headers[static_cast<std::size_t>(section)]);
}

void ResultListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumnCount)
        return;
    // The list numbers its columns from 1, Qt from 0; the second argument is 0 for ascending and 1
    // for descending.
    m_list.sortResultList(column + 1, order == Qt::AscendingOrder ? 0 : 1);
    reloadAfterSort();
}

std::size_t ResultListModel::setFilter(std::string_view text)
{
    // The filter is set before the reset, because the reset collects the visible rows from their
    // hidden flags.
    const std::size_t hidden = SetRowFilter(m_list, text);
    resetAndRestoreSelection();
    return hidden;
}

std::size_t ResultListModel::setWholeGroups(bool wholeGroups)
{
    const std::size_t hidden = SetWholeGroups(m_list, wholeGroups);
    resetAndRestoreSelection();
    return hidden;
}

void ResultListModel::announceNewRows()
{
    const std::size_t total = m_list.rows.size();
    if (total < m_knownRows) {
        reloadRows(); // the list changed behind the model's back
        return;
    }
    if (total == m_knownRows)
        return;
    ApplyRowFilter(m_list, m_knownRows);
    // With whole groups on, a new row can bring earlier rows of its group into view. Those belong
    // in the middle of the table, which an insert at the end cannot express, so the model is
    // reset.
    if (shownRowsChanged()) {
        resetAndRestoreSelection();
        return;
    }
    const std::size_t shownBefore = shownRowCount();
    std::vector<std::uint32_t> added;
    for (std::size_t r = m_knownRows; m_filtered && r < total; ++r)
        if (!m_list.rows[r].hidden)
            added.push_back(static_cast<std::uint32_t>(r));
    const std::size_t shownAfter = m_filtered ? shownBefore + added.size() : total;
    // Every new row is hidden: they count as known from now on, but there is no row range to
    // announce.
    if (shownAfter == shownBefore) {
        m_knownRows = total;
        return;
    }
    m_folderBeginnings.reset();
    // Going from 100 to 103 rows without a filter announces rows 100 to 102. With 40 rows shown
    // and one match among the new ones, it announces row 40 alone.
    beginInsertRows({}, clampedRowCount(shownBefore), clampedRowCount(shownAfter - 1));
    // rowCount is worked out from m_knownRows and m_shown, so both may change only between the
    // begin and end calls.
    m_knownRows = total;
    m_shown.insert(m_shown.end(), added.begin(), added.end());
    endInsertRows();
}

void ResultListModel::reloadAfterSort()
{
    // The hidden flags are part of the rows and move with them, so the filter need not be applied
    // again.
    resetAndRestoreSelection();
}

void ResultListModel::reloadRows()
{
    ApplyRowFilter(m_list);
    resetAndRestoreSelection();
}

int ResultListModel::sharedFolderLength(const ResultRow &row) const
{
    // Built from the whole list at the first request and kept until the rows or their cells
    // change, since a view asks for this on every repaint of a folder cell.
    if (!m_folderBeginnings)
        m_folderBeginnings = std::make_unique<GroupFolderBeginnings>(m_list);
    const std::size_t bytes = m_folderBeginnings->of(row);
    if (bytes == 0)
        return 0;
    // The shared beginning is counted in bytes, but the view needs QString positions: "/é/" is 4
    // bytes long and 3 units in a QString.
    return static_cast<int>(
        QString::fromUtf8(row.folder.str().data(), static_cast<qsizetype>(bytes)).size());
}

void ResultListModel::pickColors(const QColor &base, const QColor &text)
{
    m_groupColors = GroupColorsOn(base);
    // The faded colors are mixed from the group colors just chosen, so the two arrays always
    // belong to the same background.
    for (std::size_t c = 0; c < m_groupColors.size(); ++c)
        m_fadedColors[c] = FadedToward(m_groupColors[c], base);
    m_fadedText = FadedToward(text, base);
}

void ResultListModel::setListBase(const QColor &base, const QColor &text)
{
    pickColors(base, text);
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, kColumnCount - 1), {Qt::ForegroundRole});
}

void ResultListModel::refreshCells()
{
    // A renamed current row is still the current row after the next reset.
    if (m_selection)
        rememberCurrent(m_selection->currentIndex());
    m_folderBeginnings.reset();
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, kColumnCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

// A reset clears the view's selection without a signal, so ResultRow::selected
// still holds it and is put back; the current row is found again by its path.
void ResultListModel::resetAndRestoreSelection()
{
    beginResetModel();
    m_folderBeginnings.reset();
    // collectShownRows looks at the first m_knownRows rows only, so the new count has to be in
    // place before it runs.
    m_knownRows = m_list.rows.size();
    collectShownRows();
    endResetModel();
    if (!m_selection)
        return;
    // Only possible after endResetModel, since the selection model drops its selection during the
    // reset.
    SelectRowsFromList(*m_selection, m_list);
    // A current file that is gone or filtered out leaves the view without a current row. Its name
    // and folder stay remembered, so a later reset can find it again once it is visible.
    const int currentRow
        = m_hasCurrent ? viewRow(findRow(m_list, m_currentName, m_currentFolder)) : -1;
    // NoUpdate moves the current row without touching the selection just restored.
    if (currentRow >= 0)
        m_selection->setCurrentIndex(index(currentRow, 0), QItemSelectionModel::NoUpdate);
}

void ResultListModel::collectShownRows()
{
    m_filtered = !m_list.filter.empty();
    m_shown.clear();
    if (!m_filtered)
        return;
    for (std::size_t r = 0; r < m_knownRows; ++r)
        if (!m_list.rows[r].hidden)
            m_shown.push_back(static_cast<std::uint32_t>(r));
}

bool ResultListModel::shownRowsChanged() const
{
    if (!m_filtered || !m_list.wholeGroups || !ListHasGroups(m_list.id()))
        return false;
    std::size_t shown = 0;
    // Only rows the view already knows are counted. If two of them have come out of hiding, the
    // count is two above m_shown.size().
    for (std::size_t r = 0; r < m_knownRows; ++r)
        shown += m_list.rows[r].hidden ? 0 : 1;
    return shown != m_shown.size();
}

// Name and folder are stored instead of a row number, because a sort or filter gives the file
// another row.
void ResultListModel::rememberCurrent(const QModelIndex &current)
{
    const ResultRow *row = rowAt(current);
    m_hasCurrent = row != nullptr;
    m_currentName = m_hasCurrent ? row->name : std::string();
    m_currentFolder = m_hasCurrent ? row->folder.str() : std::string();
}

void ResultListModel::attachSelectionModel(QItemSelectionModel *selection)
{
    // Otherwise the former selection model would go on writing its changes into the rows.
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    if (!selection)
        return;
    // On attaching, the view's selection wins: the rows' own flags are overwritten by it. Later
    // resets go the other way.
    CopySelectionToRows(*selection, m_list);
    rememberCurrent(selection->currentIndex());
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            &ResultListModel::selectionChanged);
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            &ResultListModel::rememberCurrent);
}

void ResultListModel::selectionChanged(const QItemSelection &selected,
                                       const QItemSelection &deselected)
{
    // Deselected ranges come first, so a row found in both ends up selected. Such a range may
    // cover only some columns, hence the question whether any cell of the row is still selected.
    for (const QItemSelectionRange &range : deselected)
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (const std::size_t row = listRow(r); row != npos)
                m_list.rows[row].selected = m_selection->rowIntersectsSelection(r, {});
    for (const QItemSelectionRange &range : selected)
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (const std::size_t row = listRow(r); row != npos)
                m_list.rows[row].selected = true;
}

void CopySelectionToRows(const QItemSelectionModel &selection, ResultList &list)
{
    // Clears hidden rows as well, which the selection ranges below cannot reach.
    for (ResultRow &row : list.rows)
        row.selected = false;
    const ListRows listRows(selection);
    for (const QItemSelectionRange &range : selection.selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (const std::size_t row = listRows.of(r); row < list.rows.size())
                list.rows[row].selected = true;
}

void SelectRowsFromList(QItemSelectionModel &selection, const ResultList &list)
{
    const QAbstractItemModel *model = selection.model();
    if (model == nullptr)
        return;
    const int rows = model->rowCount();
    const ListRows listRows(selection);
    const auto isSelected = [&](int r) {
        const std::size_t row = listRows.of(r);
        return row < list.rows.size() && list.rows[row].selected;
    };
    // Neighbouring selected rows are joined into one range, which keeps a large selection cheap:
    // rows 2, 3, 4 and 7 give the ranges 2..4 and 7..7.
    QItemSelection runs;
    int r = 0;
    while (r < rows) {
        if (!isSelected(r)) {
            ++r;
            continue;
        }
        const int first = r;
        while (r < rows && isSelected(r))
            ++r;
        runs.select(model->index(first, 0), model->index(r - 1, model->columnCount() - 1));
    }
    selection.select(runs, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace tessary::results
