#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/correct_trig.h"
#include "base/double_double.h"
#include "base/trig_phases.h"
#include "base/trig_slow_path.h"
#include "base/trig_tables.h"

// The fast path of atan2(y, x):
//
// 1. Octant: with ax = |x|, ay = |y| swapped so that ay <= ax, the angle is
//    phi = atan(t), t = ay/ax in [0, 1], then pi/2 - phi if swapped, pi minus
//    that if x < 0, negated if y < 0 (signs of zero as in C).
// 2. t as a double-double th + tl (the division's remainder is exact by
//    Dekker's product); for t < 2^-62 the result is decided directly (see
//    TinyRatio), so the fast path works on t >= 2^-62, after scaling both by
//    a power of two where they are very large or very small.
// 3. t < 1/128: atan t = t - t^3/3 + ... + t^11/11 (truncation below 2^-87
//    of t). Otherwise c = k/64 nearest t, u = (t - c)/(1 + t c) as a
//    double-double (|u| <= 1/128), atan t = atan c + atan u with atan c from
//    a table of double-doubles, atan u by the same odd polynomial.
// 4. The error of hi + lo, term by term: for t < 1/128 the polynomial's
//    rounding (four roundings of a value below t^3/3) 2^-66.6 of t, the
//    neglected tl t^2 2^-67 of t and the addition 2^-68.5 of t; with the
//    table, 2^-73.6 + 2^-74 + 2^-73.9 absolute against a result of at least
//    2^-7. At most 2^-65.4 of the result either way; adding pi/2 or pi only
//    makes it smaller. The rounding test takes 2^-64. (Measured on 3
//    million arguments against quad precision: at most 2^-65.7.)
// 5. The undecided arguments (about one in 1400) go to an accurate phase:
//    the same steps with every product exact (Dekker) and every sum a
//    double-double, the polynomial's leading coefficients -1/3 and 1/5 as
//    double-doubles: atan u - u within 2^-78 of itself (six roundings of its
//    s^2 tail), so atan u within 2^-93.5 of itself (|u| <= 1/128), the
//    quotient, table and sums within 2^-100: the result within 2^-92 of
//    itself (measured on 4 million arguments: 2^-94.3), tested with 2^-80.
//    What it cannot decide (about one in 10^8) goes to the exact slow path.

