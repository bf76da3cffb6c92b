// SPDX-License-Identifier: MIT
#include "window/tooltips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>

#include <gtest/gtest.h>
#include <memory>

namespace tessary::window {
namespace {

// The items are made without an owner; appendRow() hands them to the model, which deletes them.
QList<QStandardItem *> rowOf(const QStringList &cells)
{
    QList<QStandardItem *> row;
    for (const QString &cell : cells)
        row.append(new QStandardItem(cell));
    return row;
}

// A list view over a model with these headers, shown so that rows have a place.
class ListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The row last hinted is remembered outside the fixture. Without forgetting it before and
        // after a test, a hover could be taken for a repeat of one in an earlier test and set no
        // text.
        ForgetListHintRow();
        window.resize(800, 300);
        tooltip.create(&window);
        view = new QTableView(&window);
        view->setModel(&model);
        view->resize(780, 280);
        window.show();
    }

    void TearDown() override { ForgetListHintRow(); }

    void setHeaders(const QStringList &headers) { model.setHorizontalHeaderLabels(headers); }

    // The centre of the row's first cell, in the coordinates of the view's viewport. The row has
    // to be in the model already, or there is no rectangle to take the centre of.
    QPoint pointOf(int row) const { return view->visualRect(model.index(row, 0)).center(); }

    // Calls the hint function directly, so a test needs neither a real pointer nor an attached
    // filter.
    void hover(int row, ListHintKind kind)
    {
        const QPoint point = pointOf(row);
        ShowListHint(point.x(), point.y(), view, &tooltip, kind);
    }

    // Owns the view. Members are destroyed in reverse order, so the model and the tooltip go first
    // and the view goes last, with its window.
    QWidget window;
    Tooltips tooltip;
    QStandardItemModel model;
    QTableView *view = nullptr;
};

using ShowListHintTest = ListFixture;

TEST_F(ShowListHintTest, ResultRowsListTheirCellsWithoutOrderMarkersOrBlankCells)
{
    // The marks in front of two captions show the sort order and must not reach the hint: "^ Name"
    // becomes "Name".
    setHeaders({QStringLiteral("^ Name"), QStringLiteral("In Folder"),
                QStringLiteral("Duplicate #"), QStringLiteral("v Size (Bytes)"),
                QStringLiteral("Date Modified")});
    // The padding of the size is kept. Its five leading blanks follow the one after the colon, so
    // the expected text has six.
    model.appendRow(rowOf({QStringLiteral("a.jpg"), QStringLiteral("/photos/"), QStringLiteral("3"),
                           QStringLiteral("     1,024"), QStringLiteral("2024-03-05 10:00")}));
    model.appendRow(
        rowOf({QStringLiteral("empty.txt"), QStringLiteral("/docs/"), QStringLiteral("   "),
               QStringLiteral("         0"), QStringLiteral("2024-03-06 11:00")}));

    hover(0, ListHintKind::ResultList);
    EXPECT_EQ(tooltip.toolText(view), QStringLiteral("Name: a.jpg\nIn Folder: /photos/\n"
                                                     "Duplicate #: 3\nSize (Bytes):      1,024\n"
                                                     "Date Modified: 2024-03-05 10:00"));
    hover(1, ListHintKind::ResultList);
    // Five columns less the one whose cell holds just blanks leave four lines, and so three line
    // breaks.
    EXPECT_EQ(tooltip.toolText(view).count(QLatin1Char('\n')), 3) << "four lines";
    EXPECT_FALSE(tooltip.toolText(view).contains(QStringLiteral("Duplicate #")));
}

TEST_F(ShowListHintTest, PathRowsSayWhetherTheyExclude)
{
    setHeaders({QStringLiteral("Path"), QStringLiteral("Sub-folder"), QStringLiteral("Min. Size"),
                QStringLiteral("Max. Size"), QStringLiteral("Date"),
                QStringLiteral("Search Target")});
    model.appendRow(rowOf({QStringLiteral("/home/ann/*.jpg"), QStringLiteral("Yes"), QString(),
                           QStringLiteral("100"), QString(), QStringLiteral("Yes")}));
    // The exclude line has no column of its own. It comes from the number under this role on the
    // first cell, where 1 reads as "No" and 2 as "Yes", and it is placed right after the path.
    model.item(0, 0)->setData(1, kPathEntryIconRole);
    // Just two of the six columns get an item. Columns without one are left out like blank cells,
    // so the hint ends after the sub-folder line.
    model.appendRow(rowOf({QStringLiteral("/tmp/"), QStringLiteral("Yes")}));
    model.item(1, 0)->setData(2, kPathEntryIconRole);

    hover(0, ListHintKind::PathList);
    EXPECT_EQ(tooltip.toolText(view),
              QStringLiteral("Path: /home/ann/*.jpg\nExclude: No\nSub-folder: Yes\n"
                             "Max. Size: 100\nSearch Target: Yes"));
    hover(1, ListHintKind::PathList);
    EXPECT_EQ(tooltip.toolText(view), QStringLiteral("Path: /tmp/\nExclude: Yes\nSub-folder: Yes"));
}

