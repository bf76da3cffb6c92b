#pragma once

#include "results/result_lists.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QTimer;

namespace tessary::results {

// The totals of one list. Both byte sums are 64-bit, so neither has a limit
// of 2 GiB.
struct MarkStats
{
    std::int64_t selectedCount = 0;
    std::int64_t selectedBytes = 0;
    std::int64_t markedCount = 0;
    std::int64_t markedBytes = 0;
};

// Counts the marked (or selected) rows of the list and adds up their sizes.
// A size of -1 (file gone before the search read it) adds nothing.
void CountMarkedRows(const ResultList &list, MarkStats &stats);
void CountSelectedRows(const ResultList &list, MarkStats &stats);

// "2 files (1.50 KB) marked, 1 files (512 Bytes) selected, out of 10 files."
std::string MarkStatusText(const MarkStats &stats, std::size_t rowCount);

// A size with its unit: the plain number of "Bytes" up to 1024, else the
// value divided by 1024 while it is greater than 1024, with two decimals and
// "KB", "MB", "GB" or "TB" (the last unit takes every larger value).
std::string GetSizeStr(std::int64_t bytes);

// The status line of marks: the window restarts tmrUpdate on every change of
// marks or selection, and one second after the last change the line shows the
// totals of the visible list.
class MarkStatusLine : public QObject
{
    Q_OBJECT
public:
    // The visible list, or nullptr when there is none.
    using ListSource = std::function<const ResultList *()>;

    explicit MarkStatusLine(QObject *parent = nullptr);

    QTimer *const tmrUpdate; // one-shot, 1000 ms, stopped at start
    std::array<MarkStats, kListCount> mMarkStats{};

    void setListSource(ListSource source);
    // The label that shows the line (the status bar's text panel).
    void setStatusLabel(QLabel *msgBar);
    // Starts tmrUpdate again, so a burst of changes leads to one refresh.
    void restart();
    // Recounts the marked and/or selected rows of the visible list and shows
    // the line.
    void ShowMarkStatus(bool marked, bool selected);

signals:
    void statusShown(const QString &text);

private:
    void tmrUpdate_Timer();

    ListSource m_listSource;
    QPointer<QLabel> m_msgBar;
};

} // namespace tessary::results
