// SPDX-License-Identifier: MIT
#include "results/group_colors.h"
#include "results/marking.h"
#include "results/result_list_model.h"
#include "results/row_filter.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QBrush>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tessary::results;

namespace {

using Names = std::vector<std::string>;

// These tests put a filter between the list and the view, so a row number in the view no longer
// equals the one in the list. The model translates between the two for reading, marking, selecting
// and announcing new rows, while hidden rows stay in the list untouched except for their
// selection. A small list with matches in the names and in one folder is used by nearly all the
// tests. The last two look at the outcome from outside, through Qt's accessibility interface and
// through the colours of rows shown only for their group.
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

// Asks the model and not the list, so rows hidden by the filter are missing from the result.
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

    // The result is the number of hidden rows, here only a.txt. Upper and lower case match alike,
    // and the folder is searched as well as the name.
    EXPECT_EQ(model.setFilter("jpg"), 1U);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(namesInViewOrder(model), (Names{"c.jpg", "e.JPG", "b.txt", "d.jpg"}));
    EXPECT_EQ(model.shownRowCount(), 4U);
    EXPECT_EQ(model.hiddenRowCount(), 1U);
    // The view shows list rows 0, 2, 3 and 4, so view row 1 is list row 2, and in the other
    // direction list row 3 is view row 2.
    EXPECT_EQ(model.listRow(1), 2U);
    // Numbers past the last shown row or below zero give npos, so a caller has to test for it
    // before indexing the list.
    EXPECT_EQ(model.listRow(4), ResultListModel::npos);
    EXPECT_EQ(model.listRow(-1), ResultListModel::npos);
    EXPECT_EQ(model.viewRow(3), 2);
    EXPECT_EQ(model.viewRow(1), -1) << "a.txt is hidden";
    EXPECT_EQ(model.rowAt(model.index(3, 0)), &list.rows[4]);

    EXPECT_EQ(model.setFilter("zzz"), 5U);
    EXPECT_EQ(model.rowCount(), 0);
    // An empty filter lets every row pass, and view and list numbers agree again.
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
    // Of these three rows h.txt is hidden. The two that pass are neighbours in the view, so one
    // announcement for view rows 4 to 5 covers both.
    list.rows.push_back(makeRow("g.jpg"));
    list.rows.push_back(makeRow("h.txt"));
    list.rows.push_back(makeRow("i.jpg"));
    model.announceNewRows();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 4);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 5);
    // Arriving rows go to the end even though the list was sorted before; they are not sorted in.
    EXPECT_EQ(namesInViewOrder(model),
              (Names{"e.JPG", "d.jpg", "c.jpg", "b.txt", "g.jpg", "i.jpg"}));
    // The hidden rows are a.txt, f.txt and h.txt.
    EXPECT_EQ(model.hiddenRowCount(), 3U);
}

TEST(FilteredResultListModel, ReloadingAppliesTheFilterToChangedRows)
{
    ResultList list = fiveRows();
    ResultListModel model(list);
    model.setFilter("jpg");
    // The model is not told of either change. Only reloadRows filters afresh: the renamed row
    // drops out, and the erased one was d.jpg.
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
    // The current row is the one about to be hidden, so the filter has to deal with a current row
    // that has no place in the view any more.
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::NoUpdate); // a.txt

    model.setFilter("jpg"); // hides a.txt, which loses its selection
    EXPECT_FALSE(list.rows[1].selected);
    EXPECT_TRUE(list.rows[2].selected);
    EXPECT_EQ(selection.selectedRows().size(), 1);
    // e.JPG was view row 2 and is now view row 1; its selection must move with it.
    EXPECT_TRUE(selection.isRowSelected(1, {}));
    EXPECT_FALSE(selection.currentIndex().isValid()) << "the current row is hidden";

    // View row 2 is b.txt, which is list row 3. Using the view number directly would mark e.JPG
    // instead.
    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(list.rows[3].marked);
    selection.select(model.index(3, 0), rowsFlags); // d.jpg
    EXPECT_TRUE(list.rows[4].selected);
    selection.select(model.index(1, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_FALSE(list.rows[2].selected);

    // The copy translates too: the selected view row 3 is d.jpg, so the flag belongs to list row
    // 4.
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
    // The marks are inverted in the rows themselves, after the view was shown. Only e.JPG ends up
    // unmarked, so a state remembered from before would have every value wrong.
    InvertMarks(list);
    model.setFilter("jpg");

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&view);
    // These checks stop the test, since the pointers are used right after them.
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
        // The checked state is a bit-field and the expected value a vector<bool> element, so the
        // cast gives the comparison a plain bool.
        EXPECT_EQ(static_cast<bool>(cell->state().checked), marked[static_cast<std::size_t>(r)]);
        QAccessibleInterface *folder = table->tableInterface()->cellAt(r, 1);
        ASSERT_NE(folder, nullptr);
        EXPECT_FALSE(folder->text(QAccessible::Name).isEmpty());
    }
}

