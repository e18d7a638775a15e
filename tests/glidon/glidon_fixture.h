#pragma once
#include "glidon/glidon.h"
#include "glidon/glidon_params.h"

// A body at a given state on default settings, placed without random draws.
inline CGlidon MakeBody(GlidonParams& params, double x, double y, double heading, double energy = 1.0)
{
    CGlidon g;
    g.m_pParams = &params;
    g.m_x = x;
    g.m_y = y;
    g.m_heading = heading;
    g.m_energy = energy;
    return g;
}

inline GlidonParams DefaultParams()
{
    GlidonParams p{};
    SetPhysicsDefaults(p);
    SetDisplayDefaults(p);
    return p;
}
