#pragma once

// Loops whose pieces may run on several threads at once. The world owns one
// (world/worker_pool.h) and hands it as a ParallelLoop& to the fast cycle,
// to the building of members in bulk and to the drawing, which use it
// without knowing whose threads they are.
class ParallelLoop {
public:
    // The threads a loop may use, the calling thread included.
    virtual int Threads() const = 0;

    // Calls body(begin, end, worker) over [0, count) in pieces of grain
    // items and returns when all pieces are done. worker numbers the thread
    // that runs the piece (0 is the caller), for scratch space of its own.
    template <class Body>
    void ParallelFor(int count, int grain, Body& body)
    {
        if (grain < 1) {
            grain = 1;
        }
        if (count <= grain || Threads() <= 1) {
            if (count > 0) {
                body(0, count, 0);
            }
            return;
        }
        Run(count, grain, &Call<Body>, &body);
    }

protected:
    ~ParallelLoop() = default;

    using Task = void (*)(void* body, int begin, int end, int worker);
    // Runs task over [0, count) in pieces of grain on the threads.
    virtual void Run(int count, int grain, Task task, void* body) = 0;

private:
    template <class Body>
    static void Call(void* body, int begin, int end, int worker)
    {
        (*static_cast<Body*>(body))(begin, end, worker);
    }
};

// The loop of the calling thread alone: every ParallelFor runs its body once
// over the whole range, here.
class SerialLoop final : public ParallelLoop {
public:
    int Threads() const override { return 1; }

private:
    void Run(int count, int /*grain*/, Task task, void* body) override { task(body, 0, count, 0); }
};
