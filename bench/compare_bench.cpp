// SPDX-License-Identifier: MIT
// Times the content comparison alone over the files of a folder tree: every
// run of equal size goes to CompareRun, as the duplicate pass hands it on.
// Built by hand against a Release engine, e.g.
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
//         -DTESSARY_WITH_QT=OFF && cmake --build build-rel --target tessary_engine
//   g++ -O2 -std=c++20 -I. bench/compare_bench.cpp build-rel/engine/libtessary_engine.a
//       -o /tmp/compare_bench
//   /tmp/compare_bench FOLDER [REPEATS] [--fuzzy]
#include "engine/content_compare.h"
#include "engine/file_table.h"
#include "engine/search_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <map>
#include <sys/stat.h>

namespace {

using namespace tessary::engine;

// Both are globals because nftw hands its callback no user pointer. Collect fills them once, and
// every pass then works on the same table.
PathArena g_paths;
FileTable g_table;

int Collect(const char *path, const struct stat *st, int type, struct FTW *)
{
    if (type == FTW_F && S_ISREG(st->st_mode)) {
        FileRecord record;
        record.path = g_paths.add(path); // nftw's path lasts only for the call
        record.size = st->st_size;
        record.searchTarget = true;
        record.id
            = {static_cast<std::uint64_t>(st->st_dev), static_cast<std::uint64_t>(st->st_ino)};
        g_table.push_back(std::move(record));
    }
    return 0;
}

class QuietHost final : public SearchHost
{
public:
    ProgressState &progress() override { return m_state; }
    bool cancelRequested() const override { return false; }
    void yieldToUi() override {}
    Answer ask(const Question &) override { return Answer::Ok; }

private:
    ProgressState m_state;
};

struct PassResult
{
    double seconds = 0;
    std::size_t grouped = 0;
    std::size_t groups = 0;
    std::size_t errors = 0;
};

PassResult ComparePass(bool fuzzy)
{
    for (FileRecord &record : g_table)
        record.groupNumber = kNoGroup;
    QuietHost host;
    const auto start = std::chrono::steady_clock::now();
    const auto count = static_cast<std::int32_t>(g_table.size());
    for (std::int32_t i = 0; i < count;) {
        std::int32_t j = i + 1;
        while (j < count
               && g_table[static_cast<std::size_t>(j)].size
                      == g_table[static_cast<std::size_t>(i)].size)
            ++j;
        if (j - i >= 2 && g_table[static_cast<std::size_t>(i)].size > 0)
            CompareRun(g_table, i, j - 1, fuzzy, true, host);
        i = j;
    }
    PassResult result;
    result.seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::map<std::int32_t, int> members;
    for (const FileRecord &record : g_table) {
        if (record.groupNumber >= 0)
            ++members[record.groupNumber];
        result.errors += record.groupNumber == kReadError ? 1 : 0;
    }
    result.groups = members.size();
    for (const auto &[group, n] : members)
        result.grouped += static_cast<std::size_t>(n);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [REPEATS] [--fuzzy]\n", argv[0]);
        return 2;
    }
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool fuzzy = argc > 3 && std::strcmp(argv[3], "--fuzzy") == 0;
    nftw(argv[1], Collect, 64, FTW_PHYS);
    std::stable_sort(g_table.begin(), g_table.end(),
                     [](const FileRecord &a, const FileRecord &b) { return a.size < b.size; });
    double best = 1e100;
    double total = 0;
    PassResult last;
    for (int r = 0; r < repeats; ++r) {
        last = ComparePass(fuzzy);
        best = std::min(best, last.seconds);
        total += last.seconds;
    }
    std::printf("%zu files, %zu groups of %zu files, %zu read errors; comparison best %.3f s, "
                "mean %.3f s over %d runs\n",
                g_table.size(), last.groups, last.grouped, last.errors, best, total / repeats,
                repeats);
    return 0;
}
