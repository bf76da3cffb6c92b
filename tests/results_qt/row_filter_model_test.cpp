// SPDX-License-Identifier: MIT
#include "results/marking.h"
#include "results/result_list_model.h"
#include "results/row_filter.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tessary::results;

namespace {

using Names = std::vector<std::string>;

ResultRow makeRow(const std::string &name, const std::string &folder = "/data/")
{
    ResultRow row;
    row.name = name;
    row.folder = folder;
    row.groupNumber = 1;
    row.size = 10;
    return row;
}

// Rows 0, 2 and 4 hold "jpg" in their name; row 3 in its folder.
ResultList fiveRows()
{
    ResultList list(ResultListId::Duplicates);
    list.rows = {makeRow("c.jpg"), makeRow("a.txt"), makeRow("e.JPG"), makeRow("b.txt", "/jpg/"),
                 makeRow("d.jpg")};
    return list;
}

Names namesInViewOrder(const ResultListModel &model)
{
    Names names;
    for (int r = 0; r < model.rowCount(); ++r)
        names.push_back(model.index(r, 0).data().toString().toStdString());
    return names;
}

} // namespace

TEST(FilteredResultListModel, ShowsOnlyThePassingRowsAndTranslatesTheirNumbers)
{
    ResultList list = fiveRows();
    ResultListModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    EXPECT_EQ(model.setFilter("jpg"), 1U);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(namesInViewOrder(model), (Names{"c.jpg", "e.JPG", "b.txt", "d.jpg"}));
    EXPECT_EQ(model.shownRowCount(), 4U);
    EXPECT_EQ(model.hiddenRowCount(), 1U);
    EXPECT_EQ(model.listRow(1), 2U);
    EXPECT_EQ(model.listRow(4), ResultListModel::npos);
    EXPECT_EQ(model.listRow(-1), ResultListModel::npos);
    EXPECT_EQ(model.viewRow(3), 2);
    EXPECT_EQ(model.viewRow(1), -1) << "a.txt is hidden";
    EXPECT_EQ(model.rowAt(model.index(3, 0)), &list.rows[4]);

    EXPECT_EQ(model.setFilter("zzz"), 5U);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.setFilter(""), 0U);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.viewRow(1), 1);
}

TEST(FilteredResultListModel, SortsTheShownRowsAndShowsArrivingRowsThatPass)
{
    ResultList list = fiveRows();
    ResultListModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setFilter("jpg");

    model.sort(ColName - 1, Qt::DescendingOrder);
    EXPECT_EQ(namesInViewOrder(model), (Names{"e.JPG", "d.jpg", "c.jpg", "b.txt"}));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    list.rows.push_back(makeRow("f.txt"));
    model.announceNewRows();
    EXPECT_EQ(inserted.count(), 0) << "a row the filter hides is not announced";
    list.rows.push_back(makeRow("g.jpg"));
    list.rows.push_back(makeRow("h.txt"));
    list.rows.push_back(makeRow("i.jpg"));
    model.announceNewRows();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 4);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 5);
    EXPECT_EQ(namesInViewOrder(model),
              (Names{"e.JPG", "d.jpg", "c.jpg", "b.txt", "g.jpg", "i.jpg"}));
    EXPECT_EQ(model.hiddenRowCount(), 3U);
}

TEST(FilteredResultListModel, ReloadingAppliesTheFilterToChangedRows)
{
    ResultList list = fiveRows();
    ResultListModel model(list);
    model.setFilter("jpg");
    list.rows[0].name = "c.png"; // renamed
    list.rows.erase(list.rows.begin() + 4);
    model.reloadRows();
    EXPECT_EQ(namesInViewOrder(model), (Names{"e.JPG", "b.txt"}));
}

TEST(FilteredResultListModel, MarksAndSelectionReachTheListRowBehindTheViewRow)
{
    ResultList list = fiveRows();
    ResultListModel model(list);
    QItemSelectionModel selection(&model);
    model.attachSelectionModel(&selection);
    const auto rowsFlags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    selection.select(model.index(1, 0), rowsFlags);                              // a.txt
    selection.select(model.index(2, 0), rowsFlags);                              // e.JPG
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::NoUpdate); // a.txt

    model.setFilter("jpg"); // hides a.txt, which loses its selection
    EXPECT_FALSE(list.rows[1].selected);
    EXPECT_TRUE(list.rows[2].selected);
    EXPECT_EQ(selection.selectedRows().size(), 1);
    EXPECT_TRUE(selection.isRowSelected(1, {}));
    EXPECT_FALSE(selection.currentIndex().isValid()) << "the current row is hidden";

    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(list.rows[3].marked);
    selection.select(model.index(3, 0), rowsFlags); // d.jpg
    EXPECT_TRUE(list.rows[4].selected);
    selection.select(model.index(1, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_FALSE(list.rows[2].selected);

    CopySelectionToRows(selection, list);
    std::vector<bool> flags;
    for (const ResultRow &row : list.rows)
        flags.push_back(row.selected);
    EXPECT_EQ(flags, (std::vector<bool>{false, false, false, false, true}));

    model.setFilter("");
    EXPECT_TRUE(selection.isRowSelected(4, {})) << "the selection comes back unfiltered";
    EXPECT_EQ(selection.selectedRows().size(), 1);
}

TEST(FilteredResultListModel, AccessibilityReadsTheShownRowsWithTheirCellsAndMarks)
{
    ResultList list = fiveRows();
    list.rows[2].marked = true; // e.JPG
    ResultListModel model(list);
    QTableView view;
    view.setModel(&model);
    view.show();
    InvertMarks(list);
    model.setFilter("jpg");

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 4);
    const Names names{"c.jpg", "e.JPG", "b.txt", "d.jpg"};
    const std::vector<bool> marked{true, false, true, true};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        QAccessibleInterface *cell = table->tableInterface()->cellAt(r, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), names[static_cast<std::size_t>(r)]);
        EXPECT_TRUE(cell->state().checkable);
        EXPECT_EQ(static_cast<bool>(cell->state().checked), marked[static_cast<std::size_t>(r)]);
        QAccessibleInterface *folder = table->tableInterface()->cellAt(r, 1);
        ASSERT_NE(folder, nullptr);
        EXPECT_FALSE(folder->text(QAccessible::Name).isEmpty());
    }
}
