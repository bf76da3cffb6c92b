// SPDX-License-Identifier: MIT
#pragma once

// A main window for the benchmarks that asks nobody anything: every message
// is answered OK, no program or dialog is started, and its settings live in
// a folder of its own without the tip of the day.
#include "desktop/desktop_launcher.h"
#include "desktop/message_service.h"
#include "desktop/shell_dialogs.h"
#include "engine/file_table.h"
#include "engine/search_host.h"
#include "results/result_lists.h"
#include "window/main_window.h"
#include "window/reminder_box.h"
#include "window/settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tessary::bench {

class OkMessages final : public desktop::MessageService
{
public:
    int show(const desktop::MessageRequest &) override { return desktop::MsgOK; }
    std::optional<QString> input(const desktop::InputRequest &) override { return std::nullopt; }
};

class SilentReminders final : public window::ReminderService
{
public:
    int showReminder(const QString &, const QString &, int) override { return window::kReminderOK; }
};

class NoLauncher final : public desktop::DesktopLauncher
{
public:
    bool openUrl(const QUrl &) override { return false; }
    bool startDetached(const QString &, const QStringList &) override { return false; }
    QString defaultApplication(const QString &) override { return {}; }
};

class NoDialogs final : public desktop::ShellDialogs
{
public:
    QString chooseFolder(const desktop::FolderRequest &) override { return {}; }
    QString chooseFile(const desktop::FileRequest &) override { return {}; }
    bool confirmReplace(QWidget *, const QString &) override { return false; }
};

class QuietWindow
{
public:
    QuietWindow()
        : m_store(m_programDir.filePath(QStringLiteral("Tessary.ini")), QSettings::IniFormat)
    {
        m_store.setValue(window::kOptionsSection + QLatin1Char('/') + window::kShowTipsAtStartupKey,
                         0);
        window = std::make_unique<window::MainWindow>(window::MainWindowServices{
            m_messages, m_reminders, m_launcher, m_dialogs, m_store, m_programDir.path()});
        window->load();
    }

private:
    QTemporaryDir m_programDir;
    QSettings m_store;
    OkMessages m_messages;
    SilentReminders m_reminders;
    NoLauncher m_launcher;
    NoDialogs m_dialogs;

public:
    std::unique_ptr<window::MainWindow> window;
};

// The 5,000 folders of a large tree (depth 3 to 5) that the benchmarks'
// rows lie in.
inline std::vector<std::string> TreeFolders()
{
    std::vector<std::string> folders;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 20; ++b)
            for (int c = 0; c < 25; ++c)
                folders.push_back("/home/user/data" + std::to_string(a) + "/set" + std::to_string(b)
                                  + (c % 5 == 0 ? "/" : "/part" + std::to_string(c) + "/"));
    return folders;
}

// Adds `rows` rows to the Duplicates list as a search adds them: groups of
// 2 to 4 copies of one size, in random folders of TreeFolders, with the date
// the search read. `stem(i)` begins the name of row i; "IMG_" when absent.
template <typename Stem> void AddTreeRows(results::ResultLists &lists, std::size_t rows, Stem stem)
{
    std::mt19937_64 random(7);
    const std::vector<std::string> folders = TreeFolders();
    lists.reserveRows(results::ResultListId::Duplicates, rows);
    std::size_t added = 0;
    for (std::int32_t group = 0; added < rows; ++group) {
        const std::size_t copies = 2 + random() % 3;
        const std::int64_t size = 1000 + static_cast<std::int64_t>(random() % 5'000'000);
        for (std::size_t k = 0; k < copies && added < rows; ++k, ++added) {
            std::string path = folders[random() % folders.size()];
            path += stem(added) + std::to_string(random() % 100000) + (k % 2 ? ".jpg" : ".JPG");
            engine::FileRecord record;
            record.path = path; // a view: the text stays until the row is added
            record.size = size;
            record.groupNumber = group;
            lists.addResultItem(results::ResultListId::Duplicates, record);
        }
    }
}

inline void AddTreeRows(results::ResultLists &lists, std::size_t rows)
{
    AddTreeRows(lists, rows, [](std::size_t) { return std::string("IMG_"); });
}

} // namespace tessary::bench
