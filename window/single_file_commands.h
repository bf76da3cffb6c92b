// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

namespace tessary::window {
struct FileActionContext;
} // namespace tessary::window
namespace tessary::desktop {
class DesktopLauncher;
class MessageService;
} // namespace tessary::desktop

namespace tessary::window {

struct MainWindowControls;
class ResultArea;
class WindowState;

// The commands of the "&Result Files" menu that act on the selected file of
// the visible list, and the version column of all its rows. None runs while
// an operation does.
class SingleFileCommands
{
public:
    struct Services
    {
        desktop::MessageService &messages;
        desktop::DesktopLauncher &launcher;
        // The defaultEditor setting: a program path, "" for the desktop's.
        const QString &defaultEditor;
    };

    SingleFileCommands(WindowState &window, MainWindowControls &controls, const ResultArea &area,
                       const Services &services);

    void openFile();
    void openInEditor();
    void openFolder();
    void showFileProperties();
    // A rename changes the rows of that file in every list.
    void renameSelectedFile();
    void showFileVersions();

private:
    void run(const std::function<void(window::FileActionContext &)> &action);

    WindowState &m_window;
    MainWindowControls &m_controls;
    const ResultArea &m_area;
    Services m_services;
};

} // namespace tessary::window
