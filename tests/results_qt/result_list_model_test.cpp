// SPDX-License-Identifier: MIT
#include "results/result_list_model.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tessary::results;

namespace {

// The tests run the table model directly over a list that they own and also change behind its
// back. Rows enter the list first and become visible once the model announces them; sorting goes
// through the model and reorders the list itself, and marks and selection are written back into
// the rows. Most checks therefore look at both sides, the model's answers and the fields of the
// rows. Where a consistency tester is attached, it watches the model's signals and aborts the run
// at the first breach of Qt's model rules.
ResultRow makeRow(const std::string &name, std::int32_t groupNumber, std::int64_t size)
{
    ResultRow row;
    row.name = name;
    row.folder = "/data/";
    row.groupNumber = groupNumber;
    row.size = size;
    return row;
}

// Appends to the list without telling any model. When a model already exists, the rows stay out of
// its row count until announceNewRows is called.
void addRows(ResultList &list, const std::vector<ResultRow> &rows)
{
    list.rows.insert(list.rows.end(), rows.begin(), rows.end());
}

// Reads the first column through the model instead of the list, so the result is the order and the
// set of rows that a view would show.
std::vector<std::string> namesInViewOrder(const ResultListModel &model)
{
    std::vector<std::string> names;
    for (int r = 0; r < model.rowCount(); ++r)
        names.push_back(model.index(r, 0).data().toString().toStdString());
    return names;
}

} // namespace

