// SPDX-License-Identifier: MIT
#include "window/result_area.h"

#include "desktop/translated_text.h"
#include "results/mark_status.h"
#include "results/result_list_model.h"
#include "results/row_filter.h"
#include "window/main_window_controls.h"
#include "window/preview_pane.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>

#include <algorithm>

namespace tessary::window {

namespace {

// Keeps the tabs, tables, filter box and preview in step with the result lists. The lists hold the
// rows and the models present them, so a change to a list is followed by a call that makes its
// model reload or redraw. m_visible names the list that the filter box and the hidden-rows line
// describe, and showList() sets it before it refreshes them. While a list is being filled, its
// table is hidden and showNewRows() passes it over; setListFilling() reloads it at the end.
constexpr int kVersionColumn = results::ColVersion - 1;

std::size_t at(int list)
{
    return static_cast<std::size_t>(list);
}

} // namespace

ResultArea::ResultArea(MainWindowControls &controls, results::ResultLists &lists)
    : m_controls(controls)
    , m_lists(lists)
{
    // The lists take over the box's starting state here; later changes go through
    // setWholeGroups().
    for (results::ResultList &list : m_lists.lists)
        list.wholeGroups = m_controls.wholeGroupsBox->isChecked();
}

results::ResultList &ResultArea::visibleList()
{
    return m_lists.lists[at(m_visible)];
}

const results::ResultList &ResultArea::visibleList() const
{
    return m_lists.lists[at(m_visible)];
}

void ResultArea::showList(int index)
{
    // The stack shows the page it switches to, so a list being filled has to be hidden after the
    // switch, not before.
    m_controls.listStack->setCurrentIndex(index);
    if (isListFilling(index))
        m_controls.resultViews[at(index)]->hide();
    m_visible = index;
    showFilterOfVisibleList();
}

void ResultArea::showFirstListWithRows()
{
    using results::ResultListId;
    // The order is the preference: the first of these lists with rows gets the tab. When all are
    // empty, the current tab stays.
    for (const ResultListId id : {ResultListId::Duplicates, ResultListId::Portions,
                                  ResultListId::SameName, ResultListId::ZeroSize}) {
        const int list = static_cast<int>(id);
        if (!m_lists.lists[at(list)].rows.empty()) {
            m_controls.listTabs->setCurrentIndex(list);
            return;
        }
    }
}

void ResultArea::setListFilling(int list, bool filling)
{
    // A repeated call with the same value stops here, so it causes no further reload.
    if (m_filling[at(list)] == filling)
        return;
    m_filling[at(list)] = filling;
    // The stacked pages show only the current list; a list being filled is
    // hidden even there.
    m_controls.resultViews[at(list)]->setVisible(!filling
                                                 && m_controls.listStack->currentIndex() == list);
    // showNewRows() skipped this list during the filling, so the model catches up with all its
    // rows in one go.
    if (!filling)
        m_controls.resultModels[at(list)]->reloadRows();
}

bool ResultArea::isListFilling(int list) const
{
    return m_filling[at(list)];
}

void ResultArea::showNewRows()
{
    for (int list = 0; list < results::kListCount; ++list)
        if (!isListFilling(list))
            m_controls.resultModels[at(list)]->announceNewRows();
}

void ResultArea::reloadRows(int list)
{
    m_controls.resultModels[at(list)]->reloadRows();
}

void ResultArea::reloadAllLists()
{
    for (results::ResultListModel *model : m_controls.resultModels)
        model->reloadRows();
}

void ResultArea::recountLists(const std::array<bool, results::kListCount> &lists, bool sorted)
{
    for (int i = 0; i < results::kListCount; ++i) {
        if (!lists[at(i)])
            continue;
        // The captions are built from the lists, so the counts have to be renewed before
        // refreshTabCaptions() runs.
        m_lists.updateCount(i);
        if (sorted)
            m_controls.resultModels[at(i)]->reloadAfterSort();
        else
            m_controls.resultModels[at(i)]->reloadRows();
    }
    refreshTabCaptions();
}

void ResultArea::refreshTabCaptions()
{
    for (int i = 0; i < results::kListCount; ++i)
        m_controls.listTabs->setTabText(
            i, desktop::TranslatedText(results::TabCaptionMessage(m_lists.lists[at(i)])));
}

void ResultArea::showChangedMarks(int list, bool reordered)
{
    results::ResultListModel *model = m_controls.resultModels[at(list)];
    // Without a new order the rows stay where they are, and redrawing the cells is enough.
    if (reordered)
        model->reloadAfterSort();
    else
        model->refreshCells();
    m_controls.markStatus->restart();
}

void ResultArea::sortByColumn(int list, int column)
{
    results::ResultList &target = m_lists.lists[at(list)];
    // The order flips between 0 and 1 whichever column is given: after a sort with order 0, the
    // next one uses 1, even on another column.
    const int order = (target.sortOrder + 1) % 2;
    target.sortResultList(column, order);
    m_controls.resultModels[at(list)]->reloadAfterSort();
}

void ResultArea::setFilterOfVisibleList(const QString &text)
{
    m_controls.resultModels[at(m_visible)]->setFilter(text.toStdString());
    // When the text came from the box itself, it is already equal and is not set again, which
    // would move the cursor to the end. Otherwise the signals are blocked, so that setText() does
    // not report a change to the box's listeners.
    if (m_controls.filterEdit->text() != text) {
        const QSignalBlocker quiet(m_controls.filterEdit);
        m_controls.filterEdit->setText(text);
    }
    updateHiddenRowsLine();
    m_controls.markStatus->restart();
}

// Runs the other way from setFilterOfVisibleList(): the box takes the text of the list's filter,
// and the model is left alone.
void ResultArea::showFilterOfVisibleList()
{
    const QString text = QString::fromStdString(visibleList().filter.text());
    if (m_controls.filterEdit->text() != text) {
        const QSignalBlocker quiet(m_controls.filterEdit);
        m_controls.filterEdit->setText(text);
    }
    updateHiddenRowsLine();
}

void ResultArea::setWholeGroups(bool wholeGroups)
{
    // Unlike the filter, which is set for the visible list, this applies to the models of all
    // lists.
    for (results::ResultListModel *model : m_controls.resultModels)
        model->setWholeGroups(wholeGroups);
    if (m_controls.wholeGroupsBox->isChecked() != wholeGroups) {
        const QSignalBlocker quiet(m_controls.wholeGroupsBox);
        m_controls.wholeGroupsBox->setChecked(wholeGroups);
    }
    updateHiddenRowsLine();
    m_controls.markStatus->restart();
}

void ResultArea::updateHiddenRowsLine()
{
    const std::size_t hidden = m_controls.resultModels[at(m_visible)]->hiddenRowCount();
    m_controls.hiddenRowsLabel->setText(
        desktop::TranslatedText(results::HiddenRowsMessage(hidden)));
}

// Qt sends ShortcutOverride before it looks for a shortcut on the key, so both event types count,
// and both arrive as a QKeyEvent. With an empty filter box the answer is false, which leaves Esc
// to its other uses.
bool ResultArea::isFilterEscape(QEvent *event) const
{
    const bool keyEvent
        = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (!keyEvent || m_controls.filterEdit->text().isEmpty())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

void ResultArea::previewRow(int list)
{
    showPreviewOf(list);
    m_controls.markStatus->restart();
}

// Unlike previewRow(), this ignores a list that is not visible and does not restart the mark
// status.
void ResultArea::previewCurrentRow(int list)
{
    if (list == m_visible)
        showPreviewOf(list);
}

void ResultArea::showPreviewOf(int list)
{
    m_controls.preview->preview(
        m_controls.resultModels[at(list)]->rowAt(m_controls.resultViews[at(list)]->currentIndex()));
}

// A view gives itself a current row on focus, which the user has not chosen.
// With a filter on, a view row is not the list row of that number: the model
// translates.
int ResultArea::selectedRowOfVisibleList() const
{
    const QTableView *view = m_controls.resultViews[at(m_visible)];
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !view->selectionModel()->isRowSelected(current.row(), {}))
        return -1;
    // If a filter hides list rows 0 and 1, view row 0 stands for list row 2. A view row without a
    // list row gives -1, the same as no selection.
    const std::size_t row = m_controls.resultModels[at(m_visible)]->listRow(current.row());
    return row == results::ResultListModel::npos ? -1 : static_cast<int>(row);
}

// A column is shown unless it is hidden or has been made zero wide.
results::VisibleColumns ResultArea::visibleColumns() const
{
    const QTableView *view = m_controls.resultViews[at(m_visible)];
    results::VisibleColumns shown{};
    for (int c = 0; c < results::kColumnCount; ++c)
        shown[at(c)] = !view->isColumnHidden(c) && view->columnWidth(c) > 0;
    // The version column is an exception: while hidden it still counts as shown. It is left out
    // only when it is not hidden but has zero width.
    shown[at(kVersionColumn)] = shown[at(kVersionColumn)] || view->isColumnHidden(kVersionColumn);
    return shown;
}

void ResultArea::showVersionColumns()
{
    const bool wanted = m_controls.showVersionsBox->isChecked();
    for (int i = 0; i < results::kListCount; ++i) {
        // Only a list with the version flag can hold versions: the others
        // need no look at their rows.
        const results::ResultList &list = m_lists.lists[at(i)];
        // The ticked box shows the column in every list. Without it, a list tagged "Ver" still
        // shows the column as soon as one row has a version.
        const bool shown
            = wanted
              || (list.tag == "Ver"
                  && std::any_of(list.rows.begin(), list.rows.end(),
                                 [](const results::ResultRow &row) { return row.hasVersion; }));
        QTableView *view = m_controls.resultViews[at(i)];
        // Hidden being equal to shown means the column is in the wrong state; otherwise the view
        // is left alone.
        if (view->isColumnHidden(kVersionColumn) == shown)
            view->setColumnHidden(kVersionColumn, !shown);
    }
}

} // namespace tessary::window
