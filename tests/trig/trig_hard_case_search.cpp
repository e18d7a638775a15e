// Searches for hard cases of sin, cos and atan2: arguments whose exact
// value lies nearest to a point halfway between two doubles, measured in
// quad precision. Prints the best ones as lines for hard_sin_cos.inc and
// hard_atan2.inc.
//
//   trig_hard_case_search sin|atan2 COUNT SEED
#include <quadmath.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

namespace {

// Distance of q from the nearest halfway point, in units of the last place
// of the double nearest q.
double HalfwayDistance(__float128 q)
{
    const double d = static_cast<double>(q);
    const double ulp = std::nextafter(std::fabs(d), INFINITY) - std::fabs(d);
    const __float128 f = (q - (__float128)d) / (__float128)ulp; // in [-1/2, 1/2]
    return std::fabs(0.5 - std::fabs(static_cast<double>(f)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: trig_hard_case_search sin|atan2 COUNT SEED\n");
        return 2;
    }
    const bool atan = std::strcmp(argv[1], "atan2") == 0;
    const long count = std::strtol(argv[2], nullptr, 10);
    std::mt19937_64 rng(std::strtoul(argv[3], nullptr, 10));
    std::uniform_real_distribution<double> heading(-M_PI, M_PI);
    std::uniform_real_distribution<double> unit(-0.6, 0.6);
    std::multimap<double, std::pair<double, double>> best;
    for (long i = 0; i < count; ++i) {
        if (atan) {
            const double y = unit(rng), x = unit(rng);
            best.emplace(HalfwayDistance(atan2q(y, x)), std::make_pair(y, x));
        } else {
            const double x = (i & 1) ? heading(rng) : heading(rng) * 3000.0;
            best.emplace(std::min(HalfwayDistance(sinq(x)), HalfwayDistance(cosq(x))), std::make_pair(x, 0.0));
        }
        if (best.size() > 16) {
            best.erase(std::prev(best.end()));
        }
    }
    for (const auto& [distance, args] : best) {
        if (atan) {
            std::printf("    {%a, %a}, // %.3g ulp from halfway\n", args.first, args.second, distance);
        } else {
            std::printf("    %a, // %.3g ulp from halfway\n", args.first, distance);
        }
    }
    return 0;
}
