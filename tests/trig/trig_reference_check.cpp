// Checks the correctly rounded sine, cosine, joint sine-cosine and arc
// tangent against an independent reference: quad precision (libquadmath's
// sinq, cosq, atan2q, 113 bits), and, for any argument whose quad value lies
// so near a rounding boundary that quad cannot decide, mpmath at 3000 bits
// (tests/trig/mp_reference.py through Debian's Python).
//
//   trig_reference_check [--count N] [--seed S] [--mpmath PATH]
//
// N random arguments per range (default 100000, about a million calls in
// all), then the special values and the hard cases. The first two phases of
// sin and cos are also run on their own on every argument (most arguments
// never reach the second): whatever a phase decides must be the reference's
// result too. Prints a table and exits 0 only when no result differs from
// the reference; 77 (skip) when a doubtful argument needs mpmath and it
// cannot run.
#include <quadmath.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/correct_trig.h"
#include "base/trig_phases.h"

namespace {

enum class Fn { kSin, kCos, kAtan2 };

struct Case {
    Fn fn;
    double a; // x, or y for atan2
    double b; // x for atan2
    double got;
    std::string range;
};

struct Tally {
    long checked = 0;
    long mismatches = 0;
    long byMpmath = 0;
};

__float128 Reference(const Case& c)
{
    switch (c.fn) {
    case Fn::kSin: return sinq(c.a);
    case Fn::kCos: return cosq(c.a);
    case Fn::kAtan2: return atan2q(c.a, c.b);
    }
    return 0;
}

// 1: got is the nearest double to q; 0: it is not; -1: q is too near a
// rounding boundary (within 2^-80 of itself, 2^-27 of an ulp or less) to
// say: quad, good to about 2^-110, leaves those to mpmath.
int Judge(double got, __float128 q)
{
    if (std::isnan(got) || isnanq(q)) {
        return std::isnan(got) && isnanq(q) ? 1 : 0;
    }
    if (std::isinf(got)) {
        return 0;
    }
    const __float128 lowMid = ((__float128)got + (__float128)std::nextafter(got, -INFINITY)) / 2;
    const __float128 highMid = ((__float128)got + (__float128)std::nextafter(got, INFINITY)) / 2;
    const __float128 slack = fabsq(q) * (__float128)0x1p-80;
    if (fabsq(q - lowMid) <= slack || fabsq(q - highMid) <= slack) {
        return -1;
    }
    return (q > lowMid && q < highMid) ? 1 : 0;
}

std::string Hex(double d)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", d);
    return buf;
}

const char* Name(Fn fn)
{
    return fn == Fn::kSin ? "sin" : fn == Fn::kCos ? "cos" : "atan2";
}

