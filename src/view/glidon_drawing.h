#pragma once
#include <cstdint>

#include "base/window_geometry.h"

class CGlidon;
class DrawSurface;
struct CDrawnGlidon;
struct ColourMaxima;
struct GlidonParams;

// Incremental drawing of one glidon: its body, the view's record of how it
// was last drawn, and the world's display settings (params) with the view's
// colour scale. It is erased and painted again only when its window point,
// colour or, with arrows, heading changed (or force asks for it and it
// stands drawn).
void Redraw(const CGlidon& glidon, CDrawnGlidon& drawn, const GlidonParams& params, const ColourMaxima& maxima,
            DrawSurface& surface, std::int16_t force);
// Paint and Erase work at the recorded state.
void Paint(CDrawnGlidon& drawn, const GlidonParams& params, DrawSurface& surface);
// False when the recorded image could not be erased (it lies off the surface
// while still marked drawn): the glidon then keeps its record.
bool Erase(CDrawnGlidon& drawn, const GlidonParams& params, DrawSurface& surface);
void ArrowPoints(const CDrawnGlidon& drawn, const GlidonParams& params, WindowPoint points[3]);
void BoundingBox(const CDrawnGlidon& drawn, const GlidonParams& params, WindowBox& box);
// Works out ahead what the next Redraw of the glidon needs at its present
// state (its colour, its arrow and box), to be used there unchanged. It
// draws nothing and touches nothing but the record's memos, so glidons may
// be prepared on several threads at once.
void PrepareRedraw(const CGlidon& glidon, CDrawnGlidon& drawn, const GlidonParams& params,
                   const ColourMaxima& maxima);
