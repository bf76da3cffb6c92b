// SPDX-License-Identifier: MIT
// Times the row filter on a Duplicates list of a million rows, as a user
// types into the filter: each text of a typing sequence is applied to the
// whole list (the list alone, then through the main window's filter box,
// where the time runs until the window has painted the result). Run by hand:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARY_BENCH=ON
//   cmake --build build-bench -j8 --target filter_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/filter_bench [ROWS] [REPEATS]
#include "bench/quiet_window.h"
#include "engine/file_table.h"
#include "results/result_list_model.h"
#include "results/row_filter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tessary;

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
    bench::QuietWindow quiet;
    window::MainWindow *window = quiet.window.get();
    window->show();
    Paint();

    results::ResultLists &lists = window->resultLists();
    // Every tenth name is not ASCII.
    bench::AddTreeRows(lists, rows, [](std::size_t i) {
        return std::string(i % 10 == 0 ? "Fotos Müller " : "IMG_");
    });
    lists.showResults();
    const auto duplicates = static_cast<std::size_t>(results::ResultListId::Duplicates);
    results::ResultList &list = lists.lists[duplicates];
    results::ResultListModel &model = *window->controls().resultModels[duplicates];
    model.reloadAfterSort();
    window->controls().listTabs->setCurrentIndex(static_cast<int>(duplicates));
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
                window->setFilterOfVisibleList(QString::fromStdString(text));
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
