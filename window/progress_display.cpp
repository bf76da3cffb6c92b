// SPDX-License-Identifier: MIT
#include "window/progress_display.h"

#include "desktop/translated_text.h"
#include "engine/compare_progress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <chrono>

namespace tessary::window {

namespace {

// Carries an operation's progress state over to a label, a bar and a timer. start() resets the
// state, sync() copies what changed, render() writes a line with the time elapsed, and finish() or
// stop() ends the display. sync() compares with the text and percentage it last copied, so
// unchanged values do not touch the widgets. render() does not update that memory, so its line
// stays until the state's status text differs from the remembered one.
QString hhmmss(std::chrono::steady_clock::duration elapsed)
{
    // The clock wraps after a day: 90061 seconds leave 3661, shown as 01:01:01.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count() % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

ProgressDisplay::ProgressDisplay(QLabel &statusLabel, QProgressBar &bar, QTimer &ticker)
    : m_statusLabel(statusLabel)
    , m_bar(bar)
    , m_ticker(ticker)
{
}

void ProgressDisplay::start()
{
    state = engine::ProgressState{};
    state.statusText = engine::Verbatim(m_statusLabel.text().toStdString());
    m_lastStatusText = m_statusLabel.text();
    // -1 differs from a percentage of 0, so the next sync() writes the bar even then.
    m_lastPercent = -1;
    cancelRequested = false;
    cancelRepeated = false;
}

void ProgressDisplay::finish()
{
    // sync() can move the bar and start the ticker, so stop() has to come after it.
    sync();
    stop();
    state.percent = 0;
}

void ProgressDisplay::stop()
{
    m_ticker.stop();
    m_bar.setValue(0);
    state.ticking = false;
}

void ProgressDisplay::setStatusText(const QString &text)
{
    m_statusLabel.setText(text);
    m_lastStatusText = text;
    state.statusText = engine::Verbatim(text.toStdString());
}

void ProgressDisplay::sync()
{
    const QString status = desktop::TranslatedText(state.statusText);
    if (status != m_lastStatusText) {
        m_lastStatusText = status;
        m_statusLabel.setText(status);
    }
    if (state.percent != m_lastPercent) {
        m_lastPercent = state.percent;
        m_bar.setValue(state.percent);
    }
    // A requested cancel keeps the ticker from starting again, even while the operation still has
    // ticking set.
    if (state.ticking && !cancelRequested && !m_ticker.isActive())
        m_ticker.start();
    else if (!state.ticking && m_ticker.isActive())
        m_ticker.stop();
}

void ProgressDisplay::render()
{
    if (state.compare.active())
        renderCompareProgress();
    else
        renderStageProgress();
    if (cancelRequested)
        m_ticker.stop();
}

void ProgressDisplay::requestCancel()
{
    setStatusText(QCoreApplication::translate("ProgressDisplay", "Stopping ..."));
    // Taken before the flag is set: the first request leaves cancelRepeated false, the second
    // makes it true.
    cancelRepeated = cancelRequested;
    cancelRequested = true;
    m_ticker.stop();
    // A negative position makes renderStageProgress() leave the number blank and the bar where it
    // is.
    state.position = -1;
}

QString ProgressDisplay::elapsedText() const
{
    return hhmmss(std::chrono::steady_clock::now() - state.startTime);
}

// While the duplicates are compared, the bar follows the bytes.
void ProgressDisplay::renderCompareProgress()
{
    m_statusLabel.setText(desktop::TranslatedText(
        engine::CompareProgressLineMessage(state, std::chrono::steady_clock::now())));
    m_bar.setValue(engine::CompareProgressPercent(state));
}

void ProgressDisplay::renderStageProgress()
{
    const QString position = state.position < 0 ? QString() : QString::number(state.position);
    QString text = desktop::TranslatedText(state.progressText);
    text.replace(QStringLiteral("[value]"), position);
    // Both texts go into one arg() call, so a "%2" inside the stage's text is not taken for a
    // placeholder.
    m_statusLabel.setText(QCoreApplication::translate("ProgressDisplay", "%1 - %2 elapsed.")
                              .arg(text, elapsedText()));
    // Position 50 of 200 items gives 25. The test of itemCount also keeps the division away from
    // zero.
    if (!position.isEmpty() && state.itemCount > 0)
        m_bar.setValue(static_cast<int>(static_cast<float>(state.position)
                                        / static_cast<float>(state.itemCount) * 100.0F));
}

} // namespace tessary::window
