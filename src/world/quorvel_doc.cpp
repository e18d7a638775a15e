// The world's population: construction, emptying, resizing and the two
// searches over the members.
#include "world/quorvel_doc.h"

#include <new>

#include "animat/animat.h"
#include "glidon/human_glidon.h"
#include "world/fast_cycle.h"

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
