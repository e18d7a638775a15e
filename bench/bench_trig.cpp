// The correctly rounded sine, cosine, sine-cosine and arc tangent against
// the C library's, per call, on the arguments the world gives them: headings
// in (-pi, pi] and bearings from differences of world coordinates; also
// wider arguments.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/correct_trig.h"

namespace {

// A power of two, because the loops below wrap their index with & (kArgs - 1): 4095 + 1 = 4096,
// and 4096 & 4095 = 0. With another count the mask would skip some arguments.
constexpr int kArgs = 4096;

// The fixed seed gives the same arguments on each run, so the library's function and the project's
// are timed on identical input.
std::vector<double> Uniform(double lo, double hi, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> d(lo, hi);
    std::vector<double> v(kArgs);
    for (double& x : v) {
        x = d(rng);
    }
    return v;
}

const std::vector<double>& Headings()
{
    // Filled on the first call only; the benchmarks fetch the reference before their timed loop,
    // so the filling is not measured.
    static const std::vector<double> v = Uniform(-M_PI, M_PI, 1);
    return v;
}

const std::vector<double>& Wide()
{
    static const std::vector<double> v = Uniform(-1e5, 1e5, 2);
    return v;
}

// 0 gives the x list, any other value the y list. The two seeds differ, so the pairs do not fall
// on the diagonal x == y.
const std::vector<double>& Coordinates(int which)
{
    static const std::vector<double> x = Uniform(-0.3, 0.3, 3);
    static const std::vector<double> y = Uniform(-0.3, 0.3, 4);
    return which == 0 ? x : y;
}

// The function is a template argument, so the call target is known at compile time and no function
// pointer is loaded in the loop. DoNotOptimize keeps the unused result from being dropped with the
// call.
template <double (*F)(double)>
void Unary(benchmark::State& state, const std::vector<double>& args)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(F(args[i]));
        i = (i + 1) & (kArgs - 1);
    }
}

// std::sin is overloaded; a plain function of one signature can serve as Unary's template
// argument.
double LibSin(double x) { return std::sin(x); }
double LibCos(double x) { return std::cos(x); }

void BM_LibSin(benchmark::State& s) { Unary<LibSin>(s, Headings()); }
void BM_CorrectSin(benchmark::State& s) { Unary<CorrectSin>(s, Headings()); }
void BM_LibCos(benchmark::State& s) { Unary<LibCos>(s, Headings()); }
void BM_CorrectCos(benchmark::State& s) { Unary<CorrectCos>(s, Headings()); }
void BM_LibSinWide(benchmark::State& s) { Unary<LibSin>(s, Wide()); }
void BM_CorrectSinWide(benchmark::State& s) { Unary<CorrectSin>(s, Wide()); }

void BM_LibSinAndCos(benchmark::State& state)
{
    const auto& args = Headings();
    std::size_t i = 0;
    for (auto _ : state) {
        // Two separate calls on one argument, the counterpart of the single CorrectSinCos call
        // below.
        benchmark::DoNotOptimize(std::sin(args[i]));
        benchmark::DoNotOptimize(std::cos(args[i]));
        i = (i + 1) & (kArgs - 1);
    }
}

void BM_CorrectSinCos(benchmark::State& state)
{
    const auto& args = Headings();
    std::size_t i = 0;
    for (auto _ : state) {
        double s, c;
        CorrectSinCos(args[i], s, c);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(c);
        i = (i + 1) & (kArgs - 1);
    }
}

// One index walks both lists, so each pass meets the same 4096 pairs.
template <double (*F)(double, double)>
void Binary(benchmark::State& state)
{
    const auto& x = Coordinates(0);
    const auto& y = Coordinates(1);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(F(x[i], y[i]));
        i = (i + 1) & (kArgs - 1);
    }
}

double LibAtan2(double y, double x) { return std::atan2(y, x); }

void BM_LibAtan2(benchmark::State& s) { Binary<LibAtan2>(s); }
void BM_CorrectAtan2(benchmark::State& s) { Binary<CorrectAtan2>(s); }

} // namespace

BENCHMARK(BM_LibSin);
BENCHMARK(BM_CorrectSin);
BENCHMARK(BM_LibCos);
BENCHMARK(BM_CorrectCos);
BENCHMARK(BM_LibSinAndCos);
BENCHMARK(BM_CorrectSinCos);
BENCHMARK(BM_LibSinWide);
BENCHMARK(BM_CorrectSinWide);
BENCHMARK(BM_LibAtan2);
BENCHMARK(BM_CorrectAtan2);