TEST_F(ShowListHintTest, FolderRowsStartWithTheirTextAlone)
{
    setHeaders({QStringLiteral("Folder")});
    model.appendRow(rowOf({QStringLiteral("/home/ann/")}));
    // This kind puts no caption in front of the first cell, so "Folder: " must not appear.
    hover(0, ListHintKind::FolderList);
    EXPECT_EQ(tooltip.toolText(view), QStringLiteral("/home/ann/"));
}

TEST_F(ShowListHintTest, HiddenColumnsAreLeftOut)
{
    setHeaders({QStringLiteral("Name"), QStringLiteral("key"), QStringLiteral("In Folder")});
    model.appendRow(rowOf({QStringLiteral("a"), QStringLiteral("00001"), QStringLiteral("/x/")}));
    // The hidden cell holds text, so its line is missing because of the hidden column and not
    // because the cell is blank.
    view->setColumnHidden(1, true);
    hover(0, ListHintKind::ResultList);
    EXPECT_EQ(tooltip.toolText(view), QStringLiteral("Name: a\nIn Folder: /x/"));
}

TEST_F(ShowListHintTest, TheSameRowIsNotShownAgainUntilThePointerLeavesIt)
{
    setHeaders({QStringLiteral("Name")});
    model.appendRow(rowOf({QStringLiteral("a")}));
    model.appendRow(rowOf({QStringLiteral("b")}));

    hover(0, ListHintKind::ResultList);
    // A probe: if the second hover over row 0 built the hint again, this text would be replaced by
    // "Name: a".
    tooltip.setToolText(view, QStringLiteral("changed elsewhere"));
    hover(0, ListHintKind::ResultList);
    EXPECT_EQ(tooltip.toolText(view), QStringLiteral("changed elsewhere"));

    hover(1, ListHintKind::ResultList);
    EXPECT_EQ(tooltip.toolText(view), QStringLiteral("Name: b"));

    const QRect last = view->visualRect(model.index(1, 0));
    // Forty pixels below the last row there is no row. That has to clear the text and also forget
    // row 1, or the next hover over it would count as a repeat and leave the text empty.
    ShowListHint(last.center().x(), last.bottom() + 40, view, &tooltip, ListHintKind::ResultList);
    EXPECT_EQ(tooltip.toolText(view), QString()) << "over no row";
    hover(1, ListHintKind::ResultList);
    EXPECT_EQ(tooltip.toolText(view), QStringLiteral("Name: b")) << "the row was forgotten";
}

TEST_F(ShowListHintTest, TheSameRowNumberInAnotherListIsAnotherRow)
{
    setHeaders({QStringLiteral("Name")});
    model.appendRow(rowOf({QStringLiteral("a")}));
    QStandardItemModel otherModel;
    otherModel.setHorizontalHeaderLabels({QStringLiteral("Name")});
    otherModel.appendRow(rowOf({QStringLiteral("other")}));
    auto *other = new QTableView(&window);
    other->setModel(&otherModel);
    other->resize(400, 200);
    other->show();

    // Makes row 0 of the first list the remembered row. The other list is then hovered at its own
    // row 0, so a memory that kept the number without the view would skip the hint.
    hover(0, ListHintKind::ResultList);
    const QPoint point = other->visualRect(otherModel.index(0, 0)).center();
    ShowListHint(point.x(), point.y(), other, &tooltip, ListHintKind::ResultList);
    EXPECT_EQ(tooltip.toolText(other), QStringLiteral("Name: other"));
}

TEST_F(ShowListHintTest, PointerMovesOverAnAttachedListSetTheHint)
{
    setHeaders({QStringLiteral("Name")});
    model.appendRow(rowOf({QStringLiteral("moved")}));
    bool hintsOn = true;
    // The callback is asked when the pointer moves, not when the list is attached, so switching
    // hints off or on works without attaching again. It refers to the local flag, which has to be
    // alive whenever it is called.
    AttachListHint(
        view, [this, &hintsOn] { return hintsOn ? &tooltip : nullptr; }, ListHintKind::ResultList);
    const QPointF point = pointOf(0);
    // Sent to the viewport, since that is the widget of an item view that receives the mouse. No
    // button is pressed, as in a plain hover.
    QMouseEvent move(QEvent::MouseMove, point, view->viewport()->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);

    hintsOn = false;
    QApplication::sendEvent(view->viewport(), &move);
    // The list is not even registered yet: with a null tooltip the move leaves no trace.
    EXPECT_FALSE(tooltip.hasTool(view)) << "no hint while tool tips are off";
    hintsOn = true;
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_EQ(tooltip.toolText(view), QStringLiteral("Name: moved"));
}