namespace {

using namespace double_double;
namespace tt = trig_tables;

constexpr double kRelativeBound = 0x1p-64;
constexpr double kAccurateBound = 0x1p-80;

constexpr double kA3 = -1.0 / 3.0;
constexpr double kA5 = 1.0 / 5.0;
constexpr double kA7 = -1.0 / 7.0;
constexpr double kA9 = 1.0 / 9.0;
constexpr double kA11 = -1.0 / 11.0;

// Rounded constants: pi, pi/2, pi/4 and 3 pi/4.
constexpr double kPiRounded = 0x1.921fb54442d18p+1;
constexpr double kHalfPiRounded = 0x1.921fb54442d18p+0;
constexpr double kQuarterPiRounded = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPiRounded = 0x1.2d97c7f3321d2p+1;

// t^3 (-1/3 + t^2/5 - ...), the odd polynomial of atan t - t.
inline double AtanTail(double t)
{
    const double t2 = t * t;
    return (t * t2) * (kA3 + t2 * (kA5 + t2 * (kA7 + t2 * (kA9 + t2 * kA11))));
}

// The binary exponent of a finite nonzero double: 2^e <= |d| < 2^(e+1).
inline int Exponent(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    if (field != 0) {
        return field - 1023;
    }
    int e = 0;
    std::frexp(d, &e);
    return e - 1;
}

// atan(ay/ax) for 0 < ay < ax 2^-62, moved to its octant. Then atan t = t
// (1 - t^2/3 ...) differs from t by less than 2^-124 of t, while t, a
// quotient of two doubles, is either a double, or halfway between two
// subnormals, or at least 2^-105 of itself away from any rounding boundary.
// So the result rounds as t does, except that exactly halfway it goes toward
// zero (atan t < t). Beside pi or pi/2, t moves nothing.
double TinyRatio(double ay, double ax, bool swapped, bool xNegative)
{
    if (swapped) {
        return kHalfPiRounded; // pi/2 -+ t
    }
    if (xNegative) {
        return kPiRounded; // pi - t
    }
    // Scaled: ax' in [1, 2), ay' = t ax' 2^600, both exact and normal.
    const int ex = Exponent(ax);
    const double sx = std::ldexp(ax, -ex);
    const double sy = std::ldexp(ay, 600 - ex);
    const double q = sy / sx; // t 2^600, rounded to 53 bits
    if (q >= 0x1p-422) {
        return ay / ax; // a normal result: the division rounds it correctly
    }
    // Subnormal: the grid is 2^-1074, that is 2^-474 for q.
    const double u = q * 0x1p474; // exact, below 2^52
    const double fl = std::floor(u);
    if (u - fl == 0.5) {
        double p, e;
        TwoProduct(q, sx, p, e);
        const double residual = (sy - p) - e; // sign of t 2^600 - q
        return (residual > 0.0 ? fl + 1.0 : fl) * 0x1p-1074;
    }
    return q * 0x1p-600; // rounds as t would (no halfway case here)
}

inline bool RoundSurely(double hi, double lo, double bound, double& out)
{
    const double err = bound * std::fabs(hi);
    const double a = hi + (lo + err);
    const double b = hi + (lo - err);
    out = a;
    return a == b;
}

// atan u for |u| <= 1/128 given as uh + ul, as a double-double: u + u^3
// (-1/3 + s/5 - s^2/7 + ... - s^6/15), s = u^2, the first two coefficients
// as double-doubles (truncation below 2^-115 of u).
inline void AccurateAtan(double uh, double ul, double& hi, double& lo)
{
    constexpr double kThirdHigh = -0x1.5555555555555p-2; // -1/3 = kThirdHigh + kThirdLow
    constexpr double kThirdLow = -0x1.5555555555555p-56;
    constexpr double kFifthHigh = 0x1.999999999999ap-3; // 1/5 = kFifthHigh + kFifthLow
    constexpr double kFifthLow = -0x1.999999999999ap-57;
    double sh, sl; // u^2
    TwoProduct(uh, uh, sh, sl);
    sl += 2.0 * (uh * ul);
    double fh, fl; // s/5
    TwoProduct(sh, kFifthHigh, fh, fl);
    fl += sh * kFifthLow + sl * kFifthHigh;
    const double s2 = sh * sh;
    const double rest = s2 * (-1.0 / 7.0 + sh * (1.0 / 9.0 + sh * (-1.0 / 11.0 + sh * (1.0 / 13.0 + sh * (-1.0 / 15.0)))));
    double ah, al; // the polynomial in s
    FastTwoSum(kThirdHigh, fh, ah, al);
    al += (kThirdLow + fl) + rest;
    double ch, cl; // u^3
    TwoProduct(uh, sh, ch, cl);
    cl += uh * sl + ul * sh;
    double th, tl; // u^3 times the polynomial
    TwoProduct(ch, ah, th, tl);
    tl += ch * al + cl * ah;
    double e;
    FastTwoSum(uh, th, hi, e);
    lo = (e + ul) + tl;
}

// The accurate phase on the scaled octant (1 <= ax < 2, 2^-63 ax <= ay <= ax):
// true and the correctly rounded angle when it can decide.
[[gnu::noinline]] bool AccurateOctant(double ay, double ax, bool swapped, bool xNegative, bool yNegative,
                                      double& out)
{
    const double th = ay / ax;
    double p, pe;
    TwoProduct(th, ax, p, pe);
    const double tl = ((ay - p) - pe) / ax;
    double hi, lo;
    if (th < 0.0078125) {
        AccurateAtan(th, tl, hi, lo);
    } else {
        const int k = static_cast<int>(th * 64.0 + 0.5);
        const double c = k * 0.015625;
        double nh, nl;
        FastTwoSum(th - c, tl, nh, nl); // th - c is exact
        double tc, tce, dh, de;
        TwoProduct(th, c, tc, tce);
        FastTwoSum(1.0, tc, dh, de);
        const double dl = (de + tce) + tl * c;
        const double uh = nh / dh;
        double q, qe;
        TwoProduct(uh, dh, q, qe);
        const double ul = (((nh - q) - qe) + (nl - uh * dl)) / dh;
        double ah, al;
        AccurateAtan(uh, ul, ah, al);
        double e;
        TwoSum(tt::kAtanTable[k].hi, ah, hi, e);
        lo = (e + tt::kAtanTable[k].lo) + al;
        FastTwoSum(hi, lo, hi, lo);
    }
    if (swapped || xNegative) {
        const tt::DoubleDouble base = (!swapped && xNegative) ? tt::kPi : tt::kHalfPi;
        const double sign = (swapped && xNegative) ? 1.0 : -1.0;
        double rh, re;
        FastTwoSum(base.hi, sign * hi, rh, re);
        lo = (re + base.lo) + sign * lo;
        hi = rh;
    }
    FastTwoSum(hi, lo, hi, lo);
    if (yNegative) {
        hi = -hi;
        lo = -lo;
    }
    return RoundSurely(hi, lo, kAccurateBound, out);
}

// The arguments of an angle in its octant: both finite and nonzero, not a
// tiny ratio, scaled so that 1 <= ax < 2.
struct Octant {
    double ay, ax;
    bool swapped, xNegative, yNegative;
};

// False (and the angle in r) when the ratio is tiny and decided at once.
inline bool ToOctant(double y, double x, Octant& o, double& r)
{
    double ax = std::fabs(x);
    double ay = std::fabs(y);
    o.swapped = ay > ax;
    if (o.swapped) {
        const double t = ax;
        ax = ay;
        ay = t;
    }
    o.xNegative = x < 0.0;
    o.yNegative = y < 0.0;
    const int ex = Exponent(ax);
    const int ey = Exponent(ay);
    if (ey - ex <= -63) {
        r = TinyRatio(ay, ax, o.swapped, o.xNegative);
        r = o.yNegative ? -r : r;
        return false;
    }
    if (ex != 0) {
        // To [1, 2) for ax; ay >= 2^-63 stays normal. Exact.
        if (ex > -1022 && ex < 1023) {
            const std::uint64_t bits = static_cast<std::uint64_t>(1023 - ex) << 52;
            double scale;
            std::memcpy(&scale, &bits, sizeof scale);
            ax *= scale;
            ay *= scale;
        } else {
            ax = std::ldexp(ax, -ex);
            ay = std::ldexp(ay, -ex);
        }
    }
    o.ax = ax;
    o.ay = ay;
    return true;
}

// The fast phase on the octant.
inline bool FastOctant(const Octant& o, double& out)
{
    const double ax = o.ax;
    const double ay = o.ay;
    // t = ay/ax = th + tl.
    const double th = ay / ax;
    double p, pe;
    TwoProduct(th, ax, p, pe);
    const double tl = ((ay - p) - pe) / ax;

    double hi, lo;
    if (th < 0.0078125) {
        FastTwoSum(th, tl + AtanTail(th), hi, lo);
    } else {
        const int k = static_cast<int>(th * 64.0 + 0.5);
        const double c = k * 0.015625;
        // u = (t - c) / (1 + t c), as a double-double.
        double nh, nl;
        FastTwoSum(th - c, tl, nh, nl); // th - c is exact
        double tc, tce, dh, de;
        TwoProduct(th, c, tc, tce);
        FastTwoSum(1.0, tc, dh, de);
        const double dl = (de + tce) + tl * c;
        const double uh = nh / dh;
        double q, qe;
        TwoProduct(uh, dh, q, qe);
        const double ul = (((nh - q) - qe) + (nl - uh * dl)) / dh;
        double e;
        FastTwoSum(tt::kAtanTable[k].hi, uh, hi, e);
        lo = ((e + tt::kAtanTable[k].lo) + ul) + AtanTail(uh);
    }
    if (o.swapped || o.xNegative) {
        // pi/2 - phi, pi - phi or pi/2 + phi.
        const tt::DoubleDouble base = (!o.swapped && o.xNegative) ? tt::kPi : tt::kHalfPi;
        const double sign = (o.swapped && o.xNegative) ? 1.0 : -1.0;
        double rh, re;
        FastTwoSum(base.hi, sign * hi, rh, re);
        lo = (re + base.lo) + sign * lo;
        hi = rh;
    }
    if (o.yNegative) {
        hi = -hi;
        lo = -lo;
    }
    return RoundSurely(hi, lo, kRelativeBound, out);
}

// The phases after the fast one, for an angle it left undecided.
[[gnu::noinline]] double Undecided(const Octant& o)
{
    double out;
    if (AccurateOctant(o.ay, o.ax, o.swapped, o.xNegative, o.yNegative, out)) {
        return out;
    }
    return trig_slow_path::Atan2Octant(o.ay, o.ax, o.swapped, o.xNegative, o.yNegative);
}

// Both finite and nonzero.
double Atan2Finite(double y, double x)
{
    Octant o;
    double out;
    if (!ToOctant(y, x, o, out)) {
        return out;
    }
    if (FastOctant(o, out)) {
        return out;
    }
    return Undecided(o);
}

} // namespace

