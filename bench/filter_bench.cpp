// Times the row filter on a Duplicates list of a million rows, as a user
// types into the filter: each text of a typing sequence is applied to the
// whole list (the list alone, then the list shown in the main window, where
// the time runs until the window has painted the result). Run by hand:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARY_BENCH=ON
//   cmake --build build-bench -j8 --target filter_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/filter_bench [ROWS] [REPEATS]
#include "engine/file_table.h"
#include "results/result_list_model.h"
#include "results/row_filter.h"
#include "setup/main_window.h"
#include "setup/my_msg_box.h"
#include "setup/settings.h"
#include "shell/desktop_launcher.h"
#include "shell/message_service.h"
#include "shell/shell_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

class SilentMyMsgBox final : public setup::MyMsgBoxService
{
public:
    int ShowMyMsgBox(const QString &, const QString &, int) override { return setup::kRtnOK; }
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

// Groups of 2 to 4 copies in 5,000 folders; every tenth name is not ASCII.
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
            const std::string stem = added % 10 == 0 ? "Fotos Müller " : "IMG_";
            const std::string path = folders[random() % folders.size()] + stem
                                     + std::to_string(random() % 100000)
                                     + (k % 2 ? ".jpg" : ".JPG");
            engine::FileRecord record;
            record.Path = path; // a view: the text stays until the row is added
            record.Size = size;
            record.DupNo = group;
            lists.AddResultItem(engine::ResultListId::Duplicates, record, 978307200);
        }
    }
}

// A user typing "img_12", then a wildcard, a folder, a text beyond ASCII, a
// text no row holds, and the box emptied.
const std::vector<std::string> kTexts = {"i",     "im",   "img",    "img_",       "img_1", "img_12",
                                         "*.jpg", "m?ll", "müller", "data3/set1", "zzzz",  ""};

struct Timing
{
    double median = 0;
    double worst = 0;
};

Timing Measure(const std::function<void()> &step, int repeats)
{
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void Paint()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto rows = static_cast<std::size_t>(argc > 1 ? std::atoll(argv[1]) : 1'000'000);
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir programDir;
    QSettings store(programDir.filePath(QStringLiteral("Tessary.ini")), QSettings::IniFormat);
    store.setValue(setup::kOptionsSection + QLatin1Char('/') + setup::kShowTipsAtStartupKey, 0);
    NoMessages messages;
    SilentMyMsgBox myMsgBox;
    NoLauncher launcher;
    NoDialogs dialogs;
    auto window = std::make_unique<setup::frmMain>(
        setup::MainWindowServices{messages, myMsgBox, launcher, dialogs, store, programDir.path()});
    window->Load();
    window->show();
    Paint();

    results::ResultLists &lists = window->resultLists();
    AddRows(lists, rows);
    lists.ShowResults();
    const auto duplicates = static_cast<std::size_t>(engine::ResultListId::Duplicates);
    results::ResultList &list = lists.lstResult[duplicates];
    results::ResultListModel &model = *window->resultModels[duplicates];
    model.reloadAfterSort();
    window->tabMain->setCurrentIndex(static_cast<int>(duplicates));
    Paint();

    std::printf("%zu rows, %d repeats; milliseconds, median and worst\n", list.rows.size(),
                repeats);
    std::printf("%-12s %10s %20s %22s\n", "text", "hidden", "list alone", "window, painted");
    double worst = 0;
    for (const std::string &text : kTexts) {
        std::size_t hidden = 0;
        const Timing alone = Measure([&] { hidden = results::SetRowFilter(list, text); }, repeats);
        const Timing shown = Measure(
            [&] {
                model.setFilter(text);
                Paint();
            },
            repeats);
        worst = std::max(worst, shown.worst);
        std::printf("%-12s %10zu %9.1f %9.1f %11.1f %9.1f\n",
                    text.empty() ? "(empty)" : text.c_str(), hidden, alone.median, alone.worst,
                    shown.median, shown.worst);
    }
    std::printf("slowest text in the window: %.1f ms\n", worst);
    return 0;
}
