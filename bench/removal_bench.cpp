// SPDX-License-Identifier: MIT
// Times the permanent delete of marked duplicates as the window's service
// runs it: COUNT pairs of files of SIZE bytes in DIR, one file of each pair
// marked, the other its kept copy. Once with the rows of a search (stamps
// that prove the bytes, so nothing is read again) and once with the rows of
// a loaded session (no stamps, so both files of every pair are read and
// compared). With "cold" the page cache is dropped before each run (root).
// Built by hand against a Release build, e.g.
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
//         -DTESSARY_WITH_QT=OFF && cmake --build build-rel --target tessary_fileops
//   g++ -O2 -std=c++20 -I. bench/removal_bench.cpp build-rel/fileops/libtessary_fileops.a
//       build-rel/engine/libtessary_engine.a -o /tmp/removal_bench
//   /tmp/removal_bench /var/tmp/rb 10000 2048 [cold]
//   /tmp/removal_bench /var/tmp/rb 20 209715200 [cold]
#include "engine/safe_open.h"
#include "fileops/file_operation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tessary;
using Clock = std::chrono::steady_clock;

class BenchHost final : public engine::TaskHost
{
public:
    engine::ProgressState &progress() override { return m_progress; }
    [[nodiscard]] bool cancelRequested() const override { return false; }
    void yieldToUi() override {}
    engine::Answer ask(const engine::Question &) override { return engine::Answer::Yes; }

private:
    engine::ProgressState m_progress;
};

void writeFile(const std::string &path, std::size_t size, unsigned seed)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::string chunk(std::min<std::size_t>(size, 1 << 20), '\0');
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<char>((i * 131 + seed * 7) & 0xFF);
    for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min(chunk.size(), size - done);
        if (::write(fd, chunk.data(), n) != static_cast<ssize_t>(n))
            std::exit(1);
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
}

fileops::ExpectedFile expectedOf(const std::string &path, bool stamped)
{
    struct stat st
    {
    };
    ::lstat(path.c_str(), &st);
    fileops::ExpectedFile expected;
    expected.size = st.st_size;
    expected.modified = st.st_mtime;
    if (stamped) {
        expected.id
            = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        expected.stamp = engine::PackedStampOf(st);
    }
    return expected;
}

double run(const std::string &dir, int count, std::size_t size, bool stamped, bool cold)
{
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/marked");
    std::filesystem::create_directories(dir + "/kept");
    std::vector<std::string> marked;
    fileops::FileOpRequest request;
    for (int i = 0; i < count; ++i) {
        const std::string name = "/" + std::to_string(i) + ".bin";
        writeFile(dir + "/kept" + name, size, static_cast<unsigned>(i));
        writeFile(dir + "/marked" + name, size, static_cast<unsigned>(i));
        marked.push_back(dir + "/marked" + name);
        fileops::SourceCheck check;
        static_cast<fileops::ExpectedFile &>(check) = expectedOf(marked.back(), stamped);
        check.kind = fileops::SourceCheck::SameFile;
        check.copyRule = fileops::CopyRule::SameBytes;
        check.copies
            = std::make_shared<const std::vector<fileops::KeptCopy>>(std::vector<fileops::KeptCopy>{
                {dir + "/kept" + name, "/", expectedOf(dir + "/kept" + name, stamped)}});
        request.checks.push_back(std::move(check));
    }
    ::sync();
    if (cold && std::system("echo 3 > /proc/sys/vm/drop_caches") != 0)
        std::fprintf(stderr, "the page cache could not be dropped\n");
    request.operation = fileops::FileOpKind::Delete;
    request.sources = marked;
    request.flags.noConfirmation = true;
    // A search that began after the files were written: its stamps prove them.
    request.stampsTakenAfter = static_cast<std::int64_t>(std::time(nullptr)) + 10;
    BenchHost host;
    fileops::FileOpCommand command(host);
    fileops::LocalFileOperations service;
    const auto start = Clock::now();
    service.run(request, command);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    int done = 0;
    for (const fileops::FileOpResult &result : request.results)
        done += result.outcome == fileops::FileOutcome::Done ? 1 : 0;
    if (done != count)
        std::fprintf(stderr, "only %d of %d deleted\n", done, count);
    std::filesystem::remove_all(dir);
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DIR COUNT SIZE [cold]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const int count = std::atoi(argv[2]);
    const auto size = static_cast<std::size_t>(std::atoll(argv[3]));
    const bool cold = argc > 4 && std::string(argv[4]) == "cold";
    const double search = run(dir, count, size, true, cold);
    const double session = run(dir, count, size, false, cold);
    std::printf("%d files of %zu bytes, %s: rows of a search %.3f s, rows of a session %.3f s\n",
                count, size, cold ? "cold" : "warm", search, session);
    return 0;
}
