// SPDX-License-Identifier: MIT
// Times the marking commands on a result list of a million rows: "Mark &all",
// group-wise marking, the Smart Marker's Mark, loading the Smart Marker's
// folders (the folder collection and the whole dialog), the count of the
// status line, and the same commands in the main window, with the list shown
// anew after them. Run by hand:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARY_BENCH=ON
//   cmake --build build-bench -j8 --target marking_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/marking_bench [ROWS] [REPEATS]
#include "bench/quiet_window.h"
#include "desktop/desktop_launcher.h"
#include "desktop/message_service.h"
#include "desktop/shell_dialogs.h"
#include "engine/search_host.h"
#include "results/mark_totals.h"
#include "results/marking.h"
#include "results/smart_marker.h"
#include "window/main_window.h"
#include "window/marking_commands.h"
#include "window/presets.h"
#include "window/reminder_box.h"
#include "window/settings.h"
#include "window/smart_marker_dialog.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tessary;
using bench::NoDialogs;
using bench::NoLauncher;
using bench::SilentReminders;
using results::ResultList;
using results::ResultListId;

// Yields as the window does: a clock check at every yield point, window
// events at most every 25 ms.
class BenchHost final : public engine::TaskHost
{
public:
    // An unstarted QElapsedTimer has no valid elapsed(), so the clock must run before the first
    // yield asks it.
    BenchHost() { m_sincePump.start(); }
    engine::ProgressState &progress() override { return m_progress; }
    bool cancelRequested() const override { return false; }
    void yieldToUi() override
    {
        // Counts calls, not event pumps: a yield that returns early below is in the total that
        // main prints as well.
        ++yields;
        if (m_sincePump.elapsed() < 25)
            return;
        QCoreApplication::processEvents();
        // Restarted after the events are handled, so the 25 ms run from the end of one pump and a
        // slow repaint does not trigger the next pump at once.
        m_sincePump.restart();
    }
    engine::Answer ask(const engine::Question &) override { return engine::Answer::Ok; }
    long long yields = 0;

private:
    engine::ProgressState m_progress;
    QElapsedTimer m_sincePump;
};

// Answers Yes to a question ("Clear all N marks?"), OK to anything else.
class NoMessages final : public desktop::MessageService
{
public:
    int show(const desktop::MessageRequest &request) override
    {
        return request.buttons == desktop::MsgButtons::YesNo ? desktop::MsgYes : desktop::MsgOK;
    }
    std::optional<QString> input(const desktop::InputRequest &) override { return std::nullopt; }
};

// Presses "Mark" in the Smart Marker as soon as it shows.
void MarkWhenTheSmartMarkerShows()
{
    // On the heap because it must outlive this function: it fires later, from the event loop of
    // the dialog that the caller opens next. With an interval of 0 it fires whenever that loop has
    // nothing else to do.
    auto *timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        // Null while no modal widget is up, and also when the modal widget is another kind of
        // dialog; in both cases the timer keeps running and looks again.
        auto *dialog = qobject_cast<window::SmartMarkerDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Stopped before the click, since the click may run the event loop again and a live timer
        // would then press the button a second time. deleteLater, not delete, because this code
        // runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        dialog->markButton->click();
    });
    timer->start();
}

// Rows as a search of a large tree leaves them: groups of 2 to 4 copies in
// random folders of a tree of 5,000 folders (depth 3 to 5), sorted by group.
ResultList makeList(std::size_t rows)
{
    // The fixed seed gives the same rows on each run, so that times of two builds can be compared.
    std::mt19937_64 random(7);
    const std::vector<std::string> folders = bench::TreeFolders();
    ResultList list(ResultListId::Duplicates);
    list.rows.reserve(rows);
    std::int32_t groupNumber = 0;
    while (list.rows.size() < rows) {
        const std::size_t copies = 2 + random() % 3;
        const std::int64_t size = 1000 + static_cast<std::int64_t>(random() % 5'000'000);
        // The second condition cuts the last group short at the wanted count: with rows = 3 and a
        // first group of 2, the second group keeps a single row.
        for (std::size_t k = 0; k < copies && list.rows.size() < rows; ++k) {
            results::ResultRow &row = list.rows.emplace_back();
            row.folder = folders[random() % folders.size()];
            // Copies 0 and 2 end in ".JPG", copies 1 and 3 in ".jpg", so each group of two or more
            // mixes the case of its extensions. With 100,000 possible numbers, names repeat in a
            // list of a million rows.
            row.name = "IMG_" + std::to_string(random() % 100000) + (k % 2 ? ".jpg" : ".JPG");
            row.groupNumber = groupNumber;
            row.size = size;
            row.modified = 1'500'000'000 + static_cast<std::int64_t>(random() % 100'000'000);
        }
        ++groupNumber;
    }
    return list;
}

