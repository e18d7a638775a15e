#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

// Signed fixed-point numbers of F limbs of 32 bits after the binary point and
// one limb before it, in two's complement: the small multi-precision
// arithmetic of the slow path of the correctly rounded sine, cosine and arc
// tangent. Only 32-bit limbs and 64-bit products, so the results are the same
// on every machine. Multiplication and division truncate toward zero (an
// error below one unit of the last limb each).
template <int F>
struct Fixed {
    static constexpr int kLimbs = F + 1;
    std::uint32_t w[kLimbs]; // w[0] least significant, w[F] the integer limb

    static Fixed Zero()
    {
        Fixed r;
        std::memset(r.w, 0, sizeof r.w);
        return r;
    }

    static Fixed Integer(std::int32_t v)
    {
        Fixed r = Zero();
        r.w[F] = static_cast<std::uint32_t>(v);
        return r;
    }

    // The top F+1 limbs of a constant stored most significant limb first.
    static Fixed FromTable(const std::uint32_t* mostSignificantFirst)
    {
        Fixed r;
        for (int i = 0; i < kLimbs; ++i) {
            r.w[F - i] = mostSignificantFirst[i];
        }
        return r;
    }

    // One unit of the last limb times n.
    static Fixed Units(std::uint32_t n)
    {
        Fixed r = Zero();
        r.w[0] = n;
        return r;
    }

    bool Negative() const { return (w[F] & 0x80000000u) != 0; }

    bool IsZero() const
    {
        for (int i = 0; i < kLimbs; ++i) {
            if (w[i] != 0) {
                return false;
            }
        }
        return true;
    }

    Fixed operator+(const Fixed& b) const
    {
        Fixed r;
        std::uint64_t carry = 0;
        for (int i = 0; i < kLimbs; ++i) {
            const std::uint64_t s = std::uint64_t{w[i]} + b.w[i] + carry;
            r.w[i] = static_cast<std::uint32_t>(s);
            carry = s >> 32;
        }
        return r;
    }

    Fixed operator-() const
    {
        Fixed r;
        std::uint64_t carry = 1;
        for (int i = 0; i < kLimbs; ++i) {
            const std::uint64_t s = std::uint64_t{~w[i]} + carry;
            r.w[i] = static_cast<std::uint32_t>(s);
            carry = s >> 32;
        }
        return r;
    }

    Fixed operator-(const Fixed& b) const { return *this + (-b); }

    Fixed Abs() const { return Negative() ? -*this : *this; }

    // Product, truncated toward zero. The integer part of the result must fit.
    Fixed operator*(const Fixed& b) const
    {
        const bool negative = Negative() != b.Negative();
        const Fixed x = Abs();
        const Fixed y = b.Abs();
        std::uint32_t p[2 * kLimbs] = {};
        for (int i = 0; i < kLimbs; ++i) {
            std::uint64_t carry = 0;
            const std::uint64_t xi = x.w[i];
            for (int j = 0; j < kLimbs; ++j) {
                const std::uint64_t t = xi * y.w[j] + p[i + j] + carry;
                p[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            p[i + kLimbs] = static_cast<std::uint32_t>(carry);
        }
        Fixed r;
        for (int i = 0; i < kLimbs; ++i) {
            r.w[i] = p[i + F];
        }
        return negative ? -r : r;
    }

    Fixed MulSmall(std::uint32_t m) const
    {
        const bool negative = Negative();
        const Fixed x = Abs();
        Fixed r;
        std::uint64_t carry = 0;
        for (int i = 0; i < kLimbs; ++i) {
            const std::uint64_t t = std::uint64_t{x.w[i]} * m + carry;
            r.w[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        return negative ? -r : r;
    }

    // Quotient by a positive integer, truncated toward zero.
    Fixed DivSmall(std::uint32_t d) const
    {
        const bool negative = Negative();
        const Fixed x = Abs();
        Fixed r;
        std::uint64_t rem = 0;
        for (int i = kLimbs - 1; i >= 0; --i) {
            const std::uint64_t cur = (rem << 32) | x.w[i];
            r.w[i] = static_cast<std::uint32_t>(cur / d);
            rem = cur % d;
        }
        return negative ? -r : r;
    }

    // A finite double, truncated toward zero to the last limb (exact when
    // its lowest bit is at or above 2^(-32F)); |d| < 2^31.
    static Fixed FromDouble(double d)
    {
        Fixed r = Zero();
        if (d == 0.0) {
            return r;
        }
        int e = 0;
        const double m = std::frexp(std::fabs(d), &e); // |d| = m 2^e, m in [0.5, 1)
        const std::uint64_t mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
        // |d| = mant * 2^(e - 53); in units of the last limb: mant * 2^(e - 53 + 32F).
        const int shift = e - 53 + 32 * F;
        for (int bit = 0; bit < 53; ++bit) {
            if ((mant >> bit) & 1u) {
                const int pos = bit + shift;
                if (pos >= 0 && pos < 32 * kLimbs) {
                    r.w[pos / 32] |= 1u << (pos % 32);
                }
            }
        }
        return d < 0.0 ? -r : r;
    }

    // Rounded to the nearest double (ties to even), for values whose size
    // is at least 2^-1000 or zero.
    double ToDouble() const
    {
        const bool negative = Negative();
        const Fixed x = Abs();
        int top = 32 * kLimbs - 1;
        while (top >= 0 && !((x.w[top / 32] >> (top % 32)) & 1u)) {
            --top;
        }
        if (top < 0) {
            return 0.0;
        }
        auto bitAt = [&x](int pos) -> std::uint64_t {
            return pos < 0 ? 0 : (x.w[pos / 32] >> (pos % 32)) & 1u;
        };
        std::uint64_t mant = 0;
        for (int k = 0; k < 53; ++k) {
            mant = (mant << 1) | bitAt(top - k);
        }
        const std::uint64_t roundBit = bitAt(top - 53);
        bool sticky = false;
        for (int pos = top - 54; pos >= 0 && !sticky; --pos) {
            sticky = bitAt(pos) != 0;
        }
        if (roundBit && (sticky || (mant & 1u))) {
            ++mant; // may become 2^53: still exact as a double
        }
        // value = mant * 2^(top - 52 - 32F)
        const double v = std::ldexp(static_cast<double>(mant), top - 52 - 32 * F);
        return negative ? -v : v;
    }

    // The nearest double if every number within `units` units of the last
    // limb of this one rounds to it; false otherwise.
    bool RoundSurely(std::uint32_t units, double& out) const
    {
        const Fixed e = Units(units);
        const double a = (*this - e).ToDouble();
        const double b = (*this + e).ToDouble();
        out = a;
        return a == b;
    }
};
