#pragma once
#include <cstdint>

#include "glidon/glidon.h"

// The glidon the user steers: it turns towards the mouse's target point and
// thrusts as the mouse buttons say.
class CHumanGlidon : public CGlidon {
public:
    double m_targetX = 0.0;
    double m_targetY = 0.0;
    std::int16_t m_thrust = 0; // -1, 0 or +1

    // Places the body at random and aims at where it stands.
    CHumanGlidon(GlidonParams* params, RandomGenerator& random, std::int32_t& nextId);

    void Step();
};
