#pragma once
#include <cstdint>

class CAnimat;
class DrawSurface;

// An animat is drawn as its body plus, when shown, the dotted outlines of its
// three visual sectors.
void Redraw(CAnimat& animat, DrawSurface& surface, std::int16_t force);
bool DrawVision(CAnimat& animat, DrawSurface& surface, std::int16_t show);
bool DrawSector(CAnimat& animat, DrawSurface& surface, double range, double start, double end);
