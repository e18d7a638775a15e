/*
 * Replaces the global operator new and delete with versions built on malloc and free that can
 * count allocations and fail on demand. The counter and budget objects only set the shared
 * globals, which CountedAllocation consults on each call.
 */
#include "common/counting_allocator.h"

#include <cstdlib>
#include <new>

namespace {

int g_counting = 0;
long g_allocations = 0;
long g_budget = -1; // allocations left before memory runs out; -1 unlimited

void* CountedAllocation(std::size_t size)
{
    // Counted before the budget is checked, so a refused attempt counts too.
    if (g_counting != 0) {
        ++g_allocations;
    }
    if (g_budget == 0) {
        throw std::bad_alloc();
    }
    if (g_budget > 0) {
        --g_budget;
    }
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* CountedAllocation(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return CountedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

AllocationCounter::AllocationCounter()
{
    // The count is shared, so a new counter restarts it for any counter still alive.
    g_allocations = 0;
    ++g_counting;
}

AllocationCounter::~AllocationCounter() { --g_counting; }

long AllocationCounter::Count() const { return g_allocations; }

MemoryBudget::MemoryBudget(long allocations) { g_budget = allocations; }

// Goes back to unlimited, not to an earlier budget.
MemoryBudget::~MemoryBudget() { g_budget = -1; }

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept { return CountedAllocation(size, tag); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return CountedAllocation(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
