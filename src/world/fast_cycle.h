#pragma once
#include <memory>

class CQuorvelDoc;
class ParallelLoop;

// The world's cycle, worked out faster than pair by pair and on several
// threads, with the same bits as the straightforward cycle:
//
// - Within the contact pass positions and headings change only by births,
//   and the sense flags only ever go from 0 to 1. Without births on contact
//   the flags are therefore an order-free union: each member's sectors are
//   searched on their own, in any order, on any thread, over the cells of a
//   grid the members are sorted into, rows nearest the member first and only
//   until something is found. Contacts are found in neighbouring cells, and
//   what each does (sight, the impact's share of energy and push) is worked
//   out there, on any thread, from places and headings alone; then, in the
//   exact order of the pairs, the impacts of those that still have energy
//   are applied.
// - With births on contact the pairs go in their exact order, and a pair is
//   looked at only when it lies within the range and the sector box of a
//   flag still unset or within contact distance, eight pairs culled at once.
// - A member lies in a sector when the cross products with the sector's edge
//   directions say so with room to spare; within a safety margin of an edge
//   the reference bearing is computed and tested instead. Every contact,
//   impact, mating test and birth goes through the reference operations
//   (an impact's two halves are the reference's own).
// - In the life pass the members think and move on all threads; the dead are
//   then replaced one after the other, from the last down, each parent seen
//   where it stood at that moment of the reference pass. A child's brain is
//   wired from its genome before it is next used, on all threads.
//
// The threads are the world's, handed to each cycle; once the engine's
// arrays have their size, a cycle allocates nothing.
class FastCycle {
public:
    FastCycle();
    ~FastCycle();
    FastCycle(const FastCycle&) = delete;
    FastCycle& operator=(const FastCycle&) = delete;

    // The safety margin of the sector test, relative to |dx| + |dy| of a
    // pair. A larger margin only sends more pairs down the exact road.
    static constexpr double kDefaultMargin = 1.0e-8;
    void SetMargin(double margin);
    double Margin() const;

    // Populations smaller than this take the ordered pass over all pairs
    // even without births on contact.
    void SetSweepFrom(int members);

    // From this many contacts in a pass they are put in pair order and
    // applied on all threads, and from this many members the grid is built
    // there; smaller ones take less time on one. SetSmallOnThreads(true)
    // has both done on the threads however small.
    static constexpr int kDefaultContactsOnThreadsFrom = 8192;
    static constexpr int kDefaultGridOnThreadsFrom = 2048;
    void SetSmallOnThreads(bool on);

    // One cycle of the world, on these threads (CQuorvelDoc::WorkersFor).
    void Run(CQuorvelDoc& doc, ParallelLoop& workers);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
