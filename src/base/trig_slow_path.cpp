#include "base/trig_slow_path.h"

#include <cmath>
#include <cstdint>

#include "base/fixed_point.h"
#include "base/trig_tables.h"

// Precision: first 10 limbs (320 bits) after the point; if even then the
// result cannot be told from a rounding boundary, 40 limbs (1280 bits). The
// hardest double arguments of these functions need about 120 bits, and the
// values are never exactly halfway between doubles (sin, cos and atan of a
// nonzero rational number are transcendental), so the second try is there
// only for a guarantee beyond the published worst cases.
//
// Error budget, in units of the last limb: the reduction of a sine or cosine
// argument is within 4 units, each of the about 45 terms of a Taylor series
// adds at most 2, the reciprocal and quotient of the arc tangent at most 8;
// 1024 units covers all of them with room to spare.

namespace trig_slow_path {
namespace {

constexpr std::uint32_t kErrorUnits = 1024;

// m * (the bits of 2/pi), m < 2^53, as little-endian 32-bit limbs.
struct ReductionProduct {
    static constexpr int kLimbs = trig_tables::kTwoOverPiWords + 2;
    std::uint32_t p[kLimbs] = {};

    explicit ReductionProduct(std::uint64_t m)
    {
        const std::uint32_t half[2] = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
        for (int h = 0; h < 2; ++h) {
            std::uint64_t carry = 0;
            for (int i = 0; i < trig_tables::kTwoOverPiWords; ++i) {
                const std::uint64_t g = trig_tables::kTwoOverPi[trig_tables::kTwoOverPiWords - 1 - i];
                const std::uint64_t t = g * half[h] + p[i + h] + carry;
                p[i + h] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            for (int i = trig_tables::kTwoOverPiWords + h; i < kLimbs && carry != 0; ++i) {
                const std::uint64_t t = std::uint64_t{p[i]} + carry;
                p[i] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
        }
    }

    // The 32 bits at positions pos .. pos+31 (zero outside the product).
    std::uint32_t Bits(int pos) const
    {
        std::uint32_t r = 0;
        for (int b = 0; b < 32; ++b) {
            const int q = pos + b;
            if (q >= 0 && q < 32 * kLimbs && ((p[q / 32] >> (q % 32)) & 1u)) {
                r |= 1u << b;
            }
        }
        return r;
    }
};

// |x| = q pi/2 + r with |r| <= pi/4 (slightly more by the rounding error),
// q taken modulo 4 (Payne and Hanek: only the bits of 2/pi that matter for
// the fraction of |x| 2/pi take part).
template <int F>
Fixed<F> ReduceQuarterTurns(double x, int& q)
{
    int e2 = 0;
    const double m = std::frexp(std::fabs(x), &e2);
    const std::uint64_t mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
    const int e = e2 - 53; // |x| = mant * 2^e
    const ReductionProduct product(mant);
    // |x| 2/pi = product * 2^(e - 32 W): bit i of the value is bit i + s.
    const int s = 32 * trig_tables::kTwoOverPiWords - e;
    Fixed<F> v = Fixed<F>::Zero();
    for (int l = 0; l < F; ++l) {
        v.w[l] = product.Bits(32 * (l - F) + s);
    }
    q = static_cast<int>(product.Bits(s) & 3u);
    if (v.w[F - 1] & 0x80000000u) { // fraction >= 1/2: round the turn up
        v = v - Fixed<F>::Integer(1);
        q = (q + 1) & 3;
    }
    return v * Fixed<F>::FromTable(trig_tables::kHalfPiFixed);
}

template <int F>
Fixed<F> SinSeries(const Fixed<F>& r)
{
    const Fixed<F> r2 = r * r;
    Fixed<F> sum = r;
    Fixed<F> term = r;
    for (std::uint32_t n = 1;; ++n) {
        term = (term * r2).DivSmall((2 * n) * (2 * n + 1));
        if (term.IsZero()) {
            break;
        }
        sum = (n & 1u) ? sum - term : sum + term;
    }
    return sum;
}

template <int F>
Fixed<F> CosSeries(const Fixed<F>& r)
{
    const Fixed<F> r2 = r * r;
    Fixed<F> sum = Fixed<F>::Integer(1);
    Fixed<F> term = Fixed<F>::Integer(1);
    for (std::uint32_t n = 1;; ++n) {
        term = (term * r2).DivSmall((2 * n - 1) * (2 * n));
        if (term.IsZero()) {
            break;
        }
        sum = (n & 1u) ? sum - term : sum + term;
    }
    return sum;
}

// Evaluates sin x (wantSin) and/or cos x; false when a result could not be
// rounded surely at this precision.
template <int F>
bool TrySinCos(double x, bool wantSin, bool wantCos, double& s, double& c)
{
    int q = 0;
    const Fixed<F> r = ReduceQuarterTurns<F>(x, q);
    Fixed<F> sr = Fixed<F>::Zero();
    Fixed<F> cr = Fixed<F>::Zero();
    const bool needSinR = (wantSin && (q & 1) == 0) || (wantCos && (q & 1) == 1);
    const bool needCosR = (wantSin && (q & 1) == 1) || (wantCos && (q & 1) == 0);
    if (needSinR) {
        sr = SinSeries(r);
    }
    if (needCosR) {
        cr = CosSeries(r);
    }
    bool ok = true;
    if (wantSin) {
        // sin(q pi/2 + r) for q = 0..3: sin r, cos r, -sin r, -cos r.
        Fixed<F> v = (q & 1) ? cr : sr;
        if (q & 2) {
            v = -v;
        }
        if (x < 0.0) {
            v = -v;
        }
        ok = v.RoundSurely(kErrorUnits, s) && ok;
    }
    if (wantCos) {
        // cos(q pi/2 + r): cos r, -sin r, -cos r, sin r.
        Fixed<F> v = (q & 1) ? sr : cr;
        if (q == 1 || q == 2) {
            v = -v;
        }
        ok = v.RoundSurely(kErrorUnits, c) && ok;
    }
    return ok;
}

void SinCosAnyPrecision(double x, bool wantSin, bool wantCos, double& s, double& c)
{
    if (!TrySinCos<10>(x, wantSin, wantCos, s, c)) {
        TrySinCos<40>(x, wantSin, wantCos, s, c);
    }
}

template <int F>
Fixed<F> AtanSeries(const Fixed<F>& u)
{
    const Fixed<F> u2 = u * u;
    Fixed<F> sum = u;
    Fixed<F> power = u;
    for (std::uint32_t n = 1;; ++n) {
        power = power * u2;
        const Fixed<F> term = power.DivSmall(2 * n + 1);
        if (term.IsZero()) {
            break;
        }
        sum = (n & 1u) ? sum - term : sum + term;
    }
    return sum;
}

template <int F>
bool TryAtan2Octant(double ay, double ax, bool swapped, bool xNegative, bool yNegative, double& out)
{
    // atan(t) = atan(c) + atan((t - c) / (1 + t c)) with c = k/64 nearest t,
    // worked as (ay - c ax) / (ax + c ay): both exact in fixed point.
    const std::uint32_t k = static_cast<std::uint32_t>(64.0 * (ay / ax) + 0.5);
    const Fixed<F> fx = Fixed<F>::FromDouble(ax);
    const Fixed<F> fy = Fixed<F>::FromDouble(ay);
    const Fixed<F> num = fy - Fixed<F>::FromDouble(ax / 64.0).MulSmall(k);
    const Fixed<F> den = fx + Fixed<F>::FromDouble(ay / 64.0).MulSmall(k);
    // 1/den by Newton's iteration z <- z (2 - den z), from a double start.
    Fixed<F> z = Fixed<F>::FromDouble(1.0 / (ax + (k / 64.0) * ay));
    const Fixed<F> two = Fixed<F>::Integer(2);
    for (int bits = 50; bits < 32 * F + 64; bits *= 2) {
        z = z * (two - den * z);
    }
    const Fixed<F> u = num * z;
    Fixed<F> angle = Fixed<F>::FromTable(trig_tables::kAtanFixed[k]) + AtanSeries(u);
    if (swapped) {
        angle = Fixed<F>::FromTable(trig_tables::kHalfPiFixed) - angle;
    }
    if (xNegative) {
        angle = Fixed<F>::FromTable(trig_tables::kPiFixed) - angle;
    }
    if (yNegative) {
        angle = -angle;
    }
    return angle.RoundSurely(kErrorUnits, out);
}

} // namespace

double Sin(double x)
{
    double s = 0.0, c = 0.0;
    SinCosAnyPrecision(x, true, false, s, c);
    return s;
}

double Cos(double x)
{
    double s = 0.0, c = 0.0;
    SinCosAnyPrecision(x, false, true, s, c);
    return c;
}

void SinCos(double x, double& s, double& c)
{
    SinCosAnyPrecision(x, true, true, s, c);
}

double Atan2Octant(double ay, double ax, bool swapped, bool xNegative, bool yNegative)
{
    double out = 0.0;
    if (!TryAtan2Octant<10>(ay, ax, swapped, xNegative, yNegative, out)) {
        TryAtan2Octant<40>(ay, ax, swapped, xNegative, yNegative, out);
    }
    return out;
}

} // namespace trig_slow_path
