// SPDX-License-Identifier: MIT
#include "session/session_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace {

using namespace tessary;

class QuietHost final : public engine::TaskHost
{
public:
    engine::ProgressState &progress() override { return m_progress; }
    [[nodiscard]] bool cancelRequested() const override { return false; }
    void yieldToUi() override {}
    engine::Answer ask(const engine::Question &) override { return engine::Answer::Ok; }

private:
    engine::ProgressState m_progress;
};

session::LoadStatus Load(std::string_view text, session::SessionContent &content,
                         results::ResultLists &lists)
{
    QuietHost host;
    return session::LoadSessionText(text, content, lists, host).status;
}

} // namespace

// A zone with clock changes, so that dates inside a skipped hour are met too.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    return 0;
}

// Any bytes: the loader must end without a crash and within the input's
// bounds. What it loads must write and load back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    session::SessionContent content;
    results::ResultLists lists;
    if (Load(text, content, lists) != session::LoadStatus::Loaded)
        return 0;
    const std::string written = session::SessionText(content, lists);
    session::SessionContent again;
    results::ResultLists againLists;
    if (Load(written, again, againLists) != session::LoadStatus::Loaded
        || session::SessionText(again, againLists) != written)
        __builtin_trap();
    return 0;
}
