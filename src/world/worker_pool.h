#pragma once
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// A fixed set of worker threads that run one loop at a time together with
// the calling thread. The threads are made once and live as long as the
// pool; running a loop allocates nothing. Between loops the workers spin a
// moment and then sleep, so an idle world costs no processor time.
class WorkerPool {
public:
    // threads counts the calling thread too; 1 makes no threads at all.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(m_workers.size()) + 1; }

    // Calls body(begin, end, worker) over [0, count) in pieces of grain
    // items, on every thread, and returns when all pieces are done. worker
    // numbers the thread (0 is the caller), for scratch space of its own.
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
    void Work(int worker);
    void WorkerLoop(int worker);

    std::vector<std::thread> m_workers;
    std::atomic<std::uint32_t> m_generation{0};
    std::atomic<int> m_next{0};
    std::atomic<int> m_running{0};
    std::atomic<bool> m_stop{false};
    Task m_task = nullptr;
    void* m_body = nullptr;
    int m_count = 0;
    int m_grain = 1;
};
