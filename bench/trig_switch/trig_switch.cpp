// The core's CorrectSin, CorrectCos, CorrectSinCos and CorrectAtan2 for
// bench_cycle_trig only: each goes to the project's own function (compiled
// into this program a second time under the names Project*, see
// bench/CMakeLists.txt) or to the C library's, as UseTrig last said. Linked
// ahead of the core's libraries, these definitions stand in for the core's
// own. Never part of a program that is shipped: the world's bits would
// depend on the C library again.
#include "trig_switch/trig_switch.h"

#include <atomic>
#include <cmath>

#include "base/correct_trig.h"

double ProjectSin(double x);
double ProjectCos(double x);
void ProjectSinCos(double x, double& s, double& c);
double ProjectAtan2(double y, double x);

namespace {

std::atomic<bool> library{false};

} // namespace

void UseTrig(TrigSource source)
{
    library.store(source == TrigSource::kLibrary, std::memory_order_relaxed);
}

double CorrectSin(double x)
{
    return library.load(std::memory_order_relaxed) ? std::sin(x) : ProjectSin(x);
}

double CorrectCos(double x)
{
    return library.load(std::memory_order_relaxed) ? std::cos(x) : ProjectCos(x);
}

void CorrectSinCos(double x, double& s, double& c)
{
    if (library.load(std::memory_order_relaxed)) {
        s = std::sin(x);
        c = std::cos(x);
    } else {
        ProjectSinCos(x, s, c);
    }
}

double CorrectAtan2(double y, double x)
{
    return library.load(std::memory_order_relaxed) ? std::atan2(y, x) : ProjectAtan2(y, x);
}
