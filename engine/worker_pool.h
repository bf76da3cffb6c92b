// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tessary::engine {

// The number of threads a search uses when none is asked for: one per core
// the process may run on.
unsigned DefaultThreadCount();

// Gives the memory the allocator holds free back to the system, where the
// allocator can (after the workers' buffers are freed, before the memory
// peaks again).
void ReturnFreeMemory();

// The threads that do a search's system calls in parallel. The calling
// thread hands them one batch of work at a time and waits for it while it
// keeps talking to the host (yields, progress, cancel): the workers never
// call the host. Workers look at stopRequested() in their loops; a stop
// lasts until the next batch starts. The threads start with the first batch
// and end with rest() or the pool.
class WorkerPool
{
public:
    explicit WorkerPool(unsigned workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    [[nodiscard]] unsigned size() const { return m_size; }

    // Ends the threads between batches, so that what they keep for later
    // (the allocator's caches of each thread) goes back; the next batch
    // starts them again.
    void rest();

    // Runs work(i) on workers 0..count - 1 (at most size()); returns at once.
    // The batch before must be finished.
    void start(unsigned count, std::function<void(unsigned worker)> work);
    // Waits until the batch is finished, a worker called notify(), or the
    // timeout passed. True when the batch is finished; an exception that
    // ended a worker's part is then thrown here (the others were stopped).
    bool wait(std::chrono::milliseconds timeout);
    // Wakes the calling thread from wait(): a worker has done something it
    // may want to see.
    void notify();

    void requestStop() { m_stop.store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool stopRequested() const { return m_stop.load(std::memory_order_relaxed); }

private:
    void serve(unsigned index, std::size_t seen);
    void endThreads();

    unsigned m_size;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_progress;
    std::function<void(unsigned)> m_work;
    unsigned m_batchWorkers = 0;
    unsigned m_running = 0;
    std::size_t m_batch = 0;
    std::size_t m_notices = 0;
    std::exception_ptr m_failure;
    bool m_quit = false;
    std::atomic<bool> m_stop{false};
};

} // namespace tessary::engine