// The best time of the work; prepare runs before each repeat, untimed.
double millis(const std::function<void()> &work, int repeats,
              const std::function<void()> &prepare = {})
{
    // Far above any real time, so the first repeat replaces it.
    double best = 1e18;
    for (int i = 0; i < repeats; ++i) {
        // The default argument is an empty std::function, which tests false: work without
        // preparation is repeated on whatever the repeat before left.
        if (prepare)
            prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took
            = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void report(const char *what, double ms)
{
    std::printf("%-58s %9.1f ms\n", what, ms);
}

// The marking commands in a window that shows the list, as a user starts them.
void timeTheWindow(const ResultList &list, int repeats)
{
    // The settings go to a folder that is removed at the end, so the user's own are not touched.
    // It is declared before the store and the window, and so is destroyed after both.
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("window.ini")), QSettings::IniFormat);
    // Both values are in the store before the window is built and loaded from it.
    store.setValue(QStringLiteral("Options/Show Tips at Startup"), 0);
    store.setValue(QStringLiteral("Options/DontShowTipOrgNDup"), 1);
    NoMessages messages;
    SilentReminders silent;
    NoLauncher launcher;
    NoDialogs dialogs;
    window::MainWindow window({messages, silent, launcher, dialogs, store, dir.path()});
    window.load();
    // A copy: the window's commands leave the caller's list as it was, and both are in memory at
    // once.
    window.resultLists().lists[1] = list;
    window.rowsChanged(1);
    window.controls().listTabs->setCurrentIndex(1);
    window.show();
    QCoreApplication::processEvents();
    // A reference into the window, so that the preparations below reset the very rows its commands
    // work on.
    ResultList &shown = window.resultLists().lists[1];
    report("Window: Mark all, the list shown anew",
           millis([&] { window.controls().markAllItem->trigger(); }, repeats,
                  [&] { results::SetAllMarks(shown, false); }));
    report("Window: Clear all marks (Yes), the list shown anew",
           millis([&] { window.controls().clearMarksItem->trigger(); }, repeats,
                  [&] { results::SetAllMarks(shown, true); }));
    report("Window: Smart Marker opened, Mark (defaults), list re-sorted",
           millis(
               [&] {
                   // Must come before trigger(): the modal dialog holds that call until it closes,
                   // and the timer is what presses its button meanwhile.
                   MarkWhenTheSmartMarkerShows();
                   window.controls().smartMarkerItem->trigger();
               },
               repeats,
               [&] {
                   // Puts back the marks and the order by name before each repeat, so that the
                   // command has its re-sort to do again; the window learns of the new order here,
                   // outside the timing.
                   results::SetAllMarks(shown, true);
                   shown.sortResultList(results::ColName, 0);
                   window.rowsChanged(1);
               }));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::size_t rows = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    // The measurements below share this list and change its marks and order in place, so moving
    // one changes what the next starts from.
    ResultList list = makeList(rows);
    std::printf("%zu rows, %zu groups, best of %d runs\n", list.rows.size(),
                results::FindGroups(list).size(), repeats);

    window::Settings settings;
    settings.dontShowOriginalAndDuplicateTip = 1;
    SilentReminders silent;
    report("Mark all (MarkAllRows, advice silenced)",
           millis([&] { window::MarkAllRows(list, settings, silent); }, repeats,
                  [&] { results::SetAllMarks(list, false); }));

    // One host for all the measurements on the bare list, so its yields add up to the total
    // printed near the end; the window's commands do not use it.
    BenchHost host;
    const results::GroupCriterion keepNewest{false, results::MarkCell::Date, false};
    report("Group-wise Mark, keep newest (list sorted by group)",
           millis([&] { results::MarkByCriterion(list, keepNewest, host); }, repeats));
    const results::GroupCriterion keepSmallVersion{true, results::MarkCell::Version, true};
    report("Group-wise Mark, version keys, at least one",
           millis([&] { results::MarkByCriterion(list, keepSmallVersion, host); }, repeats));
    // Sorted by name again before each repeat, untimed; otherwise a later repeat could find the
    // order that the one before left.
    report("Group-wise Mark of a list sorted by name (with its sort)",
           millis([&] { results::MarkByCriterion(list, keepNewest, host); }, repeats,
                  [&] { list.sortResultList(results::ColName, 0); }));

    results::SmartMarkCriteria defaults;
    defaults.folders = {"/home/user/data3/"};
    defaults.pattern = "*.jpg; img_1*.png";
    // Names from makeList end in .jpg or .JPG, so the second pattern is tested but adds no row.
    report("Smart Marker Mark: folder, pattern, keep newest",
           millis([&] { results::SmartMark(list, defaults, host); }, repeats));

    report("Smart Marker folders: CollectFolders",
           millis([&] { (void)results::CollectFolders(list); }, repeats));

    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat);
    NoMessages messages;
    const window::Presets presets = window::BuildPresets();
    report("Smart Marker LoadSmartMarker (whole dialog)",
           millis(
               [&] {
                   // Built inside the timed work, so each repeat pays for constructing, filling
                   // and destroying a dialog. It is never shown.
                   window::SmartMarkerServices services{
                       list,
                       settings,
                       store,
                       presets.fileTypePresets(),
                       messages,
                       silent,
                       [&](window::OperationKind, const window::SmartMarkerStep &step) {
                           // Runs the dialog's step at once with the counting host, whatever kind
                           // of operation it is, and reports it as done.
                           step(host);
                           return true;
                       },
                       QString(),
                       nullptr,
                       nullptr};
                   window::SmartMarkerDialog dialog(services);
                   dialog.loadFolders();
               },
               repeats));

    // With all rows marked, each group counts as one with every copy marked, which is the figure
    // printed below.
    results::SetAllMarks(list, true);
    results::MarkStats stats;
    report("Status line count with groups of every copy marked",
           millis([&] { results::CountMarkedRows(list, stats); }, repeats));
    std::printf("(%lld groups with every copy marked; %lld yields in all)\n",
                static_cast<long long>(stats.groupsWithEveryCopyMarked), host.yields);

    // The window gets its copy with no marks set.
    results::SetAllMarks(list, false);
    timeTheWindow(list, repeats);
    return 0;
}
