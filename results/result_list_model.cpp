#include "results/result_list_model.h"

#include <QBrush>
#include <QItemSelection>
#include <QItemSelectionModel>

#include <algorithm>
#include <climits>

namespace tessary::results {

const std::array<QColor, kGroupColorCount> kGroupColors = {
    QColor(51, 153, 0), QColor(204, 51, 0),   QColor(0, 153, 255),
    QColor(0, 0, 204),  QColor(255, 51, 153), QColor(0, 0, 0),
};

namespace {

constexpr int kDupNoColumn = ColGroupNumber - 1;
constexpr int kSizeColumn = ColSize - 1;

QString displayText(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

int clampedRowCount(std::size_t rows)
{
    return rows > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(rows);
}

// The row that shows the same file as the remembered one; -1 when it is gone.
int findRow(const ResultList &list, const std::string &name, const std::string &folder)
{
    for (std::size_t r = 0; r < list.rows.size(); ++r)
        if (list.rows[r].name == name && list.rows[r].folder == folder)
            return clampedRowCount(r);
    return -1;
}

} // namespace

ResultListModel::ResultListModel(ResultList &list, QObject *parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_shownRows(list.rows.size())
{
}

bool ResultListModel::hasRow(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_shownRows
           && static_cast<std::size_t>(row) < m_list.rows.size();
}

ResultRow *ResultListModel::rowAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || !hasRow(index.row()))
        return nullptr;
    return &m_list.rows[static_cast<std::size_t>(index.row())];
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : clampedRowCount(m_shownRows);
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
        if (row->color >= 0 && row->color < kGroupColorCount)
            return QBrush(kGroupColors[static_cast<std::size_t>(row->color)]);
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
    return displayText(m_list.headers[static_cast<std::size_t>(section)]);
}

void ResultListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumnCount)
        return;
    m_list.sortResultList(column + 1, order == Qt::AscendingOrder ? 0 : 1);
    reloadAfterSort();
}

void ResultListModel::announceNewRows()
{
    const std::size_t total = m_list.rows.size();
    if (total < m_shownRows) {
        reloadRows(); // the list changed behind the model's back
        return;
    }
    if (total == m_shownRows)
        return;
    beginInsertRows({}, clampedRowCount(m_shownRows), clampedRowCount(total - 1));
    m_shownRows = total;
    endInsertRows();
}

void ResultListModel::reloadAfterSort()
{
    resetAndRestoreSelection();
}

void ResultListModel::reloadRows()
{
    resetAndRestoreSelection();
}

void ResultListModel::refreshCells()
{
    // A renamed current row is still the current row after the next reset.
    if (m_selection)
        rememberCurrent(m_selection->currentIndex());
    if (m_shownRows > 0)
        emit dataChanged(index(0, 0), index(clampedRowCount(m_shownRows) - 1, kColumnCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

// A reset clears the view's selection without a signal, so ResultRow::selected
// still holds it and is put back; the current row is found again by its path.
void ResultListModel::resetAndRestoreSelection()
{
    beginResetModel();
    m_shownRows = m_list.rows.size();
    endResetModel();
    if (!m_selection)
        return;
    SelectRowsFromList(*m_selection, m_list);
    const int currentRow = m_hasCurrent ? findRow(m_list, m_currentName, m_currentFolder) : -1;
    if (currentRow >= 0)
        m_selection->setCurrentIndex(index(currentRow, 0), QItemSelectionModel::NoUpdate);
}

void ResultListModel::rememberCurrent(const QModelIndex &current)
{
    const ResultRow *row = rowAt(current);
    m_hasCurrent = row != nullptr;
    m_currentName = m_hasCurrent ? row->name : std::string();
    m_currentFolder = m_hasCurrent ? row->folder.str() : std::string();
}

void ResultListModel::attachSelectionModel(QItemSelectionModel *selection)
{
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    if (!selection)
        return;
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
    for (const QItemSelectionRange &range : deselected)
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (hasRow(r))
                m_list.rows[static_cast<std::size_t>(r)].selected
                    = m_selection->rowIntersectsSelection(r, {});
    for (const QItemSelectionRange &range : selected)
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (hasRow(r))
                m_list.rows[static_cast<std::size_t>(r)].selected = true;
}

void CopySelectionToRows(const QItemSelectionModel &selection, ResultList &list)
{
    for (ResultRow &row : list.rows)
        row.selected = false;
    const std::size_t rowCount = list.rows.size();
    for (const QItemSelectionRange &range : selection.selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (r >= 0 && static_cast<std::size_t>(r) < rowCount)
                list.rows[static_cast<std::size_t>(r)].selected = true;
}

void SelectRowsFromList(QItemSelectionModel &selection, const ResultList &list)
{
    const QAbstractItemModel *model = selection.model();
    if (model == nullptr)
        return;
    const int rows = std::min(model->rowCount(), clampedRowCount(list.rows.size()));
    QItemSelection runs;
    int r = 0;
    while (r < rows) {
        if (!list.rows[static_cast<std::size_t>(r)].selected) {
            ++r;
            continue;
        }
        const int first = r;
        while (r < rows && list.rows[static_cast<std::size_t>(r)].selected)
            ++r;
        runs.select(model->index(first, 0), model->index(r - 1, model->columnCount() - 1));
    }
    selection.select(runs, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace tessary::results
