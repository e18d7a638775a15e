// The sweep's many contacts applied on all threads, each as the pair
// operation does it. Reads the contacts in pair order (fast_sweep.cpp);
// writes the energies, velocities and impact flags of the members in
// contact (their sight is the search's).
//
// An impact reads and writes its two members alone, and whether it happens
// depends on their energies at that moment. So a contact depends only on the
// contacts before it that share a member with it, and on those alone through
// the last of them: the one before it of its first member, and the one
// before it in its own row (the second member's earlier contacts all lie in
// its row). The rows are taken in pair order, a few at a time from one
// shared count, on all threads, each row applied in order by one thread; a
// contact whose first member's last contact is still under way on another
// thread waits for it. The contacts a contact waits for all come earlier in
// pair order, and the rows are taken in that order, so whoever holds them is
// at work on them: the wait always ends. Every member ends as the pass in
// pair order leaves it, however the rows are shared out.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

#include "animat/animat.h"
#include "base/parallel_loop.h"
#include "world/fast_state.h"

namespace {

inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Rounds of checking before a waiting thread offers its processor to others.
constexpr int kSpinsBeforeYield = 64;

} // namespace

// Applies the contacts in contactsInOrder on the threads, in pair order for
// each member.
void FastCycle::Impl::ApplyInOrder(ParallelLoop& workers)
{
    const int count = static_cast<int>(member.size());
    const int* of = contactsOf.data();
    const int contactsHere = of[count];
    if (contactsHere == 0) {
        return;
    }
    // For each contact, the contact before it of its first member.
    if (contactBefore.size() < static_cast<std::size_t>(contactsHere)) {
        contactBefore.resize(contactsInOrder.size());
    }
    if (doneRoom < static_cast<std::size_t>(contactsHere)) {
        doneRoom = contactsInOrder.size();
        contactDone = std::make_unique<std::atomic<std::uint32_t>[]>(doneRoom);
        for (std::size_t c = 0; c < doneRoom; ++c) {
            contactDone[c].store(0, std::memory_order_relaxed);
        }
        doneMark = 0;
    }
    // A new mark for "applied in this pass"; marks of earlier passes never
    // equal it, and when the marks come round again all are cleared.
    if (++doneMark == 0) {
        for (std::size_t c = 0; c < doneRoom; ++c) {
            contactDone[c].store(0, std::memory_order_relaxed);
        }
        doneMark = 1;
    }
    int* last = lastContact.data();
    std::fill(last, last + count, -1);
    for (int c = 0; c < contactsHere; ++c) {
        const Contact& contact = contactsInOrder[static_cast<std::size_t>(c)];
        contactBefore[static_cast<std::size_t>(c)] = last[contact.k];
        last[contact.k] = c;
        last[contact.j] = c;
    }
    // Rows from one shared count, so that they are taken in pair order
    // whoever takes them: one piece of the loop per thread, each taking rows
    // until none are left.
    applyNext.store(0, std::memory_order_relaxed);
    auto apply = [this, count](int, int, int) {
        for (;;) {
            const int from = applyNext.fetch_add(kApplyRows, std::memory_order_relaxed);
            if (from >= count) {
                return;
            }
            ApplyRows(from, std::min(from + kApplyRows, count));
        }
    };
    workers.ParallelFor(workers.Threads(), 1, apply);
}

// The contacts of rows [begin, end), in pair order, each after the contact
// before it of its first member.
void FastCycle::Impl::ApplyRows(int begin, int end)
{
    const int* of = contactsOf.data();
    const std::uint32_t mark = doneMark;
    for (int c = of[begin]; c < of[end]; ++c) {
        const int before = contactBefore[static_cast<std::size_t>(c)];
        if (before >= 0 && before < of[begin]) {
            const std::atomic<std::uint32_t>& done = contactDone[static_cast<std::size_t>(before)];
            for (int spin = 1; done.load(std::memory_order_acquire) != mark; ++spin) {
                if (spin % kSpinsBeforeYield == 0) {
                    std::this_thread::yield();
                } else {
                    Pause();
                }
            }
        }
        ApplyImpact(contactsInOrder[static_cast<std::size_t>(c)]);
        contactDone[static_cast<std::size_t>(c)].store(mark, std::memory_order_release);
    }
}

// The impact of contact k, j, if both still have energy, and the flag it
// sets (its sight is set apart, ContactSight).
void FastCycle::Impl::ApplyImpact(const Contact& contact)
{
    CGlidon& a = *member[static_cast<std::size_t>(contact.k)];
    CAnimat& second = *member[static_cast<std::size_t>(contact.j)];
    CGlidon& b = second;
    if (b.Impacts(a, contact.distance)) {
        b.ApplyImpact(a, contact.impact);
        second.m_inputFlags[3] = 1;
    }
}
