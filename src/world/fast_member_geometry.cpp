// The contact pass's view of each member: its place, heading (with sine and
// cosine), senses and sector edges, copied from the member after it moved,
// and afresh after a birth; and for the ordered pass, the reach and the box
// of the sectors whose flags are still unset. Reads the members; writes the
// engine's per-member arrays.
//
// These only decide which pairs are looked at. Every bound is widened beyond
// the rounding of its sums, so a pair the reference tests would see or touch
// is never culled; what happens to a pair that is looked at is decided by the
// reference tests (fast_sight.cpp). A member whose geometry is not finite or
// very far out, or that does not use the world's settings, marks the cycle
// unusual, and the reference contact pass runs instead.
#include <algorithm>
#include <cmath>
#include <limits>

#include "animat/animat.h"
#include "world/fast_state.h"
#include "world/quorvel_doc.h"

// The box that holds sector e out to range for an observer heading
// (sin, cos) = (sh, ch).
FastCycle::Impl::Box FastCycle::Impl::SectorBox(const SectorEdges& e, double range, double sh, double ch)
{
    // The edge directions in the world: the heading turned by the edge's bearing.
    const double loX = sh * e.loCos + ch * e.loSin;
    const double loY = ch * e.loCos - sh * e.loSin;
    const double hiX = sh * e.hiCos + ch * e.hiSin;
    const double hiY = ch * e.hiCos - sh * e.hiSin;
    Box box{std::min({0.0, range * loX, range * hiX}), std::max({0.0, range * loX, range * hiX}),
            std::min({0.0, range * loY, range * hiY}), std::max({0.0, range * loY, range * hiY})};
    // The arc bulges out to the full range where it crosses an axis; a
    // direction near an edge counts as crossed.
    auto crosses = [&](double wx, double wy) {
        const double forward = wx * sh + wy * ch;
        const double right = wx * ch - wy * sh;
        return SectorSide(e, forward, right, 1.0e-6) != Side::Outside;
    };
    if (crosses(1.0, 0.0)) box.right = range;
    if (crosses(-1.0, 0.0)) box.left = -range;
    if (crosses(0.0, 1.0)) box.top = range;
    if (crosses(0.0, -1.0)) box.bottom = -range;
    const double slack = 1.0e-9 * range + 1.0e-12;
    box.left -= slack;
    box.right += slack;
    box.bottom -= slack;
    box.top += slack;
    return box;
}

// Member i's geometry for the contact pass, and whether it lies within what
// the fast tests are made for.
void FastCycle::Impl::Copy(const CQuorvelDoc& doc, int i)
{
    Refresh(i);
    const auto p = static_cast<std::size_t>(i);
    const Senses& s = senses[p];
    const CAnimat& animat = *member[p];
    E[p] = animat.m_energy;
    const bool fits = std::isfinite(X[p]) && std::isfinite(Y[p]) && std::fabs(X[p]) <= kFarthest
                      && std::fabs(Y[p]) <= kFarthest && std::isfinite(H[p]) && std::fabs(H[p]) <= kWidestHeading
                      && std::isfinite(s.centreRange) && std::isfinite(s.peripheralRange)
                      && std::isfinite(s.centreWidth) && std::isfinite(s.peripheralWidth)
                      && std::isfinite(s.peripheralOffset) && animat.m_pAnimatParams == &doc.m_animatParams
                      && animat.m_pParams == &doc.m_glidonParams;
    if (!fits) {
        unusual.store(true, std::memory_order_relaxed);
    }
}

// Member p's geometry and senses for the pass, as they stand.
void FastCycle::Impl::Refresh(int p)
{
    const auto i = static_cast<std::size_t>(p);
    const CAnimat& animat = *member[static_cast<std::size_t>(i)];
    X[i] = animat.m_x;
    Y[i] = animat.m_y;
    H[i] = animat.m_heading;
    animat.HeadingSinCos(SH[i], CH[i]);
    Senses& s = senses[i];
    s.centreRange = animat.m_centreRange;
    s.peripheralRange = animat.m_peripheralRange;
    if (!s.made || s.centreWidth != animat.m_centreWidth || s.peripheralWidth != animat.m_peripheralWidth
        || s.peripheralOffset != animat.m_peripheralOffset) {
        s.centreWidth = animat.m_centreWidth;
        s.peripheralWidth = animat.m_peripheralWidth;
        s.peripheralOffset = animat.m_peripheralOffset;
        MakeSectors(s.centreWidth, s.peripheralWidth, s.peripheralOffset, s.sectors);
        s.made = true;
    }
}

// The squared distance within which member p may still earn a flag.
void FastCycle::Impl::MakeNeed(int p)
{
    const auto i = static_cast<std::size_t>(p);
    const std::int16_t* flags = FlagsOf(p);
    const Senses& s = senses[i];
    double reach = -1.0;
    if (flags[1] == 0) {
        reach = std::max(reach, s.centreRange);
    }
    if (flags[0] == 0 || flags[2] == 0) {
        reach = std::max(reach, s.peripheralRange);
    }
    need2[i] = reach > 0.0 ? reach * reach * kWiden : -1.0;
    // The box round the sectors that can still earn a flag; none is empty.
    // In a small world working the boxes out costs more than they save.
    if (static_cast<int>(member.size()) < kBoxesFrom) {
        constexpr double kAll = std::numeric_limits<double>::max();
        needLeft[i] = -kAll;
        needRight[i] = kAll;
        needBottom[i] = -kAll;
        needTop[i] = kAll;
        return;
    }
    Box all{1.0, -1.0, 1.0, -1.0};
    bool any = false;
    const double ranges[3] = {s.peripheralRange, s.centreRange, s.peripheralRange};
    for (int f = 0; f < 3; ++f) {
        if (flags[f] != 0 || !(ranges[f] > 0.0)) {
            continue;
        }
        const Box box = SectorBox(s.sectors[f], ranges[f], SH[i], CH[i]);
        all = any ? Box{std::min(all.left, box.left), std::max(all.right, box.right), std::min(all.bottom, box.bottom),
                        std::max(all.top, box.top)}
                  : box;
        any = true;
    }
    needLeft[i] = all.left;
    needRight[i] = all.right;
    needBottom[i] = all.bottom;
    needTop[i] = all.top;
}