TEST_F(ShowListHintTest, TheHintShowsOverTheRowsInPlaceOfTheModelsOwnTips)
{
    setHeaders({QStringLiteral("Name")});
    model.appendRow(rowOf({QStringLiteral("shown.txt")}));
    // Gives the view a tip it would show by itself, so the test fails if the help event reaches
    // the view's normal handling first.
    model.item(0, 0)->setToolTip(QStringLiteral("the model's own tip"));
    hover(0, ListHintKind::ResultList);
    const QPoint point = pointOf(0);
    QHelpEvent help(QEvent::ToolTip, point, view->viewport()->mapToGlobal(point));
    QApplication::sendEvent(view->viewport(), &help);
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Name: shown.txt")))
        << QToolTip::text().toStdString();
    // The shown tip belongs to the whole application, so it is taken down before another test
    // looks at it.
    QToolTip::hideText();
}

TEST(Tooltips, RegistersEachControlOnce)
{
    QWidget form;
    auto *button = new QPushButton(&form);
    Tooltips tooltip;
    // Before create() a control is refused, and the refusal must leave nothing behind: the same
    // button is accepted two lines further on.
    EXPECT_FALSE(tooltip.addTool(button, QStringLiteral("x"))) << "not created yet";
    EXPECT_TRUE(tooltip.create(&form));
    EXPECT_TRUE(tooltip.addTool(button, QStringLiteral("Start the search")));
    // A second registration is refused and keeps the first text; setToolText() is the way to
    // change it.
    EXPECT_FALSE(tooltip.addTool(button, QStringLiteral("again")));
    EXPECT_EQ(tooltip.toolText(button), QStringLiteral("Start the search"));
    EXPECT_EQ(tooltip.toolCount(), 1);
}

TEST(Tooltips, ForgetsADestroyedControl)
{
    QWidget form;
    Tooltips tooltip;
    tooltip.create(&form);
    auto *list = new QListWidget(&form);
    tooltip.addTool(list, QStringLiteral("hint"));
    // Deleting the child also takes it out of the form, so the form does not delete it again. The
    // tooltip has to drop its entry by itself, or it would keep a pointer to a dead widget.
    delete list;
    EXPECT_EQ(tooltip.toolCount(), 0);
}

TEST(Tooltips, KeepsTheDelaysByType)
{
    Tooltips tooltip;
    tooltip.setDelayTime(Tooltips::kDelayAutoPop, 20000);
    EXPECT_EQ(tooltip.delayTime(Tooltips::kDelayAutoPop), 20000);
    // The automatic type sets all three delays from one value, replacing the 20000 set before: 400
    // for the initial delay, ten times that, 4000, for the time shown, and a fifth, 80, for the
    // reshow.
    tooltip.setDelayTime(Tooltips::kDelayAutomatic, 400);
    EXPECT_EQ(tooltip.delayTime(Tooltips::kDelayInitial), 400);
    EXPECT_EQ(tooltip.delayTime(Tooltips::kDelayAutoPop), 4000);
    EXPECT_EQ(tooltip.delayTime(Tooltips::kDelayReshow), 80);
}

TEST(Tooltips, ShowsTheTextOfTheControlUnderTheHelpEvent)
{
    QWidget form;
    form.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("Go"), &form);
    auto *silent = new QPushButton(QStringLiteral("No hint"), &form);
    // Moved down so that the two buttons do not lie on top of each other.
    silent->move(0, 50);
    form.show();
    Tooltips tooltip;
    tooltip.create(&form);
    tooltip.addTool(button, QStringLiteral("Start <the> search"));
    // Registered without a text, which is a valid state: the control is known but has nothing to
    // show.
    tooltip.addTool(silent);

    // The event goes straight to the button, so no pointer position or waiting time takes part.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QApplication::sendEvent(button, &help));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), tooltip.shownText(button));
    // The shown text is rich text, so the angle brackets have to be escaped or the word between
    // them would be read as a tag and vanish.
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Start &lt;the&gt; search")));

    tooltip.setToolText(button, QStringLiteral("Changed"));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Changed"))) << "the shown hint follows";
    QToolTip::hideText();
    QHelpEvent none(QEvent::ToolTip, QPoint(5, 5), silent->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(silent, &none);
    // A new event starts out as accepted, so this holds just when a handler has ignored it.
    EXPECT_FALSE(none.isAccepted()) << "an empty text shows no hint";
}