// With whole groups the rows of a matching group show, in their group's
// colour faded toward the base; an arriving row that matches brings the
// earlier rows of its group along.
TEST(FilteredResultListModel, ShowsWholeGroupsWithTheOtherRowsInAFadedColour)
{
    // Group 1 holds a.jpg and a.txt in colour 0. Group 2 holds b.txt without a colour and c.txt in
    // colour 1, and at first none of its rows match.
    ResultList list(ResultListId::Duplicates);
    list.rows = {makeRow("a.jpg"), makeRow("a.txt"), makeRow("b.txt"), makeRow("c.txt")};
    list.rows[2].groupNumber = 2;
    list.rows[3].groupNumber = 2;
    list.rows[3].color = 1;
    list.rows[0].color = 0;
    list.rows[1].color = 0;
    ResultListModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QColor base(0x24, 0x24, 0x24);
    const QColor text(0xee, 0xee, 0xee);
    // The second argument is the list's normal text colour, which is what a row without a group
    // colour is faded from.
    model.setListBase(base, text);
    const std::array<QColor, kGroupColorCount> colors = GroupColorsOn(base);
    const auto foreground
        = [&](int r) { return model.index(r, 0).data(Qt::ForegroundRole).value<QBrush>().color(); };

    model.setFilter("jpg");
    EXPECT_EQ(model.rowCount(), 1);
    // The result is again the number of hidden rows: a.txt joins a.jpg, and the two rows of group
    // 2 stay hidden.
    EXPECT_EQ(model.setWholeGroups(true), 2U);
    EXPECT_EQ(namesInViewOrder(model), (Names{"a.jpg", "a.txt"}));
    EXPECT_EQ(foreground(0), colors[0]);
    EXPECT_EQ(foreground(1), FadedToward(colors[0], base));
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(list.rows[1].marked) << "a row shown for its group is ticked by hand";

    // The match arrives last, but it also brings in b.txt and c.txt, which lie before it. The view
    // keeps the order of the list, so all three appear after a.txt with the new row at the end.
    list.rows.push_back(makeRow("d.jpg"));
    list.rows.back().groupNumber = 2;
    model.announceNewRows();
    EXPECT_EQ(namesInViewOrder(model), (Names{"a.jpg", "a.txt", "b.txt", "c.txt", "d.jpg"}));
    EXPECT_EQ(foreground(2), FadedToward(text, base)) << "no group colour: the list's text";
    EXPECT_EQ(foreground(3), FadedToward(colors[1], base));
    EXPECT_EQ(model.hiddenRowCount(), 0U);

    // Only the rows that match by themselves remain, which hides a.txt, b.txt and c.txt.
    EXPECT_EQ(model.setWholeGroups(false), 3U);
    EXPECT_EQ(namesInViewOrder(model), (Names{"a.jpg", "d.jpg"}));
    EXPECT_FALSE(model.index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color()
                 == FadedToward(colors[0], base));
}
