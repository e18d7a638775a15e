// The world's population: construction, emptying, resizing and the search
// for the weakest member.
#include "world/quorvel_doc.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "animat/animat.h"
#include "base/world_limits.h"
#include "glidon/human_glidon.h"
#include "world/worker_pool.h"

CQuorvelDoc::CQuorvelDoc()
{
    m_animatParams.SetDefaults();
    SetPhysicsDefaults(m_glidonParams);
    SetDisplayDefaults(m_glidonParams);
    m_cycle = 0;
    m_redrawEvery = 1;
    m_paused = 1;
    m_count = 0;
    m_intercourse = 0;
    m_humanOn = 0;
}

// The framework empties a world before it is destroyed; a world destroyed
// without that (the headless runner, the tests) is emptied here, so nothing
// is left behind either way.
CQuorvelDoc::~CQuorvelDoc()
{
    m_observers.Clear(); // those watching may be gone already
    DeleteContents();
}

void CQuorvelDoc::DeleteContents()
{
    m_seedKnown = false;
    SetPopulation(0);
    if (HumanOn()) {
        m_human.reset();
        m_humanOn = 0;
        NotifyRunStateChanged();
    }
}

std::vector<const CAnimat*> CQuorvelDoc::MemberPointers() const
{
    std::vector<const CAnimat*> members;
    members.reserve(m_animats.size());
    for (const std::unique_ptr<CAnimat>& animat : m_animats) {
        members.push_back(animat.get());
    }
    return members;
}

namespace {

// A new member, or null when memory ran out. A member whose genome or brain
// could not be built counts as not made and never joins the population.
std::unique_ptr<CAnimat> NewMember(CQuorvelDoc& doc)
{
    std::unique_ptr<CAnimat> animat;
    try {
        animat = std::make_unique<CAnimat>(&doc.m_animatParams, &doc.m_glidonParams, doc.m_random, doc.m_nextId);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!animat->IsBuilt()) {
        return nullptr;
    }
    return animat;
}

// Populations grown by at least this many members are built in bulk.
constexpr int kBulkFrom = 64;
// Members wired per piece of the parallel loop.
constexpr int kWireGrain = 4;

// Grows the population to n members in bulk, into room already reserved:
// every member's random draws are made here, one member after the other in
// index order, and then their brains are wired, which draws nothing, on all
// the pool's threads. The first member that could not be made ends the
// population as it would have one by one: the generator and the identity
// counter are put back to where they stood after that member's draws, and
// it and those after it are let go. False when memory ran out.
bool GrowInBulk(CQuorvelDoc& doc, int n, ParallelLoop& workers)
{
    struct Made {
        std::uint32_t random;
        std::int32_t nextId;
        bool built;
    };
    const int first = doc.m_count;
    const int wanted = n - first;
    std::vector<Made> made;
    try {
        made.reserve(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool ranOut = false;
    while (static_cast<int>(made.size()) < wanted) {
        std::unique_ptr<CAnimat> animat;
        try {
            animat = std::make_unique<CAnimat>(&doc.m_animatParams, &doc.m_glidonParams, doc.m_random, doc.m_nextId,
                                               CNeuralGlidon::Wiring::Later);
        } catch (const std::bad_alloc&) {
            ranOut = true;
            break;
        }
        const bool built = animat->IsBuilt();
        doc.m_animats.push_back(std::move(animat));
        made.push_back(Made{doc.m_random.state, doc.m_nextId, built});
        if (!built) {
            break;
        }
    }
    const int count = static_cast<int>(made.size());
    auto wire = [&doc, &made, first](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            Made& m = made[static_cast<std::size_t>(i)];
            m.built = m.built && doc.m_animats[static_cast<std::size_t>(first + i)]->FinishBuilding();
        }
    };
    workers.ParallelFor(count, kWireGrain, wire);
    int good = 0;
    while (good < count && made[static_cast<std::size_t>(good)].built) {
        ++good;
    }
    if (good < count) {
        doc.m_random.state = made[static_cast<std::size_t>(good)].random;
        doc.m_nextId = made[static_cast<std::size_t>(good)].nextId;
        doc.m_animats.resize(static_cast<std::size_t>(first + good));
    }
    doc.m_count = static_cast<std::int16_t>(first + good);
    return !ranOut && good == wanted;
}

} // namespace

// Resizes and tells the observers, who see the population as it ended up
// even when memory ran out on the way.
bool CQuorvelDoc::SetPopulation(int n)
{
    if (n == m_count) {
        return true;
    }
    const bool resized = ResizePopulation(n);
    NotifyMembersReplaced();
    return resized;
}

bool CQuorvelDoc::ResizePopulation(int n)
{
    n = std::max(n, 0);
    if (m_count < n) {
        const bool grown = GrowPopulation(n);
        if (m_count == 0) {
            std::vector<std::unique_ptr<CAnimat>>().swap(m_animats);
        }
        return grown;
    }
    if (n == 0) {
        // Emptied whole at once: which goes first changes nothing, and a
        // large world is not searched for its weakest once per member.
        m_animats.clear();
        m_count = 0;
    }
    while (m_count > n) {
        const auto weakest = static_cast<std::size_t>(FindWeakest());
        m_animats[weakest].reset();
        m_count--;
        if (weakest != static_cast<std::size_t>(m_count)) {
            m_animats[weakest] = std::move(m_animats.back());
        }
        m_animats.pop_back();
        Notify([weakest](WorldObserver& o) { o.OnMemberRemoved(static_cast<int>(weakest)); });
    }
    if (m_count == 0) {
        std::vector<std::unique_ptr<CAnimat>>().swap(m_animats);
    }
    return true;
}

// Grows the population towards n members, one by one or in bulk; room for
// all n is reserved first, so a member once made always finds its place.
bool CQuorvelDoc::GrowPopulation(int n)
{
    try {
        m_animats.reserve(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (n - m_count >= kBulkFrom) {
        return GrowInBulk(*this, n, WorkersFor(n - m_count));
    }
    while (m_count < n) {
        std::unique_ptr<CAnimat> animat = NewMember(*this);
        if (animat == nullptr) {
            return false;
        }
        m_animats.push_back(std::move(animat));
        m_count++;
    }
    return true;
}

int CQuorvelDoc::FindWeakest() const
{
    if (m_count == 0) {
        return -1;
    }
    int candidate = 0;
    double weakest = m_animats[0]->m_energy;
    for (int i = 1; i < m_count; i++) {
        const double energy = m_animats[i]->m_energy;
        if (weakest > energy && !m_animats[i]->IsDead()) {
            candidate = i;
            weakest = energy;
        }
    }
    return candidate;
}

int CQuorvelDoc::MostMembers() const
{
    return m_largeWorlds ? kMostLargeMembers : kMostMembers;
}

std::int16_t CQuorvelDoc::PopulationSizeAfterOpen(std::int16_t setting) const
{
    if (m_count >= kLeastMembers && m_count <= kMostMembers) {
        return m_count;
    }
    return setting;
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
