#include <cmath>
#include <cstdint>

#include "base/correct_trig.h"
#include "base/double_double.h"
#include "base/trig_slow_path.h"
#include "base/trig_tables.h"

// The fast path (the quick phase of Ziv's strategy, as in CRlibm):
//
// 1. Reduction (Cody and Waite): k = nearest integer to x 256/pi and
//    y = x - k pi/256, with pi/256 in four pieces (26, 26, 26 and 53 bits;
//    k times each of the first three is exact for |x| < 2^19). y is a
//    double-double yh + yl with |y| <= pi/512 (1 + 2^-40) and an absolute
//    error below 2^-110.
// 2. With k = 512 n + 128 m + j, j in -64..63: x = 2 pi n + m pi/2 + a + y,
//    a = j pi/256; sin a and cos a come from a table of double-doubles, and
//    sin(a + y) = sin a cos y + cos a sin y, cos(a + y) = cos a cos y - sin a
//    sin y, the leading products exact (Dekker), the small corrections in
//    doubles: sin y - y and cos y - 1 by Taylor polynomials (truncation
//    below 2^-84 and 2^-74 for |y| <= 0.00614).
// 3. The result is hi + lo. Its error, term by term (|y| <= 2^-7.35):
//    cos y - 1 within 2^-67.1 absolute (the rounding of yh^2 and of two
//    additions), times sin a (<= 0.71); the product sin a (cos y - 1) and
//    the last addition to lo each within 2^-69.2; sin y - y, the inner
//    additions and the neglected products (yl (cos y - 1), cos a's low part
//    times sin y - y) below 2^-75 together. Against the result, which is at
//    least half of sin a (j = 1, y = -pi/512), that is at most 2^-65.4 of
//    it, plus the reduction's 2^-110 absolute. The rounding test takes
//    2^-64 relative plus 2^-109 absolute: when hi + (lo - err) and
//    hi + (lo + err) round to the same double, that is the correctly
//    rounded result. Otherwise (about one argument in 1000 to 2000) the
//    slow path decides, exactly. (Measured on 3 million arguments against
//    quad precision: at most 2^-66.1.)

