// The mating sweep: the contact pass with births on contact, in a world
// large enough for it. Reads the members' places, headings, senses, ages and
// energies; writes their sense flags, the energies and velocities of the
// pairs in contact, and the members born into.
//
// A birth overwrites one member in the middle of the pass: the pairs after
// it see that member anew. Every other member keeps its place and heading
// all through the pass, and nothing in the pass reads a sense flag. So:
//
// 1. The pairs in contact are found in neighbouring grid cells on all
//    threads, each worked out from the places and headings the pass began
//    with (fast_sweep.cpp): the impact's share and whether the two stand back
//    to back.
// 2. In the exact order of the pairs, on one thread, with the human glidon
//    meeting each member where the reference has it: a pair of two members
//    not born into before it is one of those contacts, and does what the
//    pair operation does, the impact under its own condition, then the ages
//    and the rear cones. A pair with a member born into before it goes
//    through the pair operation itself, whatever the distance, on the
//    members as they stand. A mating breeds into the weakest member, as the
//    reference does, at that moment.
// 3. Then each member's unset sectors are searched on all threads
//    (fast_sector_search.cpp), over the places the pass began with, for the
//    pairs that came while neither member had been born into; the sight of
//    the other pairs was the pair operation's in step 2. Sight only sets
//    flags, so the union is the reference's.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "animat/animat.h"
#include "base/parallel_loop.h"
#include "animat/animat_params.h"
#include "glidon/glidon_params.h"
#include "world/fast_state.h"
#include "world/quorvel_doc.h"

namespace {

// Whether the observer, this far from the other, can still earn a sight flag.
bool MaySee(const CNeuralGlidon& observer, double distance)
{
    const std::int16_t* flags = observer.m_inputFlags;
    return (flags[1] == 0 && distance < observer.m_centreRange)
           || ((flags[0] == 0 || flags[2] == 0) && distance < observer.m_peripheralRange);
}

// Whether the pair operation on these two, as they stand, would change
// anything: they are within the visual range, and they touch or one of them
// can still earn a flag by the sight of the other (sight sets a flag only
// when it is unset and the other is nearer than the sector's range). The
// distance as the pair operation works it out.
bool MayDoAnything(const CAnimat& first, const CAnimat& second)
{
    const CGlidon& a = first;
    const CGlidon& b = second;
    const double dx = a.m_x - b.m_x;
    const double dy = a.m_y - b.m_y;
    const double distance = std::sqrt(dy * dy + dx * dx);
    if (first.m_pAnimatParams == nullptr || b.m_pParams == nullptr || distance > first.m_pAnimatParams->visualRange) {
        return false;
    }
    return CGlidon::Touching(b.m_pParams->radius, distance) || MaySee(first, distance) || MaySee(second, distance);
}

} // namespace

// False (with nothing changed) when no list for the contacts can be had.
bool FastCycle::Impl::MatingSweep(CQuorvelDoc& doc)
{
    const int count = static_cast<int>(member.size());
    ParallelLoop* workers = Pool(count);
    BuildGrid(workers);
    if (!PrepareContacts(0)) {
        return false;
    }
    auto find = [this](int begin, int end, int worker) { FindContacts(begin, end, worker); };
    if (workers != nullptr) {
        workers->ParallelFor(count, kSearchGrain, find);
    } else {
        find(0, count, 0);
    }
    if (!FinishContacts(workers)) {
        return false;
    }
    PutContactsInOrder(workers);
    MatingWalk(doc);
    auto search = [this](int begin, int end, int) {
        for (int p = begin; p < end; ++p) {
            SearchSectors(p);
        }
    };
    if (workers != nullptr) {
        workers->ParallelFor(count, kSearchGrain, search);
    } else {
        search(0, count, 0);
    }
    for (int w : changedList) {
        changedAt[static_cast<std::size_t>(w)] = kNeverChanged;
    }
    changedList.clear();
    anyChanged = false;
    return true;
}

