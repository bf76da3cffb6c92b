// SPDX-License-Identifier: MIT
#include "engine/compare_progress.h"

#include "engine/search_host.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace tessary::engine {

namespace {

// Turns the runs of a comparison into progress figures and the text that shows them. addRun stores
// running totals, the position later selects the last finished run, and the bytes still being read
// are added on top. That byte count feeds both the percentage and the time estimate. bytesShownAt
// and timeLeft remember their last answers in mutable members, so even these const calls change
// state and depend on being asked in time order.
std::string withThousands(std::int64_t n)
{
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string text = n < 0 ? "-" : "";
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma goes where the digits left are a multiple of three: 41200 gets one before its
        // third digit, giving 41,200.
        if (at > 0 && (digits.size() - at) % 3 == 0)
            text += ',';
        text += digits[at];
    }
    return text;
}

struct Sizes
{
    std::string done;
    std::string total;
    const char *unit;
};

// Both sizes in the unit of the total: divided by 1024 while the total is
// greater than 1024, up to TB.
Sizes sizesOf(std::int64_t done, std::int64_t total)
{
    static constexpr std::array<const char *, 5> kUnits = {"Bytes", "KB", "MB", "GB", "TB"};
    std::size_t unit = 0;
    double scale = 1;
    // A total of 1024 stays in Bytes, while 1536 is divided once and reads 1.5 KB. The loop ends
    // at the last unit, however large the total.
    while (unit + 1 < kUnits.size() && static_cast<double>(total) / scale > 1024) {
        scale *= 1024;
        ++unit;
    }
    if (unit == 0)
        return {std::to_string(done), std::to_string(total), kUnits[0]};
    const auto scaled = [scale](std::int64_t bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / scale);
        return std::string(text);
    };
    return {scaled(done), scaled(total), kUnits[unit]};
}

MessageText timeLeftText(std::chrono::seconds left)
{
    const long long seconds = std::max<long long>(left.count(), 1); // "about 0 s" reads as done
    if (seconds < 60)
        return Message("Progress", QT_TRANSLATE_NOOP("Progress", ", about %1 s left"),
                       {std::to_string(seconds)});
    // Rounds to the nearest minute: 89 s gives 1 and 90 s gives 2. From 3570 s the result is 60,
    // which moves on to the hour form as 1 h 0 min.
    const long long minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return Message("Progress", QT_TRANSLATE_NOOP("Progress", ", about %1 min left"),
                       {std::to_string(minutes)});
    return Message("Progress", QT_TRANSLATE_NOOP("Progress", ", about %1 h %2 min left"),
                   {std::to_string(minutes / 60), std::to_string(minutes % 60)});
}

int percentOf(std::int64_t done, std::int64_t total)
{
    // A total of zero gives 0 instead of a division by zero.
    return total <= 0 ? 0 : static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100));
}

} // namespace

// Runs must come with ascending end, since doneAt searches by it. Runs of 100 and 50 bytes ending
// at 4 and 9 are stored as 100 and 150.
void CompareProgress::addRun(std::int32_t end, std::int64_t bytes, std::int64_t files)
{
    m_bytesTotal += bytes;
    m_filesTotal += files;
    m_milestones.push_back({end, m_bytesTotal, m_filesTotal});
}

std::pair<std::int64_t, std::int64_t> CompareProgress::doneAt(std::int64_t position) const
{
    // Finds the first run that ends after position; the one before it is the last finished. With
    // ends 4 and 9, position 8 still gives the first run's totals and position 9 gives the
    // second's.
    const auto after = std::upper_bound(
        m_milestones.begin(), m_milestones.end(), position,
        [](std::int64_t p, const Milestone &milestone) { return p < milestone.end; });
    if (after == m_milestones.begin())
        return {0, 0};
    return {std::prev(after)->bytes, std::prev(after)->files};
}