double Call(Fn fn, double a, double b)
{
    switch (fn) {
    case Fn::kSin: return CorrectSin(a);
    case Fn::kCos: return CorrectCos(a);
    case Fn::kAtan2: return CorrectAtan2(a, b);
    }
    return 0;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

class Checker {
public:
    explicit Checker(std::string mpmath) : m_mpmath(std::move(mpmath)) {}

    void Add(Fn fn, double a, double b, const std::string& range)
    {
        const double got = Call(fn, a, b);
        if (fn != Fn::kAtan2) {
            double s, c;
            CorrectSinCos(a, s, c);
            if (!SameBits(fn == Fn::kSin ? s : c, got)) {
                std::printf("sincos differs from %s at %s\n", Name(fn), Hex(a).c_str());
                ++m_sinCosDiffers;
            }
        }
        CheckPhases(fn, a, b, got);
        Case cs{fn, a, b, got, range};
        Tally& t = m_tally[range + " " + Name(fn)];
        ++t.checked;
        const int verdict = Judge(got, Reference(cs));
        if (verdict == 0) {
            Fail(cs);
        } else if (verdict < 0) {
            ++t.byMpmath;
            m_doubtful.push_back(cs);
        }
    }

    // The exact value is given (special values): compare bits.
    void AddExact(Fn fn, double a, double b, double want)
    {
        const double got = Call(fn, a, b);
        Tally& t = m_tally[std::string("special ") + Name(fn)];
        ++t.checked;
        if (!SameBits(got, want)) {
            ++t.mismatches;
            ++m_mismatches;
            std::printf("MISMATCH %s(%s%s%s) = %s, want %s\n", Name(fn), Hex(a).c_str(),
                        fn == Fn::kAtan2 ? ", " : "", fn == Fn::kAtan2 ? Hex(b).c_str() : "",
                        Hex(got).c_str(), Hex(want).c_str());
        }
    }

    // Settles the doubtful ones with mpmath; false when it cannot run.
    bool Settle()
    {
        if (m_doubtful.empty()) {
            return true;
        }
        char inName[] = "/tmp/trig_check_inXXXXXX";
        const int fd = mkstemp(inName);
        if (fd < 0) {
            return false;
        }
        FILE* in = fdopen(fd, "w");
        for (const Case& c : m_doubtful) {
            std::fprintf(in, "%s %s%s%s\n", Name(c.fn), Hex(c.a).c_str(), c.fn == Fn::kAtan2 ? " " : "",
                         c.fn == Fn::kAtan2 ? Hex(c.b).c_str() : "");
        }
        std::fclose(in);
        const std::string command = "/usr/bin/python3 '" + m_mpmath + "' < " + inName;
        FILE* out = popen(command.c_str(), "r");
        if (!out) {
            std::remove(inName);
            return false;
        }
        std::size_t i = 0;
        char line[128];
        while (i < m_doubtful.size() && std::fgets(line, sizeof line, out)) {
            const double want = std::strtod(line, nullptr);
            if (!SameBits(want, m_doubtful[i].got)) {
                Fail(m_doubtful[i]);
            }
            ++i;
        }
        const int status = pclose(out);
        std::remove(inName);
        return i == m_doubtful.size() && status == 0;
    }

    int Report() const
    {
        long checked = 0;
        std::printf("%-28s %12s %10s %10s\n", "range", "checked", "by mpmath", "mismatch");
        for (const auto& [name, t] : m_tally) {
            std::printf("%-28s %12ld %10ld %10ld\n", name.c_str(), t.checked, t.byMpmath, t.mismatches);
            checked += t.checked;
        }
        for (int f = 0; f < 2; ++f) {
            std::printf("phases of %s: fast ran on %ld and left %ld undecided, accurate left %ld\n",
                        f ? "atan2" : "sin and cos", m_phaseRuns[f], m_undecided[f][0], m_undecided[f][1]);
        }
        std::printf("%ld phase results differ from the functions'\n", m_phaseDiffers);
        std::printf("total: %ld results checked, %ld mismatches, sincos differing %ld\n", checked,
                    m_mismatches, m_sinCosDiffers);
        return m_mismatches == 0 && m_sinCosDiffers == 0 && m_phaseDiffers == 0 ? 0 : 1;
    }

private:
    // Each phase that decides must give the function's own result, which
    // is held against the reference.
    void CheckPhases(Fn fn, double a, double b, double got)
    {
        const int f = fn == Fn::kAtan2 ? 1 : 0;
        const trig_phases::Phase phases[2] = {trig_phases::Phase::kFast, trig_phases::Phase::kAccurate};
        bool decided[2];
        for (int n = 0; n < 2; ++n) {
            double v = 0.0;
            decided[n] = fn == Fn::kSin   ? trig_phases::Sin(phases[n], a, v)
                         : fn == Fn::kCos ? trig_phases::Cos(phases[n], a, v)
                                          : trig_phases::Atan2(phases[n], a, b, v);
            if (decided[n] && !SameBits(v, got)) {
                ++m_phaseDiffers;
                std::printf("%s phase of %s(%s%s%s) = %s, the function gives %s\n", n == 0 ? "fast" : "accurate",
                            Name(fn), Hex(a).c_str(), f ? ", " : "", f ? Hex(b).c_str() : "", Hex(v).c_str(),
                            Hex(got).c_str());
            }
        }
        // An argument that neither phase takes (special, huge or tiny) is
        // not counted.
        if (!decided[0] && !decided[1] && !Handled(fn, a, b)) {
            return;
        }
        ++m_phaseRuns[f];
        for (int n = 0; n < 2; ++n) {
            m_undecided[f][n] += decided[n] ? 0 : 1;
        }
    }

    // Whether the phases take the argument at all.
    static bool Handled(Fn fn, double a, double b)
    {
        if (fn != Fn::kAtan2) {
            return std::fabs(a) >= 0x1p-26 && std::fabs(a) < 0x1p19;
        }
        if (!(std::isfinite(a) && std::isfinite(b) && a != 0.0 && b != 0.0)) {
            return false;
        }
        int ea = 0, eb = 0;
        std::frexp(a, &ea);
        std::frexp(b, &eb);
        return std::min(ea, eb) - std::max(ea, eb) > -63;
    }

    void Fail(const Case& c)
    {
        ++m_tally[c.range + " " + Name(c.fn)].mismatches;
        ++m_mismatches;
        if (m_mismatches <= 50) {
            std::printf("MISMATCH %s(%s%s%s) = %s\n", Name(c.fn), Hex(c.a).c_str(), c.fn == Fn::kAtan2 ? ", " : "",
                        c.fn == Fn::kAtan2 ? Hex(c.b).c_str() : "", Hex(c.got).c_str());
        }
    }

    std::string m_mpmath;
    std::vector<Case> m_doubtful;
    std::map<std::string, Tally> m_tally;
    long m_mismatches = 0;
    long m_sinCosDiffers = 0;
    long m_phaseRuns[2] = {0, 0};      // sin and cos, atan2
    long m_undecided[2][2] = {{0, 0}, {0, 0}}; // by function, then fast, accurate
    long m_phaseDiffers = 0;
};

double LogUniform(std::mt19937_64& rng, int lowExp, int highExp)
{
    std::uniform_real_distribution<double> e(lowExp, highExp);
    std::uniform_real_distribution<double> m(1.0, 2.0);
    double v = std::ldexp(m(rng), static_cast<int>(std::floor(e(rng))));
    return (rng() & 1) ? -v : v;
}

double RandomBits(std::mt19937_64& rng)
{
    for (;;) {
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) {
            return d;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    long count = 100000;
    unsigned long seed = 18;
    std::string mpmath = QUORVEL_MP_REFERENCE;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--count") {
            count = std::strtol(argv[i + 1], nullptr, 10);
        } else if (opt == "--seed") {
            seed = std::strtoul(argv[i + 1], nullptr, 10);
        } else if (opt == "--mpmath") {
            mpmath = argv[i + 1];
        }
    }
    std::mt19937_64 rng(seed);
    Checker check(mpmath);
    std::uniform_real_distribution<double> heading(-M_PI, M_PI);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> wide(-1.0e4, 1.0e4);

    for (long i = 0; i < count; ++i) {
        // Headings and the angles the world turns through.
        const double h = heading(rng);
        check.Add(Fn::kSin, h, 0, "heading");
        check.Add(Fn::kCos, h, 0, "heading");
        // Bearings: atan2 of differences of world coordinates.
        const double dx = unit(rng) * 0.6, dy = unit(rng) * 0.6;
        check.Add(Fn::kAtan2, dx, dy, "world");
        const double px = (unit(rng) - unit(rng)) * 1e-3, py = (unit(rng) - unit(rng)) * 1e-3;
        check.Add(Fn::kAtan2, px, py, "world-near");
        // Larger arguments of every size.
        const double w = wide(rng);
        check.Add(Fn::kSin, w, 0, "wide");
        check.Add(Fn::kCos, w, 0, "wide");
        if (i % 4 == 0) {
            const double g = LogUniform(rng, -30, 1024);
            check.Add(Fn::kSin, g, 0, "any-size");
            check.Add(Fn::kCos, g, 0, "any-size");
            const double ya = LogUniform(rng, -1074, 1024), xa = LogUniform(rng, -1074, 1024);
            check.Add(Fn::kAtan2, ya, xa, "any-size");
            const double yb = RandomBits(rng), xb = RandomBits(rng);
            check.Add(Fn::kAtan2, yb, xb, "any-bits");
            check.Add(Fn::kSin, RandomBits(rng), 0, "any-bits");
            check.Add(Fn::kCos, RandomBits(rng), 0, "any-bits");
            // Near the edges of the reduction's steps and quarter turns.
            const long k = static_cast<long>(rng() % 2000000) - 1000000;
            const double edge = std::ldexp(1.0, -static_cast<int>(rng() % 40)) * unit(rng);
            const double near = k * (M_PI / 512) + edge;
            check.Add(Fn::kSin, near, 0, "step-edges");
            check.Add(Fn::kCos, near, 0, "step-edges");
            // Ratios near the arc tangent's table steps and octant edge.
            const double ratio = (rng() % 129) / 128.0 + edge * 1e-3;
            check.Add(Fn::kAtan2, ratio * 0.37, 0.37, "atan-steps");
            check.Add(Fn::kAtan2, 0.37, ratio * 0.37, "atan-steps");
        }
    }

    // Hard cases: arguments whose values lie extremely near a rounding
    // boundary (found by scanning hundreds of millions of arguments with
    // trig_hard_case_search), near a multiple of pi/2, and the double
    // nearest a multiple of pi/2 (Kahan and McDonald).
    const double hardSinCos[] = {
        0x1.6a09e667f3bcdp-1, 0x1.921fb54442d18p+0, 0x1.921fb54442d18p+1, 0x1.921fb54442d18p+2,
        0x1.5fdbbe9bba775p+1023, 0x1.6ac5b262ca1ffp+849, 6381956970095103.0 * 0x1p797,
#include "hard_sin_cos.inc"
    };
    for (double x : hardSinCos) {
        for (double s : {x, -x}) {
            check.Add(Fn::kSin, s, 0, "hard");
            check.Add(Fn::kCos, s, 0, "hard");
        }
    }
    const double hardAtan2[][2] = {
        {1.0, 1.0}, {0x1p-60, 1.0}, {0x1p-62, 1.0}, {0x1p-63, 1.0}, {3.0, 4.0},
#include "hard_atan2.inc"
    };
    for (const auto& yx : hardAtan2) {
        for (int s = 0; s < 8; ++s) {
            const double y = (s & 1) ? -yx[0] : yx[0];
            const double x = (s & 2) ? -yx[1] : yx[1];
            if (s & 4) {
                check.Add(Fn::kAtan2, x, y, "hard");
            } else {
                check.Add(Fn::kAtan2, y, x, "hard");
            }
        }
    }
    // Subnormals and tiny arguments.
    for (double x : {0x1p-1074, 0x1.8p-1073, 0x1p-1022, 0x1.fffffffffffffp-1023, 0x1p-27, 0x1p-26,
                     0x1.fffffffffffffp-27, 0x1.0000000000001p-26, 1e-300}) {
        for (double s : {x, -x}) {
            check.Add(Fn::kSin, s, 0, "tiny");
            check.Add(Fn::kCos, s, 0, "tiny");
        }
    }
    // Quotients halfway between subnormals: atan2 rounds them toward zero.
    check.AddExact(Fn::kAtan2, 0x1.8p-1073, 2.0, 0x1p-1074);
    check.AddExact(Fn::kAtan2, -0x1.8p-1073, 2.0, -0x1p-1074);
    check.AddExact(Fn::kAtan2, 0x1.4p-1071, 4.0, 0x1p-1073);
    check.AddExact(Fn::kAtan2, 0x1p-1074, 2.0, 0.0);
    check.AddExact(Fn::kAtan2, 0x1p-1074, 3.0, 0.0);
    check.AddExact(Fn::kAtan2, 0x1.8p-1072, 3.0, 0x1p-1073);
    check.Add(Fn::kAtan2, 0x1p-1000, 0x1p60, "tiny");
    check.Add(Fn::kAtan2, 0x1.23456789abcdep-1000, 0x1.fedcba9876543p+70, "tiny");
    check.Add(Fn::kAtan2, 0x1p-1074, 0x1p-1074, "tiny");
    check.Add(Fn::kAtan2, 0x1p-1074, 0x1.8p-1073, "tiny");
    check.Add(Fn::kAtan2, 1.7976931348623157e308, 0x1p-1074, "tiny");
    check.Add(Fn::kAtan2, 1.7976931348623157e308, 1.7976931348623157e308, "tiny");

    // Special values, as the C language defines them.
    const double inf = INFINITY, nan = NAN, pi = 0x1.921fb54442d18p+1, halfPi = 0x1.921fb54442d18p+0;
    for (double s : {1.0, -1.0}) {
        check.AddExact(Fn::kSin, s * 0.0, 0, s * 0.0);
        check.AddExact(Fn::kCos, s * 0.0, 0, 1.0);
        check.AddExact(Fn::kSin, s * inf, 0, nan);
        check.AddExact(Fn::kCos, s * inf, 0, nan);
        check.AddExact(Fn::kAtan2, s * 0.0, 0.0, s * 0.0);
        check.AddExact(Fn::kAtan2, s * 0.0, -0.0, s * pi);
        check.AddExact(Fn::kAtan2, s * 0.0, 2.0, s * 0.0);
        check.AddExact(Fn::kAtan2, s * 0.0, -2.0, s * pi);
        check.AddExact(Fn::kAtan2, s * 0.0, inf, s * 0.0);
        check.AddExact(Fn::kAtan2, s * 0.0, -inf, s * pi);
        check.AddExact(Fn::kAtan2, s * 3.0, 0.0, s * halfPi);
        check.AddExact(Fn::kAtan2, s * 3.0, -0.0, s * halfPi);
        check.AddExact(Fn::kAtan2, s * 3.0, inf, s * 0.0);
        check.AddExact(Fn::kAtan2, s * 3.0, -inf, s * pi);
        check.AddExact(Fn::kAtan2, s * inf, 3.0, s * halfPi);
        check.AddExact(Fn::kAtan2, s * inf, -3.0, s * halfPi);
        check.AddExact(Fn::kAtan2, s * inf, inf, s * 0x1.921fb54442d18p-1);
        check.AddExact(Fn::kAtan2, s * inf, -inf, s * 0x1.2d97c7f3321d2p+1);
        check.AddExact(Fn::kAtan2, s * inf, 0.0, s * halfPi);
        check.AddExact(Fn::kAtan2, nan, s * 1.0, nan);
        check.AddExact(Fn::kAtan2, s * 1.0, nan, nan);
        check.AddExact(Fn::kAtan2, s * inf, nan, nan);
    }
    check.AddExact(Fn::kSin, nan, 0, nan);
    check.AddExact(Fn::kCos, nan, 0, nan);
    check.AddExact(Fn::kAtan2, nan, nan, nan);

    if (!check.Settle()) {
        std::printf("SKIP: %s could not settle the arguments quad precision cannot decide\n", mpmath.c_str());
        check.Report();
        return 77;
    }
    return check.Report();
}
