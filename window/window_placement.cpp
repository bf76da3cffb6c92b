// SPDX-License-Identifier: MIT
#include "window/window_placement.h"

#include "desktop/translated_text.h"
#include "results/result_lists.h"
#include "window/main_window_controls.h"
#include "window/settings.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace tessary::window {

namespace {

// Lengths of the layout rules are in twips, 15 to a pixel.
constexpr int twips(int value)
{
    return value / 15;
}

constexpr int kMinimumWidth = 10000;
constexpr int kResultsHeight = 8000;
constexpr int kEdgeOffset = 300;

} // namespace

int VersionColumnWidth(const QFontMetrics &metrics)
{
    return metrics.horizontalAdvance(QStringLiteral("^ ")
                                     + QCoreApplication::translate("ResultColumn", "File version"))
           + 24;
}

WindowPlacement::WindowPlacement(QMainWindow &window, const MainWindowControls &controls,
                                 Settings &settings, QWidget &pathArea, QWidget &resultArea)
    : m_window(window)
    , m_controls(controls)
    , m_settings(settings)
    , m_pathArea(pathArea)
    , m_resultArea(resultArea)
{
}

// The window is never narrower than the layout rules allow, nor shorter than
// the compact height.
void WindowPlacement::applyMinimumSize()
{
    m_window.setMinimumWidth(twips(kMinimumWidth));
    m_window.setMinimumHeight(compactHeight());
    m_pathArea.setMaximumHeight(m_pathArea.sizeHint().height());
}

void WindowPlacement::restore()
{
    const QScreen *screen = m_window.screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    QRect place = m_settings.windowPlace;
    if (!place.isValid()) {
        int width = fullWidth();
        if (available.isValid())
            width = std::min(width, available.width());
        m_window.resize(std::max(width, m_window.minimumWidth()), m_window.height());
        return;
    }
    if (available.isValid()) {
        place.setWidth(std::min(place.width(), available.width()));
        place.setHeight(std::min(place.height(), available.height()));
        place.moveLeft(
            std::clamp(place.left(), available.left(), available.right() - place.width() + 1));
        place.moveTop(
            std::clamp(place.top(), available.top(), available.bottom() - place.height() + 1));
    }
    m_window.setGeometry(place);
    if (m_settings.windowMaximized == 1)
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

void WindowPlacement::remember()
{
    const bool maximized = m_window.isMaximized();
    m_settings.windowPlace
        = maximized || m_window.isMinimized() ? m_window.normalGeometry() : m_window.geometry();
    m_settings.windowMaximized = maximized ? 1 : 0;
}

void WindowPlacement::shrinkToCompactHeight()
{
    if (m_window.windowState() == Qt::WindowNoState)
        m_window.resize(m_window.width(), compactHeight());
}

void WindowPlacement::enlargeForResults()
{
    if (m_window.windowState() != Qt::WindowNoState)
        return;
    // The lists need room below the path frame even where it is taller than
    // planned, at least half the screen's height, and two thirds of the
    // window's height with the path frame at its least, as far as it fits.
    const QScreen *screen = m_window.screen();
    const QRect work = screen != nullptr ? screen->availableGeometry() : QRect();
    const int chrome = compactHeight() - m_pathArea.sizeHint().height();
    int wanted = std::max({twips(kResultsHeight), compactHeight() + 260,
                           3 * (m_pathArea.minimumSizeHint().height() + chrome)});
    if (work.isValid()) {
        const int titleAndFrame = m_window.frameGeometry().height() - m_window.height();
        wanted = std::min(std::max(wanted, compactHeight() + work.height() / 2),
                          work.height() - titleAndFrame);
    }
    m_window.resize(m_window.width(), std::max(m_window.height(), wanted));
    QRect frame = m_window.frameGeometry();
    if (work.isValid() && frame.bottom() > work.bottom())
        frame.moveTop(twips(kEdgeOffset));
    if (work.isValid() && frame.right() > work.right())
        frame.moveLeft(twips(kEdgeOffset));
    m_window.move(frame.topLeft());
}

// At the compact height the window ends below the search options.
void WindowPlacement::showResultAreaWhenItFits()
{
    constexpr int kResultAreaMinimum = 800 - 160;
    const bool fits = m_window.height() - compactHeight() >= twips(kResultAreaMinimum);
    if (fits == !m_resultArea.isHidden())
        return;
    m_resultArea.setVisible(fits);
    // The divider learns its new bounds from the area shown or hidden only
    // after this resize was laid out: its room is laid out once more then.
    QTimer::singleShot(0, &m_window, [this] {
        m_window.centralWidget()->layout()->invalidate();
        m_window.centralWidget()->layout()->activate();
        applyPathAreaHeight();
    });
}

// The divider's own height follows a change of the window's size only when
// the layout has run: it is placed now and again at its next resize. Where
// the user left it, or else so that the results take at least two thirds of
// the window's height.
void WindowPlacement::applyPathAreaHeight()
{
    m_placeDivider = !m_resultArea.isHidden();
    if (!m_placeDivider)
        return;
    QSplitter &divider = *m_controls.splitResults;
    const int total = divider.height() - divider.handleWidth();
    const int resultShare = (2 * m_window.height() + 2) / 3;
    const int wanted
        = m_settings.pathAreaHeight > 0 ? m_settings.pathAreaHeight : total - resultShare;
    const int top
        = std::clamp(wanted, m_pathArea.minimumSizeHint().height(), m_pathArea.maximumHeight());
    divider.setSizes({top, std::max(0, total - top)});
}

void WindowPlacement::dividerMoved()
{
    m_settings.pathAreaHeight = m_pathArea.height();
    m_placeDivider = false;
}

int WindowPlacement::compactHeight() const
{
    const QLayout &layout = *m_window.centralWidget()->layout();
    const int margins = layout.contentsMargins().top() + layout.spacing();
    return m_window.menuBar()->sizeHint().height() + m_pathArea.sizeHint().height() + margins
           + m_window.statusBar()->sizeHint().height() + twips(160);
}

int WindowPlacement::fullWidth() const
{
    const QTableView *view = m_controls.resultViews[0];
    const QFontMetrics metrics = view->fontMetrics();
    int columns = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c + 1 < results::kColumnCount; ++c)
        columns += c == 1 ? kFolderColumnWidth : view->columnWidth(c);
    columns += VersionColumnWidth(metrics);
    int tabs = 0;
    const QTabBar &tabBar = *m_controls.listTabs;
    const QFontMetrics tabMetrics = tabBar.fontMetrics();
    for (int i = 0; i < tabBar.count(); ++i)
        tabs += tabMetrics.horizontalAdvance(
                    desktop::TranslatedText(results::TabCaption(static_cast<std::size_t>(i)))
                    + QStringLiteral("(00000/0000)"))
                + 24;
    const QLayout &layout = *m_window.centralWidget()->layout();
    const QMargins margins = layout.contentsMargins();
    return std::max(columns, tabs) + m_controls.fileOpGroup->width() + margins.left()
           + margins.right() + layout.spacing()
           + 2 * m_window.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
}

} // namespace tessary::window
