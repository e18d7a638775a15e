// The sweep: the contact pass without births on contact, in a world large
// enough for it. Reads the members' places, headings and senses; writes
// their sense flags and, for the pairs in contact, their energies and
// velocities.
//
// Without births, places and headings do not change during the contact
// pass, and sight only ever sets flags from 0 to 1, so the flags a member
// earns by sight are a union that does not depend on the order of the
// pairs. Each member's unset sectors are therefore searched on their own, on
// any thread (fast_sector_search.cpp), and the pairs in contact are found in
// neighbouring grid cells (fast_grid.cpp), on any thread, where what each
// does is worked out from places and headings alone: what each member sees
// and the impact's share of energy and push, by the pair's own direction,
// bearing and impact rules. Only the impacts depend on the order (a member
// may have no energy left by the time its pair comes): they are applied in
// the exact order of the pairs, each under the impact's own condition, with
// the human glidon meeting each member where the reference has it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "animat/animat.h"
#include "base/parallel_loop.h"
#include "animat/sight.h"
#include "glidon/bearing.h"
#include "glidon/human_glidon.h"
#include "world/fast_state.h"
#include "world/quorvel_doc.h"

// Without births on contact: contacts found by the sweep, sight per member
// in any order, and the impacts of the contacts in the reference order.
// False (with no impact applied) when no list for the contacts can be had.
//
// An impact reads and writes the energies, velocities and impact flag of its
// pair, which the search neither reads nor writes: on several threads the
// impacts are applied while the members search, by the thread that takes
// the loop's first piece, unless there are so many contacts that they are
// applied on all threads after the search (fast_contact_apply.cpp), or the
// human glidon meets every member in between, when they go in one row after
// it. What each member of a contact sees is set after the search (sight only
// sets flags, so it may come in any order).
bool FastCycle::Impl::SweepPass(CQuorvelDoc& doc)
{
    const int count = static_cast<int>(member.size());
    ParallelLoop* workers = Pool(count);
    BuildGrid(workers);
    if (!PrepareContacts(0)) {
        return false;
    }
    if (workers == nullptr) {
        // Contacts by grid slot and sight by member, in one loop.
        FindContacts(0, count, 0);
        for (int p = 0; p < count; ++p) {
            SearchSectors(p);
        }
        if (!FinishContacts(nullptr)) {
            // The sight flags found are facts that hold whatever happens to
            // the contacts; the ordered pass adds the rest.
            return false;
        }
        PutContactsInOrder(nullptr);
        ImpactsInOrder(doc);
        ContactSight();
        return true;
    }
    auto find = [this](int begin, int end, int worker) { FindContacts(begin, end, worker); };
    workers->ParallelFor(count, kSearchGrain, find);
    if (!FinishContacts(workers)) {
        return false;
    }
    PutContactsInOrder(workers);
    const bool many = contactsOf[static_cast<std::size_t>(count)] >= contactsOnThreadsFrom;
    const bool alongside = !many && !doc.HumanOn();
    // With the impacts alongside, the loop's first piece is theirs and the
    // members' pieces follow it.
    const int first = alongside ? kSearchGrain : 0;
    auto search = [this, &doc, first](int begin, int end, int) {
        if (begin < first) {
            ImpactsInOrder(doc);
            begin = first;
        }
        for (int p = begin - first; p < end - first; ++p) {
            SearchSectors(p);
        }
    };
    workers->ParallelFor(count + first, kSearchGrain, search);
    if (!alongside) {
        if (many && !doc.HumanOn()) {
            ApplyInOrder(*workers);
        } else {
            ImpactsInOrder(doc);
        }
    }
    ContactSight();
    return true;
}

