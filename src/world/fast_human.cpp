// The human glidon meets a member in the fast contact passes: reads both
// bodies, writes them through the reference Collide. The pair is skipped
// only where the impact would refuse it for its distance alone, by the
// impact's own condition, so every impact the reference makes is made.
#include <cmath>

#include "animat/animat.h"
#include "glidon/glidon_params.h"
#include "glidon/human_glidon.h"
#include "world/fast_state.h"
#include "world/quorvel_doc.h"

void FastCycle::Impl::HumanMeets(CQuorvelDoc& doc, CAnimat& animat)
{
    CHumanGlidon& human = *doc.m_human;
    const double dx = animat.m_x - human.m_x;
    const double dy = animat.m_y - human.m_y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (human.m_pParams != nullptr && !CGlidon::Touching(human.m_pParams->radius, distance)) {
        return;
    }
    human.Collide(animat);
}
