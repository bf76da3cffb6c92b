// SPDX-License-Identifier: MIT
// Times how a result list of the window takes its rows while a search's
// display stage adds them, with the accessibility layer on or off:
//   batches  the list is shown and every yield announces the rows added
//            since the last one (one insertion per batch);
//   hidden   the list is hidden while it fills and shown anew once at the
//            end of the stage (what the window does);
//   insert   like hidden, but announced with one insertion instead of a reset.
// Built by hand against a Release build of the project, e.g.
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
//   cmake --build build-rel --target tessary_results
//   g++ -O2 -std=c++20 -fPIC -I. bench/list_fill_bench.cpp build-rel/results/libtessary_results.a
//       build-rel/results/libtessary_results_core.a build-rel/engine/libtessary_engine.a
//       $(pkg-config --cflags --libs Qt6Widgets Qt6DBus)
//       -o /tmp/list_fill_bench
// and run under a display with an accessibility bus, e.g.
//   xvfb-run -a dbus-run-session -- sh -c '/usr/libexec/at-spi-bus-launcher --launch-immediately &
//       sleep 1; QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 /tmp/list_fill_bench hidden 1000000 --listen'
// Options: MODE ROWS [--batch N] [--listen] [--handler]. --listen registers this
// program on the accessibility bus as a listener of every object event, as a
// screen reader does, so that the toolkit sends its events; --handler counts
// the accessibility events inside the program instead (no bus needed).
#include "results/result_list_model.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace tessary::results;

long long g_events = 0;
long long g_tableEvents = 0;

void countEvent(QAccessibleEvent *event)
{
    ++g_events;
    if (event->type() == QAccessible::TableModelChanged)
        ++g_tableEvents;
}

ResultRow rowNumber(std::size_t i)
{
    ResultRow row;
    row.name = "file" + std::to_string(i) + ".jpg";
    row.folder = "/home/ann/pictures/folder" + std::to_string(i % 1000) + "/";
    row.groupNumber = static_cast<std::int32_t>(i / 2);
    row.size = 1000 + static_cast<std::int64_t>(i % 5000);
    row.modified = 1'600'000'000 + static_cast<std::int64_t>(i);
    return row;
}

// Keeps a connection to the accessibility bus that has asked the registry
// for every object event, as a screen reader does.
bool listenOnTheAccessibilityBus()
{
    QDBusInterface bus(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                       QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
    const QDBusReply<QString> address = bus.call(QStringLiteral("GetAddress"));
    if (!address.isValid()) {
        std::fprintf(stderr, "no accessibility bus: %s\n", qPrintable(address.error().message()));
        return false;
    }
    static QDBusConnection a11y
        = QDBusConnection::connectToBus(address.value(), QStringLiteral("bench-listener"));
    QDBusInterface registry(QStringLiteral("org.a11y.atspi.Registry"),
                            QStringLiteral("/org/a11y/atspi/registry"),
                            QStringLiteral("org.a11y.atspi.Registry"), a11y);
    for (const char *event : {"object:", "window:", "focus:"})
        registry.call(QStringLiteral("RegisterEvent"), QString::fromLatin1(event));
    return a11y.isConnected();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s batches|hidden|insert ROWS [--batch N] [--listen] "
                     "[--handler]\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::size_t rows = std::stoul(argv[2]);
    std::size_t batch = 1700; // rows per yield of a million-row display stage (about 25 ms)
    bool listen = false;
    bool handler = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--batch") == 0 && i + 1 < argc)
            batch = std::stoul(argv[++i]);
        listen = listen || std::strcmp(argv[i], "--listen") == 0;
        handler = handler || std::strcmp(argv[i], "--handler") == 0;
    }
    if (listen && !listenOnTheAccessibilityBus())
        return 1;
    if (handler) {
        QAccessible::installUpdateHandler(countEvent);
        QAccessible::setActive(true);
    }

    ResultList list(ResultListId::Duplicates);
    QTableView view;
    ResultListModel model(list);
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.resize(1000, 600);
    view.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    std::fprintf(stderr, "accessibility %s\n", QAccessible::isActive() ? "active" : "off");

    QElapsedTimer timer;
    timer.start();
    const bool announceEachBatch = mode == "batches";
    if (!announceEachBatch)
        view.hide();
    list.rows.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        list.rows.push_back(rowNumber(i));
        if ((i + 1) % batch == 0 || i + 1 == rows) {
            if (announceEachBatch)
                model.announceNewRows();
            QApplication::processEvents();
        }
    }
    if (!announceEachBatch) {
        view.show();
        if (mode == "insert")
            model.announceNewRows();
        else
            model.reloadRows();
    }
    QApplication::processEvents();
    const qint64 ms = timer.elapsed();
    std::printf("%s rows=%zu batch=%zu accessibility=%s listen=%d: %lld ms, %lld events "
                "(%lld table changes)\n",
                mode.c_str(), rows, batch, QAccessible::isActive() ? "on" : "off", listen ? 1 : 0,
                static_cast<long long>(ms), g_events, g_tableEvents);
    return model.rowCount() == static_cast<int>(rows) ? 0 : 1;
}
