/*
 * Maps energy and age fractions to a colour, with the style bits choosing the scale. GlidonColour
 * settles negative and undefined energy first, then hands over to one of three scales, whose
 * components are truncated and clamped to a byte.
 */
#include "base/correct_trig.h"
#include "view/glidon_colour.h"

#include <cmath>

#include "glidon/angle.h"
#include "glidon/fixed_width.h"
#include "glidon/glidon_params.h"

namespace {

std::uint32_t ClampByte(std::int64_t v)
{
    if (v < 0) {
        return 0;
    }
    if (v > 255) {
        return 255;
    }
    return static_cast<std::uint32_t>(v);
}

std::uint32_t ByteOf(double v) { return ClampByte(TruncToInt32(v)); }

Colour EnergyColour(double e)
{
    // Energy 0 is full red and energy 1 full green; 255.9 truncates to 255 at either end.
    const double theta = kQuarterTurn * e;
    return MakeColour(ByteOf(255.9 * CorrectCos(theta)), ByteOf(255.9 * CorrectSin(theta)), 0);
}

// The grey starts at 64, so the young stand out from black; a fraction of 0.5 gives 64 + 96 = 160.
Colour AgeColour(double a)
{
    // The oldest glidon's level 256 is shown as 255.
    const std::uint32_t level = ClampByte(64 + static_cast<std::int64_t>(TruncToInt32(192.0 * a)));
    return MakeColour(level, level, level);
}

Colour EnergyAndAgeColour(double a, double e)
{
    // Brightness runs from 0.333 at age fraction 0 to 1 at age fraction 1, so age dims the energy
    // hue without hiding it.
    const double brightness = 0.667 * a + 0.333;
    const double theta = kQuarterTurn * e;
    return MakeColour(ByteOf(255.9 * brightness * CorrectCos(theta)),
                      ByteOf(192.0 * brightness * CorrectSin(theta)), 0);
}

} // namespace

Colour GlidonColour(std::int16_t style, double ageFraction, double energyFraction)
{
    // This comes before the style is looked at, so negative energy is white under any style. NaN
    // fails the comparison and goes on to the next step.
    if (energyFraction < 0) {
        return kWhite;
    }
    // No glidon with positive energy in the world: zero over zero counts as none.
    const double e = std::isnan(energyFraction) ? 0.0 : energyFraction;
    const bool byEnergy = (style & STYLE_COLOUR_ENERGY) != 0;
    const bool byAge = (style & STYLE_COLOUR_AGE) != 0;
    if (byEnergy && byAge) {
        return EnergyAndAgeColour(ageFraction, e);
    }
    if (byEnergy) {
        return EnergyColour(e);
    }
    if (byAge) {
        return AgeColour(ageFraction);
    }
    return kBlack;
}
