#pragma once
#include <cstdint>

#include "base/window_geometry.h"

class CDrawnGlidon;
class DrawSurface;

// Incremental drawing of one glidon at its recorded state: it is erased and
// painted again only when its window point, colour or, with arrows, heading
// changed (or force asks for it and it stands drawn).
void Redraw(CDrawnGlidon& glidon, DrawSurface& surface, std::int16_t force);
void Paint(CDrawnGlidon& glidon, DrawSurface& surface);
// False when the recorded image could not be erased (it lies off the surface
// while still marked drawn): the glidon then keeps its record.
bool Erase(CDrawnGlidon& glidon, DrawSurface& surface);
void ArrowPoints(const CDrawnGlidon& glidon, WindowPoint points[3]);
void BoundingBox(const CDrawnGlidon& glidon, WindowBox& box);
// Works out ahead what the next Redraw of the glidon needs at its present
// state (its colour, its arrow and box), to be used there unchanged. It
// draws nothing and touches nothing but the glidon's memos, so glidons may
// be prepared on several threads at once.
void PrepareRedraw(CDrawnGlidon& glidon);
