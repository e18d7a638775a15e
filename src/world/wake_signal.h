#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

// Sleeping until an atomic value changes, with a mutex and a condition
// variable of its own, so that no wake-up is ever lost on any platform.
//
// std::atomic's wait and notify are not enough: where the system has no
// futex (Windows, with libstdc++ 12), they fall back to a table of 16
// condition variables shared by all atomics, the waiter compares the value
// before it takes the mutex and the notifier signals without it, so a
// notify that comes between the comparison and the wait is lost, and a
// notify_one may wake a thread waiting on another atomic instead. The pool
// then slept for ever with a loop unfinished.
//
// Here the waiter counts itself in and compares under the mutex, and the
// notifier, after changing the value, takes the mutex whenever anyone may
// be sleeping: the two seq_cst fences make sure that either the notifier
// sees the sleeper or the sleeper sees the new value.
class WakeSignal {
public:
    // Sleeps while `value` still holds `old` (returns at once otherwise).
    template <typename T>
    void WaitWhile(const std::atomic<T>& value, T old)
    {
        m_sleepers.fetch_add(1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (value.load(std::memory_order_acquire) == old) {
                m_wake.wait(lock);
            }
        }
        m_sleepers.fetch_sub(1, std::memory_order_relaxed);
    }

    // Call after changing the value: wakes every sleeper.
    void NotifyAll()
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (m_sleepers.load(std::memory_order_relaxed) == 0) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
        }
        m_wake.notify_all();
    }

private:
    std::atomic<int> m_sleepers{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
};
