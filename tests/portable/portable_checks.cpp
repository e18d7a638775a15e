// Checks built for every target from the core alone (no test framework),
// run natively and under qemu, wine and node by scripts/cross-check.sh:
//
//   portable_checks pool ROUNDS
//       starts and stops worker pools of 2 to 6 threads, runs loops on them
//       with pauses long enough for the workers to fall asleep, and short
//       cycles of small worlds, checking every world against one thread's;
//       a watchdog fails the run if nothing moves for two minutes (a pool
//       that lost a wake-up sleeps for ever).
//   portable_checks human SEED POPULATION CYCLES FILE
//       a new world with the human glidon on, its target moved now and then
//       as a player would, run and saved to FILE.
//   portable_checks trig COUNT
//       digests of the bits of the correctly rounded sin, cos, sincos and
//       atan2 over COUNT arguments of each kind, to compare between targets.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/correct_trig.h"
#include "base/null_surface.h"
#include "glidon/human_glidon.h"
#include "glidon/random.h"
#include "io/world_bytes.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"
#include "world/quorvel_doc.h"
#include "world/worker_pool.h"

namespace {

std::atomic<long> g_progress{0};

void StartWatchdog(int seconds)
{
    std::thread([seconds] {
        long last = -1;
        int still = 0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const long now = g_progress.load();
            still = now == last ? still + 1 : 0;
            last = now;
            if (still >= seconds) {
                std::fprintf(stderr, "portable_checks: no progress for %d s: a pool hangs\n", seconds);
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }).detach();
}

std::vector<unsigned char> Bytes(CQuorvelDoc& doc)
{
    std::vector<unsigned char> bytes;
    if (WorldToBytes(doc, bytes) != 0) {
        std::fprintf(stderr, "portable_checks: could not make the world's bytes\n");
        std::exit(1);
    }
    return bytes;
}

std::vector<unsigned char> SmallWorldAfter(int threads, std::uint32_t seed, int cycles)
{
    CQuorvelDoc doc;
    doc.m_random.state = seed;
    doc.SetCycleThreads(threads);
    doc.NewWorld(40);
    for (int i = 0; i < cycles; ++i) {
        doc.RunCycle();
        g_progress.fetch_add(1);
    }
    return Bytes(doc);
}

int Pool(int rounds)
{
    StartWatchdog(120);
    for (int r = 0; r < rounds; ++r) {
        const int threads = 2 + r % 5;
        {
            WorkerPool pool(threads);
            for (int loop = 0; loop < 20; ++loop) {
                const int count = 1 + (loop * 37 + r) % 200;
                std::vector<std::atomic<int>> hits(static_cast<std::size_t>(count));
                auto body = [&hits](int begin, int end, int) {
                    for (int i = begin; i < end; ++i) {
                        hits[static_cast<std::size_t>(i)].fetch_add(1);
                    }
                };
                pool.ParallelFor(count, 1 + loop % 7, body);
                for (int i = 0; i < count; ++i) {
                    if (hits[static_cast<std::size_t>(i)].load() != 1) {
                        std::fprintf(stderr, "portable_checks: item %d of a loop ran %d times\n", i,
                                     hits[static_cast<std::size_t>(i)].load());
                        return 1;
                    }
                }
                g_progress.fetch_add(1);
                // Now and then long enough for the workers to go to sleep.
                if (loop % 4 == 3) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
        } // the pool stops here, some of its workers asleep
        if (r % 10 == 0) {
            const std::uint32_t seed = 1000u + static_cast<std::uint32_t>(r);
            if (SmallWorldAfter(threads, seed, 3) != SmallWorldAfter(1, seed, 3)) {
                std::fprintf(stderr, "portable_checks: %d threads gave another world than one\n", threads);
                return 1;
            }
        }
    }
    std::printf("pool: %d rounds, every loop whole, every world as one thread's\n", rounds);
    return 0;
}

int Human(std::uint32_t seed, int population, int cycles, const char* path)
{
    CQuorvelDoc doc;
    doc.m_random.state = seed;
    doc.NewWorld(population);
    doc.OnSimulationHuman();
    if (!doc.m_humanOn) {
        std::fprintf(stderr, "portable_checks: no human glidon\n");
        return 1;
    }
    doc.m_paused = 0;
    NullSurface surface;
    WorldPicture picture(doc);
    for (int i = 0; i < cycles; ++i) {
        if (i % 50 == 0) {
            doc.m_human->m_targetX = (i * 37) % 500;
            doc.m_human->m_targetY = (i * 53) % 400;
        }
        AdvanceAndDraw(picture, surface);
    }
    const std::vector<unsigned char> bytes = Bytes(doc);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good() ? 0 : 1;
}

struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void Add(double d)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            h = (h ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
        }
    }
};

struct Bits {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    std::uint64_t Next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // A fraction in [0, 1), exactly.
    double Fraction() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
    // Any double but infinities and NaNs.
    double AnyFinite()
    {
        for (;;) {
            const std::uint64_t b = Next();
            double d;
            std::memcpy(&d, &b, sizeof d);
            if (d - d == 0.0) {
                return d;
            }
        }
    }
};

int Trig(long count)
{
    Bits bits;
    Digest sinD, cosD, sinCosD, atanD;
    for (long i = 0; i < count; ++i) {
        const double h = (bits.Fraction() - 0.5) * 6.283185307179586;
        const double w = (i % 8 == 0) ? bits.AnyFinite() : (bits.Fraction() - 0.5) * 2.0e5;
        for (double x : {h, w}) {
            sinD.Add(CorrectSin(x));
            cosD.Add(CorrectCos(x));
            double s, c;
            CorrectSinCos(x, s, c);
            sinCosD.Add(s);
            sinCosD.Add(c);
        }
        const double dx = bits.Fraction() - 0.5, dy = bits.Fraction() - 0.5;
        atanD.Add(CorrectAtan2(dx, dy));
        const double y = bits.AnyFinite(); // drawn in this order on every compiler
        const double x = bits.AnyFinite();
        atanD.Add(CorrectAtan2(y, x));
    }
    std::printf("sin %016llx cos %016llx sincos %016llx atan2 %016llx\n", static_cast<unsigned long long>(sinD.h),
                static_cast<unsigned long long>(cosD.h), static_cast<unsigned long long>(sinCosD.h),
                static_cast<unsigned long long>(atanD.h));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "pool" && argc == 3) {
        return Pool(std::atoi(argv[2]));
    }
    if (what == "human" && argc == 6) {
        return Human(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)), std::atoi(argv[3]),
                     std::atoi(argv[4]), argv[5]);
    }
    if (what == "trig" && argc == 3) {
        return Trig(std::atol(argv[2]));
    }
    std::fprintf(stderr, "usage: portable_checks pool ROUNDS | human SEED POPULATION CYCLES FILE | trig COUNT\n");
    return 2;
}