namespace {

using namespace double_double;
namespace tt = trig_tables;

constexpr double kFastLimit = 524288.0;               // 2^19
constexpr double kRoundingMagic = 6755399441055744.0; // 1.5 * 2^52
constexpr double kRelativeBound = 0x1p-64;
constexpr double kAbsoluteBound = 0x1p-109;

// Taylor coefficients.
constexpr double kS3 = -1.0 / 6.0;
constexpr double kS5 = 1.0 / 120.0;
constexpr double kS7 = -1.0 / 5040.0;
constexpr double kC4 = 1.0 / 24.0;
constexpr double kC6 = -1.0 / 720.0;

struct Reduced {
    double yh, yl;
    int m; // quarter turns, 0..3
    int j; // -64..63
};

inline Reduced Reduce(double x)
{
    const double kd = (x * tt::kStepsPerRadian + kRoundingMagic) - kRoundingMagic;
    const double y1 = x - kd * tt::kStepC1; // exact
    double b, eb, c, ec;
    TwoSum(y1, -(kd * tt::kStepR1h), b, eb); // the product is exact
    TwoSum(b, -(kd * tt::kStepR1l), c, ec);  // the product is exact
    Reduced r;
    FastTwoSum(c, (eb + ec) - kd * tt::kStepR2, r.yh, r.yl);
    const std::int64_t k = static_cast<std::int64_t>(kd);
    const int n = static_cast<int>(k & 511);
    const int turns = (n + 64) >> 7;
    r.j = n - 128 * turns;
    r.m = turns & 3;
    return r;
}

struct Parts {
    double ps;  // sin y - y
    double cy1; // cos y - 1
};

inline Parts Polynomials(const Reduced& r)
{
    const double y2 = r.yh * r.yh;
    Parts p;
    p.ps = (r.yh * y2) * (kS3 + y2 * (kS5 + y2 * kS7));
    p.cy1 = (-0.5 * y2 + (y2 * y2) * (kC4 + y2 * kC6)) - r.yh * r.yl;
    return p;
}

// sin(a + y) as hi + lo.
inline void SinTheta(const Reduced& r, const Parts& p, double& hi, double& lo)
{
    if (r.j == 0) {
        hi = r.yh;
        lo = r.yl + p.ps;
        return;
    }
    const int idx = r.j < 0 ? -r.j : r.j;
    const double sgn = r.j < 0 ? -1.0 : 1.0;
    const double sh = sgn * tt::kSinTable[idx].hi;
    const double sl = sgn * tt::kSinTable[idx].lo;
    const double ch = tt::kCosTable[idx].hi;
    const double cl = tt::kCosTable[idx].lo;
    double ph, pl, e;
    TwoProduct(ch, r.yh, ph, pl);
    TwoSum(sh, ph, hi, e);
    lo = ((((e + pl) + sl) + cl * r.yh) + ch * (r.yl + p.ps)) + sh * p.cy1;
}

// cos(a + y) as hi + lo.
inline void CosTheta(const Reduced& r, const Parts& p, double& hi, double& lo)
{
    if (r.j == 0) {
        hi = 1.0;
        lo = p.cy1;
        return;
    }
    const int idx = r.j < 0 ? -r.j : r.j;
    const double sgn = r.j < 0 ? -1.0 : 1.0;
    const double sh = sgn * tt::kSinTable[idx].hi;
    const double sl = sgn * tt::kSinTable[idx].lo;
    const double ch = tt::kCosTable[idx].hi;
    const double cl = tt::kCosTable[idx].lo;
    double ph, pl, e;
    TwoProduct(sh, r.yh, ph, pl);
    TwoSum(ch, -ph, hi, e);
    lo = ((((e - pl) + cl) - sl * r.yh) - sh * (r.yl + p.ps)) + ch * p.cy1;
}

// The rounding test: true when every value within the error bound of
// hi + lo rounds to the same double.
inline bool RoundSurely(double hi, double lo, double& out)
{
    const double err = kRelativeBound * std::fabs(hi) + kAbsoluteBound;
    const double a = hi + (lo + err);
    const double b = hi + (lo - err);
    out = a;
    return a == b;
}

// sin x for a quarter-turn count m is +-sin(theta) or +-cos(theta).
inline bool FastSin(const Reduced& r, const Parts& p, double& out)
{
    double hi, lo;
    if (r.m & 1) {
        CosTheta(r, p, hi, lo);
    } else {
        SinTheta(r, p, hi, lo);
    }
    if (r.m & 2) {
        hi = -hi;
        lo = -lo;
    }
    return RoundSurely(hi, lo, out);
}

inline bool FastCos(const Reduced& r, const Parts& p, double& out)
{
    double hi, lo;
    if (r.m & 1) {
        SinTheta(r, p, hi, lo);
    } else {
        CosTheta(r, p, hi, lo);
    }
    if (r.m == 1 || r.m == 2) {
        hi = -hi;
        lo = -lo;
    }
    return RoundSurely(hi, lo, out);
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
    const Reduced r = Reduce(x);
    const Parts p = Polynomials(r);
    double out;
    if (FastSin(r, p, out)) {
        return out;
    }
    return trig_slow_path::Sin(x);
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
    const Reduced r = Reduce(x);
    const Parts p = Polynomials(r);
    double out;
    if (FastCos(r, p, out)) {
        return out;
    }
    return trig_slow_path::Cos(x);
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
    const Reduced r = Reduce(x);
    const Parts p = Polynomials(r);
    if (!FastSin(r, p, s)) {
        s = trig_slow_path::Sin(x);
    }
    if (!FastCos(r, p, c)) {
        c = trig_slow_path::Cos(x);
    }
}
