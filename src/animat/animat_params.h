#pragma once
#include <cstdint>

// The world's animat settings, shared by every animat of the world.
struct AnimatParams {
    std::int16_t nodeCount;        // 4 inputs, nodeCount - 8 hidden, 4 outputs
    double brainDrain;             // energy per active node per step
    double visualRange;            // farther pairs neither sense nor touch
    std::int32_t initialMutation;  // mutation gene of new animats; -1 random
    std::int32_t breedingAge;      // least age at which an animat may mate

    void SetDefaults();
};
