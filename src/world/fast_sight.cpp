// One member looks at another, as the ordered pass and the sector search
// have it do: reads the engine's copy of the observer's geometry and senses,
// writes the observer's sense flags.
//
// The sight test of the reference computes the bearing of the other (an arc
// tangent) and compares it with the sector edges. Here the sign of a cross
// product with each edge's direction says on which side of the edge the
// other lies (world/sector_test.h); where it says so with room to spare the
// answer is the reference's, and within the margin of an edge, or for two
// members almost on one point, the reference bearing and test are computed
// instead (ExactSee), with the pair's own direction and bearing rules.
#include <cmath>

#include "animat/sight.h"
#include "glidon/bearing.h"
#include "world/fast_state.h"

// The reference bearing of q seen by p, and the sight test on it.
void FastCycle::Impl::ExactSee(int p, int q, double distance, std::int16_t* flags)
{
    const auto i = static_cast<std::size_t>(p);
    const auto o = static_cast<std::size_t>(q);
    const Senses& s = senses[i];
    double bearing = 0.0;
    if (p < q) {
        // p is the pair's first member: it sees the second half a turn from
        // the pair's direction.
        const double dx = X[i] - X[o];
        const double dy = Y[i] - Y[o];
        bearing = BearingOfSecond(PairDirection(dx, dy, distance), H[i]);
    } else {
        const double dx = X[o] - X[i];
        const double dy = Y[o] - Y[i];
        bearing = BearingOfFirst(PairDirection(dx, dy, distance), H[i]);
    }
    SeeAt(flags, s.centreWidth, s.peripheralWidth,
          s.peripheralOffset, s.centreRange, s.peripheralRange, bearing, distance);
}

// Member p looks at q, which lies at (dX, dY) from it at the specified
// distance (not beyond the visual range): the flags it earns.
bool FastCycle::Impl::FastSee(int p, int q, double dX, double dY, double distance, std::int16_t* flags)
{
    const auto i = static_cast<std::size_t>(p);
    const Senses& s = senses[i];
    const std::int16_t before = static_cast<std::int16_t>(flags[0] | (flags[1] << 1) | (flags[2] << 2));
    if (distance < kNearest) {
        ExactSee(p, q, distance, flags);
    } else {
        const double forward = dX * SH[i] + dY * CH[i];
        const double right = dX * CH[i] - dY * SH[i];
        const double margin = this->margin * (std::fabs(dX) + std::fabs(dY));
        for (int f = 0; f < 3; ++f) {
            if (flags[f] != 0 || !(distance < (f == 1 ? s.centreRange : s.peripheralRange))) {
                continue;
            }
            const Side side = SectorSide(s.sectors[f], forward, right, margin);
            if (side == Side::Inside) {
                flags[f] = 1;
            } else if (side == Side::Unsure) {
                ExactSee(p, q, distance, flags);
                break;
            }
        }
    }
    return before != static_cast<std::int16_t>(flags[0] | (flags[1] << 1) | (flags[2] << 2));
}
