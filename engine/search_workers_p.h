// SPDX-License-Identifier: MIT
#pragma once

#include "engine/content_compare_p.h"
#include "engine/read_share_p.h"
#include "engine/search_host.h"
#include "engine/worker_pool.h"

#include <cstddef>
#include <functional>

namespace tessary::engine {

// What the parallel parts of one search share: the pool, the slots of open
// files and the buffer budget of every comparison, the turns on rotational
// disks, how many workers may read at once and how many read now.
struct SearchWorkers
{
    WorkerPool &pool;
    OpenFileSlots &openSlots;
    BufferBudget &budget;
    const ReaderGates &gates;
    unsigned readers;
    ReadingNow &reading;
    std::size_t onePassMembers;
    std::atomic<std::int64_t> *bytesInFlight = nullptr; // CompareLimits::bytesInFlight
    ComparedStamps *stamps = nullptr;

    [[nodiscard]] CompareLimits limits() const
    {
        CompareLimits shared;
        shared.openSlots = &openSlots;
        shared.budget = &budget;
        shared.gates = &gates;
        shared.reading = &reading;
        shared.onePassMembers = onePassMembers;
        shared.bytesInFlight = bytesInFlight;
        shared.stamps = stamps;
        return shared;
    }
};

// The host of engine code that runs on a worker: it never yields, shows
// nothing and keeps its progress to itself; its cancel is the pool's stop.
class WorkerHost final : public SearchHost
{
public:
    explicit WorkerHost(const WorkerPool &pool)
        : m_pool(pool)
    {
    }
    ProgressState &progress() override { return m_progress; }
    [[nodiscard]] bool cancelRequested() const override { return m_pool.stopRequested(); }
    void yieldToUi() override {}
    Answer ask(const Question &) override { return Answer::Ok; }

private:
    const WorkerPool &m_pool;
    ProgressState m_progress;
};

// Runs examine(i, workerHost) for every i of 0..count - 1 on up to workers
// threads of the pool, taken in ascending order. The calling thread waits
// meanwhile: it yields to host, turns a cancel into the pool's stop, and
// tells done(n) how many items from the first on are finished. Items not
// started when a cancel comes are left alone. False when cancelled. A
// worker counts in reading while it examines an item.
bool ExamineInParallel(WorkerPool &pool, unsigned workers, std::size_t count,
                       const std::function<void(std::size_t item, SearchHost &host)> &examine,
                       SearchHost &host, const std::function<void(std::size_t finished)> &done,
                       ReadingNow *reading = nullptr);

// ExamineInParallel on the readers of workers, each counted while it reads.
bool ReadInParallel(const SearchWorkers &workers, std::size_t count,
                    const std::function<void(std::size_t item, SearchHost &host)> &examine,
                    SearchHost &host, const std::function<void(std::size_t finished)> &done);

} // namespace tessary::engine
