#pragma once
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// A fixed set of worker threads that share one loop at a time with the
// calling thread. The threads are made once and live as long as the pool;
// running a loop allocates nothing. The caller does not wait for every
// worker to turn up: pieces are taken by whoever comes first, so a worker
// the system has not scheduled yet costs nothing. Between loops the workers
// spin a moment and then sleep.
class WorkerPool {
public:
    // threads counts the calling thread too; 1 makes no threads at all.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(m_workers.size()) + 1; }

    // Calls body(begin, end, worker) over [0, count) in pieces of grain
    // items and returns when all pieces are done. worker numbers the thread
    // that runs the piece (0 is the caller), for scratch space of its own.
    template <class Body>
    void ParallelFor(int count, int grain, Body& body)
    {
        if (grain < 1) {
            grain = 1;
        }
        if (m_workers.empty() || count <= grain) {
            if (count > 0) {
                body(0, count, 0);
            }
            return;
        }
        Run(count, grain, &Call<Body>, &body);
    }

    // The number of threads "all cores" means on this machine.
    static int AllCores();

private:
    using Task = void (*)(void* body, int begin, int end, int worker);

    template <class Body>
    static void Call(void* body, int begin, int end, int worker)
    {
        (*static_cast<Body*>(body))(begin, end, worker);
    }

    void Run(int count, int grain, Task task, void* body);
    // Takes and runs pieces of loop number `loop` while there are any; false
    // once that loop is over.
    bool Work(std::uint32_t loop, int worker);
    void WorkerLoop(int worker);
    void Stop();

    std::vector<std::thread> m_workers;
    // The loop's number in the high half and its next piece in the low half,
    // so a worker that comes late can never take a piece of a later loop.
    std::atomic<std::uint64_t> m_claim{0};
    std::atomic<std::uint32_t> m_loop{0};
    std::atomic<int> m_done{0};
    std::atomic<bool> m_stop{false};
    std::atomic<Task> m_task{nullptr};
    std::atomic<void*> m_body{nullptr};
    std::atomic<int> m_count{0};
    std::atomic<int> m_grain{1};
};
