#pragma once
#include <cmath>
#include <cstdint>

#include "base/correct_trig.h"
#include "glidon/angle.h"

// The geometry of seeing, in the observer's own frame: for a vector (dx, dy)
// from the observer to another glidon, forward = d . heading and right =
// d . (heading turned a quarter clockwise), so the bearing b of the other
// satisfies forward = |d| cos b, right = |d| sin b.
//
// A bearing a of a sector edge is kept as (sin a, cos a); then
// right * cos a - forward * sin a = |d| sin(b - a), whose sign tells on which
// side of the edge the other lies. A sector narrower than a half turn holds
// the bearings with sin(b - lo) > 0 and sin(b - hi) < 0.

struct SectorEdges {
    double loSin = 0.0;
    double loCos = 1.0;
    double hiSin = 0.0;
    double hiCos = 1.0;
};

enum class Side { Outside, Inside, Unsure };

// Whether the point at (forward, right) lies strictly inside the sector, or
// lies so near one of its edges (within margin) that only the specified
// bearing can tell.
inline Side SectorSide(const SectorEdges& e, double forward, double right, double margin)
{
    const double lo = right * e.loCos - forward * e.loSin;
    const double hi = right * e.hiCos - forward * e.hiSin;
    if (lo < -margin || hi > margin) {
        return Side::Outside;
    }
    if (lo > margin && hi < -margin) {
        return Side::Inside;
    }
    return Side::Unsure;
}

// An edge at a bearing; a bearing at or beyond the half turn is the
// direction straight behind, where the reference bearing wraps.
inline void EdgeAt(double bearing, double& s, double& c)
{
    constexpr double kPi = 3.141592653589793;
    if (bearing >= kPi || bearing <= -kPi) {
        s = 0.0;
        c = -1.0;
        return;
    }
    CorrectSinCos(bearing, s, c);
}

// The three sectors of an animat as edges: [0] left peripheral, [1] centre,
// [2] right peripheral, the order of its sense flags. The bearings are the
// bounds of the reference tests: the centre between -c/2 and c/2, the right
// between o and w + o, the left between -(w + o) and -o.
inline void MakeSectors(double centreWidth, double peripheralWidth, double peripheralOffset,
                        SectorEdges sectors[3])
{
    const double outer = peripheralWidth + peripheralOffset;
    EdgeAt(-outer, sectors[0].loSin, sectors[0].loCos);
    EdgeAt(-peripheralOffset, sectors[0].hiSin, sectors[0].hiCos);
    EdgeAt(centreWidth * -0.5, sectors[1].loSin, sectors[1].loCos);
    EdgeAt(centreWidth * 0.5, sectors[1].hiSin, sectors[1].hiCos);
    EdgeAt(peripheralOffset, sectors[2].loSin, sectors[2].loCos);
    EdgeAt(outer, sectors[2].hiSin, sectors[2].hiCos);
}
