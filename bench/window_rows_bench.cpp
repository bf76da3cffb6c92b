// SPDX-License-Identifier: MIT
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
#include "bench/quiet_window.h"
#include "engine/file_table.h"
#include "engine/path_entry.h"
#include "results/result_list_model.h"
#include "window/path_list_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tessary;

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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "rows";
    if (argc < 3 || (mode != "rows" && mode != "search")) {
        std::fprintf(stderr, "usage: window_rows_bench rows N | search FOLDER\n");
        return 2;
    }
    bench::QuietWindow quiet;
    window::MainWindow *window = quiet.window.get();
    Paint(*window);
    const double before = MemoryMiB("VmRSS");

    QElapsedTimer timer;
    timer.start();
    results::ResultLists &lists = window->resultLists();
    if (mode == "rows") {
        bench::AddTreeRows(lists, static_cast<std::size_t>(std::atoll(argv[2])));
        std::printf("rows added: resident %.1f MiB\n", MemoryMiB("VmRSS"));
        lists.showResults();
        std::printf("presented: resident %.1f MiB\n", MemoryMiB("VmRSS"));
        for (results::ResultListModel *model : window->controls().resultModels)
            model->reloadAfterSort();
    } else {
        window->controls().pathFrame->setEntries({engine::MakeIncludedEntry(argv[2], {})});
        for (int i = 0; i < window->controls().searchTypeList->count(); ++i)
            window->controls().searchTypeList->item(i)->setCheckState(i == 1 ? Qt::Checked
                                                                             : Qt::Unchecked);
        window->controls().hiddenBox->setChecked(true);
        window->controls().searchButton->click();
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
