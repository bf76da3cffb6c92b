// SPDX-License-Identifier: MIT
#include "engine/worker_pool.h"

#include <algorithm>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sched.h>
#endif

namespace tessary::engine {

unsigned DefaultThreadCount()
{
#ifdef __linux__
    // The cores this process may run on (taskset, cgroups), not all of the machine's.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void ReturnFreeMemory()
{
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

namespace {

// The allocator's arenas that the threads of a search share. Each arena
// keeps what its threads freed until it is given back, so one arena per
// thread (the allocator's default) multiplies the memory a search holds;
// two served the walk and the comparison as fast as one per thread.
constexpr int kSharedArenas = 2;

void ShareAllocatorArenas()
{
#ifdef __GLIBC__
    ::mallopt(M_ARENA_MAX, kSharedArenas);
#endif
}

} // namespace

WorkerPool::WorkerPool(unsigned workers)
    : m_size(workers)
{
    ShareAllocatorArenas();
}

WorkerPool::~WorkerPool()
{
    endThreads();
}

void WorkerPool::rest()
{
    endThreads();
}

void WorkerPool::endThreads()
{
    {
        std::unique_lock lock(m_mutex);
        // The batch must drain before m_quit is set: serve() tests m_quit first, so a thread that
        // had not yet picked up its part would leave without lowering m_running.
        m_progress.wait(lock, [this] { return m_running == 0; });
        m_quit = true;
    }
    m_workReady.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
    m_threads.clear();
    std::lock_guard lock(m_mutex);
    m_quit = false;
}

void WorkerPool::start(unsigned count, std::function<void(unsigned worker)> work)
{
    if (m_threads.empty()) {
        m_threads.reserve(m_size);
        std::lock_guard lock(m_mutex);
        // A new thread starts from the current batch number, so the batch published below is new
        // to it. Starting from 0 after a rest() would make it run the old m_work at once.
        for (unsigned i = 0; i < m_size; ++i)
            m_threads.emplace_back([this, i, seen = m_batch] { serve(i, seen); });
    }
    {
        std::lock_guard lock(m_mutex);
        m_work = std::move(work);
        m_batchWorkers = std::min(count, size());
        m_running = m_batchWorkers;
        ++m_batch;
        m_stop.store(false, std::memory_order_relaxed);
    }
    m_workReady.notify_all();
}

bool WorkerPool::wait(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    const std::size_t notices = m_notices;
    m_progress.wait_for(lock, timeout,
                        [this, notices] { return m_running == 0 || m_notices != notices; });
    if (m_running != 0)
        return false;
    // The exchange empties m_failure, so one failure is thrown once and does not reappear after
    // the next batch.
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return true;
}

void WorkerPool::notify()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_notices;
    }
    m_progress.notify_all();
}

void WorkerPool::serve(unsigned index, std::size_t seen)
{
    while (true) {
        std::function<void(unsigned)> work;
        {
            std::unique_lock lock(m_mutex);
            m_workReady.wait(lock, [&] { return m_quit || m_batch != seen; });
            if (m_quit)
                return;
            seen = m_batch;
            // With 8 threads and a count of 3, m_running starts at 3; workers 3 to 7 go back to
            // waiting and must not lower it.
            if (index >= m_batchWorkers)
                continue;
            work = m_work;
        }
        std::exception_ptr failure;
        try {
            work(index);
        } catch (...) {
            failure = std::current_exception();
            requestStop();
        }
        {
            std::lock_guard lock(m_mutex);
            if (failure && !m_failure)
                m_failure = failure;
            --m_running;
        }
        m_progress.notify_all();
    }
}

} // namespace tessary::engine
