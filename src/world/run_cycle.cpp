// One cycle of the whole world: the human glidon moves, every member thinks
// and moves (the dead are replaced at once unless members breed on contact),
// then every pair of glidons meets.
#include "world/quorvel_doc.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "animat/animat.h"
#include "glidon/human_glidon.h"
#include "world/fast_cycle.h"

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