TEST(FormatTipText, WrapsLinesToTheWidthAndKeepsTheirBlanks)
{
    const QFontMetrics metrics(QApplication::font());
    // Measured from the very words the first line should hold, so the break falls after "and"
    // whatever font the machine has.
    const int width = metrics.horizontalAdvance(QStringLiteral("Protect Windows and"));
    const QString shown = FormatTipText(
        QStringLiteral("Protect Windows and Program Files folders.\nSize:     1"), metrics, width);
    ASSERT_TRUE(shown.startsWith(QStringLiteral("<p style=\"white-space:pre\">")));
    QString inner = shown;
    // Takes off the paragraph tags and leaves the line breaks, so that the split below yields
    // plain lines that can be measured.
    inner.remove(QRegularExpression(QStringLiteral("</?p[^>]*>")));
    const QStringList lines = inner.split(QStringLiteral("<br>"));
    // The first source line needs at least two lines at this width, and the size line adds one.
    ASSERT_GE(lines.size(), 3);
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("Protect Windows and"));
    EXPECT_EQ(lines.last(), QStringLiteral("Size:     1"));

    // A width of 0 turns wrapping off. An empty text gives an empty string, without even the
    // paragraph around it.
    const QString unwrapped = FormatTipText(QStringLiteral("a b c d e f g h"), metrics, 0);
    EXPECT_TRUE(unwrapped.contains(QStringLiteral("a b c d e f g h")));
    EXPECT_EQ(FormatTipText(QString(), metrics, 100), QString());
}

TEST(FormatTipText, BreaksAWordLongerThanTheWidth)
{
    const QFontMetrics metrics(QApplication::font());
    const QString word = QStringLiteral("/a/very/long/folder/name/without/blanks/");
    // At a third of its own width the word cannot fit in fewer than three lines, and it has no
    // blank to break at.
    const int width = metrics.horizontalAdvance(word) / 3;
    QString inner = FormatTipText(word, metrics, width);
    inner.remove(QRegularExpression(QStringLiteral("</?p[^>]*>")));
    const QStringList lines = inner.split(QStringLiteral("<br>"));
    EXPECT_GE(lines.size(), 3);
    // Joined without a separator the pieces give the word back, so a break neither adds a hyphen
    // nor loses a character.
    EXPECT_EQ(lines.join(QString()), word);
}

TEST(MakeMainWindowTooltip, GivesTheNamedControlsTheirTexts)
{
    QWidget window;
    auto *searchButton = new QPushButton(&window);
    searchButton->setObjectName(QStringLiteral("cmdSrch"));
    auto *fuzzyBox = new QCheckBox(&window);
    fuzzyBox->setObjectName(QStringLiteral("chkTolerant"));
    auto *pathList = new QTableView(&window);
    pathList->setObjectName(QStringLiteral("lstPath"));
    auto *label = new QLabel(&window);
    label->setObjectName(QStringLiteral("lblSrchType"));
    new QPushButton(&window); // unnamed: not a control of the window

    // Controls are found by object name, so the names have to be set before this call.
    const auto tooltip = MakeMainWindowTooltip(&window);
    EXPECT_EQ(tooltip->delayTime(Tooltips::kDelayAutoPop), 20000);
    EXPECT_EQ(tooltip->maxTipWidth(), 360);
    EXPECT_EQ(tooltip->toolText(searchButton), QStringLiteral("Start the search"));
    EXPECT_TRUE(tooltip->toolText(fuzzyBox).startsWith(QStringLiteral("Tolerate little diff.")));
    EXPECT_TRUE(tooltip->hasTool(pathList));
    // The list is registered with an empty text; the hints for its rows set the text later.
    EXPECT_EQ(tooltip->toolText(pathList), QString());
    EXPECT_FALSE(tooltip->hasTool(label));
    // The button, the box and the list. The label has a name but no text of its own in the table,
    // and the last button has no name.
    EXPECT_EQ(tooltip->toolCount(), 3);
}

TEST(MainWindowTooltips, HoldTheTenTexts)
{
    const auto texts = MainWindowTooltips();
    // A fatal check, because the lines below index up to 9.
    ASSERT_EQ(texts.size(), 10U);
    EXPECT_STREQ(texts[2].text, "Tolerate little diff. in duplicates and portions search type. "
                                "WARNING: This may not correctly duplicated files (especially "
                                "for small file)");
    EXPECT_STREQ(texts[9].control, "chkProtectWinDir");
    // The system folders of Linux, not those of another system.
    EXPECT_STREQ(texts[9].text, "Protect the system folders such as /usr, /etc and /var.");
}

} // namespace
} // namespace tessary::window
