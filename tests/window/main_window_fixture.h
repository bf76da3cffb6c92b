// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/message_service.h"
#include "engine/path_entry.h"
#include "results/result_list_model.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_shell.h"
#include "tests/support/temp_tree.h"
#include "window/main_window.h"
#include "window/path_list_panel.h"
#include "window/progress_display.h"
#include "window/reminder_box.h"
#include "window/settings.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::window {

inline QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// A readable name for a case of a parameterized test: "only search areas"
// gives "OnlySearchAreas".
inline std::string CaseName(std::string_view words)
{
    std::string name;
    bool upper = true;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

// A main window over scripted boxes and pickers and a settings file of its
// own in a temporary folder, which is also the program's folder and the home
// folder. Nothing is launched: what the window would open is recorded. Tip of
// the Day is off unless a test turns it on before Load.
class MainWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(homeDir.isValid());
        savedHome = qgetenv("HOME");
        qputenv("HOME", homeDir.path().toLocal8Bit());
        store = std::make_unique<QSettings>(programDir.filePath(QStringLiteral("Tessary.ini")),
                                            QSettings::IniFormat);
        store->setValue(kOptionsSection + QLatin1Char('/') + kShowTipsAtStartupKey, 0);
    }

    void TearDown() override
    {
        window.reset();
        qputenv("HOME", savedHome);
        EXPECT_TRUE(messages.answers.empty()) << "answers left: " << messages.answers.size();
    }

    // Builds and loads the window (Load with its reminder and tips).
    MainWindow &open(const WebAddresses &web = {})
    {
        window = std::make_unique<MainWindow>(MainWindowServices{
            messages, reminders, launcher, dialogs, *store, programDir.path(), web});
        window->load();
        return *window;
    }

    // The path list holds these folders of the tree, each with "*.*" and its
    // sub-folders, as search targets.
    void searchIn(const std::vector<std::string> &folders)
    {
        std::vector<engine::PathEntry> entries;
        for (const std::string &folder : folders)
            entries.push_back(engine::MakeIncludedEntry(tree.path(folder) + "/", {}));
        window->controls().pathFrame->setEntries(entries);
    }

    // Runs a search from the button; the boxes around it are answered OK.
    void runSearch()
    {
        messages.answers.insert(messages.answers.end(),
                                {desktop::MsgOK, desktop::MsgOK, desktop::MsgOK});
        window->controls().searchButton->click();
    }

    // Opens the window on two equal documents of one name in two folders and
    // searches them: one group of copies in Duplicates and in Same Name.
    void searchOneGroupOfCopies()
    {
        tree.file("docs/a/report.txt", "quarterly numbers\n");
        tree.file("docs/b/report.txt", "quarterly numbers\n");
        open();
        window->show();
        searchIn({"docs"});
        runSearch();
    }

    [[nodiscard]] QStringList shownTexts() const
    {
        QStringList texts;
        for (const desktop::MessageRequest &request : messages.shown)
            texts << request.text;
        return texts;
    }
    [[nodiscard]] QStringList shownTitles() const
    {
        QStringList titles;
        for (const desktop::MessageRequest &request : messages.shown)
            titles << request.title;
        return titles;
    }

    [[nodiscard]] QTableView *view(int list) const
    {
        return window->controls().resultViews[static_cast<std::size_t>(list)];
    }
    [[nodiscard]] results::ResultListModel *model(int list) const
    {
        return window->controls().resultModels[static_cast<std::size_t>(list)];
    }
    // The view row that shows the file of this name, or -1.
    [[nodiscard]] int rowNamed(int list, const std::string &name) const
    {
        results::ResultListModel *m = model(list);
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->rowAt(m->index(r, 0))->name == name)
                return r;
        return -1;
    }
    // Makes the row the current and only selected row of the visible list.
    void selectRow(int list, int row) const
    {
        view(list)->setCurrentIndex(model(list)->index(row, 0));
        view(list)->selectRow(row);
    }

    QTemporaryDir programDir;
    QTemporaryDir homeDir;
    QByteArray savedHome;
    std::unique_ptr<QSettings> store;
    testing::ScriptedMessages messages;
    MessagesReminderService reminders{messages};
    testing::RecordingLauncher launcher;
    testing::ScriptedShellDialogs dialogs;
    testing::TempTree tree;
    std::unique_ptr<MainWindow> window;
};

} // namespace tessary::window