// What each member of each contact sees of the other, as the pair operation
// has it.
void FastCycle::Impl::ContactSight()
{
    const int total = contactsOf[member.size()];
    for (int c = 0; c < total; ++c) {
        const Contact& contact = contactsInOrder[static_cast<std::size_t>(c)];
        if ((contact.firstSees | contact.secondSees) == 0) {
            continue;
        }
        std::int16_t* firstFlags = member[static_cast<std::size_t>(contact.k)]->m_inputFlags;
        std::int16_t* secondFlags = member[static_cast<std::size_t>(contact.j)]->m_inputFlags;
        for (int f = 0; f < 3; ++f) {
            if ((contact.firstSees >> f) & 1u) {
                firstFlags[f] = 1;
            }
            if ((contact.secondSees >> f) & 1u) {
                secondFlags[f] = 1;
            }
        }
    }
}

// The impacts of the contacts in pair order, on this thread, with the human
// glidon meeting each member where the reference has it.
void FastCycle::Impl::ImpactsInOrder(CQuorvelDoc& doc)
{
    const int count = static_cast<int>(member.size());
    const int* of = contactsOf.data();
    const bool human = doc.HumanOn();
    for (int jp = 0; jp < count; ++jp) {
        if (human) {
            HumanMeets(doc, *member[static_cast<std::size_t>(jp)]);
        }
        for (int c = of[jp]; c < of[jp + 1]; ++c) {
            ApplyImpact(contactsInOrder[static_cast<std::size_t>(c)]);
        }
    }
}

