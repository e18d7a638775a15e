/*
 * Counts processors from the Linux affinity mask, falling back to the standard library's figure
 * when that call fails.
 */
#include "base/usable_cores.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

int UsableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) {
            return n;
        }
    }
#endif
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency gives 0 when the count is unknown, so 0 becomes 1.
    return n == 0 ? 1 : static_cast<int>(n);
}
