#include "glidon/glidon_params.h"

#include <cmath>

void SetPhysicsDefaults(GlidonParams& p)
{
    p.radius = 0.01;
    p.impact = 1.0;
    p.repulsion = 1.0;
    p.drag = 0.1;
    p.batteryDrain = 0.0001;
    p.gravity = 0.0005;
    p.thrustDrain = 0.0001;
    p.thrust = 0.00075;
    p.turnDrain = 0.00001;
    p.turn = 0.2;
}

void SetDisplayDefaults(GlidonParams& p)
{
    p.zoom = 1;
    p.centreX = 0;
    p.centreY = 0;
    p.size = 768;
    p.style = STYLE_ARROW | STYLE_COLOUR_ENERGY | STYLE_SOLID;
    p.scale = std::pow(2.0, p.zoom * 0.25) * p.size;
    p.maxEnergy = 1.0;
    p.maxAge = 1;
}
