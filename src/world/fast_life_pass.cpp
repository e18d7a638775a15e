// The fast cycle's life pass. Reads each member's brain, senses and body;
// writes its body and brain state, and the contact pass's copy of its
// geometry (fast_member_geometry.cpp).
//
// Thinking and moving touches nothing but the member itself, so the members
// do it on all threads in any order and end as the reference pass leaves
// them. The dead are then replaced one after the other from the last down,
// as the reference pass does; a parent below the dead member has not moved
// yet at that moment of the reference pass, so it is put back where it stood
// for the birth (placing the child reads the parents' places) and moved on
// again after. The parents' other state (genome, brain, energy) is not
// changed by moving, and the random draws come in the reference order. A
// child's brain is wired from its genome at the end of the cycle, on all
// threads, before it is next used: wiring reads the genome alone.
#include <algorithm>

#include "animat/animat.h"
#include "base/parallel_loop.h"
#include "world/fast_state.h"
#include "world/quorvel_doc.h"

void FastCycle::Impl::LifePass(CQuorvelDoc& doc)
{
    const int n = doc.m_count;
    // Thinking and moving touches nothing but the member itself.
    // The contact pass's copy of its geometry is made at once, while the
    // member is at hand.
    unusual.store(false, std::memory_order_relaxed);
    auto think = [this, &doc](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            CAnimat& animat = *member[static_cast<std::size_t>(i)];
            preX[static_cast<std::size_t>(i)] = animat.m_x;
            preY[static_cast<std::size_t>(i)] = animat.m_y;
            animat.ThinkAndMove();
            Copy(doc, i);
        }
    };
    if (ParallelLoop* workers = Pool(n)) {
        workers->ParallelFor(n, kThinkGrain, think);
    } else {
        think(0, n, 0);
    }
    if (doc.m_intercourse != 0) {
        return;
    }
    // The replacements, in the reference order: from the last member down.
    replaced.clear();
    for (int i = n - 1; i >= 0; --i) {
        CAnimat& animat = *member[static_cast<std::size_t>(i)];
        if (animat.IsDead()) {
            ReplaceDead(doc, i);
        }
    }
    for (int i : replaced) {
        Copy(doc, i);
    }
}

// The reference replacement, with each parent where the reference pass has it
// at this moment: members below the dead one have not moved yet.
void FastCycle::Impl::ReplaceDead(CQuorvelDoc& doc, int dead)
{
    int p1 = 0;
    int p2 = 0;
    if (!doc.DrawParents(dead, doc.m_count, p1, p2)) {
        return;
    }
    struct Moved {
        CAnimat* animat;
        double x, y;
    } moved[2];
    int movedCount = 0;
    for (int p : {p1, p2}) {
        if (p < dead) {
            CAnimat* a = member[static_cast<std::size_t>(p)];
            moved[movedCount++] = Moved{a, a->m_x, a->m_y};
            a->m_x = preX[static_cast<std::size_t>(p)];
            a->m_y = preY[static_cast<std::size_t>(p)];
        }
    }
    Breed(doc, dead, p1, p2, false);
    replaced.push_back(dead);
    for (int i = 0; i < movedCount; ++i) {
        moved[i].animat->m_x = moved[i].x;
        moved[i].animat->m_y = moved[i].y;
    }
}

// Breeds into member child, with its brain wired at the end of the cycle
// when it can be.
void FastCycle::Impl::Breed(CQuorvelDoc& doc, int child, int parent1, int parent2, bool mating)
{
    const auto c = static_cast<std::size_t>(child);
    const bool later = member[c]->CanRewireInPlace();
    if (doc.BreedMember(child, parent1, parent2, mating, later ? CNeuralGlidon::Wiring::Later : CNeuralGlidon::Wiring::Now)
        && later && brainPending[c] == 0) {
        brainPending[c] = 1;
        pendingList.push_back(child);
    }
}

void FastCycle::Impl::FinishBrains()
{
    if (pendingList.empty()) {
        return;
    }
    // The wiring of each child here, then the pruning, node by node, on all
    // threads: a brain of many nodes takes long to prune, and its nodes are
    // pruned each on its own.
    const int children = static_cast<int>(pendingList.size());
    for (int c : pendingList) {
        member[static_cast<std::size_t>(c)]->DecodeBrain(false);
    }
    const CBrain& brain = member[static_cast<std::size_t>(pendingList[0])]->m_brain;
    const int firstNode = std::max(0, static_cast<int>(brain.m_inputCount));
    const int perBrain = static_cast<int>(brain.m_nodes.size()) - firstNode;
    auto prune = [this, firstNode, perBrain](int begin, int end, int) {
        for (int t = begin; t < end; ++t) {
            CBrain& b = member[static_cast<std::size_t>(pendingList[static_cast<std::size_t>(t / perBrain)])]->m_brain;
            b.m_nodes[static_cast<std::size_t>(firstNode + t % perBrain)].PruneNode();
        }
    };
    const int tasks = perBrain > 0 ? children * perBrain : 0;
    ParallelLoop* workers = Pool(static_cast<int>(member.size()));
    if (workers != nullptr) {
        workers->ParallelFor(tasks, kPruneGrain, prune);
    } else {
        prune(0, tasks, 0);
    }
    for (int i : pendingList) {
        brainPending[static_cast<std::size_t>(i)] = 0;
    }
    pendingList.clear();
}
