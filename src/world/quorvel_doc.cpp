// The world's population: construction, emptying, resizing and the two
// searches over the members.
#include "world/quorvel_doc.h"

#include <exception>
#include <new>
#include <vector>

#include "animat/animat.h"
#include "base/world_limits.h"
#include "glidon/human_glidon.h"
#include "glidon/random.h"
#include "world/fast_cycle.h"
#include "world/worker_pool.h"

CQuorvelDoc::CQuorvelDoc()
{
    m_animatParams.SetDefaults();
    SetPhysicsDefaults(m_glidonParams);
    SetDisplayDefaults(m_glidonParams);
    m_cycle = 0;
    m_redrawEvery = 1;
    m_paused = 1;
    m_animats = nullptr;
    m_count = 0;
    m_intercourse = 0;
    m_humanOn = 0;
}

// The framework empties a world before it is destroyed; a world destroyed
// without that (the headless runner, the tests) is emptied here, so nothing
// is left behind either way.
CQuorvelDoc::~CQuorvelDoc()
{
    m_observers.clear(); // those watching may be gone already
    DeleteContents();
}

void CQuorvelDoc::DeleteContents()
{
    SetPopulation(0);
    if (m_humanOn) {
        delete m_human;
        m_human = nullptr;
        m_humanOn = 0;
        NotifyRunStateChanged();
    }
}

namespace {

// A new member, or null when memory ran out. A member whose genome or brain
// could not be built counts as not made.
CAnimat* NewMember(AnimatParams* animatParams, GlidonParams* glidonParams)
{
    CAnimat* animat = nullptr;
    try {
        animat = new CAnimat(animatParams, glidonParams);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!animat->IsBuilt()) {
        delete animat;
        return nullptr;
    }
    return animat;
}

// Populations grown by at least this many members are built in bulk.
constexpr int kBulkFrom = 64;

// Grows the population to n members in bulk: every member's random draws
// are made here, one member after the other in index order, and then their
// brains are wired, which draws nothing, on all the pool's threads. The
// first member that could not be made ends the population as it would have
// one by one: the generator and the identity counter are put back to where
// they stood after that member's draws. False when memory ran out.
bool GrowInBulk(CQuorvelDoc& doc, int n, WorkerPool* pool)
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
        CAnimat* animat = nullptr;
        try {
            animat = new CAnimat(&doc.m_animatParams, &doc.m_glidonParams, CNeuralGlidon::Wiring::Later);
        } catch (const std::bad_alloc&) {
            ranOut = true;
            break;
        }
        doc.m_animats[first + static_cast<int>(made.size())] = animat;
        made.push_back(Made{RandomState(), CGlidon::s_nextId, animat->IsBuilt()});
        if (!animat->IsBuilt()) {
            break;
        }
    }
    const int count = static_cast<int>(made.size());
    auto wire = [&doc, &made, first](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            Made& m = made[static_cast<std::size_t>(i)];
            m.built = m.built && doc.m_animats[first + i]->FinishBuilding();
        }
    };
    if (pool != nullptr) {
        pool->ParallelFor(count, 4, wire);
    } else {
        wire(0, count, 0);
    }
    int good = 0;
    while (good < count && made[static_cast<std::size_t>(good)].built) {
        ++good;
    }
    if (good < count) {
        SetRandomState(made[static_cast<std::size_t>(good)].random);
        CGlidon::s_nextId = made[static_cast<std::size_t>(good)].nextId;
        for (int i = good; i < count; ++i) {
            delete doc.m_animats[first + i];
            doc.m_animats[first + i] = nullptr;
        }
    }
    doc.m_count = static_cast<std::int16_t>(first + good);
    return !ranOut && good == wanted;
}

void CopyPointers(CAnimat** from, CAnimat** to, int count)
{
    for (int i = 0; i < count; i++) {
        to[i] = from[i];
    }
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
    if (n < 0) {
        n = 0;
    }
    CAnimat** array = nullptr;
    if (n != 0) {
        array = new (std::nothrow) CAnimat*[n];
        if (array == nullptr) {
            return false;
        }
    }
    if (m_count < n) {
        CopyPointers(m_animats, array, m_count);
        delete[] m_animats;
        m_animats = array;
        if (n - m_count >= kBulkFrom) {
            // Without memory or threads for the pool the wiring runs here.
            WorkerPool* pool = nullptr;
            try {
                pool = FastEngine().Workers(n - m_count);
            } catch (const std::exception&) {
                pool = nullptr;
            }
            const bool grown = GrowInBulk(*this, n, pool);
            if (m_count == 0) {
                delete[] m_animats;
                m_animats = nullptr;
            }
            return grown;
        }
        while (m_count < n) {
            CAnimat* animat = NewMember(&m_animatParams, &m_glidonParams);
            if (animat == nullptr) {
                if (m_count == 0) {
                    // Keep the world's rule that an empty world has no array.
                    delete[] m_animats;
                    m_animats = nullptr;
                }
                return false;
            }
            m_animats[m_count] = animat;
            m_count++;
        }
        return true;
    }
    while (m_count > n) {
        const int w = FindWeakest();
        delete m_animats[w];
        m_count--;
        m_animats[w] = m_animats[m_count];
    }
    CopyPointers(m_animats, array, m_count);
    delete[] m_animats;
    m_animats = array;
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
        if (weakest > energy && energy > 0.0) {
            candidate = i;
            weakest = energy;
        }
    }
    return candidate;
}

int CQuorvelDoc::FindNearest(WindowPoint point, double& distance) const
{
    if (m_count == 0) {
        return -1;
    }
    int candidate = 0;
    double nearest = m_animats[0]->WindowDistance(point);
    for (int i = 1; i < m_count; i++) {
        const double d = m_animats[i]->WindowDistance(point);
        if (nearest > d) {
            candidate = i;
            nearest = d;
        }
    }
    distance = nearest;
    return candidate;
}

void CQuorvelDoc::RecomputeMaxima()
{
    m_glidonParams.maxEnergy = 0.0;
    m_glidonParams.maxAge = 0;
    for (int i = 0; i < m_count; ++i) {
        m_glidonParams.UpdateMaxima(m_animats[i]->m_energy, m_animats[i]->m_age);
    }
    if (m_humanOn && m_human != nullptr) {
        m_glidonParams.UpdateMaxima(m_human->m_energy, m_human->m_age);
    }
}

std::int16_t CQuorvelDoc::PopulationSizeAfterOpen(std::int16_t setting) const
{
    if (m_count >= kLeastMembers && m_count <= kMostMembers) {
        return m_count;
    }
    return setting;
}
