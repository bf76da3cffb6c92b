// SPDX-License-Identifier: MIT
#pragma once

#include "results/mark_totals.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QTimer;

namespace tessary::results {

// The status line of marks: the window restarts updateTimer on every change of
// marks or selection, and one second after the last change the line shows the
// totals of the visible list.
class MarkStatusLine : public QObject
{
    Q_OBJECT
public:
    // The visible list, or nullptr when there is none.
    using ListSource = std::function<const ResultList *()>;

    explicit MarkStatusLine(QObject *parent = nullptr);

    QTimer *const updateTimer; // one-shot, 1000 ms, stopped at start
    std::array<MarkStats, kListCount> m_markStats{};

    void setListSource(ListSource source);
    // The label that shows the line (the status bar's text panel).
    void setStatusLabel(QLabel *statusLabel);
    // How the line's message texts become the shown text: the window's
    // translation; their English until one is set.
    using TextTranslation = std::function<QString(const engine::MessageTexts &)>;
    void setTextTranslation(TextTranslation translation);
    // Starts updateTimer again, so a burst of changes leads to one refresh.
    void restart();
    // Recounts the marked and/or selected rows of the visible list and shows
    // the line.
    void showMarkStatus(bool marked, bool selected);
    // After the visible list changed (a tab switch): shows the line for the
    // new list at once when the status bar shows the line now or a refresh is
    // due; another status text (a search's, "Tessary is ready.") stays.
    void refreshShownLine();

signals:
    void statusShown(const QString &text);

private:
    void showPendingStatus();

    ListSource m_listSource;
    TextTranslation m_translation;
    QPointer<QLabel> m_statusLabel;
    QString m_lastLine;
};

} // namespace tessary::results
