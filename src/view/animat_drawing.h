#pragma once
#include <cstdint>

class CAnimat;
class DrawSurface;
struct CDrawnGlidon;
struct ColourMaxima;
struct DrawnVision;
struct GlidonParams;

// An animat is drawn as its body plus, when shown, the dotted outlines of its
// three visual sectors, from the view's records of both (drawn, vision).
void Redraw(const CAnimat& animat, CDrawnGlidon& drawn, DrawnVision& vision, const GlidonParams& params,
            const ColourMaxima& maxima, DrawSurface& surface, std::int16_t force);
// The sectors as last drawn, around where the body was last drawn.
bool DrawVision(const CDrawnGlidon& drawn, const DrawnVision& vision, const GlidonParams& params,
                DrawSurface& surface, std::int16_t show);
bool DrawSector(const CDrawnGlidon& drawn, const GlidonParams& params, DrawSurface& surface, double range,
                double start, double end);
