// SPDX-License-Identifier: MIT
#include "results/mark_status.h"

#include <QLabel>
#include <QTimer>

namespace tessary::results {

namespace {

// Shows the totals of marked and selected rows as one line of text, delayed so that a burst of
// changes costs one count. restart() arms the one-shot timer; its timeout reaches showMarkStatus,
// which counts, builds the text and hands it to the label and to statusShown. Without a list
// source nothing is shown, while the label and the translation are optional.
constexpr int kUpdateDelayMs = 1000;

} // namespace

MarkStatusLine::MarkStatusLine(QObject *parent)
    : QObject(parent)
    , updateTimer(new QTimer(this))
{
    updateTimer->setObjectName(QStringLiteral("tmrUpdate"));
    updateTimer->setSingleShot(true);
    updateTimer->setInterval(kUpdateDelayMs);
    connect(updateTimer, &QTimer::timeout, this, &MarkStatusLine::showPendingStatus);
}

void MarkStatusLine::setListSource(ListSource source)
{
    m_listSource = std::move(source);
}

void MarkStatusLine::setStatusLabel(QLabel *statusLabel)
{
    m_statusLabel = statusLabel;
}

void MarkStatusLine::setTextTranslation(TextTranslation translation)
{
    m_translation = std::move(translation);
}

void MarkStatusLine::restart()
{
    updateTimer->start();
}

void MarkStatusLine::showMarkStatus(bool marked, bool selected)
{
    const ResultList *list = m_listSource ? m_listSource() : nullptr;
    if (list == nullptr)
        return;
    // Each list has its own slot, so with only one flag set, the other half of the line comes from
    // this list's previous count.
    MarkStats &stats = m_markStats[static_cast<std::size_t>(list->id())];
    if (marked)
        CountMarkedRows(*list, stats);
    if (selected)
        CountSelectedRows(*list, stats);
    const engine::MessageTexts line = MarkStatusMessage(stats, list->rows.size());
    const QString text
        = m_translation ? m_translation(line) : QString::fromStdString(engine::English(line));
    m_lastLine = text;
    if (m_statusLabel)
        m_statusLabel->setText(text);
    emit statusShown(text);
}

void MarkStatusLine::refreshShownLine()
{
    // Some other text may have replaced the line since, so the label's present text is compared
    // with the last one written here.
    const bool lineShown
        = m_statusLabel && !m_lastLine.isEmpty() && m_statusLabel->text() == m_lastLine;
    if (!lineShown && !updateTimer->isActive())
        return;
    updateTimer->stop();
    showMarkStatus(true, true);
}

void MarkStatusLine::showPendingStatus()
{
    updateTimer->stop();
    showMarkStatus(true, true);
}

} // namespace tessary::results
