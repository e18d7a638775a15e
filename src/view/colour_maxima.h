#pragma once
#include <cstdint>

// The colour scale of a view: the largest energy and age in the world at its
// last full draw (view/world_picture.h works them out at every DrawAll).
// The energy and age colours are fractions of these.
struct ColourMaxima {
    double maxEnergy = 1.0;
    std::int32_t maxAge = 1;

    // Raises either maximum; true if either rose.
    bool UpdateMaxima(double energy, std::int32_t age)
    {
        bool raised = false;
        if (age > maxAge) {
            maxAge = age;
            raised = true;
        }
        if (energy > maxEnergy) {
            maxEnergy = energy;
            raised = true;
        }
        return raised;
    }
};
