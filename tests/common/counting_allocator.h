#pragma once
// Every global allocation of a test program that links counting_allocator.cpp
// goes through a counter, and can be made to run out of memory on purpose.

// Counts the allocations made while it lives.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long Count() const;
};

// Lets only so many allocations succeed while it lives; then std::bad_alloc.
class MemoryBudget {
public:
    explicit MemoryBudget(long allocations);
    ~MemoryBudget();
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;
};
