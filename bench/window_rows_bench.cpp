// The memory of the window holding many result rows. Two ways in:
//   rows N      N rows reach the Duplicates list as a search adds them (groups
//               of 2 to 4 copies in a tree of 5,000 folders), then the lists
//               are presented and the window painted;
//   search DIR  a real search of DIR from the Search button (duplicates only,
//               hidden files included), with the threads of a search.
// It prints the resident memory of the whole program before and after, and
// its peak. Run by hand:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARY_BENCH=ON
//   cmake --build build-bench -j8 --target window_rows_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/window_rows_bench rows 1000000
#include "engine/file_table.h"
#include "engine/path_entry.h"
#include "results/result_list_model.h"
#include "shell/desktop_launcher.h"
#include "shell/message_service.h"
#include "shell/shell_dialogs.h"
#include "window/main_window.h"
#include "window/path_list_panel.h"
#include "window/reminder_box.h"
#include "window/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tessary;

class NoMessages final : public shell::MessageService
{
public:
    int show(const shell::MessageRequest &) override { return engine::MsgOK; }
    std::optional<QString> input(const shell::InputRequest &) override { return std::nullopt; }
};

class SilentReminders final : public window::ReminderService
{
public:
    int showReminder(const QString &, const QString &, int) override { return window::kReminderOK; }
};

class NoLauncher final : public shell::DesktopLauncher
{
public:
    bool openUrl(const QUrl &) override { return false; }
    bool startDetached(const QString &, const QStringList &) override { return false; }
};

class NoDialogs final : public shell::ShellDialogs
{
public:
    QString chooseFolder(const shell::FolderRequest &) override { return {}; }
    QString chooseFile(const shell::FileRequest &) override { return {}; }
    bool confirmReplace(QWidget *, const QString &) override { return false; }
};

// "VmRSS" or "VmHWM" of this process, in MiB.
double MemoryMiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + line.find(':') + 1) / 1024.0;
    return 0;
}

void Paint(window::MainWindow &window)
{
    window.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// The rows of a search of a large tree, added as the engine adds them.
void AddRows(results::ResultLists &lists, std::size_t rows)
{
    std::mt19937_64 random(7);
    std::vector<std::string> folders;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 20; ++b)
            for (int c = 0; c < 25; ++c)
                folders.push_back("/home/user/data" + std::to_string(a) + "/set" + std::to_string(b)
                                  + (c % 5 == 0 ? "/" : "/part" + std::to_string(c) + "/"));
    lists.reserveRows(engine::ResultListId::Duplicates, rows);
    std::size_t added = 0;
    for (std::int32_t group = 0; added < rows; ++group) {
        const std::size_t copies = 2 + random() % 3;
        const std::int64_t size = 1000 + static_cast<std::int64_t>(random() % 5'000'000);
        for (std::size_t k = 0; k < copies && added < rows; ++k, ++added) {
            const std::string path = folders[random() % folders.size()] + "IMG_"
                                     + std::to_string(random() % 100000)
                                     + (k % 2 ? ".jpg" : ".JPG");
            engine::FileRecord record;
            record.path = path;
            record.size = size;
            record.groupNumber = group;
            lists.addResultItem(engine::ResultListId::Duplicates, record);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "rows";
    if (argc < 3 || (mode != "rows" && mode != "search")) {
        std::fprintf(stderr, "usage: window_rows_bench rows N | search FOLDER\n");
        return 2;
    }
    QTemporaryDir programDir;
    QSettings store(programDir.filePath(QStringLiteral("Tessary.ini")), QSettings::IniFormat);
    store.setValue(window::kOptionsSection + QLatin1Char('/') + window::kShowTipsAtStartupKey, 0);
    NoMessages messages;
    SilentReminders reminders;
    NoLauncher launcher;
    NoDialogs dialogs;
    auto window = std::make_unique<window::MainWindow>(window::MainWindowServices{
        messages, reminders, launcher, dialogs, store, programDir.path()});
    window->load();
    Paint(*window);
    const double before = MemoryMiB("VmRSS");

    QElapsedTimer timer;
    timer.start();
    results::ResultLists &lists = window->resultLists();
    if (mode == "rows") {
        AddRows(lists, static_cast<std::size_t>(std::atoll(argv[2])));
        std::printf("rows added: resident %.1f MiB\n", MemoryMiB("VmRSS"));
        lists.showResults();
        std::printf("presented: resident %.1f MiB\n", MemoryMiB("VmRSS"));
        for (results::ResultListModel *model : window->resultModels)
            model->reloadAfterSort();
    } else {
        window->pathFrame->setEntries({engine::MakeIncludedEntry(argv[2], {})});
        for (int i = 0; i < window->searchTypeList->count(); ++i)
            window->searchTypeList->item(i)->setCheckState(i == 1 ? Qt::Checked : Qt::Unchecked);
        window->hiddenBox->setChecked(true);
        window->searchButton->click();
    }
    Paint(*window);
    std::size_t rows = 0;
    for (const results::ResultList &list : lists.lists)
        rows += list.rows.size();
    std::printf("%zu rows in %.2f s; resident before %.1f MiB, after %.1f MiB, peak %.1f MiB\n",
                rows, static_cast<double>(timer.elapsed()) / 1000.0, before, MemoryMiB("VmRSS"),
                MemoryMiB("VmHWM"));
    return 0;
}
