#include "world/worker_pool.h"

#include <algorithm>
#include <chrono>

#include "base/usable_cores.h"

namespace {

// How a thread waits for work (or, the caller, for the loop's end). First it
// only checks, for as long as the short stretches between the loops of one
// cycle last, so they follow each other at once. Then, until kYieldTime has
// passed, it offers its processor to any other thread that is ready to run
// between two checks: a machine with other work loses no core to the
// waiting, and an idle one still wakes the pool at once for the next cycle.
// After that it sleeps until it is woken (waking takes tens of
// microseconds). The clock is read once every kSpinsPerLook rounds.
constexpr auto kSpinTime = std::chrono::microseconds(30);
constexpr auto kYieldTime = std::chrono::microseconds(400);
constexpr int kSpinsPerLook = 16;

enum class Wait { Spin, Yield, Sleep };

// What a thread that began waiting at `since` does on its round `spin`;
// `waited` holds how long it had waited at its last look at the clock.
inline Wait HowToWait(int spin, std::chrono::steady_clock::time_point since, std::chrono::steady_clock::duration& waited)
{
    if (spin % kSpinsPerLook == kSpinsPerLook - 1) {
        waited = std::chrono::steady_clock::now() - since;
    }
    if (waited < kSpinTime) {
        return Wait::Spin;
    }
    return waited < kYieldTime ? Wait::Yield : Wait::Sleep;
}

inline void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// The next piece of a loop that takes no more pieces.
constexpr std::uint32_t kClosed = 0xffffffffu;

constexpr std::uint64_t Claim(std::uint32_t loop, std::uint32_t next)
{
    return (static_cast<std::uint64_t>(loop) << 32) | next;
}

} // namespace

WorkerPool::WorkerPool(int threads)
{
    if (threads < 1) {
        threads = 1;
    }
    m_threads = threads;
    m_stretches = std::make_unique<Stretch[]>(static_cast<std::size_t>(threads));
    m_workers.reserve(static_cast<std::size_t>(threads - 1));
    try {
        for (int w = 1; w < threads; ++w) {
            m_workers.emplace_back([this, w] { WorkerLoop(w); });
        }
    } catch (...) {
        // The threads made so far are stopped before the failure goes on.
        Stop();
        throw;
    }
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Stop()
{
    m_stop.store(true, std::memory_order_release);
    m_loop.fetch_add(1, std::memory_order_acq_rel);
    m_loopChanged.NotifyAll();
    for (std::thread& t : m_workers) {
        t.join();
    }
    m_workers.clear();
}

int WorkerPool::AllCores()
{
    // Asked once, so that a world keeps its pool.
    static const int cores = UsableCores();
    return cores;
}

void WorkerPool::Run(int count, int grain, Task task, void* body)
{
    const std::uint32_t loop = m_loop.load(std::memory_order_relaxed) + 1;
    // The last loop is closed before its description is overwritten: a
    // worker that comes late to it, and has read part of the new one, then
    // fails to take a piece instead of running the new body on old indices.
    for (int t = 0; t < m_threads; ++t) {
        m_stretches[static_cast<std::size_t>(t)].claim.store(Claim(loop - 1, kClosed), std::memory_order_seq_cst);
    }
    m_task.store(task, std::memory_order_release);
    m_body.store(body, std::memory_order_release);
    m_count.store(count, std::memory_order_release);
    m_grain.store(grain, std::memory_order_release);
    m_done.store(0, std::memory_order_relaxed);
    // Thread t's stretch: pieces pieces * t / threads up to the next's.
    const std::int64_t pieces = (static_cast<std::int64_t>(count) + grain - 1) / grain;
    for (int t = 0; t < m_threads; ++t) {
        const std::int64_t first = pieces * t / m_threads * grain;
        const std::int64_t last = std::min<std::int64_t>(pieces * (t + 1) / m_threads * grain, count);
        Stretch& stretch = m_stretches[static_cast<std::size_t>(t)];
        stretch.end.store(static_cast<int>(last), std::memory_order_release);
        stretch.claim.store(Claim(loop, static_cast<std::uint32_t>(first)), std::memory_order_release);
    }
    m_loop.store(loop, std::memory_order_release);
    m_loopChanged.NotifyAll();
    Work(loop, 0);
    const auto since = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration waited{0};
    for (int spin = 0;; ++spin) {
        const int done = m_done.load(std::memory_order_acquire);
        if (done >= count) {
            break;
        }
        switch (HowToWait(spin, since, waited)) {
        case Wait::Spin: Relax(); break;
        case Wait::Yield: std::this_thread::yield(); break;
        case Wait::Sleep: m_doneChanged.WaitWhile(m_done, done); break;
        }
    }
}

bool WorkerPool::Work(std::uint32_t loop, int worker)
{
    // The items this thread ran, told once at the end; count is the loop's
    // as read while taking a piece of it.
    int ran = 0;
    int count = 0;
    for (int k = 0; k < m_threads; ++k) {
        Stretch& stretch = m_stretches[static_cast<std::size_t>((worker + k) % m_threads)];
        for (;;) {
            std::uint64_t claim = stretch.claim.load(std::memory_order_acquire);
            const auto next = static_cast<std::uint32_t>(claim);
            if (static_cast<std::uint32_t>(claim >> 32) != loop || next == kClosed) {
                break;
            }
            // Acquiring reads: had any of them seen the next loop's
            // description, the closing of this loop would come before the
            // exchange below.
            const Task task = m_task.load(std::memory_order_acquire);
            void* const body = m_body.load(std::memory_order_acquire);
            const int itemCount = m_count.load(std::memory_order_acquire);
            const int grain = m_grain.load(std::memory_order_acquire);
            const int end = stretch.end.load(std::memory_order_acquire);
            const auto begin = static_cast<int>(next);
            if (begin >= end) {
                break;
            }
            const int pieceEnd = end - begin > grain ? begin + grain : end;
            // The piece is ours only if nobody took it, and the loop is still
            // this one.
            if (!stretch.claim.compare_exchange_weak(claim, Claim(loop, static_cast<std::uint32_t>(pieceEnd)),
                                                     std::memory_order_acq_rel, std::memory_order_acquire)) {
                continue;
            }
            task(body, begin, pieceEnd, worker);
            ran += pieceEnd - begin;
            count = itemCount;
        }
    }
    if (ran > 0 && m_done.fetch_add(ran, std::memory_order_acq_rel) + ran >= count) {
        m_doneChanged.NotifyAll();
    }
    return ran > 0;
}

void WorkerPool::WorkerLoop(int worker)
{
    std::uint32_t seen = 0;
    for (;;) {
        std::uint32_t now = m_loop.load(std::memory_order_acquire);
        const auto since = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration waited{0};
        for (int spin = 0; now == seen; ++spin) {
            switch (HowToWait(spin, since, waited)) {
            case Wait::Spin: Relax(); break;
            case Wait::Yield: std::this_thread::yield(); break;
            case Wait::Sleep: m_loopChanged.WaitWhile(m_loop, seen); break;
            }
            now = m_loop.load(std::memory_order_acquire);
        }
        seen = now;
        if (m_stop.load(std::memory_order_acquire)) {
            return;
        }
        Work(now, worker);
    }
}
