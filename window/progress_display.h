// SPDX-License-Identifier: MIT
#pragma once

#include "engine/task_host.h"

#include <QString>

class QLabel;
class QProgressBar;
class QTimer;

namespace tessary::window {

// The status bar's share of a running operation: the progress state the
// operation writes, the request to cancel it, and the status text, the bar
// and the one-second ticker that show them.
class ProgressDisplay
{
public:
    ProgressDisplay(QLabel &statusLabel, QProgressBar &bar, QTimer &ticker);

    engine::ProgressState state;
    bool cancelRequested = false;
    bool cancelRepeated = false; // confirmed again after cancelRequested

    // A fresh state for an operation (its start time now), keeping the
    // status text shown; no cancel requested.
    void start();
    // What the operation left is shown, and the bar and the ticker stop.
    void finish();
    // The bar back at 0 and the ticker stopped, the status text kept.
    void stop();
    // The status text, kept in the state too, so that the next yield of an
    // operation does not bring back an older text.
    void setStatusText(const QString &text);
    // What the operation wrote since the last yield: the status text, the
    // bar, and whether the ticker should run.
    void sync();
    // The ticker's line: bytes and files while the duplicates are compared,
    // else the stage's text with the time elapsed.
    void render();
    // A cancel was confirmed: "Stopping ..." shows, and the ticker stops. A
    // second one is cancelRepeated.
    void requestCancel();
    // The time since the operation started, as hh:mm:ss.
    [[nodiscard]] QString elapsedText() const;

private:
    void renderCompareProgress();
    void renderStageProgress();

    QLabel &m_statusLabel;
    QProgressBar &m_bar;
    QTimer &m_ticker;
    QString m_lastStatusText;
    int m_lastPercent = -1;
};

} // namespace tessary::window
