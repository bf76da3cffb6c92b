// SPDX-License-Identifier: MIT
#include "engine/search_workers_p.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace tessary::engine {

namespace {

// Shares the items of a batch among pool threads while the calling thread keeps serving the host.
// Workers claim indexes from one counter and set a flag per finished item; the caller wakes at
// least every kWaitStep, reports the unbroken row of finished items and turns a cancel into the
// pool's stop. Counter and flags are the caller's locals, so it may not leave before the last
// worker is done.
constexpr std::chrono::milliseconds kWaitStep(20);

// Stops the batch and waits for it when the calling thread leaves early
// (an exception), so that no worker uses what the caller frees.
class BatchGuard
{
public:
    explicit BatchGuard(WorkerPool &pool)
        : m_pool(pool)
    {
    }
    ~BatchGuard()
    {
        if (m_finished)
            return;
        m_pool.requestStop();
        // wait() throws a worker's failure only when no worker runs any more, so the catch ends
        // the waiting too; an exception leaving a destructor would end the program.
        try {
            while (!m_pool.wait(kWaitStep)) {
            }
        } catch (...) {
            // Only the first failure is worth telling; it is already on its way.
        }
    }
    BatchGuard(const BatchGuard &) = delete;
    BatchGuard &operator=(const BatchGuard &) = delete;
    void finished() { m_finished = true; }

private:
    WorkerPool &m_pool;
    bool m_finished = false;
};

// Counts the worker as reading while it lives, once it may read or has
// nothing left to wait for.
class ReadTurn
{
public:
    ReadTurn(ReadingNow *reading, unsigned worker, const std::function<bool()> &giveUp)
        : m_reading(reading)
    {
        if (m_reading != nullptr)
            m_reading->enter(worker, giveUp);
    }
    ~ReadTurn()
    {
        if (m_reading != nullptr)
            m_reading->leave();
    }
    ReadTurn(const ReadTurn &) = delete;
    ReadTurn &operator=(const ReadTurn &) = delete;

private:
    ReadingNow *m_reading;
};

} // namespace

bool ExamineInParallel(WorkerPool &pool, unsigned workers, std::size_t count,
                       const std::function<void(std::size_t item, SearchHost &host)> &examine,
                       SearchHost &host, const std::function<void(std::size_t finished)> &done,
                       ReadingNow *reading)
{
    if (count == 0)
        return !host.cancelRequested();
    std::atomic<std::size_t> next{0};
    const auto finished = std::make_unique<std::atomic<bool>[]>(count);
    BatchGuard guard(pool);
    const auto giveUp
        = [&] { return pool.stopRequested() || next.load(std::memory_order_relaxed) >= count; };
    pool.start(workers, [&](unsigned worker) {
        WorkerHost workerHost(pool);
        while (!pool.stopRequested()) {
            // Built for each item, so the turn is given back between items. A stop may come during
            // the wait for it, hence the second check before claiming.
            const ReadTurn turn(reading, worker, giveUp);
            if (pool.stopRequested())
                return;
            const std::size_t item = next.fetch_add(1, std::memory_order_relaxed);
            if (item >= count) {
                // giveUp is true by now, but workers waiting for a turn must be woken to see it.
                if (reading != nullptr)
                    reading->wakeAll();
                return;
            }
            examine(item, workerHost);
            // Pairs with the acquire load in the calling thread: what examine wrote is visible
            // there before the item counts.
            finished[item].store(true, std::memory_order_release);
        }
    });
    std::size_t prefix = 0;
    bool cancelled = false;
    while (true) {
        bool all = false;
        try {
            all = pool.wait(kWaitStep);
        } catch (...) {
            guard.finished(); // the wait threw because every worker is done
            throw;
        }
        // Stops at the first gap: with items 0, 1 and 3 finished prefix is 2, and it becomes 4
        // once item 2 is finished.
        while (prefix < count && finished[prefix].load(std::memory_order_acquire))
            ++prefix;
        if (all)
            guard.finished();
        done(prefix);
        if (all)
            break;
        host.yieldToUi();
        if (!cancelled && host.cancelRequested()) {
            cancelled = true;
            // Items already claimed are still examined to their end, so the loop goes on until
            // wait() returns true.
            pool.requestStop();
            if (reading != nullptr)
                reading->wakeAll();
        }
    }
    return !cancelled && prefix == count;
}

bool ReadInParallel(const SearchWorkers &workers, std::size_t count,
                    const std::function<void(std::size_t item, SearchHost &host)> &examine,
                    SearchHost &host, const std::function<void(std::size_t finished)> &done)
{
    return ExamineInParallel(workers.pool, workers.readers, count, examine, host, done,
                             &workers.reading);
}

} // namespace tessary::engine