double CorrectAtan2(double y, double x)
{
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    const bool yNegative = std::signbit(y);
    const bool xNegative = std::signbit(x);
    double r;
    if (y == 0.0) {
        r = xNegative ? kPiRounded : 0.0; // atan2(+-0, -0 or x < 0) = +-pi
    } else if (std::isinf(y)) {
        if (std::isinf(x)) {
            r = xNegative ? kThreeQuarterPiRounded : kQuarterPiRounded;
        } else {
            r = kHalfPiRounded;
        }
    } else if (std::isinf(x)) {
        r = xNegative ? kPiRounded : 0.0;
    } else if (x == 0.0) {
        r = kHalfPiRounded;
    } else {
        return Atan2Finite(y, x);
    }
    return yNegative ? -r : r;
}

namespace trig_phases {

bool Atan2(Phase phase, double y, double x, double& out)
{
    if (!(std::isfinite(x) && std::isfinite(y) && x != 0.0 && y != 0.0)) {
        return false;
    }
    Octant o;
    if (!ToOctant(y, x, o, out)) {
        return false;
    }
    if (phase == Phase::kFast) {
        return FastOctant(o, out);
    }
    return AccurateOctant(o.ay, o.ax, o.swapped, o.xNegative, o.yNegative, out);
}

} // namespace trig_phases
