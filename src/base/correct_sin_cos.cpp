#include <cmath>
#include <cstdint>

#include "base/correct_trig.h"
#include "base/double_double.h"
#include "base/trig_phases.h"
#include "base/trig_slow_path.h"
#include "base/trig_tables.h"

// Ziv's strategy in three phases, as in CRlibm: a fast evaluation with a
// proven error bound and a rounding test; for the arguments it cannot
// decide (about one in 1500), an accurate evaluation in double-double
// arithmetic with a bound 2^16 times smaller; for the arguments even that
// cannot decide (about one in 10^8) and for huge ones, the exact slow path.
//
// Reduction (Cody and Waite): k = nearest integer to x 256/pi and
// y = x - k pi/256 = yh + yl, |y| <= pi/512 (1 + 2^-26). Below 32, |k| <
// 2^12 and pi/256 is taken in three pieces (41, 41 and 53 bits; k times each
// of the first two is exact), with an absolute error below 2^-112; up to
// 2^19, |k| < 2^26 and four pieces (26, 26, 26 and 53 bits), error below
// 2^-110.
//
// With t = i pi/256, i = k mod 512, sin t and cos t come from one table of
// double-doubles round the whole circle (cos t is sin(t + pi/2), 128 entries
// on), so there is no case analysis of quadrants:
//   sin x = B cos y + M sin y with B = sin t, M = cos t,
//   cos x = B cos y + M sin y with B = cos t, M = -sin t,
// and B cos y + M sin y = B + M y + B (cos y - 1) + M (sin y - y).
// Either B = 0 (and M = +-1), or |B| >= sin(pi/256) >= 2 |M y|, so the
// result is at least |B|/2.
//
// Fast phase. M's high part is split into 26 + 27 bits and yh into 26 + 27
// (Veltkamp), so that hi = B_hi + M_hh y_h26 is exact after one
// Fast2Sum; everything else is added into lo in doubles. The error of hi +
// lo, term by term, for |B| <= 1, |y| <= 2^-7.348:
//   cos y - 1: -y_h26^2/2 is exact, the small rest within 2^-84, the one
//     rounding of the sum 2^-69; times B, the neglected B_lo (cos y - 1)
//     and the product's rounding each 2^-68.7 |B|: 5.9e-21 |B| together;
//   sin y - y within 5 roundings of itself (2.2e-23), its sum with yl, the
//     product with M and the neglected M_lo (yl + sin y - y) 1.1e-23, the
//     next addition 4.3e-24, all else below 1e-25: 3.7e-23 absolute;
//   the last addition to lo, and the rounding test's own additions, each
//     within 2^-53 |lo| <= 2^-53 (1.9e-5 |B| + 3.9e-8).
// Worst at |B| = sin(pi/256), result sin(pi/512): 2^-65.0 of the result;
// elsewhere below 2^-65.9. The test takes 2^-64 relative plus 2^-109
// absolute (the reduction). (Measured against quad precision on 8 million
// results, a quarter of them next to the worst case: at most 2^-66.2.
// tests/trig/trig_reference_check.cpp checks each phase on its own.)
//
// Accurate phase. The same decomposition with every product exact (Dekker)
// and every sum a double-double: y^2 and y^3 as double-doubles, cos y - 1
// to 2^-84.3 absolute (six roundings of its q^2 tail, q = y^2 rounded), sin
// y - y to 2^-70 of itself (the tail of its polynomial in doubles), the sums
// and the products' neglected low parts below 2^-98 of the result: at most
// 2^-83.2 of the result (measured: 2^-83.4), tested with 2^-80 relative
// plus 2^-108 absolute.

