// SPDX-License-Identifier: MIT
// The longest time the window leaves its events unanswered during a search
// (an accessibility query is answered at the same point as a timer event):
// a timer that fires every 10 ms notes the longest gap between two firings
// while "Search" runs over FOLDER. Run by hand:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARY_BENCH=ON
//   cmake --build build-bench -j8 --target window_search_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/window_search_bench FOLDER
#include "bench/quiet_window.h"
#include "engine/path_entry.h"
#include "window/path_list_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace tessary;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    bench::QuietWindow quiet;
    window::MainWindow &window = *quiet.window;
    window.show();
    window.controls().pathFrame->setEntries({engine::MakeIncludedEntry(
        engine::NormalizeFolderText(argv[1], engine::CurrentFolder()), {})});
    QCoreApplication::processEvents();

    QElapsedTimer sinceLast;
    QElapsedTimer running;
    qint64 longest = 0;
    qint64 longestAt = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 gap = sinceLast.restart();
        if (gap > longest) {
            longest = gap;
            longestAt = running.elapsed();
        }
    });
    running.start();
    sinceLast.start();
    probe.start();
    window.controls().searchButton->click();
    probe.stop();
    std::printf("search in the window %.2f s; longest wait of an event: %lld ms, %.2f s in\n",
                static_cast<double>(running.elapsed()) / 1000.0, static_cast<long long>(longest),
                static_cast<double>(longestAt) / 1000.0);
    return 0;
}
