#include "results/mark_status.h"

#include <QLabel>
#include <QTimer>

#include <array>
#include <charconv>

namespace tessary::results {

namespace {

constexpr int kUpdateDelayMs = 1000;

std::int64_t countedBytes(const ResultRow &row)
{
    return row.size > 0 ? row.size : 0;
}

} // namespace

void CountMarkedRows(const ResultList &list, MarkStats &stats)
{
    stats.markedCount = 0;
    stats.markedBytes = 0;
    for (const ResultRow &row : list.rows) {
        if (!row.marked)
            continue;
        ++stats.markedCount;
        stats.markedBytes += countedBytes(row);
    }
}

void CountSelectedRows(const ResultList &list, MarkStats &stats)
{
    stats.selectedCount = 0;
    stats.selectedBytes = 0;
    for (const ResultRow &row : list.rows) {
        if (!row.selected)
            continue;
        ++stats.selectedCount;
        stats.selectedBytes += countedBytes(row);
    }
}

std::string MarkStatusText(const MarkStats &stats, std::size_t rowCount)
{
    return std::to_string(stats.markedCount) + " files (" + GetSizeStr(stats.markedBytes) + ")"
           + " marked, " + std::to_string(stats.selectedCount) + " files ("
           + GetSizeStr(stats.selectedBytes) + ")" + " selected, out of " + std::to_string(rowCount)
           + " files.";
}

std::string GetSizeStr(std::int64_t bytes)
{
    static constexpr std::array<const char *, 5> kUnits = {"Bytes", "KB", "MB", "GB", "TB"};
    auto value = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (value > 1024.0 && unit + 1 < kUnits.size()) {
        value /= 1024.0;
        ++unit;
    }
    if (unit == 0)
        return std::to_string(bytes) + " " + kUnits[0];
    // to_chars ignores the locale: the decimal point is always ".".
    std::array<char, 64> text{};
    const auto result
        = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2);
    return std::string(text.data(), result.ptr) + " " + kUnits[unit];
}

MarkStatusLine::MarkStatusLine(QObject *parent)
    : QObject(parent)
    , tmrUpdate(new QTimer(this))
{
    tmrUpdate->setObjectName(QStringLiteral("tmrUpdate"));
    tmrUpdate->setSingleShot(true);
    tmrUpdate->setInterval(kUpdateDelayMs);
    connect(tmrUpdate, &QTimer::timeout, this, &MarkStatusLine::tmrUpdate_Timer);
}

void MarkStatusLine::setListSource(ListSource source)
{
    m_listSource = std::move(source);
}

void MarkStatusLine::setStatusLabel(QLabel *msgBar)
{
    m_msgBar = msgBar;
}

void MarkStatusLine::restart()
{
    tmrUpdate->start();
}

void MarkStatusLine::ShowMarkStatus(bool marked, bool selected)
{
    const ResultList *list = m_listSource ? m_listSource() : nullptr;
    if (list == nullptr)
        return;
    MarkStats &stats = mMarkStats[static_cast<std::size_t>(list->id())];
    if (marked)
        CountMarkedRows(*list, stats);
    if (selected)
        CountSelectedRows(*list, stats);
    const QString text = QString::fromStdString(MarkStatusText(stats, list->rows.size()));
    if (m_msgBar)
        m_msgBar->setText(text);
    emit statusShown(text);
}

void MarkStatusLine::tmrUpdate_Timer()
{
    tmrUpdate->stop();
    ShowMarkStatus(true, true);
}

} // namespace tessary::results
