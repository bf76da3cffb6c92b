// SPDX-License-Identifier: MIT
#include "results/mark_status.h"
#include "tests/results/rows.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <gtest/gtest.h>

using namespace tessary::results;
using tessary::testing::SizedRow;
using tessary::testing::TenRowList;

// The status line asks a callback for the visible list, counts its marked and selected rows, and
// writes the result to a label and into a signal. The list source has to be set before anything
// can be shown, while the label is optional. Counting happens either at once or when a one-shot
// timer runs out, which folds a burst of changes into one refresh. The totals are kept per list,
// so that a call can renew one half of the line and reuse the other.
TEST(MarkStatusLine, WritesTheLineOfTheVisibleListAndKeepsItsTotals)
{
    ResultList list = TenRowList();
    QLabel statusLabel;
    MarkStatusLine line;
    line.setListSource([&list]() -> const ResultList * { return &list; });
    line.setStatusLabel(&statusLabel);

    line.showMarkStatus(true, true);
    EXPECT_EQ(
        statusLabel.text(),
        QStringLiteral("2 files (1.50 KB) marked, 1 files (512 Bytes) selected, out of 10 files."));
    // The totals are stored under the id of the list, so each list has its own slot.
    const MarkStats &stats = line.m_markStats[static_cast<std::size_t>(ResultListId::Duplicates)];
    EXPECT_EQ(stats.markedCount, 2);
    EXPECT_EQ(stats.selectedBytes, 512);

    list.rows[3].marked = true;
    // This selection is deliberately left out of the next text: with the second flag false the
    // selected part comes from the kept totals and stays at 1 file, while row 3 raises the marks
    // from 2 to 3.
    list.rows[4].selected = true;
    line.showMarkStatus(true, false); // only the marks are counted again
    EXPECT_EQ(
        statusLabel.text(),
        QStringLiteral("3 files (1.58 KB) marked, 1 files (512 Bytes) selected, out of 10 files."));
}

TEST(MarkStatusLine, WithoutAVisibleListLeavesTheLineAlone)
{
    QLabel statusLabel(QStringLiteral("Tessary is ready."));
    MarkStatusLine line;
    // A null list means that none is visible; even with both flags set the label must keep its
    // text.
    line.setListSource([]() -> const ResultList * { return nullptr; });
    line.setStatusLabel(&statusLabel);

    line.showMarkStatus(true, true);

    EXPECT_EQ(statusLabel.text(), QStringLiteral("Tessary is ready."));
}

TEST(MarkStatusLine, TimerIsAOneSecondOneShotStoppedAtStart)
{
    MarkStatusLine line;
    EXPECT_FALSE(line.updateTimer->isActive());
    EXPECT_TRUE(line.updateTimer->isSingleShot());
    EXPECT_EQ(line.updateTimer->interval(), 1000);
}

TEST(MarkStatusLine, BurstOfRestartsLeadsToOneRefresh)
{
    ResultList list = TenRowList();
    MarkStatusLine line;
    line.setListSource([&list]() -> const ResultList * { return &list; });
    QSignalSpy shown(&line, &MarkStatusLine::statusShown);
    line.updateTimer->setInterval(20); // the test need not wait a whole second

    line.restart();
    line.restart();
    // The row is marked between two restarts and still counts, because the rows are read when the
    // timer fires and not when it is started.
    list.rows[5].marked = true;
    line.restart();

    ASSERT_TRUE(shown.wait(5000));
    // The wait above ends at the first signal. Another 100 ms is five timer intervals, enough for
    // a second refresh to show up if there were one.
    QTest::qWait(100);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_FALSE(line.updateTimer->isActive());
    EXPECT_EQ(
        shown.at(0).at(0).toString(),
        QStringLiteral("3 files (1.58 KB) marked, 1 files (512 Bytes) selected, out of 10 files."));
}

TEST(MarkStatusLine, ATabSwitchRefreshesTheLineOnlyWhileItIsShown)
{
    ResultList first = TenRowList();
    ResultList second(ResultListId::SameName);
    second.rows.push_back(SizedRow(5, true, false));
    // The callback captures this pointer by reference, so assigning to it switches the visible
    // list as a tab change does.
    const ResultList *visible = &first;
    QLabel statusLabel;
    MarkStatusLine line;
    line.setListSource([&visible] { return visible; });
    line.setStatusLabel(&statusLabel);

    line.showMarkStatus(true, true);
    visible = &second;
    // The label still holds the line written last, so it is replaced; the totals of the second
    // list had never been counted and are counted here.
    line.refreshShownLine();
    EXPECT_EQ(
        statusLabel.text(),
        QStringLiteral("1 files (5 Bytes) marked, 0 files (0 Bytes) selected, out of 1 files."));

    statusLabel.setText(QStringLiteral("Completed in 00:00:01, searched 4 files."));
    visible = &first;
    line.refreshShownLine();
    EXPECT_EQ(statusLabel.text(), QStringLiteral("Completed in 00:00:01, searched 4 files."))
        << "another status text stays";

    // The label still shows the foreign text, but a running timer means that the line was about to
    // replace it anyway. The refresh is brought forward and the timer stopped, so it does not come
    // twice.
    line.restart(); // a refresh is due: it comes at once for the new list
    line.refreshShownLine();
    EXPECT_FALSE(line.updateTimer->isActive());
    EXPECT_EQ(
        statusLabel.text(),
        QStringLiteral("2 files (1.50 KB) marked, 1 files (512 Bytes) selected, out of 10 files."));
}

TEST(MarkStatusLine, ShowsTheLineThroughTheTranslationItIsGiven)
{
    ResultList list = TenRowList();
    QLabel statusLabel;
    MarkStatusLine line;
    line.setListSource([&list]() -> const ResultList * { return &list; });
    line.setStatusLabel(&statusLabel);
    // The lambda leaves the arguments out and ends each piece with a bar, which makes the pieces
    // visible: there are two, the comma opens the second, and each numbers its placeholders from
    // %1 again.
    line.setTextTranslation([](const tessary::engine::MessageTexts &text) {
        QString shown;
        for (const tessary::engine::MessageText &piece : text)
            shown += QString::fromUtf8(piece.source) + QLatin1Char('|');
        return shown;
    });

    line.showMarkStatus(true, true);
    EXPECT_EQ(statusLabel.text(),
              QStringLiteral("%1 files (%2) marked|, %1 files (%2) selected, out of %3 files.|"));
}
