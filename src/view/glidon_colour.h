#pragma once
#include <cstdint>

#include "base/colour.h"

// The colour of a glidon by the colour bits of style, from its age fraction
// (age + 1 over oldest age + 1) and energy fraction (energy over the largest
// energy). Components that leave 0..255 are clamped.
Colour GlidonColour(std::int16_t style, double ageFraction, double energyFraction);
