// SPDX-License-Identifier: MIT
#pragma once

class QFontMetrics;
class QMainWindow;
class QWidget;

namespace tessary::window {

struct MainWindowControls;
struct Settings;

// The folder column's share when the window is as wide as all columns need.
inline constexpr int kFolderColumnWidth = 260;
// The width of the version column, from its header.
[[nodiscard]] int VersionColumnWidth(const QFontMetrics &metrics);

// The size and place of the main window and of the divider above the
// results: never smaller than the layout rules allow, where the user left
// it, tall enough for the lists after a search, with the result area shown
// only where it fits.
class WindowPlacement
{
public:
    // pathArea: the path frame with the search options, above the divider;
    // resultArea: the lists with the file-operation frame, below it.
    WindowPlacement(QMainWindow &window, const MainWindowControls &controls, Settings &settings,
                    QWidget &pathArea, QWidget &resultArea);

    void applyMinimumSize();
    // The size and place the window had when it was last closed, kept on the
    // screen; the first time, wide enough for every tab and column.
    void restore();
    void remember();
    // Back to the compact height, unless maximized or minimized.
    void shrinkToCompactHeight();
    // Makes the window tall enough for the lists and keeps it on the screen.
    // It never makes the window smaller than the user made it.
    void enlargeForResults();
    // After a resize: the result area shows only when it has room for more
    // than the tab strip's edge.
    void showResultAreaWhenItFits();
    // The divider where the user left it, once the result area shows; until
    // the user moves it, low enough for the results to take two thirds of
    // the window's height.
    void applyPathAreaHeight();
    // The user moved the divider: its place is kept in the settings.
    void dividerMoved();
    // The remembered divider place is still to be given at the divider's
    // next resize.
    [[nodiscard]] bool isDividerPending() const { return m_placeDivider; }

    // The height at which only the path frame, the search options and the
    // status bar show.
    [[nodiscard]] int compactHeight() const;
    // The width at which every result tab and column shows.
    [[nodiscard]] int fullWidth() const;

private:
    QMainWindow &m_window;
    const MainWindowControls &m_controls;
    Settings &m_settings;
    QWidget &m_pathArea;
    QWidget &m_resultArea;
    bool m_placeDivider = false;
};

} // namespace tessary::window