// Makes the contact list ready for a search: room at first for more
// contacts than a population usually has, and a chunk for every thread to
// leave unfilled; the list only grows, so a population's later cycles find
// room at once. False when no list can be had.
bool FastCycle::Impl::PrepareContacts(std::size_t room)
{
    const int threads = loop != nullptr ? loop->Threads() : 1;
    const std::size_t least = 2 * member.size() + 256 + static_cast<std::size_t>(threads + 1) * kContactChunk;
    room = std::max(room, least);
    try {
        if (contacts.size() < room) {
            contacts.resize(room);
            contactsInOrder.resize(room);
        }
        if (cursors.size() < static_cast<std::size_t>(threads)) {
            cursors.resize(static_cast<std::size_t>(threads));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (ContactCursor& cursor : cursors) {
        cursor = ContactCursor{};
    }
    contactCount.store(0, std::memory_order_relaxed);
    return true;
}

// After the search: when contacts found no room, makes the list larger and
// finds them all again (sight is not searched again); then marks the places
// taken but not filled. False when no larger list can be had.
bool FastCycle::Impl::FinishContacts(ParallelLoop* workers)
{
    for (;;) {
        std::int64_t lost = 0;
        for (const ContactCursor& cursor : cursors) {
            lost += cursor.lost;
        }
        if (lost == 0) {
            break;
        }
        // Room for all, half as many again, and a chunk for each thread to
        // leave unfilled; the next search cannot run out.
        const std::size_t wanted = static_cast<std::size_t>(lost) + contacts.size();
        if (!PrepareContacts(wanted + wanted / 2 + (cursors.size() + 1) * kContactChunk)) {
            return false;
        }
        auto find = [this](int begin, int end, int worker) { FindContacts(begin, end, worker); };
        const int count = static_cast<int>(member.size());
        if (workers != nullptr) {
            workers->ParallelFor(count, kSearchGrain, find);
        } else {
            find(0, count, 0);
        }
    }
    for (const ContactCursor& cursor : cursors) {
        for (std::int64_t at = cursor.next; at < cursor.end; ++at) {
            contacts[static_cast<std::size_t>(at)].j = -1;
        }
    }
    return true;
}

// The pairs in contact among those whose member in grid slot t, for t in
// [begin, end), comes first in grid order, into places of the list the
// worker takes for itself. Past the list's room they are counted but not
// kept.
void FastCycle::Impl::FindContacts(int begin, int end, int worker)
{
    const auto room = static_cast<std::int64_t>(contacts.size());
    ContactCursor& cursor = cursors[static_cast<std::size_t>(worker)];
    const double contactRadius = radius;
    const double reach = (2.0 * contactRadius) * kWiden;
    const int* start = cellStart.data();
    for (int t = begin; t < end; ++t) {
        const auto u = static_cast<std::size_t>(t);
        const double x = cellX[u];
        const double y = cellY[u];
        const int a = cellP[u];
        const int column = cellOf[u] % gridW;
        const int row = cellOf[u] / gridW;
        const int right = std::min(column + 1, gridW - 1);
        const int left = std::max(column - 1, 0);
        auto meet = [&](int from, int to) {
            for (int v = from; v < to; ++v) {
                const auto w = static_cast<std::size_t>(v);
                if (!(std::fabs(cellX[w] - x) <= reach) || !(std::fabs(cellY[w] - y) <= reach)) {
                    continue;
                }
                const int k = std::min(a, cellP[w]);
                const int j = std::max(a, cellP[w]);
                const double dx = X[static_cast<std::size_t>(k)] - X[static_cast<std::size_t>(j)];
                const double dy = Y[static_cast<std::size_t>(k)] - Y[static_cast<std::size_t>(j)];
                const double distance = std::sqrt(dy * dy + dx * dx);
                if (distance > visualRange || !CGlidon::Touching(contactRadius, distance)) {
                    continue;
                }
                if (cursor.next == cursor.end && !cursor.full) {
                    cursor.next = contactCount.fetch_add(kContactChunk, std::memory_order_relaxed);
                    cursor.end = std::min(cursor.next + kContactChunk, room);
                    cursor.full = cursor.next >= room;
                    if (cursor.full) {
                        cursor.next = cursor.end = 0;
                    }
                }
                if (cursor.full) {
                    // No room: only counted.
                    ++cursor.lost;
                    continue;
                }
                Contact& contact = contacts[static_cast<std::size_t>(cursor.next++)];
                contact.k = k;
                contact.j = j;
                contact.distance = distance;
                WorkOut(contact);
            }
        };
        // The rest of its own cell and the cell to its right, then the three
        // cells above: every neighbouring pair once.
        meet(t + 1, start[row * gridW + right + 1]);
        if (row + 1 < gridH) {
            meet(start[(row + 1) * gridW + left], start[(row + 1) * gridW + right + 1]);
        }
    }
}

// What contact k, j does by the pair operation, from the two members' places,
// headings and senses, which the contact pass does not change: the impact the
// second has with the first, what each sees and whether they stand back to
// back. The pair is within
// contact distance and the visual range (found with the same operations).
void FastCycle::Impl::WorkOut(Contact& contact) const
{
    const CAnimat& first = *member[static_cast<std::size_t>(contact.k)];
    const CAnimat& second = *member[static_cast<std::size_t>(contact.j)];
    const CGlidon& a = first;
    const CGlidon& b = second;
    const double dx = a.m_x - b.m_x;
    const double dy = a.m_y - b.m_y;
    const double distance = std::sqrt(dy * dy + dx * dx);
    const double theta = PairDirection(dx, dy, distance);
    auto sees = [distance](const CAnimat& observer, double bearing) {
        std::int16_t flags[4] = {0, 0, 0, 0};
        SeeAt(flags, observer.m_centreWidth, observer.m_peripheralWidth, observer.m_peripheralOffset,
              observer.m_centreRange, observer.m_peripheralRange, bearing, distance);
        return static_cast<unsigned char>((flags[0] != 0 ? 1u : 0u) | (flags[1] != 0 ? 2u : 0u) | (flags[2] != 0 ? 4u : 0u));
    };
    contact.impact = b.ImpactOf(a, theta, distance);
    contact.secondSees = sees(second, BearingOfFirst(theta, b.m_heading));
    contact.firstSees = sees(first, BearingOfSecond(theta, a.m_heading));
    contact.backToBack = std::fabs(NormalizeAngle((kHalfTurn - b.m_heading) + theta)) < second.m_rearHalfAngle
                         && std::fabs(NormalizeAngle(theta - a.m_heading)) < first.m_rearHalfAngle;
}

// The contacts in pair order, by second member and then by first, into
// contactsInOrder; contactsOf[j] is where second member j's begin. Many
// contacts are counted and placed on the threads, each row then sorted on
// its own.
void FastCycle::Impl::PutContactsInOrder(ParallelLoop* workers)
{
    const int count = static_cast<int>(member.size());
    const auto taken = static_cast<std::size_t>(
        std::min(contactCount.load(std::memory_order_relaxed), static_cast<std::int64_t>(contacts.size())));
    int* of = contactsOf.data();
    if (workers != nullptr && taken >= static_cast<std::size_t>(contactsOnThreadsFrom)) {
        // Each row's contacts counted, the rows laid out one after the
        // other, then each contact put in the next place of its row.
        std::atomic<int>* fill = rowFill.get();
        auto clear = [fill](int begin, int end, int) {
            for (int j = begin; j < end; ++j) {
                fill[j].store(0, std::memory_order_relaxed);
            }
        };
        workers->ParallelFor(count, kRowGrain, clear);
        auto tally = [this, fill](int begin, int end, int) {
            for (int c = begin; c < end; ++c) {
                const int j = contacts[static_cast<std::size_t>(c)].j;
                if (j >= 0) {
                    fill[j].fetch_add(1, std::memory_order_relaxed);
                }
            }
        };
        workers->ParallelFor(static_cast<int>(taken), kPlaceGrain, tally);
        of[0] = 0;
        for (int j = 0; j < count; ++j) {
            const int here = fill[j].load(std::memory_order_relaxed);
            fill[j].store(of[j], std::memory_order_relaxed);
            of[j + 1] = of[j] + here;
        }
        auto place = [this, fill](int begin, int end, int) {
            for (int c = begin; c < end; ++c) {
                const Contact& contact = contacts[static_cast<std::size_t>(c)];
                if (contact.j >= 0) {
                    const int at = fill[contact.j].fetch_add(1, std::memory_order_relaxed);
                    contactsInOrder[static_cast<std::size_t>(at)] = contact;
                }
            }
        };
        workers->ParallelFor(static_cast<int>(taken), kPlaceGrain, place);
        auto sort = [this](int begin, int end, int) { SortRows(begin, end); };
        workers->ParallelFor(count, kRowGrain, sort);
        return;
    }
    std::fill(of, of + count + 2, 0);
    for (std::size_t c = 0; c < taken; ++c) {
        if (contacts[c].j >= 0) {
            ++of[contacts[c].j + 2];
        }
    }
    for (int j = 2; j <= count + 1; ++j) {
        of[j] += of[j - 1];
    }
    // of[j + 1] is where member j's contacts begin; putting them in moves it
    // to where they end.
    for (std::size_t c = 0; c < taken; ++c) {
        const Contact& contact = contacts[c];
        if (contact.j >= 0) {
            contactsInOrder[static_cast<std::size_t>(of[contact.j + 1]++)] = contact;
        }
    }
    SortRows(0, count);
}

// Rows [begin, end) of contactsInOrder sorted by first member. A member has
// few contacts: each row is sorted by insertion.
void FastCycle::Impl::SortRows(int begin, int end)
{
    const int* of = contactsOf.data();
    for (int j = begin; j < end; ++j) {
        for (int a = of[j] + 1; a < of[j + 1]; ++a) {
            const Contact item = contactsInOrder[static_cast<std::size_t>(a)];
            int b = a;
            for (; b > of[j] && contactsInOrder[static_cast<std::size_t>(b - 1)].k > item.k; --b) {
                contactsInOrder[static_cast<std::size_t>(b)] = contactsInOrder[static_cast<std::size_t>(b - 1)];
            }
            contactsInOrder[static_cast<std::size_t>(b)] = item;
        }
    }
}