namespace {

using namespace double_double;
namespace tt = trig_tables;

constexpr double kFastLimit = 524288.0;               // 2^19
constexpr double kNarrowLimit = 32.0;                 // |k| < 2^12 below it
constexpr double kRoundingMagic = 6755399441055744.0; // 1.5 * 2^52

constexpr double kFastRelative = 0x1p-64;
constexpr double kFastAbsolute = 0x1p-109;
constexpr double kAccurateRelative = 0x1p-80;
constexpr double kAccurateAbsolute = 0x1p-108;

// Taylor coefficients; -1/6 also as a double-double for the accurate phase.
constexpr double kS3 = -1.0 / 6.0;
constexpr double kS3Low = -0x1.5555555555555p-57; // -1/6 - kS3
constexpr double kS5 = 1.0 / 120.0;
constexpr double kS7 = -1.0 / 5040.0;
constexpr double kS9 = 1.0 / 362880.0;
constexpr double kS11 = -1.0 / 39916800.0;
constexpr double kC4 = 1.0 / 24.0;
constexpr double kC6 = -1.0 / 720.0;
constexpr double kC8 = 1.0 / 40320.0;
constexpr double kC10 = -1.0 / 3628800.0;

struct Reduced {
    double yh, yl;
    unsigned i; // k mod 512
};

inline Reduced Reduce(double x, double ax)
{
    const double kd = (x * tt::kStepsPerRadian + kRoundingMagic) - kRoundingMagic;
    Reduced r;
    if (ax < kNarrowLimit) {
        const double y1 = x - kd * tt::kNarrowC1; // exact
        double b, eb;
        TwoSum(y1, -(kd * tt::kNarrowC2), b, eb); // the product is exact
        FastTwoSum(b, eb - kd * tt::kNarrowC3, r.yh, r.yl);
    } else {
        const double y1 = x - kd * tt::kStepC1; // exact
        double b, eb, c, ec;
        TwoSum(y1, -(kd * tt::kStepR1h), b, eb); // the product is exact
        TwoSum(b, -(kd * tt::kStepR1l), c, ec);  // the product is exact
        FastTwoSum(c, (eb + ec) - kd * tt::kStepR2, r.yh, r.yl);
    }
    r.i = static_cast<unsigned>(static_cast<int>(kd)) & 511u;
    return r;
}

struct Parts {
    double yh, yl;
    double y1, y2; // yh = y1 + y2, y1 with 26 bits
    double t;      // yl + (sin y - y)
    double cy1;    // cos y - 1
};

inline Parts Polynomials(const Reduced& r)
{
    Parts p;
    p.yh = r.yh;
    p.yl = r.yl;
    Split(r.yh, p.y1, p.y2);
    const double q = r.yh * r.yh;
    p.t = r.yl + (r.yh * q) * (kS3 + q * (kS5 + q * kS7));
    // -y^2/2 = -y1^2/2 - y2 (y1 + y2/2) - yh yl - yl^2/2, the first exact.
    const double rest = (q * q) * (kC4 + q * (kC6 + q * kC8)) - (p.y2 * (p.y1 + 0.5 * p.y2) + r.yh * r.yl);
    p.cy1 = -0.5 * (p.y1 * p.y1) + rest;
    return p;
}

// B cos y + M sin y as hi + lo (the fast phase), B = bh + bl, M = mh + ml.
inline void Rotate(double bh, double bl, double mh, double ml, const Parts& p, double& hi, double& lo)
{
    double mhh, mhl;
    Split(mh, mhh, mhl);
    double e;
    FastTwoSum(bh, mhh * p.y1, hi, e); // the product is exact; |bh| >= it or bh = 0
    lo = ((((e + bl) + mhh * p.y2) + (mhl + ml) * p.yh) + mh * p.t) + bh * p.cy1;
}

// The rounding test: true when every value within err of hi + lo rounds to
// the same double, which is then the correctly rounded result.
inline bool RoundSurely(double hi, double lo, double relative, double absolute, double& out)
{
    const double err = relative * std::fabs(hi) + absolute;
    const double a = hi + (lo + err);
    const double b = hi + (lo - err);
    out = a;
    return a == b;
}

// B cos y + M sin y in double-double arithmetic (the accurate phase).
[[gnu::noinline]] bool Accurate(const Reduced& r, double bh, double bl, double mh, double ml, double& out)
{
    const double yh = r.yh;
    const double yl = r.yl;
    double qh, ql; // y^2
    TwoProduct(yh, yh, qh, ql);
    ql += 2.0 * (yh * yl);
    // cos y - 1 = -q/2 + q^2 (1/24 - q/720 + q^2/40320 - q^3/3628800).
    double ch, cl;
    FastTwoSum(-0.5 * qh, (qh * qh) * (kC4 + qh * (kC6 + qh * (kC8 + qh * kC10))), ch, cl);
    cl += -0.5 * ql;
    // sin y - y = y q P(q), P = -1/6 + q/120 - ...
    double ph, pl;
    FastTwoSum(kS3, qh * (kS5 + qh * (kS7 + qh * (kS9 + qh * kS11))), ph, pl);
    pl += kS3Low;
    double yqh, yql; // y^3
    TwoProduct(yh, qh, yqh, yql);
    yql += yh * ql + yl * qh;
    double sh, sl; // sin y - y
    TwoProduct(yqh, ph, sh, sl);
    sl += yqh * pl + yql * ph;
    double myh, myl; // M y
    TwoProduct(mh, yh, myh, myl);
    myl += mh * yl + ml * yh;
    double bch, bcl; // B (cos y - 1)
    TwoProduct(bh, ch, bch, bcl);
    bcl += bh * cl + bl * ch;
    double mph, mpl; // M (sin y - y)
    TwoProduct(mh, sh, mph, mpl);
    mpl += mh * sl + ml * sh;
    // The smallest first.
    double uh, ul, vh, vl, wh, wl, hi, lo;
    TwoSum(bch, mph, uh, ul);
    ul += bcl + mpl;
    TwoSum(myh, uh, vh, vl);
    vl += myl + ul;
    TwoSum(bh, vh, wh, wl);
    wl += bl + vl;
    FastTwoSum(wh, wl, hi, lo);
    return RoundSurely(hi, lo, kAccurateRelative, kAccurateAbsolute, out);
}

// The table's B and M for the sine and the cosine of t = i pi/256.
struct Pair {
    double bh, bl, mh, ml;
};

inline Pair SinPair(unsigned i)
{
    const tt::DoubleDouble& s = tt::kSinCircle[i];
    const tt::DoubleDouble& c = tt::kSinCircle[(i + 128u) & 511u];
    return {s.hi, s.lo, c.hi, c.lo};
}

inline Pair CosPair(unsigned i)
{
    const tt::DoubleDouble& s = tt::kSinCircle[i];
    const tt::DoubleDouble& c = tt::kSinCircle[(i + 128u) & 511u];
    return {c.hi, c.lo, -s.hi, -s.lo};
}

inline bool Fast(const Pair& b, const Parts& p, double& out)
{
    double hi, lo;
    Rotate(b.bh, b.bl, b.mh, b.ml, p, hi, lo);
    return RoundSurely(hi, lo, kFastRelative, kFastAbsolute, out);
}

// The last two phases, for an argument the fast one left undecided.
[[gnu::noinline]] double Undecided(double x, const Reduced& r, const Pair& b, bool sine)
{
    double out;
    if (Accurate(r, b.bh, b.bl, b.mh, b.ml, out)) {
        return out;
    }
    return sine ? trig_slow_path::Sin(x) : trig_slow_path::Cos(x);
}

} // namespace

