#pragma once
#include "glidon/glidon_params.h"
#include "glidon/random.h"
#include "glidon/human_glidon.h"
#include "raster_surface.h"
#include "base/window_geometry.h"

// A 200 x 200 raster and display settings fitted to it with 100 pixels per
// world unit and the origin at (100, 100), so glidons of radius 0.05 span
// about ten pixels. A human glidon serves as the plain drawn glidon.
struct DrawingFixture {
    GlidonParams params{};
    RasterSurface surface{200, 200};
    // Where the glidons drawn are placed from and numbered.
    RandomGenerator generator;
    std::int32_t nextId = 0;

    DrawingFixture()
    {
        SetPhysicsDefaults(params);
        SetDisplayDefaults(params);
        params.FitToWindow(WindowRect{0, 0, 200, 200});
        params.scale = 100.0;
        params.radius = 0.05;
        params.maxEnergy = 1.0;
        params.maxAge = 0;
    }

    void Place(CDrawnGlidon& g, double x, double y, double heading = 0.0, double energy = 1.0)
    {
        g.m_x = x;
        g.m_y = y;
        g.m_heading = heading;
        g.m_energy = energy;
        g.m_age = 0;
    }
};
