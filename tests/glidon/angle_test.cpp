#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "glidon/angle.h"

namespace {

struct AngleCase {
    double in;
    double out;
};

class NormalizeAngleTable : public ::testing::TestWithParam<AngleCase> {};

TEST_P(NormalizeAngleTable, MatchesRepeatedSteps)
{
    EXPECT_EQ(NormalizeAngle(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeAngleTable,
    ::testing::Values(AngleCase{0.0, 0.0}, AngleCase{1.0, 1.0},
                      // 3.1 + 0.2 wraps to 3.3 - 6.28318530718
                      AngleCase{3.1 + 0.2, (3.1 + 0.2) - 6.28318530718},
                      // the upper end belongs to the range, the lower end does not
                      AngleCase{3.14159265359, 3.14159265359},
                      AngleCase{-3.14159265359, -3.14159265359 + 6.28318530718},
                      // several turns are taken off one at a time
                      AngleCase{20.0, ((20.0 - 6.28318530718) - 6.28318530718) - 6.28318530718},
                      AngleCase{-20.0, ((-20.0 + 6.28318530718) + 6.28318530718) + 6.28318530718}));

TEST(NormalizeAngle, LargeArgumentsEndInRange)
{
    for (double a : {1.0e4 + 0.5, -2.5e7, 1.0e300, -1.0e300, 4.0e15}) {
        const double r = NormalizeAngle(a);
        EXPECT_GT(r, -3.14159265359) << a;
        EXPECT_LE(r, 3.14159265359) << a;
    }
    // Just above the reduction limit the remainder gives the same result as
    // the steps would.
    const double a = 10000.5;
    double stepped = a;
    while (stepped > 3.14159265359) {
        stepped -= 6.28318530718;
    }
    EXPECT_NEAR(NormalizeAngle(a), stepped, 1e-9);
}

TEST(NormalizeAngle, NonNumbersPassThroughAsNaN)
{
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(NormalizeAngle(-std::numeric_limits<double>::infinity())));
}

} // namespace