double CorrectSin(double x)
{
    const double ax = std::fabs(x);
    if (ax < 0x1p-26) {
        return x; // sin x = x (1 - x^2/6 ...) rounds to x; keeps the sign of zero
    }
    if (!(ax < kFastLimit)) {
        if (!(ax <= 1.7976931348623157e308)) {
            return x - x; // NaN for NaN and infinities
        }
        return trig_slow_path::Sin(x);
    }
    const Reduced r = Reduce(x, ax);
    const Parts p = Polynomials(r);
    const Pair b = SinPair(r.i);
    double out;
    if (Fast(b, p, out)) {
        return out;
    }
    return Undecided(x, r, b, true);
}

double CorrectCos(double x)
{
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) {
        return 1.0; // 1 - x^2/2 rounds to 1
    }
    if (!(ax < kFastLimit)) {
        if (!(ax <= 1.7976931348623157e308)) {
            return x - x;
        }
        return trig_slow_path::Cos(x);
    }
    const Reduced r = Reduce(x, ax);
    const Parts p = Polynomials(r);
    const Pair b = CosPair(r.i);
    double out;
    if (Fast(b, p, out)) {
        return out;
    }
    return Undecided(x, r, b, false);
}

void CorrectSinCos(double x, double& s, double& c)
{
    const double ax = std::fabs(x);
    if (ax < 0x1p-26) {
        s = x;
        c = CorrectCos(x);
        return;
    }
    if (!(ax < kFastLimit)) {
        if (!(ax <= 1.7976931348623157e308)) {
            s = x - x;
            c = s;
            return;
        }
        trig_slow_path::SinCos(x, s, c);
        return;
    }
    const Reduced r = Reduce(x, ax);
    const Parts p = Polynomials(r);
    const Pair sb = SinPair(r.i);
    const Pair cb = CosPair(r.i);
    if (!Fast(sb, p, s)) {
        s = Undecided(x, r, sb, true);
    }
    if (!Fast(cb, p, c)) {
        c = Undecided(x, r, cb, false);
    }
}

namespace trig_phases {

namespace {

bool Run(Phase phase, double x, bool sine, double& out)
{
    const double ax = std::fabs(x);
    if (!(ax >= 0x1p-26 && ax < kFastLimit)) {
        return false;
    }
    const Reduced r = Reduce(x, ax);
    const Pair b = sine ? SinPair(r.i) : CosPair(r.i);
    if (phase == Phase::kFast) {
        return Fast(b, Polynomials(r), out);
    }
    return Accurate(r, b.bh, b.bl, b.mh, b.ml, out);
}

} // namespace

bool Sin(Phase phase, double x, double& out)
{
    return Run(phase, x, true, out);
}

bool Cos(Phase phase, double x, double& out)
{
    return Run(phase, x, false, out);
}

} // namespace trig_phases
