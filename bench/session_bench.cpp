// SPDX-License-Identifier: MIT
// Times saving and loading a session file of many result rows (1,000,000 by
// default), as the window does: rows in the Duplicates list with names and
// folders of usual length, every tenth row marked. Built by hand against a
// Release build, e.g.
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
//         -DTESSARY_WITH_QT=OFF && cmake --build build-rel --target tessary_session
//   g++ -O2 -std=c++20 -I. bench/session_bench.cpp
//   build-rel/session/libtessary_session.a
//       build-rel/results/libtessary_results_core.a build-rel/engine/libtessary_engine.a
//       -o /tmp/session_bench
//   /tmp/session_bench /tmp/bench.Tessary [ROWS]
#include "session/session_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using namespace tessary;
using Clock = std::chrono::steady_clock;

// Checks the cancel flag and the clock at every row, as the window's host does.
class BenchHost final : public engine::TaskHost
{
public:
    engine::ProgressState &progress() override { return m_progress; }
    [[nodiscard]] bool cancelRequested() const override { return false; }
    void yieldToUi() override
    {
        ++yields;
        if (Clock::now() - m_last > std::chrono::milliseconds(25))
            m_last = Clock::now();
    }
    engine::Answer ask(const engine::Question &) override { return engine::Answer::Ok; }
    long long yields = 0;

private:
    engine::ProgressState m_progress;
    Clock::time_point m_last = Clock::now();
};

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: session_bench FILE [ROWS]\n");
        return 2;
    }
    const std::string file = argv[1];
    const long rows = argc > 2 ? std::atol(argv[2]) : 1'000'000;

    session::SessionContent content;
    content.includeResults = true;
    content.pathList = {engine::MakeIncludedEntry("/home/ann/", {})};
    results::ResultLists lists;
    auto &dups = lists.lists[1].rows;
    dups.reserve(static_cast<std::size_t>(rows));
    for (long i = 0; i < rows; ++i) {
        results::ResultRow row;
        row.name = "IMG_" + std::to_string(100000 + i) + ".jpg";
        row.folder = "/home/ann/Pictures/" + std::to_string(2000 + i % 24) + "/trip "
                     + std::to_string(i % 997) + "/";
        row.groupNumber = static_cast<std::int32_t>(i / 3);
        row.size = 1'000'000 + i % 5'000'000;
        row.modified = 1'600'000'000 + i * 37;
        row.marked = i % 10 == 0;
        dups.push_back(std::move(row));
    }

    const Clock::time_point saveStart = Clock::now();
    const session::SaveOutcome saved = session::SaveSession(file, content, lists);
    const double saveSeconds = SecondsSince(saveStart);
    if (saved.status != session::SaveStatus::Saved) {
        std::fprintf(stderr, "save failed: %d\n", saved.error);
        return 1;
    }
    struct stat st
    {
    };
    ::stat(file.c_str(), &st);

    session::SessionContent loaded;
    results::ResultLists loadedLists;
    BenchHost host;
    const Clock::time_point loadStart = Clock::now();
    const session::LoadOutcome outcome = session::LoadSession(file, loaded, loadedLists, host);
    const double loadSeconds = SecondsSince(loadStart);
    const Clock::time_point showStart = Clock::now();
    loadedLists.showResults();
    const double showSeconds = SecondsSince(showStart);
    if (outcome.status != session::LoadStatus::Loaded) {
        std::fprintf(stderr, "load failed: %s\n", session::LoadFailureText(outcome).c_str());
        return 1;
    }
    std::printf(
        "%ld rows, %lld bytes: save %.2f s, load %.2f s (%lld yields), ShowResults %.2f s\n", rows,
        static_cast<long long>(st.st_size), saveSeconds, loadSeconds, host.yields, showSeconds);
    return 0;
}
