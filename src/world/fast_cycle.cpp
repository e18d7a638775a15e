// The fast cycle's engine: its settings, its threads and arrays, the road
// of one cycle, and the choice of contact pass.
//
// A cycle runs as the reference cycle does: the human glidon steps, the life
// pass (fast_life_pass.cpp) has every member think and move and replaces the
// dead, then the contact pass lets every pair meet. The contact pass is one
// of three: the reference pass itself when some member's geometry or a
// setting lies beyond what the fast tests are made for; the ordered pass
// (fast_ordered_pass.cpp) with births on contact or in a small world; else
// the sweep (fast_sweep.cpp). Last, the brains of this cycle's children are
// wired, before anyone uses them.
#include "world/fast_cycle.h"

#include <cmath>
#include <memory>

#include "animat/animat.h"
#include "animat/animat_params.h"
#include "glidon/glidon_params.h"
#include "glidon/human_glidon.h"
#include "world/fast_state.h"
#include "world/quorvel_doc.h"
#include "base/parallel_loop.h"

FastCycle::FastCycle() : m(std::make_unique<Impl>())
{
    m->cellStart.resize(static_cast<std::size_t>(Impl::kGridSide) * Impl::kGridSide + 2);
}

FastCycle::~FastCycle() = default;

void CQuorvelDoc::FastCycleDeleter::operator()(FastCycle* engine) const { delete engine; }

void FastCycle::SetMargin(double margin) { m->margin = margin; }

double FastCycle::Margin() const { return m->margin; }

void FastCycle::SetSweepFrom(int members) { m->sweepFrom = members; }

void FastCycle::SetSmallOnThreads(bool on)
{
    m->contactsOnThreadsFrom = on ? 1 : kDefaultContactsOnThreadsFrom;
    m->gridOnThreadsFrom = on ? 1 : kDefaultGridOnThreadsFrom;
}

// Arrays for n members; they only grow, so a cycle after the first of a
// population allocates nothing.
void FastCycle::Impl::Size(int n)
{
    const auto size = static_cast<std::size_t>(n);
    if (member.size() != size) {
        member.resize(size);
        preX.resize(size);
        preY.resize(size);
        brainPending.assign(size, 0);
        pendingList.reserve(size);
        replaced.reserve(size);
        X.resize(size);
        Y.resize(size);
        H.resize(size);
        SH.resize(size);
        CH.resize(size);
        senses.resize(size);
        need2.resize(size);
        needLeft.resize(size);
        needRight.resize(size);
        needBottom.resize(size);
        needTop.resize(size);
        lastSeen.assign(3 * size, -1);
        passFlags.resize(4 * size);
        cellX.resize(size);
        cellY.resize(size);
        cellP.resize(size);
        cellOf.resize(size);
        memberCell.resize(size);
        gridByBand.resize(size);
        contactsOf.resize(size + 2);
        rowFill = std::make_unique<std::atomic<int>[]>(size);
        lastContact.resize(size);
        changedAt.assign(size, kNeverChanged);
        nowX.resize(size);
        E.resize(size);
        nowY.resize(size);
        changedList.reserve(size);
    }
}

void FastCycle::Run(CQuorvelDoc& doc, ParallelLoop& workers)
{
    m->loop = &workers;
    if (doc.HumanOn()) {
        doc.m_human->Step();
    }
    m->Size(doc.m_count);
    for (int i = 0; i < doc.m_count; ++i) {
        m->member[static_cast<std::size_t>(i)] = doc.m_animats[static_cast<std::size_t>(i)].get();
    }
    m->LifePass(doc);
    m->ContactPass(doc);
    m->FinishBrains();
}

// The contact pass's settings; false when some value lies outside what the
// fast tests are made for. The members' copies were made in the life pass.
bool FastCycle::Impl::Gather(CQuorvelDoc& doc)
{
    visualRange = doc.m_animatParams.visualRange;
    radius = doc.m_glidonParams.radius;
    contact2 = radius > 0.0 ? (2.0 * radius) * (2.0 * radius) * kWiden : -1.0;
    return std::isfinite(visualRange) && std::isfinite(radius) && !unusual.load(std::memory_order_relaxed);
}

void FastCycle::Impl::ContactPass(CQuorvelDoc& doc)
{
    if (!Gather(doc)) {
        doc.ReferenceContactPass();
        return;
    }
    if (static_cast<int>(member.size()) < sweepFrom) {
        OrderedPass(doc);
    } else if (doc.m_intercourse != 0 ? !MatingSweep(doc) : !SweepPass(doc)) {
        OrderedPass(doc);
    }
}