// The member the world's FindWeakest gives, by the same comparisons, from
// the engine's copies of the energies as the walk keeps them.
int FastCycle::Impl::Weakest() const
{
    const int count = static_cast<int>(member.size());
    int candidate = 0;
    double weakest = E[0];
    for (int i = 1; i < count; ++i) {
        const double energy = E[static_cast<std::size_t>(i)];
        // Alive is energy > 0, as the glidon has it.
        if (weakest > energy && energy > 0.0) {
            candidate = i;
            weakest = energy;
        }
    }
    return candidate;
}

// Step 2: every pair that can do anything, in the reference order. The
// energies are kept in the engine's copies as they change, for the births.
void FastCycle::Impl::MatingWalk(CQuorvelDoc& doc)
{
    const int count = static_cast<int>(member.size());
    const std::int32_t breedingAge = doc.m_animatParams.breedingAge;
    const int* of = contactsOf.data();
    for (int jp = 0; jp < count; ++jp) {
        const auto ji = static_cast<std::size_t>(jp);
        CAnimat& second = *member[ji];
        if (doc.HumanOn()) {
            HumanMeets(doc, second);
            E[ji] = second.m_energy;
        }
        int c = of[jp];
        const int cEnd = of[jp + 1];
        for (int k = 0; k < jp; ++k) {
            // The next pair of the row that can do anything: every one once
            // the second member is born into, else the next contact or the
            // next pair with a member born into.
            if (!(changedAt[ji] < PairPlace(k, jp))) {
                while (c < cEnd && contactsInOrder[static_cast<std::size_t>(c)].k < k) {
                    ++c;
                }
                int next = c < cEnd ? contactsInOrder[static_cast<std::size_t>(c)].k : jp;
                const auto changed = std::lower_bound(changedList.begin(), changedList.end(), k);
                if (changed != changedList.end() && *changed < next) {
                    next = *changed;
                }
                if (next >= jp) {
                    break;
                }
                k = next;
            }
            const auto ki = static_cast<std::size_t>(k);
            CAnimat& first = *member[ki];
            const std::int64_t here = PairPlace(k, jp);
            bool mate = false;
            if (here > changedAt[ki] || here > changedAt[ji]) {
                // Beyond the visual range, by the places as they stand and
                // the pair's own distance, the pair does nothing; the places
                // are read from the engine's copies, for the pass may look
                // at a whole row of them.
                const double dx = nowX[ki] - nowX[ji];
                const double dy = nowY[ki] - nowY[ji];
                if (std::sqrt(dy * dy + dx * dx) > visualRange) {
                    continue;
                }
                if (MayDoAnything(first, second)) {
                    mate = SensePair(first, second) != 0;
                    E[ki] = first.m_energy;
                    E[ji] = second.m_energy;
                }
            } else if (c < cEnd && contactsInOrder[static_cast<std::size_t>(c)].k == k) {
                const Contact& contact = contactsInOrder[static_cast<std::size_t>(c)];
                for (int f = 0; f < 3; ++f) {
                    if ((contact.firstSees >> f) & 1u) {
                        first.m_inputFlags[f] = 1;
                    }
                    if ((contact.secondSees >> f) & 1u) {
                        second.m_inputFlags[f] = 1;
                    }
                }
                CGlidon& a = first;
                CGlidon& b = second;
                if (b.Impacts(a, contact.distance)) {
                    b.ApplyImpact(a, contact.impact);
                    second.m_inputFlags[3] = 1;
                    E[ki] = a.m_energy;
                    E[ji] = b.m_energy;
                    mate = !(b.m_age < breedingAge || a.m_age < breedingAge) && contact.backToBack;
                }
            }
            if (mate) {
                const int w = Weakest();
                Breed(doc, w, jp, k, true);
                const auto wi = static_cast<std::size_t>(w);
                E[wi] = member[wi]->m_energy;
                if (!anyChanged) {
                    std::copy(X.begin(), X.end(), nowX.begin());
                    std::copy(Y.begin(), Y.end(), nowY.begin());
                }
                nowX[wi] = member[wi]->m_x;
                nowY[wi] = member[wi]->m_y;
                if (changedAt[wi] == kNeverChanged) {
                    changedAt[wi] = here;
                    changedList.insert(std::lower_bound(changedList.begin(), changedList.end(), w), w);
                    anyChanged = true;
                }
            }
        }
    }
}
