#pragma once
#include "glidon/glidon_params.h"
#include "glidon/random.h"
#include "glidon/human_glidon.h"
#include "raster_surface.h"
#include "base/window_geometry.h"
#include "view/colour_maxima.h"
#include "view/drawn_glidon.h"
#include "view/glidon_drawing.h"

// A glidon with the view's record of how it was last drawn, side by side as
// a view keeps them.
struct ShownGlidon : CHumanGlidon, CDrawnGlidon {
    using CHumanGlidon::CHumanGlidon;
};

// A 200 x 200 raster and display settings fitted to it with 100 pixels per
// world unit and the origin at (100, 100), so glidons of radius 0.05 span
// about ten pixels. A human glidon serves as the plain drawn glidon. The
// drawing calls take the fixture's settings and colour scale.
struct DrawingFixture {
    GlidonParams params{};
    ColourMaxima maxima;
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
        maxima.maxEnergy = 1.0;
        maxima.maxAge = 0;
    }

    void Redraw(ShownGlidon& g, DrawSurface& s, std::int16_t force) { ::Redraw(g, g, params, maxima, s, force); }
    bool Erase(ShownGlidon& g, DrawSurface& s) { return ::Erase(g, params, s); }
    void ArrowPoints(const ShownGlidon& g, WindowPoint points[3]) { ::ArrowPoints(g, params, points); }
    void BoundingBox(const ShownGlidon& g, WindowBox& box) { ::BoundingBox(g, params, box); }
    void PrepareRedraw(ShownGlidon& g) { ::PrepareRedraw(g, g, params, maxima); }

    void Place(CGlidon& g, double x, double y, double heading = 0.0, double energy = 1.0)
    {
        g.m_x = x;
        g.m_y = y;
        g.m_heading = heading;
        g.m_energy = energy;
        g.m_age = 0;
    }
};
