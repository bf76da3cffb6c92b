/*
 * Collapses a burst of mark and selection changes into one delayed recount, then sends the
 * resulting text to the label and to listeners of statusShown. The list is fetched through the
 * source at each refresh, so no list pointer is held between refreshes. The last text produced is
 * remembered, which lets refreshShownLine tell whether the label still shows it.
 */
#include "results/mark_status.h"

#include <QLabel>
#include <QTimer>

namespace tessary::results {

namespace {

constexpr int kUpdateDelayMs = 1000;

} // namespace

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
    // Totals are kept per list, so a call with one flag false combines a fresh count with the
    // other half left from this list's previous count.
    MarkStats &stats = mMarkStats[static_cast<std::size_t>(list->id())];
    if (marked)
        CountMarkedRows(*list, stats);
    if (selected)
        CountSelectedRows(*list, stats);
    const QString text = QString::fromStdString(MarkStatusText(stats, list->rows.size()));
    m_lastLine = text;
    if (m_msgBar)
        m_msgBar->setText(text);
    emit statusShown(text);
}

void MarkStatusLine::refreshShownLine()
{
    const bool lineShown = m_msgBar && !m_lastLine.isEmpty() && m_msgBar->text() == m_lastLine;
    if (!lineShown && !tmrUpdate->isActive())
        return;
    tmrUpdate->stop();
    ShowMarkStatus(true, true);
}

void MarkStatusLine::tmrUpdate_Timer()
{
    tmrUpdate->stop();
    ShowMarkStatus(true, true);
}

} // namespace tessary::results
