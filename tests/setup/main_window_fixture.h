#pragma once

#include "engine/path_entry.h"
#include "results/result_list_model.h"
#include "setup/main_window.h"
#include "setup/path_list.h"
#include "setup/settings.h"
#include "shell/message_service.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_shell.h"
#include "tests/support/temp_tree.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tessary::setup {

inline QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// A main window over scripted boxes and a settings file of its own in a
// temporary folder, which is also the program's folder. Nothing is launched:
// what the window would open is recorded. Tip of the Day is off unless a test
// turns it on before Load.
class MainWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        store = std::make_unique<QSettings>(programDir.filePath(QStringLiteral("Tessary.ini")),
                                            QSettings::IniFormat);
        store->setValue(kOptionsSection + QLatin1Char('/') + kShowTipsAtStartupKey, 0);
    }

    void TearDown() override
    {
        window.reset();
        EXPECT_TRUE(messages.answers.empty()) << "answers left: " << messages.answers.size();
    }

    // Builds and loads the window (Load with its reminder and tips).
    frmMain &open(const WebAddresses &web = {})
    {
        window = std::make_unique<frmMain>(
            MainWindowServices{messages, *store, programDir.path(), web});
        window->setFlashWait([](double) {});
        window->Load();
        return *window;
    }

    // The path list holds these folders of the tree, each with "*.*" and its
    // sub-folders, as search targets.
    void searchIn(const std::vector<std::string> &folders)
    {
        std::vector<engine::PathEntry> entries;
        for (const std::string &folder : folders)
            entries.push_back(engine::MakeIncludedEntry(tree.path(folder) + "/", {}));
        window->pathFrame->setEntries(entries);
    }

    // Runs a search from the button; the boxes around it are answered OK.
    void runSearch()
    {
        messages.answers.insert(messages.answers.end(),
                                {engine::MsgOK, engine::MsgOK, engine::MsgOK});
        window->cmdSrch->click();
    }

    // Names the cases of a parameterized test by their index.
    template <typename Param>
    static std::string IndexName(const ::testing::TestParamInfo<Param> &info)
    {
        return std::to_string(info.index);
    }

    [[nodiscard]] QStringList shownTexts() const
    {
        QStringList texts;
        for (const shell::MessageRequest &request : messages.shown)
            texts << request.text;
        return texts;
    }
    [[nodiscard]] QStringList shownTitles() const
    {
        QStringList titles;
        for (const shell::MessageRequest &request : messages.shown)
            titles << request.title;
        return titles;
    }

    [[nodiscard]] QTableView *view(int list) const
    {
        return window->lstResult[static_cast<std::size_t>(list)];
    }
    [[nodiscard]] results::ResultListModel *model(int list) const
    {
        return window->resultModels[static_cast<std::size_t>(list)];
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
    std::unique_ptr<QSettings> store;
    testing::ScriptedMessages messages;
    testing::RecordingLauncher launcher;
    testing::UseLauncher useLauncher{launcher};
    testing::TempTree tree;
    std::unique_ptr<frmMain> window;
};

} // namespace tessary::setup
