// SPDX-License-Identifier: MIT
#pragma once

#include "engine/message_text.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessary::engine {

struct ProgressState;

// What the duplicate comparison has ahead of it, so that its progress can
// count bytes: the runs of equal size it compares, as table positions with
// the bytes and files of every run up to each. The stage's position says
// how far it got: the records before it are compared. The runs being
// compared add what they read to a counter as they read it and take it
// away when they end, so that a large run moves the progress too.
class CompareProgress
{
public:
    // Adds the next run, in table order: end is the position after its
    // last record, bytes and files are its own.
    void addRun(std::int32_t end, std::int64_t bytes, std::int64_t files);
    void start(std::chrono::steady_clock::time_point now) { m_start = now; }
    // The counter of the bytes read by the runs being compared.
    void countReadsIn(const std::atomic<std::int64_t> *bytesInFlight)
    {
        m_bytesInFlight = bytesInFlight;
    }

    [[nodiscard]] bool active() const { return m_filesTotal > 0; }
    [[nodiscard]] std::int64_t bytesTotal() const { return m_bytesTotal; }
    [[nodiscard]] std::int64_t filesTotal() const { return m_filesTotal; }
    [[nodiscard]] std::chrono::steady_clock::time_point startTime() const { return m_start; }
    // Bytes and files of the runs that end at or before position.
    [[nodiscard]] std::pair<std::int64_t, std::int64_t> doneAt(std::int64_t position) const;
    // The bytes compared at position: the runs before it and what the runs
    // being compared have read, never fewer than this told before.
    [[nodiscard]] std::int64_t bytesShownAt(std::int64_t position) const;
    // The time left at now with bytes compared: none before 1% of the bytes
    // and 3 s of comparing; never more than the last estimate plus the time
    // since it.
    [[nodiscard]] std::optional<std::chrono::seconds>
    timeLeft(std::int64_t bytes, std::chrono::steady_clock::time_point now) const;

private:
    struct Milestone
    {
        std::int64_t end;   // position after the run
        std::int64_t bytes; // of this run and every one before it
        std::int64_t files;
    };
    std::vector<Milestone> m_milestones;
    std::int64_t m_bytesTotal = 0;
    std::int64_t m_filesTotal = 0;
    std::chrono::steady_clock::time_point m_start{};
    const std::atomic<std::int64_t> *m_bytesInFlight = nullptr;
    // What the display told last; only the thread that shows it asks.
    mutable std::int64_t m_bytesShown = 0;
    mutable std::optional<std::chrono::duration<double>> m_lastLeft;
    mutable std::chrono::steady_clock::time_point m_lastLeftAt{};
};

// "Comparing 3.2 of 11.5 GB (28%), 41,200 of 144,459 files, about 40 s left":
// sizes in the unit of the total (1024-based), counts with "," between
// thousands, and the time left only when it is known.
std::string CompareProgressText(std::int64_t bytesDone, std::int64_t bytesTotal,
                                std::int64_t filesDone, std::int64_t filesTotal,
                                std::optional<std::chrono::seconds> left);
// The same as message texts, for the window to translate.
MessageTexts CompareProgressMessage(std::int64_t bytesDone, std::int64_t bytesTotal,
                                    std::int64_t filesDone, std::int64_t filesTotal,
                                    std::optional<std::chrono::seconds> left);

// The text above for the comparison the progress state is in, with the time
// left estimated from the bytes compared since it started (timeLeft); ""
// when the state is in no comparison (the other stages keep their own
// texts). The window's status bar shows it while the comparison runs; now
// is the caller's clock.
std::string CompareProgressLine(const ProgressState &state,
                                std::chrono::steady_clock::time_point now);
// The same as message texts, for the window to translate.
MessageTexts CompareProgressLineMessage(const ProgressState &state,
                                        std::chrono::steady_clock::time_point now);

// The percentage of the bytes compared, 0 to 100, for a progress bar.
int CompareProgressPercent(const ProgressState &state);

} // namespace tessary::engine