std::int64_t CompareProgress::bytesShownAt(std::int64_t position) const
{
    // Without a counter nothing is in flight. Relaxed order is enough because the number is only
    // displayed and guards no other data.
    const std::int64_t inFlight
        = m_bytesInFlight != nullptr ? m_bytesInFlight->load(std::memory_order_relaxed) : 0;
    const std::int64_t bytes
        = std::clamp<std::int64_t>(doneAt(position).first + inFlight, 0, m_bytesTotal);
    // A finished run leaves the counter and enters through position in separate steps, so the sum
    // can dip for a moment. Keeping the maximum stops the display from going backwards.
    m_bytesShown = std::max(m_bytesShown, bytes);
    return m_bytesShown;
}

std::optional<std::chrono::seconds>
CompareProgress::timeLeft(std::int64_t bytes, std::chrono::steady_clock::time_point now) const
{
    using Seconds = std::chrono::duration<double>;
    const Seconds elapsed = now - m_start;
    // Less than this says little about the rate of the whole.
    if (bytes <= 0 || bytes * 100 < m_bytesTotal || elapsed < std::chrono::seconds(3))
        return std::nullopt;
    const double remaining = static_cast<double>(m_bytesTotal - bytes);
    // Assumes the average rate so far continues: 10 s for 25 of 100 bytes leaves 30 s. The check
    // above also keeps bytes from being zero here.
    Seconds left = elapsed * (remaining / static_cast<double>(bytes));
    // After an estimate of 30 s, one made 2 s later is capped at 32 s, so a sudden slowdown shows
    // only gradually. The unrounded value is stored, so rounding errors do not build up.
    if (m_lastLeft)
        left = std::min(left, *m_lastLeft + Seconds(now - m_lastLeftAt));
    m_lastLeft = left;
    m_lastLeftAt = now;
    return std::chrono::seconds(std::llround(left.count()));
}

MessageTexts CompareProgressMessage(std::int64_t bytesDone, std::int64_t bytesTotal,
                                    std::int64_t filesDone, std::int64_t filesTotal,
                                    std::optional<std::chrono::seconds> left)
{
    const Sizes sizes = sizesOf(bytesDone, bytesTotal);
    MessageTexts text = {Message(
        "Progress", QT_TRANSLATE_NOOP("Progress", "Comparing %1 of %2 %3 (%4%), %5 of %6 files"),
        {sizes.done, sizes.total, sizes.unit, std::to_string(percentOf(bytesDone, bytesTotal)),
         withThousands(filesDone), withThousands(filesTotal)})};
    // The time is a separate piece with its own leading comma, so the sentence is complete without
    // it.
    if (left)
        text.push_back(timeLeftText(*left));
    return text;
}

std::string CompareProgressText(std::int64_t bytesDone, std::int64_t bytesTotal,
                                std::int64_t filesDone, std::int64_t filesTotal,
                                std::optional<std::chrono::seconds> left)
{
    return English(CompareProgressMessage(bytesDone, bytesTotal, filesDone, filesTotal, left));
}

MessageTexts CompareProgressLineMessage(const ProgressState &state,
                                        std::chrono::steady_clock::time_point now)
{
    const CompareProgress &compare = state.compare;
    if (!compare.active())
        return {};
    const std::int64_t bytes = compare.bytesShownAt(state.position);
    const std::int64_t files = compare.doneAt(state.position).second;
    return CompareProgressMessage(bytes, compare.bytesTotal(), files, compare.filesTotal(),
                                  compare.timeLeft(bytes, now));
}

std::string CompareProgressLine(const ProgressState &state,
                                std::chrono::steady_clock::time_point now)
{
    return English(CompareProgressLineMessage(state, now));
}

int CompareProgressPercent(const ProgressState &state)
{
    // Uses the same byte count as the status line, so the bar and the text agree and neither moves
    // back.
    return percentOf(state.compare.bytesShownAt(state.position), state.compare.bytesTotal());
}

} // namespace tessary::engine
