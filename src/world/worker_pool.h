#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "base/parallel_loop.h"
#include "world/wake_signal.h"

// A fixed set of worker threads that share one loop at a time with the
// calling thread. The threads are made once and live as long as the pool;
// running a loop allocates nothing. Each loop is cut into one stretch of
// pieces per thread, and every thread takes the pieces of its own stretch
// first, in order, so that the items a thread worked on in one loop come to
// it again in the next loop of the same size, their memory still in its
// cache, and the threads do not take pieces from one shared counter. The
// caller does not wait for every worker to turn up: once its own stretch is
// done a thread takes pieces from the others' stretches, the next thread's
// first, so a worker the system has not scheduled yet costs nothing. The
// caller (thread 0) thus always takes the first piece nobody has taken yet.
// Between loops the workers check a moment, then keep checking while
// offering their processors to any other work, and then sleep. Loops run
// through ParallelFor (base/parallel_loop.h).
class WorkerPool final : public ParallelLoop {
public:
    // threads counts the calling thread too; 1 makes no threads at all.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const override { return m_threads; }

    // The number of threads "all cores" means for this process: the cores
    // of its affinity mask when it started.
    static int AllCores();

private:
    void Run(int count, int grain, Task task, void* body) override;
    // Takes and runs pieces of loop number `loop` while there are any, its
    // own stretch's first; whether it ran any.
    bool Work(std::uint32_t loop, int worker);
    void WorkerLoop(int worker);
    void Stop();

    std::vector<std::thread> m_workers;
    // One stretch of the loop per thread: the loop's number in the high half
    // of claim and the stretch's next item in the low half, so a worker that
    // comes late can never take a piece of a later loop; and where the
    // stretch ends.
    struct alignas(64) Stretch {
        std::atomic<std::uint64_t> claim{0};
        std::atomic<int> end{0};
    };
    std::unique_ptr<Stretch[]> m_stretches;
    int m_threads = 1;
    std::atomic<std::uint32_t> m_loop{0};
    std::atomic<int> m_done{0};
    std::atomic<bool> m_stop{false};
    std::atomic<Task> m_task{nullptr};
    std::atomic<void*> m_body{nullptr};
    std::atomic<int> m_count{0};
    std::atomic<int> m_grain{1};
    // Where the workers sleep for the next loop and the caller for the end
    // of this one.
    WakeSignal m_loopChanged;
    WakeSignal m_doneChanged;
};
