/*
 * Runs GlidonColour over a table of style bits, age fractions and energy fractions and compares
 * each result with the expected packed colour. The rows take the two colour bits apart, together
 * and absent, and add inputs outside 0 to 1, NaN and infinity, which must still give a definite
 * colour.
 */
#include <gtest/gtest.h>

#include <limits>

#include "glidon/glidon_params.h"
#include "view/glidon_colour.h"

namespace {

struct ColourCase {
    const char* name;
    std::int16_t style;
    // A fraction with both parts counted from one: age 49 of 99 is 50 / 100.
    double age;
    double energy;
    Colour expected;
};

constexpr std::int16_t kEnergy = STYLE_COLOUR_ENERGY;
constexpr std::int16_t kAge = STYLE_COLOUR_AGE;
constexpr std::int16_t kBoth = STYLE_COLOUR_ENERGY | STYLE_COLOUR_AGE;
constexpr std::int16_t kShapes = STYLE_ARROW | STYLE_CIRCLE | STYLE_SOLID | STYLE_TRAILS;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Energy e turns an angle of e * 90 degrees from red to green: at 0.5 both are 255 * 0.7071, cut
// to 180. At 3.0 the angle is 270 degrees and green comes out negative, so it is held at 0. The
// greys fit 64 + 192 * age, where 1.0 gives 256 and must be held at 255.
const ColourCase kCases[] = {
    {"full energy is green", kEnergy, 1.0, 1.0, MakeColour(0, 255, 0)},
    {"no energy is red", kEnergy, 1.0, 0.0, MakeColour(255, 0, 0)},
    {"half energy is yellow", kEnergy, 1.0, 0.5, MakeColour(180, 180, 0)},
    {"zero over zero energy is red", kEnergy, 1.0, kNaN, MakeColour(255, 0, 0)},
    {"age 0 of 99", kAge, 1.0 / 100, 0.3, MakeColour(65, 65, 65)},
    {"age 49 of 99", kAge, 50.0 / 100, 0.3, MakeColour(160, 160, 160)},
    {"the oldest is white, not black", kAge, 1.0, 0.3, MakeColour(255, 255, 255)},
    {"both bits, full energy, half age", kBoth, 0.5, 1.0, MakeColour(0, 127, 0)},
    {"no colour bits is black", kShapes, 0.5, 0.5, kBlack},
    {"negative energy is white by energy", kEnergy, 0.5, -0.1, kWhite},
    {"negative energy is white by age", kAge, 0.5, -0.1, kWhite},
    {"negative energy is white in black mode", 0, 0.5, -0.1, kWhite},
    {"energy beyond the maximum is clamped", kEnergy, 1.0, 3.0, MakeColour(0, 0, 0)},
    {"brighter than white is clamped", kBoth, 4.0, 0.0, MakeColour(255, 0, 0)},
    {"a negative age fraction is clamped", kAge, -4.0, 0.5, MakeColour(0, 0, 0)},
    {"infinite energy has no colour bits", kEnergy, 1.0, std::numeric_limits<double>::infinity(),
     MakeColour(0, 0, 0)},
};

TEST(GlidonColour, Rules)
{
    for (const ColourCase& c : kCases) {
        const Colour got = GlidonColour(c.style, c.age, c.energy);
        EXPECT_EQ(got, c.expected) << c.name << ": got r" << RedOf(got) << " g" << GreenOf(got) << " b"
                                   << BlueOf(got);
        // The components fill the low 24 bits; one that overflowed could spill into the top byte.
        EXPECT_EQ(got >> 24, 0u) << c.name;
    }
}

TEST(GlidonColour, EnergyThreeQuartersByHand)
{
    // theta = 1.570796326795 * 0.75; components truncated toward zero.
    const Colour c = GlidonColour(kEnergy, 1.0, 0.75);
    EXPECT_EQ(RedOf(c), 97u);
    EXPECT_EQ(GreenOf(c), 236u);
    EXPECT_EQ(BlueOf(c), 0u);
}

} // namespace
