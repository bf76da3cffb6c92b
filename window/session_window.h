// SPDX-License-Identifier: MIT
#pragma once

#include "window/session_commands.h"

namespace tessary::window {

struct MainWindowControls;
struct MainWindowServices;
class ProgressDisplay;
class ResultArea;
class WindowState;

// The main window as the session commands and the export see it: its search
// parameters, its lists and the visible one, and the steps of a load.
class MainSessionWindow final : public SessionWindow
{
public:
    MainSessionWindow(WindowState &window, MainWindowControls &controls, const ResultArea &area,
                      ProgressDisplay &progress);

    QWidget *dialogOwner() override;
    [[nodiscard]] fileactions::SessionContent searchParameters() const override;
    [[nodiscard]] results::ResultLists &resultLists() override;
    [[nodiscard]] const results::ResultList &visibleList() const override;
    [[nodiscard]] results::VisibleColumns visibleColumns() const override;
    void setStatusText(const QString &text) override;

    void beginSessionLoad() override;
    void runOperation(const std::function<void(engine::SearchHost &)> &work) override;
    void applySearchParameters(const fileactions::SessionContent &content) override;
    void showResults() override;

private:
    WindowState &m_window;
    MainWindowControls &m_controls;
    const ResultArea &m_area;
    ProgressDisplay &m_progress;
};

// What the main window owns for its sessions: the commands and the face of
// the window they act on.
struct MainWindowSession
{
    MainWindowSession(const MainSessionWindow &window, const MainWindowServices &services);

    MainSessionWindow face;
    SessionCommands commands;
};

} // namespace tessary::window
