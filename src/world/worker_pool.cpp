#include "world/worker_pool.h"

namespace {

// Rounds of checking before a thread goes to sleep: a few microseconds, so
// the loops of one cycle follow each other without waking anyone.
constexpr int kSpins = 4000;

inline void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

WorkerPool::WorkerPool(int threads)
{
    if (threads < 1) {
        threads = 1;
    }
    m_workers.reserve(static_cast<std::size_t>(threads - 1));
    for (int w = 1; w < threads; ++w) {
        m_workers.emplace_back([this, w] { WorkerLoop(w); });
    }
}

WorkerPool::~WorkerPool()
{
    m_stop.store(true, std::memory_order_release);
    m_generation.fetch_add(1, std::memory_order_acq_rel);
    m_generation.notify_all();
    for (std::thread& t : m_workers) {
        t.join();
    }
}

int WorkerPool::AllCores()
{
    // Asking the system reads files, so it is asked once.
    static const int cores = [] {
        const unsigned n = std::thread::hardware_concurrency();
        return n == 0 ? 1 : static_cast<int>(n);
    }();
    return cores;
}

void WorkerPool::Run(int count, int grain, Task task, void* body)
{
    m_task = task;
    m_body = body;
    m_count = count;
    m_grain = grain;
    m_next.store(0, std::memory_order_relaxed);
    m_running.store(static_cast<int>(m_workers.size()), std::memory_order_relaxed);
    m_generation.fetch_add(1, std::memory_order_release);
    m_generation.notify_all();
    Work(0);
    for (int spin = 0;; ++spin) {
        const int running = m_running.load(std::memory_order_acquire);
        if (running == 0) {
            break;
        }
        if (spin < kSpins) {
            Relax();
        } else {
            m_running.wait(running, std::memory_order_acquire);
        }
    }
}

void WorkerPool::Work(int worker)
{
    for (;;) {
        const int begin = m_next.fetch_add(m_grain, std::memory_order_relaxed);
        if (begin >= m_count) {
            return;
        }
        const int end = begin + m_grain < m_count ? begin + m_grain : m_count;
        m_task(m_body, begin, end, worker);
    }
}

void WorkerPool::WorkerLoop(int worker)
{
    std::uint32_t seen = 0;
    for (;;) {
        std::uint32_t now = m_generation.load(std::memory_order_acquire);
        for (int spin = 0; now == seen; ++spin) {
            if (spin < kSpins) {
                Relax();
            } else {
                m_generation.wait(seen, std::memory_order_acquire);
            }
            now = m_generation.load(std::memory_order_acquire);
        }
        seen = now;
        if (m_stop.load(std::memory_order_acquire)) {
            return;
        }
        Work(worker);
        if (m_running.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_running.notify_one();
        }
    }
}