TEST(ResultListModel, StaysConsistentWhileRowsArriveInBatchesAndAfterSorts)
{
    ResultList list(ResultListId::Duplicates);
    ResultListModel model(list);
    // The tester has to exist before the first change, since it checks each insertion and reset as
    // the signals arrive.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    addRows(list, {makeRow("b.txt", 1, 300), makeRow("a.txt", 1, 300), makeRow("c.txt", 2, 10)});
    model.announceNewRows();
    EXPECT_EQ(model.shownRowCount(), 3U);
    addRows(list, {makeRow("e.txt", 2, 10), makeRow("d.txt", 3, 7000)});
    EXPECT_EQ(model.rowCount(), 3) << "rows count once announced";
    model.announceNewRows();
    model.announceNewRows(); // nothing new: no announcement

    // The arguments of rowsInserted are parent, first and last. Three rows were shown before, so
    // the second batch of two must be announced as rows 3 to 4.
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 3);
    EXPECT_EQ(inserted.at(1).at(2).toInt(), 4);
    EXPECT_EQ(model.rowCount(), 5);

    // The Col constants count from 1 and the model's sections from 0, hence the - 1. Rows of equal
    // size keep their order even when sorting downwards: b.txt stays before a.txt at 300, and
    // c.txt before e.txt at 10.
    model.sort(ColSize - 1, Qt::DescendingOrder);
    EXPECT_EQ(namesInViewOrder(model),
              (std::vector<std::string>{"d.txt", "b.txt", "a.txt", "c.txt", "e.txt"}));
    model.sort(ColName - 1, Qt::AscendingOrder);
    EXPECT_EQ(namesInViewOrder(model),
              (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
}

TEST(ResultListModel, IgnoresTheSortOfAClearedSortIndicator)
{
    ResultList list(ResultListId::Duplicates);
    // The names are out of order on purpose, so a sort by name would show in the first row.
    addRows(list, {makeRow("b", 1, 1), makeRow("a", 1, 1)});
    ResultListModel model(list);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // Qt passes column -1 when a header has no sort indicator. It names no column, so the model
    // must neither reset nor reorder, and the list must not count as sorted afterwards.
    model.sort(-1, Qt::AscendingOrder);

    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(list.rows[0].name, "b");
    EXPECT_FALSE(list.sorted);
}

TEST(ResultListModel, ShowsRowsThatChangedBehindItsBackAnew)
{
    ResultList list(ResultListId::Duplicates);
    addRows(list, {makeRow("a", 1, 1), makeRow("b", 1, 1)});
    ResultListModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // The list is now shorter than what the model has shown. That cannot be told as an insertion,
    // so announceNewRows falls back to a reset, after which the count drops from 2 to 1.
    list.rows.erase(list.rows.begin());
    model.announceNewRows();

    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(ResultListModel, CheckBoxOfTheFirstColumnIsTheMark)
{
    ResultList list(ResultListId::Duplicates);
    addRows(list, {makeRow("a", 1, 1), makeRow("b", 1, 1)});
    ResultListModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy marks(&model, &ResultListModel::marksChanged);
    // Despite its name this is the first column of the second row. Using row 1 lets the checks
    // tell a mark on the right row from one that landed on row 0.
    const QModelIndex first = model.index(1, 0);

    EXPECT_TRUE(model.flags(first).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.flags(model.index(1, 1)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The value must be invalid and not merely unchecked, because a view draws a check box for any
    // valid check state.
    EXPECT_FALSE(model.index(1, 1).data(Qt::CheckStateRole).isValid());

    EXPECT_TRUE(model.setData(first, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(list.rows[1].marked);
    EXPECT_FALSE(list.rows[0].marked);
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(marks.count(), 1);

    // Setting the state it already has still returns true, as the value was accepted; only the
    // signal is left out.
    EXPECT_TRUE(model.setData(first, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(marks.count(), 1); // no change, no signal

    EXPECT_TRUE(model.setData(first, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(list.rows[1].marked);
    EXPECT_EQ(marks.count(), 2);

    // Two refusals: the right role in a column without a check box, and the right column with a
    // role that the model does not edit.
    EXPECT_FALSE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.setData(first, QStringLiteral("x"), Qt::EditRole));
}

TEST(ResultListModel, SpaceInTheViewTogglesTheMark)
{
    ResultList list(ResultListId::Duplicates);
    addRows(list, {makeRow("a", 1, 1), makeRow("b", 1, 1)});
    ResultListModel model(list);
    QTableView view;
    view.setModel(&model);
    view.show();
    // The key acts on the current cell, so this must be a cell of the check box column.
    view.setCurrentIndex(model.index(1, 0));

    // The view hands the key to its item delegate, which turns it into a setData call with the
    // check state role; no code of the test touches the mark.
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_TRUE(list.rows[1].marked);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_FALSE(list.rows[1].marked);
}

TEST(ResultListModel, RowTextColourComesFromTheGroupPalette)
{
    struct Case
    {
        int color;
        QColor expected; // invalid: the view's default colour
    };
    // Each case adds one row in this order, so row r belongs to cases[r]. Colour -1 stands for no
    // group colour, which is not the same as colour 5: that one is a valid black brush.
    const Case cases[] = {
        {-1, QColor()},           {0, QColor(51, 153, 0)}, {1, QColor(204, 51, 0)},
        {2, QColor(0, 153, 255)}, {3, QColor(0, 0, 204)},  {4, QColor(255, 51, 153)},
        {5, QColor(0, 0, 0)},
    };
    ResultList list(ResultListId::Duplicates);
    for (const Case &c : cases) {
        ResultRow row = makeRow("f", 1, 1);
        row.color = c.color;
        list.rows.push_back(row);
    }
    ResultListModel model(list);
    for (int r = 0; r < model.rowCount(); ++r) {
        SCOPED_TRACE(r);
        const QVariant foreground = model.index(r, 2).data(Qt::ForegroundRole);
        // With an invalid variant the view falls back to its own text colour, so there is no brush
        // to compare.
        if (!cases[r].expected.isValid()) {
            EXPECT_FALSE(foreground.isValid());
            continue;
        }
        EXPECT_EQ(foreground.value<QBrush>().color(), cases[r].expected);
    }
}

TEST(ResultListModel, HeadersCarryTheOrderMarkerOfTheSortedColumn)
{
    ResultList list(ResultListId::Duplicates);
    addRows(list, {makeRow("a", 1, 5), makeRow("b", 2, 9)});
    ResultListModel model(list);
    const auto header = [&](int section) {
        return model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    };

    EXPECT_EQ(header(0), QStringLiteral("Name"));
    EXPECT_EQ(header(5), QStringLiteral("File version"));

    model.sort(ColSize - 1, Qt::AscendingOrder);
    // The marker is put in front of the title: ^ for ascending and v for descending.
    EXPECT_EQ(header(3), QStringLiteral("^ Size (Bytes)"));
    model.sort(ColSize - 1, Qt::DescendingOrder);
    EXPECT_EQ(header(3), QStringLiteral("v Size (Bytes)"));
    model.sort(ColGroupNumber - 1, Qt::AscendingOrder);
    // Sorting by another column moves the marker there, so the size column must lose its own.
    EXPECT_EQ(header(2), QStringLiteral("^ Duplicate #"));
    EXPECT_EQ(header(3), QStringLiteral("Size (Bytes)"));

    // The titles depend on the kind of list: the last column has a capital V here, unlike in the
    // list of duplicates above.
    ResultList zeroSize(ResultListId::ZeroSize);
    ResultListModel zeroModel(zeroSize);
    EXPECT_EQ(zeroModel.headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("File Version"));
}

TEST(ResultListModel, CellsShowTheRowAsTheListShowsIt)
{
    ResultList list(ResultListId::ZeroSize);
    // Neither 0xff nor 0xfe can occur in UTF-8, so each becomes one replacement character on
    // screen. File names are plain bytes, and the row has to keep them to name the same file
    // later.
    ResultRow row = makeRow("\xff\xfe-photo.jpg", -1, 0);
    // The byte 0xe9 opens a sequence of three in UTF-8, but no continuation byte follows. Only
    // that byte is replaced, and the t and the slash after it survive.
    row.folder = "/pics/\xe9t\xe9/";
    list.rows.push_back(row);
    ResultRow versioned = makeRow("tool.exe", 12, 123456);
    versioned.hasVersion = true;
    versioned.version = "5.1.2600.2180";
    list.rows.push_back(versioned);
    ResultListModel model(list);
    const auto text = [&](int r, int c) { return model.index(r, c).data().toString(); };

    EXPECT_EQ(text(0, 0), QStringLiteral("\uFFFD\uFFFD-photo.jpg"));
    EXPECT_EQ(text(0, 1), QStringLiteral("/pics/\uFFFDt\uFFFD/"));
    EXPECT_EQ(list.rows[0].name, "\xff\xfe-photo.jpg"); // the bytes stay
    // A group number of -1 means no group and shows as a single space, not as a padded number.
    EXPECT_EQ(text(0, 2), QStringLiteral(" "));
    // Numbers are padded to ten characters: nine spaces before 0, eight before 12 and four before
    // 123456.
    EXPECT_EQ(text(0, 3), QStringLiteral("         0"));
    // The time of this row was never set; it shows as a full date and not as an empty cell.
    EXPECT_EQ(text(0, 4), QStringLiteral("1899/12/30 00:00:00"));
    EXPECT_EQ(text(0, 5), QString());
    EXPECT_EQ(text(1, 2), QStringLiteral("        12"));
    EXPECT_EQ(text(1, 3), QStringLiteral("    123456"));
    EXPECT_EQ(text(1, 5), QStringLiteral("5.1.2600.2180"));

    const int right = static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 0; c < model.columnCount(); ++c) {
        SCOPED_TRACE(c);
        const bool number = c == ColGroupNumber - 1 || c == ColSize - 1;
        const QVariant alignment = model.index(0, c).data(Qt::TextAlignmentRole);
        // Comparing two booleans checks both directions: the number columns must be right-aligned,
        // and the others must not be.
        EXPECT_EQ(alignment.isValid() && alignment.toInt() == right, number);
    }
    // The address is compared, so rowAt has to hand out the list's own row and not a copy. An
    // index outside the model gives null.
    EXPECT_EQ(model.rowAt(model.index(1, 3)), &list.rows[1]);
    EXPECT_EQ(model.rowAt(QModelIndex()), nullptr);
}

TEST(ResultListModel, SelectionFollowsTheRowsThroughASort)
{
    ResultList list(ResultListId::Duplicates);
    addRows(list,
            {makeRow("c", 1, 30), makeRow("a", 1, 10), makeRow("b", 1, 20), makeRow("d", 1, 40)});
    ResultListModel model(list);
    QItemSelectionModel selection(&model);
    // From here on, changes of the selection are written to the selected flags, and the model can
    // restore selection and current row after a sort.
    model.attachSelectionModel(&selection);
    const auto rowsFlags = QItemSelectionModel::Select | QItemSelectionModel::Rows;

    selection.select(model.index(0, 0), rowsFlags);                              // "c"
    selection.select(model.index(3, 0), rowsFlags);                              // "d"
    // NoUpdate moves the current row without selecting it, so "b" tests that the current row is
    // carried along separately from the selected ones.
    selection.setCurrentIndex(model.index(2, 0), QItemSelectionModel::NoUpdate); // "b"
    EXPECT_TRUE(list.rows[0].selected);
    EXPECT_FALSE(list.rows[1].selected);
    EXPECT_TRUE(list.rows[3].selected);

    // The rows move as follows: "c" from 0 to 2, "b" from 2 to 1, while "d" stays at 3. Flags and
    // selection must name the new places.
    model.sort(ColName - 1, Qt::AscendingOrder); // a b c d

    EXPECT_FALSE(list.rows[0].selected);
    EXPECT_FALSE(list.rows[1].selected);
    EXPECT_TRUE(list.rows[2].selected);
    EXPECT_TRUE(list.rows[3].selected);
    EXPECT_FALSE(selection.isRowSelected(0, {}));
    EXPECT_TRUE(selection.isRowSelected(2, {}));
    EXPECT_TRUE(selection.isRowSelected(3, {}));
    EXPECT_EQ(selection.currentIndex().row(), 1);

    // The link must outlive the sort: a later change still reaches the row now behind that index.
    selection.select(model.index(2, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_FALSE(list.rows[2].selected);
    EXPECT_TRUE(list.rows[3].selected);
}

TEST(ResultListModel, SelectionCopiesBetweenViewAndRows)
{
    ResultList list(ResultListId::Duplicates);
    addRows(list, {makeRow("a", 1, 1), makeRow("b", 1, 1), makeRow("c", 1, 1), makeRow("d", 1, 1),
                   makeRow("e", 1, 1)});
    ResultListModel model(list);
    // This selection model is not attached, so nothing is copied until one of the two functions is
    // called.
    QItemSelectionModel selection(&model);

    list.rows[1].selected = true;
    list.rows[2].selected = true;
    list.rows[4].selected = true;
    SelectRowsFromList(selection, list);
    EXPECT_EQ(selection.selectedRows().size(), 3);
    EXPECT_TRUE(selection.isRowSelected(1, {}));
    EXPECT_TRUE(selection.isRowSelected(4, {}));
    EXPECT_FALSE(selection.isRowSelected(3, {}));

    // The flags in the list still name rows 1, 2 and 4 at this point. The copy has to clear those
    // as well as set row 0.
    selection.select(model.index(0, 0),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    CopySelectionToRows(selection, list);
    std::vector<bool> flags;
    for (const ResultRow &row : list.rows)
        flags.push_back(row.selected);
    EXPECT_EQ(flags, (std::vector<bool>{true, false, false, false, false}));
}
