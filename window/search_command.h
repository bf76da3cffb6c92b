// SPDX-License-Identifier: MIT
#pragma once

#include "engine/search_driver.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessary::desktop {
class MessageService;
} // namespace tessary::desktop

namespace tessary::window {

struct MainWindowControls;
struct Settings;
class ProgressDisplay;
class ReminderService;
class SessionCommands;
class WindowState;

// What the search options of the window ask of the engine.
[[nodiscard]] engine::SearchOptions SearchOptionsShown(const MainWindowControls &controls);

// "&Search" while no operation runs: its preconditions and warnings, the
// search as one operation of the window, and its summary.
class SearchCommand
{
    Q_DECLARE_TR_FUNCTIONS(SearchCommand)

public:
    struct Services
    {
        desktop::MessageService &messages;
        ReminderService &reminders;
        Settings &settings;
        SessionCommands &sessions;
    };

    SearchCommand(WindowState &window, MainWindowControls &controls, ProgressDisplay &progress,
                  const Services &services);

    void run();
    [[nodiscard]] std::int32_t filesCompared() const { return m_filesCompared; }

private:
    // What a search leaves for its summary.
    struct Outcome
    {
        bool cancelled = false;
        engine::SearchOutcome counts;              // skipped files and folders, fuzzy or not
        std::vector<std::string> protectedFolders; // entries "Protect System Folder" skipped
        QString memoryNote;                        // why remembered contents were not used, once
    };

    [[nodiscard]] bool checkPreconditions();
    [[nodiscard]] bool addTypedFolder();
    [[nodiscard]] bool confirmStart();
    [[nodiscard]] Outcome search();
    void showSummary(const Outcome &outcome);
    void showMessage(const QString &text, const QString &title);

    WindowState &m_window;
    MainWindowControls &m_controls;
    ProgressDisplay &m_progress;
    Services m_services;
    std::int32_t m_filesCompared = 0;
};

} // namespace tessary::window
