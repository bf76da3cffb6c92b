// SPDX-License-Identifier: MIT
// The longest time the window's thread would go without answering during a
// search: the engine runs with a host that notes the time between two
// yields (the window answers events, accessibility queries included, only
// there), into the result lists as the window fills them, followed by the
// steps that present the results. Built by hand against a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
//         -DTESSARY_WITH_QT=OFF && cmake --build build-rel --target tessary_results_core
//   g++ -O2 -std=c++20 -I. bench/yield_gap_bench.cpp build-rel/results/libtessary_results_core.a
//       build-rel/engine/libtessary_engine.a -lpthread -o /tmp/yield_gap_bench
//   /tmp/yield_gap_bench /tmp/tessary-bench/small-1000000-seed1 [THREADS]
#include "engine/path_entry.h"
#include "engine/search_driver.h"
#include "results/result_lists.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace tessary;
using Clock = std::chrono::steady_clock;

class GapHost final : public engine::SearchHost
{
public:
    engine::ProgressState &progress() override { return m_progress; }
    [[nodiscard]] bool cancelRequested() const override { return false; }
    void yieldToUi() override
    {
        const auto now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - m_last).count();
        if (gap > longest) {
            longest = gap;
            before = m_lastStage;
            after = m_progress.statusText + " / " + m_progress.progressText;
        }
        m_last = now;
        m_lastStage = m_progress.statusText + " / " + m_progress.progressText;
        ++yields;
    }
    engine::Answer ask(const engine::Question &) override { return engine::Answer::Ok; }
    void mark() { m_last = Clock::now(); }

    double longest = 0;
    std::string before;
    std::string after;
    long long yields = 0;

private:
    engine::ProgressState m_progress;
    Clock::time_point m_last = Clock::now();
    std::string m_lastStage;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [THREADS]\n", argv[0]);
        return 2;
    }
    const std::string folder = engine::NormalizeFolderText(argv[1], engine::CurrentFolder());
    engine::SearchOptions options;
    options.threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 0;
    const std::vector<engine::PathEntry> entries = {engine::MakeIncludedEntry(folder, {})};
    results::ResultLists lists;
    lists.clearAll();
    GapHost host;
    const auto start = Clock::now();
    host.mark();
    engine::RunSearch(entries, options, engine::AllAreSearchTargets(entries), host, lists);
    const auto searched = Clock::now();
    const double lastGap
        = std::chrono::duration<double, std::milli>(searched - Clock::now()).count();
    (void)lastGap;
    lists.showResults();
    const auto shown = Clock::now();
    std::size_t rows = 0;
    for (const results::ResultList &list : lists.lists)
        rows += list.rows.size();
    std::printf("search %.2f s, %lld yields, %zu rows\n",
                std::chrono::duration<double>(searched - start).count(), host.yields, rows);
    std::printf("longest gap between yields: %.0f ms\n  after: %s\n  before: %s\n", host.longest,
                host.before.c_str(), host.after.c_str());
    std::printf("presenting the results (no yield): %.0f ms\n",
                std::chrono::duration<double, std::milli>(shown - searched).count());
    return 0;
}
