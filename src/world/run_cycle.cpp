// One cycle of the whole world: the human glidon moves, every member thinks
// and moves (the dead are replaced at once unless members breed on contact),
// then every pair of glidons meets.
#include "world/quorvel_doc.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <memory>

#include "animat/animat.h"
#include "glidon/human_glidon.h"
#include "glidon/random.h"
#include "world/fast_cycle.h"
#include "world/worker_pool.h"

// A member joins the population only once it is built (see SetPopulation)
// and stays built, so neither cycle asks it again.
bool CQuorvelDoc::AllMembersBuilt() const
{
    return std::all_of(m_animats.begin(), m_animats.end(),
                       [](const std::unique_ptr<CAnimat>& animat) { return animat->IsBuilt(); });
}

void CQuorvelDoc::RunCycle()
{
    assert(AllMembersBuilt());
    if (m_referenceCycle) {
        RunReferenceCycle();
    } else {
        FastEngine().Run(*this, WorkersFor(m_count));
    }
}

FastCycle& CQuorvelDoc::FastEngine()
{
    if (!m_fastCycle) {
        m_fastCycle.reset(new FastCycle());
    }
    return *m_fastCycle;
}

void CQuorvelDoc::SetCycleThreads(int threads)
{
    m_cycleThreads = threads < 0 ? 0 : threads;
    const int wanted = m_cycleThreads == 0 ? WorkerPool::AllCores() : m_cycleThreads;
    if (m_pool && m_pool->Threads() != wanted) {
        m_pool.reset();
    }
}

namespace {

// The calling thread alone, for work that does not take the pool.
ParallelLoop& CallingThread()
{
    static SerialLoop calling;
    return calling;
}

} // namespace

ParallelLoop& CQuorvelDoc::Workers()
{
    if (!m_pool) {
        try {
            m_pool = std::make_unique<WorkerPool>(m_cycleThreads == 0 ? WorkerPool::AllCores() : m_cycleThreads);
        } catch (const std::exception&) {
            // No memory or no threads to be had: the work runs here.
            return CallingThread();
        }
    }
    return *m_pool;
}

ParallelLoop& CQuorvelDoc::WorkersFor(int items)
{
    return items < m_parallelFrom ? CallingThread() : Workers();
}

// The straightforward cycle, pair by pair, exactly as the rules are written;
// the fast cycle is held to its bits.
void CQuorvelDoc::RunReferenceCycle()
{
    assert(AllMembersBuilt());
    if (HumanOn()) {
        m_human->Step();
    }
    // Life pass, from the last member to the first.
    for (int i = m_count - 1; i >= 0; i--) {
        CAnimat& animat = *m_animats[i];
        animat.ThinkAndMove();
        if (animat.IsDead() && m_intercourse == 0) {
            ReplaceDead(i, m_count);
        }
    }
    ReferenceContactPass();
}

void CQuorvelDoc::ReferenceContactPass()
{
    for (int j = 0; j < m_count; j++) {
        CAnimat& second = *m_animats[j];
        if (HumanOn()) {
            m_human->Collide(second);
        }
        for (int k = 0; k < j; k++) {
            CAnimat& first = *m_animats[k];
            if (SensePair(first, second) && m_intercourse) {
                BreedMember(FindWeakest(), j, k, true);
            }
        }
    }
}

// Two distinct parents other than the dead member are drawn until found, so
// at least three members are needed; with fewer, the dead member stays as it
// is and nothing is drawn.
bool CQuorvelDoc::DrawParents(int dead, int count, int& p1, int& p2)
{
    if (count < 3 || dead < 0 || dead >= count) {
        return false;
    }
    do {
        p1 = m_random.Draw() % count;
        p2 = m_random.Draw() % count;
    } while (p1 == dead || p2 == dead || p1 == p2);
    return true;
}

void CQuorvelDoc::ReplaceDead(int dead, int count)
{
    int p1 = 0;
    int p2 = 0;
    if (count <= m_count && DrawParents(dead, count, p1, p2)) {
        BreedMember(dead, p1, p2, false);
    }
}

bool CQuorvelDoc::BreedMember(int child, int parent1, int parent2, bool mating, CNeuralGlidon::Wiring wiring)
{
    if (!m_animats[child]->Breed(m_random, *m_animats[parent1], *m_animats[parent2], wiring)) {
        return false;
    }
    const Birth birth{child, parent1, parent2, m_cycle, mating};
    Notify([&birth](WorldObserver& o) { o.OnBirth(birth); });
    return true;
}
