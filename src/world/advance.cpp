// The idle-time step: one cycle unless paused, the exhausted human glidon
// brought back, the counter, whether a redraw is due, and the modified flag
// of a world with members.
#include "world/quorvel_doc.h"

#include <cstdlib>

#include "glidon/fixed_width.h"
#include "glidon/human_glidon.h"

namespace {

// The redraw interval as a positive number of cycles: an interval of 0 (only
// a file can hold one) counts as 1, a negative one by its size.
std::int32_t RedrawInterval(std::int16_t every)
{
    if (every == 0) {
        return 1;
    }
    return std::abs(static_cast<std::int32_t>(every));
}

} // namespace

StepResult CQuorvelDoc::Advance()
{
    StepResult result;
    if (m_paused) {
        return result;
    }
    RunCycle();
    if (HumanOn() && m_human->IsDead()) {
        m_human->PlaceAtRandom(m_random, m_nextId);
    }
    const std::int32_t cycle = m_cycle;
    m_cycle = WrapAdd32(m_cycle, 1);
    Notify([cycle](WorldObserver& o) { o.OnCycleDone(cycle); });
    result.ran = true;
    result.redrawDue = cycle % RedrawInterval(m_redrawEvery) == 0;
    // The cycles of an empty world change nothing worth saving (a New whose
    // Welcome dialog was cancelled leaves one running).
    if (m_count > 0) {
        SetModifiedFlag();
    }
    return result;
}
