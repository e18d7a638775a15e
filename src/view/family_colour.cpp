/*
 * Turns a family number into a hue and converts that hue, at fixed saturation and brightness, to
 * RGB bytes.
 */
#include "view/family_colour.h"

#include <cmath>

Colour FamilyColour(std::int64_t family)
{
    // Steps of the golden ratio round the colour circle spread any run of
    // numbers evenly.
    const double turn = std::fmod(static_cast<double>(family) * 0.6180339887498949, 1.0);
    // fmod keeps the sign of a negative number, hence the added turn. Family 1 gives h = 3.708,
    // sector 3 and the colour (45, 97, 224).
    const double h = (turn < 0 ? turn + 1.0 : turn) * 6.0;
    // The remainder catches an h that rounds up to exactly 6.
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double v = 0.88;
    const double s = 0.8;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    double r = v;
    double g = t;
    double b = p;
    switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    auto byte = [](double c) { return static_cast<std::uint32_t>(c * 255.0 + 0.5); };
    return MakeColour(byte(r), byte(g), byte(b));
}
