#include "results/mark_status.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <gtest/gtest.h>

using namespace tessary::results;

namespace {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = KiB * 1024;
constexpr std::int64_t GiB = MiB * 1024;
constexpr std::int64_t TiB = GiB * 1024;

ResultRow sizedRow(std::int64_t size, bool marked, bool selected)
{
    ResultRow row;
    row.name = "f";
    row.folder = "/d/";
    row.size = size;
    row.marked = marked;
    row.selected = selected;
    return row;
}

// Two marked rows of 1000 and 536 bytes, one selected row of 512, ten rows.
ResultList tenRowList()
{
    ResultList list(ResultListId::Duplicates);
    list.rows.push_back(sizedRow(1000, true, false));
    list.rows.push_back(sizedRow(536, true, false));
    list.rows.push_back(sizedRow(512, false, true));
    for (int i = 0; i < 7; ++i)
        list.rows.push_back(sizedRow(77, false, false));
    return list;
}

} // namespace

TEST(GetSizeStr, StepsUpAUnitOnlyAbove1024)
{
    struct Case
    {
        std::int64_t bytes;
        const char *text;
    };
    const Case cases[] = {
        {0, "0 Bytes"},       {512, "512 Bytes"},
        {1024, "1024 Bytes"}, {1025, "1.00 KB"},
        {1536, "1.50 KB"},    {MiB, "1024.00 KB"},
        {MiB + 1, "1.00 MB"}, {GiB, "1024.00 MB"},
        {GiB + 1, "1.00 GB"}, {2 * GiB + GiB / 2, "2.50 GB"},
        {TiB, "1024.00 GB"},  {TiB + 1, "1.00 TB"},
        {5 * TiB, "5.00 TB"}, {4096 * TiB, "4096.00 TB"},
        {-1, "-1 Bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(GetSizeStr(c.bytes), c.text);
    }
}

TEST(MarkStatusText, CountsMarkedAndSelectedRowsOfTheList)
{
    const ResultList list = tenRowList();
    MarkStats stats;
    CountMarkedRows(list, stats);
    CountSelectedRows(list, stats);

    EXPECT_EQ(MarkStatusText(stats, list.rows.size()),
              "2 files (1.50 KB) marked, 1 files (512 Bytes) selected, out of 10 files.");
}

TEST(MarkStatusText, SumsPast2GiBAndSkipsSizesOfGoneFiles)
{
    ResultList list(ResultListId::Duplicates);
    for (int i = 0; i < 3; ++i)
        list.rows.push_back(sizedRow(GiB + GiB / 2, true, true));
    list.rows.push_back(sizedRow(-1, true, true)); // gone before the search read it
    MarkStats stats;
    CountMarkedRows(list, stats);
    CountSelectedRows(list, stats);

    EXPECT_EQ(stats.markedBytes, 3 * (GiB + GiB / 2));
    EXPECT_EQ(stats.selectedBytes, 3 * (GiB + GiB / 2));
    EXPECT_EQ(MarkStatusText(stats, list.rows.size()),
              "4 files (4.50 GB) marked, 4 files (4.50 GB) selected, out of 4 files.");
}

TEST(MarkStatusLine, WritesTheLineOfTheVisibleListAndKeepsItsTotals)
{
    ResultList list = tenRowList();
    QLabel msgBar;
    MarkStatusLine line;
    line.setListSource([&list]() -> const ResultList * { return &list; });
    line.setStatusLabel(&msgBar);

    line.ShowMarkStatus(true, true);
    EXPECT_EQ(
        msgBar.text(),
        QStringLiteral("2 files (1.50 KB) marked, 1 files (512 Bytes) selected, out of 10 files."));
    const MarkStats &stats = line.mMarkStats[static_cast<std::size_t>(ResultListId::Duplicates)];
    EXPECT_EQ(stats.markedCount, 2);
    EXPECT_EQ(stats.selectedBytes, 512);

    list.rows[3].marked = true;
    list.rows[4].selected = true;
    line.ShowMarkStatus(true, false); // only the marks are counted again
    EXPECT_EQ(
        msgBar.text(),
        QStringLiteral("3 files (1.58 KB) marked, 1 files (512 Bytes) selected, out of 10 files."));
}

TEST(MarkStatusLine, WithoutAVisibleListLeavesTheLineAlone)
{
    QLabel msgBar(QStringLiteral("Tessary is ready."));
    MarkStatusLine line;
    line.setListSource([]() -> const ResultList * { return nullptr; });
    line.setStatusLabel(&msgBar);

    line.ShowMarkStatus(true, true);

    EXPECT_EQ(msgBar.text(), QStringLiteral("Tessary is ready."));
}

TEST(MarkStatusLine, TimerIsAOneSecondOneShotStoppedAtStart)
{
    MarkStatusLine line;
    EXPECT_FALSE(line.tmrUpdate->isActive());
    EXPECT_TRUE(line.tmrUpdate->isSingleShot());
    EXPECT_EQ(line.tmrUpdate->interval(), 1000);
}

TEST(MarkStatusLine, BurstOfRestartsLeadsToOneRefresh)
{
    ResultList list = tenRowList();
    MarkStatusLine line;
    line.setListSource([&list]() -> const ResultList * { return &list; });
    QSignalSpy shown(&line, &MarkStatusLine::statusShown);
    line.tmrUpdate->setInterval(20); // the test need not wait a whole second

    line.restart();
    line.restart();
    list.rows[5].marked = true;
    line.restart();

    ASSERT_TRUE(shown.wait(5000));
    QTest::qWait(100);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_FALSE(line.tmrUpdate->isActive());
    EXPECT_EQ(
        shown.at(0).at(0).toString(),
        QStringLiteral("3 files (1.58 KB) marked, 1 files (512 Bytes) selected, out of 10 files."));
}
