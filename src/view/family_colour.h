#pragma once
#include <cstdint>

#include "base/colour.h"

// The colour of a family for Colour by Family: a bright hue of its own for
// every founder number, the hues of neighbouring numbers far apart.
Colour FamilyColour(std::int64_t family);
